// The virtual printer's PDFs printed at actual size on a real printer come
// out whole: rendered as a printer would take them (pdftoppm, poppler-utils),
// no ink of the bedside sign or of the display menus lies nearer an edge of
// the sheet than 0.2 in, inside the quarter-inch margin most laser printers
// cannot print on.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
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
#include "menu/print/TextSheet.h"
#include "platform/gui/print/QtPrintSurface.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 100;
constexpr double kClearInches = 0.2;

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

    // Every page printed keeps its ink 0.2 in from each edge of its sheet,
    // a letter sheet in the orientation given; some ink on every page.
    void expectClearOfTheEdges(bool landscape) {
        const auto pages = pdfs();
        ASSERT_FALSE(pages.empty());
        const int clear = int(kClearInches * kDpi);
        for (const fs::path& pdf : pages) {
            SCOPED_TRACE(pdf.filename().string());
            const Ink ink = inkOf(pdf, work);
            EXPECT_EQ(ink.width, landscape ? 1100 : 850);
            EXPECT_EQ(ink.height, landscape ? 850 : 1100);
            ASSERT_GE(ink.left, 0) << "the page is blank";
            EXPECT_GE(ink.left, clear) << "ink " << ink.left << " px from the left edge at " << kDpi << " dpi";
            EXPECT_GE(ink.top, clear) << "ink " << ink.top << " px from the top edge at " << kDpi << " dpi";
            EXPECT_GE(ink.right, clear) << "ink " << ink.right << " px from the right edge at " << kDpi << " dpi";
            EXPECT_GE(ink.bottom, clear) << "ink " << ink.bottom << " px from the bottom edge at " << kDpi << " dpi";
        }
    }

    test::FixtureStation station;
    const fs::path prints = station.root() / "prints";
    const fs::path work = station.root() / "render";
};

TEST_F(PrintMargins, TheBedsideSignKeepsClearOfTheSheetsEdges) {
    fluid::FluidState s;
    ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
    s.setup.ResId = "10235";
    fluid::test::ScriptedFluidHost host;
    host.printer = [this] { return QtPrintSurface::forPdf(prints, "PDF"); };
    ASSERT_EQ(fluid::openHYD(s, host), fluid::LoadHyd::Loaded);
    EXPECT_FALSE(fluid::printSignRun(s, host));
    ASSERT_EQ(host.boxes.shown().size(), 1u);  // where the allowance came from: line 60 of the record
    EXPECT_EQ(host.boxes.shown()[0].text.rfind("The fluid allowance 1200 cc was taken from line 60", 0), 0u);
    ASSERT_EQ(pdfs().size(), 1u);
    expectClearOfTheEdges(false);
}

// The display menus of the demo's week, with the signature picture at the
// top right (the day it is dated).
TEST_F(PrintMargins, TheDisplayMenusKeepClearOfTheSheetsEdges) {
    struct Host : menu::test::ScriptedMenuHost {
        fs::path folder;
        std::unique_ptr<PrintSurface> surfaceForCurrent() override { return QtPrintSurface::forPdf(folder, "PDF"); }
    } host;
    host.folder = prints;
    host.printers = {"PDF"};
    host.clock = DateTime{2026, 12, 15, 9, 41, 37};
    menu::MenuState st;
    ASSERT_EQ(menu::runStartUp(st, host), menu::StartUpOutcome::Running);
    ASSERT_EQ(st.SigOK, 1);
    st.Boxes.Form1.Check4 = 1;  // "&Display"
    menu::Command1_Click(st, host);
    EXPECT_TRUE(host.dlg.shown().empty());
    expectClearOfTheEdges(true);
}

}  // namespace
}  // namespace ltc
