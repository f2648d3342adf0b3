// The copy run of Form3 on a small station: three days of three sets whose
// every line, own columns and diet column says where it came from, and a
// template per set. One table of box inputs against the day files the run
// leaves; then the captions, the save that comes first and the box reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/tools/CopyDays.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;

// Builds a small facility-4 station of menu days 1-3 in sets 1-3, plus a template per set, where
// every 226-byte line is tagged with the day, set and line it came from, then runs copyRun from
// Form3 boxes against it. expectedFiles replays each case's Changes on a snapshot taken before the
// run, and the folder the run leaves is compared file by file and line by line. Caption records
// shown captions; ScriptedMenuHost supplies answers and logs messages and calls.
const std::string kMenu = "c:\\qmt\\menu";
// dayFiles lists only this folder, so the templates under kMenu are never compared.
const std::string kFolder = kMenu + "\\smenu4";

// Day 12 of set 3, for example, is M12T3.4.
std::string dayName(int day, int set) { return "M" + std::to_string(day) + "T" + std::to_string(set) + ".4"; }
std::string dayPath(int day, int set) { return kFolder + "\\" + dayName(day, set); }

// Line n of day d, set s (day 0: the template of the set). Its own columns
// carry the day letter and the set digit, the category and each diet column
// a tag "d.s.n" (".c" for the column), so a copied part shows its source.
std::string fixtureLine(int d, int s, int n) {
    // Byte 1 gets the day letter ('a' for day 1, 'c' for day 3, 'T' for a template) and byte 3 the
    // set digit. A whole-line copy keeps bytes 0-3 of the target, so these show which file a line
    // sits in while the tags show where it came from.
    std::string l = test::taggedDayLine(std::to_string(d) + "." + std::to_string(s) + "." + std::to_string(n));
    l[1] = d == 0 ? 'T' : char('a' + d - 1);
    l[3] = char('0' + s);
    // record() relies on each line, CRLF included, being 226 bytes.
    return l + "\r\n";
}

std::string fixtureDay(int d, int s) {
    std::string t;
    // 130 lines per day file.
    for (int n = 1; n <= 130; ++n) t += fixtureLine(d, s, n);
    return t;
}

std::string record(const std::string& bytes, int n) { return bytes.substr(std::size_t(n - 1) * 226, 226); }

// What a case expects of one day file, against the files as they stood
// before the run (day 0 is the template of the set).
struct Change {
    // File: the whole file must equal its source; Lines: a range of lines changes; Absent: the
    // file must not exist after the run.
    enum What { File, Lines, Absent } what;
    int day, set;
    int fromDay = 0, fromSet = 0;
    int Q1 = 0, Q2 = 0, P1 = 0;   // TO lines Q1..Q2 from FROM lines P1...
    int c1 = 1, c2 = 7;           // diet columns; 1-7 the whole line but columns 1-4
};
using Changes = std::vector<Change>;

// Keeps order: expectedFiles applies changes in sequence and reads whole-file sources from the
// snapshot, so files(1, 3) + files(3, 1) describes an exchange.
Changes operator+(Changes a, const Changes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Day `day` becomes a copy of day `from` (0: the template), set by set.
Changes files(int day, int from, std::vector<int> sets = {1, 2, 3}) {
    Changes out;
    for (int s : sets) out.push_back({Change::File, day, s, from, s});
    return out;
}
// Lines Q1..Q2 of day `day` take lines P1... of day `from`, set by set.
Changes lines(int day, int Q1, int Q2, int from, int P1, int c1 = 1, int c2 = 7,
              std::vector<int> sets = {1, 2, 3}) {
    // One Lines change per set, the same set on both sides; c1 and c2 default to the whole line.
    Changes out;
    for (int s : sets) out.push_back({Change::Lines, day, s, from, s, Q1, Q2, P1, c1, c2});
    return out;
}
Changes absent(int day, std::vector<int> sets = {1, 2, 3}) {
    // Marks day files that must not exist after the run, such as a TO day past 999.
    Changes out;
    for (int s : sets) out.push_back({Change::Absent, day, s});
    return out;
}

// Form3's caption as a run shows it.
struct Caption : CopyCaption {
    // Starts at the form's caption, and every case checks that the run puts it back.
    std::string current = kForm3Caption;
    std::vector<std::string> shown;
    std::string text() override { return current; }
    // Changes the current text and records it, so tests see the whole sequence of pair captions.
    void show(const std::string& c) override {
        current = c;
        shown.push_back(c);
    }
};

// A fresh station per case, with the grid holding day 2, set 1 and Form1's Text1 reading "2". In
// the table, gridWritten is set exactly where the expected changes touch M2T1.4.
struct Station {
    FixtureStation fs;
    MenuState st = test::menuStationState();
    Station() {
        for (int d = 1; d <= 3; ++d)
            for (int s = 1; s <= 3; ++s) fs.write(dayPath(d, s), fixtureDay(d, s));
        for (int s = 1; s <= 3; ++s) fs.write(kMenu + "\\stemp" + std::to_string(s) + ".4", fixtureDay(0, s));
        st.MenuFac = "4";
        st.DayFile = dayPath(2, 1);  // the grid holds day 2, set 1
        st.Boxes.Form1.Text1 = "2";
    }
    // Every regular file of the menu folder, by name.
    std::map<std::string, std::string> dayFiles() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(fs.hostPath(kFolder)))
            if (e.is_regular_file()) out[e.path().filename().string()] = fs.read(kFolder + "\\" + e.path().filename().string());
        return out;
    }
};

