// The menu grid's key map on a fixture day: where typed characters land,
// insert and overtype, Backspace, field delete, Tab, Enter, Insert, the
// Ctrl+arrow moves and the keys that must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/GridEditor.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Fields.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {
namespace {

// Each line is 224 visible bytes plus CR LF, so offsets step by 226 per line; for example, ofs(5,
// 19) = 226 * 4 + 18 = 922.
constexpr int kLine = 226;
// The separator byte, written at columns 14, 44, ..., 224 of every menu line.
const char kSep = char(179);
// The byte that fills a whole rule line.
const char kRule = char(196);

// Caret offset before column col1 of line line1 (both 1-based).
int ofs(int line1, int col1) { return kLine * (line1 - 1) + (col1 - 1); }

// Overwrites v.size() bytes from 1-based column col1 and never inserts, so the line keeps its
// length; put(l, 6, "JUICE") fills columns 6-10.
std::string put(std::string line, int col1, const std::string& v) {
    line.replace(static_cast<std::size_t>(col1 - 1), v.size(), v);
    return line;
}

// A menu line: meal letter in column 2, category in 6-13, separators at 14,
// 44, ..., 224, item number and text of each diet column.
std::string menuLineOf(char meal, const std::string& cat, const std::vector<std::string>& texts = {}) {
    // 224 blank bytes; the CR LF added on return brings the line to kLine.
    std::string l(224, ' ');
    // Index 1 is column 2, the column the mask closes on menu lines.
    l[1] = meal;
    l = put(l, 6, cat);
    // c = 0..7 writes indices 13, 43, ..., 223, so column 224, the last visible one, is also a
    // separator and each field runs from column 15 + 30c to 43 + 30c.
    for (int c = 0; c < 8; ++c) l[static_cast<std::size_t>(13 + 30 * c)] = kSep;
    // Text starts at column 19 + 30c, four columns into its field, so columns 15-18 of each field
    // stay blank.
    for (std::size_t c = 0; c < texts.size(); ++c) l = put(l, 19 + 30 * static_cast<int>(c), texts[c]);
    return l + "\r\n";
}

// A rule line has no separators or open columns, so typing and moves must pass over it whole.
std::string ruleLine() { return std::string(224, kRule) + "\r\n"; }

// 130 lines: a title, a header, rules on 3, 10, 45, and menu lines between.
std::string fixtureDay() {
    return test::menuDayText([](int n) {
        if (n == 1) return put(std::string(224, ' '), 2, "MAPLE GROVE  DAY 1");
        if (n == 3 || n == 10 || n == 45) return ruleLine();
        if (n == 5) return menuLineOf('B', "JUICE", {"ORANGE JUICE", "APPLE JUICE"});
        return menuLineOf('B', n % 2 ? "ENTREE" : "STARCH", {"ITEM" + std::to_string(n)});
    });
}

// Template line 6 with columns 6-13 blank: open everywhere but column 2 and
// the separators.
std::string fixtureMask() { return menuLineOf('B', ""); }

// Every line still ends in CR LF at its place.
bool lineLengthsOk(const std::string& t) {
    for (int n = 1; n <= 130; ++n)
        if (t.compare(static_cast<std::size_t>(226 * n - 2), 2, "\r\n") != 0) return false;
    return true;
}

// Members are built in declaration order, so st and host exist before editor binds to them, and
// model refers to the host's model that the editor edits.
struct Grid {
    MenuState st;
    test::ScriptedMenuHost host{"mealplot"};
    FixedEditModel& model = host.model;
    GridEditor editor{st, host};
    // The model and st.MenuText start from the same string; every key test then checks that they
    // still match.
    Grid() {
        st.MenuText = fixtureDay();
        st.FieldMask = fixtureMask();
        st.GridDay = "5";
        st.GridSet = "2";
        st.Caption = " Menu for Menu Day:5   Set:2   c:\\qmt\\menu\\smenu4\\M5T2.4";
        model.setVisibleRows(26);
        model.setText(st.MenuText);
    }
    // One key as the view hands it over: key-down, the view's own caret move
    // for what key-down left, the typed character, key-up.
    void key(int keyCode, int shift, int ascii) {
        // KeyDown takes the code by reference and sets it to 0 to swallow a key, so a copy is
        // passed and the original keyCode is kept for KeyUp.
        int code = keyCode;
        editor.KeyDown(code, shift);
        // The view's own caret move is modelled only for unshifted Left, and only when KeyDown
        // left the code as Left; the caret then steps back one byte.
        if (code == vbKeyLeft && shift == 0) model.setSelStart(model.SelStart() - 1);
        // An ascii of -1 stands for keys that bring no character, such as Delete, Insert and the
        // arrows, so KeyPress is skipped for them.
        if (ascii >= 0) {
            int a = ascii;
            // KeyPress may likewise set the character to 0 to swallow it.
            editor.KeyPress(a);
        }
        // KeyUp gets the original key code even when KeyDown zeroed its copy.
        editor.KeyUp(keyCode, shift);
    }
    // Lowercase letters become their uppercase key code by subtracting 32 ('x' gives 88); the
    // character passed to KeyPress stays as typed.
    void type(char ch) { key(static_cast<unsigned char>(ch) >= 'a' ? ch - 32 : ch, 0, static_cast<unsigned char>(ch)); }
};

// One key scenario: the start caret offset, the InsMode value, the keys sent, the expected text
// and caret, and the expected Dirty flag.
struct KeyCase {
    const char* name;
    int caret;
    int insMode;
    std::function<void(Grid&)> keys;
    // The expected text, made from the fixture day.
    std::function<std::string(std::string)> expect;
    int caretAfter;
    int dirty;  // Dirty afterwards: typing and Backspace set it even when nothing moves
};

// The offset form of put: it overwrites v.size() bytes of the whole text and keeps its length.
std::string at(std::string t, int offset, const std::string& v) {
    t.replace(static_cast<std::size_t>(offset), v.size(), v);
    return t;
}
// The expected text for cases where the text must not change.
std::string same(std::string t) { return t; }
// Takes n bytes of the unchanged day, used to build the expected text of a shifted field.
std::string field(const std::string& t, int offset, int n) { return t.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(n)); }

