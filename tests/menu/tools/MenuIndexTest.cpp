// The menu index: the grid's keys on a small index (free lines 1-4, the
// template of line 105, insert and field delete, Tab, Enter, the swallowed
// keys), the day a line names, and "&Load" on a station: the index saved only
// when changed, the main window's unsaved day saved first, the day loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuTestFixtures.h"
#include "MenuTestStation.h"
#include "ToolsFixtures.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Fields.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {
namespace {

using namespace test;

// Zero-based offset in the index text of a 1-based line and column. Each line is kIndexLine
// characters including its line end, and the template check below shows that is 82. So ofs(10, 7)
// is 9 * 82 + 6 = 744.
int ofs(int line, int col) { return kIndexLine * (line - 1) + col - 1; }

const std::string kIndex = "c:\\qmt\\menu\\MIndex.4";

// The template: column 1 closed, the day in 2-5, a separator in 6, text in
// 7-40, a separator in 41 and 42-80 closed.
std::string templateLine() {
    // All 80 columns start closed ('x'). Columns 2-40 are then opened with blanks, which leaves
    // column 1 and columns 42-80 closed.
    std::string l(80, 'x');
    for (int c = 2; c <= 40; ++c) l[std::size_t(c - 1)] = ' ';
    // These are zero-based indexes: l[5] is column 6 and l[40] is column 41, the two separators.
    l[5] = kSep;
    l[40] = kSep;
    return l;
}

std::string entry(int day, const std::string& text) {
    std::string l(80, ' ');
    const std::string d = std::to_string(day);
    // The day is right-aligned in columns 2-5. Day 6 lands in column 5, and day 12 lands in
    // columns 4-5.
    l.replace(std::size_t(5 - d.size()), d.size(), d);
    l[5] = kSep;
    // Unlike the template, an entry has blanks in column 1 and columns 42-80, not 'x'. Its text
    // starts at column 7.
    l.replace(6, text.size(), text);
    l[40] = kSep;
    return l;
}

std::string indexText(int lines = 106) {
    return linesOf(lines, kIndexLine, [](int n) -> std::string {
        if (n == 1) return "MENU INDEX  MAPLE GROVE";
        if (n <= 4) return "";
        if (n == kIndexTemplateLine) return templateLine();
        if (n <= 32) return entry(n - 4, "CYCLE DAY " + std::to_string(n - 4));
        // replace(1, 4, ...) blanks zero-based indexes 1-4, which are columns 2-5. This removes
        // the "0" that entry(0) wrote.
        return entry(0, "").replace(1, 4, "    ");
    });
}

// The editor is declared last so that, by declaration order, st, host, index and window are built
// before it binds to them.
struct IndexRig {
    MenuState st;
    ScriptedMenuHost host{"mealplot", {}, &st};
    IndexState index;
    IndexGridWindow window;
    MenuIndex editor{st, host, index, window};
    // IndexSaved equal to IndexText marks the index as unchanged.
    explicit IndexRig(int lines = 106) {
        window.model.setText(indexText(lines));
        index.IndexText = window.model.text();
        index.IndexSaved = index.IndexText;
        index.open = true;
        // A 60-line index has no template line, so IndexTemplate is left as constructed. A substr
        // at ofs(105, 1) past the end of that text would throw.
        if (lines >= kIndexTemplateLine)
            index.IndexTemplate = index.IndexText.substr(std::size_t(ofs(kIndexTemplateLine, 1)), kIndexLine);
    }
    // KeyDown takes the code by reference, so the editor may change it. Only Back, Tab, Return and
    // Escape also go to KeyPress, with their own code; Insert and Delete reach KeyDown alone.
    // KeyPress is sent even when KeyDown has zeroed the code.
    void key(int code, int shift = 0) {
        int k = code;
        editor.KeyDown(k, shift);
        int a = (code == vbKeyBack || code == vbKeyTab || code == vbKeyReturn || code == vbKeyEscape) ? code : 0;
        if (a) editor.KeyPress(a);
    }
    void type(char c) {
        // The cast through unsigned char keeps characters above 127 from becoming negative codes.
        int a = static_cast<unsigned char>(c);
        editor.KeyPress(a);
    }
};

// what names the case for SCOPED_TRACE, and lines is the index's length. caret and caretAfter are
// offsets before and after the keys. edits are applied to the fresh text to give the expected
// text; an empty list means the key changes nothing.
struct KeyCase {
    const char* what;
    int lines;
    int caret;
    std::function<void(IndexRig&)> keys;
    std::vector<Edit> edits;
    int caretAfter;
};

TEST(MenuIndexKeys, TableOfKeys) {
    const std::string line10 = entry(6, "CYCLE DAY 6");
    const std::vector<KeyCase> cases = {
        {"lines 1-4 take any column", 106, ofs(1, 1), [](IndexRig& r) { r.type('Q'); }, {{ofs(1, 1), "Q"}}, ofs(1, 2)},
        {"a closed column is passed over", 106, ofs(10, 1), [](IndexRig& r) { r.type('9'); }, {{ofs(10, 2), "9"}},
         ofs(10, 3)},
        {"typing across the separator and the closed columns to the next line", 106, ofs(10, 40),
         [](IndexRig& r) { r.type('A'); r.type('B'); }, {{ofs(10, 40), "A"}, {ofs(11, 2), "B"}}, ofs(11, 3)},
        {"insert shifts the rest of the field", 106, ofs(10, 7),
         [](IndexRig& r) {
             // Insert only toggles insert mode here. The '*' typed next then shifts the field
             // instead of overwriting it.
             r.key(vbKeyInsert);
             r.type('*');
         },
         {{ofs(10, 7), "*" + line10.substr(6, 33)}}, ofs(10, 8)},
        {"field delete pulls the field left", 106, ofs(10, 9), [&](IndexRig& r) { r.key(vbKeyDelete); },
         {{ofs(10, 9), line10.substr(9, 31) + " "}}, ofs(10, 9)},
        {"Delete at a field's first position", 106, ofs(10, 7), [](IndexRig& r) { r.key(vbKeyDelete); }, {}, ofs(10, 7)},
        {"Delete at a line's start", 106, ofs(10, 1), [](IndexRig& r) { r.key(vbKeyDelete); }, {}, ofs(10, 1)},
        {"Tab to the next field", 106, ofs(10, 8), [](IndexRig& r) { r.key(vbKeyTab); }, {}, ofs(10, 42)},
        {"Tab reaches 133 ahead", 106, ofs(5, 6) - 132, [](IndexRig& r) { r.key(vbKeyTab); }, {}, ofs(5, 7)},
        {"Tab does not reach 134 ahead", 106, ofs(5, 6) - 133, [](IndexRig& r) { r.key(vbKeyTab); }, {},
         ofs(5, 6) - 133},
        {"Shift+Tab to the field's start", 106, ofs(10, 20), [](IndexRig& r) { r.key(vbKeyTab, vbShiftMask); }, {},
         ofs(10, 7)},
        {"Enter to column 2 below", 106, ofs(10, 30), [](IndexRig& r) { r.key(vbKeyReturn); }, {}, ofs(11, 2)},
        {"Backspace to the previous open position", 106, ofs(10, 7), [](IndexRig& r) { r.key(vbKeyBack); }, {},
         ofs(10, 6)},
        {"typing into the template line", 106, ofs(105, 7), [](IndexRig& r) { r.type('t'); }, {{ofs(105, 7), "t"}},
         ofs(105, 8)},
        {"a short index: no key on line 5 on", 60, ofs(10, 7), [](IndexRig& r) { r.type('Z'); }, {}, ofs(10, 7)},
        {"a short index: lines 1-4 still free", 60, ofs(2, 7), [](IndexRig& r) { r.type('Z'); }, {{ofs(2, 7), "Z"}},
         ofs(2, 8)},
        {"control characters are swallowed", 106, ofs(10, 7), [](IndexRig& r) { r.type(char(5)); }, {}, ofs(10, 7)},
    };
    // Each case starts on a fresh rig, so one case's insert mode or edit cannot carry into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IndexRig r(c.lines);
        // The expected text is built before any key runs, from the rig's own starting text.
        const std::string want = withEdits(r.window.model.text(), c.edits);
        r.window.model.setSelStart(c.caret);
        c.keys(r);
        EXPECT_EQ(r.window.model.text(), want);
        // IndexText must follow the grid after every key, not only the window's text.
        EXPECT_EQ(r.index.IndexText, want);
        EXPECT_EQ(r.window.model.SelStart(), c.caretAfter);
        // No key adds or removes characters, not even insert or field delete: the text stays lines
        // * kIndexLine long.
        EXPECT_EQ(r.window.model.length(), c.lines * kIndexLine);
    }
}

