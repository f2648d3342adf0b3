// Lab flags on a small range file: the sex's limits, the flag column results
// 1 and 2 share, limits hit exactly, the osmolality, the phenytoin level,
// dates, gaps between lines, and where the range file is looked for.
#include "record/entries/LabFlags.h"

#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "ScriptedRecordHost.h"

namespace ltc::record {
namespace {

using namespace test;

using Placements = std::multimap<int, std::pair<int, std::string>>;

// Starting columns of results 1 to 10 on a lab line, used both to lay out the range file and to
// place typed results.
constexpr int kResultCols[10] = {11, 16, 22, 28, 34, 40, 46, 51, 56, 62};

// A range file: five heading records, then men's low and high and women's
// low and high; hctLowWomen varies where a test tells the files apart.
std::string rangeFile(const std::string& hctLowWomen = "12") {
    // The third column is result 3's limits; only the women's low varies, so a woman's result 3 of
    // 13 is flagged low when that limit is 14 and left alone when it is 12.
    const std::vector<std::vector<std::string>> limits = {
        {"3.5", "16", "14", "70", "8", ".7", "3.5", "4.0", "135", "140"},
        {"5.0", "40", "18", "110", "20", "1.3", "5.0", "11", "145", "200"},
        {"3.5", "16", hctLowWomen, "70", "8", ".6", "3.5", "4.0", "135", "140"},
        {"5.0", "40", "16", "110", "20", "1.1", "5.0", "11", "145", "200"},
    };
    std::vector<std::string> rows = {"LAB RANGES", "", "", "", ""};
    for (const auto& row : limits) {
        std::string r;
        // Each limit is written at its result's column, so a range row lines up with the lab lines
        // it is read against.
        for (int i = 0; i < 10; ++i) r = put(r, kResultCols[i], row[std::size_t(i)]);
        rows.push_back(r);
    }
    return fixedLines(rows, 80);
}

// A lab line: its date and results by number (1-10).
Placements lab(int line1, const std::string& date, std::vector<std::pair<int, std::string>> results,
               std::vector<std::pair<int, std::string>> more = {}) {
    // The date goes in column 2; each result goes in its result number's column; "more" places
    // anything else by column, such as an old flag or a phenytoin level.
    Placements p{{line1, {2, date}}};
    for (auto& [n, v] : results) p.insert({line1, {kResultCols[n - 1], v}});
    for (auto& [col, v] : more) p.insert({line1, {col, v}});
    return p;
}

// Merges two layouts; a multimap keeps both entries when they share a line.
Placements operator+(Placements a, const Placements& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// One expected overwrite: this text written at this line and column, all else left as typed.
struct Written {
    int line1, col1;
    std::string text;
};

struct Case {
    const char* name;
    std::string sex;
    Placements typed;
    std::vector<Written> written;
    bool dilan = true;
};

const std::vector<Case>& cases() {
    // Column 20 holds one flag for results 1 and 2; when both are out of range result 2's flag is
    // the one written. Osmolality goes at column 68 with its flag, repeated at column 60: results
    // that give 298 in range give 318 and H at 150 for result 9, and 278 and L at 130. The
    // phenytoin flag sits at column 79.
    static const std::vector<Case> c = {
        {"a woman's HCT below the women's low", "F", lab(131, "12-01-26", {{3, "11"}}), {{131, 25, "L"}}},
        {"the same HCT is low for a man only", "M", lab(131, "12-01-26", {{3, "13"}}), {{131, 25, "L"}}},
        {"and normal for a woman", "F", lab(131, "12-01-26", {{3, "13"}}), {}},
        {"a lower-case f is a woman", "f", lab(131, "12-01-26", {{3, "13"}}), {}},
        {"result 1 low, result 2 normal: L in the shared column", "M", lab(131, "12-01-26", {{1, "3.0"}, {2, "20"}}),
         {{131, 20, "L"}}},
        {"result 1 low, result 2 high: result 2's H", "M", lab(131, "12-01-26", {{1, "3.0"}, {2, "45"}}),
         {{131, 20, "H"}}},
        {"limits hit exactly and blank results: old flags cleared", "M",
         lab(131, "12-01-26", {{1, "5.0"}, {2, "16"}}, {{20, "H"}, {25, "L"}}), {{131, 20, " "}, {131, 25, " "}}},
        {"osmolality in range", "M", lab(131, "12-01-26", {{4, "100"}, {5, "14"}, {7, "4.0"}, {9, "140"}}),
         {{131, 68, "298. "}}},
        {"osmolality high", "M", lab(131, "12-01-26", {{4, "100"}, {5, "14"}, {7, "4.0"}, {9, "150"}}),
         {{131, 68, "318.H"}, {131, 60, "H"}}},
        {"osmolality low", "M", lab(131, "12-01-26", {{4, "100"}, {5, "14"}, {7, "4.0"}, {9, "130"}}),
         {{131, 68, "278.L"}, {131, 60, "L"}}},
        {"a missing osmolality input keeps what stands there", "M",
         lab(131, "12-01-26", {{4, "100"}, {5, "14"}, {7, "4.0"}}, {{68, "301.H"}}), {}},
        {"BUN read from its whole field", "M", lab(131, "12-01-26", {{5, "  25"}}), {{131, 38, "H"}}},
        {"phenytoin low", "M", lab(131, "12-01-26", {}, {{74, "8.5"}}), {{131, 79, "L"}}},
        {"phenytoin high", "M", lab(131, "12-01-26", {}, {{74, "25"}}), {{131, 79, "H"}}},
        {"phenytoin in range clears its old flag", "M", lab(131, "12-01-26", {}, {{74, "15   H"}}), {{131, 79, " "}}},
        {"phenytoin untouched without DILAN in the head", "M", lab(131, "12-01-26", {}, {{74, "8.5  H"}}), {}, false},
        {"a line below three empty ones is flagged too", "F",
         lab(131, "12-01-26", {{3, "11"}}) + lab(135, "12-05-26", {{3, "11"}}), {{131, 25, "L"}, {135, 25, "L"}}},
        {"a date that is none is cleared, its results flagged", "F", lab(131, "13-01-02", {{3, "11"}}),
         {{131, 2, "  -  -  "}, {131, 25, "L"}}},
    };
    return c;
}

class FlagLabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.CaretSel = recordOffset(140, 20);
        s.ScrollOff = 5 * 82;
    }
    FixtureStation st;
    RecordState s = entryState();
    ScriptedRecordHost host;
};

TEST_F(FlagLabsTest, EveryLabLine) {
    st.write("c:\\qmt\\ref\\nlab.4", rangeFile());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Placements typed = c.typed;
        typed.insert({2, {67, c.sex}});
        if (c.dilan) typed.insert({130, {74, "DiLan"}});
        const std::string text = recordText(typed);
        host.setEditorText(text);
        s.Dirty = 0;

        FlagLabs(s, host);

        std::string expected = text;
        // The expected text is the typed record with each written overwrite applied, compared line
        // by line so a failure names the line.
        for (const Written& w : c.written) expected.replace(std::size_t(recordOffset(w.line1, w.col1)), w.text.size(), w.text);
        expectSameLines(host.editorText(), expected);
        EXPECT_EQ(s.Dirty, 1);
        // FlagLabs leaves the caret one line below where it started, whichever lab lines it
        // flagged.
        EXPECT_EQ(host.selStart(), recordOffset(141, 20));  // one line down, the same column
        EXPECT_EQ(s.CurLine, 141);
        EXPECT_TRUE(host.boxes.shown().empty());
    }
}

