// The item list window and the index window run from the main window on a
// small station, driven as a user would: "&MI Lists", a search, typing into
// the list, the close box and the window made anew; "&Index", "&Load" after an
// edit of the main grid, the index's close box; the exit path with a changed
// list still open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <filesystem>
#include <functional>

#include "MenuTestStation.h"
#include "tools/ToolsFixtures.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form2.h"
#include "menu/windows/Form3.h"
#include "menu/windows/Form4.h"
#include "menu/windows/Form5.h"
#include "menu/windows/Form6.h"
#include "menu/windows/Form7.h"
#include "menu/windows/Form8.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::MenuStation;

const std::string kEntree = kMenuSlot + "\\ENTREE.ML";
const std::string kIndex = kMenuSlot + "\\MIndex.4";
const std::string kDay1 = kMenuSlot + "\\smenu4\\M1T1.4";

std::string entreeList() {
    return test::linesOf(12, 202, [](int n) -> std::string {
        if (n == 1) return "ENTREES";
        if (n < 7) return "";
        std::string l(200, ' ');
        const char* names[] = {"CHICKEN PARMESAN", "MEATLOAF", "BAKED CHICKEN", "BEEF STEW", "FISH", "HAM"};
        l.replace(11, std::string(names[n - 7]).size(), names[n - 7]);
        for (int c : {6, 11, 37}) l[std::size_t(c - 1)] = test::kSep;
        return l;
    });
}

std::string menuIndex() {
    return test::linesOf(106, 82, [](int n) -> std::string {
        if (n == 1) return "MENU INDEX";
        if (n <= 4) return "";
        std::string l(80, ' ');
        l[5] = test::kSep;
        if (n <= 32) {
            const std::string d = std::to_string(n - 4);
            l.replace(std::size_t(5 - d.size()), d.size(), d);
            l.replace(6, 8, "CYCLE DAY");
        }
        return l;
    });
}

struct Rig {
    MenuStation station;
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    std::unique_ptr<Form1> form;
    int quitCode = -1;

    Rig() {
        station.fs.write(kEntree, entreeList());
        station.fs.write(kIndex, menuIndex());
        form = std::make_unique<Form1>(st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF"}));
        form->onQuit = [this](int code) { quitCode = code; };
        EXPECT_TRUE(form->startUp());
    }
    FixedEditView* view(QWidget* w) { return control<FixedEditView>(w, "RichTextBox1"); }
    void click(QWidget* w, const char* name) { QTest::mouseClick(control<CommandButton>(w, name), Qt::LeftButton); }
    std::string read(const std::string& p) { return station.fs.read(p); }
    Form2* openList() {
        click(form.get(), "Command2");
        return form->form2();
    }
};

TEST(ToolWindows, ListOpensSizedByTheStartUpAndAnewAtItsDesignedSize) {
    Rig r;
    Form2* f2 = r.openList();
    ASSERT_NE(f2, nullptr);
    EXPECT_TRUE(f2->isVisible());
    EXPECT_EQ(f2->windowTitle(), "Menu Item Lists");
    EXPECT_EQ(f2->listGrid().text(), entreeList());
    EXPECT_EQ(f2->width(), twipsToPixels(16000));
    EXPECT_EQ(control<TextBox>(f2, "Text1")->Text(), "7");
    // Mode 2: a grid of 99.5 cells marks 95 characters of the caret line.
    EXPECT_TRUE(f2->listGrid().underlineAt(202 * 6 + 95));
    EXPECT_FALSE(f2->listGrid().underlineAt(202 * 6 + 96));

    // Only looked at, and another station saves the list meanwhile.
    const std::string theirs = entreeList().replace(202 * 7 + 11, 8, "PORKLOIN");
    r.station.fs.write(kEntree, theirs);
    f2->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.read(kEntree), theirs);
    EXPECT_EQ(r.form->form2(), nullptr);

    Form2* again = r.openList();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), twipsToPixels(11400));
    EXPECT_EQ(again->listGrid().text(), theirs);
    EXPECT_TRUE(again->listGrid().underlineAt(202 * 6 + 54));
    EXPECT_FALSE(again->listGrid().underlineAt(202 * 6 + 55));
}

// The program's window paints first: the item list window its start-up lays
// out is made once that paint is done, or when asked for before it, at the
// start-up's size either way.
TEST(ToolWindows, TheLaidOutListWindowComesAfterTheFirstPaintOrWhenAskedFor) {
    for (const bool askedFirst : {false, true}) {
        SCOPED_TRACE(askedFirst ? "asked for before the first paint" : "after the first paint");
        MenuStation station;
        station.fs.write(kEntree, entreeList());
        ltc::test::ScopedEnv printTo("STATION_PRINT_TO", (station.fs.root() / "prints").string());
        MenuState st;
        ScriptedDialogs dlg{"mealplot"};
        Form1 form(st, dlg, Form1::PaintFirst{});
        form.onQuit = [](int) {};
        ASSERT_TRUE(form.startUp());
        EXPECT_EQ(form.form2(), nullptr) << "the main window paints before any other is made";
        if (askedFirst) {
            form.Command2_Click();
        } else {
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            for (int i = 0; i < 200 && !form.form2(); ++i) QTest::qWait(10);
        }
        ASSERT_NE(form.form2(), nullptr);
        EXPECT_EQ(form.form2()->width(), twipsToPixels(16000));
    }
}

