// The preview window in the program: opened by the start-up over the main
// window, its print run to the virtual printer, the set buttons and the day
// spinner against the main window's boxes and grid, Esc, "&x", and the page
// it paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "MenuTestStation.h"
#include "menu/core/MenuState.h"
#include "menu/print/SpreadSheet.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form8.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/PreviewSurface.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::MenuStation;

std::string dayPath(int day, int set) {
    return kMenuSlot + "\\smenu4\\M" + std::to_string(day) + "T" + std::to_string(set) + ".4";
}

// A day whose heading names the day and set in diet column 1 (columns 21-41).
std::string namedDay(int day, int set) {
    std::string t = test::menuTemplate();
    setField(t, 226 + 21, 21, "D" + std::to_string(day) + "S" + std::to_string(set));
    return t;
}

struct Rig {
    MenuStation station;
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    std::unique_ptr<Form1> form;
    int quitCode = -1;

    Rig() {
        for (int d = 1; d <= 4; ++d)
            for (int s = 1; s <= 3; ++s) station.fs.write(dayPath(d, s), namedDay(d, s));
        station.fs.write(kMenuSlot + "\\stemp2.4", test::menuTemplate());
    }
    bool start() {
        form = std::make_unique<Form1>(st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF"}));
        form->onQuit = [this](int code) { quitCode = code; };
        return form->startUp();
    }
    Form8* pv() { return form->preview(); }
    TextBox* box8(const char* name) { return control<TextBox>(pv(), name); }
    TextBox* box1(const char* name) { return control<TextBox>(form.get(), name); }
    void click8(const char* name) { QTest::mouseClick(control<CommandButton>(pv(), name), Qt::LeftButton); }
    void enterIn8(const char* name, const std::string& text) {
        box8(name)->setText(text);
        QTest::keyClick(box8(name), Qt::Key_Return);
    }
    // The journals of the PDFs printed, in order.
    std::vector<std::string> journals() {
        std::vector<std::filesystem::path> files;
        const auto dir = station.fs.root() / "prints";
        if (!std::filesystem::exists(dir)) return {};
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> out;
        for (const auto& f : files) out.push_back(readHostFile(f));
        return out;
    }
    static std::string readHostFile(const std::filesystem::path& p) {
        std::FILE* f = std::fopen(p.c_str(), "rb");
        std::string s;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
        return s;
    }
};

TEST(Form8, StartUpOpensThePreviewOfTheCurrentDay) {
    Rig r;
    ASSERT_TRUE(r.start());
    ASSERT_NE(r.pv(), nullptr);
    EXPECT_TRUE(r.pv()->isVisible());
    EXPECT_EQ(r.pv()->windowTitle(), kForm8Caption);
    EXPECT_EQ(trimRight(r.box8("Text4")->Text()), "1");
    EXPECT_EQ(r.st.PvFile, dayPath(1, 1));
    EXPECT_EQ(r.st.PvDayName, "Sunday");
    EXPECT_TRUE(r.dlg.shown().empty());
    EXPECT_TRUE(control<CommandButton>(r.form.get(), "Command12")->isEnabled());
    EXPECT_NE(r.pv()->page().image().pixel(26, 300), qRgb(255, 255, 255));  // the frame is drawn
}

TEST(Form8, PrintRunJobsInDayOrderAndTheBoxesAfterIt) {
    Rig r;
    ASSERT_TRUE(r.start());
    r.box8("Text7")->setText("3");
    r.box8("Text8")->setText("4");
    r.box8("Text9")->setText("2");
    r.click8("Command2");
    const auto journals = r.journals();
    ASSERT_EQ(journals.size(), 4u);
    const char* order[] = {"D3S1", "D3S2", "D4S1", "D4S2"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(journals[i].find(order[i]), std::string::npos) << i;
    EXPECT_TRUE(r.dlg.shown().empty());
    EXPECT_EQ(r.pv()->windowTitle(), kForm8Caption);
    EXPECT_EQ(r.st.PvMode, 1);
    EXPECT_EQ(r.st.PvFile, dayPath(4, 2));
    EXPECT_EQ(r.box1("Text1")->Text(), "4");
    EXPECT_EQ(r.box1("Text2")->Text(), "2");
    EXPECT_EQ(trimRight(r.box8("Text4")->Text()), "4");
    // The grid keeps the day it loaded.
    EXPECT_EQ(r.st.GridDay, "1");
    const std::string stored = r.station.fs.read(test::kProgSlot + "\\setup\\MenuSet.4");
    EXPECT_EQ(field(stored, 51, 4), "4  2");
}

TEST(Form8, AFailedJobIsReportedOnceAndThePreviewComesBack) {
    Rig r;
    r.station.fs.write(dayPath(1, 1), namedDay(1, 1));
    r.form = nullptr;
    r.form = std::make_unique<Form1>(
        r.st, r.dlg, Printers::virtualOnly(r.station.fs.root() / "prints", {"Desk!fail"}));
    r.form->onQuit = [&](int code) { r.quitCode = code; };
    ASSERT_TRUE(r.form->startUp());
    r.box8("Text7")->setText("1");
    r.box8("Text8")->setText("3");
    r.box8("Text9")->setText("1");
    r.click8("Command2");
    EXPECT_EQ(r.dlg.texts(), std::vector<std::string>{"Printing failed on Desk!fail."});
    EXPECT_EQ(r.pv()->windowTitle(), kForm8Caption);
    EXPECT_EQ(r.st.PvMode, 1);
    EXPECT_EQ(r.st.PvFile, dayPath(1, 1));
}

// The print run keeps the preview's caption itself: the caption the main
// window keeps while its own long operations show progress (SavCap) stays
// the main window's, and what a blank-out or a failed load puts back there.
TEST(Form8, ThePrintRunKeepsItsOwnCaption) {
    Rig r;
    ASSERT_TRUE(r.start());
    const std::string mainCaption = r.st.Caption;
    r.st.SavCap = mainCaption;
    r.click8("Command2");
    EXPECT_EQ(r.pv()->windowTitle(), kForm8Caption);
    EXPECT_EQ(r.st.SavCap, mainCaption);
    // A blank-out whose reload cannot find the set's template puts back the
    // kept caption: the main window's own.
    std::filesystem::remove(r.station.fs.hostPath(kMenuSlot + "\\stemp1.4"));
    r.form->grid().setSelStart(226 * 3 + 20);
    r.dlg.addAnswer("Yes");
    QTest::mouseClick(control<CommandButton>(r.form.get(), "Command7"), Qt::LeftButton);
    EXPECT_EQ(r.form->windowTitle().toStdString(), mainCaption);
}

TEST(Form8, SetTwoThenEditMenuSavesSetOneAndShowsSetTwo) {
    Rig r;
    ASSERT_TRUE(r.start());
    // An edit of set 1 in the grid: the heading of diet column 2.
    r.form->grid().setSelStart(226 + 51);
    QTest::keyClick(control<FixedEditView>(r.form.get(), "RichTextBox1"), 'Q');
    r.click8("Command4");
    EXPECT_EQ(r.box1("Text2")->Text(), "2");
    EXPECT_EQ(control<Spinner>(r.form.get(), "UpDown2")->Value(), 2);  // getset sets it to the stored set
    EXPECT_EQ(r.st.PvFile, dayPath(1, 2));
    EXPECT_EQ(r.st.GridSet, "1");  // no reload
    r.click8("Command1");
    EXPECT_FALSE(r.pv()->isVisible());
    EXPECT_EQ(r.st.GridSet, "2");
    EXPECT_EQ(r.st.SigPv, 0);
    EXPECT_EQ(r.station.fs.read(dayPath(1, 1))[226 + 51], 'Q');
}

TEST(Form8, SpinnerStepsFromTheMainWindowsDay) {
    Rig r;
    ASSERT_TRUE(r.start());
    r.enterIn8("Text4", "3");  // the preview alone
    EXPECT_EQ(r.st.PvFile, dayPath(3, 1));
    EXPECT_EQ(r.box1("Text1")->Text(), "1");
    auto* s = control<Spinner>(r.pv(), "UpDown1");
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, 1));
    EXPECT_EQ(trimRight(r.box8("Text4")->Text()), "2");
    EXPECT_EQ(r.box1("Text1")->Text(), "2");
    EXPECT_EQ(r.st.PvFile, dayPath(2, 1));
    EXPECT_EQ(r.st.GridDay, "1");
}

