// Enter on a weight line: the tidied weights, kilograms, the change against
// the line above, the trends with their flags and alert, the current and the
// usual weight, and where the caret goes.
#include "record/entries/Weights.h"

#include <tuple>
#include <vector>

#include "EntryStation.h"

namespace ltc::record {
namespace {

using namespace test;

struct Entry {
    int line;
    const char* date;    // columns 2-9
    const char* weight;  // columns 11-15
};

std::string weightRecord(const std::vector<Entry>& entries) {
    Placements p;
    for (const Entry& e : entries) {
        p.insert({e.line, {2, e.date}});
        p.insert({e.line, {11, e.weight}});
    }
    return recordText(p);
}

class WeightEntry : public EntryStation {};

TEST_F(WeightEntry, TypedWeightsAreTidiedAndGivenInKilograms) {
    struct Case {
        const char* typed;
        const char* field;  // columns 11-15 afterwards
        const char* kilos;  // columns 24-28
        const char* current;  // line 128 columns 2-6
    };
    const Case kCases[] = {
        {"150.5", "150.5", "68.40", "150.5"},
        {"95 .5", " 95.5", "43.40", "95.5 "},  // a whole number in columns 11-12 moves right
        {"955  ", " 95.5", "43.40", "95.5 "},  // above 500 without its point: tenths
        {" 26.4", " 26.4", "11.99", "26.4 "},  // 26.4 in single precision is a little less: cut, not 12
        {"110.0", "110.0", "50   ", "110  "},
        {"520.0", "520.0", "236.3", "520  "},  // with its tenth it is pounds
        {"150,5", "150.5", "68.40", "150.5"},  // the point belongs in column 14
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        open(weightRecord({{75, "01-01-02", c.typed}}));
        enterOn(75);
        EXPECT_EQ(fieldOf(75, 11, 5), c.field);
        EXPECT_EQ(fieldOf(75, 24, 5), c.kilos);
        EXPECT_EQ(fieldOf(128, 2, 5), c.current);
    }
}

TEST_F(WeightEntry, TooLightIsNoEntry) {
    const std::string record = weightRecord({{75, "01-01-02", "  8.0"}, {76, "  -  -  ", "     "}});
    open(record);
    enterOn(75);
    // Nothing is written for it; line 128 keeps what it held.
    std::string expected = record;
    EXPECT_EQ(recordLine(text(), 75), recordLine(expected, 75));
    EXPECT_EQ(recordLine(text(), 128), recordLine(expected, 128));
    EXPECT_EQ(fieldOf(72, 49, 6), "  8   ") << "the usual weight is taken as it stands";
}

TEST_F(WeightEntry, ChangeAgainstTheLineAbove) {
    struct Case {
        const char* upper;
        const char* lower;
        const char* percent;  // columns 18-22 of the lower line
        const char* change;   // columns 33-48
    };
    const Case kCases[] = {
        {"150.0", "147.0", "-2.  ", "3.0 Lb LOSS     "},
        {"100.0", "100.4", "0.4  ", "0.4 Lb GAIN     "},  // the leading zero added
        {"150.0", "150.0", "     ", "Wgt Stable      "},
        {"150.0", "149.9", "-0.07", "0.1 Lb LOSS     "},
        {"200.0", "199.0", "-0.5 ", "1.0 Lb LOSS     "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.upper) + " then " + c.lower);
        open(weightRecord({{75, "01-01-02", c.upper}, {76, "01-02-02", c.lower}}));
        enterOn(76);
        EXPECT_EQ(fieldOf(76, 18, 5), c.percent);
        EXPECT_EQ(fieldOf(76, 33, 16), c.change);
        EXPECT_EQ(fieldOf(75, 18, 5), "     ") << "the upper line of a pair keeps its columns";
    }
}

TEST_F(WeightEntry, ABlankLineBetweenEntriesMakesNoPair) {
    open(weightRecord({{75, "01-01-02", "150.0"}, {77, "01-02-02", "140.0"}}));
    enterOn(77);
    EXPECT_EQ(fieldOf(77, 18, 5), "     ");
    EXPECT_EQ(fieldOf(77, 33, 16), std::string(16, ' '));
    EXPECT_EQ(fieldOf(77, 24, 5), "63.63");
}

// Five monthly and quarterly weights, Enter on the newest: every column.
TEST_F(WeightEntry, OneSeriesEveryColumn) {
    open(weightRecord({{75, "01-01-02", "150.0"},
                       {76, "01-21-02", "148.0"},
                       {77, "02-10-02", "142.0"},
                       {78, "04-15-02", "138.0"},
                       {79, "07-10-02", "131.5"}}));
    enterOn(79);
    struct Row {
        int line;
        const char* flag;
        const char* percent;
        const char* kilos;
        const char* change;
        const char* d30;
        const char* d90;
        const char* d180;
    };
    const char* const blank7 = "       ";
    const Row kRows[] = {
        {75, " ", "     ", "68.18", nullptr, blank7, blank7, blank7},  // no line above: no pair texts
        {76, " ", "-1.33", "67.27", "2.0 Lb LOSS     ", " -1.33 ", blank7, blank7},
        {77, "*", "-4.05", "64.54", "6.0 Lb LOSS     ", " -5.33 ", blank7, blank7},
        {78, "#", "-2.82", "62.72", "4.0 Lb LOSS     ", " -2.82 ", " -8.   ", blank7},
        // 86 days back is past the 30-day window: the 04-15 weight is its 90-day change.
        {79, "<", "-4.71", "59.77", "6.5 Lb LOSS     ", blank7, " -4.71 ", " -12.33"},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(fieldOf(r.line, 16, 1), r.flag);
        EXPECT_EQ(fieldOf(r.line, 18, 5), r.percent);
        EXPECT_EQ(fieldOf(r.line, 24, 5), r.kilos);
        if (r.change) {
            EXPECT_EQ(fieldOf(r.line, 33, 16), r.change);
        }
        EXPECT_EQ(fieldOf(r.line, 53, 7), r.d30);
        EXPECT_EQ(fieldOf(r.line, 61, 7), r.d90);
        EXPECT_EQ(fieldOf(r.line, 69, 7), r.d180);
    }
    // Line 77's loss is two lines above the caret: flagged, but it raised no
    // alert now; line 79's 180-day loss does.
    EXPECT_EQ(fieldOf(4, 65, 6), "L     ");
    EXPECT_EQ(alertsOnDisk(), "L     ");
    EXPECT_EQ(alertsInRoster(), "L     ");
    EXPECT_EQ(s.AlertCode, "");
    EXPECT_EQ(s.Dirty, 1);
    EXPECT_EQ(fieldOf(128, 2, 5), "131.5");
    EXPECT_EQ(fieldOf(72, 49, 6), "150   ");
    EXPECT_EQ(s.RecText, "");
}

// The limits just inside the screening rules, compared in single precision.
TEST_F(WeightEntry, FlagsAndAlertsByWindow) {
    struct Case {
        const char* name;
        const char* laterDate;
        const char* earlier;
        const char* later;
        const char* flag;
        const char* alerts;
    };
    const Case kCases[] = {
        {"30 days, 4 % loss", "01-31-02", "100.0", " 96.0", " ", "      "},
        {"30 days, 5 % loss", "01-31-02", "100.0", " 95.0", "*", "L     "},
        {"30 days, 4.8 % rounds above the limit", "01-31-02", "100.0", " 95.2", "*", "L     "},
        {"30 days, 4.8 % lands on the limit", "01-31-02", "125.0", "119.0", " ", "      "},
        {"30 days, 5 % gain", "01-31-02", "100.0", "105.0", "+", "G     "},
        {"100 days, 8 % loss", "04-11-02", "100.0", " 92.0", "#", "      "},
        {"100 days, 8 % gain", "04-11-02", "100.0", "108.0", "@", "      "},
        {"200 days, 10 % loss", "07-20-02", "100.0", " 90.0", "<", "L     "},
        {"200 days, 10 % gain", "07-20-02", "100.0", "110.0", ">", "      "},
        {"5 days: no window", "01-06-02", "100.0", " 80.0", " ", "      "},
        {"entered out of order", "12-01-01", "100.0", " 80.0", " ", "      "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        open(weightRecord({{75, "01-01-02", c.earlier}, {76, c.laterDate, c.later}}));
        enterOn(76);
        EXPECT_EQ(fieldOf(76, 16, 1), c.flag);
        EXPECT_EQ(fieldOf(4, 65, 6), c.alerts);
        EXPECT_EQ(alertsOnDisk(), c.alerts);
    }
}

TEST_F(WeightEntry, ANearerLineIsOnlyProvisionalFor30Days) {
    // 20 days back a small change, 40 days back the loss that counts.
    open(weightRecord({{75, "01-01-02", "150.0"}, {76, "01-21-02", "143.0"}, {77, "02-10-02", "142.0"}}));
    enterOn(77);
    EXPECT_EQ(fieldOf(77, 53, 7), " -5.33 ");
    EXPECT_EQ(fieldOf(77, 16, 1), "*");
}

// A loss over three months is no loss in one month.
TEST_F(WeightEntry, TrendWindowsEndWhereTheNextBegins) {
    open(weightRecord({{75, "01-05-02", "150.0"}, {76, "04-15-02", "142.0"}}));
    enterOn(76);
    EXPECT_EQ(fieldOf(76, 53, 7), "       ");
    EXPECT_EQ(fieldOf(76, 61, 7), " -5.33 ");
    EXPECT_EQ(fieldOf(76, 69, 7), "       ");
    EXPECT_EQ(fieldOf(76, 16, 1), " ");
    EXPECT_EQ(fieldOf(4, 65, 6), "      ");
    EXPECT_EQ(alertsOnDisk(), "      ");
}

TEST_F(WeightEntry, OnlyTheCaretLineAndTheOneAboveRaiseTheAlert) {
    struct Case {
        int caretLine;
        const char* alerts;
    };
    // The flagged entry is line 76.
    for (const Case& c : {Case{76, "L     "}, Case{77, "L     "}, Case{78, "      "}}) {
        SCOPED_TRACE(c.caretLine);
        open(weightRecord({{75, "01-01-02", "100.0"}, {76, "01-31-02", " 90.0"}}));
        enterOn(c.caretLine, 2);
        EXPECT_EQ(fieldOf(76, 16, 1), "*");
        EXPECT_EQ(fieldOf(4, 65, 6), c.alerts);
    }
}

TEST_F(WeightEntry, ARefusedDateIsClearedAndGetsNoTrend) {
    open(weightRecord({{75, "01-01-02", "100.0"}, {76, "13-01-02", " 80.0"}, {77, "02/15/02", " 99.0"}}));
    enterOn(77);
    EXPECT_EQ(fieldOf(76, 2, 8), "  -  -  ");
    EXPECT_EQ(fieldOf(76, 16, 1), " ");
    EXPECT_EQ(fieldOf(76, 53, 7), "       ");
    EXPECT_EQ(fieldOf(76, 24, 5), "36.36") << "its weight still counts";
    EXPECT_EQ(fieldOf(76, 33, 16), "20.0 Lb LOSS    ");
    // A date typed with slashes is a date and keeps them.
    EXPECT_EQ(fieldOf(77, 2, 8), "02/15/02");
    EXPECT_EQ(fieldOf(77, 53, 7), " -1.   ");
}

// Line 128 is the newest entry of the block, wherever Enter was pressed.
TEST_F(WeightEntry, CurrentWeightIsTheNewestEntry) {
    // Daily weights on lines 75-100; Enter on the first sees lines 75-84.
    std::vector<std::string> dates;
    for (int day = 1; day <= 26; ++day) dates.push_back((day < 10 ? "01-0" : "01-") + std::to_string(day) + "-02");
    std::vector<Entry> many;
    for (int i = 0; i < 26; ++i) many.push_back({75 + i, dates[std::size_t(i)].c_str(), "150.0"});
    many.back().weight = "955  ";  // line 100, outside the window: read as tenths, not changed
    open(weightRecord(many));
    enterOn(75);
    EXPECT_EQ(fieldOf(128, 2, 5), "95.5 ");
    EXPECT_EQ(fieldOf(100, 11, 5), "955  ") << "a line outside the window is read, not changed";

    // A window without a weight: the newest entry elsewhere all the same.
    open(weightRecord({{75, "01-01-02", "150.0"}, {120, "01-05-02", "148.0"}}));
    enterOn(100, 2);
    EXPECT_EQ(fieldOf(128, 2, 5), "148  ");

    // No entry anywhere: line 128 stays.
    const std::string none = recordText({{128, {2, "141  "}}});
    open(none);
    enterOn(90, 2);
    EXPECT_EQ(fieldOf(128, 2, 5), "141  ");
    EXPECT_EQ(text(), none);
}

TEST_F(WeightEntry, UsualWeightFromTheFirstEntryWhenBlank) {
    open(weightRecord({{75, "01-01-02", " 95.5"}}));
    enterOn(75);
    EXPECT_EQ(fieldOf(72, 49, 6), " 95   ");

    const std::string kept = recordText({{72, {49, "160"}}, {75, {2, "01-01-02"}}, {75, {11, " 95.5"}}});
    open(kept);
    enterOn(75);
    EXPECT_EQ(fieldOf(72, 49, 6), "160   ");
}

TEST_F(WeightEntry, TheCaretGoesToTheNextEntryLine) {
    struct Case {
        const char* nextDate;
        int col;  // where the caret lands on line 76
    };
    for (const Case& c : {Case{"01-09-02", 11}, Case{"  -  -  ", 2}}) {
        SCOPED_TRACE(c.nextDate);
        open(weightRecord({{75, "01-01-02", "150.0"}, {76, c.nextDate, "     "}}));
        enterOn(75, 13);
        EXPECT_EQ(host.selStart(), recordOffset(76, c.col));
        EXPECT_EQ(s.LoadState, kCaretPlaced);
        EXPECT_EQ(s.CurLine, 74);
        EXPECT_EQ(s.CaretPos, recordOffset(75, 1) + 1);
    }
}

TEST_F(WeightEntry, ReadOnlyRecordIsLeftAsItIs) {
    const std::string record = weightRecord({{75, "01-01-02", "100.0"}, {76, "01-31-02", " 90.0"}});
    open(record);
    s.ReadOnly = true;
    s.Dirty = 0;
    enterOn(76);
    EXPECT_EQ(text(), record);
    EXPECT_EQ(st.read(recordPath()), record);
    EXPECT_EQ(alertsInRoster(), "      ");
    EXPECT_EQ(s.Dirty, 0);
}

}  // namespace
}  // namespace ltc::record
