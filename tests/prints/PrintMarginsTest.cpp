// The virtual printer's PDFs printed at actual size on a real printer come
// out whole: rendered as a printer would take them (pdftoppm, poppler-utils),
// no ink of any print of the suite lies nearer an edge of the sheet than
// 0.2 in, inside the quarter-inch margin most laser printers cannot print on.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FixtureStation.h"
#include "ScriptedFluidHost.h"
#include "ScriptedMenuHost.h"
#include "TableFamilies.h"
#include "common/StationSetup.h"
#include "fluid/Worksheet.h"
#include "fluid/WorksheetPrint.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "menu/print/SpreadSheet.h"
#include "menu/print/TextSheet.h"
#include "menu/tools/ItemListEditor.h"
#include "print/SheetFixtures.h"
#include "platform/gui/print/QtPrintSurface.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 100;
constexpr double kClearInches = 0.2;
const DateTime kSignedDay{2026, 12, 15, 9, 41, 37};  // the demo's signature is dated this day

// Where the ink of a rendered page ends, in pixels from each edge of the
// sheet; the sheet's size.
struct Ink {
    int width = 0, height = 0;
    int left = -1, top = -1, right = -1, bottom = -1;  // -1: no ink at all
};

// Page 1 of the PDF rendered in grey; any pixel not white is ink.
Ink inkOf(const fs::path& pdf, const fs::path& work) {
    const fs::path prefix = work / "page";
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-singlefile", "-f", "1",
                         QString::fromStdString(pdf.string()), QString::fromStdString(prefix.string())});
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << "pdftoppm (poppler-utils) did not run";
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(max, 255);
    std::vector<unsigned char> px(std::size_t(w) * std::size_t(h));
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    EXPECT_TRUE(in) << "the rendered page is short";
    Ink ink{w, h};
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 255) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX >= 0) ink = {w, h, minX, minY, w - 1 - maxX, h - 1 - maxY};
    return ink;
}