TEST(GridEditorKeys, BytesAndCaretAfterEachKey) {
    // Built once; each case gets a fresh Grid, so no case sees another's edits.
    const std::string day = fixtureDay();
    // Worked example for insert at ofs(5, 19): the field runs from column 15 to 43, so the 24
    // bytes in columns 19-42 move to 20-43, the old byte at 43 drops, and X fills 19. Delete at
    // column 21 pulls columns 22-43 into 21-42 and blanks 43.
    const KeyCase kCases[] = {
        {"typed character lands right of the caret", ofs(5, 19), 0, [](Grid& g) { g.type('X'); },
         [](std::string t) { return at(t, ofs(5, 19), "X"); }, ofs(5, 20), 1},
        {"last position of a field", ofs(5, 43), 0, [](Grid& g) { g.type('X'); },
         [](std::string t) { return at(t, ofs(5, 43), "X"); }, ofs(5, 44), 1},
        {"before a separator: the next field's first position", ofs(5, 44), 0, [](Grid& g) { g.type('Y'); },
         [](std::string t) { return at(t, ofs(5, 45), "Y"); }, ofs(5, 46), 1},
        {"end of a line: first open position of the next", ofs(5, 224), 0, [](Grid& g) { g.type('Z'); },
         [](std::string t) { return at(t, ofs(6, 1), "Z"); }, ofs(6, 2), 1},
        {"a rule line is passed over whole", ofs(9, 224), 0, [](Grid& g) { g.type('Q'); },
         [](std::string t) { return at(t, ofs(11, 1), "Q"); }, ofs(11, 2), 1},
        {"masked column 2 is passed over on a menu line", ofs(6, 2), 0, [](Grid& g) { g.type('7'); },
         [](std::string t) { return at(t, ofs(6, 3), "7"); }, ofs(6, 4), 1},
        {"lines 1-4 are free: column 2 takes the character", ofs(4, 2), 0, [](Grid& g) { g.type('L'); },
         [](std::string t) { return at(t, ofs(4, 2), "L"); }, ofs(4, 3), 1},
        {"no open position before the end of the text", ofs(130, 225), 0, [](Grid& g) { g.type('X'); }, same,
         ofs(130, 225), 1},
        {"insert: the rest of the field moves right, its last character drops", ofs(5, 19), 1,
         [](Grid& g) { g.type('X'); },
         [day](std::string t) { return at(t, ofs(5, 19), "X" + field(day, ofs(5, 19), 24)); }, ofs(5, 20), 1},
        {"insert at the second-to-last position shifts one", ofs(5, 42), 1,
         [](Grid& g) { g.type('X'); },
         [day](std::string t) { return at(t, ofs(5, 42), "X" + field(day, ofs(5, 42), 1)); }, ofs(5, 43), 1},
        {"insert at the last position overwrites", ofs(5, 43), 1, [](Grid& g) { g.type('X'); },
         [](std::string t) { return at(t, ofs(5, 43), "X"); }, ofs(5, 44), 1},
        {"insert on a free line moves nothing in a closed column", ofs(1, 2), 1, [](Grid& g) { g.type('X'); },
         [](std::string t) { return at(t, ofs(1, 2), "X"); }, ofs(1, 3), 1},
        {"backspace moves left over nothing open", ofs(5, 21), 0, [](Grid& g) { g.key(vbKeyBack, 0, 8); }, same,
         ofs(5, 20), 1},
        {"backspace from a field's start to the end of the field before", ofs(5, 45), 0,
         [](Grid& g) { g.key(vbKeyBack, 0, 8); }, same, ofs(5, 44), 1},
        {"backspace over the masked column 2 of a menu line", ofs(5, 4), 0,
         [](Grid& g) { g.key(vbKeyBack, 0, 8); }, same, ofs(5, 2), 1},
        {"backspace on line 4 passes only what is not printable", ofs(4, 4), 0,
         [](Grid& g) { g.key(vbKeyBack, 0, 8); }, same, ofs(4, 3), 1},
        {"backspace from a line's start to the end of the line before", ofs(6, 1), 0,
         [](Grid& g) { g.key(vbKeyBack, 0, 8); }, same, ofs(5, 224), 1},
        {"delete at a field's first position changes nothing", ofs(5, 15), 0,
         [](Grid& g) { g.key(vbKeyDelete, 0, -1); }, same, ofs(5, 15), 0},
        {"delete after the second character pulls the field left", ofs(5, 21), 0,
         [](Grid& g) { g.key(vbKeyDelete, 0, -1); },
         [day](std::string t) { return at(t, ofs(5, 21), field(day, ofs(5, 22), 22) + " "); }, ofs(5, 21), 1},
        {"delete before the field's last character blanks it", ofs(5, 43), 0,
         [](Grid& g) { g.key(vbKeyDelete, 0, -1); }, [](std::string t) { return at(t, ofs(5, 43), " "); },
         ofs(5, 43), 1},
        {"delete at the end of a field changes nothing", ofs(5, 44), 0,
         [](Grid& g) { g.key(vbKeyDelete, 0, -1); }, same, ofs(5, 44), 0},
        {"delete at a line's start changes nothing", ofs(6, 1), 0, [](Grid& g) { g.key(vbKeyDelete, 0, -1); },
         same, ofs(6, 1), 0},
        {"shift+delete is swallowed", ofs(5, 21), 0, [](Grid& g) { g.key(vbKeyDelete, vbShiftMask, -1); },
         same, ofs(5, 21), 0},
        {"tab from inside a field to the next field", ofs(5, 20), 0, [](Grid& g) { g.key(vbKeyTab, 0, 9); },
         same, ofs(5, 45), 0},
        {"tab just before a separator stays", ofs(5, 44), 0, [](Grid& g) { g.key(vbKeyTab, 0, 9); }, same,
         ofs(5, 44), 0},
        {"shift+tab inside a field goes to its start", ofs(5, 20), 0,
         [](Grid& g) { g.key(vbKeyTab, vbShiftMask, 9); }, same, ofs(5, 15), 0},
        {"shift+tab at a field's start goes to the field before", ofs(5, 45), 0,
         [](Grid& g) { g.key(vbKeyTab, vbShiftMask, 9); }, same, ofs(5, 15), 0},
        {"shift+tab at the first field goes to the line before", ofs(5, 15), 0,
         [](Grid& g) { g.key(vbKeyTab, vbShiftMask, 9); }, same, ofs(4, 225), 0},
        {"shift+tab near the top of the text stops at its start", 3, 0,
         [](Grid& g) { g.key(vbKeyTab, vbShiftMask, 9); }, same, 3, 0},
        {"enter goes to column 2 of the next line", ofs(5, 100), 0, [](Grid& g) { g.key(vbKeyReturn, 0, 13); },
         same, ofs(6, 2), 0},
        {"enter on line 130 goes to the end of the text", ofs(130, 10), 0,
         [](Grid& g) { g.key(vbKeyReturn, 0, 13); }, same, 130 * kLine, 0},
        {"escape and ctrl+letters type nothing", ofs(5, 19), 0,
         [](Grid& g) {
             // Escape (27), Ctrl+A (1) and Ctrl+V (22) each go through a full key; none may type,
             // move the caret or set Dirty.
             g.key(vbKeyEscape, 0, 27);
             g.key(vbKeyA, vbCtrlMask, 1);
             g.key(vbKeyV, vbCtrlMask, 22);
         },
         same, ofs(5, 19), 0},
    };
    for (const auto& c : kCases) {
        // Puts the case name on any failure inside this iteration.
        SCOPED_TRACE(c.name);
        Grid g;
        // The editor reads st.InsMode while handling the key, so it is set before any key is sent.
        g.st.InsMode = c.insMode;
        g.model.setSelStart(c.caret);
        c.keys(g);
        // Applies the case's edit to the untouched day.
        const std::string want = c.expect(day);
        EXPECT_EQ(g.model.text(), want);
        EXPECT_EQ(g.st.MenuText, g.model.text()) << "the working copy left the grid";
        EXPECT_EQ(g.model.SelStart(), c.caretAfter);
        // Typing and Backspace set Dirty even when they change no byte, as in the case at offset
        // ofs(130, 225); Delete, Tab and Enter leave it 0 when the text is unchanged.
        EXPECT_EQ(g.st.Dirty, c.dirty);
    }
}

