// The jump buttons and their F-keys, from the caret on line 24 with lines
// 11-28 in view, on a record whose weights hold three entries and whose
// other lists are empty.
#include "record/core/Sections.h"

#include <functional>
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"

namespace ltc::record {
namespace {

using namespace test;

std::string jumpTemplate() {
    auto l = templateLines();
    for (int n : {127, 151, 331, 395, 459, 725}) l[std::size_t(n - 1)] = std::string(80, char(196));
    return fixedLines(l, 80);
}

std::string jumpRecord() {
    std::string r = jumpTemplate();
    for (int n = 75; n <= 77; ++n) {
        r.replace(std::size_t(recordOffset(n, 2)), 8, "11-01-26");
        r.replace(std::size_t(recordOffset(n, 11)), 3, "141");
    }
    return r;
}

class Jumps : public ::testing::Test {
protected:
    void SetUp() override {
        s.VisLines = 18;
        s.TmplText = jumpTemplate();
        for (int n = 2; n <= 5; ++n) s.setup.StationStr[std::size_t(n)] = "12-0" + std::to_string(n) + "-26";
        host.setEditorText(jumpRecord());
        host.model.setFirstVisibleLine(10);
        host.setSelStart(int(recordOffset(24, 2)));
        host.setSelLength(1);
        s.CurLine = 24;
        s.RowsAbove = 0;
        host.label1 = "24 ";
    }
    RecordState s;
    ScriptedRecordHost host{18};
};

// Each case resets the fixture and then presses one key or button. It checks the caret position,
// the one-character selection, CurLine, RowsAbove, the label, the top visible line and LoadState.
// It also checks that the editor is not left frozen, which button (if any) was painted, and that
// Dirty stays zero.
TEST_F(Jumps, EachJump) {
    // The code is held in a variable passed by reference because KeyDown takes it that way;
    // expecting zero afterwards checks that the handler consumed the key.
    const auto key = [](int code) {
        return [code](RecordState& s, RecordHost& h) {
            int k = code, shift = 0;
            KeyDown(s, h, k, shift);
            EXPECT_EQ(k, 0);
        };
    };
    // Wraps a click handler in the same callable shape as a key press, so keys and buttons share
    // one table.
    const auto button = [](void (*click)(RecordState&, RecordHost&)) {
        return [click](RecordState& s, RecordHost& h) { click(s, h); };
    };
    struct Case {
        const char* name;
        std::function<void(RecordState&, RecordHost&)> press;
        int line, col;  // the caret
        long curLine;
        int rowsAbove;
        std::string label1;
        int firstVisible;  // 1-based
        const char* whiteButton;
        int loadState;
    };
    const Case cases[] = {
        {"F1", key(112), 28, 2, 28, 0, "28 ", 11, nullptr, 0},
        {"F2", key(113), 78, 11, 78, 0, "78 ", 72, "Command2", kCaretPlaced},
        {"F4", key(115), 131, 11, 131, 0, "131", 125, "Command4", kCaretPlaced},
        {"F5", key(116), 266, 11, 266, 0, "266", 260, "Command5", kCaretPlaced},
        {"F8", key(119), 257, 2, 24, 0, "24 ", 255, nullptr, kCaretPlaced},
        {"F9", key(120), 50, 2, 49, 42, "49", 49, nullptr, kCaretPlaced},
        {"F10", key(121), 599, 11, 599, 0, "599", 593, nullptr, kCaretPlaced},
        {"F11", key(122), 335, 11, 335, 0, "335", 329, nullptr, 0},
        {"Fac AcQuired", button(Command34_Click), 251, 2, 251, 240, "251", 241, nullptr, 0},
        {"4-Catheter", button(Command35_Click), 241, 10, 24, 0, "24 ", 239, nullptr, 0},
        {"5-Restraint", button(Command36_Click), 233, 50, 24, 0, "24 ", 231, nullptr, 0},
        {"F2 button", button(Command2_Click), 78, 11, 78, 0, "78 ", 72, "Command2", 0},
        {"F5 button", button(Command5_Click), 266, 11, 266, 0, "266", 260, "Command5", kCaretPlaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again by hand because s and host live across all cases. It reassigns
        // only the fields it names, which is why LoadState and buttonColors are reset just after
        // it.
        SetUp();
        s.LoadState = 0;
        host.buttonColors.clear();
        c.press(s, host);
        EXPECT_EQ(host.selStart(), recordOffset(c.line, c.col));
        EXPECT_EQ(host.model.SelLength(), 1);
        EXPECT_EQ(s.CurLine, c.curLine);
        EXPECT_EQ(s.RowsAbove, c.rowsAbove);
        EXPECT_EQ(host.label1, c.label1);
        // firstVisibleLine is 0-based while the table holds 1-based line numbers.
        EXPECT_EQ(host.firstVisibleLine() + 1, c.firstVisible);
        EXPECT_EQ(s.LoadState, c.loadState);
        EXPECT_FALSE(host.model.frozen());
        if (c.whiteButton) {
            // A case that names a button expects it to be the only one painted, and painted with
            // kSectionVisited.
            ASSERT_EQ(host.buttonColors.size(), 1u);
            EXPECT_EQ(host.buttonColors[c.whiteButton], kSectionVisited);
        } else {
            EXPECT_TRUE(host.buttonColors.empty());
        }
        EXPECT_EQ(s.Dirty, 0);
    }
}

// The completion test's simulated F10 comes back with both words cleared.
TEST_F(Jumps, SimulatedF10ClearsTheSimulatedKey) {
    // The simulated words themselves are passed as KeyDown's reference arguments, so clearing the
    // key clears SimKey and SimShift in place; 121 is the F10 code from the table above.
    s.SimKey = 121;
    s.SimShift = 0;
    KeyDown(s, host, s.SimKey, s.SimShift);
    EXPECT_EQ(s.SimKey, 0);
    EXPECT_EQ(s.SimShift, 0);
    EXPECT_EQ(host.selStart(), recordOffset(599, 11));
}

// A record open for reading only: the jumps move the caret, the lists get no date.
TEST_F(Jumps, ReadOnlyRecordStillJumps) {
    s.ReadOnly = true;
    int k = 113, shift = 0;
    KeyDown(s, host, k, shift);
    EXPECT_EQ(host.editorText(), jumpRecord());
    EXPECT_EQ(host.selStart(), recordOffset(78, 2));
    k = 120;
    KeyDown(s, host, k, shift);
    EXPECT_EQ(host.selStart(), recordOffset(50, 2));
}

}  // namespace
}  // namespace ltc::record
