// The re-spread and the blank-out on a fixture station: nine set files of a
// day, small item lists, the facility-1 fallback, day ranges, the search hit,
// the lines that must never be written, and a batch of every line over a day
// range with its bytes written out.
#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <set>
#include <filesystem>
#include <map>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "SaveSeams.h"
#include "FixtureStation.h"
#include "LineEnds.h"
#include "MenuDayText.h"
#include "ScriptedMenuHost.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"

namespace ltc::menu {
namespace {

using test::FileSizeLimit;
using test::FixtureStation;

const std::string kMenu = "c:\\qmt\\menu";
const std::string kProg = "c:\\qmt\\prog";

std::string dayPath(const std::string& fac, int day, int set, char kind = 'T') {
    return kMenu + "\\smenu" + fac + "\\M" + std::to_string(day) + kind + std::to_string(set) + "." + fac;
}

std::string blankMenuLine() { return test::separatedLine(); }

// A menu line of a category with item `item` in diet column 1 and a marker
// text in every column, so a column that is not written shows it.
std::string menuLine(const std::string& cat, int item, const std::string& tag) {
    std::string l = blankMenuLine();
    l[1] = 'L';
    setField(l, 6, 8, cat);
    for (int c = 0; c < 7; ++c) {
        if (item > 0 && c == 0) setField(l, 15, 3, std::to_string(item));
        setField(l, 19 + 30 * c, 25, tag);
    }
    return l + "\r\n";
}

std::string heading(const std::vector<int>& profiles, const std::vector<int>& flags) {
    std::string l = blankMenuLine();
    setField(l, 2, 4, "DIET");
    for (int c = 0; c < 7; ++c) {
        setField(l, 19 + 30 * c, 3, std::to_string(profiles[static_cast<std::size_t>(c)]));
        setField(l, 41 + 30 * c, 3, std::to_string(flags[static_cast<std::size_t>(c)]));
    }
    return l + "\r\n";
}

std::string rule(char code) {
    std::string l(224, code);
    setField(l, 22, 4, "2   ");  // a portion count over column 1
    return l + "\r\n";
}

// Set s of a day: profiles differ per set so each set's columns read its own
// heading. Lines: 4 ENTREE item 7, 5 STARCH item 7, 6 blank category, 7 rule,
// 8 "ML" heading, 9 ENTREE item 12 (past the list's end), 11 a category with
// a path in it, 13 a category without a list, 14 item 811, 46/83/123
// headers, 47 ENTREE item 8 (lunch block).
std::string setFile(int s, const std::string& tag) {
    return test::menuDayText([&](int n) {
        std::string line;
        if (n == 1) line = std::string(224, ' ');
        else if (n == 2 || n == 46 || n == 83 || n == 123)
            line = heading({1, 5, 7, s == 2 ? 21 : 0, 20, 6, s % 2 ? 1 : 0}, {0, 1, -1, 0, 0, 0, 0});
        else if (n == 3 || n == 7) line = rule(char(196));
        else if (n == 45) line = rule(char(205));
        else if (n == 8) {
            line = menuLine("", 0, "HEADING");
            line.replace(1, 2, "ML");
        } else if (n == 4) line = menuLine("Entree", 7, tag);
        else if (n == 5) line = menuLine("STARCH", 7, tag);
        else if (n == 6) line = menuLine("", 0, tag);
        else if (n == 9) line = menuLine("ENTREE", 12, tag);
        else if (n == 11) line = menuLine("..\\SET", 7, tag);
        else if (n == 47) line = menuLine("ENTREE", 8, tag);
        else if (n == 13) line = menuLine("SOUP", 7, tag);
        else if (n == 14) line = menuLine("ENTREE", 811, tag);
        else line = menuLine("ENTREE", 0, tag);
        return line;
    });
}

std::string itemRecord(const std::string& portion, const std::string& name, std::vector<int> alts,
                       std::vector<int> profiles) {
    std::string r(200, ' ');
    setField(r, 2, 4, portion);
    setField(r, 12, 25, name);
    for (std::size_t k = 0; k < alts.size(); ++k) setField(r, 38 + 4 * static_cast<int>(k), 3, std::to_string(alts[k]));
    for (int p : profiles) r[static_cast<std::size_t>(52 + 2 * p - 1)] = 'X';
    return r + "\r\n";
}

std::string listOf(const std::vector<std::string>& items) {
    std::string t;
    for (int i = 1; i <= 6; ++i) t += std::string(200, ' ') + "\r\n";
    for (const auto& i : items) t += i;
    return t;
}

// Day 3 of facility 4 in the grid, set 1; sets 1-8 of facility 4 exist, set
// 9 only in facility 1; day 4 lacks set 1 in facility 4; day 5 is whole.
// The settings name day 3 set 1, so a reload brings the grid's day back.
struct Station {
    FixtureStation fs;
    MenuState st;
    test::ScriptedMenuHost host{"mealplot", {}, &st};
    FixedEditModel& grid = host.model;

