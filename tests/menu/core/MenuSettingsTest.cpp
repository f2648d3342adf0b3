// The settings file MenuSet: every box of the four windows stored and brought
// back, the day/set/facility ranges, the record-2 line end, kept columns,
// altmenu and the printer choice.
#include <gtest/gtest.h>

#include <functional>

#include "FixtureStation.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/Navigation.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using test::FixtureStation;
using test::menuStationState;

// Settings file: four records of 100 characters, 400 bytes in all.
const std::string kMenuSet = "c:\\qmt\\prog\\setup\\MenuSet.4";
// File of 80 characters whose column 10 putset sets to the typed alternate facility digit.
const std::string kAltMenu = "c:\\qmt\\prog\\setup\\altmenu.4";

// A station whose settings folder exists.
struct SettingsStation {
    // Each test builds its own station, so files written by one case never reach the next.
    FixtureStation fs;
    MenuState st = menuStationState();
    ScriptedDialogs dialogs{"mealplot"};
    // The setup folder must exist, or putset fails.
    SettingsStation() { std::filesystem::create_directories(fs.hostPath("c:\\qmt\\prog\\setup")); }
    // Record n as its 100 characters, starting at column (n - 1) * 100 + 1 of the file.
    std::string rec(int n) { return field(fs.read(kMenuSet), (n - 1) * 100 + 1, 100); }
};