// The folder expected after the run is the snapshot with each Change applied in order. Sources
// come from the snapshot, or from a fresh template when the day is 0, so no change ever uses an
// earlier change's result as its source.
std::map<std::string, std::string> expectedFiles(const std::map<std::string, std::string>& before,
                                                 const Changes& changes) {
    auto source = [&](int d, int s) {
        if (d == 0) return fixtureDay(0, s);
        auto it = before.find(dayName(d, s));
        return it == before.end() ? std::string() : it->second;
    };
    std::map<std::string, std::string> out = before;
    for (const auto& c : changes) {
        const std::string name = dayName(c.day, c.set);
        if (c.what == Change::Absent) {
            out.erase(name);
        } else if (c.what == Change::File) {
            out[name] = source(c.fromDay, c.fromSet);
        } else {
            // A Lines target that does not exist yet starts as its set's template, as the run
            // makes it.
            std::string& to = out[name];
            if (to.empty()) to = fixtureDay(0, c.set);
            const std::string from = source(c.fromDay, c.fromSet);
            for (int Q = c.Q1, P = c.P1; Q <= c.Q2; ++Q, ++P) {
                std::string line = record(to, Q);
                const std::string src = record(from, P);
                // Columns 1-7 copy the whole line from byte 4 on, keeping the target's day letter
                // and set digit.
                if (c.c1 == 1 && c.c2 == 7) line.replace(4, std::string::npos, src.substr(4));
                for (int col = c.c1; col <= c.c2 && !(c.c1 == 1 && c.c2 == 7); ++col) {
                    // Column col is the 29-byte field at byte 14 + 30 * (col - 1): column 2 at 44,
                    // column 7 at 194.
                    const std::size_t at = std::size_t(15 + 30 * (col - 1) - 1);
                    line.replace(at, 29, src.substr(at, 29));
                }
                to.replace(std::size_t(Q - 1) * 226, 226, line);
            }
        }
    }
    return out;
}

using Ending = CopyRunOutcome::Ending;

// One table row: the boxes and SwitchMode given to copyRun, the changes expected of the folder,
// the dialog texts and ending expected, whether the run reports writing the grid's day, a setup
// step run before the snapshot, and answers queued for the questions.
struct Case {
    const char* name;
    Form3Boxes boxes = {};
    int SwitchMode = 0;
    Changes changes = {};
    std::vector<std::string> messages = {};
    Ending ending = Ending::Finished;
    bool gridWritten = false;
    std::function<void(Station&)> prepare = {};
    std::vector<std::string> answers = {};
};

// Days first..last of sets 1-3 laid out, each line saying where it came from.
std::function<void(Station&)> moreDays(int first, int last) {
    // Adds tagged day files first..last of sets 1-3, for the cases that reach days 4-28 or
    // 990-999.
    return [=](Station& s) {
        for (int d = first; d <= last; ++d)
            for (int set = 1; set <= 3; ++set) s.fs.write(dayPath(d, set), fixtureDay(d, set));
    };
}
std::function<void(Station&)> operator+(std::function<void(Station&)> a, std::function<void(Station&)> b) {
    // Runs a, then b, so setup steps can be combined.
    return [=](Station& s) {
        a(s);
        b(s);
    };
}
// Day `to` + k takes day `from` + k, k = 0..count-1.
Changes fileRun(int to, int from, int count) {
    // fileRun(990, 1, 10) pairs days 990-999 with days 1-10.
    Changes out;
    for (int k = 0; k < count; ++k) out = out + files(to + k, from + k);
    return out;
}

