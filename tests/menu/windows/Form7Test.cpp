// The e-mail pages window in the running main window: "Em&ail" opens it on
// the stored boxes, its boxes type over, "&Create Email" builds and opens the
// pages, and its red button (also in the middle of an assembly) closes it.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>

#include "MenuTestStation.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form7.h"
#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Geometry.h"
#include "tools/EmailPagesFixture.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::kProgSlot;

struct EmailRig {
    test::MenuStation station;
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    std::unique_ptr<Form1> form;

    EmailRig() {
        test::writeEmailFiles(station.fs, kMenuSlot, 2, 2);
        // Record 3 asks for days 1-2, sets 1-2, column 1, the menus and the summary.
        std::string menuSet = std::string(100, ' ') + std::string(98, ' ') + "\r\n";
        menuSet += padCut("1  2  121101", 100) + std::string(100, ' ');
        station.fs.write(kProgSlot + "\\setup\\MenuSet.4", menuSet);
    }
    bool start() {
        form = std::make_unique<Form1>(st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF"}));
        form->onQuit = [](int) {};
        return form->startUp();
    }
    // Returns a reference, because the tests reach Form7 through the main window even before it is
    // shown.
    Form7& form7() { return form->form7(); }
    TextBox* box(const char* name) { return control<TextBox>(&form7(), name); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void clickIn7(const char* name) { click(control<CommandButton>(&form7(), name)); }
};

TEST(Form7, ControlsAsTheTableGivesThem) {
    EmailRig r;
    ASSERT_TRUE(r.start());
    Form7& f = r.form7();
    EXPECT_EQ(f.objectName(), "Form7");
    EXPECT_EQ(qstringToBytes(f.windowTitle()), "Email Menu or Nutritional Analysis");
    EXPECT_EQ(f.size(), QSize(twipsToPixels(6225), twipsToPixels(2055)));
    struct Row {
        const char* name;
        int x, y, w, h;
    };
    // Positions and sizes are given in twips and converted with twipsRect, as the window's size
    // is.
    const Row rows[] = {
        {"Label1", 240, 240, 615, 375},    {"Text1", 960, 240, 495, 375},    {"Text2", 1560, 240, 495, 375},
        {"Label2", 2400, 240, 615, 375},   {"Text3", 3120, 240, 375, 375},   {"Text4", 3600, 240, 375, 375},
        {"Label3", 4320, 240, 975, 375},   {"Text5", 5400, 240, 375, 375},   {"Check1", 240, 720, 1815, 255},
        {"Check2", 240, 1080, 1815, 255},  {"Check3", 240, 1440, 1815, 255}, {"Command1", 2520, 840, 1815, 495},
        {"Command2", 4920, 840, 840, 400}, {"Command3", 5280, 960, 135, 195},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = f.findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), twipsRect(row.x, row.y, row.w, row.h));
    }
    EXPECT_EQ(control<CommandButton>(&f, "Command1")->text(), "&Create Email");
    EXPECT_EQ(control<CheckBox>(&f, "Check3")->text(), "Nut. Anal. S&ummary");
    // Day boxes take 3 characters, and set, column and summary boxes take 1; all of them are
    // centred.
    for (auto [name, width] : {std::pair{"Text1", 3}, {"Text2", 3}, {"Text3", 1}, {"Text4", 1}, {"Text5", 1}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(r.box(name)->maxLength(), width);
        EXPECT_EQ(r.box(name)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }
}

TEST(Form7, EmailButtonAsksTheNameAndShowsTheStoredBoxes) {
    EmailRig r;
    ASSERT_TRUE(r.start());
    // Queues the reply for the name prompt that the "Em&ail" button shows.
    r.dlg.addAnswer("Cedar & Pine");
    auto* email = control<CommandButton>(r.form.get(), "Command10");
    ASSERT_TRUE(email->isEnabled());
    r.click(email);
    ASSERT_EQ(r.dlg.shown().size(), 1u);
    EXPECT_EQ(r.dlg.shown()[0].title, "Input Alternate Facility Name");
    EXPECT_EQ(r.st.AltName, "Cedar & Pine");
    EXPECT_TRUE(r.form7().isVisible());
    // Record 3 is "1  2  121101": bytes 0 to 2 give Text1, 3 to 5 give Text2, then one byte each
    // goes to Text3, Text4, Text5 and the three check boxes, so Text4 is "2" and the checks are 1,
    // 0 and 1.
    EXPECT_EQ(r.box("Text1")->Text(), "1  ");
    EXPECT_EQ(r.box("Text2")->Text(), "2  ");
    EXPECT_EQ(r.box("Text4")->Text(), "2");
    EXPECT_EQ(control<CheckBox>(&r.form7(), "Check1")->Value(), 1);
    EXPECT_EQ(control<CheckBox>(&r.form7(), "Check2")->Value(), 0);
    EXPECT_EQ(control<CheckBox>(&r.form7(), "Check3")->Value(), 1);
}

TEST(Form7, BoxesTypeOverTheCharacterAtTheCaret) {
    EmailRig r;
    ASSERT_TRUE(r.start());
    r.form->Command10_Click();
    TextBox* t1 = r.box("Text1");
    t1->setFocus();
    t1->setText("123");
    t1->setCursorPosition(0);
    // Delete at caret 0 removes the "1" and selects the next character, which the next key
    // replaces.
    QTest::keyClick(t1, Qt::Key_Delete);  // "23", the "2" selected
    EXPECT_EQ(t1->selectedText(), "2");
    QTest::keyClick(t1, '7');  // "73", the "3" selected
    QTest::keyClick(t1, '1');
    EXPECT_EQ(t1->Text(), "71");
    // The typed value is stored at once in the shared state, not only in the box.
    EXPECT_EQ(r.st.Boxes.Form7.Text1, "71");
}

TEST(Form7, CreateEmailOpensThePagesAndTheRedButtonCloses) {
    EmailRig r;
    test::BrowserStandIn browser(r.station.fs, "0");
    ASSERT_TRUE(r.start());
    r.form->Command10_Click();
    r.clickIn7("Command1");
    const std::string menuPage = kMenuSlot + "\\smenu4\\e1T1.htm";
    const std::string sumPage = kMenuSlot + "\\smenu4\\zanthe\\sm1C1C2.htm";
    ASSERT_EQ(browser.opened().size(), 2u);
    // The menu page is opened first and the summary second, compared through their resolved file
    // paths.
    EXPECT_EQ(browser.opened()[0], resolveExisting(menuPage)->string());
    EXPECT_EQ(browser.opened()[1], resolveExisting(sumPage)->string());
    EXPECT_EQ(qstringToBytes(r.form7().windowTitle()), "Email Menu or Nutritional Analysis");
    EXPECT_TRUE(r.form7().isVisible());
    // The name prompt may or may not appear here, but nothing else is shown.
    EXPECT_TRUE(r.dlg.shown().size() <= 1u);  // the name, when asked

    r.clickIn7("Command2");
    EXPECT_FALSE(r.form7().isVisible());
    EXPECT_TRUE(r.form->isVisible());
}

TEST(Form7, RedButtonDuringTheAssemblyStopsIt) {
    EmailRig r;
    test::BrowserStandIn browser(r.station.fs, "0");
    ASSERT_TRUE(r.start());
    r.form->Command10_Click();
    // The press waits among the window's events until the first check point.
    QTimer::singleShot(0, &r.form7(), [&] { r.clickIn7("Command2"); });
    r.clickIn7("Command1");
    // The press stops the assembly before any page is written or opened.
    EXPECT_TRUE(browser.opened().empty());
    EXPECT_FALSE(r.station.fs.exists(kMenuSlot + "\\smenu4\\e1T1.htm"));
    EXPECT_FALSE(r.form7().isVisible());
    EXPECT_FALSE(r.form7().pages().running());
    EXPECT_EQ(qstringToBytes(r.form7().windowTitle()), "Email Menu or Nutritional Analysis");

    // Shown again, the whole range is built.
    r.form->Command10_Click();
    r.clickIn7("Command1");
    EXPECT_EQ(browser.opened().size(), 2u);
}

}  // namespace
}  // namespace ltc::menu
