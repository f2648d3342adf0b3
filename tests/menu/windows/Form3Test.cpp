// The copy window in process over the main window on a small station:
// "&Copy" opens it on the current day, the presets and boxes, a run of each
// ending, the main grid loaded again after a run that wrote its day, an edit
// made while the window was open, and what hiding and closing keep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "MenuTestStation.h"
#include "menu/core/MenuState.h"
#include "menu/tools/CopyDays.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form3.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::MenuStation;

// Builds the station path of one day's file for a set, so dayPath(3, 1) gives kMenuSlot +
// "\smenu4\M3T1.4"; the tests compare these files byte for byte.
std::string dayPath(int day, int set) {
    return kMenuSlot + "\\smenu4\\M" + std::to_string(day) + "T" + std::to_string(set) + ".4";
}

// Offset of column col1 of line line1 in a day text.
int at(int line1, int col1) { return 226 * (line1 - 1) + (col1 - 1); }

// One small station with its own state, scripted dialogs and main window; day 3 is written before
// Form1 is built, and each test calls startUp itself.
struct Rig {
    MenuStation station;
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    std::unique_ptr<Form1> form;

    Rig() {
        // Day 3 differs from the template in every set the station has.
        station.fs.write(dayPath(3, 1), test::menuTemplate("3"));
        form = std::make_unique<Form1>(st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF"}));
        // Replaces the quit handler with one that ignores its code, so the main window runs under
        // the test without a real quit handler.
        form->onQuit = [](int) {};
    }
    // Clicks the main window's "&Copy" button and returns the copy window it holds, which is null
    // once a closed window has been deleted.
    Form3* openCopy() {
        QTest::mouseClick(control<CommandButton>(form.get(), "Command6"), Qt::LeftButton);
        return form->form3();
    }
    TextBox* box(const char* name) { return control<TextBox>(form->form3(), name); }
    void click(const char* name) {
        QTest::mouseClick(control<CommandButton>(form->form3(), name), Qt::LeftButton);
    }
    void fill(std::initializer_list<std::pair<const char*, const char*>> boxes) {
        for (const auto& [name, text] : boxes) box(name)->setText(text);
    }
    // Places the grid's caret at a byte offset from at() and types one key there; at(10, 19) is
    // 226 * 9 + 18 = 2052.
    void typeInGrid(int offset, char c) {
        form->grid().setSelStart(offset);
        QTest::keyClick(control<FixedEditView>(form.get(), "RichTextBox1"), c);
    }
    std::string read(const std::string& path) { return station.fs.read(path); }
};

TEST(Form3, CopyOpensOnTheCurrentDayFromItsTable) {
    Rig r;
    ASSERT_TRUE(r.form->startUp());
    // Set to 1 beforehand so that opening the window is seen to reset it to 0.
    r.st.SwitchMode = 1;
    Form3* f = r.openCopy();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(r.st.SwitchMode, 0);
    EXPECT_EQ(qstringToBytes(f->windowTitle()), kForm3Caption);
    EXPECT_EQ(f->size(), QSize(twipsToPixels(8190), twipsToPixels(4470)));
    EXPECT_EQ(r.box("Text1")->Text(), "1");
    EXPECT_EQ(r.box("Text2")->Text(), "1");
    EXPECT_EQ(f->focusWidget(), r.box("Text1"));
    EXPECT_EQ(control<CommandButton>(f, "Command10")->text(), "S&Witch Now");
    EXPECT_EQ(r.box("Text8")->toolTip(), " TO End Line =  FROM End Line if Blank");
    EXPECT_EQ(r.box("Text5")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    // The presets, lunch and supper without the lines the caption names.
    struct Preset { const char* button; const char* first; const char* last; const char* text1; const char* text2; };
    // The first four buttons fill the FROM line boxes Text3 and Text4, the last four fill the TO
    // line boxes Text7 and Text8 with the same ranges; "&ALL" gives 1 to 129 in either pair.
    const Preset kPresets[] = {
        {"Command1", "Text3", "Text4", "4", "44"},   {"Command2", "Text3", "Text4", "48", "78"},
        {"Command3", "Text3", "Text4", "88", "118"}, {"Command4", "Text3", "Text4", "1", "129"},
        {"Command5", "Text7", "Text8", "4", "44"},   {"Command6", "Text7", "Text8", "48", "78"},
        {"Command7", "Text7", "Text8", "88", "118"}, {"Command8", "Text7", "Text8", "1", "129"},
    };
    for (const auto& p : kPresets) {
        SCOPED_TRACE(p.button);
        r.click(p.button);
        EXPECT_EQ(r.box(p.first)->Text(), p.text1);
        EXPECT_EQ(r.box(p.last)->Text(), p.text2);
        // The window's boxes() record must follow Text3 after every preset click.
        EXPECT_EQ(r.form->form3()->boxes().Text3, r.box("Text3")->Text());
    }

    // A box of the day and line rows puts the caret at its start on focus,
    // and every box types over the character at the caret.
    f->activateWindow();
    // Focus events reach a box only in the active window, so the test waits for activation before
    // moving focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    r.box("Text3")->setFocus();
    // The caret is put at 1 first, so its return to 0 on focus is observable.
    r.box("Text1")->setSelStart(1);
    r.box("Text1")->setFocus();
    EXPECT_EQ(r.box("Text1")->SelStart(), 0);
    // With the caret at 0, typing '7' replaces the "1" instead of inserting before it, giving "7"
    // rather than "71".
    QTest::keyClick(r.box("Text1"), '7');
    EXPECT_EQ(r.box("Text1")->Text(), "7");
}

TEST(Form3, WholeDaysToManyKeepTheWindowOpenAndReloadTheGrid) {
    Rig r;
    ASSERT_TRUE(r.form->startUp());
    r.openCopy();
    // From day 3 to days 1 through 2, with "&ALL" lines, copies whole days.
    r.fill({{"Text1", "3"}, {"Text5", "1"}, {"Text6", "2"}});
    r.click("Command4");  // "&ALL"
    r.click("Command9");  // "&Copy Now"
    EXPECT_TRUE(r.form->form3()->isVisible());
    EXPECT_EQ(qstringToBytes(r.form->form3()->windowTitle()), kForm3Caption);
    EXPECT_EQ(r.read(dayPath(1, 1)), test::menuTemplate("3"));
    EXPECT_EQ(r.read(dayPath(2, 1)), test::menuTemplate("3"));
    // The grid holds day 1, which the run wrote.
    EXPECT_EQ(r.form->grid().text(), test::menuTemplate("3"));
    // A run with valid boxes shows no message.
    EXPECT_TRUE(r.dlg.shown().empty());
}

TEST(Form3, ARangeRunHidesTheWindowAndTheMainWindowShowsTheResult) {
    Rig r;
    ASSERT_TRUE(r.form->startUp());
    r.openCopy();
    r.fill({{"Text1", "3"}, {"Text5", "1"}, {"Text3", "4"}, {"Text4", "44"}});
    r.click("Command10");  // "S&Witch Now"
    EXPECT_FALSE(r.form->form3()->isVisible());
    EXPECT_EQ(r.st.SwitchMode, 0);
    std::string day1 = test::menuTemplate(), day3 = test::menuTemplate("3");
    for (int n = 4; n <= 44; ++n) {
        day1.replace(std::size_t(at(n, 5)), 222, test::menuTemplate("3"), std::size_t(at(n, 5)), 222);
        day3.replace(std::size_t(at(n, 5)), 222, test::menuTemplate(), std::size_t(at(n, 5)), 222);
    }
    EXPECT_EQ(r.read(dayPath(1, 1)), day1);
    EXPECT_EQ(r.read(dayPath(3, 1)), day3);
    // The grid is loaded again from day 1 after the switch.
    EXPECT_EQ(r.form->grid().text(), day1);
}

TEST(Form3, AnEditMadeWhileTheWindowIsOpenIsSavedAndNotOverwritten) {
    struct Case { const char* name; bool runFirst; };
    const Case kCases[] = {
        {"the red button", false},
        {"a run that copies the edited day elsewhere", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.form->startUp());
        r.openCopy();
        r.typeInGrid(at(10, 19), 'X');
        std::string edited = test::menuTemplate();
        edited[std::size_t(at(10, 19))] = 'X';
        if (c.runFirst) {
            // Text1 still holds the current day 1, so "&ALL" and "&Copy Now" copy day 1 to day 5,
            // and the file written there must already contain the edit.
            r.fill({{"Text5", "5"}});
            r.click("Command4");
            r.click("Command9");
            EXPECT_EQ(r.read(dayPath(5, 1)), edited);
        } else {
            r.click("Command11");
        }
        // Both cases end with the window hidden, the edit in day 1's file and the grid, and Dirty
        // back at 0.
        EXPECT_FALSE(r.form->form3()->isVisible());
        EXPECT_EQ(r.read(dayPath(1, 1)), edited);
        EXPECT_EQ(r.form->grid().text(), edited);
        EXPECT_EQ(r.st.Dirty, 0);
    }
}

TEST(Form3, HidingKeepsTheBoxesAndClosingFromTheFrameDiscardsThem) {
    Rig r;
    ASSERT_TRUE(r.form->startUp());
    r.openCopy();
    r.fill({{"Text1", "9"}, {"Text5", "12"}, {"Text11", "2"}});
    // Hiding keeps Text5 and Text11, but reopening sets Text1 back to the current day.
    r.click("Command12");  // "&x"
    EXPECT_FALSE(r.form->form3()->isVisible());
    r.openCopy();
    EXPECT_EQ(r.box("Text1")->Text(), "1");
    EXPECT_EQ(r.box("Text5")->Text(), "12");
    EXPECT_EQ(r.box("Text11")->Text(), "2");

    r.form->form3()->close();
    // Closing the window posts its deletion, and this handles the deletion now so that form3() is
    // already null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.form->form3(), nullptr);
    // No run took place, so the grid still holds the template.
    EXPECT_EQ(r.form->grid().text(), test::menuTemplate());
    r.openCopy();
    // The rebuilt window starts empty except for Text1, which holds the current day.
    EXPECT_EQ(r.box("Text1")->Text(), "1");
    EXPECT_EQ(r.box("Text5")->Text(), "");
    EXPECT_EQ(r.box("Text11")->Text(), "");
}

// The walk through the demo station: days 29-35 made copies of day 1, then
// the breakfasts of days 2 and 3 exchanged.
TEST(Form3, TheDemoStationsCopyAndSwitch) {
    // The demo station in the source tree is copied into a scratch root, so the runs never write
    // to the tree.
    const std::filesystem::path demo = std::filesystem::path(LTC_SOURCE_DIR) / "demo/station/c";
    ASSERT_TRUE(std::filesystem::exists(demo));
    test::FixtureStation station;
    std::filesystem::copy(demo, station.root() / "c", std::filesystem::copy_options::recursive |
                                                          std::filesystem::copy_options::overwrite_existing);
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    Form1 form(st, dlg, Printers::virtualOnly(station.root() / "prints", {"PDF"}));
    form.onQuit = [](int) {};
    ASSERT_TRUE(form.startUp());
    // The folder and the file extension come from setup slot 6 and MenuFac, not from fixed values.
    const std::string folder = st.Setup.slot(6) + "\\smenu" + st.MenuFac + "\\";
    auto day = [&](int d, int s) {
        return station.read(folder + "M" + std::to_string(d) + "T" + std::to_string(s) + "." + st.MenuFac);
    };
    const std::string day2 = day(2, 1), day3 = day(3, 1);
    ASSERT_FALSE(day2.empty());
    ASSERT_NE(day2.substr(3 * 226, 41 * 226), day3.substr(3 * 226, 41 * 226));  // breakfasts of their own

    QTest::mouseClick(control<CommandButton>(&form, "Command6"), Qt::LeftButton);
    Form3* f = form.form3();
    auto box = [&](const char* name) { return control<TextBox>(f, name); };
    auto click = [&](const char* name) { QTest::mouseClick(control<CommandButton>(f, name), Qt::LeftButton); };
    box("Text1")->setText("1");
    box("Text5")->setText("29");
    box("Text6")->setText("35");
    // "&ALL" lines with Copy Now copy day 1 to days 29 to 35; the loop below checks sets 1 to 3.
    click("Command4");
    click("Command9");
    EXPECT_TRUE(f->isVisible());
    for (int d = 29; d <= 35; ++d)
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(day(d, s), day(1, s)) << d << " " << s;

    box("Text1")->setText("2");
    // Emptying the end boxes limits both sides to a single day, 2 and 3.
    box("Text2")->setText("");
    box("Text5")->setText("3");
    box("Text6")->setText("");
    click("Command1");
    click("Command10");
    EXPECT_FALSE(f->isVisible());
    for (int n = 1; n <= 130; ++n) {
        const std::size_t at = std::size_t(n - 1) * 226;
        const bool breakfast = n >= 4 && n <= 44;
        EXPECT_EQ(day(2, 1).substr(at + 4, 222), (breakfast ? day3 : day2).substr(at + 4, 222)) << n;
        EXPECT_EQ(day(3, 1).substr(at + 4, 222), (breakfast ? day2 : day3).substr(at + 4, 222)) << n;
    }
    EXPECT_TRUE(dlg.shown().empty());
}

}  // namespace
}  // namespace ltc::menu