std::string readHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrintMargins : public ::testing::Test {
protected:
    PrintMargins() {
        fs::copy(fs::path(LTC_SOURCE_DIR) / "demo/station/c", station.root() / "c",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(work);
    }
    void SetUp() override {
        ASSERT_TRUE(fs::exists(station.root() / "c/qmt/setup/F.VKT")) << "the demo station is missing";
        const std::string missing = test::missingTableFamilies();
        ASSERT_TRUE(missing.empty()) << missing;
    }

    std::vector<fs::path> pdfs() const {
        std::vector<fs::path> out;
        if (fs::is_directory(prints))
            for (const auto& e : fs::directory_iterator(prints))
                if (e.path().extension() == ".pdf") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    // mealplot started on the demo station on the day its signature is
    // dated, printing to the virtual printer.
    struct MealplotHost : menu::test::ScriptedMenuHost {
        fs::path folder;
        std::unique_ptr<PrintSurface> surfaceForCurrent() override { return QtPrintSurface::forPdf(folder, "PDF"); }
    };
    void startMealplot(menu::MenuState& st, MealplotHost& host) {
        host.folder = prints;
        host.printers = {"PDF"};
        host.clock = kSignedDay;
        ASSERT_EQ(menu::runStartUp(st, host), menu::StartUpOutcome::Running);
        ASSERT_EQ(st.SigOK, 1);
    }
    // sipcalc on the demo's resident 10235.
    void openWorksheet(fluid::FluidState& s, fluid::test::ScriptedFluidHost& host) {
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        s.setup.ResId = "10235";
        host.printer = [this] { return QtPrintSurface::forPdf(prints, "PDF"); };
        ASSERT_EQ(fluid::openHYD(s, host), fluid::LoadHyd::Loaded);
    }

    // 10235's allowance is an older note's, on line 60 of the record: that
    // is told once, and nothing else.
    static void expectOnlyWhereTheAllowanceCameFrom(const fluid::test::ScriptedFluidHost& host) {
        ASSERT_EQ(host.boxes.shown().size(), 1u);
        EXPECT_EQ(host.boxes.shown()[0].text.rfind("The fluid allowance 1200 cc was taken from line 60", 0), 0u);
    }

    test::FixtureStation station;
    const fs::path prints = station.root() / "prints";
    const fs::path work = station.root() / "render";
};

// Every print of the suite as the demo station makes it, every page of it.
TEST_F(PrintMargins, EveryPrintKeepsClearOfTheSheetsEdges) {
    struct Print {
        const char* name;
        bool landscape;
        std::size_t pages;
        // Laid out wider than the printable area, it is drawn to fit it: its
        // ink reaches the printable area's right edge, a quarter inch in.
        bool fitted;
        std::function<void()> print;
    };
    const Print kPrints[] = {
        {"text spread sheet", true, 21, false,
         [this] {
             menu::MenuState st;
             MealplotHost host;
             startMealplot(st, host);
             st.Boxes.Form1.Check4 = 0;
             menu::Command1_Click(st, host);
             EXPECT_TRUE(host.dlg.shown().empty());
         }},
        // A short set and a long one: the second begins low on the first
        // page and runs down to the foot of the paper before its own count
        // ends the page.
        {"kitchen sheets of a short set and a long one", true, 2, false,
         [this] {
             for (int set = 1; set <= 2; ++set) {
                 std::map<int, std::string> lines;
                 for (int n = 4; n <= (set == 1 ? 33 : 121); ++n)
                     lines[n] = menu::test::itemRecord("ENTREE", "7", {"Gravy " + std::to_string(n)});
                 station.write(menu::test::dayPath("4", 1, set), menu::test::dayText(lines));
             }
             menu::MenuState st;
             MealplotHost host;
             startMealplot(st, host);
             st.Boxes.Form1.Check4 = 0;
             st.Boxes.Form1.Text3 = "1";
             st.Boxes.Form1.Text4 = "1";
             st.Boxes.Form1.Text6 = "2";
             menu::Command1_Click(st, host);
             EXPECT_TRUE(host.dlg.shown().empty());
         }},
        {"display menus", true, 1, false,
         [this] {
             menu::MenuState st;
             MealplotHost host;
             startMealplot(st, host);
             st.Boxes.Form1.Check4 = 1;  // "&Display"
             menu::Command1_Click(st, host);
             EXPECT_TRUE(host.dlg.shown().empty());
         }},
        {"graphical spread sheet", true, 3, true,
         [this] {
             menu::MenuState st;
             MealplotHost host;
             startMealplot(st, host);
             st.PvMode = 0;
             const auto surface = QtPrintSurface::forPdf(prints, "PDF");
             EXPECT_TRUE(menu::printPreviewRun(st, host, *surface, {}));
             EXPECT_TRUE(host.dlg.shown().empty());
         }},
        {"item list", false, 1, false,
         [this] {
             const auto surface = QtPrintSurface::forPdf(prints, "PDF");
             ScriptedDialogs printed;
             EXPECT_GT(menu::printItemList(*surface, readHost(station.root() / "c/qmt/menu/ENTREE.ML"), "PDF", printed), 0);
             EXPECT_TRUE(printed.shown().empty());
         }},
        {"worksheet", false, 1, false,
         [this] {
             fluid::FluidState s;
             fluid::test::ScriptedFluidHost host;
             openWorksheet(s, host);
             EXPECT_FALSE(fluid::printWorksheet(s, host));
             expectOnlyWhereTheAllowanceCameFrom(host);
         }},
        {"bedside sign", false, 1, false,
         [this] {
             fluid::FluidState s;
             fluid::test::ScriptedFluidHost host;
             openWorksheet(s, host);
             EXPECT_FALSE(fluid::printSignRun(s, host));
             expectOnlyWhereTheAllowanceCameFrom(host);
         }},
    };
    const int clear = int(kClearInches * kDpi);
    for (const Print& p : kPrints) {
        SCOPED_TRACE(p.name);
        fs::remove_all(prints);
        p.print();
        const auto pages = pdfs();
        EXPECT_EQ(pages.size(), p.pages);
        for (const fs::path& pdf : pages) {
            SCOPED_TRACE(pdf.filename().string());
            const Ink ink = inkOf(pdf, work);
            EXPECT_EQ(ink.width, p.landscape ? 1100 : 850);
            EXPECT_EQ(ink.height, p.landscape ? 850 : 1100);
            ASSERT_GE(ink.left, 0) << "the page is blank";
            EXPECT_GE(ink.left, clear) << "ink " << ink.left << " px from the left edge at " << kDpi << " dpi";
            EXPECT_GE(ink.top, clear) << "ink " << ink.top << " px from the top edge at " << kDpi << " dpi";
            EXPECT_GE(ink.right, clear) << "ink " << ink.right << " px from the right edge at " << kDpi << " dpi";
            EXPECT_GE(ink.bottom, clear) << "ink " << ink.bottom << " px from the bottom edge at " << kDpi << " dpi";
            if (p.fitted) {
                EXPECT_NEAR(ink.right, 25, 1);
            }
        }
    }
}

// A frame drawn on the virtual printer, as far from the printable corner as
// its page's layout puts it: one that fits the printable area (10.5 x 8 in
// on a landscape sheet, 8 x 10.5 in on a portrait one) comes out as laid
// out; one that does not comes out smaller, just fitting it. Pixels from the
// sheet's edges at 100 dpi, each give or take one for the pen.
TEST_F(PrintMargins, APageLaidOutLargerThanThePrintableAreaIsDrawnToFitIt) {
    struct Case {
        const char* name;
        bool landscape;
        double right, bottom;  // the frame's far corner; its near one is 1 in from the printable corner
        int left, top, rightClear, bottomClear;
    };
    const Case cases[] = {
        {"a frame inside the area", true, 14400, 10080, 125, 125, 75, 125},
        {"a frame twice as wide as the area", true, 30240, 10080, 75, 75, 25, 475},
        {"a frame twice as tall as the area", true, 14400, 23040, 75, 75, 575, 25},
        {"a portrait frame twice as wide", false, 23040, 14400, 75, 75, 25, 575},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(prints);
        const auto surface = QtPrintSurface::forPdf(prints, "PDF");
        surface->setOrientation(c.landscape ? Orientation::Landscape : Orientation::Portrait);
        surface->setDrawWidth(2);
        surface->box(1440, 1440, c.right, c.bottom);
        ASSERT_TRUE(surface->endDoc().ok);
        ASSERT_EQ(pdfs().size(), 1u);
        const Ink ink = inkOf(pdfs()[0], work);
        EXPECT_NEAR(ink.left, c.left, 1);
        EXPECT_NEAR(ink.top, c.top, 1);
        EXPECT_NEAR(ink.right, c.rightClear, 1);
        EXPECT_NEAR(ink.bottom, c.bottomClear, 1);
    }
}

}  // namespace
}  // namespace ltc