// Sends only KeyPress, with no KeyDown, to show that the swallowing happens there.
TEST(GridEditorKeys, SwallowedCharactersLeaveDirtyAlone) {
    Grid g;
    g.model.setSelStart(ofs(5, 19));
    // Escape, Ctrl+A, Ctrl+V and DEL each must come back zeroed.
    for (int ascii : {27, 1, 22, 127}) {
        int a = ascii;
        g.editor.KeyPress(a);
        EXPECT_EQ(a, 0);
    }
    EXPECT_EQ(g.st.Dirty, 0);
    // Zeroed characters change no byte of the day.
    EXPECT_EQ(g.model.text(), fixtureDay());
}

// From column 42, A lands on 42 and B on 43, the field's last position; C skips the separator at
// 44 and lands on 45, and D lands on 46.
TEST(GridEditorKeys, TypingAWordAcrossASeparator) {
    Grid g;
    g.model.setSelStart(ofs(5, 42));
    for (char ch : std::string("ABCD")) g.type(ch);
    EXPECT_EQ(field(g.model.text(), ofs(5, 42), 5), std::string("AB") + kSep + "CD");
    EXPECT_EQ(g.st.MenuText, g.model.text());
    EXPECT_EQ(g.st.Dirty, 1);
}

// Insert without modifiers is swallowed: the code comes back 0, InsMode flips, and the first seven
// characters of the caption are swapped while the rest stays.
TEST(GridEditorKeys, InsertTogglesTheCaptionAndTheMode) {
    Grid g;
    const std::string before = g.st.Caption;
    int code = vbKeyInsert;
    g.editor.KeyDown(code, 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g.st.InsMode, 1);
    EXPECT_EQ(g.st.Caption, " INSERT" + before.substr(7));
    code = vbKeyInsert;
    g.editor.KeyDown(code, 0);
    EXPECT_EQ(g.st.InsMode, 0);
    EXPECT_EQ(g.st.Caption, "       " + before.substr(7));
    // With Ctrl the key is the widget's.
    code = vbKeyInsert;
    // With Ctrl held, the editor leaves both the code and InsMode untouched.
    g.editor.KeyDown(code, vbCtrlMask);
    EXPECT_EQ(code, vbKeyInsert);
    EXPECT_EQ(g.st.InsMode, 0);
}

