// The menu day store: day file names, the template search, loading a day into
// the grid, saving what changed, the special message records and the template
// pull.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixtureStation.h"
#include "LosingRename.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using test::FixtureStation;
using test::menuStationState;

// The menu, programme and reference folders of slots 6, 23 and 39, as menuStationState sets them.
const std::string kMenu = "c:\\qmt\\menu";
const std::string kProg = "c:\\qmt\\prog";
const std::string kRef = "c:\\qmt\\ref";
// The print marker: a load sets NetPrn to 1 when this file exists and to 0 when it does not.
const std::string kPrNet = kProg + "\\PrNet1.net";

// 224 is a menu line's width without its CR LF, so a stored line takes 226 bytes.
std::string line224(std::string text) {
    text.resize(224, ' ');
    return text;
}

// An empty menu: rule, header, heading and category lines with separators;
// tag marks which template a day was made from.
std::string makeTemplate(const std::string& tag) {
    return test::menuDayText([&](int n) {
        std::string l(224, ' ');
        if (n == 1 || n == 45 || n == 82 || n == 122 || n == 129 || n == 130) {
            // Column 1 stays blank on rule lines, as on every line.
            l.replace(1, 223, std::string(223, kDoubleRule));
        } else if (n == 3 || n == 47 || n == 84 || n == 124) {
            l.replace(1, 2, "ML");
            setField(l, 6, 8, "CATEGORY");
            setField(l, 19, 10, "HEAD " + tag);
        } else if (n % 10 == 0) {
            l.replace(1, 223, std::string(223, kSingleRule));
        } else {
            l[1] = n < 45 ? 'B' : n < 82 ? 'L' : n < 122 ? 'S' : 'H';
            setField(l, 6, 8, tag + std::to_string(n % 10));
        }
        // Separators at columns 14, 44, …, 224, eight on each line, with the column-separator pass
        // running last so even rule lines carry them.
        for (int c = 14; c <= 224; c += 30) l[std::size_t(c - 1)] = kSeparator;
        if (n == 6) setField(l, 15, 3, "xxx");  // closed columns of the mask
        return l;
    });
}

// The members are initialised in declaration order. host must stay above dlg and grid, which bind
// to its members.
struct DayStation {
    FixtureStation fs;
    MenuState st = menuStationState();
    test::ScriptedMenuHost host;
    ScriptedDialogs& dlg = host.dlg;
    FixedEditModel& grid = host.model;

    DayStation() {
        // prog\setup receives MenuSet.4 from putset. smenu4 and smenu1 exist from the start;
        // smenu3 exists only where a test makes it.
        std::filesystem::create_directories(fs.hostPath(kProg + "\\setup"));
        std::filesystem::create_directories(fs.hostPath(kMenu + "\\smenu4"));
        std::filesystem::create_directories(fs.hostPath(kMenu + "\\smenu1"));
        // The grid and the state must agree on the row count, or rfline's ScrollOfs will not match
        // what the grid shows.
        grid.setVisibleRows(st.GridRows);
    }
    // The boxes name a day; putset stores them, as every caller does.
    LoadStatus go(const std::string& day, const std::string& set, const std::string& fac = "") {
        // Text1 is the day and Text2 the set. Text7 is the menu facility; empty keeps the
        // station's facility 4.
        st.Boxes.Form1.Text1 = day;
        st.Boxes.Form1.Text2 = set;
        st.Boxes.Form1.Text7 = fac;
        EXPECT_TRUE(putset(st, host.dialogs()));
        return loadfil(st, host);
    }
    // The replaced span is as long as the text typed, so the line keeps its 224 characters and
    // every later offset stays where it was.
    void typeAt(int offset, const std::string& s) {
        grid.setSelStart(offset);
        grid.setSelLength(int(s.size()));
        grid.setSelText(s);
        st.MenuText = grid.text();
        // Dirty marks the grid as edited, so savecpl compares the grid with the file and writes.
        st.Dirty = 1;
    }
    // The day is stored in MenuSet.4 at columns 51–53, padded on the right, and the set at column
    // 54.
    std::string storedDay() { return trimRight(field(fs.read(kProg + "\\setup\\MenuSet.4"), 51, 3)); }
    std::string storedSet() { return field(fs.read(kProg + "\\setup\\MenuSet.4"), 54, 1); }
};

