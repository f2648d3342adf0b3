/*
 * These tests check QtDialogs in its two modes, picked by the STATION_DIALOG_ANSWERS variable.
 * When that variable names a file, each box takes the next line of the file as its answer. When it
 * is empty, the box really shows, and a test drives it through a timer that waits for it to come
 * up. In both modes every box adds a tab-separated line to the file named by STATION_DIALOG_LOG,
 * and the tests compare that log byte for byte.
 */
#include "platform/gui/QtDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/FixtureStation.h"

namespace ltc {
namespace {

// Binary mode, so the log's "\n" endings are compared exactly as written.
std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps the "\r\n" written into the answers file, so the first test can check that
// such a line still reads as "Yes".
void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// Acts on the box that is about to be shown, once the event loop runs it.
void whenBoxShows(std::function<void(QWidget*)> act) {
    // A message or input call blocks in its own event loop, so the timer has to be started before
    // that call and fire inside the nested loop. Every 10 ms it looks for a modal box.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        // The timer stops before acting, so one box gets exactly one action and a later tick
        // cannot act on the next box.
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

void press(QWidget* box, QMessageBox::StandardButton which) {
    auto* mb = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(mb, nullptr);
    mb->button(which)->click();
}

TEST(QtDialogs, AnswersFileAnswersEveryBoxAndTheLogRecordsThem) {
    QTemporaryDir dir;
    const QString answers = dir.filePath("answers");
    const QString log = dir.filePath("log");
    // There are five answers for the first window's five calls. The first line ends in "\r\n", and
    // the test still expects "Yes" from it.
    writeFile(answers, "Yes\r\nNo\nCancel\nROOM 12\nCancel\n");
    test::ScopedEnv a("STATION_DIALOG_ANSWERS", answers.toStdString());
    test::ScopedEnv l("STATION_DIALOG_LOG", log.toStdString());

    QtDialogs dialogs(nullptr, "Menu Planning Program");
    EXPECT_TRUE(dialogs.scripted());
    EXPECT_EQ(dialogs.message(BoxKind::YesNo, "Save Changes?"), Answer::Yes);
    // The log escapes the text's CR, LF and tab as \r, \n and \t, and doubles the title's
    // backslash. So "Title\x" is logged as "Title\\x".
    EXPECT_EQ(dialogs.message(BoxKind::YesNoCancel, "Line 1\r\nLine\t2", "Title\\x"), Answer::No);
    EXPECT_EQ(dialogs.message(BoxKind::YesNoCancel, "Again?"), Answer::Cancel);
    EXPECT_EQ(dialogs.input("Room?", "", "1"), "ROOM 12");
    EXPECT_EQ(dialogs.input("Name?"), "") << "Cancel gives an empty text";
    // A second window's boxes go on with the same list; once it runs out,
    // OK, No, Cancel and an empty text.
    QtDialogs other(nullptr, "Other");
    EXPECT_EQ(other.message(BoxKind::YesNo, "More?"), Answer::No);
    EXPECT_EQ(other.message(BoxKind::YesNoCancel, "More?"), Answer::Cancel);
    EXPECT_EQ(other.input("More?"), "");

    // Each log line holds kind, title, text and answer. An untitled box logs the name given to its
    // QtDialogs. Both instances append to the same log in call order.
    EXPECT_EQ(readFile(log),
              "YesNo\tMenu Planning Program\tSave Changes?\tYes\n"
              "YesNoCancel\tTitle\\\\x\tLine 1\\r\\nLine\\t2\tNo\n"
              "YesNoCancel\tMenu Planning Program\tAgain?\tCancel\n"
              "Input\tMenu Planning Program\tRoom?\tROOM 12\n"
              "Input\tMenu Planning Program\tName?\t\n"
              "YesNo\tOther\tMore?\tNo\n"
              "YesNoCancel\tOther\tMore?\tCancel\n"
              "Input\tOther\tMore?\t\n");
}

TEST(QtDialogs, ShownBoxesAnswerWhatIsPressedAndAreLogged) {
    QTemporaryDir dir;
    const QString log = dir.filePath("log");
    // An empty answers variable turns scripting off, so the boxes really show.
    test::ScopedEnv a("STATION_DIALOG_ANSWERS", "");
    test::ScopedEnv l("STATION_DIALOG_LOG", log.toStdString());
    QtDialogs dialogs(nullptr, "sipcalc");
    ASSERT_FALSE(dialogs.scripted());

    // This is set up before message() because message() does not return until the box closes.
    whenBoxShows([](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("sipcalc")) << "an untitled box shows the program's name";
        press(box, QMessageBox::Ok);
    });
    EXPECT_EQ(dialogs.message(BoxKind::OK, "Printed."), Answer::OK);

    whenBoxShows([](QWidget* box) { press(box, QMessageBox::Yes); });
    EXPECT_EQ(dialogs.message(BoxKind::YesNo, "Print?", "Sign"), Answer::Yes);

    whenBoxShows([](QWidget* box) { press(box, QMessageBox::Cancel); });
    EXPECT_EQ(dialogs.message(BoxKind::YesNoCancel, "Save?"), Answer::Cancel);

    // The input box opens holding the default given as the third argument, "1500". The test
    // replaces it with "1200" and accepts.
    whenBoxShows([](QWidget* box) {
        auto* dlg = qobject_cast<QInputDialog*>(box);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), QStringLiteral("1500"));
        dlg->setTextValue(QStringLiteral("1200"));
        dlg->accept();
    });
    EXPECT_EQ(dialogs.input("CC/day?", "", "1500"), "1200");

