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
// gives record line n as 82 characters (a line past the end as blanks).
void readResident(FluidState& s, const std::function<std::string(int)>& line);

// The allowance in a text: the characters before its first "CC" (any case)
// when they read as a whole number above 400 and not above 9999, as four
// characters ("1500", "800 "); empty otherwise. A number that runs on to the
// left of those characters ("1 500 cc") or has five digits gives no amount:
// unread then names the order as typed, "1 500 cc".
struct Allowance {
    std::string amount;
    std::string unread;
};
Allowance allowanceOf(const std::string& text);
std::string allowanceIn(const std::string& text);  // allowanceOf(text).amount

// getres: ResFile from the station, then the fields of that record file. A
// missing file leaves the name and the diet as 30 blanks. A record that is
// empty, or one of whose lines 1-70 is not 80 characters and CR LF, is
// Damaged (the line in damagedLine) and nothing is read from it; a record
// that ends early after whole lines reads its missing lines as blanks.
ResidentRead getres(FluidState& s, int* damagedLine = nullptr);

// "<record path> is damaged: line <n> is not 80 characters and CR LF."
std::string damagedRecordMessage(const std::string& path, int line);

// The start-up's look at the resident: carebook names the resident it starts
// the worksheet for (startedFor) beside setup record 1, and a station sharing
// the setup folder may have put its own resident in record 1 since. The box
// that refuses a record 1 naming another resident, or empty when the
// worksheet may open (the same resident, or none named: started on its own).
std::string residentMismatch(const FluidState& s, const std::optional<std::string>& startedFor);

}  // namespace ltc::fluid