// InsMode lives in the shared MenuState, so Insert in the index toggles the main window's mode.
// The caption's first nine characters become " INSERTor", and the new caption is sent to the host.
TEST(MenuIndexKeys, InsertIsTheMainWindowsAndShowsInItsCaption) {
    IndexRig r;
    r.st.Caption = " Menu for Menu Day:1   Set:1   x";
    r.key(vbKeyInsert);
    EXPECT_EQ(r.st.InsMode, 1);
    EXPECT_EQ(r.st.Caption.substr(0, 9), " INSERTor");
    EXPECT_EQ(r.host.calls.back(), "caption " + r.st.Caption);
    int k = vbKeyDelete;
    r.editor.KeyDown(k, vbShiftMask);  // left to the widget here
    EXPECT_EQ(k, vbKeyDelete);
}

// Columns 2-5 give the day. Blanks are dropped ("1 2 " is 12), and a value over 999 or letters
// such as "MENU" give 0. Halves go to the even day: 12.5 gives 12 and 13.5 gives 14.
TEST(MenuIndexKeys, TheDayALineNames) {
    struct Case {
        std::string columns2to5;
        int day;
    } cases[] = {{"  12", 12}, {"1 2 ", 12}, {"MENU", 0}, {"1000", 0}, {"   0", 0},
                 {"12.5", 12}, {"13.5", 14}, {" 999", 999}, {"    ", 0}};
    // A blank column 1 places each four-character string in columns 2-5.
    for (const auto& c : cases) EXPECT_EQ(indexLineDay(" " + c.columns2to5 + " rest"), c.day) << c.columns2to5;
}