    explicit Station(bool fingerFoods = false) {
        const char kind = fingerFoods ? 'F' : 'T';
        for (int day : {3, 4, 5}) {
            for (int s = 1; s <= 8; ++s) {
                if (day == 4 && s == 1) continue;
                fs.write(dayPath("4", day, s, kind), setFile(s, "FAC4 SET" + std::to_string(s)));
            }
            fs.write(dayPath("1", day, 9, kind), setFile(9, "FAC1 SET9"));
            fs.write(dayPath("1", day, 1, kind), setFile(1, "FAC1 SET1"));
        }
        // The editor names the list "Entree"; the lines say "ENTREE".
        const std::string entree = listOf({
            itemRecord("1 C", "BEEF STEW", {8, 9}, {1}),
            itemRecord("4OZ", "PUREED BEEF STEW", {}, {5}),
            itemRecord("3/4C", "LOW SODIUM STEW", {}, {7, 5}),
        });
        fs.write(kMenu + (fingerFoods ? "\\Entree.ff" : "\\Entree.ML"), entree);
        fs.write(kMenu + (fingerFoods ? "\\STARCH.FF" : "\\STARCH.ML"),
                 listOf({itemRecord("1/2C", "MASHED POTATOES", {}, {1, 5, 7})}));
        fs.write(kMenu + "\\SET.ML", entree);

        fs.write(kMenu + "\\stemp1.4", setFile(1, ""));
        fs.write(kProg + "\\setup\\.keep", "");
        st.Setup.FacCode = "4";
        st.Setup.FolderTab.assign(40, "");
        st.Setup.FolderTab[6] = kMenu;
        st.Setup.FolderTab[23] = kProg;
        st.Boxes.Form1.Text1 = "3";
        st.Boxes.Form1.Text2 = "1";
        st.Boxes.Form1.Check3 = fingerFoods ? 1 : 0;
        EXPECT_TRUE(putset(st, host.dialogs()));
        st.MenuFac = "4";
        st.FFFlag = fingerFoods ? 1 : 0;
        st.GridDay = "3";
        st.GridSet = "1";
        st.GridFac = "4";
        st.GridFF = st.FFFlag;
        st.DayText = "3";
        st.SetText = "1";
        st.DayFile = dayPath("4", 3, 1, kind);
        st.MenuText = st.SavedText = fs.read(st.DayFile);
        st.FieldMask = blankMenuLine() + "\r\n";
        st.Caption = " Menu for Menu Day:3   Set:1   " + st.DayFile;
        grid.setVisibleRows(26);
        grid.setText(st.MenuText);
    }
    void caretOn(int line1) { grid.setSelStart(226 * (line1 - 1) + 5); }
    std::string line(const std::string& path, int line1) const { return menuRecord(fs.read(path), line1); }
    std::string col(const std::string& path, int line1, int c) const {
        return field(line(path, line1), 15 + 30 * (c - 1), 29);
    }
};

std::string expectCol(const std::string& number, const std::string& text) {
    return padCut(number, 3) + " " + padCut(text, 25);
}

TEST(Respread, CaretLineOfTheCurrentDayInEverySet) {
    Station s;
    s.caretOn(4);
    Respread(s.st, s.host);
    EXPECT_TRUE(s.host.dlg.shown().size() == 1) << "only set 2's profile 21 speaks";
    ASSERT_FALSE(s.host.dlg.shown().empty());
    EXPECT_EQ(s.host.dlg.shown()[0].text, "Diet Profile Number of Column 4 is > 20\r\nSee Menu Day:3  Set:2");

    for (int set = 1; set <= 9; ++set) {
        SCOPED_TRACE(set);
        const std::string p = set == 9 ? dayPath("1", 3, 9) : dayPath("4", 3, set);
        const std::string tag = set == 9 ? "FAC1 SET9" : "FAC4 SET" + std::to_string(set);
        EXPECT_EQ(s.col(p, 4, 1), expectCol("7", "BEEF STEW"));
        EXPECT_EQ(s.col(p, 4, 2), expectCol("8", "4OZ  PUREED BEEF STEW"));
        EXPECT_EQ(s.col(p, 4, 3), expectCol("9", tag)) << "portion flag below 0 keeps the text";
        EXPECT_EQ(s.col(p, 4, 4), expectCol("", "")) << "profile 0 or 21: text blanked";
        EXPECT_EQ(s.col(p, 4, 5), expectCol("", ""));
        EXPECT_EQ(s.col(p, 4, 6), expectCol("", "")) << "no entry allowed";
        EXPECT_EQ(s.col(p, 4, 7), set % 2 ? expectCol("7", "BEEF STEW") : expectCol("", tag))
            << "column 7 keeps its text without a diet";
        EXPECT_EQ(s.line(p, 5), menuRecord(setFile(set, tag), 5)) << "other lines stay";
    }
    EXPECT_EQ(s.fs.read(dayPath("1", 3, 1)), setFile(1, "FAC1 SET1")) << "no fallback for a set that exists";
    // The grid shows the spread set-1 line, its caret at column 2 of the line.
    EXPECT_EQ(menuRecord(s.grid.text(), 4), s.line(dayPath("4", 3, 1), 4));
    EXPECT_EQ(s.st.MenuText, s.grid.text());
    EXPECT_EQ(s.grid.SelStart(), 226 * 3 + 1);
    EXPECT_EQ(s.st.Dirty, 1);
    EXPECT_EQ(s.st.ItemNo, 0);
    // Last the red mark moves to the caret line and the grid has the focus.
    EXPECT_EQ(s.host.calls.back(), "focusGrid");
    EXPECT_EQ(s.st.MarkPos, 226 * 3 + 1);
}

TEST(Respread, OnlyFromSetOne) {
    Station s;
    s.st.GridSet = "2";
    s.st.SetText = "1";  // the boxes say set 1, the grid holds set 2
    s.caretOn(4);
    Respread(s.st, s.host);
    EXPECT_EQ(s.host.dlg.texts(),
              std::vector<std::string>{" You Must Be on Set Number 1 to Search and Spread Unsing the Menu Item Lists"});
    EXPECT_EQ(s.fs.read(dayPath("4", 3, 1)), setFile(1, "FAC4 SET1"));
}

TEST(Respread, LinesThatAreNeverWritten) {
    struct Case { const char* name; int line; };
    const Case kCases[] = {
        {"blank category", 6},       {"rule line with its portion count", 7},
        {"ML heading line", 8},      {"item past the end of its list", 9},
        {"category holding a path", 11}, {"header line 46", 46},
        {"item number 0", 12},       {"category without a list", 13},
        {"item number above 810", 14},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.caretOn(c.line);
        Respread(s.st, s.host);
        for (int set = 1; set <= 8; ++set)
            EXPECT_EQ(s.fs.read(dayPath("4", 3, set)), setFile(set, "FAC4 SET" + std::to_string(set))) << set;
        EXPECT_EQ(s.fs.read(dayPath("1", 3, 9)), setFile(9, "FAC1 SET9"));
    }
}

TEST(Respread, SearchHitGoesIntoTheLineWithoutChangingItsCategory) {
    Station s;
    s.st.ItemNo = 9;  // LOW SODIUM STEW, found in the ENTREE list
    s.st.MlFile = kMenu + "\\ENTREE.ML";
    s.caretOn(5);     // a STARCH line
    Respread(s.st, s.host);
    const std::string p = dayPath("4", 3, 1);
    EXPECT_EQ(s.col(p, 5, 1), expectCol("", "")) << "the hit allows only 7 and 5";
    EXPECT_EQ(s.col(p, 5, 2), expectCol("9", "3/4C LOW SODIUM STEW"));
    EXPECT_EQ(field(s.line(p, 5), 6, 8), "STARCH  ");
    EXPECT_EQ(s.st.ItemNo, 0);
}

TEST(Respread, SearchHitOnARuleLineWaitsForAMenuLine) {
    Station s;
    s.st.ItemNo = 8;
    s.st.MlFile = kMenu + "\\ENTREE.ML";
    s.st.Boxes.Form1.Text15 = "7";
    s.st.Boxes.Form1.Text16 = "9";
    s.host.dlg.addAnswer("Yes");
    Respread(s.st, s.host);
    const std::string p = dayPath("4", 3, 1);
    EXPECT_EQ(s.line(p, 7), menuRecord(setFile(1, "FAC4 SET1"), 7));
    EXPECT_EQ(s.line(p, 8), menuRecord(setFile(1, "FAC4 SET1"), 8));
    EXPECT_EQ(s.col(p, 9, 2), expectCol("8", "4OZ  PUREED BEEF STEW")) << "line 9 took the hit";
    EXPECT_EQ(s.grid.SelStart(), 226 * 8 + 1) << "caret on line L2";
}

TEST(Respread, BatchQuestionShowsTheBoxesAsTyped) {
    {
        Station s;
        s.st.Boxes.Form1.Text15 = "4 ";
        s.st.Boxes.Form1.Text16 = "140";
        s.caretOn(4);
        Respread(s.st, s.host);
        for (const auto& m : s.host.dlg.shown())
            EXPECT_NE(m.title, " BATCH Re-Spread Menu Lines") << "L2 above 130 falls back to L1: no question";
        EXPECT_EQ(s.col(dayPath("4", 3, 1), 4, 1), expectCol("7", "BEEF STEW"));
    }
    Station s;
    s.st.Boxes.Form1.Text15 = "4 ";
    s.st.Boxes.Form1.Text16 = "5";
    s.st.Boxes.Form1.Text20 = "3";
    s.st.Boxes.Form1.Text21 = "5";
    s.host.dlg.addAnswer("No");
    s.caretOn(4);
    Respread(s.st, s.host);
    ASSERT_EQ(s.host.dlg.shown().size(), 1u);
    EXPECT_EQ(s.host.dlg.shown().back().text, " Re-Spread Lines 4  - 5  Days 3 - 5");
    EXPECT_EQ(s.host.dlg.shown().back().title, " BATCH Re-Spread Menu Lines");
    EXPECT_EQ(s.host.dlg.shown().back().kind, BoxKind::YesNo);
    EXPECT_EQ(s.st.Dirty, 1) << "No leaves the day marked";
    EXPECT_EQ(s.fs.read(dayPath("4", 3, 1)), setFile(1, "FAC4 SET1"));
    EXPECT_EQ(s.fs.read(dayPath("4", 5, 1)), setFile(1, "FAC4 SET1"));
}

TEST(Respread, DayRangePassesOverADayWithoutSetOne) {
    Station s;
    s.st.Boxes.Form1.Text20 = "3";
    s.st.Boxes.Form1.Text21 = "5";
    s.caretOn(4);
    Respread(s.st, s.host);
    EXPECT_EQ(s.col(dayPath("4", 3, 1), 4, 1), expectCol("7", "BEEF STEW"));
    EXPECT_EQ(s.col(dayPath("4", 5, 8), 4, 1), expectCol("7", "BEEF STEW"));
    // Day 4 has no set 1 of its own: the whole day is passed over, even its
    // other sets and the house menu's set 1.
    EXPECT_EQ(s.fs.read(dayPath("4", 4, 2)), setFile(2, "FAC4 SET2"));
    EXPECT_EQ(s.fs.read(dayPath("1", 4, 1)), setFile(1, "FAC1 SET1"));
    std::vector<std::string> captions;
    for (const auto& c : s.host.calls)
        if (c.rfind("caption ", 0) == 0) captions.push_back(c.substr(8));
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[1], " Spreading Menu Day 4 .......................................");
    EXPECT_EQ(captions.back(), " Menu for Menu Day:3   Set:1   " + s.st.DayFile);
    EXPECT_EQ(s.st.MenuText, s.fs.read(s.st.DayFile)) << "the grid shows the current day again";
    EXPECT_EQ(s.st.DayText, "3");
}

TEST(Respread, UnsavedEditsAreSavedBeforeTheReload) {
    Station s;
    // An edit on line 20 and on the spread line itself, not yet saved.
    std::string t = s.grid.text();
    t.replace(226 * 19 + 18, 5, "EDIT1");
    t.replace(226 * 3 + 14, 3, "8  ");
    s.grid.setText(t);
    s.st.MenuText = t;
    s.st.Dirty = 1;
    s.st.Boxes.Form1.Text20 = "3";
    s.st.Boxes.Form1.Text21 = "5";
    s.caretOn(4);
    Respread(s.st, s.host);
    EXPECT_EQ(field(menuRecord(s.fs.read(dayPath("4", 3, 1)), 20), 19, 5), "EDIT1") << "saved first";
    EXPECT_EQ(field(menuRecord(s.grid.text(), 20), 19, 5), "EDIT1");
    EXPECT_EQ(s.col(dayPath("4", 3, 1), 4, 1), expectCol("", "")) << "the line on screen (item 8) was spread";
    EXPECT_EQ(s.col(dayPath("4", 3, 1), 4, 2), expectCol("8", "4OZ  PUREED BEEF STEW"));
}

TEST(Respread, FingerFoodsUseTheirListsAndFiles) {
    Station s(true);
    s.caretOn(4);
    Respread(s.st, s.host);
    EXPECT_EQ(s.col(dayPath("4", 3, 1, 'F'), 4, 1), expectCol("7", "BEEF STEW"));
    EXPECT_EQ(s.col(dayPath("1", 3, 9, 'F'), 4, 1), expectCol("7", "BEEF STEW"));
}

TEST(Respread, ItemsUpTo810) {
    Station s;
    std::vector<std::string> items(804, itemRecord("", "", {}, {}));
    items.back() = itemRecord("1EA", "NIGHT SNACK", {}, {1});
    s.fs.write(kMenu + "\\Entree.ML", listOf(items));
    std::string t = s.grid.text();
    t.replace(226 * 11 + 14, 3, "810");  // line 12
    s.grid.setText(t);
    s.st.MenuText = t;
    s.st.Dirty = 1;
    s.caretOn(12);
    Respread(s.st, s.host);
    EXPECT_EQ(s.col(dayPath("4", 3, 2), 12, 1), expectCol("810", "NIGHT SNACK"));
}

// ---- a batch of every line over a day range, written out ----

// One diet column of a spread line: its item number and text; kKeptText
// stands for the text the column held before.
struct SpreadCol {
    const char* number;
    const char* text;
};
const char* const kKeptText = "<kept>";

// Record line1 of a day text, by plain arithmetic.
std::string recordOf(const std::string& bytes, int line1) { return bytes.substr(226 * std::size_t(line1 - 1), 226); }

void putRecordOf(std::string& bytes, int line1, const std::string& record) {
    bytes.replace(226 * std::size_t(line1 - 1), 226, record);
}

// The record with columns 1-7 set: number in 15-17, text in 19-43 (each
// column 30 further on); the character between them stays.
std::string withColumns(std::string record, const std::array<SpreadCol, 7>& cols) {
    for (std::size_t c = 0; c < 7; ++c) {
        const std::size_t o = 30 * c;
        record.replace(14 + o, 3, (std::string(cols[c].number) + "   ").substr(0, 3));
        if (std::string(cols[c].text) != kKeptText)
            record.replace(18 + o, 25, (std::string(cols[c].text) + std::string(25, ' ')).substr(0, 25));
    }
    return record;
}

TEST(Respread, BatchOfEveryLineOverThreeDays) {
    // The lunch block's heading (line 46) swaps the diets of columns 1 and 2,
    // so a line spreads by the heading of its own block. Day 3's set-1 line 4
    // is a rule line: the search hit waits for the next menu line, the
    // STARCH line 5, and no set's line 4 is spread that day.
    auto lunchHeading = [](int set) {
        return heading({5, 1, 7, set == 2 ? 21 : 0, 20, 6, set % 2 ? 1 : 0}, {1, 0, -1, 0, 0, 0, 0});
    };
    // Days 3 and 5 after the spread, by line; the text of column 7 in a set
    // of even number, where no diet is served, stays.
    struct Line {
        int day, line;
        std::array<SpreadCol, 7> odd;
        SpreadCol column7Even;
    };
    const Line spread[] = {
        {3, 5, {{{"", ""}, {"9", "3/4C LOW SODIUM STEW"}, {"9", kKeptText}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}},
         {"", kKeptText}},
        {3, 47, {{{"8", "4OZ  PUREED BEEF STEW"}, {"", ""}, {"", kKeptText}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}},
         {"", kKeptText}},
        {5, 4, {{{"7", "BEEF STEW"}, {"8", "4OZ  PUREED BEEF STEW"}, {"9", kKeptText}, {"", ""}, {"", ""}, {"", ""},
                 {"7", "BEEF STEW"}}},
         {"", kKeptText}},
        {5, 5, {{{"7", "MASHED POTATOES"}, {"7", "1/2C MASHED POTATOES"}, {"7", kKeptText}, {"", ""}, {"", ""},
                 {"", ""}, {"7", "MASHED POTATOES"}}},
         {"", kKeptText}},
        {5, 47, {{{"8", "4OZ  PUREED BEEF STEW"}, {"", ""}, {"", kKeptText}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}},
         {"", kKeptText}},
    };
    const std::string profileAbove20 = "Diet Profile Number of Column 4 is > 20\r\nSee Menu Day:";
    const std::vector<std::string> messages = {
        " Re-Spread Lines 1 - 130  Days 3 - 5", profileAbove20 + "3  Set:2", profileAbove20 + "3  Set:2",
        profileAbove20 + "5  Set:2",        profileAbove20 + "5  Set:2", profileAbove20 + "5  Set:2",
    };

    for (bool ff : {false, true}) {
        SCOPED_TRACE(ff ? "finger foods" : "regular");
        const char kind = ff ? 'F' : 'T';
        Station s(ff);
        // The files as laid for this test, by path.
        std::map<std::string, std::string> laid;
        for (int day : {3, 4, 5})
            for (int set = 1; set <= 9; ++set)
                for (const char* fac : {"1", "4"}) {
                    const std::string p = dayPath(fac, day, set, kind);
                    if (!s.fs.exists(p)) continue;
                    std::string bytes = s.fs.read(p);
                    putRecordOf(bytes, 46, lunchHeading(set).substr(0, 226));
                    if (day == 3 && set == 1 && std::string(fac) == "4") putRecordOf(bytes, 4, rule(char(196)));
                    s.fs.write(p, bytes);
                    laid[p] = bytes;
                }
        s.st.MenuText = s.fs.read(s.st.DayFile);
        s.grid.setText(s.st.MenuText);
        s.st.ItemNo = 9;  // LOW SODIUM STEW, found in the ENTREE list
        s.st.MlFile = kMenu + (ff ? "\\ENTREE.FF" : "\\ENTREE.ML");
        s.st.Boxes.Form1.Text15 = "1";
        s.st.Boxes.Form1.Text16 = "130";
        s.st.Boxes.Form1.Text20 = "3";
        s.st.Boxes.Form1.Text21 = "5";
        s.host.dlg.addAnswer("Yes");
        Respread(s.st, s.host);

        std::map<std::string, std::string> expected = laid;
        for (const Line& l : spread)
            for (int set = 1; set <= 9; ++set) {
                // Set 9 is the house menu's: facility 4 has none.
                const std::string p = dayPath(set == 9 ? "1" : "4", l.day, set, kind);
                std::array<SpreadCol, 7> cols = l.odd;
                if (set % 2 == 0) cols[6] = l.column7Even;
                putRecordOf(expected[p], l.line, withColumns(recordOf(expected[p], l.line), cols));
            }
        for (const auto& [path, bytes] : expected) EXPECT_TRUE(s.fs.read(path) == bytes) << path;
        EXPECT_EQ(s.host.dlg.texts(), messages);
    }
}

// ---- blank-out ----

TEST(BlankOut, ErasesTheLineInAllNineSets) {
    Station s;
    s.fs.write(dayPath("4", 3, 9), setFile(9, "FAC4 SET9"));
    s.caretOn(4);
    s.host.dlg.addAnswer("Yes");
    BlankOut(s.st, s.host);
    for (int set = 1; set <= 9; ++set)
        EXPECT_EQ(s.line(dayPath("4", 3, set), 4).substr(14), blankMenuLine().substr(14) + "\r\n") << set;
}

TEST(BlankOut, NoFallbackToTheHouseMenu) {
    Station s;
    s.caretOn(4);
    s.host.dlg.addAnswer("Yes");
    BlankOut(s.st, s.host);
    ASSERT_EQ(s.host.dlg.shown().size(), 1u);
    EXPECT_EQ(s.host.dlg.shown()[0].text, " Erase Menu Item on This Line FOR ALL Sets ");
    EXPECT_EQ(s.host.dlg.shown()[0].title, " BLANK OUT This Menu Item ");
    for (int set = 1; set <= 8; ++set) {
        const std::string l = s.line(dayPath("4", 3, set), 4);
        EXPECT_EQ(l.substr(0, 14), menuRecord(setFile(set, "x"), 4).substr(0, 14)) << "meal and category stay";
        EXPECT_EQ(l.substr(14), blankMenuLine().substr(14) + "\r\n") << set;
    }
    EXPECT_EQ(s.fs.read(dayPath("1", 3, 9)), setFile(9, "FAC1 SET9")) << "no fallback to facility 1";
    // The day is loaded again from its file.
    EXPECT_EQ(s.host.count("showMainWindow"), 1);
    EXPECT_EQ(s.grid.text(), s.fs.read(dayPath("4", 3, 1)));
}

TEST(BlankOut, AsksOnlyOnMenuLinesAndNeedsYes) {
    struct Case { const char* name; int line; const char* answer; bool asks; };
    const Case kCases[] = {
        {"line 2", 2, "Yes", false},       {"line 3", 3, "Yes", false},
        {"rule line", 7, "Yes", false},    {"ML heading line", 8, "Yes", false},
        {"header line 83", 83, "Yes", false}, {"answered No", 4, "No", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.caretOn(c.line);
        s.host.dlg.addAnswer(c.answer);
        BlankOut(s.st, s.host);
        EXPECT_EQ(s.host.dlg.shown().size(), c.asks ? 1u : 0u);
        EXPECT_EQ(s.fs.read(dayPath("4", 3, 1)), setFile(1, "FAC4 SET1"));
        EXPECT_TRUE(s.host.calls.empty());
    }
}

// A caret past the day's last line (Ctrl+End, a click below the text) stands
// on no line: the answer Yes writes nothing, and no set file grows a record.
TEST(BlankOut, PastTheLastLineNothingIsWritten) {
    Station s;
    s.fs.write(dayPath("4", 3, 9), setFile(9, "FAC4 SET9"));
    std::vector<std::string> before;
    for (int set = 1; set <= 9; ++set) before.push_back(s.fs.read(dayPath("4", 3, set)));
    for (int caret : {130 * 226, 130 * 226 + 1}) {
        SCOPED_TRACE(caret);
        s.grid.setSelStart(caret);
        s.host.dlg.addAnswer("Yes");
        BlankOut(s.st, s.host);
        EXPECT_TRUE(s.host.dlg.shown().empty()) << "nothing to ask";
        for (int set = 1; set <= 9; ++set) EXPECT_EQ(s.fs.read(dayPath("4", 3, set)), before[std::size_t(set - 1)]) << set;
    }
}

TEST(BlankOut, SavesUnsavedEditsFirst) {
    Station s;
    std::string t = s.grid.text();
    t.replace(226 * 19 + 18, 5, "EDIT1");
    s.grid.setText(t);
    s.st.MenuText = t;
    s.st.Dirty = 1;
    s.caretOn(4);
    s.host.dlg.addAnswer("Yes");
    BlankOut(s.st, s.host);
    EXPECT_EQ(field(menuRecord(s.grid.text(), 20), 19, 5), "EDIT1");
    EXPECT_EQ(field(menuRecord(s.grid.text(), 4), 19, 25), std::string(25, ' '));
}


// ---- files whose line ends are not on their record boundaries ----

TEST(RecordShape, EveryRecordWriteLandsOnItsRecord) {
    struct Kind {
        const char* name;
        std::string path;
        RecordShape shape;
        std::string original;
        void (*run)(Station& s);
    };
    const std::string set2 = dayPath("4", 3, 2);
    std::string menuSet;
    for (int r = 1; r <= 4; ++r) menuSet += padCut("Office LaserJet", 40) + padCut("KEEP" + std::to_string(r), 58) + "\r\n";
    const Kind kKinds[] = {
        {"set file in a re-spread", set2, kDayFileShape, setFile(2, "FAC4 SET2"),
         [](Station& s) { s.caretOn(4); Respread(s.st, s.host); }},
        {"set file in a blank-out", set2, kDayFileShape, setFile(2, "FAC4 SET2"),
         [](Station& s) { s.caretOn(4); s.host.dlg.addAnswer("Yes"); BlankOut(s.st, s.host); }},
        {"MenuSet", kProg + "\\setup\\MenuSet.4", RecordShape{100, 4, false}, menuSet,
         [](Station& s) { s.st.Boxes.Form1.Text1 = "9"; ASSERT_TRUE(putset(s.st, s.host.dialogs())); }},
    };
    for (const auto& k : kKinds) {
        std::string baseline;
        for (const auto& e : test::lineEndVariants()) {
            SCOPED_TRACE(std::string(k.name) + ", " + e.name);
            Station s;
            const std::string stored = e.make(k.original, 226);
            s.fs.write(k.path, stored);
            k.run(s);
            const std::string after = s.fs.read(k.path);
            EXPECT_TRUE(recordsInShape(after, k.shape));
            // A set file whose line ends are all gone but whose lines are
            // whole keeps every line too.
            const bool wholeLines = e.sameLines || (k.shape.lineEndEvery && std::string(e.name) == "no line ends");
            if (wholeLines) {
                if (baseline.empty()) baseline = after;
                EXPECT_EQ(after, baseline) << "every line written where it stands";
            } else if (k.shape.lineEndEvery) {
                // The same as the record writes on the file brought to shape.
                Station ref;
                ref.fs.write(k.path, shapeRecords(stored, k.shape));
                k.run(ref);
                EXPECT_EQ(after, ref.fs.read(k.path));
                EXPECT_EQ(after.size(), 130u * 226u);
            }
            if (std::string(k.name) == "MenuSet") {
                // The columns MenuSet keeps are those of record 1 as stored.
                EXPECT_EQ(field(after, 41, 10), padCut("KEEP1", 10));
                EXPECT_EQ(field(after, 51, 3), "9  ");
            }
        }
    }
}

// A set file whose line ends are all gone and that is not whole lines cannot
// be cut into its lines: a re-spread or blank-out tells it once, writes
// nothing into it (nor into the house menu's set instead) and does the rest.
TEST(RecordShape, ADamagedSetFileIsToldAndLeftAsItIs) {
    struct Kind {
        const char* name;
        void (*run)(Station& s);
    };
    const Kind kKinds[] = {
        {"re-spread", [](Station& s) { s.caretOn(4); Respread(s.st, s.host); }},
        {"blank-out", [](Station& s) { s.caretOn(4); s.host.dlg.addAnswer("Yes"); BlankOut(s.st, s.host); }},
    };
    const std::string set2 = dayPath("4", 3, 2);
    const std::string damaged = test::replaceAll(setFile(2, "FAC4 SET2"), "\r\n", "").substr(0, 224 * 50 + 7);
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.name);
        Station s;
        s.fs.write(set2, damaged);
        s.fs.write(dayPath("1", 3, 2), setFile(2, "FAC1 SET2"));
        k.run(s);
        std::vector<std::string> told;
        for (const auto& t : s.host.dlg.texts())
            if (t.find("damaged") != std::string::npos) told.push_back(t);
        EXPECT_EQ(told, std::vector<std::string>{set2 + " is damaged: it has no line ends and is not whole lines of 224 characters."});
        EXPECT_EQ(s.fs.read(set2), damaged);
        EXPECT_EQ(s.fs.read(dayPath("1", 3, 2)), setFile(2, "FAC1 SET2")) << "the house menu does not stand in";
        EXPECT_NE(s.fs.read(dayPath("4", 3, 3)), setFile(3, "FAC4 SET3")) << "the other sets are done";
    }
}