// 28 FROM days starting at TO day 990 leave only 990-999, ten days, for the first ten; the other
// 18 have no TO day.
const std::string kPast999Copy =
    " 18 of the 28 FROM Days Have No TO Day (Menu Days End at 999): Days 11-28.\r\n"
    " Copy Days 1-10 to Days 990-999 Only ?";
const std::string kPast999Switch =
    " 18 of the 28 FROM Days Have No TO Day (Menu Days End at 999): Days 11-28.\r\n"
    " Switch Days 1-10 with Days 990-999 Only ?";

// The exact text expected when set 2's template has been removed.
const std::string kNoTemplate2 = kMenu + "\\smenu1\\stemp2.1 NOT FOUND";
// The message for a same-day switch whose line ranges share lines, the FROM lines named first.
const std::string kOverlap =
    " Lines 4-10 and Lines 8-14 of Menu Day 1 Overlap: They Cannot Be Switched.  Nothing Was Switched.";

TEST(CopyRun, BoxesAgainstTheDayFilesLeft) {
    // As the cases use them: Text1 and Text2 are the first and last FROM day, Text3 and Text4 the
    // FROM lines, Text5 and Text6 the first and last TO day, Text7 and Text8 the TO lines, Text9
    // and Text10 the diet columns, Text11 and Text12 the sets. A case with no changes expects the
    // folder unchanged.
    const Case kCases[] = {
        {.name = "\"&ALL\" with the TO lines and columns blank: whole days copied as files",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2"},
         .changes = files(2, 1), .gridWritten = true},
        {.name = "one FROM day, several TO days, whole days",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text6 = "3"},
         .changes = files(2, 1) + files(3, 1), .gridWritten = true},
        {.name = "one FROM day, several TO days, whole days, \"S&Witch Now\": still copies",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text6 = "3"}, .SwitchMode = 1,
         .changes = files(2, 1) + files(3, 1), .gridWritten = true},
        {.name = "a whole day onto a TO range that holds it: that day stays as it is",
         .boxes = {.Text1 = "2", .Text3 = "1", .Text4 = "129", .Text5 = "1", .Text6 = "3"},
         .changes = files(1, 2) + files(3, 2)},
        {.name = "all line boxes blank: line 1 only",
         .boxes = {.Text1 = "1", .Text5 = "3"}, .changes = lines(3, 1, 1, 1, 1)},
        {.name = "TO line 2 is no whole day: lines 2-129 from 1-128, line 130 kept",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text7 = "2"},
         .changes = lines(2, 2, 129, 1, 1), .gridWritten = true},
        {.name = "columns 2-3 of breakfast: only their 29-character fields move",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "3", .Text7 = "4", .Text9 = "2",
                   .Text10 = "3"},
         .changes = lines(3, 4, 44, 1, 4, 2, 3)},
        {.name = "column 7 alone; last column blank falls back to 7",
         .boxes = {.Text1 = "1", .Text3 = "48", .Text4 = "78", .Text5 = "3", .Text9 = "7"},
         .changes = lines(3, 48, 78, 1, 48, 7, 7)},
        {.name = "first set 2, last set blank: sets 2-3",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "3", .Text11 = "2"},
         .changes = lines(3, 4, 44, 1, 4, 1, 7, {2, 3})},
        {.name = "last set below the first falls back to 3",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "3", .Text11 = "3", .Text12 = "2"},
         .changes = lines(3, 4, 44, 1, 4, 1, 7, {3})},
        {.name = "a set whose FROM file is missing is skipped, the others copied",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "3", .Text12 = "9"},
         .changes = files(3, 1, {1, 3}),
         .prepare = [](Station& s) { std::filesystem::remove(s.fs.hostPath(dayPath(1, 2))); }},
        {.name = "a missing FROM day: nothing, no message",
         .boxes = {.Text1 = "7", .Text3 = "1", .Text4 = "129", .Text5 = "3"}},
        {.name = "one-to-many line switch rotates the days",
         .boxes = {.Text1 = "1", .Text3 = "48", .Text4 = "78", .Text5 = "2", .Text6 = "3"}, .SwitchMode = 1,
         .changes = lines(2, 48, 78, 1, 48) + lines(3, 48, 78, 2, 48) + lines(1, 48, 78, 3, 48),
         .gridWritten = true},
        {.name = "range copy: FROM days 1-2 to TO day 3, the last TO day no part",
         .boxes = {.Text1 = "1", .Text2 = "2", .Text3 = "1", .Text4 = "129", .Text5 = "3", .Text6 = "3"},
         .changes = files(3, 1) + files(4, 2)},
        {.name = "range line copy pairs FROM day k with TO day first TO + k - first FROM",
         .boxes = {.Text1 = "2", .Text2 = "3", .Text3 = "85", .Text4 = "121", .Text5 = "1"},
         .changes = lines(1, 85, 121, 2, 85) + lines(2, 85, 121, 3, 85), .gridWritten = true},
        {.name = "range exchange of whole days",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "3"}, .SwitchMode = 1,
         .changes = files(1, 3) + files(3, 1)},
        {.name = "range line exchange, columns 4-5",
         .boxes = {.Text1 = "3", .Text3 = "125", .Text4 = "128", .Text5 = "2", .Text7 = "4", .Text9 = "4",
                   .Text10 = "5"},
         .SwitchMode = 1,
         .changes = lines(2, 4, 7, 3, 125, 4, 5) + lines(3, 125, 128, 2, 4, 4, 5), .gridWritten = true},
        {.name = "TO days past 999: asked, Yes copies the days that have one",
         .boxes = {.Text1 = "1", .Text2 = "3", .Text3 = "1", .Text4 = "129", .Text5 = "998"},
         .changes = files(998, 1) + files(999, 2) + absent(1000),
         .messages = {" 1 of the 3 FROM Days Has No TO Day (Menu Days End at 999): Day 3.\r\n"
                      " Copy Days 1-2 to Days 998-999 Only ?"},
         .answers = {"Yes"}},
        {.name = "days 1-28 to day 990, Yes: days 990-999 written, nothing for the other 18",
         .boxes = {.Text1 = "1", .Text2 = "28", .Text3 = "1", .Text4 = "129", .Text5 = "990"},
         .changes = fileRun(990, 1, 10), .messages = {kPast999Copy}, .prepare = moreDays(4, 28),
         .answers = {"Yes"}},
        {.name = "days 1-28 to day 990, No: nothing written",
         .boxes = {.Text1 = "1", .Text2 = "28", .Text3 = "1", .Text4 = "129", .Text5 = "990"},
         .messages = {kPast999Copy}, .ending = Ending::NothingCopied, .prepare = moreDays(4, 28),
         .answers = {"No"}},
        {.name = "lines of days 1-28 to day 990, Yes: the ten days that have a TO day",
         .boxes = {.Text1 = "1", .Text2 = "28", .Text3 = "48", .Text4 = "78", .Text5 = "990"},
         .changes = [] {
             Changes c;
             for (int k = 0; k < 10; ++k) c = c + lines(990 + k, 48, 78, 1 + k, 48);
             return c;
         }(),
         .messages = {kPast999Copy}, .prepare = moreDays(4, 28) + moreDays(990, 999), .answers = {"Yes"}},
        {.name = "switch days 1-28 with day 990, Yes: days 1-10 and 990-999 change places, the rest stay",
         .boxes = {.Text1 = "1", .Text2 = "28", .Text3 = "1", .Text4 = "129", .Text5 = "990"}, .SwitchMode = 1,
         .changes = fileRun(990, 1, 10) + fileRun(1, 990, 10), .messages = {kPast999Switch},
         .gridWritten = true, .prepare = moreDays(4, 28) + moreDays(990, 999), .answers = {"Yes"}},
        {.name = "switch days 1-28 with day 990, No: nothing written",
         .boxes = {.Text1 = "1", .Text2 = "28", .Text3 = "1", .Text4 = "129", .Text5 = "990"}, .SwitchMode = 1,
         .messages = {kPast999Switch}, .ending = Ending::NothingCopied,
         .prepare = moreDays(4, 28) + moreDays(990, 999), .answers = {"No"}},
        {.name = "every FROM day has its TO day up to 999: no question",
         .boxes = {.Text1 = "1", .Text2 = "3", .Text3 = "1", .Text4 = "129", .Text5 = "997"},
         .changes = files(997, 1) + files(998, 2) + files(999, 3)},
        // An exchange of lines that share places in one day file would lose
        // some of them: refused before anything is written.
        {.name = "switch of lines 4-10 with 8-14 of the same day: the box, nothing written",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "10", .Text5 = "1", .Text7 = "8"}, .SwitchMode = 1,
         .messages = {kOverlap}, .ending = Ending::NothingCopied},
        {.name = "switch of lines 8-14 with 4-10 of the same day: the box, nothing written",
         .boxes = {.Text1 = "1", .Text3 = "8", .Text4 = "14", .Text5 = "1", .Text7 = "4", .Text9 = "2",
                   .Text10 = "3"},
         .SwitchMode = 1,
         .messages = {" Lines 8-14 and Lines 4-10 of Menu Day 1 Overlap: They Cannot Be Switched.  "
                      "Nothing Was Switched."},
         .ending = Ending::NothingCopied},
        {.name = "one FROM day switched with TO days that hold it, overlapping lines: the box",
         .boxes = {.Text1 = "2", .Text3 = "4", .Text4 = "10", .Text5 = "1", .Text6 = "3", .Text7 = "8"},
         .SwitchMode = 1,
         .messages = {" Lines 4-10 and Lines 8-14 of Menu Day 2 Overlap: They Cannot Be Switched.  "
                      "Nothing Was Switched."},
         .ending = Ending::NothingCopied},
        {.name = "switch of lines 4-10 with 11-17 of the same day: next to each other, switched",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "10", .Text5 = "1", .Text7 = "11"}, .SwitchMode = 1,
         .changes = lines(1, 11, 17, 1, 4) + lines(1, 4, 10, 1, 11)},
        {.name = "switch of lines 4-10 with 8-14 of another day: switched",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "10", .Text5 = "3", .Text7 = "8"}, .SwitchMode = 1,
         .changes = lines(3, 8, 14, 1, 4) + lines(1, 4, 10, 3, 8)},
        {.name = "boxes rounded: FROM 0.6 is day 1, TO 2.5 is day 2; a last TO line beyond 16 bits falls back",
         .boxes = {.Text1 = "0.6", .Text3 = "1", .Text4 = "129", .Text5 = "2.5", .Text8 = "70000"},
         .changes = files(2, 1), .gridWritten = true},
        {.name = "first FROM day out of range: nothing",
         .boxes = {.Text1 = "1000", .Text3 = "1", .Text4 = "129", .Text5 = "2"}, .ending = Ending::NothingCopied},
        {.name = "first FROM day beyond 16 bits: nothing",
         .boxes = {.Text1 = "65537", .Text3 = "1", .Text4 = "129", .Text5 = "2"}, .ending = Ending::NothingCopied},
        {.name = "first TO day blank: nothing",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129"}, .SwitchMode = 1, .ending = Ending::NothingCopied},
        // Mended: a line copy into a day without a file makes it from the template first.
        {.name = "line copy to a missing TO day: made from its template first",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "6"},
         .changes = lines(6, 4, 44, 1, 4)},
        {.name = "no template of a set: its message, and the run stops",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "6"},
         .changes = lines(6, 4, 44, 1, 4, 1, 7, {1}), .messages = {kNoTemplate2}, .ending = Ending::Stopped,
         .prepare = [](Station& s) { std::filesystem::remove(s.fs.hostPath(kMenu + "\\stemp2.4")); }},
        // Mended: reading every line of a pair before writing one.
        {.name = "overlap downwards in one file: lines 5-45 from the old 4-44",
         .boxes = {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "1", .Text7 = "5"},
         .changes = lines(1, 5, 45, 1, 4)},
        {.name = "overlap upwards in one file: lines 4-44 from the old 5-45",
         .boxes = {.Text1 = "1", .Text3 = "5", .Text4 = "45", .Text5 = "1", .Text7 = "4"},
         .changes = lines(1, 4, 44, 1, 5)},
        {.name = "a whole-day exchange of a day with itself leaves it as it is",
         .boxes = {.Text1 = "2", .Text3 = "1", .Text4 = "129", .Text5 = "2"}, .SwitchMode = 1},
        // Mended: an exchange with a missing TO day, and failing copies.
        {.name = "exchange with a missing TO day: it gets the FROM day, the FROM day the template",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "5"}, .SwitchMode = 1,
         .changes = files(5, 1) + files(1, 0)},
        {.name = "a copy that fails: its message, and the run stops",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "5"},
         .changes = files(5, 1, {1}), .messages = {dayPath(5, 2) + " could not be copied."},
         .ending = Ending::Stopped,
         .prepare = [](Station& s) { std::filesystem::create_directories(s.fs.hostPath(dayPath(5, 2))); }},
        {.name = "an exchange that fails leaves both days as they were",
         .boxes = {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "5"}, .SwitchMode = 1,
         .messages = {dayPath(5, 1) + " could not be copied."}, .ending = Ending::Stopped,
         .prepare = [](Station& s) { std::filesystem::create_directories(s.fs.hostPath(dayPath(5, 1))); }},
        // Mended: no TO line past 129.
        {.name = "a pair stops at TO line 129",
         .boxes = {.Text1 = "1", .Text3 = "85", .Text4 = "121", .Text5 = "3", .Text7 = "120"},
         .changes = lines(3, 120, 129, 1, 85)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Station s;
        // prepare runs before the snapshot, so the files it adds or removes are part of the
        // starting state.
        if (c.prepare) c.prepare(s);
        const auto before = s.dayFiles();
        test::ScriptedMenuHost host;
        for (const auto& a : c.answers) host.dlg.addAnswer(a);
        Caption caption;
        // copyRun takes the boxes as an argument; only SwitchMode is given through state.
        s.st.SwitchMode = c.SwitchMode;
        const CopyRunOutcome out = copyRun(s.st, host, c.boxes, caption);

        const auto after = s.dayFiles();
        const auto expected = expectedFiles(before, c.changes);
        // File counts first, then each expected file's bytes; on a mismatch only the first
        // differing line is reported, cut to 60 characters.
        EXPECT_EQ(after.size(), expected.size());
        for (const auto& [name, bytes] : expected) {
            auto it = after.find(name);
            if (it == after.end()) {
                ADD_FAILURE() << name << " missing";
                continue;
            }
            if (it->second == bytes) continue;
            for (int n = 1; n <= 130; ++n)
                if (record(it->second, n) != record(bytes, n)) {
                    ADD_FAILURE() << name << " line " << n << ": " << record(it->second, n).substr(0, 60)
                                  << " against " << record(bytes, n).substr(0, 60);
                    break;
                }
        }
        // A file the expectation lacks was made by the run.
        for (const auto& [name, bytes] : after)
            if (!expected.count(name)) ADD_FAILURE() << name << " made";
        EXPECT_EQ(host.dlg.texts(), c.messages);
        EXPECT_EQ(out.ending, c.ending);
        EXPECT_EQ(out.wroteGridDay, c.gridWritten);
        // Every run, finished or not, leaves SwitchMode at 0 and the caption back at
        // kForm3Caption.
        EXPECT_EQ(s.st.SwitchMode, 0);
        EXPECT_EQ(caption.current, kForm3Caption);
        // The grid loads the day it holds again when a run that leaves the
        // window open wrote it (the others end in Command11_Click).
        if (c.gridWritten && !out.endsWithCommand11()) {
            EXPECT_EQ(host.count("showMainWindow"), 1);
            EXPECT_EQ(host.model.text(), after.at(dayName(2, 1)));
        } else {
            EXPECT_EQ(host.count("showMainWindow"), 0);
        }
    }
}

