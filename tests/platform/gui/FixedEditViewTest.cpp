/*
 * Drives a FixedEditView over a fixed grid of text: 130 lines of 224 characters, each ending in CR
 * LF. Every line is therefore 226 bytes, and an offset is 226 × line + column. Before each test
 * the fixture shows the view with 26 visible rows and gives it the focus. Tests then send keys,
 * clicks, drags, drops and focus events, and compare the on… handler calls, the caret (SelStart
 * and SelLength) and the bytes against that grid. In these tests the bytes change only where a
 * handler calls setSelText.
 */
#include "platform/gui/FixedEditView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/VbKeys.h"

namespace ltc {
namespace {

std::string gridText(int lines, int width) {
    std::string text;
    for (int n = 1; n <= lines; ++n) {
        std::string line = "L" + std::to_string(n) + " ";
        while (int(line.size()) < width - 2) line += char('a' + line.size() % 26);
        line.resize(std::size_t(width - 2));
        text += line + "\r\n";
    }
    return text;
}

class FixedEditViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 226 bytes a line: 224 characters and CR LF, so the whole text is 130 × 226 = 29380
        // bytes.
        text = gridText(130, 226);
        view.setText(text);
        view.model().setVisibleRows(26);
        view.resize(900, 520);
        view.show();
        view.activateWindow();
        view.setFocus();
        // Lets the show, activation and focus take effect before a test sends its first event.
        QApplication::processEvents();
    }
    // The viewport's point at the middle of a cell, measured from the view's top-left visible
    // cell.
    QPoint cellCentre(int row, int col) const {
        return QPoint(int((col + 0.5) * view.charWidth()), int((row + 0.5) * view.rowHeight()));
    }
    std::string text;
    FixedEditView view;
};

TEST_F(FixedEditViewTest, ATypedKeyReachesKeyDownThenKeyPressThenKeyUp) {
    std::vector<std::string> seen;
    view.onKeyDown = [&](int& code, int shift) {
        seen.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
    };
    view.onKeyPress = [&](int& ascii) { seen.push_back("press " + std::to_string(ascii)); };
    view.onKeyUp = [&](int code, int shift) {
        seen.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
    };
    QTest::keyClick(&view, Qt::Key_A);
    QTest::keyClick(&view, 'A', Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_F1, Qt::ControlModifier);
    // The shift argument is 1 for Shift and 2 for Ctrl. The key-down code for a letter is its
    // upper-case code (65) either way, while key-press carries the typed character, 97 or 65.
    const std::vector<std::string> expected = {
        "down 65 0", "press 97", "up 65 0",
        // The shift keys themselves come down and up, as on the desktop.
        "down 16 1", "down 65 1", "press 65", "up 65 1", "up 16 0",
        "down 13 0", "press 13", "up 13 0",
        "down 17 2", "down 112 2", "up 112 2", "up 17 0",  // an F-key types no character
    };
    EXPECT_EQ(seen, expected);
    // No handler writes anything, so after four typed keys the bytes are still the fixture's.
    EXPECT_EQ(view.text(), text) << "the view never types by itself";
}

TEST_F(FixedEditViewTest, KeyPressStillFollowsASwallowedKeyDown) {
    // Tab and Enter are taken at key-down; their characters follow, for the
    // character stage to drop.
    std::vector<int> chars;
    view.onKeyDown = [](int& code, int) { code = 0; };
    view.onKeyPress = [&](int& ascii) { chars.push_back(ascii); };
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A reaches key-press as control character 1, after a key-down that was swallowed.
    EXPECT_EQ(chars, (std::vector<int>{9, 13, 1}));
}

TEST_F(FixedEditViewTest, ASwallowedKeyChangesNothing) {
    view.setSelStart(226 * 3 + 5);
    view.onKeyDown = [](int& code, int) { code = 0; };
    view.onKeyPress = [](int& ascii) { ascii = 0; };
    // Movement, typing and deleting keys alike, each swallowed at both stages.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_X,
                        Qt::Key_Backspace, Qt::Key_Delete})
        QTest::keyClick(&view, key);
    EXPECT_EQ(view.SelStart(), 226 * 3 + 5);
    EXPECT_EQ(view.text(), text);
}