// formatN keeps the digits, rounds a half to even, drops the sign, holds the value within 16 bits
// and cuts to k digits: "99999999999" becomes 32767, cut to "327".
TEST(FieldFormats, NumbersTextsSignsAndChecks) {
    struct Case { const char* name; std::function<std::string()> format; std::string expected; };
    const Case kCases[] = {
        {"N: one digit padded", [] { return formatN("7", 3); }, "7  "},
        {"N: cut to the first k digits", [] { return formatN("1234", 3); }, "123"},
        {"N: blanks ignored", [] { return formatN(" 4 2", 3); }, "42 "},
        {"N: a half rounds to even (down)", [] { return formatN("2.5", 3); }, "2  "},
        {"N: a half rounds to even (up)", [] { return formatN("3.5", 3); }, "4  "},
        {"N: no digits read as 0", [] { return formatN("abc", 3); }, "0  "},
        {"N: empty box is 0", [] { return formatN("", 3); }, "0  "},
        {"N: written without its sign", [] { return formatN("-5", 3); }, "5  "},
        {"N: beyond the 16-bit range is held there", [] { return formatN("99999999999", 3); }, "327"},
        {"T: padded", [] { return formatT("ab", 4); }, "ab  "},
        {"T: cut", [] { return formatT("abcdef", 4); }, "abcd"},
        {"S: negative", [] { return formatS4("-200"); }, "-200"},
        {"S: positive gets a blank", [] { return formatS4("350"); }, " 350"},
        {"S: four digits are cut", [] { return formatS4("1200"); }, " 120"},
        {"S: zero", [] { return formatS4(""); }, " 0  "},
        {"C: grey", [] { return formatC(2); }, "2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format(), c.expected);
    }
    // readCheck keeps 0, 1 and 2 and reads anything else as 0; readCheckOnlyOne reads only 1 as
    // checked, so grey (2) becomes 0.
    struct CheckCase { std::string column; int main; int mailOrPreview; };
    const CheckCase kChecks[] = {{"0", 0, 0}, {"1", 1, 1}, {"2", 2, 0}, {"7", 0, 0}, {" ", 0, 0}, {"x", 0, 0}};
    for (const auto& c : kChecks) {
        SCOPED_TRACE("check column '" + c.column + "'");
        EXPECT_EQ(readCheck(c.column), c.main);
        EXPECT_EQ(readCheckOnlyOne(c.column), c.mailOrPreview);
    }
}

// One box of one window: where putset puts it and what getset brings back.
struct BoxCase {
    const char* name;
    std::function<void(MenuState&, const std::string&)> set;
    std::function<std::string(const MenuState&)> get;
    std::string typed;
    int record, col, width;
    std::string stored;
    std::string readBack;
};

// set and get reach a Form1 box through a pointer to a std::string member.
std::function<void(MenuState&, const std::string&)> setText(std::string Form1Boxes::*m) {
    return [m](MenuState& s, const std::string& v) { s.Boxes.Form1.*m = v; };
}
std::function<std::string(const MenuState&)> getText(std::string Form1Boxes::*m) {
    return [m](const MenuState& s) { return s.Boxes.Form1.*m; };
}
// s.Boxes.*form.*m groups as (s.Boxes.*form).*m: first the window's boxes, then the box inside
// them.
template <typename Boxes>
std::function<void(MenuState&, const std::string&)> setIn(Boxes SettingsBoxes::*form, std::string Boxes::*m) {
    return [form, m](MenuState& s, const std::string& v) { s.Boxes.*form.*m = v; };
}
template <typename Boxes>
std::function<std::string(const MenuState&)> getIn(Boxes SettingsBoxes::*form, std::string Boxes::*m) {
    return [form, m](const MenuState& s) { return s.Boxes.*form.*m; };
}
// The typed text goes through std::stoi, so check cases must type a number.
template <typename Boxes>
std::function<void(MenuState&, const std::string&)> setCheck(Boxes SettingsBoxes::*form, int Boxes::*m) {
    return [form, m](MenuState& s, const std::string& v) { s.Boxes.*form.*m = std::stoi(v); };
}
template <typename Boxes>
std::function<std::string(const MenuState&)> getCheck(Boxes SettingsBoxes::*form, int Boxes::*m) {
    return [form, m](const MenuState& s) { return std::to_string(s.Boxes.*form.*m); };
}

using F1 = Form1Boxes;
using F5 = Form5Boxes;
using F7 = Form7Boxes;
using F8 = Form8Boxes;
// Pointers to each window's boxes inside SettingsBoxes, passed to the helpers above.
constexpr auto kF1 = &SettingsBoxes::Form1;
constexpr auto kF5 = &SettingsBoxes::Form5;
constexpr auto kF7 = &SettingsBoxes::Form7;
constexpr auto kF8 = &SettingsBoxes::Form8;

// Built once on first use and shared by both putset tests below.
const std::vector<BoxCase>& boxCases() {
    // Values kept on read-back come back padded to the field, except the day, whose "17" returns
    // as a number, Form7.Check2, whose grey returns 0, and the version, read as 1-99 with 100 or
    // no number giving 0.
    static const std::vector<BoxCase> k = {
        {"Form1.Text1 day", setText(&F1::Text1), getText(&F1::Text1), "17", 1, 51, 3, "17 ", "17"},
        {"Form1.Text2 set", setText(&F1::Text2), getText(&F1::Text2), "3", 1, 54, 1, "3", "3"},
        {"Form1.Text3 first print day", setText(&F1::Text3), getText(&F1::Text3), "5", 1, 55, 3, "5  ", "5  "},
        {"Form1.Text4 last print day", setText(&F1::Text4), getText(&F1::Text4), "28", 1, 58, 3, "28 ", "28 "},
        {"Form1.Check1 house", setCheck(kF1, &F1::Check1), getCheck(kF1, &F1::Check1), "1", 1, 61, 1, "1", "1"},
        {"Form1.Check2 scoop sizes grey", setCheck(kF1, &F1::Check2), getCheck(kF1, &F1::Check2), "2", 1, 62, 1, "2", "2"},
        {"Form1.Text6 last set: first character", setText(&F1::Text6), getText(&F1::Text6), "34", 1, 63, 1, "3", "3"},
        {"Form1.Text7 facility", setText(&F1::Text7), getText(&F1::Text7), "2", 1, 64, 1, "2", "2"},
        {"Form1.Check3 finger foods", setCheck(kF1, &F1::Check3), getCheck(kF1, &F1::Check3), "1", 1, 65, 1, "1", "1"},
        {"Form1.Check4 display", setCheck(kF1, &F1::Check4), getCheck(kF1, &F1::Check4), "1", 1, 66, 1, "1", "1"},
        {"Form1.Text11 weekday", setText(&F1::Text11), getText(&F1::Text11), "3", 1, 67, 1, "3", "3"},
        {"Form1.Text12 week", setText(&F1::Text12), getText(&F1::Text12), "2", 1, 68, 1, "2", "2"},
        {"Form1.Text13 diet column", setText(&F1::Text13), getText(&F1::Text13), "7", 1, 69, 1, "7", "7"},
        {"Form1.Text14 start date", setText(&F1::Text14), getText(&F1::Text14), "01-04-27", 1, 70, 8, "01-04-27", "01-04-27"},
        {"Form1.Text15 first line", setText(&F1::Text15), getText(&F1::Text15), "4", 1, 78, 3, "4  ", "4  "},
        {"Form1.Text16 last line", setText(&F1::Text16), getText(&F1::Text16), "130", 1, 81, 3, "130", "130"},
        {"Form1.Text17 left shift as text", setText(&F1::Text17), getText(&F1::Text17), "-50", 1, 84, 4, "-50 ", "-50 "},
        {"Form1.Text18 top shift as text", setText(&F1::Text18), getText(&F1::Text18), "120", 1, 88, 4, "120 ", "120 "},
        {"Form1.Text20 first re-spread day", setText(&F1::Text20), getText(&F1::Text20), "8", 1, 92, 3, "8  ", "8  "},
        {"Form1.Text21 empty re-spread day", setText(&F1::Text21), getText(&F1::Text21), "", 1, 95, 3, "0  ", "0  "},
        {"Form5.Text1", setIn(kF5, &F5::Text1), getIn(kF5, &F5::Text1), "1", 2, 1, 3, "1  ", "1  "},
        {"Form5.Text2", setIn(kF5, &F5::Text2), getIn(kF5, &F5::Text2), "28", 2, 4, 3, "28 ", "28 "},
        {"Form5.Text4", setIn(kF5, &F5::Text4), getIn(kF5, &F5::Text4), "3", 2, 7, 3, "3  ", "3  "},
        {"Form5.Text3 upload file", setIn(kF5, &F5::Text3), getIn(kF5, &F5::Text3), "c:\\up\\fall.txt", 2, 10, 40,
         padCut("c:\\up\\fall.txt", 40), padCut("c:\\up\\fall.txt", 40)},
        {"Form5.Text5", setIn(kF5, &F5::Text5), getIn(kF5, &F5::Text5), "1", 2, 51, 2, "1 ", "1 "},
        {"Form5.Text6", setIn(kF5, &F5::Text6), getIn(kF5, &F5::Text6), "4", 2, 53, 2, "4 ", "4 "},
        {"Form5.Text7", setIn(kF5, &F5::Text7), getIn(kF5, &F5::Text7), "14", 2, 55, 3, "14 ", "14 "},
        {"Form5.Text9", setIn(kF5, &F5::Text9), getIn(kF5, &F5::Text9), "2", 2, 58, 1, "2", "2"},
        {"Form1.Text19 signature", setText(&F1::Text19), getText(&F1::Text19), "RD LD 4471", 2, 60, 20,
         padCut("RD LD 4471", 20), padCut("RD LD 4471", 20)},
        {"Form7.Text1", setIn(kF7, &F7::Text1), getIn(kF7, &F7::Text1), "2", 3, 1, 3, "2  ", "2  "},
        {"Form7.Text2", setIn(kF7, &F7::Text2), getIn(kF7, &F7::Text2), "9", 3, 4, 3, "9  ", "9  "},
        {"Form7.Text3", setIn(kF7, &F7::Text3), getIn(kF7, &F7::Text3), "1", 3, 7, 1, "1", "1"},
        {"Form7.Text4", setIn(kF7, &F7::Text4), getIn(kF7, &F7::Text4), "3", 3, 8, 1, "3", "3"},
        {"Form7.Text5", setIn(kF7, &F7::Text5), getIn(kF7, &F7::Text5), "5", 3, 9, 1, "5", "5"},
        {"Form7.Check1", setCheck(kF7, &F7::Check1), getCheck(kF7, &F7::Check1), "1", 3, 10, 1, "1", "1"},
        {"Form7.Check2 grey clears", setCheck(kF7, &F7::Check2), getCheck(kF7, &F7::Check2), "2", 3, 11, 1, "2", "0"},
        {"Form7.Check3", setCheck(kF7, &F7::Check3), getCheck(kF7, &F7::Check3), "1", 3, 12, 1, "1", "1"},
        {"Form8.Text3 title", setIn(kF8, &F8::Text3), getIn(kF8, &F8::Text3), "Fall Cycle", 4, 1, 60,
         padCut("Fall Cycle", 60), padCut("Fall Cycle", 60)},
        {"Form8.Text4", setIn(kF8, &F8::Text4), getIn(kF8, &F8::Text4), "12", 4, 61, 3, "12 ", "12 "},
        {"Form8.Text5", setIn(kF8, &F8::Text5), getIn(kF8, &F8::Text5), "1", 4, 64, 3, "1  ", "1  "},
        {"Form8.Text6", setIn(kF8, &F8::Text6), getIn(kF8, &F8::Text6), "2", 4, 67, 1, "2", "2"},
        {"Form8.Text7", setIn(kF8, &F8::Text7), getIn(kF8, &F8::Text7), "3", 4, 68, 3, "3  ", "3  "},
        {"Form8.Text8", setIn(kF8, &F8::Text8), getIn(kF8, &F8::Text8), "4", 4, 71, 3, "4  ", "4  "},
        {"Form8.Text9", setIn(kF8, &F8::Text9), getIn(kF8, &F8::Text9), "2", 4, 74, 1, "2", "2"},
        {"Form8.Text1 negative margin", setIn(kF8, &F8::Text1), getIn(kF8, &F8::Text1), "-200", 4, 75, 4, "-200", "-200"},
        {"Form8.Text1 margin cut", setIn(kF8, &F8::Text1), getIn(kF8, &F8::Text1), "1200", 4, 75, 4, " 120", " 120"},
        {"Form8.Text2 top margin", setIn(kF8, &F8::Text2), getIn(kF8, &F8::Text2), "350", 4, 79, 4, " 350", " 350"},
        {"Form8.Text10 version", setIn(kF8, &F8::Text10), getIn(kF8, &F8::Text10), "1", 4, 83, 2, "1 ", "1"},
        {"Form8.Text10 version 100 is 0", setIn(kF8, &F8::Text10), getIn(kF8, &F8::Text10), "100", 4, 83, 2, "0 ", "0"},
        {"Form8.Text10 no number is 0", setIn(kF8, &F8::Text10), getIn(kF8, &F8::Text10), "x", 4, 83, 2, "0 ", "0"},
        {"Form8.Check1", setCheck(kF8, &F8::Check1), getCheck(kF8, &F8::Check1), "1", 4, 85, 1, "1", "1"},
    };
    return k;
}

// A fresh state for getset proves the value comes from the file, not from the boxes that were set.
TEST(Putset, EveryBoxStoredInItsColumnsAndReadBack) {
    for (const auto& c : boxCases()) {
        SCOPED_TRACE(c.name);
        SettingsStation s;
        c.set(s.st, c.typed);
        ASSERT_TRUE(putset(s.st, s.dialogs));
        EXPECT_EQ(field(s.rec(c.record), c.col, c.width), c.stored);
        MenuState fresh = menuStationState();
        getset(fresh, s.dialogs);
        EXPECT_EQ(c.get(fresh), c.readBack);
    }
}

// The form is the first five characters of the case name and the box the word after it, e.g.
// "Form8.Text1 margin cut" gives Form8 and Text1.
TEST(Putset, TypedValueOfTheBoxWidthKeepsItsValue) {
    // A box limited to its field never holds a value that storing would cut
    // to another one: the widest value it accepts comes back unchanged.
    for (const auto& c : boxCases()) {
        SCOPED_TRACE(c.name);
        const std::string form = std::string(c.name).substr(0, 5);
        std::string box = std::string(c.name).substr(6);
        box = box.substr(0, box.find(' '));
        int max = boxMaxLength(form, box);
        // Check boxes are skipped; their width is no typed length.
        if (box.rfind("Check", 0) == 0) continue;
        ASSERT_EQ(max, c.width);
        if (form == "Form8" && box == "Text10") continue;  // a version is 1-99
        // The margins in columns 75 and 79 are signed, so the widest is a minus and three nines,
        // "-999"; every other box is filled with nines.
        std::string widest = (c.col == 75 || c.col == 79) ? "-" + std::string(std::size_t(max - 1), '9')
                                                          : std::string(std::size_t(max), '9');
        if (form == "Form1" && box == "Text7") widest = "9";
        SettingsStation s;
        c.set(s.st, widest);
        ASSERT_TRUE(putset(s.st, s.dialogs));
        MenuState fresh = menuStationState();
        getset(fresh, s.dialogs);
        // Trimmed, since padded boxes come back with trailing blanks.
        std::string back = trimRight(c.get(fresh));
        if (box == "Text1" && form == "Form1") { EXPECT_EQ(back, "999"); }
        else if (box == "Text2" && form == "Form1") { EXPECT_EQ(back, "9"); }
        else EXPECT_EQ(back, widest);
    }
}

// putset writes the formatted print days back into the boxes: "1234" cut to "123", and "x" read as
// 0 and padded.
TEST(Putset, PutsetShowsThePrintDaysAsStored) {
    SettingsStation s;
    s.st.Boxes.Form1.Text3 = "1234";
    s.st.Boxes.Form1.Text4 = "x";
    ASSERT_TRUE(putset(s.st, s.dialogs));
    EXPECT_EQ(s.st.Boxes.Form1.Text3, "123");
    EXPECT_EQ(s.st.Boxes.Form1.Text4, "0  ");
}

// stored1 and stored2 are columns 51-53 and 54 of record 1; getset turns day 0 or no number into 1
// and set 0 into 1, and shows the same day in every day box.
TEST(Getset, DayAndSetRanges) {
    struct Case { const char* name; std::string text1, text2; std::string stored1, stored2; int day, set; };
    const Case kCases[] = {
        {"day 1000 is stored as 100", "1000", "1", "100", "1", 100, 1},
        {"day 0 falls back to 1", "0", "2", "0  ", "2", 1, 2},
        {"no number falls back to 1", "abc", "x", "0  ", "0", 1, 1},
        {"set 12 is stored as its first digit", "5", "12", "5  ", "1", 5, 1},
        {"day 999 is the last", "999", "9", "999", "9", 999, 9},
        {"half rounds to even", "998.5", "2.5", "998", "2", 998, 2},
        {"negative day loses its sign", "-7", "3", "7  ", "3", 7, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SettingsStation s;
        s.st.Boxes.Form1.Text1 = c.text1;
        s.st.Boxes.Form1.Text2 = c.text2;
        ASSERT_TRUE(putset(s.st, s.dialogs));
        EXPECT_EQ(field(s.rec(1), 51, 3), c.stored1);
        EXPECT_EQ(field(s.rec(1), 54, 1), c.stored2);
        MenuState fresh = menuStationState();
        getset(fresh, s.dialogs);
        EXPECT_EQ(fresh.DayNo, c.day);
        EXPECT_EQ(fresh.DayText, std::to_string(c.day));
        EXPECT_EQ(fresh.Boxes.Form1.Text1, std::to_string(c.day));
        EXPECT_EQ(fresh.SetNo, c.set);
        EXPECT_EQ(fresh.SetText, std::to_string(c.set));
        EXPECT_EQ(fresh.Boxes.Form1.UpDown1, c.day);
        EXPECT_EQ(fresh.Boxes.Form1.UpDown2, c.set);
        EXPECT_EQ(fresh.Boxes.Form8.UpDown1, c.day);
    }
}

// Only a digit 1-9 writes altmenu and becomes MenuFac; 0, a letter or an empty box leaves altmenu
// unwritten, Text7 empty and MenuFac at 4 in place of "stale".
TEST(Getset, AlternateMenuFacilityAndAltmenu) {
    struct Case { const char* name; std::string text7; std::string shown; std::string menuFac; bool altWritten; };
    const Case kCases[] = {
        {"digit 1", "1", "1", "1", true},
        {"digit 9", "9", "9", "9", true},
        {"zero", "0", "", "4", false},
        {"a letter", "a", "", "4", false},
        {"empty", "", "", "4", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SettingsStation s;
        s.st.Boxes.Form1.Text7 = c.text7;
        ASSERT_TRUE(putset(s.st, s.dialogs));
        EXPECT_EQ(s.fs.exists(kAltMenu), c.altWritten);
        if (c.altWritten) {
            std::string alt = s.fs.read(kAltMenu);
            ASSERT_EQ(alt.size(), 80u);
            // Index 9 is column 10, which holds the typed digit.
            EXPECT_EQ(alt.substr(9, 1), c.text7);
        }
        MenuState fresh = menuStationState();
        fresh.MenuFac = "stale";
        getset(fresh, s.dialogs);
        EXPECT_EQ(fresh.Boxes.Form1.Text7, c.shown);
        EXPECT_EQ(fresh.MenuFac, c.menuFac);
    }
}

// Only column 10 of an existing altmenu changes; its other 79 characters are kept.
TEST(Getset, AltmenuKeepsItsOtherColumns) {
    SettingsStation s;
    s.fs.write(kAltMenu, std::string(80, 'k'));
    s.st.Boxes.Form1.Text7 = "3";
    ASSERT_TRUE(putset(s.st, s.dialogs));
    EXPECT_EQ(s.fs.read(kAltMenu), std::string(9, 'k') + "3" + std::string(70, 'k'));
}

// Check3 sets FFFlag, Check4 DispFlag, Form8.Text10 PrVer and Form8.Check1 NonCalc; SigInfo is the
// signature without its trailing blanks.
TEST(Getset, FlagsFollowTheCheckBoxes) {
    SettingsStation s;
    s.st.Boxes.Form1.Check3 = 1;
    s.st.Boxes.Form1.Check4 = 1;
    s.st.Boxes.Form1.Text19 = "RD 44    ";
    s.st.Boxes.Form8.Text10 = "7";
    s.st.Boxes.Form8.Check1 = 1;
    ASSERT_TRUE(putset(s.st, s.dialogs));
    MenuState fresh = menuStationState();
    getset(fresh, s.dialogs);
    EXPECT_EQ(fresh.FFFlag, 1);
    EXPECT_EQ(fresh.DispFlag, 1);
    EXPECT_EQ(fresh.SigInfo, "RD 44");
    EXPECT_EQ(fresh.PrVer, 7);
    EXPECT_EQ(fresh.NonCalc, 1);
}

// Without MenuSet, getset leaves boxes and day as they are and sets MenuFac to 4; the putset after
// it creates the 400-byte file.
TEST(Getset, FirstStartWithoutMenuSet) {
    SettingsStation s;
    s.st.Boxes.Form1.Text1 = "1";
    s.st.Boxes.Form1.Text19 = "LD 12";
    s.st.DayNo = 33;
    getset(s.st, s.dialogs);
    EXPECT_FALSE(s.fs.exists(kMenuSet));
    EXPECT_EQ(s.st.Boxes.Form1.Text19, "LD 12");  // the boxes keep what they hold
    EXPECT_EQ(s.st.DayNo, 33);                   // and the day is not touched
    EXPECT_EQ(s.st.MenuFac, "4");

    ASSERT_TRUE(putset(s.st, s.dialogs));
    std::string file = s.fs.read(kMenuSet);
    ASSERT_EQ(file.size(), 400u);
    // Offsets 98-99 are the last two columns of record 1, 198-199 those of record 2.
    EXPECT_EQ(file.substr(198, 2), "\r\n");   // only record 2 carries a line end
    EXPECT_EQ(file.substr(98, 2), "  ");
    MenuState fresh = menuStationState();
    getset(fresh, s.dialogs);
    EXPECT_EQ(fresh.Boxes.Form1.Text19, padCut("LD 12", 20));
    EXPECT_EQ(fresh.SigInfo, "LD 12");
}

// Record 1 has "12 " in columns 51-53 and "3" in 54; record 2 ends in zz instead of CR LF.
TEST(Getset, RecordTwoWithoutLineEndIsBlanked) {
    SettingsStation s;
    std::string r1 = padCut("", 50) + "12 3";
    std::string r2 = padCut("1  2  3  c:\\x", 59) + padCut("OLD SIGNATURE", 20);
    r1.resize(100, ' ');
    r2.resize(100, 'z');  // columns 99-100 are not CR LF
    s.fs.write(kMenuSet, r1 + r2 + std::string(200, ' '));
    getset(s.st, s.dialogs);
    // getset rewrites a record 2 without its line end as 98 blanks and CR LF, so every box from
    // record 2 comes back blank.
    EXPECT_EQ(s.rec(2), std::string(98, ' ') + "\r\n");
    EXPECT_EQ(s.st.Boxes.Form5.Text3, std::string(40, ' '));
    EXPECT_EQ(s.st.Boxes.Form1.Text19, std::string(20, ' '));
    EXPECT_EQ(s.st.SigInfo, "");
    EXPECT_EQ(s.st.DayNo, 12);  // record 1 is read as it stands
    EXPECT_EQ(s.rec(1), r1);
}

// The file is filled with a letter per record, so any column putset does not own keeps that
// letter.
TEST(Putset, KeptColumnsAreWrittenBackAsRead) {
    SettingsStation s;
    std::string file;
    for (char c : {'a', 'b', 'c', 'd'}) file += std::string(100, c);
    s.fs.write(kMenuSet, file);
    ASSERT_TRUE(putset(s.st, s.dialogs));
    struct Kept { int record, col, width; char fill; };
    // Columns putset never writes, e.g. record 3 from column 13 to its end.
    const Kept kKept[] = {
        {1, 41, 10, 'a'}, {1, 98, 3, 'a'},
        {2, 50, 1, 'b'}, {2, 59, 1, 'b'}, {2, 80, 19, 'b'},
        {3, 13, 88, 'c'},
        {4, 86, 15, 'd'},
    };
    for (const auto& k : kKept) {
        SCOPED_TRACE("record " + std::to_string(k.record) + " column " + std::to_string(k.col));
        EXPECT_EQ(field(s.rec(k.record), k.col, k.width), std::string(std::size_t(k.width), k.fill));
    }
    // Record 2 still ends in CR LF, though the file held b there.
    EXPECT_EQ(field(s.rec(2), 99, 2), "\r\n");
    EXPECT_EQ(s.fs.read(kMenuSet).size(), 400u);
}

// No setup folder is made here, so the write cannot succeed.
TEST(Putset, FailsWhenTheSettingsFolderIsMissing) {
    FixtureStation fs;
    MenuState st = menuStationState();
    ScriptedDialogs dialogs;
    // putset's result carries a status as well as converting to bool.
    EXPECT_EQ(putset(st, dialogs).status, SharedSaveOutcome::Status::Failed);
}

TEST(Getset, WindowsShowTheBoxesOnceRead) {
    SettingsStation s;
    s.st.Boxes.Form1.Text1 = "12";
    ASSERT_TRUE(putset(s.st, s.dialogs));
    // Changed after storing, so seeing "12" shows the file was read before the window was told.
    s.st.Boxes.Form1.Text1 = "3";
    // The window is told once, when the boxes already hold the stored values.
    struct Window : test::ScriptedMenuHost {
        const MenuState* st = nullptr;
        std::vector<std::string> seen;
        // Records Text1 at each call, so the vector shows both the count of calls and the box
        // value at each.
        void boxesChanged() override { seen.push_back(st->Boxes.Form1.Text1); }
    } window;
    // Set after construction, since the host base is built before this member can point anywhere.
    window.st = &s.st;
    readBoxes(s.st, window);
    EXPECT_EQ(window.seen, std::vector<std::string>{"12"});
}

// The stored name in columns 1-40 of record 1 is matched exactly, case included, against the first
// 40 characters of each installed printer, the last match winning; with no match the PrnDefault
// printer is used.
TEST(Getset, PrinterChoice) {
    const std::string longName(45, 'P');
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        int defaultIndex;
        std::string stored;  // columns 1-40
        std::string chosen;
        // Expected PrnKind: 1 when the name holds jet in any case and no laser, as in "Kitchen
        // DeskJet" or "inkjet 3"; 0 otherwise, as in "JetLaser".
        int kind;
    };
    const Case kCases[] = {
        {"stored printer found", {"PDF", "Kitchen DeskJet", "Office"}, 0, "Kitchen DeskJet", "Kitchen DeskJet", 1},
        {"not installed: start-up default", {"PDF", "Office", "HP LaserJet"}, 2, "Gone", "HP LaserJet", 0},
        {"match is exact and case-sensitive", {"PDF", "office"}, 0, "Office", "PDF", 0},
        {"45 characters: the first 40 match", {"PDF", longName}, 0, longName.substr(0, 40), longName, 0},
        {"several match: the last wins", {"Dup", "PDF", "Dup"}, 1, "Dup", "Dup", 0},
        {"jet in any case", {"inkjet 3"}, 0, "inkjet 3", "inkjet 3", 1},
        {"jet and laser: laser", {"JetLaser"}, 0, "JetLaser", "JetLaser", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SettingsStation s;
        // Record 1 holds the stored name, record 2 is blank with its CR LF, records 3 and 4 are
        // blank.
        s.fs.write(kMenuSet, padCut(c.stored, 100) + padCut("", 98) + "\r\n" + padCut("", 200));
        s.st.Printers = c.printers;
        s.st.PrnDefault = c.defaultIndex;
        // Preset to 1 so that a 0 in the result shows getset set it.
        s.st.PrnKind = 1;
        getset(s.st, s.dialogs);
        EXPECT_EQ(s.st.PrnName, c.chosen);
        EXPECT_EQ(s.st.Boxes.Form1.Combo1, c.chosen);
        EXPECT_EQ(s.st.PrnKind, c.kind);
        ASSERT_GE(s.st.PrnIndex, 0);
        // PrnIndex points at the chosen printer in the installed list.
        EXPECT_EQ(s.st.Printers[std::size_t(s.st.PrnIndex)], c.chosen);
        // The next putset stores the printer actually in use.
        ASSERT_TRUE(putset(s.st, s.dialogs));
        EXPECT_EQ(field(s.rec(1), 1, 40), padCut(c.chosen, 40));
    }
}

}  // namespace
}  // namespace ltc::menu
