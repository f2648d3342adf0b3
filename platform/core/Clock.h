#pragma once
// Today's date and the time as the programs print them. STATION_NOW (an ISO
// 8601 date-time) stands in for the real clock.
#include <string>

namespace ltc {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

DateTime clockNow();
std::string dateMmDdYy(const DateTime& t);     // "12-15-26"
std::string dateMmDdYyyy(const DateTime& t);   // "12-15-2026"
std::string timeText(const DateTime& t);       // "6:05:09 PM": 12-hour, no leading zero

// The day number of a calendar date (0 = 1970-01-01), counted over the
// proleptic Gregorian calendar, so differences of dates are plain
// subtractions at any distance.
long daysFromCivil(int year, int month, int day);
// A two-digit year of an mm-dd-yy date: 00-29 are 2000-2029, 30-99 1930-1999.
inline int fullYear(int twoDigitYear) { return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear; }

inline std::string todayMmDdYy() { return dateMmDdYy(clockNow()); }
inline std::string todayMmDdYyyy() { return dateMmDdYyyy(clockNow()); }
inline std::string nowTimeText() { return timeText(clockNow()); }

}  // namespace ltc