// A disk that takes no more than a few bytes of any file: every temporary
// file of the run fails, the originals stay whole, and the run says once
// that the disk is full, in the words the other savers use.
TEST(RecordShape, ARunOnAFullDiskSaysSoOnce) {
    struct Kind {
        const char* name;
        void (*run)(Station& s);
    };
    const Kind kKinds[] = {
        {"re-spread of days 3-5",
         [](Station& s) {
             s.st.Boxes.Form1.Text15 = "4";
             s.st.Boxes.Form1.Text16 = "5";
             s.st.Boxes.Form1.Text20 = "3";
             s.st.Boxes.Form1.Text21 = "5";
             s.host.dlg.addAnswer("Yes");
             Respread(s.st, s.host);
         }},
        {"blank-out", [](Station& s) { s.host.dlg.addAnswer("Yes"); BlankOut(s.st, s.host); }},
    };
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.name);
        Station s;
        s.caretOn(4);
        {
            FileSizeLimit full(1000);
            k.run(s);
        }
        std::vector<std::string> told;
        for (const auto& t : s.host.dlg.texts())
            if (t.find("cannot be written") != std::string::npos || t.find("could not be saved") != std::string::npos)
                told.push_back(t);
        EXPECT_EQ(told, std::vector<std::string>{dayPath("4", 3, 1) + " cannot be written: the disk is full."});
        EXPECT_EQ(s.fs.read(dayPath("4", 3, 2)), setFile(2, "FAC4 SET2"));
        EXPECT_EQ(s.fs.read(dayPath("4", 5, 2)), setFile(2, "FAC4 SET2"));
    }
}

