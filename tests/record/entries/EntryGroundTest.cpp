// The ground every entry procedure stands on: the entry date check, the day
// count between entry dates and the single-precision number texts.
#include <gtest/gtest.h>

#include <string>

#include "record/entries/EntryDates.h"
#include "record/entries/EntryNumbers.h"

namespace ltc::record {
namespace {

TEST(ChkDate, CalendarDaysLeapYearsAndTypedYears) {
    struct Case {
        const char* typed;
        long valid;
        const char* after;  // WorkStr as ChkDate leaves it
    };
    const Case kCases[] = {
        {"02-29-00", 1, "02-29-00"},  // a two-digit year 00 is a leap year
        {"02-29-04", 1, "02-29-04"},
        {"02-29-96", 1, "02-29-96"},
        {"01-01-00", 1, "01-01-00"},  // year "00" written out is a year
        {"12/31/99", 1, "12-31-99"},  // slashes come back as dashes
        {" 3-07-02", 1, " 3-07-02"},  // a month typed with one digit
        {"02-29-01", 0, "02-29-01"},
        {"02-30-04", 0, "02-30-04"},
        {"04-31-02", 0, "04-31-02"},
        {"13-01-02", 0, "13-01-02"},
        {"00-10-02", 0, "00-10-02"},
        {"01-00-02", 0, "01-00-02"},
        {"  -  -  ", 0, "  -  -  "},
        {"01-01-  ", 0, "01-01-  "},  // a blank year is no year
        {"01-01-0 ", 0, "01-01-0 "},
        {"01-01- 0", 0, "01-01- 0"},
        {"01-01--1", 0, "01-01--1"},
        {"ab/cd/ef", 0, "ab-cd-ef"},  // dashes are written before any test
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        RecordState s;
        s.DateOk = 7;  // whatever was left there, the answer replaces it
        s.WorkStr = c.typed;
        ChkDate(s);
        EXPECT_EQ(s.DateOk, c.valid);
        EXPECT_EQ(s.WorkStr, c.after);
    }
}

TEST(EntryDates, SignedDayCountOverTheCenturyWindow) {
    struct Case {
        const char* earlier;
        const char* later;
        long days;
    };
    const Case kCases[] = {
        {"01-01-02", "01-31-02", 30},
        {"01-31-02", "01-01-02", -30},       // signed: the later date first counts back
        {"02-28-00", "03-01-00", 2},         // 2000 was a leap year
        {"12-31-99", "01-01-00", 1},         // 99 is 1999, 00 is 2000
        {"12-31-29", "01-01-30", -36524},    // 29 is 2029 but 30 is 1930
        {"01-01-30", "12-31-29", 36524},     // the whole window: no overflow
        {"01-01-02", "07-10-02", 190},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.earlier) + " -> " + c.later);
        EXPECT_EQ(daysBetween(c.earlier, c.later), c.days);
    }
}

TEST(EntryNumbers, TwoDecimalTexts) {
    struct Case {
        float value;
        const char* text;
    };
    const Case kCases[] = {
        {5.0f, "5."},        {2.10f, "2.1"},     {2.043f, "2.04"},   {0.5f, ".5"},
        {-0.5f, "-.5"},      {0.0f, "."},        {-4.7058825f, "-4.71"}, {-12.333333f, "-12.33"},
        {2.125f, "2.13"},    // an exact half goes away from zero, not to the even neighbour
        {-2.125f, "-2.13"},  {0.004f, "."},      {-0.004f, "."},     {150.0f, "150."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(twoDecimalText(c.value), c.text);
    }
}

TEST(EntryNumbers, SingleAndDoubleTexts) {
    EXPECT_EQ(singleText(150.5f), "150.5");
    EXPECT_EQ(singleText(1.0f / 3.0f), ".3333333");
    EXPECT_EQ(singleText(-0.25f), "-.25");
    EXPECT_EQ(singleField(68.40909f, 5), "68.40");  // cut, not rounded
    EXPECT_EQ(singleField(7.0f, 5), "7    ");
    EXPECT_FLOAT_EQ(singleValue(" 9 5 . 5"), 95.5f);
    EXPECT_EQ(singleValue("abc"), 0.0f);
    EXPECT_EQ(wholeNumber(2.5f), 2);
    EXPECT_EQ(wholeNumber(3.5f), 4);
    // A pound weight held in single precision, then divided in double: 26.4 lb
    // is a little less than 26.4, so its kilograms stay below 12.
    EXPECT_EQ(doubleText(static_cast<double>(26.4f) / 2.2).substr(0, 5), "11.99");
    EXPECT_EQ(doubleText(110.0 / 2.2), "50");
    EXPECT_EQ(doubleText(0.1), ".1");
    EXPECT_EQ(doubleText(-1234.5), "-1234.5");
    EXPECT_EQ(doubleText(1.0 / 3.0), ".333333333333333");
}

}  // namespace
}  // namespace ltc::record
