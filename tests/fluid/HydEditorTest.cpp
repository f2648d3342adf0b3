#include "fluid/HydEditor.h"

#include <gtest/gtest.h>

#include "FluidFixture.h"
#include "fluid/Worksheet.h"
#include "platform/core/VbKeys.h"

namespace ltc::fluid {
namespace {

// Offset of the caret standing before line, column (both 1-based).
int pos(int line, int col) { return (line - 1) * 82 + col - 1; }

struct Key {
    int code;
    int shift;
    int ascii;  // -1: the key types nothing
};
// A letter from 'a' up gets its capital's key code by subtracting 32, while ascii keeps the typed
// character itself.
Key type(char ch) { return {ch >= 'a' ? ch - 32 : ch, 0, static_cast<unsigned char>(ch)}; }
const Key kBack{vbKeyBack, 0, 8};
const Key kTab{vbKeyTab, 0, 9};
const Key kShiftTab{vbKeyTab, vbShiftMask, 9};
const Key kCtrlShiftTab{vbKeyTab, vbShiftMask | vbCtrlMask, 9};
const Key kEnter{vbKeyReturn, 0, 13};
// Delete sends no character, so press skips hydKeyPress for it.
const Key kDelete{vbKeyDelete, 0, -1};

class HydEditor : public ::testing::Test {
protected:
    void SetUp() override {
        s.ResName = "Eleanor Whitfield";
        s.FluidAmt = "1500";
        s.HydText = buildWorksheet(test::joinLines(test::templateLines()), s);
        s.HydMask = hydLine(test::joinLines(test::templateLines()), 70);
        m.setText(s.HydText);
    }
    // A key as the view delivers it: key-down, the view's own move for the
    // code that is left, then the typed character.
    HydKey press(const Key& k) {
        // Copied so that hydKeyDown can rewrite it; the rewritten value decides whether the view
        // still moves the caret.
        int code = k.code;
        const HydKey r = hydKeyDown(m, s, code, k.shift);
        // hydKeyDown may leave vbKeyLeft for the view to act on, and the model does not move the
        // caret by itself, so press makes that one step left here.
        if (code == vbKeyLeft) m.moveCaret(m.caret() - 1, false);
        if (k.ascii >= 0) {
            int ascii = k.ascii;
            hydKeyPress(m, s, ascii);
            // Every character that reaches hydKeyPress must be consumed, so the view types nothing
            // of its own.
            EXPECT_EQ(ascii, 0);
        }
        return r;
    }
    FluidState s;
    FixedEditModel m;
};

TEST_F(HydEditor, Keys) {
    struct Edit { int line, col; char ch; };
    struct Case {
        const char* name;
        int line, col;  // caret before this character
        std::vector<Key> keys;
        int toLine, toCol;
        std::vector<Edit> edits;
    };
    const Case cases[] = {
        {"typing on a field", 49, 13, {type('4')}, 49, 14, {{49, 13, '4'}}},
        {"typing before a separator skips it", 49, 12, {type('7')}, 49, 14, {{49, 13, '7'}}},
        {"typing on a protected column writes into the next field", 49, 3, {type('5')}, 49, 14, {{49, 13, '5'}}},
        {"typing past the last field of a line goes on to the next line", 49, 71, {type('9')}, 50, 14, {{50, 13, '9'}}},
        {"three digits in a row", 49, 13, {type('2'), type('5'), type('0')}, 49, 16,
         {{49, 13, '2'}, {49, 14, '5'}, {49, 15, '0'}}},
        {"lines 1-4 ignore the mask", 2, 3, {type('Z')}, 2, 4, {{2, 3, 'Z'}}},
        {"a character above 126 is swallowed", 49, 13, {{0, 0, 130}}, 49, 13, {}},
        {"a control character is swallowed", 49, 13, {{vbKeyA, vbCtrlMask, 1}}, 49, 13, {}},
        {"Backspace moves two places left and erases nothing", 49, 16, {kBack}, 49, 14, {}},
        {"Backspace from a line's first field goes to the field above", 49, 14, {kBack}, 48, 71, {}},
        {"Backspace at the very start does nothing more", 1, 2, {kBack}, 1, 1, {}},
        {"Delete does nothing", 49, 13, {kDelete}, 49, 13, {}},
        {"Tab right after a separator goes past the next one", 49, 13, {kTab}, 49, 62, {}},
        {"Tab right before a separator does nothing", 49, 12, {kTab}, 49, 12, {}},
        {"Tab without a separator within 82 characters", 2, 1, {kTab}, 2, 1, {}},
        {"Shift+Tab goes to the separator before the one next to the caret", 49, 62, {kShiftTab}, 49, 13, {}},
        {"Shift+Tab in the title block stays", 2, 5, {kShiftTab}, 2, 5, {}},
        {"Ctrl+Shift+Tab moves forward", 49, 13, {kCtrlShiftTab}, 49, 62, {}},
        {"Enter goes to column 2 of the next line", 49, 30, {kEnter}, 50, 2, {}},
        {"Enter on line 76 goes to line 77", 76, 1, {kEnter}, 77, 2, {}},
        {"Enter on line 77 stays", 77, 5, {kEnter}, 77, 5, {}},
        {"typing with no field left to the right does nothing", 77, 71, {type('1')}, 77, 71, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the worksheet for each case keeps one case's edits and caret out of the next.
        SetUp();
        const std::string before = s.HydText;
        // For example, pos(49, 13) is 48 * 82 + 12 = 3948, the offset just before the breakfast
        // amount's first digit.
        m.setSelStart(pos(c.line, c.col));
        for (const auto& k : c.keys) EXPECT_EQ(press(k), HydKey::Handled);
        EXPECT_EQ(m.SelStart(), pos(c.toLine, c.toCol));
        std::string expected = before;
        for (const auto& e : c.edits) expected[static_cast<std::size_t>(pos(e.line, e.col))] = e.ch;
        EXPECT_EQ(s.HydText, expected);
        EXPECT_EQ(m.text(), s.HydText);
        // Editing only overwrites characters, so the text's length stays at kHydBytes after every
        // case.
        EXPECT_EQ(m.length(), static_cast<int>(kHydBytes));
    }
}

TEST_F(HydEditor, EscAsksToSaveAndEnd) {
    m.setSelStart(pos(49, 13));  // before the breakfast amount
    int code = vbKeyEscape;
    EXPECT_EQ(hydKeyDown(m, s, code, 0), HydKey::SaveAndEnd);
    EXPECT_EQ(code, 0);
    // The Esc character that follows types nothing: the amount stays.
    int ascii = 27;
    hydKeyPress(m, s, ascii);
    EXPECT_EQ(ascii, 0);
    // These are the eight characters from the separator before the amount: the separator, "300", a
    // blank, "cc" and a blank.
    EXPECT_EQ(s.HydText.substr(pos(49, 12), 8), test::kSep + "300 cc ");
    EXPECT_EQ(m.text().substr(pos(49, 12), 8), test::kSep + "300 cc ");
    EXPECT_EQ(m.SelStart(), pos(49, 13));
}

TEST_F(HydEditor, CaretAndViewAfterLoading) {
    struct Case { int scrMode, firstVisible; };
    for (const Case c : {Case{1, 39}, Case{2, 31}, Case{3, 21}}) {
        SCOPED_TRACE(c.scrMode);
        FixedEditModel fresh;
        fresh.setVisibleRows(editorLayout(c.scrMode).rows);
        fresh.setText(s.HydText);
        placeCaretAfterLoad(fresh, 82);
        EXPECT_EQ(fresh.SelStart(), pos(49, 12));
        EXPECT_EQ(fresh.SelLength(), 0);
        EXPECT_EQ(fresh.firstVisibleLine(), c.firstVisible);
    }
}

}  // namespace
}  // namespace ltc::fluid