TEST(GridEditorKeys, UpAndDownClearTheSearchAndGoOn) {
    Grid g;
    g.st.Boxes.Form1.Text8 = "BEEF";
    g.st.Boxes.Form1.Text9 = "12  BEEF STEW";
    g.st.ItemNo = 12;
    // SrchReset is reset before each key, so the check proves that both Up and Down set it.
    for (int k : {vbKeyUp, vbKeyDown}) {
        g.st.SrchReset = 0;
        int code = k;
        g.editor.KeyDown(code, 0);
        // Up and Down are not swallowed, so the widget still gets them.
        EXPECT_EQ(code, k) << "the widget still moves the caret";
        EXPECT_EQ(g.st.SrchReset, 1);
        EXPECT_TRUE(g.st.Boxes.Form1.Text8.empty());
        EXPECT_TRUE(g.st.Boxes.Form1.Text9.empty());
    }
    EXPECT_EQ(g.st.ItemNo, 12) << "the hit waits for the next re-spread";
    // The recorded calls are cleared, so only calls made by the KeyUp and MouseUp below are
    // compared.
    g.host.calls.clear();
    g.editor.KeyUp(vbKeyDown, 0);
    g.editor.KeyUp(vbKeyLeft, 0);
    g.editor.MouseUp(vbLeftButton, 0);
    // Down and the click mark the caret line (its number shown, the grid
    // focused); Left marks nothing.
    EXPECT_EQ(g.host.calls, (std::vector<std::string>{"boxes", "focusGrid", "boxes", "focusGrid"}));
}