TEST(ToolWindows, SearchTypingAndTheExitPathSavesTheChangedList) {
    Rig r;
    Form2* f2 = r.openList();
    auto* text2 = control<TextBox>(f2, "Text2");
    text2->setFocus();
    QTest::keyClicks(text2, "chicken");
    QTest::keyClick(text2, Qt::Key_Return);
    EXPECT_EQ(control<TextBox>(f2, "Text1")->Text(), "9");
    EXPECT_EQ(f2->listGrid().SelStart(), 202 * 8 + 38);
    EXPECT_EQ(f2->focusWidget(), text2);

    f2->listGrid().setSelStart(202 * 7 + 11);
    QTest::keyClicks(r.view(f2), "LOAF");
    EXPECT_EQ(f2->listGrid().text().substr(202 * 7 + 11, 8), "LOAFLOAF");
    EXPECT_EQ(r.read(kEntree), entreeList());
    r.form->Command3_Click();
    EXPECT_EQ(r.quitCode, 0);
    EXPECT_EQ(r.read(kEntree).substr(202 * 7 + 11, 8), "LOAFLOAF");
}

TEST(ToolWindows, IndexLoadSavesTheMainGridsEditAndMovesToTheDay) {
    Rig r;
    r.form->grid().setSelStart(226 * 4 + 18);
    QTest::keyClicks(r.view(r.form.get()), "EDIT");
    const std::string edited = r.form->grid().text();
    ASSERT_NE(edited, r.read(kDay1));

    r.click(r.form.get(), "Command8");
    Form4* f4 = r.form->form4();
    EXPECT_TRUE(f4->isVisible());
    EXPECT_EQ(f4->indexGrid().SelStart(), 247);
    f4->indexGrid().setSelStart(82 * 15 + 20);  // line 16: day 12
    r.click(f4, "Command2");
    EXPECT_EQ(r.read(kDay1), edited);
    EXPECT_EQ(r.st.GridDay, "12");
    EXPECT_EQ(control<TextBox>(r.form.get(), "Text1")->Text(), "12");
    EXPECT_FALSE(f4->isVisible());
    EXPECT_EQ(r.read(kIndex), menuIndex());
    EXPECT_TRUE(r.dlg.shown().empty());
}

TEST(ToolWindows, TheIndexsCloseBoxSavesItsChanges) {
    Rig r;
    r.click(r.form.get(), "Command8");
    Form4* f4 = r.form->form4();
    f4->indexGrid().setSelStart(82 * 9 + 7);
    QTest::keyClicks(r.view(f4), "ROAST");
    f4->close();
    EXPECT_FALSE(f4->isVisible());
    EXPECT_EQ(r.read(kIndex).substr(82 * 9 + 7, 5), "ROAST");
    EXPECT_TRUE(f4->indexGrid().text().empty());
}

// A click on "&Category" puts the focus on the category list, as Alt+C
// does: Down then chooses the next category.
TEST(ToolWindows, ACategoryLabelClickThenDownChangesTheCategory) {
    Rig r;
    Form2* f2 = r.openList();
    ASSERT_NE(f2, nullptr);
    auto* combo = control<QComboBox>(f2, "Combo1");
    ASSERT_EQ(combo->currentText(), "Entree");
    ASSERT_NE(f2->focusWidget(), combo->lineEdit());
    QTest::mouseClick(control<Label>(f2, "Label2"), Qt::LeftButton);
    QWidget* focused = f2->focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "Starch");
}

// Every red exit button of mealplot's windows shows the exit picture.
TEST(ToolWindows, EveryRedExitButtonShowsItsPicture) {
    Rig r;
    r.openList();
    r.click(r.form.get(), "Command8");
    r.form->Command6_Click();
    const struct {
        const char* window;
        QWidget* w;
        const char* button;
    } kButtons[] = {
        {"Form1", r.form.get(), "Command13"}, {"Form2", r.form->form2(), "Command1"},
        {"Form3", r.form->form3(), "Command11"}, {"Form4", r.form->form4(), "Command1"},
        {"Form5", r.form->form5(), "Command2"}, {"Form6", r.form->form6(), "Command1"},
        {"Form7", &r.form->form7(), "Command2"}, {"Form8", r.form->preview(), "Command8"},
    };
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.window);
        ASSERT_NE(b.w, nullptr);
        auto* button = control<CommandButton>(b.w, b.button);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
    }
}

// The copy and e-mail windows open centred on the screen (so does the
// upload window); the preview, which the user cannot move, has neither a
// minimize nor a maximize button and goes back to its place when moved.
TEST(ToolWindows, CentredWindowsAndThePreviewsPlace) {
    Rig r;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    r.form->Command6_Click();
    r.form->Command10_Click();
    r.form->Command9_Click();
    for (QWidget* w : std::initializer_list<QWidget*>{r.form->form3(), &r.form->form7(), r.form->form5()}) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isVisible());
        EXPECT_LE((w->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    }

    Form8* pv = r.form->preview();
    ASSERT_NE(pv, nullptr);
    const Qt::WindowFlags flags = pv->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    const QPoint place(twipsToPixels(45), twipsToPixels(330));
    EXPECT_EQ(pv->pos(), place);
    pv->windowHandle()->setFramePosition(place + QPoint(200, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pv->pos() == place; }, 2000));
}

}  // namespace
}  // namespace ltc::menu