// Names take the form M<day><T or F><set>.<facility> inside smenu<facility>. Only ff == 1 picks F,
// so 0 and 2 both give T.
TEST(DayFileNames, LetterDayAndFacility) {
    MenuState st = menuStationState();
    struct Case { const char* name; std::string fac, day, set; int ff; std::string path; };
    const Case kCases[] = {
        {"day 7 set 2 of facility 1", "1", "7", "2", 0, kMenu + "\\smenu1\\M7T2.1"},
        {"finger foods", "1", "7", "2", 1, kMenu + "\\smenu1\\M7F2.1"},
        {"three-digit day of the station's facility", "4", "123", "9", 0, kMenu + "\\smenu4\\M123T9.4"},
        {"a grey finger-foods box is not finger foods", "4", "12", "3", 2, kMenu + "\\smenu4\\M12T3.4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dayFilePath(st, c.fac, c.day, c.set, c.ff), c.path);
    }
}

// The places are searched in this order for day 5, set 2 of menu facility 3, and the first
// existing one is used.
TEST(Loadfil, TemplateSearchInFourSteps) {
    const std::vector<std::string> places = {
        kMenu + "\\stemp2.3", kMenu + "\\stemp2.1", kMenu + "\\smenu3\\stemp2.1", kMenu + "\\smenu1\\stemp2.1"};
    struct Case { const char* name; std::vector<int> present; int chosen; };
    const Case kCases[] = {
        {"the facility's own template first", {0, 1, 2, 3}, 0},
        {"then the .1 fallback beside it", {1, 2, 3}, 1},
        {"then in the facility's folder", {2, 3}, 2},
        {"only the fourth: menu facility 1's folder", {3}, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DayStation s;
        // smenu3 is made so that the new day file of facility 3 can be written.
        std::filesystem::create_directories(s.fs.hostPath(kMenu + "\\smenu3"));
        for (int i : c.present) s.fs.write(places[std::size_t(i)], makeTemplate("T" + std::to_string(i)));
        ASSERT_EQ(s.go("5", "2", "3"), LoadStatus::Loaded);
        EXPECT_EQ(s.st.TmpFile, places[std::size_t(c.chosen)]);
        // The day file of facility 3 is made from it.
        EXPECT_EQ(s.fs.read(kMenu + "\\smenu3\\M5T2.3"), makeTemplate("T" + std::to_string(c.chosen)));
        EXPECT_TRUE(s.dlg.shown().empty());
    }
}

TEST(Loadfil, NoTemplateAtStartUpNamesTheFourthPlace) {
    DayStation s;
    // With no template anywhere, the load stops with TemplateMissing.
    EXPECT_EQ(s.go("1", "4"), LoadStatus::TemplateMissing);
    ASSERT_EQ(s.dlg.texts().size(), 1u);
    // The message names the fourth place, the last one searched.
    EXPECT_EQ(s.dlg.texts()[0], kMenu + "\\smenu1\\stemp4.1 NOT FOUND");
    // The grid stays empty.
    EXPECT_EQ(s.grid.text(), "");
}

TEST(Loadfil, NewDayFromTemplateIntoTheGrid) {
    DayStation s;
    s.fs.write(kMenu + "\\stemp1.4", makeTemplate("A"));
    // The marker is present, so NetPrn becomes 1 below.
    s.fs.write(kProg + "\\PrNet1.net", "");
    ASSERT_EQ(s.go("12", "1"), LoadStatus::Loaded);
    const std::string dayFile = kMenu + "\\smenu4\\M12T1.4";
    EXPECT_EQ(s.st.DayFile, dayFile);
    EXPECT_EQ(s.fs.read(dayFile), makeTemplate("A"));
    EXPECT_EQ(s.grid.text(), makeTemplate("A"));
    EXPECT_EQ(s.st.MenuText, s.grid.text());
    EXPECT_EQ(s.st.GridDay, "12");
    EXPECT_EQ(s.st.GridSet, "1");
    EXPECT_EQ(s.st.Caption, " Menu for Menu Day:12   Set:1   " + dayFile);
    EXPECT_EQ(s.st.NetPrn, 1);
    // The mask: line 6 with its category blanked.
    std::string mask = menuLine(makeTemplate("A"), 6);
    setField(mask, 6, 8, "");
    EXPECT_EQ(s.st.FieldMask, mask);
    // The caret is raised to the first menu line, which is marked.
    EXPECT_EQ(s.grid.SelStart(), 679);
    EXPECT_EQ(s.st.Boxes.Form1.Text10, "4");
    EXPECT_EQ(s.grid.colorAt(679), vbRed);
    EXPECT_TRUE(s.grid.underlineAt(679));
    // 26 rows with the caret line on row 4 give ScrollOfs = (26 − 4)·226 = 4972.
    EXPECT_EQ(s.st.ScrollOfs, (26 - 4) * 226);  // rfline: 26 rows, caret on row 4
    EXPECT_EQ(s.st.MsgPath, "");
    EXPECT_EQ(s.st.Boxes.Form1.Text5, "");
}

TEST(Loadfil, CaretBelowTheFirstMenuLineStays) {
    DayStation s;
    s.fs.write(kMenu + "\\stemp1.4", makeTemplate("A"));
    ASSERT_EQ(s.go("1", "1"), LoadStatus::Loaded);
    s.grid.setSelStart(226 * 20 + 5);
    ASSERT_EQ(s.go("2", "1"), LoadStatus::Loaded);
    EXPECT_EQ(s.grid.SelStart(), 226 * 20 + 5);
    EXPECT_EQ(s.st.Boxes.Form1.Text10, "21");
}

TEST(Loadfil, DayFilesOfAnotherShapeAreBroughtToShape) {
    const std::string tmpl = makeTemplate("A");
    std::string goodLine = line224(" B * HOTCER " + std::string(1, kSeparator) + "12 Oatmeal");
    std::string lfOnly, crOnly, shortFile, longLines, extraLines, noEnd;
    for (int n = 1; n <= 130; ++n) lfOnly += (n == 5 ? goodLine : menuLine(tmpl, n).substr(0, 224)) + "\n";
    for (int n = 1; n <= 130; ++n) crOnly += (n == 5 ? goodLine : menuLine(tmpl, n).substr(0, 224)) + "\r";
    for (int n = 1; n <= 5; ++n) shortFile += (n == 5 ? goodLine : menuLine(tmpl, n).substr(0, 224)) + "\r\n";
    for (int n = 1; n <= 130; ++n) longLines += (n == 5 ? goodLine + "OVERFLOW" : menuLine(tmpl, n).substr(0, 224)) + "\r\n";
    extraLines = tmpl.substr(0, 4 * 226) + goodLine + "\r\n" + tmpl.substr(5 * 226) + "line 131\r\n";
    // Four whole lines, then a fifth cut short and ending the file with no CR LF.
    noEnd = tmpl.substr(0, 4 * 226) + " B * HOTCER";
    std::string wholeWithoutEnds;
    // 130 × 224 = 29120 bytes with no line ends. The length is an exact multiple of 224, so the
    // file is split every 224 characters.
    for (int n = 1; n <= 130; ++n) wholeWithoutEnds += n == 5 ? goodLine : menuLine(tmpl, n).substr(0, 224);
    std::string expectGood = tmpl.substr(0, 4 * 226) + goodLine + "\r\n" + tmpl.substr(5 * 226);
    std::string expectNoEnd = tmpl.substr(0, 4 * 226) + line224(" B * HOTCER") + "\r\n" + tmpl.substr(5 * 226);
    struct Case { const char* name; std::string bytes; std::string grid; };
    const Case kCases[] = {
        {"LF-only lines", lfOnly, expectGood},
        {"CR-only lines", crOnly, expectGood},
        {"five lines: the rest from the template", shortFile, expectGood},
        {"a long line is cut", longLines, expectGood},
        {"a line beyond 130 is dropped", extraLines, expectGood},
        {"a last line without line end is padded", noEnd, expectNoEnd},
        {"an empty file is the template", "", tmpl},
        {"whole lines without line ends are cut at 224", wholeWithoutEnds, expectGood},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DayStation s;
        s.fs.write(kMenu + "\\stemp1.4", tmpl);
        s.fs.write(kMenu + "\\smenu4\\M3T1.4", c.bytes);
        ASSERT_EQ(s.go("3", "1"), LoadStatus::Loaded);
        // 130 lines of 226 bytes give 29380.
        EXPECT_EQ(s.grid.length(), 29380);
        EXPECT_EQ(s.grid.text(), c.grid);
        // Looking at a day does not rewrite it.
        EXPECT_EQ(s.fs.read(kMenu + "\\smenu4\\M3T1.4"), c.bytes);
    }
}

TEST(SpecialMessage, RecordsAsStored) {
    const std::string blank = std::string(130, ' ') + "\r\n";
    // A stored record is 130 characters padded or cut, then CR LF.
    auto rec = [](const std::string& t) { return padCut(t, 130) + "\r\n"; };
    auto blanks = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += blank;
        return s;
    };
    std::string twelve, twelveStored;
    for (int i = 1; i <= 12; ++i) twelve += "line " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 10; ++i) twelveStored += rec("line " + std::to_string(i));
    struct Case { const char* name; std::string text; std::string records; };
    const Case kCases[] = {
        {"two lines, the last without CR LF", "Happy Birthday\r\nto Mary", rec("Happy Birthday") + rec("to Mary") + blanks(8)},
        {"a line of 150 keeps its first 130", std::string(150, 'x'), rec(std::string(130, 'x')) + blanks(9)},
        {"twelve lines keep the first ten", twelve, twelveStored},
        {"empty lines stay blank", "\r\n\r\nthird", blank + blank + rec("third") + blanks(7)},
        {"an empty message is ten blank records", "", blanks(10)},
        {"LF alone ends a line too", "one\ntwo", rec("one") + rec("two") + blanks(8)},
        {"CR alone ends a line too", "one\rtwo\r\nthree", rec("one") + rec("two") + rec("three") + blanks(7)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(specialMessageRecords(c.text), c.records);
        // Always ten records of 132 bytes: 1320.
        EXPECT_EQ(specialMessageRecords(c.text).size(), 1320u);
    }
    // The box shows the records joined; stored again they do not change.
    std::string shown = specialMessageText(twelveStored);
    EXPECT_EQ(shown, twelveStored);
    EXPECT_EQ(specialMessageRecords(shown), twelveStored);
    // A short file reads as blank records past its end.
    EXPECT_EQ(specialMessageText(rec("only")), rec("only") + blanks(9));
}

struct MessageStation : DayStation {
    // The special message belongs to facility 4's menu folder, not to a day.
    const std::string msg = kMenu + "\\spmes.4";
    const std::string dayFile = kMenu + "\\smenu4\\M1T1.4";
    MessageStation() {
        fs.write(kMenu + "\\stemp1.4", makeTemplate("A"));
        fs.write(msg, specialMessageRecords("Welcome\r\nSoup of the day"));
        // The constructor loads day 1 of set 1, so MsgPath and Text5 are filled before each test
        // starts.
        EXPECT_EQ(go("1", "1"), LoadStatus::Loaded);
    }
};

TEST(Savecpl, MessageLoadedAndSavedWhenChangedOnly) {
    MessageStation s;
    EXPECT_EQ(s.st.MsgPath, s.msg);
    EXPECT_EQ(s.st.Boxes.Form1.Text5, specialMessageRecords("Welcome\r\nSoup of the day"));

    // Nothing changed: nothing written.
    s.fs.write(s.msg, specialMessageRecords("changed by another station"));
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::NothingToSave);
    EXPECT_EQ(s.fs.read(s.msg), specialMessageRecords("changed by another station"));

    // Only the message edited (Dirty stays 0): it is saved before moving on,
    // onto the other station's message, whose third line stays.
    s.fs.write(s.msg, specialMessageRecords("Welcome\r\nSoup of the day\r\nchanged by another station"));
    s.st.Boxes.Form1.Text5 = "Welcome\r\nFish on Friday";
    ASSERT_EQ(s.st.Dirty, 0);
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
    const std::string both = specialMessageRecords("Welcome\r\nFish on Friday\r\nchanged by another station");
    EXPECT_EQ(s.fs.read(s.msg), both);
    EXPECT_EQ(s.st.Boxes.Form1.Text5, both) << "the box shows the other station's line too";
    EXPECT_TRUE(s.dlg.shown().empty());
    // Dirty was 0, so the day file is not written even though the message is.
    EXPECT_EQ(s.fs.read(s.dayFile), makeTemplate("A"));
    // Loading day 2 shows the same message, which is per facility.
    EXPECT_EQ(s.go("2", "1"), LoadStatus::Loaded);
    EXPECT_EQ(s.st.Boxes.Form1.Text5, both);
}