// A re-spread of more days than one save holds stops writing at the full
// disk: the days after the first save's are not spread, no lock file of
// theirs is taken, and they are not asked about.
TEST(RecordShape, ARunStopsWritingAtAFullDisk) {
    Station s;
    for (int day = 6; day <= 40; ++day)
        for (int set = 1; set <= 8; ++set) s.fs.write(dayPath("4", day, set), setFile(set, "FAC4 SET" + std::to_string(set)));
    s.st.Boxes.Form1.Text15 = "4";
    s.st.Boxes.Form1.Text16 = "5";
    s.st.Boxes.Form1.Text20 = "3";
    s.st.Boxes.Form1.Text21 = "40";
    s.host.dlg.addAnswer("Yes");
    s.caretOn(4);
    std::set<std::string> locked;
    {
        test::ScopedLockCreate recording([&](const char* path, int flags, mode_t mode) {
            locked.insert(std::filesystem::path(path).filename().string());
            return ::open(path, flags, mode);
        });
        FileSizeLimit full(1000);
        Respread(s.st, s.host);
    }
    EXPECT_TRUE(locked.count(".~lock.M3T1.4#")) << "the first day's save was tried";
    EXPECT_FALSE(locked.count(".~lock.M40T1.4#")) << "the last day's was not";
    EXPECT_LE(locked.size(), 256u);
    std::vector<std::string> told;
    for (const auto& t : s.host.dlg.texts())
        if (t.find("cannot be written") != std::string::npos || t.find("could not be saved") != std::string::npos)
            told.push_back(t);
    EXPECT_EQ(told, std::vector<std::string>{dayPath("4", 3, 1) + " cannot be written: the disk is full."});
    EXPECT_EQ(s.fs.read(dayPath("4", 40, 1)), setFile(1, "FAC4 SET1"));
}

}  // namespace
}  // namespace ltc::menu
