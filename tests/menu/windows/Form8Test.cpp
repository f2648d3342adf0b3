// The preview window in the program: opened by the start-up over the main
// window, its print run to the virtual printer, the set buttons and the day
// spinner against the main window's boxes and grid, Esc, "&x", and the page
// it paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "ControlTableCheck.h"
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

// After the preview has printed, what goes wrong in the main window (a save
// that fails, a blank-out, one whose reload fails) leaves each window with
// its own caption.
TEST(Form8, EachWindowKeepsItsOwnCaptionAfterAFailedSaveOrABlankOut) {
    enum How { DayBox, EditMenu, BlankOut, BlankOutFolderGone };
    struct Case { const char* name; How how; std::vector<std::string> messages; };
    const std::string day1 = dayPath(1, 1);
    const Case kCases[] = {
        {"a failed save on the way to day 2", DayBox, {day1 + " could not be saved."}},
        {"a failed save by \"&Edit Menu\"", EditMenu, {day1 + " could not be saved."}},
        {"a blank-out", BlankOut, {" Erase Menu Item on This Line FOR ALL Sets "}},
        {"a blank-out whose day folder is gone", BlankOutFolderGone,
         {" Erase Menu Item on This Line FOR ALL Sets ", day1 + " cannot be written."}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.start());
        const std::string mainCaption = " Menu for Menu Day:1   Set:1   " + day1;
        ASSERT_EQ(r.form->windowTitle().toStdString(), mainCaption);
        r.box8("Text7")->setText("1");
        r.box8("Text8")->setText("1");
        r.box8("Text9")->setText("1");
        r.click8("Command2");
        ASSERT_EQ(r.journals().size(), 1u);
        const auto folder = r.station.fs.hostPath(kMenuSlot + "\\smenu4");
        auto* grid = control<FixedEditView>(r.form.get(), "RichTextBox1");
        switch (c.how) {
        case DayBox:
        case EditMenu:
            r.form->grid().setSelStart(226 * 9 + 18);
            QTest::keyClick(grid, 'X');
            std::filesystem::remove_all(folder);
            if (c.how == DayBox) {
                r.box1("Text1")->setText("2");
                QTest::keyClick(r.box1("Text1"), Qt::Key_Return);
            } else {
                r.click8("Command1");
            }
            break;
        case BlankOut:
        case BlankOutFolderGone:
            if (c.how == BlankOutFolderGone) std::filesystem::remove_all(folder);
            r.form->grid().setSelStart(226 * 3 + 20);
            r.dlg.addAnswer("Yes");
            QTest::mouseClick(control<CommandButton>(r.form.get(), "Command7"), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(r.dlg.texts(), c.messages);
        EXPECT_EQ(r.form->windowTitle().toStdString(), mainCaption);
        EXPECT_EQ(r.st.Caption, mainCaption);
        EXPECT_EQ(r.pv()->windowTitle(), kForm8Caption);
    }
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

// The window and its controls where its design puts them; the preview page
// and the viewport's bars are laid out by every drawing.
TEST(Form8, ControlTableAsDesigned) {
    Rig r;
    ASSERT_TRUE(r.start());
    using ltc::test::DesignRow;
    constexpr const char* C = "CB8";
    const DesignRow kDesign[] = {
        {"Command2", "&Print", 50, 0, 735, 375, "CB10", 11.25, true},
        {"Text7", "", 840, 0, 430, 350, C, 9.75},
        {"Text8", "", 1320, 0, 430, 350, C, 9.75},
        {"Text9", "", 1800, 0, 300, 350, C, 9.75},
        {"Label4", "&Start Day", 2280, 0, 735, 300, C, 9.75},
        {"Text5", "", 3020, 0, 615, 315, C, 9.75},
        {"Text6", "", 3620, 0, 300, 315, C, 9.75},
        {"Label1", "Left/Top Margins", 4060, 0, 1200, 255, C, 9.75},
        {"Text1", "", 5280, 0, 600, 315, C, 9.75},
        {"Text2", "", 5880, 0, 615, 315, C, 9.75},
        {"Label3", "Menu &Day", 6680, 0, 735, 300, C, 9.75},
        {"Text4", "", 7440, 0, 615, 315, C, 9.75, true},
        {"UpDown1", "", 8060, 0, 240, 375},
        {"Label5", "&Ver", 8400, 0, 375, 300, C, 9.75},
        {"Text10", "", 8800, 0, 375, 330, C, 9.75},
        {"Command8", "", 11040, 0, 780, 375},
        {"Command7", "&x", 11160, 0, 375, 300},
        {"Label2", "Menu Title", 50, 450, 735, 300, C, 9.75},
        {"Text3", "", 840, 450, 3855, 330, C, 9.75},
        {"Check1", "Portions on Non-Calc Diets", 4800, 360, 1215, 450, C, 9.75},
        {"Command3", "Set &1", 6120, 400, 735, 330},
        {"Command4", "Set &2", 6840, 400, 735, 330},
        {"Command5", "Set &3", 7560, 400, 735, 330},
        {"Command1", "&Edit Menu", 8400, 400, 1335, 375, "Times New Roman", 12, true},
        {"Picture2", "", 1200, 1080, 12015, 8535, C, 9.75, false, true},
    };
    ltc::test::expectTableMatches(form8Controls(), kDesign, r.pv());
    EXPECT_EQ(r.pv()->size(), QSize(twipsToPixels(17910), twipsToPixels(10620)));
    EXPECT_EQ(r.pv()->pos(), QPoint(twipsToPixels(45), twipsToPixels(330)));
    EXPECT_EQ(control<QWidget>(r.pv(), "Picture2")->toolTip(), " Format Date as MM-DD-YY ");
}

// After a drawing the viewport and its bars stand where the screen mode puts
// them, the page at the viewport's corner; the bars, moved to their ends,
// bring each corner of the page into the viewport.
TEST(Form8, ScrollBarsMoveThePageToItsCorners) {
    struct Case {
        int mode;
        QRect viewport, hbar, vbar;
    };
    const Case kCases[] = {
        {2, twipsRect(0, 800, 11520, 7600), twipsRect(0, 8370, 11520, 255), twipsRect(11520, 800, 255, 7820)},
        {3, twipsRect(0, 800, 15019, 11520), twipsRect(0, 8370, 11520, 255), twipsRect(15048, 800, 255, 11520)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        Rig r;
        r.station.fs.write(test::kSetupPath, test::setupFile(c.mode));
        ASSERT_TRUE(r.start());
        auto* viewport = control<QWidget>(r.pv(), "Picture2");
        auto* page = control<PictureBox>(viewport, "Picture1");
        auto* hbar = control<ScrollBar>(r.pv(), "HScroll1");
        auto* vbar = control<ScrollBar>(r.pv(), "VScroll1");
        ASSERT_TRUE(viewport && page && hbar && vbar);
        EXPECT_EQ(viewport->geometry(), c.viewport);
        EXPECT_EQ(hbar->geometry(), c.hbar);
        EXPECT_EQ(vbar->geometry(), c.vbar);
        EXPECT_EQ(page->geometry(), QRect(0, 0, twipsToPixels(16340), twipsToPixels(11520)));
        for (ScrollBar* bar : {hbar, vbar}) {
            EXPECT_EQ(bar->minimum(), -100);
            EXPECT_EQ(bar->maximum(), 5760);
            EXPECT_EQ(bar->singleStep(), 100);
            EXPECT_EQ(bar->pageStep(), 600);
            EXPECT_EQ(bar->Value(), 0);
        }

        // The bars' ends by the keyboard, as a user takes them there.
        const auto to = [&](ScrollBar* bar, Qt::Key end) {
            bar->setFocus();
            QTest::keyClick(bar, end);
        };
        const QRect inside(QPoint(0, 0), viewport->size());
        to(hbar, Qt::Key_End);
        to(vbar, Qt::Key_End);
        EXPECT_EQ(page->pos(), QPoint(-twipsToPixels(5760), -twipsToPixels(5760)));
        EXPECT_TRUE(inside.contains(page->geometry().bottomRight()));
        // What the viewport shows there: paper inside the page's corner, none past it.
        const QImage shown = viewport->grab().toImage();
        const QPoint corner = page->geometry().bottomRight();
        EXPECT_EQ(shown.pixel(corner - QPoint(2, 2)), qRgb(255, 255, 255));
        EXPECT_NE(shown.pixel(corner + QPoint(3, 3)), qRgb(255, 255, 255));

        to(hbar, Qt::Key_Home);
        EXPECT_EQ(page->x(), twipsToPixels(100));
        EXPECT_TRUE(inside.contains(page->geometry().bottomLeft()));
        to(vbar, Qt::Key_Home);
        EXPECT_EQ(page->pos(), QPoint(twipsToPixels(100), twipsToPixels(100)));
        EXPECT_TRUE(inside.contains(page->geometry().topLeft()));
        to(hbar, Qt::Key_End);
        EXPECT_TRUE(inside.contains(page->geometry().topRight()));

        // The next drawing puts both bars and the page back at the corner.
        r.enterIn8("Text4", "2");
        EXPECT_EQ(hbar->Value(), 0);
        EXPECT_EQ(vbar->Value(), 0);
        EXPECT_EQ(page->pos(), QPoint(0, 0));
    }
}

// Enter in the print range boxes only ends the typing; in the other boxes it
// stores the settings and draws again.
TEST(Form8, EnterInThePrintRangeBoxesDrawsNothing) {
    Rig r;
    ASSERT_TRUE(r.start());
    const std::string menuSet = test::kProgSlot + "\\setup\\MenuSet.4";
    const struct {
        const char* box;
        bool draws;
    } kCases[] = {
        {"Text7", false}, {"Text8", false}, {"Text9", false}, {"Text1", true}, {"Text2", true},
        {"Text3", true},  {"Text4", true},  {"Text5", true},  {"Text6", true}, {"Text10", true},
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        // The day shown changes on disk: only a drawing shows it.
        r.station.fs.write(dayPath(1, 1), namedDay(500 + n++, 1));
        const QImage before = r.pv()->page().image();
        const std::string stored = r.station.fs.read(menuSet);
        TextBox* box = r.box8(c.box);
        if (!c.draws) box->setText("2");  // a new range: stored only by the next putset
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(r.pv()->page().image() != before, c.draws);
        if (!c.draws) { EXPECT_EQ(r.station.fs.read(menuSet), stored); }
        EXPECT_TRUE(r.dlg.shown().empty());
    }
}

}  // namespace
}  // namespace ltc::menu