// A message file in LF only is read in shape; saved, its ten lines become
// records and what followed its tenth line stays, from where that line ended.
TEST(Savecpl, MessageFileInLfOnlyKeepsWhatFollowsItsTenLines) {
    MessageStation s;
    std::string lfOnly;
    for (int n = 1; n <= 10; ++n) lfOnly += "line " + std::to_string(n) + "\n";
    // TRAILER follows the tenth LF and must survive the save.
    s.fs.write(s.msg, lfOnly + "TRAILER");
    EXPECT_EQ(s.go("1", "1"), LoadStatus::Loaded);
    EXPECT_EQ(s.st.Boxes.Form1.Text5,
              specialMessageRecords("line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\n"
                                    "line 8\r\nline 9\r\nline 10"));
    s.st.Boxes.Form1.Text5 = "new";
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
    // The ten lines become ten CR LF records, and the bytes after the tenth line's end are
    // appended as they were.
    EXPECT_EQ(s.fs.read(s.msg), specialMessageRecords("new") + "TRAILER");
}

TEST(Savecpl, MessageFileKeepsWhatFollowsTenRecords) {
    MessageStation s;
    s.fs.write(s.msg, specialMessageRecords("Welcome\r\nSoup of the day") + "TRAILER");
    s.st.Boxes.Form1.Text5 = "new";
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
    // Bytes after the first 1320 are kept when the ten records are rewritten.
    EXPECT_EQ(s.fs.read(s.msg), specialMessageRecords("new") + "TRAILER");
}

