// Every text control of every window of the three programs takes Ctrl+V,
// Shift+Insert, the middle button and the context menu's paste with an empty
// clipboard and an empty selection that no program owns, and the program
// lives on. Every multi-line box is the window kit's guarded one.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

#include "FixtureStation.h"
#include "FluidFixture.h"
#include "MenuTestStation.h"
#include "RecordFixture.h"
#include "fluid/windows/Form1.h"
#include "menu/core/MenuState.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form5.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/Printers.h"
#include "record/windows/form1.h"

namespace ltc {
namespace {

using ltc::test::FixtureStation;
using ltc::test::fixedLines;
namespace menutest = ltc::menu::test;

// Counts Qt's three editors and the kit's FixedEditView as text controls; any other widget is
// passed over by the walk, whatever it holds.
bool isTextControl(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<FixedEditView*>(w);
}

// Nothing on the clipboard or the selection, owned by no program: what Qt
// sends then is an empty answer from the X server.
void emptyClipboard() {
    // The selection is cleared only where the platform has one. processEvents lets the clear reach
    // the display server before the next paste asks for the clipboard.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection()) clipboard->clear(QClipboard::Selection);
    QApplication::processEvents();
}

// Kept as sets, so a control reached twice is counted once. Each entry is named by its window's
// object name, or by its class name when that is empty, as walkAll builds it.
struct Walked {
    std::set<std::string> windows;   // the windows whose controls were walked
    std::set<std::string> controls;  // window/control
    std::set<std::string> bare;      // multi-line boxes that are not the guarded one
};

// The clipboard is emptied before each of the four ways of pasting, so each one meets an empty,
// unowned clipboard whatever the way before it did.
void pasteInto(QWidget* w) {
    emptyClipboard();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    emptyClipboard();
    QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
    emptyClipboard();
    // On a scroll area the middle click goes to its viewport, the widget that takes the mouse
    // there. A line edit has no viewport and takes the click itself, at the centre of its
    // rectangle.
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    QWidget* target = area ? area->viewport() : w;
    QTest::mouseClick(target, Qt::MiddleButton, {}, target->rect().center());
    emptyClipboard();
    // What the context menu's "Paste" does.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->paste();
    if (auto* rich = qobject_cast<QTextEdit*>(w)) rich->paste();
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->paste();
    // Anything the pastes left queued is handled while this control is still current, before the
    // walk moves on.
    QApplication::processEvents();
}

// Every shown text control of every shown window of the application.
void walkAll(Walked& walked) {
    // Hidden top-level windows are skipped. findChildren leaves out the window itself, so it is
    // put at the front to be walked too.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : all) {
            // Controls hidden inside a shown window, and disabled ones, are skipped: a user could
            // not paste into them either.
            if (!isTextControl(w) || !w->isVisibleTo(top) || !w->isEnabled()) continue;
            QWidget* window = w->window();
            const std::string name = window->objectName().isEmpty() ? window->metaObject()->className()
                                                                    : window->objectName().toStdString();
            walked.windows.insert(name);
            walked.controls.insert(name + "/" + w->objectName().toStdString());
            // A plain or rich text edit that is not a MultiLineTextBox is recorded as bare and is
            // still pasted into.
            if ((qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) && !qobject_cast<MultiLineTextBox*>(w))
                walked.bare.insert(name + "/" + w->objectName().toStdString());
            pasteInto(w);
        }
    }
}

// The expected windows and controls are a floor: extra ones walked pass. Any bare multi-line box
// fails the test.
void expectWalked(const Walked& walked, const std::set<std::string>& windows,
                  const std::set<std::string>& controls) {
    for (const auto& w : windows) EXPECT_TRUE(walked.windows.count(w)) << "window " << w << " not walked";
    for (const auto& c : controls) EXPECT_TRUE(walked.controls.count(c)) << "control " << c << " not walked";
    EXPECT_TRUE(walked.bare.empty()) << "multi-line boxes without the guard: " << ::testing::PrintToString(walked.bare);
}