TEST_F(FixedEditViewTest, AReplacedKeyCodeActsAsTheNewKey) {
    // Backspace handed on as Left: the caret moves one place left, and the
    // character stage still sees Backspace's 8.
    view.setSelStart(226 * 2 + 10);
    int pressed = -1;
    int caretAtPress = -1;
    view.onKeyDown = [](int& code, int) {
        if (code == vbKeyBack) code = vbKeyLeft;
    };
    view.onKeyPress = [&](int& ascii) {
        pressed = ascii;
        caretAtPress = view.SelStart();
        ascii = 0;
    };
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(pressed, 8);
    // The caret has already moved from column 10 to 9 when key-press runs, so the key-down's new
    // code acts before the character stage.
    EXPECT_EQ(caretAtPress, 226 * 2 + 9);
    EXPECT_EQ(view.text(), text);
}

TEST_F(FixedEditViewTest, OwnerTypesThroughTheSelection) {
    // The grids' overtype: select the character right of the caret, replace it.
    view.onKeyPress = [&](int& ascii) {
        if (ascii >= 32 && ascii <= 126) {
            view.setSelLength(1);
            // Selecting one character and setting the selected text replaces it and leaves the
            // caret after it: two keys from column 4 end at column 6.
            view.setSelText(std::string(1, char(ascii)));
        }
        ascii = 0;
    };
    view.setSelStart(226 * 5 + 4);
    QTest::keyClicks(&view, "Zq");
    std::string expected = text;
    expected[226 * 5 + 4] = 'Z';
    expected[226 * 5 + 5] = 'q';
    EXPECT_EQ(view.text(), expected);
    EXPECT_EQ(view.SelStart(), 226 * 5 + 6);
}

TEST_F(FixedEditViewTest, NoOtherWayChangesTheBytes) {
    QApplication::clipboard()->setText(QStringLiteral("pasted\nlines"));
    view.setSelStart(226 * 4 + 2);
    view.setSelLength(5);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::mouseClick(view.viewport(), Qt::MiddleButton, {}, cellCentre(2, 2));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, cellCentre(3, 3));

    // A drop of text onto the editor.
    QMimeData mime;
    mime.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(cellCentre(1, 1), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    QDropEvent drop(QPointF(cellCentre(1, 1)), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
    // The editor refuses the drop.
    EXPECT_FALSE(drop.isAccepted());

    // Input method text.
    QInputMethodEvent im(QString(), {});
    im.setCommitString(QStringLiteral("composed"));
    QApplication::sendEvent(&view, &im);

    // After every key, click, drop and input method commit above, the bytes equal the fixture's
    // text.
    EXPECT_EQ(view.text(), text);
}

TEST_F(FixedEditViewTest, AClickLandsOnTheClickedCharacter) {
    struct Case { const char* name; int firstLine; int row; int col; int expected; };
    const Case cases[] = {
        {"top left", 0, 0, 0, 0},
        {"row 3 column 11", 0, 3, 10, 226 * 3 + 10},
        {"scrolled view", 40, 5, 7, 226 * 45 + 7},
        {"bottom row", 40, 25, 1, 226 * 65 + 1},
    };
    // The handler outlives the loop (the click below runs it too), so what it
    // writes must as well.
    int downAt = -1;
    view.onMouseDown = [&](int button, int) {
        EXPECT_EQ(button, vbLeftButton);
        // Reads the caret inside the handler, to show the click placed it before onMouseDown ran.
        downAt = view.SelStart();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.model().setFirstVisibleLine(c.firstLine);
        downAt = -1;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(c.row, c.col));
        EXPECT_EQ(view.SelStart(), c.expected);
        EXPECT_EQ(downAt, c.expected) << "mouse-down sees the caret already placed";
        EXPECT_EQ(view.SelLength(), 0);
    }
    // A click right of a line's end puts the caret before its CR.
    view.model().setFirstVisibleLine(0);
    // Scrolled fully right, a point near the viewport's right edge on row 0 lies past the line's
    // 224 characters.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(view.viewport()->width() - 3, 5));
    EXPECT_EQ(view.SelStart(), 224);
}