// The grid on a station: day gridDay set gridSet of facility 4 loaded from
// its file, templates of every set, and an edit not yet saved.
struct StationGrid {
    // Members are built in order, so the fixture station, the state and the host exist before the
    // editor binds to st and host.
    test::FixtureStation fs;
    MenuState st = test::menuStationState();
    test::ScriptedMenuHost host;
    FixedEditModel& model = host.model;
    GridEditor editor{st, host};
    std::string dayFile;
    StationGrid(const std::string& gridDay, const std::string& gridSet) {
        // Every set 1-9 gets a template file holding the fixture day.
        for (int set = 1; set <= 9; ++set) fs.write("c:\\qmt\\menu\\stemp" + std::to_string(set) + ".4", fixtureDay());
        // Gives the setup folder a file; stored() later reads the settings file from that folder.
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");
        // For day 5, set 2 this is c:\qmt\menu\smenu4\M5T2.4.
        dayFile = "c:\\qmt\\menu\\smenu4\\M" + gridDay + "T" + gridSet + ".4";
        fs.write(dayFile, fixtureDay());
        st.Boxes.Form1.Text1 = gridDay;
        st.Boxes.Form1.Text2 = gridSet;
        // Both the settings write and the load must succeed before any key is tried.
        EXPECT_TRUE(putset(st, host.dialogs()));
        EXPECT_EQ(loadfil(st, host), LoadStatus::Loaded);
        model.setSelStart(ofs(5, 19));
        model.setSelLength(4);
        // The selection length of 4 matches the length of "EDIT", so the text keeps its length
        // while differing from the file.
        model.setSelText("EDIT");
        // The working copy and Dirty are set as a typed edit would leave them, so the Ctrl+arrow
        // handling sees an unsaved day.
        st.MenuText = model.text();
        st.Dirty = 1;
        // Later checks count only the host calls made by the key under test.
        host.calls.clear();
    }
    std::string stored() const {
        const std::string r = fs.read("c:\\qmt\\prog\\setup\\MenuSet.4");
        // The day is 3 bytes at offset 50, trimmed on the right, and the set is 1 byte at offset
        // 53; they are joined as "day/set", for example "998/2".
        return trimRight(r.substr(50, 3)) + "/" + r.substr(53, 1);
    }
};