// The files give Form1's start-up a message, an entree list, a menu index and an empty smart file.
// The five buttons then open the tool windows, and Form5's Command43 opens Form6.
TEST(PasteWalk, Mealplot) {
    menutest::MenuStation station;
    station.fs.write(menutest::kMenuSlot + "\\spmes.4", menutest::messageFile("Happy Holidays"));
    station.fs.write(menutest::kMenuSlot + "\\ENTREE.ML", fixedLines({"ENTREES", "", "", "", "", "", "BEEF STEW"}, 200));
    station.fs.write(menutest::kMenuSlot + "\\MIndex.4", fixedLines({"MENU INDEX", "", "", "", "    1 CYCLE DAY"}, 80));
    station.fs.write(menutest::kMenuSlot + "\\smart1", "");
    menu::MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    auto form = std::make_unique<menu::Form1>(st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF"}));
    form->onQuit = [](int) {};
    ASSERT_TRUE(form->startUp());
    form->show();
    // The tool windows, each as its button opens it.
    for (const char* button : {"Command2", "Command8", "Command6", "Command9", "Command10"})
        QTest::mouseClick(control<CommandButton>(form.get(), button), Qt::LeftButton);
    // Command43 is clicked on Form5, so without it there would be no button to click.
    ASSERT_NE(form->form5(), nullptr);
    QTest::mouseClick(control<CommandButton>(form->form5(), "Command43"), Qt::LeftButton);
    Walked walked;
    walkAll(walked);
    expectWalked(walked, {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8"},
                 {"Form1/Text5", "Form1/RichTextBox1"});
    // The message file still holds text after the walk.
    EXPECT_FALSE(station.fs.read(menutest::kMenuSlot + "\\spmes.4").empty());
}

// Command33 shows the food categories in Text3 before the walk. The four Click calls that follow
// are made before the walk, which expects four windows besides form1.
TEST(PasteWalk, Carebook) {
    FixtureStation st;
    record::test::layStation(st);
    st.write("c:\\qmt\\slot6\\nocats.4", fixedLines({"Fish", "Pork"}, 80));
    ScriptedDialogs dialogs{"carebook"};
    record::form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), record::StartUpOutcome::Running);
    form.show();
    QTest::mouseClick(control<CommandButton>(&form, "Command33"), Qt::LeftButton);  // "N&0 Cats"
    auto* cats = form.findChild<MultiLineTextBox*>("Text3");
    ASSERT_NE(cats, nullptr) << "the food categories are the guarded box";
    EXPECT_TRUE(cats->isVisible());
    EXPECT_TRUE(cats->isReadOnly()) << "the list is only shown";
    // The list is taken before the walk so it can be compared after it; the box is read-only, so
    // no paste may change it.
    const QString list = cats->toPlainText();
    form.Command12_Click();
    form.Command13_Click();
    form.Command19_Click();
    form.Command20_Click();
    Walked walked;
    walkAll(walked);
    expectWalked(walked, {"form1", "ICD9", "Meds", "Form2", "GetRP"}, {"form1/Text3", "form1/RichTextBox1"});
    EXPECT_EQ(cats->toPlainText(), list) << "nothing is pasted into the list";
    // The program must not have ended during the walk.
    EXPECT_FALSE(form.ended());
}

// Only the main window is expected, with its RichTextBox1.
TEST(PasteWalk, Sipcalc) {
    FixtureStation st;
    fluid::test::layStation(st);
    ScriptedDialogs dialogs{"sipcalc"};
    Printers printers = Printers::virtualOnly(st.root() / "prints", {"PDF"});
    fluid::Form1 form(dialogs, printers);
    form.onEnd = [] {};
    ASSERT_TRUE(form.load());
    form.show();
    Walked walked;
    walkAll(walked);
    expectWalked(walked, {"Form1"}, {"Form1/RichTextBox1"});
}

}  // namespace
}  // namespace ltc