// The facility's own file before the ".1" file, slot 39 before slot 15.
TEST_F(FlagLabsTest, WhereTheRangesAreLookedFor) {
    struct Search {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        // A woman's result 3 of 13 is flagged L only under a women's low of 14, so the flag shows
        // which file was read.
        std::string flag;  // a woman's HCT of 13: low against a women's low limit of 14 only
    };
    const Search searches[] = {
        {"facility's file first", {{"c:\\qmt\\ref\\nlab.4", "12"}, {"c:\\qmt\\ref\\nlab.1", "14"}}, " "},
        {"slot 39's .1 file before slot 15", {{"c:\\qmt\\ref\\nlab.1", "14"}, {"c:\\qmt\\labs2\\nlab.4", "12"}}, "L"},
        {"slot 15's facility file before its .1 file", {{"c:\\qmt\\labs2\\nlab.4", "14"}, {"c:\\qmt\\labs2\\nlab.1", "12"}}, "L"},
        {"slot 15's .1 file last", {{"c:\\qmt\\labs2\\nlab.1", "14"}}, "L"},
    };
    for (const Search& search : searches) {
        SCOPED_TRACE(search.name);
        FixtureStation station;
        // Each search writes only its own files into a new station before running FlagLabs.
        for (const auto& [path, low] : search.files) station.write(path, rangeFile(low));
        host.setEditorText(recordText(lab(131, "12-01-26", {{3, "13"}}) + Placements{{2, {67, "F"}}}));
        FlagLabs(s, host);
        EXPECT_EQ(recordField(host.editorText(), 131, 25, 1), search.flag);
    }
}

TEST_F(FlagLabsTest, NoRangeFileIsSaidAndChangesNothing) {
    // With no range file written, neither the text (its odd date included) nor the caret may
    // change; one box names slot 39's facility file.
    const std::string text = recordText(lab(131, "13-01-02", {{3, "11"}}));
    host.setEditorText(text);
    host.setSelStart(int(s.CaretSel));
    FlagLabs(s, host);
    EXPECT_EQ(host.editorText(), text);
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"c:\\qmt\\ref\\nlab.4 Lab Range File NOT FOUND."});
    EXPECT_EQ(host.selStart(), s.CaretSel);
}

}  // namespace
}  // namespace ltc::record
