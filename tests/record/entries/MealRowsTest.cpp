// Enter on a meal and intake row: its two totals, the date below the row
// above, and where the caret goes.
#include "record/entries/MealRows.h"

#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "ScriptedRecordHost.h"

namespace ltc::record {
namespace {

using namespace test;

using Placements = std::multimap<int, std::pair<int, std::string>>;

constexpr int kRow = 601;

struct Case {
    const char* name;
    Placements typed;                  // rows 600 and 601
    std::vector<std::pair<int, std::string>> written;  // columns of row 601 afterwards
    int caretLine = kRow + 1, caretCol = 11;
};

Placements row(int line1, std::vector<std::pair<int, std::string>> fields) {
    Placements p;
    for (auto& [col, text] : fields) p.insert({line1, {col, text}});
    return p;
}

Placements operator+(Placements a, const Placements& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// An undated row below a dated one, with one amount so it is no longer the template's.
Case nextDay(const char* name, const std::string& above, const std::string& next) {
    return {name, row(kRow - 1, {{2, above}}) + row(kRow, {{17, "100"}}), {{2, next}, {53, "100"}}};
}

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"six intake amounts and three outputs",
         row(kRow, {{2, "12-10-26"}, {17, "240"}, {22, "120"}, {38, "360"}, {59, "100"}, {64, "200"}, {69, "50"}}),
         {{53, "720  "}, {74, "350   "}}},
        {"halves go to the even whole",
         row(kRow, {{2, "12-10-26"}, {17, "12.5"}, {22, "0"}, {59, "13.5"}}), {{53, "12   "}, {74, "14    "}}},
        {"totals of 0 or below are blank, old ones cleared",
         row(kRow, {{2, "12-10-26"}, {17, "0"}, {22, "-5"}, {53, "999"}, {59, "abc"}, {74, "888"}}),
         {{53, "     "}, {74, "      "}}},
        {"a row as the template has it is left alone", {}, {}, kRow, 2},
        {"a dated row keeps its date", row(kRow - 1, {{2, "01-30-02"}}) + row(kRow, {{2, "12-10-26"}, {17, "5"}}),
         {{2, "12-10-26"}, {53, "5"}}},
        nextDay("the next day in the month", "01-30-02", "01-31-02"),
        nextDay("past a 31-day month", "01-31-02", "02-01-02"),
        nextDay("past February", "02-28-02", "03-01-02"),
        nextDay("February of a leap year", "02-28-04", "02-29-04"),
        nextDay("past the year 99", "12-31-99", "01-01-00"),
        nextDay("below an undated row: the working month's first", "  -  -  ", "03-01-02"),
        nextDay("below a date that is none: the working month's first", "02-30-02", "03-01-02"),
    };
    return c;
}

TEST(putio, TotalsDateAndCaret) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        RecordState s = entryState();
        s.setup.StationStr[1] = "03-15-02";
        ScriptedRecordHost host;
        const std::string typed = recordText(c.typed);
        host.setEditorText(typed);
        host.setSelStart(int(recordOffset(kRow, 30)));
        s.Dirty = 0;

        putio(s, host);

        std::string expected = typed;
        for (const auto& [col, text] : c.written) expected.replace(std::size_t(recordOffset(kRow, col)), text.size(), text);
        expectSameLines(host.editorText(), expected);
        EXPECT_EQ(host.selStart(), recordOffset(c.caretLine, c.caretCol));
        EXPECT_EQ(s.CurLine, c.caretLine);
        EXPECT_EQ(s.Dirty, 0);  // typing the amounts marked the record
    }
}

// The first meal row's row above is the section's heading, no dated row.
TEST(putio, FirstRowBelowTheHeading) {
    RecordState s = entryState();
    s.setup.StationStr[1] = "11-20-26";
    ScriptedRecordHost host;
    host.setEditorText(recordText({{599, {17, "50"}}}));
    host.setSelStart(int(recordOffset(599, 17)));
    putio(s, host);
    EXPECT_EQ(recordField(host.editorText(), 599, 2, 8), "11-01-26");
}

// A working date that is no date gives an undated row no date of its own.
TEST(putio, WorkingDateThatIsNone) {
    for (const char* working : {"13-45-26", ""}) {
        SCOPED_TRACE(working);
        RecordState s = entryState();
        s.setup.StationStr[1] = working;
        ScriptedRecordHost host;
        host.setEditorText(recordText({{kRow, {17, "50"}}}));
        host.setSelStart(int(recordOffset(kRow, 17)));
        putio(s, host);
        EXPECT_EQ(recordField(host.editorText(), kRow, 2, 8), "  -  -  ");
        EXPECT_EQ(recordField(host.editorText(), kRow, 53, 5), "50   ");
    }
}

}  // namespace
}  // namespace ltc::record
