// The whole program: in process on a fixture station with scripted boxes, and
// the built binary for the ways it ends at start-up and for two stations.
#include "DialogLog.h"
#include "record/windows/form1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <map>
#include <thread>

#include "CarebookProcess.h"
#include "Form1Window.h"
#include "RecordFixture.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordLock.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/Blocks.h"
#include "record/core/RecordLines.h"
#include "record/core/Summary.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;


// Draws a 20 by 30 picture filled with one colour and encodes it in the given format into memory,
// so a test can lay down a picture file of a real format without a file on disk.
std::string pictureBytes(const char* format) {
    QImage img(20, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The format string picks the encoder, for example "JPG" for the resident's picture file.
    img.save(&buf, format);
    return bytes.toStdString();
}

std::string withLine(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

// Each test gets a freshly laid fixture station and a scripted dialog set, so no test sees
// another's files or queued answers.
class WholeProgram : public ::testing::Test {
protected:
    void SetUp() override { layStation(st); }
    FixtureStation st;
    ScriptedDialogs dialogs{"carebook"};
};

// Runs start-up once per screen mode and checks that only the window width and visible rows change
// with the mode, while caret, text and captions stay the same.
TEST_F(WholeProgram, EachScreenMode) {
    struct Case {
        int mode, width, rows;
    };
    // Widths are in twips and are converted with twipsToPixels for the comparison; mode 2 is 12050
    // twips wide and shows 18 rows.
    for (const Case c : {Case{1, 9600, 20}, Case{2, 12050, 18}, Case{3, 15800, 27}}) {
        SCOPED_TRACE(c.mode);
        SetupOptions o;
        o.scrMode = c.mode;
        // The setup file is rewritten before each form is built, so each form's start-up reads
        // that mode.
        st.write(kSetupPath, setupFile(o));
        form1 form(dialogs);
        form.onEnd = [] {};
        ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
        auto* editor = control<FixedEditView>(&form, "RichTextBox1");
        EXPECT_EQ(form.width(), twipsToPixels(c.width));
        EXPECT_EQ(editor->model().visibleRows(), c.rows);
        EXPECT_EQ(editor->SelStart(), 23 * 82 + 1);
        EXPECT_EQ(editor->SelLength(), 1);
        // The view is scrolled so that line index 10 is the first shown.
        EXPECT_EQ(editor->firstVisibleLine(), 10);
        EXPECT_EQ(editor->text(), standardRecord());
        EXPECT_EQ(control<Label>(&form, "Label1")->Caption(), "24 ");
        EXPECT_EQ(control<Label>(&form, "Label2")->Caption(), " 112-A Eleanor Whitfield");
        EXPECT_EQ(form.windowTitle().left(32), "112-A Eleanor Whitfield [10234] ");
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(form.ended());
    }
}

// Ctrl+S runs the station setup program and reads the setup again: a new
// screen mode lays the window out as the start-up in that mode does (sizes,
// visible lines, the editor's font, the caret label and the "&1" row).
TEST_F(WholeProgram, CtrlSIntoAnotherScreenModeLaysTheWindowOutAsTheStartUp) {
    // The geometry, visible row count and font size that a screen mode sets. The defaulted == lets
    // whole layouts be compared at once.
    struct Layout {
        QSize window;
        QRect editor, label1, one, two, three;
        int visLines = 0;
        double points = 0;
        bool operator==(const Layout&) const = default;
    };
    // Reads the layout from a form's live widgets by object name. "Command27" to "Command29" are
    // the "&1" row of buttons.
    const auto layoutOf = [](form1& f) {
        auto* editor = control<FixedEditView>(&f, "RichTextBox1");
        return Layout{f.size(),
                      editor->geometry(),
                      control<QWidget>(&f, "Label1")->geometry(),
                      control<QWidget>(&f, "Command27")->geometry(),
                      control<QWidget>(&f, "Command28")->geometry(),
                      control<QWidget>(&f, "Command29")->geometry(),
                      editor->model().visibleRows(),
                      editor->model().fontSize()};
    };
    // Stands in for the station setup program: it rewrites only the screen mode in the setup file.
    const auto setMode = [&](int mode) {
        SetupOptions o;
        o.scrMode = mode;
        st.write(kSetupPath, setupFile(o));
    };
    // Reference layouts, each from a fresh start-up in one mode, keyed by mode number.
    std::map<int, Layout> atStart;
    for (int mode = 1; mode <= 3; ++mode) {
        setMode(mode);
        form1 f(dialogs);
        f.onEnd = [] {};
        ASSERT_EQ(f.startUp(), StartUpOutcome::Running);
        atStart[mode] = layoutOf(f);
    }
    // The modes must really differ, or the comparisons below would pass without testing any
    // relayout.
    ASSERT_FALSE(atStart[1] == atStart[2]);
    ASSERT_FALSE(atStart[2] == atStart[3]);
    ASSERT_NE(atStart[1].one, atStart[2].one);

    // The five pairs cover going up, going down and moving between neighbouring modes. Pair 2 to 3
    // is left out.
    for (const auto& [from, to] : {std::pair{1, 3}, {3, 1}, {2, 1}, {3, 2}, {1, 2}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        setMode(from);
        form1 f(dialogs);
        f.onEnd = [] {};
        ASSERT_EQ(f.startUp(), StartUpOutcome::Running);
        // The mode is changed after start-up, so only the Ctrl+S reread can bring it into the
        // form.
        setMode(to);  // as the station setup program leaves it
        QTest::keyClick(control<FixedEditView>(&f, "RichTextBox1"), Qt::Key_S, Qt::ControlModifier);
        // ScrMode follows the reread setup. Each layout part is then checked on its own, so a
        // failure names the part that differs.
        EXPECT_EQ(f.state().ScrMode(), to);
        const Layout now = layoutOf(f);
        EXPECT_EQ(now.window, atStart[to].window);
        EXPECT_EQ(now.editor, atStart[to].editor);
        EXPECT_EQ(now.label1, atStart[to].label1);
        EXPECT_EQ(now.one, atStart[to].one);
        EXPECT_EQ(now.two, atStart[to].two);
        EXPECT_EQ(now.three, atStart[to].three);
        EXPECT_EQ(now.visLines, atStart[to].visLines);
        EXPECT_EQ(now.points, atStart[to].points);
        // The core's VisLines must match the view's row count. Otherwise paging in the core and
        // scrolling in the view would go apart.
        EXPECT_EQ(f.state().VisLines, atStart[to].visLines);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The whole record is replaced and Esc must write exactly those bytes back to the record file.
TEST_F(WholeProgram, AChangeThenEscSavesTheRecord) {
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    const std::string changed = withLine(standardRecord(), 50, 11, "Likes: hot tea");
    form.setEditorText(changed);
    // Dirty is raised by hand together with the replaced text, so Esc goes down the save path.
    form.state().Dirty = 1;
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(st.read(recordPath()), changed);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Keys and a click through the real view, then Esc: the record's bytes.
TEST_F(WholeProgram, TypingAndTheEditingKeysThroughTheView) {
    // Types, deletes, inserts, tabs and clicks, then checks the exact bytes. The editing keys act
    // within fixed fields: Backspace only moves back, Delete pulls the rest of the field left, and
    // Insert opens a blank.
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    ASSERT_EQ(editor->SelStart(), recordOffset(24, 2));
    QTest::keyClicks(editor, "abc");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);  // on the "b", deleting nothing
    QTest::keyClick(editor, Qt::Key_Delete);     // "c" moves left
    QTest::keyClick(editor, Qt::Key_Insert);     // a blank before it
    QTest::keyClick(editor, Qt::Key_Tab);        // past the frame, onto the next line's field
    QTest::keyClicks(editor, "Z");
    const long clicked = recordOffset(26, 30);
    const int row = int(clicked / 82) - editor->firstVisibleLine();
    // The click aims at the middle of the character cell (+0.5), so the view's rounding cannot
    // land on a neighbouring column.
    const QPoint point(int((29 - editor->firstVisibleColumn() + 0.5) * editor->charWidth()),
                       int((row + 0.5) * editor->rowHeight()));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, point);
    // The click must put the caret exactly on the targeted byte before "Q" is typed there.
    EXPECT_EQ(editor->SelStart(), clicked);
    QTest::keyClicks(editor, "Q");

    std::string want = withLine(standardRecord(), 24, 2, "a c");
    want = withLine(want, 25, 2, "Z");
    want = withLine(want, 26, 30, "Q");
    EXPECT_EQ(editor->text(), want);

    // Nothing pastes, cuts, undoes or drops: the text stays as typed.
    QApplication::clipboard()->setText("pasted\r\ntext");
    // Each of these keys and the middle click would paste, cut, undo or delete in an ordinary text
    // widget; here the text must not change from them.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace, Qt::ControlModifier);
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton, {}, point);
    // Ctrl+V is the diet verification: its stamp, never the clipboard.
    want = withLine(want, 37, 45, form.state().setup.StationStr[1].substr(0, 8));
    EXPECT_EQ(editor->text(), want);

    // Esc must save exactly what the view holds, stamp included.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(st.read(recordPath()), want);
}

// Random keys and mouse actions through the real view, pastes, drops and
// middle clicks among them: the record keeps its 831 lines of 80 and CR LF.
TEST_F(WholeProgram, RandomKeysAndMouseKeepTheRecordsShape) {
    // A fixed-seed fuzz run. Four thousand random clicks, double clicks, drops and key chords must
    // leave the text at 831 lines of 80 characters, each ending in CR LF.
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    // The view and its viewport must refuse drops; the test still sends drop events straight to
    // the viewport.
    EXPECT_FALSE(editor->acceptDrops());
    EXPECT_FALSE(editor->viewport()->acceptDrops());
    // Clipboard text with a line break would break the record's shape if any paste got through.
    QApplication::clipboard()->setText("pasted\r\nover two lines");
    // Escape is left out of the keys, so the form should never end during the run. The loop still
    // stops if it does, and the check after the loop reports it.
    const Qt::Key keys[] = {Qt::Key_A,      Qt::Key_Z,     Qt::Key_5,      Qt::Key_Space,    Qt::Key_Period,
                            Qt::Key_Minus,  Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return,  Qt::Key_Delete,
                            Qt::Key_Insert, Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,
                            Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_V,
                            Qt::Key_X,      Qt::Key_Y,     Qt::Key_D,      Qt::Key_I,        Qt::Key_F4,
                            Qt::Key_F7};
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    // A fixed seed makes every run press the same sequence of keys, so a failure can be replayed.
    std::mt19937 rng(831);
    const QSize area = editor->viewport()->size();
    for (int i = 0; i < 4000 && !ended; ++i) {
        const QPoint point(int(rng() % unsigned(area.width())), int(rng() % unsigned(area.height())));
        // Of the 12 draws, 0 to 3 are mouse actions or a drop and the other eight press a random
        // key with a random modifier. So about two thirds of the actions are keys.
        switch (rng() % 12) {
        case 0: QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, point); break;
        case 1: QTest::mouseClick(editor->viewport(), Qt::MiddleButton, {}, point); break;
        case 2: QTest::mouseDClick(editor->viewport(), Qt::LeftButton, {}, point); break;
        case 3: {
            QMimeData data;
            data.setText("dropped\r\ntext");
            // The drop event offers both copy and move, with a two-line text as its payload.
            QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(editor->viewport(), &drop);
            break;
        }
        default: QTest::keyClick(editor, keys[rng() % std::size(keys)], mods[rng() % std::size(mods)]); break;
        }
    }
    EXPECT_FALSE(ended);
    const std::string& t = editor->text();
    // kRecordBytes is 831 * 82 = 68142; any insertion or deletion that leaked through would change
    // the length.
    ASSERT_EQ(t.size(), std::size_t(kRecordBytes));
    for (int n = 1; n <= kLineCount; ++n) {
        const std::string line = recordLine(t, n);
        // Each line must have exactly 80 characters before its first CR or LF, and end in CR LF; n
        // names the failing line.
        ASSERT_EQ(line.find_first_of("\r\n"), 80u) << n;
        ASSERT_EQ(line.substr(80), "\r\n") << n;
    }
}

TEST_F(WholeProgram, ExitsWithoutAChangeWriteNothing) {
    // Four ways out, by name: the red button, the "&x" button, the window's close box, and Alt+X.
    const std::vector<std::pair<const char*, std::function<void(form1&)>>> exits = {
        {"red button", [](form1& f) { QTest::mouseClick(control<CommandButton>(&f, "Command11"), Qt::LeftButton); }},
        {"&x", [](form1& f) { QTest::mouseClick(control<CommandButton>(&f, "Command52"), Qt::LeftButton); }},
        {"close box", [](form1& f) { f.close(); }},
        {"Alt+X", [](form1& f) { QTest::keyClick(control<FixedEditView>(&f, "RichTextBox1"), Qt::Key_X, Qt::AltModifier); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        // The record's modification time is taken before each form starts, so any write during the
        // run shows up as a change.
        const auto before = fs::last_write_time(st.hostPath(recordPath()));
        form1 form(dialogs);
        int ends = 0;
        form.onEnd = [&] { ++ends; };
        ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
        leave(form);
        // onEnd must run exactly once per exit, even when several of these paths could end the
        // form.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(fs::last_write_time(st.hostPath(recordPath())), before);
    }
}

// The undo button asks a question, and the queued "Yes" answers it. Undo brings back the text as
// loaded and leaves Dirty at 1.
TEST_F(WholeProgram, UndoButtonAndTheOutputButtons) {
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    form.setEditorText(withLine(standardRecord(), 50, 11, "changed"));
    dialogs.addAnswer("Yes");
    auto* undo = control<CommandButton>(&form, "Command42");
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(form.editorText(), standardRecord());
    EXPECT_EQ(form.state().Dirty, 1);
    // Both output buttons must stay enabled after the undo.
    for (const char* output : {"Command16", "Command40"}) EXPECT_TRUE(control<QWidget>(&form, output)->isEnabled()) << output;
}

// A wrong weight already on file, F2, the new weight typed, the wrong line
// deleted with Ctrl+Delete, Esc: the deletion reaches the file.
TEST_F(WholeProgram, F2AWeightTypedAWrongLineDeletedThenEsc) {
    // Station strings 2 to 5 carry the dates this test expects to see written into the weight
    // lines.
    SetupOptions o;
    o.stationStr = {"", "", "12-01-26", "12-03-26", "12-07-26", "12-10-26"};
    st.write(kSetupPath, setupFile(o));
    std::string onFile = withLine(withLine(standardRecord(), 75, 2, "11-01-26"), 75, 11, "145");
    onFile = withLine(withLine(onFile, 76, 2, "11-15-26"), 76, 11, "415");
    st.write(recordPath(), onFile);
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    auto* f2 = control<CommandButton>(&form, "Command2");
    // Before F2 the weight button is orange (255, 128, 0). After the jump it turns white.
    EXPECT_EQ(f2->palette().color(QPalette::Button), QColor(255, 128, 0));

    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_EQ(editor->SelStart(), recordOffset(77, 11));
    EXPECT_EQ(control<Label>(&form, "Label1")->Caption(), "77 ");
    EXPECT_EQ(f2->palette().color(QPalette::Button), QColor(255, 255, 255));
    EXPECT_EQ(recordField(editor->text(), 78, 2, 8), "12-03-26");
    QTest::keyClicks(editor, "144");
    QTest::keyClick(editor, Qt::Key_Up);
    ASSERT_EQ(editor->SelStart() / 82 + 1, 76);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(recordField(editor->text(), 76, 2, 8), "12-01-26");
    EXPECT_EQ(recordField(editor->text(), 76, 11, 3), "144");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    std::string want = withLine(withLine(standardRecord(), 75, 2, "11-01-26"), 75, 11, "145");
    EXPECT_EQ(st.read(recordPath()), withLine(withLine(want, 76, 2, "12-01-26"), 76, 11, "144"));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The green buttons take a line in and out at the caret, which stays put.
TEST_F(WholeProgram, GreenLineButtons) {
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    const std::string withEntry = withLine(withLine(standardRecord(), 270, 2, "12-05-26"), 270, 11, "Sacrum stage 2");
    form.setEditorText(withEntry);
    editor->setSelStart(int(recordOffset(270, 14)));
    auto* insert = control<CommandButton>(&form, "Command50");
    auto* remove = control<CommandButton>(&form, "Command51");
    for (auto* b : {insert, remove}) {
        EXPECT_TRUE(b->isEnabled());
        // Both green buttons are enabled and light green (128, 255, 128).
        EXPECT_EQ(b->palette().color(QPalette::Button), QColor(128, 255, 128));
    }
    QTest::mouseClick(insert, Qt::LeftButton);
    EXPECT_EQ(recordLine(editor->text(), 271), recordLine(withEntry, 270));
    EXPECT_EQ(recordLine(editor->text(), 270), recordLine(form.state().TmplText, 270));
    EXPECT_EQ(editor->SelStart(), recordOffset(270, 14));
    QTest::mouseClick(remove, Qt::LeftButton);
    // Remove pulls the entry back up, so the text equals what was set.
    EXPECT_EQ(editor->text(), withEntry);
    EXPECT_EQ(editor->SelStart(), recordOffset(270, 14));
    // A three-digit line number fills the label's width, so there is no trailing space, unlike "24
    // ".
    EXPECT_EQ(control<Label>(&form, "Label1")->Caption(), "270");
    // Dirty stays 1 although the text ended where it began, so Esc saves; the file equals
    // withEntry.
    EXPECT_EQ(form.state().Dirty, 1);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(st.read(recordPath()), withEntry);
}

// A picture file and an MDS file for resident 10234 both exist. The picture loads into Image1, and
// Command49 turns red.
TEST_F(WholeProgram, PictureAndMdsButton) {
    st.write("c:\\qmt\\respics\\10234.jpg", pictureBytes("JPG"));
    st.write("c:\\qmt\\mds\\RMDS4\\10234M.4", "");
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    EXPECT_FALSE(control<ImageBox>(&form, "Image1")->picture().isNull());
    EXPECT_EQ(control<CommandButton>(&form, "Command49")->palette().color(QPalette::Button), QColor(255, 0, 0));
}

// Bytes that do not decode as a picture leave Image1 empty with no box shown, and the record loads
// as usual.
TEST_F(WholeProgram, UndecodablePictureShowsNoneAndNoBox) {
    st.write("c:\\qmt\\respics\\10234.jpg", "not a picture at all");
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    EXPECT_TRUE(control<ImageBox>(&form, "Image1")->picture().isNull());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(form.editorText(), standardRecord());
}

// Focus coming back from another window leaves the caret alone. Focus moving inside the window
// reruns the loader, and the loader moves the caret.
TEST_F(WholeProgram, ComingBackToTheWindowLeavesTheCaretAlone) {
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    QTest::keyClick(editor, Qt::Key_Down);  // down to line 25
    const int caret = editor->SelStart();
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor, &back);
    EXPECT_EQ(editor->SelStart(), caret);
    // A focus move inside the window runs the loader, which puts the caret on
    // column 2 of the caret line under the anchor.
    QFocusEvent inside(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(editor, &inside);
    EXPECT_EQ(editor->SelStart(), 24 * 82 + 1);
}

// ---- the built program ----

struct BinaryCase {
    // Names the case in the failure trace.
    const char* name;
    // Lays out the station for the case, which may leave part of it out.
    std::function<void(FixtureStation&)> station;
    // The expected dialog-log line without its newline. Each is tab-separated, with the log's
    // doubled backslashes.
    std::string logLine;  // empty: no box at all
};

// Each case starts the built program on a station that cannot run. The program must end normally
// with code 0, log exactly its box, leave the setup file untouched, and not change an existing
// record.
TEST(CarebookBinary, EndsAtStartUpWithItsMessage) {
    const BinaryCase cases[] = {
        {"no setup file", [](FixtureStation&) {}, "OK\tcarebook\tCannot Find Setup File\tOK"},
        {"42 folder slots",
         [](FixtureStation& f) {
             SetupOptions o;
             o.slotCount = 42;
             layStation(f, o);
         },
         "OK\tcarebook\tc:\\\\qmt\\\\setup\\\\F.VKT is incomplete: it names 42 folders, 43 are needed.\tOK"},
        {"no template",
         [](FixtureStation& f) {
             layStation(f);
             fs::remove(f.hostPath(kTemplatePath));
         },
         "OK\tcarebook\tc:\\\\qmt\\\\ref\\\\templ.1 NOT FOUND\tOK"},
        {"no record file",
         [](FixtureStation& f) {
             layStation(f);
             fs::remove(f.hostPath(recordPath()));
         },
         ""},
        {"a resident id that is a path",
         [](FixtureStation& f) {
             SetupOptions o;
             o.resId = "..\\..\\x";
             layStation(f);
             f.write(kSetupPath, setupFile(o));
         },
         "OK\tcarebook\tResident ..\\\\..\\\\x named in c:\\\\qmt\\\\setup\\\\F.VKT is not a valid resident "
         "id.\tOK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        c.station(st);
        const std::string setupBefore = st.read(kSetupPath);
        ProgramRun r;
        // "OK\n" is the scripted answer to each box the program shows.
        start(r, st, "OK\n");
        ASSERT_TRUE(r.p.waitForFinished(30000)) << "carebook did not end";
        EXPECT_EQ(r.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(r.p.exitCode(), 0);
        // An empty logLine means the program must end without showing any box.
        EXPECT_EQ(slurp(r.log), c.logLine.empty() ? "" : c.logLine + "\n");
        EXPECT_EQ(st.read(kSetupPath), setupBefore);
        // The record may be absent (the "no record file" case), but if it exists it must still be
        // the standard record.
        EXPECT_FALSE(st.exists(recordPath()) && st.read(recordPath()) != standardRecord());
    }
}

// The box that refuses the setup's resident id, shown for real: answered,
// the program ends in order.
TEST(CarebookBinary, RefusedResidentIdIsShownOnAVirtualDisplay) {
    // The same refusal with no scripted answers, so the box appears on the virtual display and a
    // Return keystroke has to answer it.
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();
    FixtureStation st;
    SetupOptions o;
    o.resId = "..\\..\\x";
    layStation(st);
    st.write(kSetupPath, setupFile(o));
    ProgramRun r;
    // std::nullopt gives no answer script, so the box waits for a real keystroke.
    start(r, st, std::nullopt, display.name());
    // The title pattern is anchored, so only a window titled exactly "carebook" matches, which is
    // the box.
    ASSERT_TRUE(display.focusWindow("^carebook$")) << "no box on " << display.name().toStdString() << state(r);
    display.xdotool({"key", "Return"});
    ASSERT_TRUE(r.p.waitForFinished(20000)) << state(r);
    EXPECT_EQ(r.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(r.p.exitCode(), 0);
    EXPECT_EQ(slurp(r.log), "OK\tcarebook\tResident ..\\\\..\\\\x named in c:\\\\qmt\\\\setup\\\\F.VKT is not a "
                            "valid resident id.\tOK\n");
}

// A record cut to 830 of its 831 lines opens read-only after a box, and the file keeps its bytes.
TEST(CarebookBinary, DamagedRecordOpensForReadingOnly) {
    FixtureStation st;
    layStation(st);
    // 830 * 82 bytes: whole lines, with the last one absent.
    const std::string damaged = standardRecord().substr(0, 830 * 82);
    st.write(recordPath(), damaged);
    ProgramRun r;
    start(r, st, "OK\n");
    const std::string line =
        "OK\tcarebook\tc:\\\\qmt\\\\resdata\\\\data4\\\\10234.~4 is damaged: it ends at line 830 of 831.  Will Open "
        "for Read & Print Only.\tOK\n";
    // The program keeps running after the box, so the test waits for the log line and then
    // terminates it.
    EXPECT_TRUE(waitFor([&] { return slurp(r.log) == line; })) << slurp(r.log);
    r.p.terminate();
    r.p.waitForFinished(10000);
    EXPECT_EQ(st.read(recordPath()), damaged);
}


// Starts carebook on the display and gives its window the keyboard.
void startFocused(ProgramRun& r, FixtureStation& st, const VirtualDisplay& display) {
    // An empty answer script, then a wait for a window whose title holds the resident's name. The
    // ASSERT returns only from this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    start(r, st, "", display.name());
    ASSERT_TRUE(display.focusWindow("Eleanor Whitfield"))
        << "no carebook window on " << display.name().toStdString() << state(r);
}

TEST(CarebookBinary, TypingOnAVirtualDisplayThenEsc) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();
    FixtureStation st;
    layStation(st);
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(startFocused(r, st, display));
    // The caret starts on line 24, column 2; Backspace moves back onto the
    // "b" and Delete pulls the "c" onto it.
    display.xdotool({"type", "--delay", "30", "abc"});
    // The two Backspaces end on the "b", Delete pulls "c" onto it, and a blank fills the end of
    // the field, giving "ac ". Escape then saves.
    display.xdotool({"key", "--delay", "30", "BackSpace", "BackSpace", "Delete", "Escape"});
    EXPECT_TRUE(r.p.waitForFinished(20000));
    EXPECT_EQ(st.read(recordPath()), withLine(standardRecord(), 24, 2, "ac "));
    EXPECT_EQ(slurp(r.log), "");
}

// The jumps on a virtual display: F1, Alt+5 (the restraint button's access
// key) and F9, each followed by a letter, then Esc.
TEST(CarebookBinary, JumpsThenTypingOnAVirtualDisplay) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();
    FixtureStation st;
    layStation(st);
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(startFocused(r, st, display));
    // A button's access key clicks it a moment later: each jump gets time
    // to land before its letter.
    for (const auto& [key, letter] : {std::pair{"F1", "a"}, {"alt+5", "b"}, {"F9", "c"}}) {
        display.xdotool({"key", key});
        // The 600 ms gap gives the delayed button click time to move the caret before the letter
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        display.xdotool({"type", letter});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    display.xdotool({"key", "Escape"});
    EXPECT_TRUE(r.p.waitForFinished(20000));
    std::string want = withLine(standardRecord(), 28, 2, "a");
    want = withLine(want, 233, 50, "b");
    want = withLine(want, 50, 2, "c");
    EXPECT_EQ(st.read(recordPath()), want);
    EXPECT_EQ(slurp(r.log), "");
}

// Every file of the station with what it holds, so a test can tell nothing
// was written.
std::map<std::string, std::string> stationFiles(const FixtureStation& st) {
    // Keys are host paths under the station's "c" tree and values are whole contents, so two
    // snapshots compare equal only if nothing was written, added or removed.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(st.root() / "c"))
        if (e.is_regular_file()) out[e.path().string()] = slurp(e.path());
    return out;
}

// A second copy on the same station asks the first to come forward and ends
// at once, before it touches a file or shows a box; the first runs on.
TEST(CarebookBinary, ASecondCopyEndsWithoutTouchingAFile) {
    // The first copy is running once the record lock reports InUse to a probe from this process.
    FixtureStation st;
    layStation(st);
    ProgramRun one;
    start(one, st, "");
    ASSERT_TRUE(waitFor([&] {
        RecordLock probe;
        return probe.acquire(recordPath()) == RecordLock::Outcome::InUse;
    })) << "the first copy never opened the record";
    // The snapshot is taken after the first copy has opened its files, so any later difference is
    // the second copy's doing.
    const auto before = stationFiles(st);

    ProgramRun two;
    start(two, st, "OK\n");
    ASSERT_TRUE(two.p.waitForFinished(20000)) << "the second copy did not end";
    EXPECT_EQ(two.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(two.p.exitCode(), 0);
    // The first copy must still be running after the second has ended.
    EXPECT_EQ(one.p.state(), QProcess::Running);
    EXPECT_EQ(stationFiles(st), before);
    // The second copy ends without logging any box.
    EXPECT_EQ(slurp(two.log), "");
    one.p.kill();
    one.p.waitForFinished(10000);
}

TEST(CarebookBinary, SecondStationIsToldAndTheLockDiesWithTheFirst) {
    // Two fixture stations whose "c" trees are one directory through a symlink. They share the
    // record file but have different roots, like two machines on one share.
    FixtureStation first;
    layStation(first);
    FixtureStation second;
    fs::remove_all(second.root() / "c");
    fs::create_directory_symlink(first.root() / "c", second.root() / "c");

    ProgramRun one;
    start(one, first, "");
    // The probe sets STATION_ROOT to the first station's root for its lifetime, so recordPath()
    // resolves to the shared record.
    auto held = [&] {
        ScopedEnv root("STATION_ROOT", first.root().string());
        RecordLock probe;
        return probe.acquire(recordPath()) == RecordLock::Outcome::InUse;
    };
    ASSERT_TRUE(waitFor(held)) << "the first station never held the record";

    ProgramRun two;
    start(two, second, "OK\n");
    // The second station is told by a box with its own title and opens read-only. boxesOfDialogLog
    // compares only the boxes in the log.
    const std::string told =
        "OK\tBedfolio File Already In Use By Another User\tFile Already in Use.  Will Open for Read & Print Only.\tOK\n";
    EXPECT_TRUE(waitFor([&] { return ltc::test::boxesOfDialogLog(slurp(two.log)) == told; })) << slurp(two.log);
    two.p.kill();
    two.p.waitForFinished(10000);
    // The read-only second station must leave the shared record unchanged.
    EXPECT_EQ(first.read(recordPath()), standardRecord());
    EXPECT_EQ(ltc::test::boxesOfDialogLog(slurp(one.log)), "");

    // SIGKILL runs no exit code, so the lock can only go if it is tied to the process itself. The
    // wait checks that the lock goes.
    one.p.kill();  // SIGKILL: no exit path runs
    one.p.waitForFinished(10000);
    EXPECT_TRUE(waitFor([&] { return !held(); })) << "the lock outlived its process";
}

}  // namespace
}  // namespace ltc::record

namespace ltc::record {
namespace {

// Copies the bundled demo station from the source tree over the fixture's root, replacing files of
// the same name.
void copyDemoStation(FixtureStation& st) {
    fs::copy(fs::path(LTC_SOURCE_DIR) / "demo" / "station", st.root(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The bundled demo station opens resident 10234 as the demo shows it.
TEST(DemoStation, OpensTheCurrentResident) {
    // The demo opens resident 10234 in screen mode 2, with her picture, a red Command49 and a
    // complete 831-line record.
    FixtureStation st;
    copyDemoStation(st);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(form.state().ScrMode(), 2);
    EXPECT_EQ(form.width(), twipsToPixels(12050));
    // The first 40 characters of the title hold room, name, id and three further fields; the diet
    // comes later after a "|".
    EXPECT_EQ(form.windowTitle().left(40), "112-A Eleanor Whitfield [10234] 84 F 62 ");
    EXPECT_TRUE(form.windowTitle().contains("|Diet: MECH SOFT NAS 1500CC FLUID  RESTRICTION"));
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    EXPECT_EQ(editor->SelStart(), 23 * 82 + 1);
    EXPECT_EQ(control<Label>(&form, "Label1")->Caption(), "24 ");
    EXPECT_FALSE(control<ImageBox>(&form, "Image1")->picture().isNull());
    EXPECT_EQ(control<CommandButton>(&form, "Command49")->palette().color(QPalette::Button), QColor(255, 0, 0));
    const std::string rec = editor->text();
    // 68142 is 831 lines of 82 bytes.
    ASSERT_EQ(rec.size(), 68142u);
    // Every section of 10234 holds entries; the template's shape holds throughout.
    EXPECT_EQ(checkRecordShape(rec).kind, ShapeFault::None);
    // Each listed line differs from the template line, so every section of the demo holds entries.
    for (int line : {9, 28, 42, 75, 131, 266, 335, 398, 599, 754, 768, 809})
        EXPECT_NE(recordLine(rec, line), recordLine(form.state().TmplText, line)) << "line " << line;
    // These template lines hold byte 0xC4 at column 3. Each one starts a section's frame.
    for (int line : {127, 151, 331, 395, 459, 725})
        EXPECT_EQ(form.state().TmplText[std::size_t(recordOffset(line, 3))], '\xc4') << "line " << line;
}

// The demo's resident 10234: her labs fill their section; F2 finds the
// weight line after her newest, which Enter flags as a 30-day loss with the
// alert; filled to line 126, Enter there scrolls her weights.
TEST(DemoStation, FullLabsAWeightLossAndTheWeightsScroll) {
    // Runs the labs, skin and weight jumps on the demo resident. Then it fills the weight section
    // and checks the scroll on its last line.
    FixtureStation st;
    copyDemoStation(st);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    const std::string loaded = editor->text();

    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kSectionFull});
    EXPECT_EQ(editor->SelStart(), recordOffset(131, 11));
    EXPECT_EQ(editor->text(), loaded);

    // F5 writes the skin's entry date, station string 5 "12-10-26", on the first free skin line,
    // 269.
    QTest::keyClick(editor, Qt::Key_F5);  // the skin's first free line, dated with the skin's entry date
    EXPECT_EQ(editor->SelStart(), recordOffset(269, 11));
    EXPECT_EQ(recordField(editor->text(), 269, 2, 8), "12-10-26");

    QTest::keyClick(editor, Qt::Key_F2);  // the line after her newest weight
    EXPECT_EQ(editor->SelStart(), recordOffset(125, 11));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(recordField(editor->text(), 124, 16, 1), "*");
    EXPECT_EQ(recordField(editor->text(), 124, 53, 7), " -5.86 ");
    EXPECT_EQ(recordField(editor->text(), 4, 65, 6), "L     ");
    // The alert already reaches the record file and the roster at this point, before Esc. Position
    // 3 of the roster starts at byte 2 * 122, and the alert at byte 80 of that record.
    EXPECT_EQ(recordField(st.read("c:\\qmt\\resdata\\data4\\10234.~4"), 4, 65, 6), "L     ");
    EXPECT_EQ(st.read("c:\\qmt\\roster\\sfl1.4").substr(2 * 122 + 80, 6), "L     ");
    EXPECT_EQ(recordField(editor->text(), 128, 2, 5), "136.5");

    // Two more weighings fill the section; Enter on its last line scrolls
    // the entries up by five before the weights are worked out.
    std::string full = editor->text();
    // Each replace covers 14 bytes: an 8-character date, one separator byte and a 5-character
    // weight.
    full.replace(std::size_t(recordOffset(125, 2)), 14, "11-01-26\xb3" "140.0");
    full.replace(std::size_t(recordOffset(126, 2)), 14, "12-01-26\xb3" "139.5");
    form.setEditorText(full);
    form.setSelStart(int(recordOffset(126, 11)));
    // CurLine is set along with the caret, because Enter reads the core's current line and not the
    // view's caret.
    form.state().CurLine = 126;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(recordField(editor->text(), 121, 2, 14), recordField(full, 126, 2, 14));
    EXPECT_EQ(recordLine(editor->text(), 126), recordLine(form.state().TmplText, 80));
    EXPECT_EQ(recordField(editor->text(), 75, 2, 14), recordField(loaded, 80, 2, 14));
    EXPECT_EQ(editor->SelStart(), recordOffset(127, 11));  // below the last line: the border
    EXPECT_EQ(form.state().Dirty, 1);
}


// The demo: resident 10234 (a woman of 84 years and 62 inches, 141 lb, the
// station on Hamwi) and her template's fields for the calculators.
TEST(DemoStation, IdealWeightAndRequirements) {
    FixtureStation st;
    copyDemoStation(st);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");

    // Every field the calculators read is a caret stop of the template.
    const std::string& tmpl = form.state().TmplText;
    // Each field is line, column and width, as 1-based line and column.
    const struct {
        int line, col, width;
    } fields[] = {{72, 8, 6}, {72, 16, 7}, {72, 26, 1}, {72, 34, 1}, {72, 36, 7}, {72, 49, 5}, {72, 61, 5},
                  {72, 79, 1}, {15, 11, 5}, {15, 19, 5}, {15, 25, 2}, {16, 50, 4}, {17, 50, 4}, {18, 50, 4},
                  {18, 8, 2},  {2, 59, 3},  {2, 67, 1},  {2, 73, 5},  {128, 2, 5}};
    for (const auto& f : fields)
        EXPECT_EQ(recordField(tmpl, f.line, f.col, f.width), std::string(std::size_t(f.width), ' '))
            << "line " << f.line << " column " << f.col;

    form.setSelStart(int(recordOffset(72, 9)));
    form.state().CurLine = 72;
    QTest::keyClick(editor, Qt::Key_Return);
    const std::string& t = form.editorText();
    // 62 inches on the station's Hamwi: 100 + 5 * 2 = 110, and ±10% gives "99 -121".
    EXPECT_EQ(recordField(t, 72, 9, 3) + "-" + recordField(t, 72, 17, 3), "99 -121");
    // 145.0 / 110 = 1.318, shown as 131.8.
    EXPECT_EQ(recordField(t, 72, 71, 5), "131.8");  // her current weight, 145.0 on line 128
    // The formula below worked out: 655 + 473 + 291.4 - 394.8 = 1024.6, times 1.2 gives 1229.5.
    EXPECT_EQ(recordField(t, 16, 11, 6), "1229.5");
    // 110 lb / 2.2 = 50 kg; 50 * 0.8 = 40.
    EXPECT_EQ(recordField(t, 17, 11, 5), "40   ");  // 0.8 g/kg
    EXPECT_EQ(recordField(t, 18, 11, 6), "1977  ");
    // 703 * 145 / 62² = 26.52, shown as 26.5.
    EXPECT_EQ(recordField(t, 18, 70, 4), "26.5");
    EXPECT_EQ(recordField(t, 16, 55, 13) + recordField(t, 17, 55, 19) + recordField(t, 18, 55, 10),
              "655+(4.3*110)+(4.7*62)-(4.7*84 )*1.2 *1   ");
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace ltc::record

namespace ltc::record {
namespace {

// ---- moving through the unit's residents ----

const char* const kUnitRoster = "c:\\qmt\\roster\\sfl1.4";

// A 120-character roster record filled with fill, the id padded to 7 at byte 32, ending in CR LF.
// That makes 122 bytes, so position n starts at (n - 1) * 122.
std::string rosterLine(const std::string& id, char fill = '.') {
    std::string text(120, fill);
    text.replace(32, 7, (id + "       ").substr(0, 7));
    return text + "\r\n";
}

// The roster record after a save of a record whose line 4 is line4.
std::string rosterAfter(std::string rec, const std::string& line4) {
    rec.replace(87, 3, line4.substr(42, 3));
    rec.replace(91, 3, line4.substr(48, 3));
    rec.replace(95, 3, line4.substr(54, 3));
    rec.replace(7, 1, line4.substr(62, 1));
    rec.replace(80, 6, line4.substr(64, 6));
    return rec;
}

// Two residents of unit 1 with their status fields: 10234 at position 3 (as
// the setup file says), 10235 at 5; an empty position and one whose resident
// has no record file between them.
struct TwoResidents {
    // The roster's positions are 10230, empty, 10234, 10299 (no record file), 10235, empty. Moving
    // right from 10234 must therefore skip 10299 to reach 10235.
    explicit TwoResidents(FixtureStation& st) {
        layStation(st);
        // Different status fields for each resident, so a roster write from the wrong record would
        // show.
        first = withLine(standardRecord(), 4, 43, "LTC   IND   ORL     Y WL    ");
        second = withLine(withLine(standardRecord(), 2, 15, "Harold Brennan           "), 4, 43,
                          "SNF   ASS   PUR     N G     ");
        st.write(recordPath(), first);
        st.write(recordPath("10235"), second);
        roster = rosterLine("10230") + rosterLine("") + rosterLine("10234") + rosterLine("10299") +
                 rosterLine("10235") + rosterLine("");
        st.write(kUnitRoster, roster);
        // The setup is captured after laying the station, as the reference for moving back onto
        // 10234.
        setup = st.read(kSetupPath);
    }
    std::string first, second, roster, setup;
};

using ResidentSwitch = Form1Window;

// Types into 10234, moves right to 10235, types there, moves back, then Esc. Both records, both
// roster positions and both summaries must be saved, and the setup must be restored.
TEST_F(ResidentSwitch, TypeCtrlRightTypeCtrlLeftEsc) {
    TwoResidents unit(st);
    ASSERT_NO_FATAL_FAILURE(startForm());

    QTest::keyClicks(editor, "abc");  // line 24, column 2
    // Ctrl+Right saves the typed change before loading the next resident.
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(form.state().ResId(), "10235");
    EXPECT_TRUE(form.windowTitle().contains("Harold Brennan [10235]"));
    // The setup's first 22 bytes now name position 5 and resident 10235.
    EXPECT_EQ(st.read(kSetupPath).substr(0, 22), "4  1 431 5   2 10235  ");
    EXPECT_EQ(editor->text(), unit.second);

    const long clicked = recordOffset(26, 30);
    // Setting the caret through the form keeps the core's caret in step with the view.
    form.setSelStart(int(clicked));
    QTest::keyClicks(editor, "Q");
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(form.state().ResId(), "10234");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);

    const std::string first = withLine(unit.first, 24, 2, "abc");
    const std::string second = withLine(unit.second, 26, 30, "Q");
    EXPECT_EQ(st.read(recordPath()), first);
    EXPECT_EQ(st.read(recordPath("10235")), second);
    std::string roster = unit.roster;
    roster.replace(2 * 122, 122, rosterAfter(rosterLine("10234"), recordLine(first, 4)));
    roster.replace(4 * 122, 122, rosterAfter(rosterLine("10235"), recordLine(second, 4)));
    EXPECT_EQ(st.read(kUnitRoster), roster);
    EXPECT_EQ(st.read("c:\\qmt\\resdata\\data4\\10234N.N4"), condensedSummary(first, condensedTemplate()));
    EXPECT_EQ(st.read("c:\\qmt\\resdata\\data4\\10235N.N4"), condensedSummary(second, condensedTemplate()));
    // Back on 10234, the setup equals its first version byte for byte.
    EXPECT_EQ(st.read(kSetupPath), unit.setup);  // back on 10234 at position 3
    EXPECT_TRUE(dialogs.shown().empty());
}

// The built program on a virtual display: a typed change, Ctrl+Right, Esc;
// and with a roster record that names someone else, the box and no roster write.
TEST(CarebookBinary, CtrlRightOnAVirtualDisplay) {
    // Runs twice: once with the roster as laid, and once with position 3 naming 10239, so the save
    // must refuse the roster write.
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "position 3 names another resident" : "the resident's own position");
        VirtualDisplay display;
        ASSERT_TRUE(display.start()) << display.error().toStdString();
        FixtureStation st;
        TwoResidents unit(st);
        if (stale) {
            // Position 3 starts at byte 2 * 122; its 122 bytes are swapped for another resident's
            // record.
            unit.roster.replace(2 * 122, 122, rosterLine("10239"));
            st.write(kUnitRoster, unit.roster);
        }
        ProgramRun r;
        ASSERT_NO_FATAL_FAILURE(startFocused(r, st, display));
        display.xdotool({"type", "--delay", "30", "abc"});
        display.xdotool({"key", "--delay", "30", "ctrl+Right"});
        // The move is finished once a visible window titled with the second resident's name
        // appears.
        ASSERT_TRUE(waitFor([&] {
            return !display.xdotool({"search", "--onlyvisible", "--name", "Harold Brennan"}).isEmpty();
        })) << "no switch to the next resident";
        display.xdotool({"key", "Escape"});
        EXPECT_TRUE(r.p.waitForFinished(20000));

        const std::string first = withLine(unit.first, 24, 2, "abc");
        EXPECT_EQ(st.read(recordPath()), first);
        // Nothing was typed on 10235, so its record is unchanged and no summary is written for it.
        EXPECT_EQ(st.read(recordPath("10235")), unit.second);
        std::string roster = unit.roster;
        if (!stale) roster.replace(2 * 122, 122, rosterAfter(rosterLine("10234"), recordLine(first, 4)));
        EXPECT_EQ(st.read(kUnitRoster), roster);
        EXPECT_EQ(st.read("c:\\qmt\\resdata\\data4\\10234N.N4"), condensedSummary(first, condensedTemplate()));
        EXPECT_FALSE(st.exists("c:\\qmt\\resdata\\data4\\10235N.N4"));
        // Esc was pressed while 10235 was current, so the setup stays pointed at position 5.
        std::string setup = unit.setup;
        setup.replace(0, 22, "4  1 431 5   2 10235  ");
        EXPECT_EQ(st.read(kSetupPath), setup);
        // Only the stale case logs a box, and its roster stays as laid.
        EXPECT_EQ(slurp(r.log), stale ? "OK\tcarebook\tc:\\\\qmt\\\\roster\\\\sfl1.4 record 3 does not belong to 10234; "
                                        "the roster was not updated.\tOK\n"
                                      : "");
    }
}

}  // namespace
}  // namespace ltc::record

namespace ltc::record {
namespace {

// The demo's unit 1: Ctrl+Right from 10234 passes the empty position 4 to
// 10236, then 10299 (no record file) and 7 to 10237; Ctrl+Left twice comes
// back; a change and Esc leave 10234's summary beside her record.
TEST(DemoStation, MovesThroughUnit1) {
    // Ctrl+Right and Ctrl+Left move through the demo unit, skipping the empty position and the
    // resident with no record file. A summary is written only after a change.
    FixtureStation st;
    copyDemoStation(st);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    // Each move with the resident id the title and state must show after it.
    const std::pair<Qt::Key, const char*> kMoves[] = {
        {Qt::Key_Right, "10236"}, {Qt::Key_Right, "10237"}, {Qt::Key_Left, "10236"}, {Qt::Key_Left, "10234"}};
    for (const auto& [key, id] : kMoves) {
        QTest::keyClick(editor, key, Qt::ControlModifier);
        EXPECT_EQ(form.state().ResId(), id);
        EXPECT_TRUE(form.windowTitle().contains(QString("[") + id + "]"));
    }
    // Moving alone writes no summary.
    EXPECT_FALSE(st.exists("c:\\qmt\\resdata\\data4\\10234N.N4"));  // nothing changed yet
    form.setSelStart(int(recordOffset(50, 30)));
    QTest::keyClicks(editor, "tea");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    const std::string rec = st.read(recordPath());
    // The summary is built from the saved record and the demo's own condensed template, ctempl.4.
    EXPECT_EQ(st.read("c:\\qmt\\resdata\\data4\\10234N.N4"),
              condensedSummary(rec, st.read("c:\\qmt\\ref\\ctempl.4")));
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace ltc::record

namespace ltc::record {
namespace {

// The demo: 10234's page with her comments (the one with blank columns 2-3
// left out, "<" and "&" kept as text) in the demo's e-mail folder.
TEST(DemoOutputs, TheEmailPageOfTheCurrentResident) {
    // Builds the demo resident's e-mail page with a browser command that does nothing, then reads
    // the page from the e-mail folder.
    FixtureStation st;
    copyDemoStation(st);
    // "true" exits at once with success, so no browser window opens.
    ScopedEnv browser("STATION_BROWSER", "true");
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    QTest::mouseClick(control<CommandButton>(&form, "Command40"), Qt::LeftButton);
    const std::string page = st.read("c:\\qmt\\email\\C10234.htm");
    // "<" and "&" in a comment appear escaped as "&lt;" and "&amp;", so the page shows them as
    // text.
    EXPECT_NE(page.find("Intake &lt;50% at supper &amp; refused the snack."), std::string::npos);
    EXPECT_NE(page.find("Ate 75% of meals"), std::string::npos);
    // A comment with columns 2 and 3 blank is not written to the page.
    EXPECT_EQ(page.find("note kept off the page"), std::string::npos);
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace ltc::record