TEST(Savecpl, MissingMessageFileIsNeverMade) {
    DayStation s;
    s.fs.write(kMenu + "\\stemp1.4", makeTemplate("A"));
    ASSERT_EQ(s.go("1", "1"), LoadStatus::Loaded);
    s.st.Boxes.Form1.Text5 = "typed";
    s.st.Dirty = 1;
    (void)savecpl(s.st, s.dlg, s.grid);
    // savecpl writes the message only into an existing file; it never makes a new one.
    EXPECT_FALSE(s.fs.exists(kMenu + "\\spmes.4"));
}

TEST(Savecpl, DayWrittenOnlyWhenItChanged) {
    MessageStation s;
    // Another station saves the day meanwhile; this one only looked at it.
    const std::string theirs = makeTemplate("B");
    s.fs.write(s.dayFile, theirs);
    // Dirty alone does not write: the grid equals the text that was loaded, so the file is left
    // alone and Dirty goes back to 0.
    s.st.Dirty = 1;  // the exit path forces a save
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::NothingToSave);
    EXPECT_EQ(s.fs.read(s.dayFile), theirs);
    EXPECT_EQ(s.st.Dirty, 0);

    // An edit is written, whole and in shape. It is on a line the other
    // station changed too, so it is asked about; the other station's day
    // stays on every other line, and the grid shows it.
    s.typeAt(226 * 4 + 18, "Oatmeal");
    s.dlg.addAnswer("Yes");
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
    EXPECT_EQ(s.fs.read(s.dayFile), s.grid.text());
    EXPECT_EQ(s.fs.read(s.dayFile).substr(226 * 4 + 18, 7), "Oatmeal");
    EXPECT_EQ(s.fs.read(s.dayFile).substr(226 * 5), theirs.substr(226 * 5));
    EXPECT_EQ(s.st.Dirty, 0);
    EXPECT_EQ(s.dlg.shown().size(), 1u);
}

