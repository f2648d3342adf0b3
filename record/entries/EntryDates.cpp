/*
 * Checks and measures entry-line dates: entryDateValid reads month, day and year as numbers from
 * fixed two-character positions, ChkDate keeps its verdict in DateOk, and entryDay turns the same
 * fields into a day number for daysBetween.
 */
#include "record/entries/EntryDates.h"

#include "platform/core/Clock.h"
#include "platform/core/Fields.h"

namespace ltc::record {

namespace {

// The whole number two characters of the date begin with; text that does
// not begin with a number is 0.
long dateValue(std::string_view date, int col1) { return roundHalfEven(readNumber(field(date, col1, 2))); }

}  // namespace

bool entryDateValid(std::string& date) {
    // Padding keeps every fixed position readable; the blanks read as 0 and fail.
    if (date.size() < 8) date.resize(8, ' ');
    const long month = dateValue(date, 1);
    date[2] = '-';
    date[5] = '-';
    if (month < 1 || month > 12) return false;
    const long year = dateValue(date, 7);
    long length = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11) length = 30;
    // Example: "02-29-01" reads year 1, so February has 28 days and day 29 fails.
    if (month == 2) length = (year >= 0 && year <= 100 && year % 4 == 0) ? 29 : 28;
    const long day = dateValue(date, 4);
    if (day < 1 || day > length) return false;
    if (year < 0) return false;
    // Only a typed "00" passes, since a blank year also reads 0.
    if (year == 0 && date.compare(6, 2, "00") != 0) return false;
    return true;
}

void ChkDate(RecordState& s) {
    s.DateOk = 0;
    if (entryDateValid(s.WorkStr)) s.DateOk = 1;
}

long entryDay(std::string_view date) {
    const long year = dateValue(date, 7);
    const int yy = int(year < 0 ? 0 : year > 99 ? 99 : year);
    return daysFromCivil(fullYear(yy), int(dateValue(date, 1)), int(dateValue(date, 4)));
}

long daysBetween(std::string_view earlier, std::string_view later) { return entryDay(later) - entryDay(earlier); }

}  // namespace ltc::record
