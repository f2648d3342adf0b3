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

inline std::string todayMmDdYy() { return dateMmDdYy(clockNow()); }
inline std::string todayMmDdYyyy() { return dateMmDdYyyy(clockNow()); }
inline std::string nowTimeText() { return timeText(clockNow()); }

}  // namespace ltc