// In the first case set 4 has no files, yet both of its pairs are named; in the second only set
// 3's pairs appear; in the third, day 4 has no file and gets no caption. Only the last two end
// through Command11_Click.
TEST(CopyRun, CaptionsNameEachPair) {
    struct Case {
        const char* name;
        Form3Boxes boxes;
        std::vector<std::string> captions;
        bool endsWithCommand11;
    };
    const Case kCases[] = {
        {"kind a: every pair, the TO day with a leading blank",
         {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text6 = "3", .Text11 = "3", .Text12 = "4"},
         {" Copying Day:1  TO Day: 2  Set:3 ................", " Copying Day:1  TO Day: 2  Set:4 ................",
          " Copying Day:1  TO Day: 3  Set:3 ................", " Copying Day:1  TO Day: 3  Set:4 ................",
          kForm3Caption},
         false},
        {"kind b: pairs whose FROM file exists, the FROM day without a blank",
         {.Text1 = "1", .Text3 = "4", .Text5 = "2", .Text6 = "3", .Text11 = "3", .Text12 = "4"},
         {" Copying Day:1  Set:3  TO  Day: 2   Set:3 ............",
          " Copying Day:1  Set:3  TO  Day: 3   Set:3 ............", kForm3Caption},
         true},
        {"kind c: the FROM day with a leading blank too",
         {.Text1 = "2", .Text2 = "4", .Text5 = "12", .Text11 = "1", .Text12 = "1"},
         {" Copying Day: 2  Set:1  TO  Day: 12   Set:1 ............",
          " Copying Day: 3  Set:1  TO  Day: 13   Set:1 ............", kForm3Caption},
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Station s;
        test::ScriptedMenuHost host;
        Caption caption;
        const CopyRunOutcome out = copyRun(s.st, host, c.boxes, caption);
        EXPECT_EQ(caption.shown, c.captions);
        EXPECT_EQ(out.endsWithCommand11(), c.endsWithCommand11);
    }
}

// An edit in the main window's grid reaches its file before the run reads
// that day; a grid that cannot be saved stops the run before any copy.
TEST(CopyRun, TheGridIsSavedFirst) {
    struct Case { const char* name; bool saveFails; };
    const Case kCases[] = {{"saved, then copied", false}, {"not saved, nothing copied", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Station s;
        test::ScriptedMenuHost host;
        Caption caption;
        std::string edited = fixtureDay(1, 1);
        edited[226 * 9 + 20] = 'X';
        s.st.DayFile = dayPath(1, 1);
        s.st.Boxes.Form1.Text1 = "1";
        s.st.SavedText = fixtureDay(1, 1);
        host.model.setText(edited);
        s.st.Dirty = 1;
        if (c.saveFails) {
            std::filesystem::remove(s.fs.hostPath(dayPath(1, 1)));
            std::filesystem::create_directories(s.fs.hostPath(dayPath(1, 1)));
        }
        const auto before = s.dayFiles();
        s.st.SwitchMode = 1;
        const CopyRunOutcome out =
            copyRun(s.st, host, {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "3"}, caption);
        // SwitchMode goes back to 0 even when the save fails and nothing is copied.
        EXPECT_EQ(s.st.SwitchMode, 0);
        if (c.saveFails) {
            EXPECT_EQ(out.ending, CopyRunOutcome::Ending::NothingCopied);
            // Both snapshots are taken after M1T1.4 became a folder, so it is absent from each.
            EXPECT_EQ(s.dayFiles(), before);
            EXPECT_TRUE(caption.shown.empty());
            EXPECT_EQ(host.dlg.texts(), std::vector<std::string>{dayPath(1, 1) + " could not be saved."});
        } else {
            EXPECT_EQ(out.ending, CopyRunOutcome::Ending::Finished);
            // After the switch, day 3 holds the saved edit and day 1 holds what day 3 was.
            EXPECT_EQ(s.fs.read(dayPath(3, 1)), edited);
            EXPECT_EQ(s.fs.read(dayPath(1, 1)), fixtureDay(3, 1));
        }
    }
}

// The boxes that stop a run come before anything is written: an edit the
// grid holds stays unsaved (and marked so) when the run goes no further.
TEST(CopyRun, AStoppedRunLeavesTheGridUnsaved) {
    struct Case { const char* name; Form3Boxes boxes; int SwitchMode; std::string answer; };
    // Two refusals: No to the past-999 question, and a switch of overlapping lines in one day.
    // Each shows exactly one box and no pair caption, and Dirty stays 1 because the save never
    // ran.
    const Case kCases[] = {
        {"past day 999, No", {.Text1 = "1", .Text2 = "3", .Text3 = "1", .Text4 = "129", .Text5 = "998"}, 0, "No"},
        {"overlapping lines switched in one day",
         {.Text1 = "1", .Text3 = "4", .Text4 = "10", .Text5 = "1", .Text7 = "8"}, 1, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Station s;
        test::ScriptedMenuHost host;
        if (!c.answer.empty()) host.dlg.addAnswer(c.answer);
        Caption caption;
        std::string edited = fixtureDay(1, 1);
        edited[226 * 9 + 20] = 'X';
        s.st.DayFile = dayPath(1, 1);
        s.st.SavedText = fixtureDay(1, 1);
        host.model.setText(edited);
        s.st.Dirty = 1;
        const auto before = s.dayFiles();
        s.st.SwitchMode = c.SwitchMode;
        const CopyRunOutcome out = copyRun(s.st, host, c.boxes, caption);
        EXPECT_EQ(out.ending, CopyRunOutcome::Ending::NothingCopied);
        EXPECT_EQ(s.dayFiles(), before);
        EXPECT_EQ(s.st.Dirty, 1);
        EXPECT_EQ(s.st.SwitchMode, 0);
        EXPECT_EQ(host.dlg.shown().size(), 1u);
        EXPECT_TRUE(caption.shown.empty());
    }
}

TEST(CopyRun, BoxFallbacks) {
    // Only the first FROM day and the TO days are given: the last FROM day becomes 5, all lines
    // become 1, columns 1-7 and sets 1-3, and TO days 10-12 make it a one-to-many line copy.
    const auto r = readCopyBoxes({.Text1 = "5", .Text5 = "10", .Text6 = "12"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fromDay2, 5);
    EXPECT_EQ(r->fromLine1, 1);
    EXPECT_EQ(r->fromLine2, 1);
    EXPECT_EQ(r->toLine1, 1);
    EXPECT_EQ(r->toLine2, 1);
    EXPECT_EQ(r->column1, 1);
    EXPECT_EQ(r->column2, 7);
    EXPECT_EQ(r->set1, 1);
    EXPECT_EQ(r->set2, 3);
    EXPECT_FALSE(r->wholeDay);
    EXPECT_EQ(r->kind, CopyKind::OneToManyLines);

    // TO lines blank take the FROM lines; each of the six whole-day values must be exact.
    struct Case { Form3Boxes boxes; bool wholeDay; };
    const Case kCases[] = {
        {{.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2"}, true},
        {{.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text8 = "128"}, false},
        {{.Text1 = "1", .Text3 = "1", .Text4 = "128", .Text5 = "2", .Text8 = "129"}, false},
        {{.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text10 = "6"}, false},
        {{.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "2", .Text9 = "2"}, false},
        {{.Text1 = "1", .Text3 = "1", .Text4 = "130", .Text5 = "2"}, false},
    };
    for (const auto& c : kCases) EXPECT_EQ(readCopyBoxes(c.boxes)->wholeDay, c.wholeDay);
}


// Days 1-2 copied whole onto new days 31-32: another station makes day 32
// after the run began, before the run comes to it. The run asks before it
// replaces that day, as for a day made at the save itself; on No that
// station's day stays whole, and day 31 is copied.
TEST(CopyRun, ANewDayAnotherStationMakesAfterTheRunBeganIsAskedAbout) {
    Station s;
    const std::string other = fixtureDay(3, 1);
    // The first time a caption naming TO Day 32 is shown, this writes another station's day 32,
    // set 1 if it is still absent, so the file appears after the run began but before the run
    // writes it.
    struct MakesDay32 : Caption {
        FixtureStation* fs = nullptr;
        std::string day;
        void show(const std::string& c) override {
            Caption::show(c);
            // The existence check keeps a later caption from writing the file again.
            if (c.find("TO  Day: 32 ") != std::string::npos && !fs->exists(dayPath(32, 1))) fs->write(dayPath(32, 1), day);
        }
    } caption;
    caption.fs = &s.fs;
    caption.day = other;
    test::ScriptedMenuHost host;
    // The single answer, No, keeps the other station's file.
    host.dlg.addAnswer("No");
    (void)copyRun(s.st, host,
                  {.Text1 = "1", .Text2 = "2", .Text3 = "1", .Text4 = "129", .Text5 = "31", .Text11 = "1",
                   .Text12 = "1"},
                  caption);
    ASSERT_EQ(host.dlg.shown().size(), 1u);
    // rfind with position 0 checks that the message begins with the path and this sentence.
    EXPECT_EQ(host.dlg.shown()[0].text.rfind(dayPath(32, 1) + " was made by another station while this copy ran.", 0),
              0u)
        << host.dlg.shown()[0].text;
    EXPECT_EQ(s.fs.read(dayPath(32, 1)), other) << "that station's day stays whole";
    // Day 31, set 1 is still copied from day 1, set 1.
    EXPECT_EQ(s.fs.read(dayPath(31, 1)), fixtureDay(1, 1));
}
}  // namespace
}  // namespace ltc::menu
