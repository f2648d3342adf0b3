// The record editor's caret stops, typing and key map on a small form built
// here: a frame of box lines, fields between them, a labelled line, a date
// line, a stretch of protected lines and lines without any field marker.
#include "record/core/KeyMap.h"
#include "record/core/Blocks.h"

#include <gtest/gtest.h>
#include <random>

#include "ScriptedRecordHost.h"
#include "platform/core/VbKeys.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"

namespace ltc::record {
namespace {

using namespace test;

// The CaretStop table lists 179 among the characters that are never a caret stop, so every bar
// column in the form is protected.
constexpr char kBar = char(179);  // a field marker of the frame
constexpr char kBox = char(196);  // a box line

// Offsets are zero-based, with 82 bytes per line (80 columns plus CR LF). For example, at(2, 4) =
// 82 + 3 = 85, which is the "forward from the top" result, and at(830, 80) = 829 × 82 + 79 =
// 68057, which is the forward limit in the SkipProt table.
long at(int line1, int col1) { return recordOffset(line1, col1); }

// Overwrites in place without inserting, so the record keeps its length and later lines keep their
// offsets. The value must fit inside the line it starts on.
void put(std::string& text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(at(line1, col1)), value.size(), value);
}

// Every line: a bar at columns 1, 41 and 80 and blanks between; special
// lines as noted.
std::string formTemplate() {
    // Bars at indexes 0, 40 and 79 are columns 1, 41 and 80, giving two fields: columns 2-40 and
    // 42-79.
    std::string line(80, ' ');
    line[0] = line[40] = line[79] = kBar;
    line += "\r\n";
    std::string t;
    // Every line gets the same 82 bytes, so each line starts at (n - 1) × 82.
    for (int n = 1; n <= kLineCount; ++n) t += line;
    // "Name:" fills columns 10-14. SkipProt steps over it from column 10 to 15, and typing on it
    // writes at column 15.
    put(t, 30, 10, "Name:");                                  // a label inside the first field
    // Also covers the bar at column 41. Only the bar at column 80 survives, which ends the
    // ten-position field.
    put(t, 39, 1, std::string(69, kBox));                     // a field only at columns 70-79
    put(t, 40, 1, std::string(80, kBox));                     // two protected lines
    put(t, 41, 1, std::string(80, kBox));
    put(t, 42, 1, std::string(41, kBox));                     // its field starts at column 42
    put(t, 45, 1, std::string(80, ' '));                      // two lines without markers
    put(t, 46, 1, std::string(80, ' '));
    // The template's dashes at columns 4 and 7 are labels. Insert and Delete on the date stop
    // short of them, so only "12" shifts.
    put(t, 100, 2, "  -  -  ");                               // a dated entry line
    put(t, 831, 1, std::string(80, kBox));                    // the closing box line
    return t;
}

// Only blanks of the template are filled, so every label and box character stays identical between
// template and record.
std::string formRecord() {
    std::string r = formTemplate();
    // "ABCDEFGH" fills columns 2-9, ending right before the label at column 10. The Delete and
    // Insert rows use this stretch.
    put(r, 30, 2, "ABCDEFGH");
    put(r, 30, 15, "JONES");
    put(r, 100, 2, "12-01-26");
    // The period lands at column 21, which the "Delete on a period" row targets.
    put(r, 101, 20, "4.5");
    return r;
}

class Editor : public ::testing::Test {
protected:
    // The template lives in the state and the record in the host. The code compares the two
    // position by position to find caret stops.
    void SetUp() override {
        s.TmplText = formTemplate();
        host.setEditorText(formRecord());
        // "-" is the marker the key table uses for a label that no key touched.
        host.label1 = "-";
    }
    // Places the selection start at p with one character selected.
    void caretAt(long p) {
        host.setSelStart(int(p));
        host.setSelLength(1);
    }
    // Each character goes through KeyPress, which takes the key by reference.
    void type(const std::string& chars) {
        for (char c : chars) {
            int k = (unsigned char)c;
            KeyPress(s, host, k);
            // A zero means KeyPress consumed the key, so the host's own typing never adds a second
            // character.
            EXPECT_EQ(k, 0);
        }
    }
    RecordState s;
    ScriptedRecordHost host{20};
};

// The first template position is blank and the second holds a label. The record is four copies of
// the tested byte.
TEST(CaretStop, TemplateBlankAndRecordTextCharacter) {
    const std::string tmpl = " x  ";
    struct Case {
        unsigned char rec;
        bool stop;
    } cases[] = {{' ', true}, {'A', true}, {127, true}, {128, true}, {221, true}, {222, true}, {249, true},
                 {251, true}, {254, true}, {31, false}, {129, false}, {179, false}, {196, false}, {255, false},
                 {'\r', false}};
    // The same byte is checked at a blank and at a label position of the template.
    for (const Case& c : cases) {
        const std::string rec(4, char(c.rec));
        EXPECT_EQ(isCaretStop(rec, tmpl, 0), c.stop) << int(c.rec);
        // A non-blank template position wins over any record byte, including plain letters.
        EXPECT_FALSE(isCaretStop(rec, tmpl, 1)) << "a label in the template protects " << int(c.rec);
    }
    // Offset 2 of a two-byte record lies past the end and counts as no stop.
    EXPECT_FALSE(isCaretStop("  ", "  ", 2)) << "past the end";
    // A template shorter than the record also gives no stop, even where the record has room.
    EXPECT_FALSE(isCaretStop("    ", "  ", 3)) << "past the template's end";
}

TEST_F(Editor, SkipProtWindow) {
    // Each case gives the starting caret, the signed step and the CaretTo that SkipProt must
    // report.
    struct Case {
        const char* what;
        long from;
        long step;
        long to;
    } cases[] = {
        {"a caret stop stays", at(30, 5), 0, at(30, 5)},
        {"step 0 counts as +1", at(30, 41), 0, at(30, 42)},
        {"Right off a field's end into the next field", at(30, 41), 1, at(30, 42)},
        {"the label is skipped", at(30, 10), 1, at(30, 15)},
        {"Up onto a protected position lands 71 before", at(42, 5), -82, at(42, 5) - 71},
        {"Down tries one line further, then lands 93 after", at(39, 5), 82, at(39, 5) + 93},
        {"Down finds a caret stop a line further", at(41, 50), 82, at(42, 50)},
        {"Left near the top lands on line 2 column 5", at(2, 14) - 1, -1, 86},
        {"no scan starts before line 2 column 4", 0, -1, 86},
        {"forward from the top starts at line 2 column 4", 0, 1, 85},
        {"backward across a protected stretch", at(42, 41), -1, at(42, 41) - 71},
        {"the forward limit: nothing after line 830", at(830, 80), 1, 68057},
        {"Down snaps to the requirements' column", at(15, 30), 82, at(15, 11)},
        {"Down snaps to the tube-feeding column", at(21, 60), 82, at(21, 10)},
        {"Right does not snap", at(15, 30), 1, at(15, 30)},
    };
    // The caret is reset for every case, so one case's result never becomes the next one's start.
    for (const Case& c : cases) {
        caretAt(c.from);
        // SkipProt reads its step from DateOk. Steps of ±82 act as Up and Down, steps of ±1 as
        // Right and Left, and 0 is taken as +1.
        s.DateOk = c.step;
        SkipProt(s, host);
        EXPECT_EQ(s.CaretTo, c.to) << c.what;
    }
}

TEST_F(Editor, TypingReplacesCaretStopsOnlyAndDropsWhatFindsNone) {
    caretAt(at(39, 70));
    type("ABCDEFGHIJKL");
    std::string want = formRecord();
    put(want, 39, 70, "ABCDEFGHIJ");
    // K finds no caret stop within reach and is dropped; L takes the next one.
    put(want, 42, 42, "L");
    EXPECT_EQ(host.editorText(), want);
    // The caret ends one position past the L, on the next stop.
    EXPECT_EQ(host.selStart(), at(42, 43));
    // One edited character is enough to mark the record changed.
    EXPECT_EQ(s.Dirty, 1);
}

// The editor's one move for a typed character (the write and the caret on
// the next stop) against the three steps it stands for, key by key, from
// carets anywhere on the form: protected lines, field ends, labels, the
// record's last lines.
TEST(Typing, OneMoveOfTheEditorIsTheThreeSteps) {
    // Sends overtype straight to RecordHost's version instead of ScriptedRecordHost's. The two
    // hosts are then fed identical keys and must agree on everything afterwards.
    struct StepByStep : ScriptedRecordHost {
        using ScriptedRecordHost::ScriptedRecordHost;
        void overtype(int offset, std::string_view bytes, int next) override {
            RecordHost::overtype(offset, bytes, next);
        }
    };
    RecordState one, steps;
    one.TmplText = steps.TmplText = formTemplate();
    ScriptedRecordHost oneHost(20);
    StepByStep stepsHost(20);
    oneHost.setEditorText(formRecord());
    stepsHost.setEditorText(formRecord());
    // A fixed seed replays the same 3000 keys on every run.
    std::mt19937 rng(4711);
    for (int i = 0; i < 3000; ++i) {
        if (i % 7 == 0) {
            const int p = i % 21 == 0 ? int(at(826, 1) + rng() % (6 * kLineLength)) : int(rng() % kRecordBytes);
            oneHost.setSelStart(p);
            stepsHost.setSelStart(p);
        }
        // Codes 32-126 are the printable ASCII range. b is a separate copy because KeyPress may
        // zero its argument.
        int a = 32 + int(rng() % 95), b = a;
        KeyPress(one, oneHost, a);
        KeyPress(steps, stepsHost, b);
        // Stops at the first key where the two paths differ, reporting that key's index.
        ASSERT_EQ(oneHost.editorText(), stepsHost.editorText()) << "key " << i;
        ASSERT_EQ(oneHost.model.caret(), stepsHost.model.caret()) << "key " << i;
        ASSERT_EQ(oneHost.model.anchor(), stepsHost.model.anchor()) << "key " << i;
        ASSERT_EQ(oneHost.firstVisibleLine(), stepsHost.firstVisibleLine()) << "key " << i;
        ASSERT_EQ(one.CaretTo, steps.CaretTo) << "key " << i;
        ASSERT_EQ(one.CaretPos, steps.CaretPos) << "key " << i;
        ASSERT_EQ(one.CaretScan, steps.CaretScan) << "key " << i;
        ASSERT_EQ(one.Dirty, steps.Dirty) << "key " << i;
    }
    // Guards against a run where no key ever wrote anything, which would make the comparisons
    // above empty.
    EXPECT_NE(oneHost.editorText(), formRecord());  // it typed
}

TEST_F(Editor, TypingOnAProtectedPositionWritesTheNextCaretStop) {
    // Column 11 is inside "Name:". The Z goes to column 15 and replaces the J of JONES.
    caretAt(at(30, 11));  // inside the label
    type("Z");
    std::string want = formRecord();
    put(want, 30, 15, "Z");
    EXPECT_EQ(host.editorText(), want);
}

TEST_F(Editor, TypingWhileReadOnlyOrAScratchPadRunsChangesNothing) {
    // Each mode starts from a fresh fixture and state, so the first mode's outcome cannot leak
    // into the second.
    for (int mode = 0; mode < 2; ++mode) {
        SetUp();
        s = RecordState{};
        s.TmplText = formTemplate();
        // The two blocking conditions are read-only mode and HoldState 144.
        if (mode == 0) s.ReadOnly = true;
        else s.HoldState = 144;
        caretAt(at(30, 2));
        type("xy");
        if (mode == 0) {
            // In read-only mode, Insert and Delete are tried as well, since they edit without
            // KeyPress.
            int ins = vbKeyInsert, del = vbKeyDelete, shift = 0;
            KeyDown(s, host, ins, shift);
            caretAt(at(30, 2));
            // KeyDown may rewrite shift through its reference, so it is zeroed again before the
            // Delete.
            shift = 0;
            KeyDown(s, host, del, shift);
        }
        EXPECT_EQ(host.editorText(), formRecord()) << mode;
        if (mode == 0) {
            // Dirty is checked only in read-only mode.
            EXPECT_EQ(s.Dirty, 0);
        }
    }
}

TEST_F(Editor, OnlyPrintableCharactersType) {
    // These codes are zeroed like printable keys, yet the text stays unchanged. Bytes 127 and 200
    // are not typed even though the template and record would allow them.
    for (int c : {1, 8, 9, 13, 27, 127, 200}) {
        caretAt(at(30, 20));
        KeyPress(s, host, c);
        EXPECT_EQ(c, 0);
    }
    EXPECT_EQ(host.editorText(), formRecord());
}

// One KeyDown, optionally followed by the editor's own caret move and a KeyUp, plus everything
// that must hold afterwards.
struct KeyRow {
    const char* what;
    int key, shift;
    long curLine;     // as last recorded
    long caret;
    int loadState = 0;
    int holdState = 0;
    long viewMove = -1;  // where the editor's own handling of a passed-on key puts the caret
    // When set, a KeyUp with the original key and shift follows.
    bool keyUp = false;
    // out
    int wantKey, wantShift;
    long wantCaret;
    long wantCurLine;
    const char* wantLabel1;  // "-": untouched
    int wantLoadState;
    // Tab rows expect 1 and Shift+Tab rows -1, the direction SkipProt later reads.
    long wantDateOk;
    // Overwrites on formRecord that make up the expected text. For example, Delete at (30, 3)
    // shifts "DEFGH" left and blanks column 9, just before the label.
    std::vector<std::pair<long, std::string>> edits{};  // offset, bytes
};

TEST_F(Editor, KeysTable) {
    const int Enter = vbKeyReturn, Tab = vbKeyTab, Del = vbKeyDelete, Ins = vbKeyInsert;
    // A row with wantLoadState -3 makes the next KeyUp do nothing: the "key-up after -3" row shows
    // a Home that then stays at column 1.
    const KeyRow rows[] = {
        {"Enter on 60 then Down", Enter, 0, 60, at(60, 5), 0, 0, -1, false, 0, 0, at(61, 5), 61, "61 ", 0, 0},
        {"Enter on 155 moves down from one left", Enter, 0, 155, at(155, 5), 0, 0, -1, false, 0, 0, at(156, 4), 156,
         "156", 0, 0},
        {"Enter on 8: the diet message, nothing moves", Enter, 0, 8, at(8, 5), 0, 0, -1, false, 0, 0, at(8, 5), 8, "-",
         0, 0},
        {"Enter takes the caret line first: on 8 after a Tab from 30", Enter, 0, 30, at(8, 5), 0, 0, -1, false, 0, 0,
         at(8, 5), 8, "-", 0, 0},
        {"Down on 72: two moves to line 76", vbKeyDown, 0, 72, at(72, 5), 0, 0, -1, false, 0, 0, at(76, 5), 76, "76 ",
         0, 0},
        {"Up on 72: two lines up, then one more", vbKeyUp, 0, 72, at(72, 5), 0, 0, -1, false, 0, 0, at(69, 5), 69,
         "69 ", 0, 0},
        {"Backspace only moves left", vbKeyBack, 0, 29, at(30, 5), 0, 0, -1, false, 0, 0, at(30, 4), 30, "-", 0, 0},
        {"Right across a marker", vbKeyRight, 0, 30, at(30, 40), 0, 0, -1, false, 0, 0, at(30, 42), 30, "-", 0, 0},
        {"Tab to after the next marker", Tab, 0, 29, at(30, 5), 0, 0, -1, false, 0, 0, at(30, 42), 29, "-", 0, 1},
        {"Tab without a marker: first position of the next line", Tab, 0, 29, at(45, 5), 0, 0, -1, false, 0, 0,
         at(46, 1), 29, "-", 0, 1},
        {"Shift+Tab to after the previous marker", Tab, 1, 29, at(30, 45), 0, 0, -1, false, 0, 1, at(30, 42), 29, "-",
         0, -1},
        {"Shift+Tab at most 84 back", Tab, 1, 29, at(46, 10), 0, 0, -1, false, 0, 1, at(46, 10) - 84, 29, "-", 0, -1},
        {"Shift+Tab never below 1", Tab, 1, 29, 5, 0, 0, -1, false, 0, 1, 1, 29, "-", 0, -1},
        {"Delete with Shift does nothing", Del, 1, 30, at(30, 3), 0, 0, -1, false, 0, 0, at(30, 3), 30, "-", 0, 0},
        {"Delete inside the field stops at the label", Del, 0, 30, at(30, 3), 0, 0, -1, false, 0, 0, at(30, 3), 30, "30",
         -3, 0, {{at(30, 3), "CDEFGH "}}},
        {"Insert inside the field stops at the label", Ins, 0, 30, at(30, 3), 0, 0, -1, false, 0, 0, at(30, 3), 30, "30",
         -3, 0, {{at(30, 3), " BCDEFG"}}},
        {"Insert before a date's dash", Ins, 0, 100, at(100, 2), 0, 0, -1, false, 0, 0, at(100, 2), 100, "100", -3, 0,
         {{at(100, 2), " 1"}}},
        {"Delete before a date's dash", Del, 0, 100, at(100, 5), 0, 0, -1, false, 0, 0, at(100, 5), 100, "100", -3, 0,
         {{at(100, 5), "1 "}}},
        {"Delete on a period", Del, 0, 101, at(101, 21), 0, 0, -1, false, 0, 0, at(101, 21), 101, "101", -3, 0},
        {"Delete on a marker", Del, 0, 30, at(30, 41), 0, 0, -1, false, 0, 0, at(30, 41), 30, "30", -3, 0},
        {"Delete's key-up is swallowed", Del, 0, 30, at(30, 25), 0, 0, -1, true, 0, 0, at(30, 25), 30, "30", 0, 0},
        {"Home goes to column 2", vbKeyHome, 0, 30, at(30, 20), 0, 0, at(30, 1), true, vbKeyHome, 0, at(30, 2), 30,
         "-", 0, 0},
        {"End goes to column 79", vbKeyEnd, 0, 30, at(30, 20), 0, 0, at(30, 81), true, vbKeyEnd, 0, at(30, 79), 30,
         "-", 0, 0},
        {"PgUp shows the new line", vbKeyPageUp, 0, 30, at(30, 20), 0, 0, at(12, 20), true, vbKeyPageUp, 0,
         at(12, 20), 12, "12 ", 0, 0},
        {"a key-up after -3 is swallowed", vbKeyHome, 0, 30, at(30, 20), -3, 0, at(30, 1), true, vbKeyHome, 0,
         at(30, 1), 30, "-", 0, 0},
        {"no key-up work while a scratch pad runs", vbKeyHome, 0, 30, at(30, 20), 0, 144, at(30, 1), true, vbKeyHome,
         0, at(30, 1), 30, "-", 0, 0},
        {"F2 jumps to the first free weight line and skips its key-up", 113, 0, 30, at(30, 20), 0, 0, -1, false, 0, 0,
         at(75, 2), 75, "75 ", -3, 0},
        {"F1 jumps to the care plan", 112, 0, 30, at(30, 20), 0, 0, -1, false, 0, 0, at(28, 2), 28, "28 ", 0, 0},
        {"Ctrl+F7 is taken by code", 118, 2, 30, at(30, 20), 0, 0, -1, false, 0, 2, at(30, 20), 30, "-", 0, 0},
        {"Ctrl+F6 is taken after the snapshot", 117, 2, 30, at(30, 20), 0, 0, -1, false, 0, 0, at(30, 20), 29, "-", 0,
         0},
        {"Ctrl+Delete outside every block is taken and deletes nothing", Del, 2, 33, at(33, 3), 0, 0, -1, false, 0, 0,
         at(33, 3), 33, "-", -3, 0},
        {"a letter is passed on", vbKeyA, 0, 30, at(30, 3), 0, 0, -1, false, vbKeyA, 0, at(30, 3), 30, "-", 0, 0},
        {"a capital letter is passed on", vbKeyZ, 1, 30, at(30, 3), 0, 0, -1, false, vbKeyZ, 1, at(30, 3), 30, "-", 0,
         0},
        {"a digit is passed on", vbKey7, 0, 30, at(30, 3), 0, 0, -1, false, vbKey7, 0, at(30, 3), 30, "-", 0, 0},
        {"a blank is passed on", vbKeySpace, 0, 30, at(30, 3), 0, 0, -1, false, vbKeySpace, 0, at(30, 3), 30, "-", 0,
         0},
        {"Enter on 20 is taken whole", Enter, 0, 20, at(20, 10), 0, 0, -1, false, 0, 0, at(20, 10), 20, "-", 0, 0},
        {"Enter on 80 is taken by code", Enter, 0, 80, at(80, 10), 0, 0, -1, false, 0, 0, at(80, 10), 80, "-", 0, 0},
        {"Ctrl+Alt+3 is taken and skips its key-up", vbKey3, 6, 30, at(30, 20), 0, 0, -1, false, 0, 0, at(30, 20), 30,
         "-", -3, 0},
    };
    // SetUp and a new RecordState for every row keep each row's key from affecting the next.
    for (const KeyRow& r : rows) {
        SetUp();
        s = RecordState{};
        s.TmplText = formTemplate();
        s.CurLine = r.curLine;
        s.LoadState = r.loadState;
        s.HoldState = r.holdState;
        caretAt(r.caret);
        int key = r.key, shift = r.shift;
        EXPECT_EQ(KeyDown(s, host, key, shift), KeyOutcome::Done) << r.what;
        // The editor's own move is applied only when KeyDown passed the key on. Consumed keys
        // leave the caret where KeyDown put it.
        if (key != 0 && r.viewMove >= 0) host.setSelStart(int(r.viewMove));
        // KeyUp gets the key as pressed, not the value KeyDown may have zeroed.
        if (r.keyUp) KeyUp(s, host, r.key, r.shift);
        EXPECT_EQ(key, r.wantKey) << r.what;
        EXPECT_EQ(shift, r.wantShift) << r.what;
        EXPECT_EQ(host.selStart(), r.wantCaret) << r.what;
        EXPECT_EQ(s.CurLine, r.wantCurLine) << r.what;
        EXPECT_EQ(host.label1, r.wantLabel1) << r.what;
        EXPECT_EQ(s.LoadState, r.wantLoadState) << r.what;
        EXPECT_EQ(s.DateOk, r.wantDateOk) << r.what;
        std::string want = formRecord();
        // Structured bindings walk the (offset, bytes) pairs, applying each as a same-length
        // overwrite.
        for (const auto& [offset, bytes] : r.edits) want.replace(std::size_t(offset), bytes.size(), bytes);
        EXPECT_EQ(host.editorText(), want) << r.what;
    }
}

TEST_F(Editor, EnterOnTheDietLineShowsTheMessage) {
    s.CurLine = 8;
    caretAt(at(8, 5));
    int key = vbKeyReturn, shift = 0;
    KeyDown(s, host, key, shift);
    ASSERT_EQ(host.boxes.texts().size(), 1u);
    EXPECT_EQ(host.boxes.texts()[0], " Use Admission Program to Enter Diets (F3 from Roster). ");
}

TEST_F(Editor, ASimulatedF4LeavesBothWordsZero) {
    s.SimKey = 115;
    s.SimShift = 0;
    // SimKey and SimShift are passed by reference, so KeyDown clears the state's words themselves.
    EXPECT_EQ(KeyDown(s, host, s.SimKey, s.SimShift), KeyOutcome::Done);
    EXPECT_EQ(s.SimKey, 0);
    EXPECT_EQ(s.SimShift, 0);
    s.SimKey = vbKeyV;
    // Even a Ctrl+V press leaves both words at zero afterwards.
    s.SimShift = vbCtrlMask;
    KeyDown(s, host, s.SimKey, s.SimShift);
    EXPECT_EQ(s.SimKey, 0);
    EXPECT_EQ(s.SimShift, 0);
}

TEST_F(Editor, EscAndAltXEndWithTheSave) {
    // A shift value of 4 is the Alt mask. Escape ends the session with or without Shift.
    for (auto [key, shift] : {std::pair{vbKeyEscape, 0}, {vbKeyEscape, 1}, {vbKeyX, 4}}) {
        int k = key, sh = shift;
        EXPECT_EQ(KeyDown(s, host, k, sh), KeyOutcome::End);
        EXPECT_EQ(k, 0);
    }
    int k = vbKeyX, sh = 0;
    // Plain X without Alt is an ordinary key and does not end the session.
    EXPECT_EQ(KeyDown(s, host, k, sh), KeyOutcome::Done);
}

TEST_F(Editor, ClickLeavesTheCaretAndLineOneGoesToTheFirstField) {
    caretAt(at(30, 12));
    // A click on a field line keeps the caret there and records the line as current.
    RichTextBox1_Click(s, host);
    EXPECT_EQ(host.selStart(), at(30, 12));
    EXPECT_EQ(s.CurLine, 30);
    caretAt(at(1, 30));
    RichTextBox1_Click(s, host);
    EXPECT_EQ(host.selStart(), at(20, 10));
    EXPECT_EQ(host.label1, "20");
}

TEST_F(Editor, RandomKeysAndClicksKeepTheShape) {
    // A fixed seed makes any shape failure reproducible.
    std::mt19937 rng(20261216);
    const int keys[] = {vbKeyBack,   vbKeyTab,    vbKeyReturn, vbKeyPageUp, vbKeyPageDown, vbKeyEnd,
                        vbKeyHome,   vbKeyLeft,   vbKeyUp,     vbKeyRight,  vbKeyDown,     vbKeyInsert,
                        vbKeyDelete, vbKeyA,      vbKeyD,      vbKeyI,      vbKeyV,        vbKeyX,
                        vbKey5,      112,         118,         123};
    for (int i = 0; i < 4000; ++i) {
        // Out of ten draws, one is a click, three are KeyPress with any byte 0-255, and six are a
        // KeyDown/KeyUp pair.
        const int what = int(rng() % 10);
        if (what == 0) {
            host.setSelStart(int(rng() % kRecordBytes));
            RichTextBox1_Click(s, host);
        } else if (what < 4) {
            int c = int(rng() % 256);
            KeyPress(s, host, c);
        } else {
            int key = keys[rng() % std::size(keys)];
            // Values 0-7 cover every combination of the Shift, Ctrl and Alt masks.
            int shift = int(rng() % 8);
            if (key == vbKeyX && shift == vbAltMask) continue;  // the exit has its own test
            // The resident switch saves and reloads from the station: its own tests.
            if ((key == vbKeyLeft || key == vbKeyRight) && shift == vbCtrlMask) continue;
            // Kept because KeyDown may zero key, and KeyUp must receive the key that was pressed.
            const int pressed = key;
            KeyDown(s, host, key, shift);
            // What the editor itself does with a key passed on: move the caret.
            if (key != 0) host.setSelStart(int(rng() % kRecordBytes));
            KeyUp(s, host, pressed, shift);
        }
    }
    const std::string& t = host.editorText();
    // No key or click may grow or shrink the record.
    ASSERT_EQ(t.size(), std::size_t(kRecordBytes));
    for (int n = 1; n <= kLineCount; ++n) {
        const std::string line = recordLine(t, n);
        // Each line must hold exactly 80 columns, then CR LF, with no line break anywhere inside
        // those columns.
        EXPECT_EQ(line.substr(80), "\r\n") << n;
        EXPECT_EQ(line.find_first_of("\r\n"), 80u) << n;
    }
    // The template's labels and box lines are where they were, but for a
    // block's entry lines, which Ctrl+Insert, Ctrl+Delete and the scroll move.
    const std::string before = formRecord();
    for (std::size_t p = 0; p < before.size(); ++p) {
        // Offset to line number: p = 68057 gives 68057 / 82 + 1 = 830.
        const long line = long(p) / kLineLength + 1;
        // Entry lines of a block that contains this line are skipped, because Ctrl+Insert,
        // Ctrl+Delete and scrolling move them.
        if (GetBlk(s, line) && line >= firstEntryLine(s.BlkStart)) continue;
        // Only positions where the template is non-blank are compared, since typing may change
        // every blank one.
        if (s.TmplText[p] != ' ') {
            ASSERT_EQ(t[p], before[p]) << p;
        }
    }
}

}  // namespace
}  // namespace ltc::record
