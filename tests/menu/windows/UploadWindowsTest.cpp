// The upload window and the smart file window run from the main window on a
// small station, driven as a user would: "&UpLoad" with its boxes and the 36
// category buttons, "&UpLoad Now" with a line waiting in Text8 while the
// windows stay usable, a category button, the close box during a wait;
// "&Load" showing the smart file and the exit path saving its edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tools/UploadFixtures.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form5.h"
#include "menu/windows/Form6.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {
namespace {

using namespace test;

const std::string kUpload = kMenuSlot + "\\VENDOR.TXT";

struct Rig {
    MenuStation station;
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    std::unique_ptr<Form1> form;
    int quitCode = -1;

    Rig() {
        station.fs.write(kSmart1, smartText({smartEntry("JUICE", "JUICE", "", "4", "9"),
                                             smartEntry("EGGS", "EGGS", "B", "11", "15")}));
        station.fs.write(kUpload, uploadText({"Orange Juice", "Mystery Dish", "Scrambled Eggs"}));
        form = std::make_unique<Form1>(st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF"}));
        form->onQuit = [this](int code) { quitCode = code; };
        EXPECT_TRUE(form->startUp());
    }
    void click(QWidget* w, const char* name) { QTest::mouseClick(control<CommandButton>(w, name), Qt::LeftButton); }
    void typeInto(QWidget* w, const char* box, const char* text) {
        auto* b = control<TextBox>(w, box);
        b->setText("");
        b->setFocus();
        QTest::keyClicks(b, text);
    }
    Form5* openUpload() {
        click(form.get(), "Command9");
        return form->form5();
    }
    std::string item(int day, int line) {
        return station.fs.read(dayPath(day)).substr(std::size_t(line - 1) * 226 + 18, 25);
    }
};

TEST(UploadWindows, UploadOpensWithItsBoxesAndCategoryButtons) {
    Rig r;
    r.st.UpClosed = 2;
    Form5* f5 = r.openUpload();
    ASSERT_NE(f5, nullptr);
    EXPECT_TRUE(f5->isVisible());
    EXPECT_EQ(f5->windowTitle(), kForm5Caption);
    EXPECT_EQ(r.st.UpClosed, 0);
    EXPECT_EQ(f5->focusWidget(), control<TextBox>(f5, "Text3"));
    for (const auto& b : categoryButtons()) {
        SCOPED_TRACE(b.name);
        auto* button = control<CommandButton>(f5, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), QRect(twipsToPixels(b.left), twipsToPixels(b.top), twipsToPixels(420),
                                            twipsToPixels(300)));
        EXPECT_EQ(button->text().toStdString(), b.caption);
    }
    // The boxes hold no more than MenuSet keeps of them.
    r.typeInto(f5, "Text1", "1234");
    EXPECT_EQ(r.st.Boxes.Form5.Text1, "123");
}

TEST(UploadWindows, ALineWaitsInText8UntilACategoryButton) {
    Rig r;
    Form5* f5 = r.openUpload();
    r.typeInto(f5, "Text3", "vendor.txt");
    r.typeInto(f5, "Text1", "5");
    r.typeInto(f5, "Text2", "5");
    r.typeInto(f5, "Text9", "1");
    r.click(f5, "Command1");
    EXPECT_EQ(trimRight(control<TextBox>(f5, "Text8")->Text()), "Mystery Dish");
    EXPECT_EQ(r.st.GridDay, "5");
    // The main window answers meanwhile: its grid shows the juice placed.
    EXPECT_EQ(r.form->grid().text().substr(226 * 3 + 18, 12), "Orange Juice");
    EXPECT_TRUE(r.form->isEnabled());

    r.click(f5, "Command7");  // "&Cer", lines 20-25
    EXPECT_EQ(f5->upload().phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.item(5, 4), padCut("Orange Juice", 25));
    EXPECT_EQ(r.item(5, 20), padCut("Mystery Dish", 25));
    EXPECT_EQ(r.item(5, 11), padCut("Scrambled Eggs", 25));
    EXPECT_TRUE(f5->isVisible());  // the window stays for the next upload
    EXPECT_TRUE(r.dlg.shown().empty());
}

TEST(UploadWindows, TheCloseBoxDuringAWaitEndsTheRun) {
    Rig r;
    Form5* f5 = r.openUpload();
    r.st.Boxes.Form5.Text3 = "VENDOR.TXT";
    r.st.Boxes.Form5.Text1 = "5";
    r.st.Boxes.Form5.Text2 = "5";
    r.st.Boxes.Form5.Text9 = "1";
    f5->boxesToControls();
    r.click(f5, "Command1");
    ASSERT_EQ(f5->upload().phase(), TextUpload::Phase::Waiting);
    f5->close();
    EXPECT_FALSE(f5->isVisible());
    EXPECT_EQ(f5->upload().phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.st.UpClosed, 2);
    EXPECT_EQ(r.item(5, 4), padCut("Orange Juice", 25));
    EXPECT_EQ(r.item(5, 11), padCut("", 25));
}

TEST(UploadWindows, LoadShowsTheSmartFileAndTheExitPathSavesItsEdit) {
    Rig r;
    Form5* f5 = r.openUpload();
    r.typeInto(f5, "Text9", "7");
    r.click(f5, "Command43");
    Form6* f6 = r.form->form6();
    EXPECT_TRUE(f6->isVisible());
    EXPECT_EQ(control<TextBox>(f5, "Text9")->Text(), "1");
    EXPECT_EQ(f6->windowTitle().toStdString(), "Smart File (" + kSmart1 + ") for Analyzing Uploaded File");
    EXPECT_EQ(f6->smartGrid().SelStart(), 145);

    QTest::keyClicks(control<FixedEditView>(f6, "RichTextBox1"), "OJ");
    const std::string edited = f6->smartGrid().text();
    EXPECT_EQ(edited.substr(145, 2), "OJ");
    EXPECT_NE(r.station.fs.read(kSmart1), edited);
    r.form->Command3_Click();
    EXPECT_EQ(r.quitCode, 0);
    EXPECT_EQ(r.station.fs.read(kSmart1), edited);
}

}  // namespace
}  // namespace ltc::menu