// A station with day 1 set 1 in the main grid, the index of facility 4.
struct IndexStation {
    FixtureStation fs;
    MenuState st = menuStationState();
    ScriptedMenuHost host;
    IndexState index;
    IndexGridWindow window;
    MenuIndex editor{st, host, index, window};
    // The day template and the index are written to disk, and the empty .keep files give the
    // smenu4 and setup folders a file each. putset and loadfil then load day 1 of set 1. Dirty and
    // the host's calls are reset so each test sees only its own calls.
    IndexStation() {
        fs.write("c:\\qmt\\menu\\stemp1.4", menuTemplate());
        fs.write("c:\\qmt\\menu\\smenu4\\.keep", "");
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");
        fs.write(kIndex, indexText());
        EXPECT_TRUE(putset(st, host.dialogs()));
        EXPECT_EQ(loadfil(st, host), LoadStatus::Loaded);
        st.Dirty = 0;
        host.calls.clear();
    }
    // The trimmed three-character field at 51 of MenuSet.4 holds the day the load stored.
    std::string storedDay() const { return trimRight(field(fs.read("c:\\qmt\\prog\\setup\\MenuSet.4"), 51, 3)); }
    // The caret line's columns 2-5 may be overwritten first, with IndexText then taken from the
    // grid as a key would leave it. The caret is put at column 30, so the line, not the column,
    // picks the day.
    void loadFromLine(int line, const std::string& columns2to5 = "") {
        editor.LoadI();
        if (!columns2to5.empty()) {
            window.model.setSelStart(ofs(line, 2));
            window.model.setSelLength(4);
            window.model.setSelText(columns2to5);
            index.IndexText = window.model.text();
        }
        window.model.setSelStart(ofs(line, 30));
        editor.loadDayOfLine();
    }
};

