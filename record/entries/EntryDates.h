#pragma once
// The date of an entry line ("mm-dd-yy" in columns 2-9): the check every entry
// procedure makes before it trusts a typed date, and the signed count of days
// between two such dates that the trend windows are measured in.
#include <string>
#include <string_view>

#include "record/core/RecordState.h"

namespace ltc::record {

// The empty date of an entry line.
inline constexpr const char* kNoDate = "  -  -  ";

// Whether date (the 8 characters of an entry line's date) is a calendar day:
// month 1-12, the day within the month's length (February 29 days when the
// two-digit year is a multiple of 4), the year 00-99 with "00" written as
// such, so a blank or half-typed year is no year. Characters 3 and 6 become
// "-" whatever the answer, so a date typed with slashes reads as one.
bool entryDateValid(std::string& date);

// WorkStr in, checked and given its dashes; DateOk 1 when valid, else 0.
void ChkDate(RecordState& s);

// The day number of a date entryDateValid accepted; years 00-29 are
// 2000-2029, 30-99 are 1930-1999.
long entryDay(std::string_view date);
// later - earlier in days, negative when later is the earlier date.
long daysBetween(std::string_view earlier, std::string_view later);

}  // namespace ltc::record