TEST(Savecpl, FailedSaveIsReportedAndStaysUnsaved) {
    MessageStation s;
    s.typeAt(226 * 4 + 18, "Oatmeal");
    const auto folder = s.fs.hostPath(kMenu + "\\smenu4");
    // With the day's folder renamed away the write fails.
    std::filesystem::rename(folder, folder.string() + ".away");
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Failed);
    ASSERT_EQ(s.dlg.texts().size(), 1u);
    EXPECT_EQ(s.dlg.texts()[0], s.dayFile + " could not be saved.");
    // Dirty stays 1 so the edit is not lost and the next save tries again.
    EXPECT_EQ(s.st.Dirty, 1);
    // Once the folder is back, the next save writes the edits.
    std::filesystem::rename(folder.string() + ".away", folder);
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
    EXPECT_EQ(s.fs.read(s.dayFile).substr(226 * 4 + 18, 7), "Oatmeal");
    EXPECT_EQ(s.st.Dirty, 0);
}

// A client that took the day away and refused the new one leaves the edit
// only in the copy the save kept: the box names it, and the next load of the
// day says so before it makes the day anew from its template.
TEST(Savecpl, TheDayMissingBesideItsKeptCopyIsToldBeforeItIsMadeAnew) {
    MessageStation s;
    s.typeAt(226 * 4 + 18, "Oatmeal");
    {
        // The LosingRename lives only in this block; the load below runs without it.
        test::LosingRename losing("M1T1.4");
        EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Failed);
    }
    ASSERT_EQ(s.dlg.texts().size(), 1u);
    const std::string words = s.dayFile + " could not be saved.  What was to be saved is kept in ";
    ASSERT_EQ(s.dlg.texts()[0].rfind(words, 0), 0u) << s.dlg.texts()[0];
    // The kept copy's name is the day file's name plus 12 more characters; it is cut out of the
    // message to find the file.
    const std::string kept = s.dlg.texts()[0].substr(words.size(), s.dayFile.size() + 12);
    EXPECT_EQ(s.dlg.texts()[0], words + kept + ".");
    EXPECT_EQ(s.fs.read(kept).substr(226 * 4 + 18, 7), "Oatmeal");
    // The save left no day file, only the kept copy.
    ASSERT_FALSE(s.fs.exists(s.dayFile));

    // The next load of that day, as the next start makes it.
    s.st.Dirty = 0;
    EXPECT_EQ(s.go("1", "1"), LoadStatus::Loaded);
    const std::vector<std::string> all = s.dlg.texts();
    // The first box was the failed save; only the boxes of this load are compared.
    const std::vector<std::string> told(all.begin() + 1, all.end());
    EXPECT_EQ(told, std::vector<std::string>{s.dayFile + " is not there, but what was to be saved in it is kept in " +
                                             kept + ".  It is made anew from " + kMenu +
                                             "\\stemp1.4; the kept copy stays as it is."});
    // The day is made anew from stemp1.4.
    EXPECT_EQ(s.fs.read(s.dayFile), makeTemplate("A"));
    // The kept copy is not read back or removed.
    EXPECT_EQ(s.fs.read(kept).substr(226 * 4 + 18, 7), "Oatmeal") << "the kept copy is left as it is";
}

TEST(Savecpl, SavesToTheGridsDayWhenThePreviewChoseAnother) {
    MessageStation s;
    s.typeAt(226 * 4 + 18, "Oatmeal");
    // The preview selects day 9 without reloading the grid.
    s.st.Boxes.Form1.Text1 = "9";
    // putset and getset change the stored day and the boxes, but the grid still holds day 1.
    ASSERT_TRUE(putset(s.st, s.host.dialogs()));
    getset(s.st, s.host.dialogs());
    EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
    EXPECT_EQ(s.fs.read(s.dayFile).substr(226 * 4 + 18, 7), "Oatmeal");
    // The save follows DayFile, not the boxes, so no day-9 file appears.
    EXPECT_FALSE(s.fs.exists(kMenu + "\\smenu4\\M9T1.4"));
}