TEST(MenuIndexLoad, TheDayOfTheCaretLine) {
    struct Case {
        const char* what;
        int line;
        std::string columns;
        std::string day;
    } cases[] = {
        {"two blanks and 12", 20, "  12", "12"},
        {"a blank between the digits", 20, "1 2 ", "12"},
        {"a heading line", 1, "", "1"},
        {"1000", 20, "1000", "1"},
        {"the line's own day", 9, "", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IndexStation s;
        s.loadFromLine(c.line, c.columns);
        EXPECT_EQ(s.storedDay(), c.day);
        EXPECT_EQ(s.st.GridDay, c.day);
        EXPECT_EQ(s.st.Boxes.Form1.Text1, c.day);
        EXPECT_EQ(s.st.DayFile, "c:\\qmt\\menu\\smenu4\\M" + c.day + "T1.4");
        // After a load the index text is cleared and its window hidden.
        EXPECT_TRUE(s.index.IndexText.empty());
        EXPECT_TRUE(s.window.model.text().empty());
        EXPECT_EQ(s.window.calls.back(), "hide");
        // Written back only when the text was changed.
        EXPECT_EQ(s.fs.read(kIndex) == indexText(), c.columns.empty());
    }
}

TEST(MenuIndexLoad, SavesTheMainWindowsEditFirst) {
    IndexStation s;
    // Four characters of the main grid are overwritten and Dirty is set, as an unsaved edit of day
    // 1 would leave them.
    s.host.model.setSelStart(226 * 4 + 18);
    s.host.model.setSelLength(4);
    s.host.model.setSelText("EDIT");
    s.st.MenuText = s.host.model.text();
    s.st.Dirty = 1;
    const std::string edited = s.host.model.text();
    s.loadFromLine(12);  // day 8
    // Day 1's file holds the edit, written before day 8 replaced the grid.
    EXPECT_EQ(s.fs.read("c:\\qmt\\menu\\smenu4\\M1T1.4"), edited);
    EXPECT_EQ(s.st.GridDay, "8");
}

TEST(MenuIndexLoad, AFailedDaySaveStopsTheLoad) {
    IndexStation s;
    s.host.model.setSelStart(226 * 4 + 18);
    s.host.model.setSelText("E");
    s.st.MenuText = s.host.model.text();
    s.st.Dirty = 1;
    const auto folder = s.fs.hostPath("c:\\qmt\\menu\\smenu4");
    s.editor.LoadI();
    // Moving smenu4 away after LoadI leaves the index loaded but makes day 1's file unwritable.
    std::filesystem::rename(folder, folder.string() + ".away");
    s.window.model.setSelStart(ofs(12, 30));
    s.editor.loadDayOfLine();
    // The failed save shows one box: the day file's path followed by kCouldNotSaveSuffix. Nothing
    // else moves: day 1 stays, the index stays open and its window is not hidden.
    EXPECT_EQ(s.host.dlg.texts(), std::vector<std::string>{"c:\\qmt\\menu\\smenu4\\M1T1.4" + std::string(kCouldNotSaveSuffix)});
    EXPECT_EQ(s.st.GridDay, "1");
    EXPECT_EQ(s.st.Boxes.Form1.Text1, "1");
    EXPECT_TRUE(s.index.open);
    EXPECT_TRUE(s.window.calls.empty() || s.window.calls.back() != "hide");
}

TEST(MenuIndexLoad, AMissingIndexIsReportedAndTheWindowHidden) {
    IndexStation s;
    // Facility 3 has no index file on this station. One box names the path, the window is only
    // hidden, and focus returns to the main grid.
    s.st.MenuFac = "3";
    s.editor.LoadI();
    EXPECT_EQ(s.host.dlg.texts(), std::vector<std::string>{"c:\\qmt\\menu\\MIndex.3  Menu Index File NOT FOUND."});
    EXPECT_EQ(s.window.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(s.host.calls.back(), "focusGrid");
}

TEST(MenuIndexLoad, OpensOnLineFourAndSavesOnlyAChange) {
    IndexStation s;
    s.editor.LoadI();
    EXPECT_EQ(s.window.model.SelStart(), 247);
    EXPECT_EQ(s.index.IndexTemplate, templateLine() + "\r\n");
    // theirs has 110 lines, so any write of the loaded 106-line text would show.
    const std::string theirs = indexText(110);
    s.fs.write(kIndex, theirs);  // another station's edit meanwhile
    // Nothing was typed, so the close leaves the other station's file in place.
    EXPECT_TRUE(s.editor.Command1_Click());
    EXPECT_EQ(s.fs.read(kIndex), theirs);
    s.editor.LoadI();
    s.window.model.setSelStart(ofs(10, 7));
    int a = 'Q';
    s.editor.KeyPress(a);
    int esc = vbKeyEscape;
    // Escape goes through KeyDown alone here. It saves the Q typed over column 7 and closes the
    // index.
    s.editor.KeyDown(esc, 0);
    EXPECT_EQ(s.fs.read(kIndex).substr(std::size_t(ofs(10, 7)), 6), "QYCLE ");
    EXPECT_FALSE(s.index.open);
}

}  // namespace
}  // namespace ltc::menu
