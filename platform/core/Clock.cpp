/*
 * Gives the current local date and time, or a fixed one from STATION_NOW when that variable
 * parses, formats dates and times as the printouts use them, and turns calendar dates into day
 * numbers.
 */
#include "platform/core/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ltc {

namespace {

// "2026-12-15T18:05:09" (or with a blank for the T; seconds and time optional).
bool parseIso(const char* s, DateTime& t) {
    DateTime r;
    r.hour = r.minute = r.second = 0;
    // Only the date fields are required; a missing time leaves hour, minute and second at 0. The
    // separator is matched but never counted in n.
    int n = std::sscanf(s, "%4d-%2d-%2d%*1[T ]%2d:%2d:%2d", &r.year, &r.month, &r.day, &r.hour, &r.minute,
                        &r.second);
    if (n < 3 || r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31) return false;
    // A second of 60 is accepted.
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.second < 0 || r.second > 60) return false;
    t = r;
    return true;
}

}  // namespace

DateTime clockNow() {
    DateTime t;
    // An empty or unparsable STATION_NOW falls through to the system clock.
    if (const char* fixed = std::getenv("STATION_NOW"); fixed && *fixed && parseIso(fixed, t)) return t;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

long daysFromCivil(int y, int m, int d) {
    // Counting years from March puts February 29 at the end of its year. Example: for 1970-03-01,
    // era 4, yoe 370 and doy 0 give 584388 + 135139 - 719468 = 59.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string dateMmDdYy(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
    return buf;
}

std::string dateMmDdYyyy(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buf;
}

std::string timeText(const DateTime& t) {
    int h12 = t.hour % 12;
    // Hour 0 shows as 12 AM and hour 12 as 12 PM; hour 18 becomes 6 PM.
    if (h12 == 0) h12 = 12;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, t.minute % 60, t.second % 61, t.hour < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace ltc