TEST_F(FixedEditViewTest, MouseUpAndClickFollowTheButton) {
    std::vector<std::string> seen;
    view.onMouseDown = [&](int b, int s) { seen.push_back("down " + std::to_string(b) + " " + std::to_string(s)); };
    view.onMouseUp = [&](int b, int s) { seen.push_back("up " + std::to_string(b) + " " + std::to_string(s)); };
    view.onClick = [&] { seen.push_back("click"); };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 1));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, cellCentre(1, 1));
    // Shift shows as 1 and the right button as 2 in both down and up, and only the left button is
    // followed by a click.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 1", "up 1 1", "click", "down 2 0", "up 2 0"}));
}

TEST_F(FixedEditViewTest, ShiftArrowsAndDragSelectAndCtrlCCopies) {
    view.setSelStart(226 * 2 + 3);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.SelStart(), 226 * 2 + 3);
    EXPECT_EQ(view.SelLength(), 2);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text.substr(226 * 2 + 3, 2));

    // A drag from row 1 column 4 to row 2 column 2 selects across the line end.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, cellCentre(1, 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(cellCentre(2, 2)), view.viewport()->mapToGlobal(QPointF(cellCentre(2, 2))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, cellCentre(2, 2));
    EXPECT_EQ(view.SelStart(), 226 + 4);
    EXPECT_EQ(view.SelLength(), 226 - 4 + 2);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // On the clipboard the line's CR LF becomes a single "\n".
    const std::string copied = text.substr(226 + 4, 220) + "\n" + text.substr(226 * 2, 2);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), copied);
}

TEST_F(FixedEditViewTest, OwnKeysMoveTheCaret) {
    struct Case {
        const char* name;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int to;
    };
    const int l3 = 226 * 3;
    // Left from a line's start and Right from column 224 step over the two CR LF bytes. Ctrl+End
    // is the text's length, 29380. Page Down moves 26 lines, one page of visible rows. The first
    // word here is "L4", so the next word starts at column 3.
    const Case cases[] = {
        {"Left", l3 + 5, Qt::Key_Left, {}, l3 + 4},
        {"Left at a line start goes before the CR above", l3, Qt::Key_Left, {}, l3 - 2},
        {"Right", l3 + 5, Qt::Key_Right, {}, l3 + 6},
        {"Right before the CR goes to the next line", l3 + 224, Qt::Key_Right, {}, l3 + 226},
        {"Up keeps the column", l3 + 7, Qt::Key_Up, {}, l3 - 226 + 7},
        {"Down keeps the column", l3 + 7, Qt::Key_Down, {}, l3 + 226 + 7},
        {"Up on line 1 stays", 3, Qt::Key_Up, {}, 3},
        {"Home", l3 + 50, Qt::Key_Home, {}, l3},
        {"End stops before the CR", l3 + 50, Qt::Key_End, {}, l3 + 224},
        {"Ctrl+Home", l3 + 50, Qt::Key_Home, Qt::ControlModifier, 0},
        {"Ctrl+End", l3 + 50, Qt::Key_End, Qt::ControlModifier, 29380},
        {"Page Down moves a page", l3 + 2, Qt::Key_PageDown, {}, l3 + 26 * 226 + 2},
        {"Ctrl+Right goes to the next word", l3, Qt::Key_Right, Qt::ControlModifier, l3 + 3},
        {"Ctrl+Left goes to the word's start", l3 + 5, Qt::Key_Left, Qt::ControlModifier, l3 + 3},
        {"Ctrl+Left at a word's start goes to the word before", l3 + 3, Qt::Key_Left, Qt::ControlModifier, l3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.setSelStart(c.from);
        QTest::keyClick(&view, c.key, c.mods);
        EXPECT_EQ(view.SelStart(), c.to);
        EXPECT_EQ(view.SelLength(), 0);
    }
    EXPECT_EQ(view.text(), text);
}

TEST_F(FixedEditViewTest, ExactlyTheConfiguredRowsShowAndScrollBarsFollow) {
    // The viewport is sized so exactly the configured number of rows fills it, and it resizes when
    // that number changes.
    EXPECT_NEAR(view.rowHeight() * 26, view.viewport()->height(), 0.01);
    view.model().setVisibleRows(20);
    EXPECT_NEAR(view.rowHeight() * 20, view.viewport()->height(), 0.01);
    view.setSelStart(226 * 100);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.firstVisibleLine());
    view.verticalScrollBar()->setValue(7);
    EXPECT_EQ(view.firstVisibleLine(), 7);
}