TEST(Form8, MainPrintThenSetTwoLeavesNoDocumentOnThePrinter) {
    Rig r;
    ASSERT_TRUE(r.start());
    r.box1("Text3")->setText("1");
    r.box1("Text4")->setText("1");
    r.box1("Text6")->setText("1");
    QTest::mouseClick(control<CommandButton>(r.form.get(), "Command1"), Qt::LeftButton);
    const std::size_t printed = r.journals().size();
    EXPECT_EQ(printed, 1u);
    r.click8("Command4");
    EXPECT_EQ(r.journals().size(), printed);
    EXPECT_EQ(r.st.PvFile, dayPath(1, 2));
    EXPECT_NE(r.pv()->page().image().pixel(26, 300), qRgb(255, 255, 255));  // drawn on the page
}

TEST(Form8, EscHidesAndTheExitButtonsRunTheMainExitPath) {
    for (const char* button : {"Command7", "Command8"}) {
        Rig r;
        ASSERT_TRUE(r.start());
        r.pv()->activateWindow();
        QTest::keyClick(r.box8("Text4"), Qt::Key_Escape);
        EXPECT_FALSE(r.pv()->isVisible());
        EXPECT_EQ(r.quitCode, -1);
        QTest::mouseClick(control<CommandButton>(r.form.get(), "Command12"), Qt::LeftButton);
        EXPECT_TRUE(r.pv()->isVisible());
        const auto before = std::filesystem::last_write_time(r.station.fs.hostPath(dayPath(1, 1)));
        r.click8(button);
        EXPECT_EQ(r.quitCode, 0) << button;
        // Nothing changed: the day is not written again.
        EXPECT_EQ(std::filesystem::last_write_time(r.station.fs.hostPath(dayPath(1, 1))), before);
    }
}

TEST(Form8, FrameSidesLandOnPixelColumns26And1034) {
    Rig r;
    ASSERT_TRUE(r.start());
    r.enterIn8("Text1", "0");
    r.enterIn8("Text2", "0");
    const QImage& img = r.pv()->page().image();
    const int y = 5000 / 15;  // inside the frame, clear of the rows' texts
    auto ink = [&](int x) { return img.pixel(x, y) != qRgb(255, 255, 255); };
    EXPECT_TRUE(ink(26));
    EXPECT_TRUE(ink(1034));
    EXPECT_FALSE(ink(22));
    EXPECT_FALSE(ink(1038));
}

}  // namespace
}  // namespace ltc::menu
