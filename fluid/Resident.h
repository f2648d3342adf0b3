#pragma once
// The resident's data that the worksheet needs, read from the Bedfolio record.
#include <functional>
#include <string>

#include "fluid/FluidState.h"

namespace ltc::fluid {

constexpr int kRecordLineLength = 82;  // 80 characters + CR LF

enum class ResidentRead { Read, Missing, Unreadable };

// Room, name, diet text and fluid allowance from the record's lines; line(n)
// gives record line n as 82 characters (a line past the end as blanks).
void readResident(FluidState& s, const std::function<std::string(int)>& line);

// The allowance in a text: the characters before its first "CC" (any case)
// when they read as a whole number above 400 and not above 9999, as four
// characters ("1500", "800 "); empty otherwise.
std::string allowanceIn(const std::string& text);

// getres: ResFile from the station, then the fields of that record file. A
// missing file leaves the name and the diet as 30 blanks.
ResidentRead getres(FluidState& s);

}  // namespace ltc::fluid