TEST_F(FixedEditViewTest, TypingRepaintsTheChangedLineNotTheView) {
    view.setSelStart(226 * 10 + 4);
    QApplication::processEvents();
    for (const char* ch : {"W", "V"}) {
        // paintedRows counts rows painted since the last reset.
        view.resetPaintedRows();
        view.setSelLength(1);
        view.setSelText(ch);
        QApplication::processEvents();
        // Replacing one character repaints only its row, not the 26 visible ones.
        EXPECT_EQ(view.paintedRows(), 1) << "only the caret's line is painted again";
    }
    // A caret jump inside the view repaints the line left and the line reached.
    view.resetPaintedRows();
    view.setSelStart(226 * 22 + 4);
    QApplication::processEvents();
    EXPECT_EQ(view.paintedRows(), 2);
}

TEST_F(FixedEditViewTest, AFrozenViewPaintsNothingNewAndKeepsTheFocus) {
    QApplication::processEvents();
    ASSERT_TRUE(view.hasFocus());
    view.resetPaintedRows();
    view.model().setFrozen(true);
    view.setSelStart(226 * 80);
    view.setSelLength(100);
    view.model().setSelColor(vbRed);
    QApplication::processEvents();
    // While frozen, caret, selection and colour changes paint no rows, and the focus stays put.
    EXPECT_EQ(view.paintedRows(), 0);
    EXPECT_TRUE(view.hasFocus());
    view.model().setFrozen(false);
    QApplication::processEvents();
    // Unfreezing repaints at least the whole view of 26 rows.
    EXPECT_GE(view.paintedRows(), 26);
}

TEST_F(FixedEditViewTest, FocusHooks) {
    std::vector<std::string> seen;
    view.onFocusIn = [&](Qt::FocusReason reason) {
        seen.push_back(reason == Qt::ActiveWindowFocusReason ? "in again" : "in");
    };
    view.onFocusOut = [&] { seen.push_back("out"); };
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&view, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&view, &in);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&view, &back);
    // A focus-in caused by the window becoming active is reported with its reason, so a handler
    // can tell it from an ordinary one.
    EXPECT_EQ(seen, (std::vector<std::string>{"out", "in", "in again"}));
}

TEST_F(FixedEditViewTest, TabStaysInTheEditor) {
    QWidget window;
    auto* editor = new FixedEditView(&window);
    auto* next = new QWidget(&window);
    next->setFocusPolicy(Qt::StrongFocus);
    editor->setText(text);
    window.show();
    editor->setFocus();
    QApplication::processEvents();
    int downs = 0;
    editor->onKeyDown = [&](int& code, int) {
        // Shift+Tab comes through as the same vbKeyTab code, so both keys count.
        if (code == vbKeyTab) ++downs;
        code = 0;
    };
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(downs, 2);
    // With both keys swallowed, the focus stays in the editor and does not pass to the next
    // focusable widget.
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

}  // namespace
}  // namespace ltc
