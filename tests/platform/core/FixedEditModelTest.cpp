/*
 * Exercises FixedEditModel: a text with a caret and anchor selection, a line index, a view
 * scrolled by whole lines, colour and underline runs that only affect display, and change notices
 * through onChange. Texts come from gridText, whose fixed-width lines make offsets easy to work
 * out. Results are checked against linesBefore, which counts line ends straight from the text, or
 * against the same edit done step by step on a second model. Selection setters clamp to the text,
 * and moving the caret scrolls the view only as far as needed to show its line.
 */
#include "platform/core/FixedEditModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ltc {
namespace {

// A grid text of `lines` lines of `width` characters (CR LF included); each
// line starts with its 1-based number so offsets can be checked by eye.
std::string gridText(int lines, int width) {
    std::string text;
    for (int n = 1; n <= lines; ++n) {
        std::string line = std::to_string(n);
        // Pads the number with dots to width less two, leaving room for CR LF; width 226 gives 224
        // visible characters.
        line.resize(std::size_t(width - 2), '.');
        text += line + "\r\n";
    }
    return text;
}

// Bytes per line including CR LF; the other grids here use 82.
constexpr int kMenuWidth = 226;

TEST(FixedEditModel, OffsetsCountCrLfAsTwo) {
    FixedEditModel m;
    m.setText(gridText(130, kMenuWidth));
    // 130 lines of 226 bytes give 29380.
    EXPECT_EQ(m.length(), 29380);
    EXPECT_EQ(m.lineLength(), 226);
    // 130 lines and the empty line after the last CR LF, where the caret
    // stands at the very end of the text.
    EXPECT_EQ(m.lineCount(), 131);
    // Content length leaves out the CR LF; the empty line after the last line end has none.
    EXPECT_EQ(m.lineContentLength(0), 224);
    EXPECT_EQ(m.lineContentLength(130), 0);

    struct Case { const char* name; int offset; int line; };
    const Case cases[] = {
        {"first character", 0, 0},
        {"column 224 of line 1", 223, 0},
        {"the CR of line 1", 224, 0},
        {"the LF of line 1", 225, 0},
        {"column 1 of line 2", 226, 1},
        {"column 2 of line 50", 226 * 49 + 1, 49},
        {"the LF of line 130", 29379, 129},
        {"the very end", 29380, 130},
        {"past the end is the end", 40000, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.lineOf(c.offset), c.line);
    }
    EXPECT_EQ(m.lineStart(49), 226 * 49);

    // A selection over a line end holds both bytes of it.
    m.setSelStart(223);
    m.setSelLength(4);
    EXPECT_EQ(m.SelText(), std::string(".\r\n2"));
}

TEST(FixedEditModel, SelectionIsClampedToTheText) {
    FixedEditModel m;
    // Three lines of 82 bytes make 246, so from 240 only 6 bytes remain.
    m.setText(gridText(3, 82));
    m.setSelStart(-5);
    EXPECT_EQ(m.SelStart(), 0);
    m.setSelStart(240);
    m.setSelLength(10);
    EXPECT_EQ(m.SelStart(), 240);
    EXPECT_EQ(m.SelLength(), 6);  // up to the end of the 246-byte text
    m.setSelStart(100);
    EXPECT_EQ(m.SelLength(), 0) << "a new caret position drops the selection";
}

TEST(FixedEditModel, OvertypeKeepsTextLengthAndLines) {
    FixedEditModel m;
    const std::string original = gridText(130, kMenuWidth);
    m.setText(original);
    std::string expected = original;
    // The grids' keystroke: one character selected and replaced.
    for (int ofs : {1, 225 + 1, 226 * 64 + 100, 29377}) {
        m.setSelStart(ofs);
        m.setSelLength(1);
        m.setSelText("X");
        expected[std::size_t(ofs)] = 'X';
        // Each keystroke leaves an empty selection just after the written byte.
        EXPECT_EQ(m.SelStart(), ofs + 1);
        EXPECT_EQ(m.SelLength(), 0);
    }
    EXPECT_EQ(m.text(), expected);
    EXPECT_EQ(m.lineCount(), 131);
    EXPECT_EQ(m.lineOf(226 * 64 + 100), 64);
}

TEST(FixedEditModel, ReplacingWithOtherLengthsKeepsLinesRight) {
    FixedEditModel m;
    m.setText("ab\r\ncd\r\n");
    m.setSelStart(1);
    // The selection takes a whole line end, so the two lines join into "aXYd" and the empty last
    // line; the caret lands after "XY" at 3.
    m.setSelLength(4);  // "b\r\nc"
    m.setSelText("XY");
    EXPECT_EQ(m.text(), "aXYd\r\n");
    EXPECT_EQ(m.lineCount(), 2);
    EXPECT_EQ(m.SelStart(), 3);
    m.setSelText("\r\n");
    EXPECT_EQ(m.text(), "aXY\r\nd\r\n");
    EXPECT_EQ(m.lineOf(5), 1);
    EXPECT_EQ(m.lineContentLength(1), 1);
}

struct ScrollCase {
    const char* name;
    int firstBefore;  // view's first line before the placement
    int caretLine;    // 0-based line the caret goes to
    int firstAfter;
};

TEST(FixedEditModel, CaretPlacementScrollsByWholeLinesOnlyAsFarAsNeeded) {
    const ScrollCase cases[] = {
        {"inside the view: no scroll", 10, 20, 10},
        {"on the top row: no scroll", 10, 10, 10},
        {"on the bottom row: no scroll", 10, 35, 10},
        {"one below: its line on the bottom row", 10, 36, 11},
        {"far below: its line on the bottom row", 0, 100, 75},
        {"one above: its line on the top row", 10, 9, 9},
        {"far above: its line on the top row", 80, 3, 3},
        {"the very end of the text", 0, 130, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedEditModel m;
        m.setText(gridText(130, kMenuWidth));
        // Rows are set first because the first line is clamped against the line count less the
        // rows.
        m.setVisibleRows(26);
        m.setFirstVisibleLine(c.firstBefore);
        ASSERT_EQ(m.firstVisibleLine(), c.firstBefore);
        m.setSelStart(c.caretLine * kMenuWidth + 5);
        EXPECT_EQ(m.firstVisibleLine(), c.firstAfter);
    }
}

// 131 lines in 26 rows give at most 105 as first line; negative values clamp to 0.
TEST(FixedEditModel, ScrollingByHandStopsWithTheLastLineOnTheBottomRow) {
    FixedEditModel m;
    m.setText(gridText(130, kMenuWidth));
    m.setVisibleRows(26);
    m.setFirstVisibleLine(500);
    EXPECT_EQ(m.firstVisibleLine(), 131 - 26);
    m.setFirstVisibleLine(-3);
    EXPECT_EQ(m.firstVisibleLine(), 0);
}

TEST(FixedEditModel, ColourAndUnderlineRunsAreDisplayOnly) {
    FixedEditModel m;
    const std::string text = gridText(130, kMenuWidth);
    m.setText(text);
    // The red mark on a caret line: column 2 on, 100 characters.
    const int start = 226 * 9 + 1;
    m.setSelStart(start);
    m.setSelLength(100);
    m.setSelColor(vbRed);
    m.setSelUnderline(true);
    EXPECT_EQ(m.SelStart(), start) << "colouring keeps the selection";
    EXPECT_EQ(m.SelLength(), 100);
    EXPECT_EQ(m.text(), text);
    // The run covers start to start + 99; start + 100 lies outside it.
    EXPECT_EQ(m.colorAt(start - 1), vbBlack);
    EXPECT_EQ(m.colorAt(start), vbRed);
    EXPECT_EQ(m.colorAt(start + 99), vbRed);
    EXPECT_EQ(m.colorAt(start + 100), vbBlack);
    EXPECT_TRUE(m.underlineAt(start + 50));
    EXPECT_FALSE(m.underlineAt(start + 100));

    // Typing inside the mark keeps the mark's look.
    m.setSelStart(start + 10);
    // The overtyped byte inside the run takes the run's colour, and the text length stays the
    // same.
    m.setSelLength(1);
    m.setSelText("Z");
    EXPECT_EQ(m.colorAt(start + 10), vbRed);
    EXPECT_EQ(m.length(), int(text.size()));

    // Un-marking sets black, not underlined, over the same run.
    m.setSelStart(start);
    m.setSelLength(100);
    m.setSelColor(vbBlack);
    m.setSelUnderline(false);
    EXPECT_EQ(m.colorAt(start + 5), vbBlack);
    EXPECT_FALSE(m.underlineAt(start + 5));

    // A loaded text carries no colours.
    m.setSelColor(vbRed);
    // The red set just before on the still-selected run is gone with the new text.
    m.setText(text);
    EXPECT_EQ(m.colorAt(start + 5), vbBlack);
}

TEST(FixedEditModel, ChangesNameOnlyTheLinesTouched) {
    FixedEditModel m;
    m.setText(gridText(130, kMenuWidth));
    m.setVisibleRows(26);
    std::vector<FixedEditModel::Change> seen;
    m.onChange = [&](const FixedEditModel::Change& c) { seen.push_back(c); };

    m.setSelStart(226 * 12 + 3);
    m.setSelLength(1);
    seen.clear();
    m.setSelText("Q");
    ASSERT_FALSE(seen.empty());
    for (const auto& c : seen) {
        EXPECT_FALSE(c.kinds & FixedEditModel::Layout);
        EXPECT_FALSE(c.kinds & FixedEditModel::Scroll);
        EXPECT_EQ(c.firstLine, 12);
        EXPECT_EQ(c.lastLine, 12);
    }

    seen.clear();
    m.setSelStart(226 * 60);
    bool scrolled = false;
    for (const auto& c : seen) scrolled |= (c.kinds & FixedEditModel::Scroll) != 0;
    EXPECT_TRUE(scrolled);
}

TEST(FixedEditModel, FreezingKeepsEverythingButTellsTheView) {
    FixedEditModel m;
    const std::string text = gridText(5, 48);
    m.setText(text);
    std::vector<unsigned> kinds;
    m.onChange = [&](const FixedEditModel::Change& c) { kinds.push_back(c.kinds); };
    // Changes made while frozen still take effect; freezing and thawing each send a Frozen notice,
    // the first and the last the view gets here.
    m.setFrozen(true);
    EXPECT_TRUE(m.frozen());
    m.setSelStart(50);
    m.setSelLength(2);
    m.setSelColor(vbRed);
    m.setFrozen(false);
    EXPECT_FALSE(m.frozen());
    EXPECT_EQ(m.text(), text);
    EXPECT_EQ(m.SelStart(), 50);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_TRUE(kinds.front() & FixedEditModel::Frozen);
    EXPECT_TRUE(kinds.back() & FixedEditModel::Frozen);
}

TEST(FixedEditModel, SettingTheTextResetsCaretAndView) {
    FixedEditModel m;
    m.setText(gridText(130, kMenuWidth));
    m.setVisibleRows(26);
    m.setSelStart(226 * 100);
    m.setSelLength(3);
    ASSERT_GT(m.firstVisibleLine(), 0);
    m.setText(gridText(130, kMenuWidth));
    EXPECT_EQ(m.SelStart(), 0);
    EXPECT_EQ(m.SelLength(), 0);
    EXPECT_EQ(m.firstVisibleLine(), 0);
}

// The line of an offset as the text says it: the line ends before it.
int linesBefore(const std::string& text, int offset) {
    // Offsets out of range clamp to the text's ends; counting LF bytes makes CR LF and LF alone
    // each one line end.
    const std::size_t upTo = std::size_t(std::clamp(offset, 0, int(text.size())));
    return int(std::count(text.begin(), text.begin() + std::ptrdiff_t(upTo), '\n'));
}

TEST(FixedEditModel, LineOfEveryOffsetWhateverTheLinesWidths) {
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"lines of one width", gridText(20, 82)},
        {"one line of another width in the middle", gridText(5, 82) + "short\r\n" + gridText(5, 82)},
        {"a last line without its line end", gridText(4, 82) + "tail"},
        {"a last line longer than the others", gridText(4, 82) + std::string(300, 'x')},
        {"LF alone ends the lines", "ab\ncd\nef\n"},
        {"the first line longer", std::string(100, 'a') + "\r\n" + gridText(3, 82)},
        {"one line", "no line end"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedEditModel m;
        m.setText(c.text);
        // Two offsets beyond each end are tried as well.
        for (int offset = -2; offset <= int(c.text.size()) + 2; ++offset)
            ASSERT_EQ(m.lineOf(offset), linesBefore(c.text, offset)) << "offset " << offset;
        // The caret's line as the moves find it, from the line it was on: a
        // view of one row shows that line alone. Character by character, and
        // in jumps back and forth across the text.
        m.setVisibleRows(1);
        // One visible row makes the first visible line equal to the caret's line, so the line kept
        // while the caret moves is checked.
        const int size = int(c.text.size());
        std::vector<int> walk;
        for (int offset = -2; offset <= size + 2; ++offset) walk.push_back(offset);
        // Steps of 37 from both ends give far jumps: the end, then the start, then the end less
        // 37, then 37.
        for (int offset = 0; offset <= size; offset += 37) walk.insert(walk.end(), {size - offset, offset});
        for (int offset : walk) {
            m.setSelStart(offset);
            ASSERT_EQ(m.firstVisibleLine(), linesBefore(c.text, offset)) << "caret at " << offset;
            // A one-byte selection must show the line of its start, also on a CR or LF byte.
            m.select(offset, 1);
            ASSERT_EQ(m.firstVisibleLine(), linesBefore(c.text, offset)) << "one character at " << offset;
        }
    }
}

TEST(FixedEditModel, ReplaceAtIsSelectSetSelTextAndSelectInOneMove) {
    // next: where the one-character selection goes after the bytes (-1: the
    // caret stays after them).
    struct Case { const char* name; int from, start; std::string bytes; bool coloured; int next; };
    const Case cases[] = {
        {"one character on the caret's line", 82 * 5 + 3, 82 * 5 + 10, "x", false, -1},
        {"one character far below the view", 82 * 2, 82 * 70 + 5, "y", true, -1},
        {"one character above the view", 82 * 60, 82 * 3 + 2, "z", false, -1},
        {"over the CR of a line end", 82 * 10, 82 * 11 - 2, "q", true, -1},
        {"a field of three", 0, 82 * 40 + 7, "abc", true, -1},
        {"the last character before the last line end", 0, 82 * 80 - 3, "e", false, -1},
        {"past the end", 0, 82 * 90, "p", false, -1},
        {"typing: the next character selected", 82 * 5 + 3, 82 * 5 + 10, "x", true, 82 * 5 + 11},
        {"typing at a field's end: the next line's field", 82 * 30, 82 * 30 + 78, "t", false, 82 * 31 + 4},
        {"the next stop below the view", 0, 82 * 19 + 60, "n", false, 82 * 21 + 2},
        {"the write far below, the next stop past the end", 82 * 2, 82 * 79 + 70, "w", false, 82 * 95},
        {"past the end, then a selection", 0, 82 * 90, "p", false, 82 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedEditModel steps, oneMove;
        for (FixedEditModel* m : {&steps, &oneMove}) {
            m->setText(gridText(80, 82));
            m->setVisibleRows(20);
            // Marking the target first checks that both ways give the written bytes the same
            // colours.
            if (c.coloured) {
                m->select(c.start, 1);
                m->setSelColor(Rgb{255, 0, 0});
            }
            // The caret is placed after colouring, so both models start from the same caret and
            // view.
            m->setSelStart(c.from);
        }
        std::vector<FixedEditModel::Change> told;
        // Only oneMove reports, and only from here on, so told holds just the notices of
        // replaceAt.
        oneMove.onChange = [&](const FixedEditModel::Change& ch) { told.push_back(ch); };
        steps.select(c.start, int(c.bytes.size()));
        steps.setSelText(c.bytes);
        if (c.next >= 0) steps.select(c.next, 1);
        if (c.next >= 0) oneMove.replaceAt(c.start, c.bytes, c.next, 1);
        else oneMove.replaceAt(c.start, c.bytes);
        EXPECT_EQ(oneMove.text(), steps.text());
        EXPECT_EQ(oneMove.caret(), steps.caret());
        EXPECT_EQ(oneMove.anchor(), steps.anchor());
        EXPECT_EQ(oneMove.firstVisibleLine(), steps.firstVisibleLine());
        EXPECT_EQ(oneMove.lineCount(), steps.lineCount());
        // Colours are compared from one byte before the write to one byte after it.
        for (int at = c.start - 1; at <= c.start + int(c.bytes.size()); ++at)
            EXPECT_EQ(oneMove.colorAt(at), steps.colorAt(at)) << "offset " << at;
        // The view is told to repaint the bytes' line and the lines of the
        // selection now.
        const auto repainted = [&](int line, unsigned kinds) {
            return std::any_of(told.begin(), told.end(), [&](const FixedEditModel::Change& ch) {
                return (ch.kinds & kinds) && ch.firstLine <= line && ch.lastLine >= line;
            });
        };
        EXPECT_TRUE(repainted(oneMove.lineOf(c.start), FixedEditModel::Lines));
        EXPECT_TRUE(repainted(oneMove.lineOf(oneMove.caret()), FixedEditModel::Selection));
        EXPECT_TRUE(repainted(oneMove.lineOf(oneMove.anchor()), FixedEditModel::Selection));
    }
}

TEST(FixedEditModel, CaretLinesFollowALineAddedOrTakenOut) {
    FixedEditModel m;
    m.setText(gridText(10, 82));
    m.setVisibleRows(4);
    // Overtype on line 8, then a line end typed into line 2: every line below
    // moves down one, and the caret's line is the text's.
    m.setSelStart(82 * 7 + 5);
    m.setSelLength(1);
    m.setSelText("z");
    m.setSelStart(82 + 3);
    m.setSelText("\r\n");
    EXPECT_EQ(m.lineOf(m.SelStart()), linesBefore(m.text(), m.SelStart()));
    // Line 2 is now two lines, so offset 82 x 8 + 10 lies on line 10.
    m.setSelStart(82 * 8 + 10);
    EXPECT_EQ(m.lineOf(m.SelStart()), 9);
    EXPECT_EQ(m.firstVisibleLine(), 6);
    // The line end taken out again: the lines stand as before.
    m.setSelStart(82 + 3);
    m.setSelLength(2);
    // Deleting the two bytes of the line end joins the lines again, back to 820 bytes.
    m.setSelText("");
    EXPECT_EQ(m.text().size(), gridText(10, 82).size());
    m.setSelStart(82 * 9 + 1);
    EXPECT_EQ(m.lineOf(m.SelStart()), 9);
    EXPECT_EQ(m.firstVisibleLine(), 6);
}

TEST(FixedEditModel, SelectIsSelStartThenSelLengthInOneMove) {
    struct Case { const char* name; int from, start, length; };
    const Case cases[] = {
        {"on a line above the view", 82 * 60, 82 * 3 + 2, 1},
        {"on a line below the view", 82 * 2, 82 * 70 + 5, 1},
        {"over a line end", 82 * 10, 82 * 11 - 1, 3},
        {"past the end of the text", 0, 82 * 90, 4},
        {"before the start", 82 * 5, -3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedEditModel twoMoves, oneMove;
        int changes = 0;
        for (FixedEditModel* m : {&twoMoves, &oneMove}) {
            m->setText(gridText(80, 82));
            m->setVisibleRows(20);
            m->setSelStart(c.from);
        }
        oneMove.onChange = [&](const FixedEditModel::Change& ch) {
            changes += (ch.kinds & FixedEditModel::Selection) != 0;
        };
        twoMoves.setSelStart(c.start);
        twoMoves.setSelLength(c.length);
        oneMove.select(c.start, c.length);
        EXPECT_EQ(oneMove.SelStart(), twoMoves.SelStart());
        EXPECT_EQ(oneMove.SelLength(), twoMoves.SelLength());
        EXPECT_EQ(oneMove.caret(), twoMoves.caret());
        EXPECT_EQ(oneMove.firstVisibleLine(), twoMoves.firstVisibleLine());
        EXPECT_LE(changes, 2);  // the lines left and the lines reached, told once
    }
}

}  // namespace
}  // namespace ltc