struct MoveCase {
    const char* name;
    std::string gridDay, gridSet;
    int keyCode;
    bool moves;
    // Written in the same "day/set" form as stored().
    std::string loaded;  // day/set the grid shows after the key
};

TEST(GridEditorKeys, CtrlArrowsStepFromTheGridsDayAndSet) {
    const MoveCase kCases[] = {
        {"ctrl+left: day before", "5", "2", vbKeyLeft, true, "4/2"},
        {"ctrl+right: day after", "5", "2", vbKeyRight, true, "6/2"},
        {"ctrl+up: set before", "5", "2", vbKeyUp, true, "5/1"},
        {"ctrl+down: set after", "5", "2", vbKeyDown, true, "5/3"},
        {"ctrl+left on day 1 stays", "1", "2", vbKeyLeft, false, "1/2"},
        {"ctrl+right on day 998 stays", "998", "2", vbKeyRight, false, "998/2"},
        {"ctrl+right on day 997 reaches 998", "997", "2", vbKeyRight, true, "998/2"},
        {"ctrl+up on set 1 stays", "5", "1", vbKeyUp, false, "5/1"},
        {"ctrl+down on set 9 stays", "5", "9", vbKeyDown, false, "5/9"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StationGrid g(c.gridDay, c.gridSet);
        const std::string edited = g.model.text();
        // The preview chose another day and set without reloading the grid.
        g.st.Boxes.Form1.Text1 = "40";
        g.st.Boxes.Form1.Text2 = "7";
        g.st.DayNo = 40;
        g.st.SetNo = 7;
        int code = c.keyCode;
        // Only Ctrl is held; the next test shows that Ctrl+Shift does nothing.
        g.editor.KeyDown(code, vbCtrlMask);
        // The edited text reaches the day file both when the grid moves and when it stays at a
        // bound.
        EXPECT_EQ(g.fs.read(g.dayFile), edited) << "the day is saved first, also at a bound";
        EXPECT_EQ(g.st.GridDay + "/" + g.st.GridSet, c.loaded);
        // A move swallows the key, shows the main window once, and writes the new day and set to
        // the settings.
        if (c.moves) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(g.host.count("showMainWindow"), 1);
            EXPECT_EQ(g.stored(), c.loaded) << "the settings name the day loaded";
        } else {
            // At a bound the key passes through unchanged and the grid keeps its text.
            EXPECT_EQ(code, c.keyCode) << "the widget moves by words";
            EXPECT_EQ(g.host.count("showMainWindow"), 0);
            EXPECT_EQ(g.model.text(), edited);
        }
        // Neither a move nor a stay at a bound shows any dialog.
        EXPECT_TRUE(g.host.dlg.shown().empty());
    }
}

