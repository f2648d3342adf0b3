// The item list grid's keys on a small list: where typed characters land,
// Backspace, Tab and Shift+Tab at their reach, Down and Enter over rule lines
// and at the end, and the keys it swallows; each with the bytes and caret
// after it.
#include <gtest/gtest.h>

#include <vector>

#include "ToolsFixtures.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {
namespace {

using namespace test;

// Gives the same offset as in the file tests: a 1-based line and column mapped to a 0-based
// offset.
int ofs(int line, int col) { return kListLine * (line - 1) + col - 1; }

// 14 lines: header 1-6, items 7, 9, 10, 12, 13, rules 8 and 14, a blank item 11.
std::string fixtureList() {
    return linesOf(14, kListLine, [](int n) -> std::string {
        if (n == 1) return "MAPLE GROVE ENTREES";
        if (n == 8 || n == 14) return listRule();
        if (n == 7) return itemLine("CHICKEN PARMESAN");
        if (n == 9) return itemLine("BAKED CHICKEN");
        if (n == 10) return itemLine("BEEF STEW");
        if (n == 11) return itemLine("");
        if (n >= 12) return itemLine("FISH " + std::to_string(n));
        return "";
    });
}

struct ListRig {
    MenuState st;
    ScriptedMenuHost host{"mealplot"};
    ItemListState list;
    ListWindow window;
    ItemListEditor editor{st, host, list, window};
    // The text is set directly with no file read. MlistSaved equals MlistText, so the list starts
    // unchanged.
    ListRig() {
        window.model.setText(fixtureList());
        list.MlistText = window.model.text();
        list.MlistSaved = list.MlistText;
        list.MlistPath = "c:\\qmt\\menu\\Entree.ML";
    }
    // A key as the view hands it on: key-down, then key-press of its character.
    void key(int code, int shift = 0, int ascii = -1) {
        int k = code;
        editor.KeyDown(k, shift);
        // The key-press depends on the original code, not on what KeyDown left in k. So Backspace,
        // Tab, Return and Escape still reach KeyPress even when KeyDown swallows them.
        if (ascii < 0) ascii = (code == vbKeyBack || code == vbKeyTab || code == vbKeyReturn || code == vbKeyEscape) ? code : 0;
        if (ascii > 0) editor.KeyPress(ascii);
        editor.KeyUp(code, shift);
    }
    void type(char c) {
        // The cast through unsigned char keeps characters above 127 positive, in the range 128 to
        // 255.
        int a = static_cast<unsigned char>(c);
        editor.KeyPress(a);
    }
};

// edits lists the writes expected on the fixture text, applied by withEdits. caretAfter is where
// the caret must end up.
struct KeyCase {
    const char* what;
    int caret;
    std::function<void(ListRig&)> keys;
    std::vector<Edit> edits;
    int caretAfter;
};

TEST(ItemListKeys, TableOfKeys) {
    const std::vector<KeyCase> cases = {
        {"typing at a field's last column", ofs(7, 36), [](ListRig& r) { r.type('Z'); }, {{ofs(7, 36), "Z"}}, ofs(7, 37)},
        {"typing before a separator lands after it", ofs(7, 37), [](ListRig& r) { r.type('Y'); },
         {{ofs(7, 38), "Y"}}, ofs(7, 39)},
        {"typing at a line's end passes the rule line", ofs(7, 201), [](ListRig& r) { r.type('Q'); },
         {{ofs(9, 1), "Q"}}, ofs(9, 2)},
        {"typing runs on over two fields", ofs(7, 35), [](ListRig& r) { r.type('a'); r.type('b'); r.type('c'); },
         {{ofs(7, 35), "ab"}, {ofs(7, 38), "c"}}, ofs(7, 39)},
        {"no insert mode here", ofs(7, 12),
         [](ListRig& r) {
             // Even with InsMode set and Insert pressed, typing still overwrites in place.
             r.st.InsMode = 1;
             r.key(vbKeyInsert);
             r.type('A');
         },
         {{ofs(7, 12), "A"}}, ofs(7, 13)},
        {"typing past the last printable character does nothing", ofs(14, 1), [](ListRig& r) { r.type('W'); }, {},
         ofs(14, 1)},
        {"a control character is swallowed", ofs(7, 12), [](ListRig& r) { r.type(char(1)); }, {}, ofs(7, 12)},
        {"Backspace steps over a separator", ofs(7, 13), [](ListRig& r) { r.key(vbKeyBack); }, {}, ofs(7, 11)},
        {"Backspace over a rule line", ofs(9, 1), [](ListRig& r) { r.key(vbKeyBack); }, {}, ofs(7, 201)},
        {"Backspace at the start does nothing", 0, [](ListRig& r) { r.key(vbKeyBack); }, {}, 0},
        {"Tab from a field's middle", ofs(7, 15), [](ListRig& r) { r.key(vbKeyTab); }, {}, ofs(7, 38)},
        {"Tab right before a separator stays", ofs(7, 37), [](ListRig& r) { r.key(vbKeyTab); }, {}, ofs(7, 37)},
        {"Tab finds no separator within 82", ofs(7, 54), [](ListRig& r) { r.key(vbKeyTab); }, {}, ofs(7, 54)},
        {"Tab reaches a separator 82 ahead", ofs(9, 6) - 81, [](ListRig& r) { r.key(vbKeyTab); }, {}, ofs(9, 7)},
        {"Tab does not reach one 83 ahead", ofs(9, 6) - 82, [](ListRig& r) { r.key(vbKeyTab); }, {}, ofs(9, 6) - 82},
        {"Shift+Tab reaches back 83", ofs(7, 136), [](ListRig& r) { r.key(vbKeyTab, vbShiftMask); }, {}, ofs(7, 54)},
        {"Shift+Tab from a field's middle", ofs(7, 20), [](ListRig& r) { r.key(vbKeyTab, vbShiftMask); }, {}, ofs(7, 12)},
        {"Shift+Tab from a field's start", ofs(7, 12), [](ListRig& r) { r.key(vbKeyTab, vbShiftMask); }, {}, ofs(7, 7)},
        {"Shift+Tab finds nothing within reach", ofs(7, 140), [](ListRig& r) { r.key(vbKeyTab, vbShiftMask); }, {},
         ofs(7, 140)},
        {"Down onto a rule line lands below it", ofs(7, 20), [](ListRig& r) { r.key(vbKeyDown); }, {}, ofs(9, 12)},
        {"Enter to the field start below", ofs(9, 20), [](ListRig& r) { r.key(vbKeyReturn); }, {}, ofs(10, 12)},
        {"Down whose rule skip passes the end", ofs(13, 20), [](ListRig& r) { r.key(vbKeyDown); }, {}, ofs(13, 20)},
        {"Down on the last line", ofs(14, 1), [](ListRig& r) { r.key(vbKeyDown); }, {}, ofs(14, 1)},
        {"Delete deletes nothing", ofs(7, 15), [](ListRig& r) { r.key(vbKeyDelete); }, {}, ofs(7, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListRig r;
        // The expected text is built before any key, from the untouched fixture.
        const std::string want = withEdits(r.window.model.text(), c.edits);
        r.window.model.setSelStart(c.caret);
        c.keys(r);
        EXPECT_EQ(r.window.model.text(), want);
        EXPECT_EQ(r.list.MlistText, want);
        EXPECT_EQ(r.window.model.SelStart(), c.caretAfter);
        // Keys only overwrite, so the length never changes from 14 full lines.
        EXPECT_EQ(r.window.model.length(), 14 * kListLine);
    }
}

TEST(ItemListKeys, KeyDownSwallowsItsKeysAndLeavesTheOthers) {
    ListRig r;
    r.window.model.setSelStart(ofs(7, 15));
    // These four keys are handled by the editor and zeroed so the view does nothing more with
    // them.
    for (int code : {vbKeyTab, vbKeyDelete, vbKeyDown, vbKeyReturn}) {
        int k = code;
        r.editor.KeyDown(k, 0);
        EXPECT_EQ(k, 0) << code;
    }
    int back = vbKeyBack;
    r.editor.KeyDown(back, 0);
    // Backspace is turned into Left, so the view moves the caret back instead of deleting.
    EXPECT_EQ(back, vbKeyLeft);
    // Plain navigation keys pass through unchanged.
    for (int code : {vbKeyLeft, vbKeyRight, vbKeyUp, vbKeyHome, vbKeyEnd, vbKeyPageUp, vbKeyPageDown}) {
        int k = code;
        r.editor.KeyDown(k, 0);
        EXPECT_EQ(k, code);
    }
    int altC = vbKeyC;
    r.editor.KeyDown(altC, vbAltMask);
    // Alt+C is swallowed and moves the focus to the category combo.
    EXPECT_EQ(altC, 0);
    EXPECT_EQ(r.window.calls.back(), "focusCombo");
}

TEST(ItemListKeys, UpAndClickHighlightTheCaretLine) {
    ListRig r;
    r.list.GridWidthUnits = 99.5;  // w = 94: 95 characters marked
    r.window.model.setSelStart(ofs(9, 30));
    // A click marks the caret's line from column 2. With w = 94 the mark spans columns 2 to 96,
    // which is 95 characters, and MlistRed records the mark's start.
    r.editor.MouseUp(1, 0);
    EXPECT_EQ(r.list.Text1, "9");
    EXPECT_EQ(r.list.MlistRed, ofs(9, 2));
    EXPECT_TRUE(r.window.model.underlineAt(ofs(9, 2)));
    EXPECT_TRUE(r.window.model.underlineAt(ofs(9, 96)));
    EXPECT_FALSE(r.window.model.underlineAt(ofs(9, 97)));
    EXPECT_FALSE(r.window.model.underlineAt(ofs(9, 1)));
    r.window.model.setSelStart(ofs(7, 30));
    r.key(vbKeyUp);
    EXPECT_EQ(r.list.Text1, "7");
    EXPECT_FALSE(r.window.model.underlineAt(ofs(9, 2)));
    EXPECT_TRUE(r.window.model.underlineAt(ofs(7, 2)));
    EXPECT_EQ(r.window.model.SelStart(), ofs(7, 30));
}

TEST(ItemListKeys, DesignedGridMarksFiftyFourCharacters) {
    // The default grid width marks columns 2 to 55, which is 54 characters.
    ListRig r;  // 58 cells: w = 53
    r.window.model.setSelStart(ofs(10, 3));
    r.editor.upd();
    EXPECT_TRUE(r.window.model.underlineAt(ofs(10, 55)));
    EXPECT_FALSE(r.window.model.underlineAt(ofs(10, 56)));
}

}  // namespace
}  // namespace ltc::menu