TEST(Loadfil, FailedLoadKeepsTheGridsDayAndSettings) {
    // The print marker belongs to the station: a load looks at it also when
    // its day cannot be made, so the rows change it between the two loads.
    struct Case {
        const char* name;
        std::string day, set, fac;
        std::string message;
        LoadStatus status;
        bool markerBefore, markerAfter;
        std::string dayBytes = {};  // the day file asked for, when it is to exist
    };
    // No line ends and not whole lines: where its lines end is not known.
    std::string damaged;
    // 60 lines of 224 plus 11 characters, with no line ends. The length is not a multiple of 224,
    // so the lines cannot be split.
    for (int n = 1; n <= 60; ++n) damaged += menuLine(makeTemplate("D"), n).substr(0, 224);
    damaged += "half a line";
    const Case kCases[] = {
        {"day 2 has no line ends and is not whole lines", "2", "1", "",
         kMenu + "\\smenu4\\M2T1.4 is damaged: it has no line ends and is not whole lines of 224 characters.",
         LoadStatus::DayFileMissing, false, false, damaged},
        {"no template of set 5", "2", "5", "", kMenu + "\\smenu1\\stemp5.1 NOT FOUND", LoadStatus::TemplateMissing,
         false, false},
        {"menu facility 3 has no folder, print marker put in place meanwhile", "2", "1", "3",
         kMenu + "\\smenu3\\M2T1.3 cannot be written.", LoadStatus::DayFileMissing, false, true},
        {"menu facility 3 has no folder, print marker taken away meanwhile", "2", "1", "3",
         kMenu + "\\smenu3\\M2T1.3 cannot be written.", LoadStatus::DayFileMissing, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MessageStation s;
        // For menu facility 3 the search finds stemp1.1 as its second place. A template exists,
        // but smenu3 does not, so the day file cannot be written.
        s.fs.write(kMenu + "\\stemp1.1", makeTemplate("C"));
        // The marker is set or cleared between the two loads. A failed DayFileMissing load must
        // still pick up the new state of the marker.
        if (c.markerBefore) s.fs.write(kPrNet, "");
        ASSERT_EQ(s.go("1", "1"), LoadStatus::Loaded);
        ASSERT_EQ(s.st.NetPrn, c.markerBefore ? 1 : 0);
        if (c.markerAfter) s.fs.write(kPrNet, "");
        else std::filesystem::remove(s.fs.hostPath(kPrNet));
        // The day file asked for under facility 4. It is written only for the damaged case, whose
        // facility box is empty.
        const std::string asked = kMenu + "\\smenu4\\M" + c.day + "T" + c.set + ".4";
        if (!c.dayBytes.empty()) s.fs.write(asked, c.dayBytes);
        s.typeAt(226 * 4 + 18, "Oatmeal");
        const std::string before = s.grid.text();
        const std::string caption = s.st.Caption;
        // An unsaved message edit that the failed load must not throw away.
        s.st.Boxes.Form1.Text5 = "edited message";
        EXPECT_EQ(s.go(c.day, c.set, c.fac), c.status);
        ASSERT_EQ(s.dlg.texts().size(), 1u);
        EXPECT_EQ(s.dlg.texts()[0], c.message);
        EXPECT_EQ(s.grid.text(), before);
        // Only the DayFileMissing cases check the marker; in the TemplateMissing case it is off
        // both times.
        if (c.status == LoadStatus::DayFileMissing) {
            EXPECT_EQ(s.st.NetPrn, c.markerAfter ? 1 : 0);
        }
        // The grid still holds its own day.
        EXPECT_EQ(s.st.GridDay, "1");
        EXPECT_EQ(s.st.DayFile, s.dayFile);
        EXPECT_EQ(s.st.Caption, caption);
        EXPECT_EQ(s.st.MsgPath, s.msg);
        EXPECT_EQ(s.st.Boxes.Form1.Text5, "edited message");
        EXPECT_EQ(s.st.Dirty, 1);
        // Boxes, current values and MenuSet name the grid's day again.
        EXPECT_EQ(s.st.Boxes.Form1.Text1, "1");
        EXPECT_EQ(s.st.Boxes.Form1.Text2, "1");
        EXPECT_EQ(s.st.Boxes.Form1.Text7, "");
        EXPECT_EQ(s.st.DayText, "1");
        EXPECT_EQ(s.st.SetText, "1");
        EXPECT_EQ(s.st.MenuFac, "4");
        EXPECT_EQ(s.storedDay(), "1");
        EXPECT_EQ(s.storedSet(), "1");
        EXPECT_EQ(field(s.fs.read(kProg + "\\setup\\MenuSet.4"), 64, 1), " ");
        // And the edits still go to the grid's own file.
        EXPECT_EQ(savecpl(s.st, s.dlg, s.grid), SaveStatus::Saved);
        EXPECT_EQ(s.fs.read(s.dayFile), before);
        // Only the damaged case wrote a file at the asked path, and the failed load must leave
        // those bytes alone.
        if (!c.dayBytes.empty()) { EXPECT_EQ(s.fs.read(asked), c.dayBytes) << "the damaged day is left as it is"; }
    }
}

TEST(Loadfil, FailedFingerFoodsLoadUnchecksTheBox) {
    MessageStation s;
    std::filesystem::remove_all(s.fs.hostPath(kMenu + "\\smenu4"));
    std::filesystem::create_directories(s.fs.hostPath(kMenu + "\\smenu4"));
    // A day file cannot be made where a folder of that name stands.
    std::filesystem::create_directories(s.fs.hostPath(kMenu + "\\smenu4\\M1F1.4"));
    // Check3 is the finger-foods box; putset stores it before loadfil runs.
    s.st.Boxes.Form1.Check3 = 1;
    ASSERT_TRUE(putset(s.st, s.host.dialogs()));
    EXPECT_EQ(loadfil(s.st, s.host), LoadStatus::DayFileMissing);
    EXPECT_EQ(s.st.Boxes.Form1.Check3, 0);
    EXPECT_EQ(s.st.FFFlag, 0);
    // The failed load unchecks the box, clears FFFlag and writes 0 into MenuSet.4 column 65.
    EXPECT_EQ(field(s.fs.read(kProg + "\\setup\\MenuSet.4"), 65, 1), "0");
}

TEST(PullTmp, CategoriesAndRulesFollowItemsStay) {
    DayStation s;
    std::string day = makeTemplate("OLD");
    // Line 5 carries items; line 20 was a rule, line 3 a heading.
    std::string l5 = menuLine(day, 5);
    setField(l5, 15, 25, "12 Scrambled Eggs");
    day.replace(4 * 226, 226, l5);
    std::string l20 = menuLine(day, 20);
    setField(l20, 2, 20, "not a rule any more");
    day.replace(19 * 226, 226, l20);
    s.fs.write(kMenu + "\\smenu4\\M1T1.4", day);
    s.fs.write(kMenu + "\\stemp1.4", makeTemplate("NEW"));
    ASSERT_EQ(s.go("1", "1"), LoadStatus::Loaded);
    s.grid.setSelStart(226 * 30 + 7);
    PullTmp(s.st, s.host);
    const std::string tmpl = makeTemplate("NEW");
    const std::string& t = s.grid.text();
    EXPECT_EQ(s.st.Dirty, 1);
    EXPECT_EQ(s.st.MenuText, t);
    // Columns 1–14, the meal letter and category, come from the new template, while the item
    // fields keep the day's items.
    EXPECT_EQ(field(menuLine(t, 5), 1, 14), field(menuLine(tmpl, 5), 1, 14));
    EXPECT_EQ(field(menuLine(t, 5), 15, 25), padCut("12 Scrambled Eggs", 25));
    // The pull replaces a line that is a rule or heading in the template wholesale, even though
    // the day had changed it.
    EXPECT_EQ(menuLine(t, 20), menuLine(tmpl, 20));
    EXPECT_EQ(menuLine(t, 3), menuLine(tmpl, 3));
    EXPECT_EQ(menuLine(t, 1), menuLine(tmpl, 1));
    // The text keeps 130 lines of 226 bytes.
    EXPECT_EQ(t.size(), 29380u);
    EXPECT_EQ(s.grid.SelStart(), 226 * 30 + 7);
    EXPECT_EQ(s.st.Caption, " Menu for Menu Day:1   Set:1   " + kMenu + "\\smenu4\\M1T1.4");
    EXPECT_EQ(s.st.Boxes.Form1.Text10, "31");
}

TEST(PullTemplateButton, BothMouseButtonsAndTheQuestions) {
    struct Case {
        const char* name;
        bool right;
        std::vector<std::string> answers;
        bool pulled;      // categories follow the template, items stay
        bool replaced;    // the day file is the template
        int boxes;
    };
    // Right click pulls without asking. Left click asks YesNoCancel; after Yes, a YesNo about
    // deleting the page decides between replacing the day with the template (Yes) and pulling
    // (No).
    const Case kCases[] = {
        {"right button pulls at once", true, {}, true, false, 0},
        {"No: nothing happens", false, {"No"}, false, false, 1},
        {"Cancel: nothing happens", false, {"Cancel"}, false, false, 1},
        {"Yes, then No: pulled", false, {"Yes", "No"}, true, false, 2},
        {"Yes, then Yes: the template over the day", false, {"Yes", "Yes"}, false, true, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DayStation s;
        s.fs.write(kMenu + "\\smenu4\\M1T1.4", makeTemplate("OLD"));
        s.fs.write(kMenu + "\\stemp1.4", makeTemplate("NEW"));
        ASSERT_EQ(s.go("1", "1"), LoadStatus::Loaded);
        s.typeAt(226 * 4 + 18, "Pancakes");
        for (const auto& a : c.answers) s.dlg.addAnswer(a);
        pullTemplateButton(s.st, s.host, c.right);
        ASSERT_EQ(int(s.dlg.shown().size()), c.boxes);
        if (c.boxes >= 1) {
            EXPECT_EQ(s.dlg.shown()[0].kind, BoxKind::YesNoCancel);
            EXPECT_EQ(s.dlg.shown()[0].text, "Pull Template to This Menu Day ?");
            EXPECT_EQ(s.dlg.shown()[0].title, "Pull Template-Right Click for Quick Pull");
        }
        if (c.boxes == 2) {
            EXPECT_EQ(s.dlg.shown()[1].kind, BoxKind::YesNo);
            EXPECT_EQ(s.dlg.shown()[1].text, "Delete Page First");
            EXPECT_EQ(s.dlg.shown()[1].title, "Menu Planning Program");
        }
        const std::string line5 = menuLine(s.grid.text(), 5);
        const std::string category = field(line5, 6, 8);
        const bool itemsKept = field(line5, 19, 8) == "Pancakes";
        if (c.replaced) {
            EXPECT_EQ(s.grid.text(), makeTemplate("NEW"));
            // Replacing also writes the template into the day file, not only into the grid.
            EXPECT_EQ(s.fs.read(kMenu + "\\smenu4\\M1T1.4"), makeTemplate("NEW"));
        } else if (c.pulled) {
            EXPECT_EQ(category, field(menuLine(makeTemplate("NEW"), 5), 6, 8));
            EXPECT_TRUE(itemsKept);
        } else {
            EXPECT_EQ(category, field(menuLine(makeTemplate("OLD"), 5), 6, 8));
            EXPECT_TRUE(itemsKept);
        }
    }
}

TEST(DietFileCheck, EitherFileLetsTheProgramStart) {
    struct Case { const char* name; std::vector<std::string> files; bool ok; };
    const Case kCases[] = {
        {"the facility's diet file", {kRef + "\\Diet4"}, true},
        {"the fallback Diet1", {kRef + "\\Diet1"}, true},
        {"none: the program ends", {}, false},
        {"another facility's only", {kRef + "\\Diet2"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation fs;
        MenuState st = menuStationState();
        ScriptedDialogs dlg;
        for (const auto& f : c.files) fs.write(f, "diet");
        // Either Diet4 or Diet1 in the reference folder lets the program start; Diet2 alone does
        // not.
        EXPECT_EQ(dietFileCheck(st, dlg), c.ok);
        if (c.ok) {
            EXPECT_TRUE(dlg.shown().empty());
        } else {
            ASSERT_EQ(dlg.texts().size(), 1u);
            // Whatever is missing, the message names Diet1.
            EXPECT_EQ(dlg.texts()[0], kRef + "\\Diet1  Diet File NOT FOUND.");
        }
    }
}

TEST(Rfline, ScreenRowOfTheCaretLine) {
    struct Case { const char* name; int rows, firstVisible, caretLine; long scroll; };
    const Case kCases[] = {
        {"caret on the top row keeps its row", 26, 0, 1, (26 - 1) * 226},
        {"caret in the middle", 26, 10, 20, (26 + 11 - 19 - 1 - 1) * 226},
        {"caret four rows above the bottom", 34, 0, 31, 3 * 226},
        {"caret in the last three rows: row 9", 34, 0, 32, (34 - 8 - 1) * 226},
        {"caret below the window: row 9", 50, 0, 80, (50 - 8 - 1) * 226},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MenuState st;
        st.GridRows = c.rows;
        FixedEditModel grid;
        grid.setText(makeTemplate("A"));
        grid.setVisibleRows(c.rows);
        grid.setFirstVisibleLine(c.firstVisible);
        ASSERT_EQ(grid.firstVisibleLine(), c.firstVisible);
        // Moving the caret may scroll the view, so the first visible line is set again before
        // rfline reads it.
        grid.moveCaret(226 * (c.caretLine - 1) + 3, false);
        grid.setFirstVisibleLine(c.firstVisible);
        rfline(st, grid);
        EXPECT_EQ(st.ScrollOfs, c.scroll);
    }
}

// What a caller does after it has replaced the whole text: caret at
// P + ScrollOfs (that line scrolls onto the bottom row), then at P.
TEST(Rfline, TwoStepPlacementKeepsTheCaretLinesScreenRow) {
    struct Case {
        const char* name;
        int first;     // 0-based first visible line before the reload
        int caretLine; // 0-based caret line
        int rowAfter;  // 0-based screen row of the caret line afterwards
    };
    const Case kCases[] = {
        {"middle of the view keeps its row", 10, 20, 10},
        {"top row keeps its row", 40, 41, 1},
        {"last rows move to row 9", 10, 34, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MenuState st;
        st.GridRows = 26;
        FixedEditModel grid;
        const std::string text = makeTemplate("A");
        grid.setText(text);
        grid.setVisibleRows(st.GridRows);
        grid.setFirstVisibleLine(c.first);
        const int p = c.caretLine * 226 + 7;
        grid.setSelStart(p);
        ASSERT_EQ(grid.firstVisibleLine(), c.first);
        rfline(st, grid);

        grid.setText(text);
        // The jump past p by ScrollOfs scrolls the text so that the jump's target line sits on the
        // bottom row. The step back to p then leaves the caret line at its former row, or at row 9
        // from the last rows.
        grid.setSelStart(p + int(st.ScrollOfs));
        grid.setSelStart(p);
        EXPECT_EQ(grid.SelStart(), p);
        EXPECT_EQ(c.caretLine - grid.firstVisibleLine(), c.rowAfter);
    }
}

TEST(Mupd, MarkMovesToTheCaretLine) {
    MenuState st;
    // Width 79.4 gives w = 73, so offsets 1 to 74 of the caret line turn red.
    st.GridWidthUnits = 79.4;  // w = 73: 74 characters marked
    test::ScriptedMenuHost host;
    FixedEditModel& grid = host.model;
    grid.setText(makeTemplate("A"));
    grid.setVisibleRows(26);
    const int& focus = host.focused;
    grid.setSelStart(226 * 4 + 30);
    Mupd(st, host);
    EXPECT_EQ(st.MarkPos, 226 * 4 + 1);
    EXPECT_EQ(st.Boxes.Form1.Text10, "5");
    EXPECT_EQ(grid.colorAt(226 * 4 + 1), vbRed);
    EXPECT_EQ(grid.colorAt(226 * 4 + 74), vbRed);
    EXPECT_NE(grid.colorAt(226 * 4 + 75), vbRed);
    EXPECT_EQ(grid.colorAt(226 * 4), vbBlack);
    grid.setSelStart(226 * 9 + 2);
    Mupd(st, host);
    // Moving the mark clears the old line's colour and underline.
    EXPECT_EQ(grid.colorAt(226 * 4 + 1), vbBlack);
    EXPECT_FALSE(grid.underlineAt(226 * 4 + 1));
    EXPECT_EQ(grid.colorAt(226 * 9 + 1), vbRed);
    EXPECT_EQ(grid.SelStart(), 226 * 9 + 2);
    // The caret stays where it was, with no selection and the grid no longer frozen.
    EXPECT_EQ(grid.SelLength(), 0);
    EXPECT_FALSE(grid.frozen());
    // Each Mupd call hands focus back to the grid: two calls, two focusGrid calls.
    EXPECT_EQ(focus, 2);
}

}  // namespace
}  // namespace ltc::menu