TEST(GridEditorKeys, CtrlArrowNeedsCtrlAloneAndAWorkingSave) {
    StationGrid g("5", "2");
    const std::string edited = g.model.text();
    int code = vbKeyLeft;
    // Ctrl with Shift is not a day move: the code passes through and the host records no calls.
    g.editor.KeyDown(code, vbCtrlMask | vbShiftMask);
    EXPECT_EQ(code, vbKeyLeft);
    EXPECT_TRUE(g.host.calls.empty());
    EXPECT_EQ(g.fs.read(g.dayFile), fixtureDay()) << "nothing saved";

    const auto folder = g.fs.hostPath("c:\\qmt\\menu\\smenu4");
    // Renaming the day folder makes saving the day file fail.
    std::filesystem::rename(folder, folder.string() + ".away");
    code = vbKeyRight;
    g.editor.KeyDown(code, vbCtrlMask);
    EXPECT_EQ(code, 0);
    // A failed save reports the file name once, and the key is still swallowed.
    EXPECT_EQ(g.host.dlg.texts(), std::vector<std::string>{g.dayFile + " could not be saved."});
    EXPECT_EQ(g.host.count("showMainWindow"), 0) << "an unsaved day is not left";
    EXPECT_EQ(g.st.GridDay + "/" + g.st.GridSet, "5/2");
    EXPECT_EQ(g.model.text(), edited);
    // The grid keeps its day, its edited text and Dirty, so the edit is not lost.
    EXPECT_EQ(g.st.Dirty, 1);
}

TEST(GridEditorKeys, NoKeyChangesTheLengthOfTheText) {
    // Every key the grid may see, at caret places all over the day, in both
    // modes: the text keeps its 130 lines and the working copy follows it.
    const int keys[] = {vbKeyBack, vbKeyDelete, vbKeyTab, vbKeyReturn, vbKeyInsert, vbKeyA, vbKeySpace,
                        vbKeyV, vbKeyX, vbKeyZ, vbKeyLeft, vbKeyHome, vbKeyEnd};
    const int shifts[] = {0, vbShiftMask, vbCtrlMask, vbAltMask};
    Grid g;
    // A fixed seed makes every run send the same keys.
    unsigned seed = 7;
    for (int i = 0; i < 4000; ++i) {
        // A linear congruential step; unsigned overflow wraps modulo 2^32.
        seed = seed * 1103515245u + 12345u;
        // Key, modifier and caret come from different bit ranges of the same seed.
        const int key = keys[(seed >> 8) % (sizeof keys / sizeof keys[0])];
        const int shift = shifts[(seed >> 4) % 4];
        // Ctrl with an arrow would save and load days, which needs a station, so those pairs are
        // skipped.
        if (shift == vbCtrlMask && key >= vbKeyLeft && key <= vbKeyDown) continue;  // day moves
        // The caret ranges over 0..29380, so the end of the text is included.
        g.model.setSelStart(static_cast<int>((seed >> 12) % (130 * 226 + 1)));
        // Letters with Ctrl send the control character (V, 86, gives 22); with no modifier, Shift
        // or Alt they send the code itself. Back, Tab, Enter and Space send their characters, and
        // the other keys send none.
        const int ascii = key == vbKeyBack ? 8 : key == vbKeyTab ? 9 : key == vbKeyReturn ? 13
                        : (key >= vbKeyA && key <= vbKeyZ) ? (shift == vbCtrlMask ? key - 64 : key)
                        : key == vbKeySpace ? 32 : -1;
        g.key(key, shift, ascii);
        // ASSERT stops at the first failing key, and the message names that key and modifier.
        ASSERT_EQ(g.model.length(), 130 * 226) << "key " << key << " shift " << shift;
        ASSERT_EQ(g.st.MenuText, g.model.text());
        ASSERT_EQ(lineLengthsOk(g.model.text()), true);
    }
}

}  // namespace
}  // namespace ltc::menu
