#pragma once
// The resident's data that the worksheet needs, read from the Bedfolio record.
#include <functional>
#include <optional>
#include <string>

#include "fluid/FluidState.h"

namespace ltc::fluid {

constexpr int kRecordLineLength = 82;  // 80 characters + CR LF
constexpr int kRecordLinesRead = 70;   // the lines the worksheet takes from

enum class ResidentRead { Read, Missing, Unreadable, Damaged };

// Room, name, diet text and fluid allowance from the record's lines; line(n)
// gives record line n as 82 characters (a line past the end as blanks). The
// allowance comes from the diet text: the whole number before one of its
// "CC"s, wherever it stands. Lines 50-70 are searched only when the diet
// order names none; FluidAmtLine and FluidAmtNote then say which line gave
// it. An order naming one that cannot be taken (a number not read as one
// amount for certain, a "CC" behind a double blank, an amount in ml, L or
// c.c.) leaves FluidAmt empty and FluidAmtUnread naming the text as typed.
void readResident(FluidState& s, const std::function<std::string(int)>& line);

// The allowance in one line of the record, from its first "CC" (any case):
// the whole number that ends before it, blanks between them allowed, when it
// is above 400 and not above 9999, as four characters ("1500", "800 "). Plain
// digits or digits grouped by thousands commas ("1,500") are read; a number
// with a blank or point inside ("1 500", "1.500"), a comma grouping no
// thousands or five digits gives no amount, and unread then names it as
// typed through its unit ("1 500 cc"), unless no reading of it could be
// above 400.
struct Allowance {
    std::string amount;
    std::string unread;
};
Allowance allowanceOf(const std::string& text);

// getres: ResFile from the station, then the fields of that record file. A
// missing file leaves the name and the diet as 30 blanks. A record that is
// empty, or one of whose lines 1-70 is not 80 characters and CR LF, is
// Damaged (the line in damagedLine) and nothing is read from it; a record
// that ends early after whole lines reads its missing lines as blanks.
ResidentRead getres(FluidState& s, int* damagedLine = nullptr);

// "<record path> is damaged: line <n> is not 80 characters and CR LF."
std::string damagedRecordMessage(const std::string& path, int line);

constexpr std::size_t kResidentIdLength = 7;  // setup record 1 columns 16-22

// A resident id as record and worksheet file names carry it: one to seven
// digits, nothing around them.
bool isResidentId(const std::string& id);

// The start-up's look at the resident: carebook names the resident it starts
// the worksheet for (startedFor) beside setup record 1, and a station sharing
// the setup folder may have put its own resident in record 1 since. The box
// that refuses a handed-over value that is no resident id, or a record 1
// naming another resident; empty when the worksheet may open (the same
// resident, or none named: started on its own).
std::string residentMismatch(const FluidState& s, const std::optional<std::string>& startedFor);

}  // namespace ltc::fluid