    // Rejecting the input box counts as Cancel, which gives an empty text and an empty last field
    // in the log.
    whenBoxShows([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    EXPECT_EQ(dialogs.input("CC/day?", "", "1500"), "") << "Cancel gives an empty text";

    EXPECT_EQ(readFile(log),
              "OK\tsipcalc\tPrinted.\tOK\n"
              "YesNo\tSign\tPrint?\tYes\n"
              "YesNoCancel\tsipcalc\tSave?\tCancel\n"
              "Input\tsipcalc\tCC/day?\t1200\n"
              "Input\tsipcalc\tCC/day?\t\n");
}

// The wait for another station's save: a window with its text and a busy
// pointer while it lasts, logged when it comes up; its one button stops the
// wait, and it is gone at the end.
TEST(QtDialogs, TheWaitWindowStandsUntilTheWaitEndsAndItsButtonStopsIt) {
    QTemporaryDir dir;
    const QString log = dir.filePath("log");
    test::ScopedEnv a("STATION_DIALOG_ANSWERS", "");
    test::ScopedEnv l("STATION_DIALOG_LOG", log.toStdString());
    QtDialogs dialogs(nullptr, "mealplot");
    const std::string text = "c:\\qmt\\menu\\MIndex.4 is being saved by station ward2.  Waiting for that save to end.";
    // waitBegin returns with its window already modal and visible. Nothing here runs the event
    // loop before the checks that follow.
    dialogs.waitBegin(text);
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr) << "the window is up at once";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("mealplot"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QPushButton* stop = nullptr;
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Stop Waiting")) stop = b;
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(dialogs.waitGoesOn());
    // click() emits clicked at once, so the wait reads as stopped without an event loop run.
    stop->click();
    EXPECT_FALSE(dialogs.waitGoesOn()) << "the user stopped waiting";
    dialogs.waitEnd();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "gone when the wait ends";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The log marks the wait window as "Shown", and the backslashes of the path are doubled in it,
    // as in the message log.
    EXPECT_EQ(readFile(log), "Wait\tmealplot\t" + std::string("c:\\\\qmt\\\\menu\\\\MIndex.4") +
                                 " is being saved by station ward2.  Waiting for that save to end.\tShown\n");
}

}  // namespace
}  // namespace ltc
