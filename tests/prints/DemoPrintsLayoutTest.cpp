// Every print of the demo station as it ships, read back from the surface
// that drew it (the virtual printer's journal, the preview's own record) and
// checked for texts that cross their room: the display menus, the text and
// graphical spread sheets, the preview, the item lists, and the bedside sign
// and worksheet of every resident. (carebook prints no page of its own: its
// printouts are made by the suite's sibling programs.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "FixtureStation.h"
#include "PrintLayout.h"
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
#include "platform/core/RecordFile.h"
#include "platform/gui/print/PreviewSurface.h"
#include "platform/gui/print/QtPrintSurface.h"
#include "platform/gui/print/SurfacePainting.h"
#include "platform/print/PrintJournal.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace ltc {
namespace {

namespace fs = std::filesystem;
using test::LayoutMeasure;
using test::LayoutPage;

// The printable area of the virtual printer's letter sheet, a quarter inch
// in from each edge, twips: the journal's coordinates start at its corner.
constexpr double kLetterShort = 12240 - 720, kLetterLong = 15840 - 720;
// The same sheet to its edges, from the printable corner.
constexpr double kSheetShort = 12240 - 360, kSheetLong = 15840 - 360;
// The day the demo's signature is dated, and any other day (no signature).
const DateTime kSignedDay{2026, 12, 15, 9, 41, 37};
const DateTime kUnsignedDay{2026, 12, 16, 9, 41, 37};

// Widths as the surface measures them; the capitals as it draws them on the
// device of the given resolution.
LayoutMeasure measureOf(PrintSurface& surface, const QPaintDevice* device, double dpi) {
    return {[&surface](const FontState& f, std::string_view b) { return surface.textWidthIn(f, b); },
            [device, dpi](const FontState& f) {
                const QFontMetricsF m(surfaceFont(f, device, dpi), const_cast<QPaintDevice*>(device));
                const double twips = 1440.0 / dpi;
                return LayoutMeasure::Band{(m.ascent() - m.capHeight()) * twips, m.ascent() * twips};
            }};
}

// The kind of device a virtual printer draws on.
QPrinter& pdfDevice() {
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setFullPage(true);
        return p;
    }();
    return *printer;
}

std::string readHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo station copied into a fixture station, a folder for the virtual
// printer and a printer like it to measure with.
class DemoPrints : public ::testing::Test {
protected:
    DemoPrints() {
        const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo/station";
        fs::copy(demo / "c", station.root() / "c", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    void SetUp() override {
        ASSERT_TRUE(fs::exists(station.root() / "c/qmt/setup/F.VKT")) << "the demo station is missing";
        const std::string missing = test::missingTableFamilies();
        ASSERT_TRUE(missing.empty()) << missing;
    }

    // A virtual printer writing into the print folder.
    std::unique_ptr<PrintSurface> printer() { return QtPrintSurface::forPdf(prints, "PDF"); }

    // The pages the virtual printer wrote since the last call, from their
    // journals, named after the print.
    std::vector<LayoutPage> printedPages(const std::string& print, double width, double height) {
        std::vector<fs::path> journals;
        if (fs::is_directory(prints))
            for (const auto& e : fs::directory_iterator(prints))
                if (e.path().extension() == ".txt") journals.push_back(e.path());
        std::sort(journals.begin(), journals.end());
        std::vector<LayoutPage> pages;
        for (const fs::path& j : journals) {
            if (std::find(read_.begin(), read_.end(), j) != read_.end()) continue;
            read_.push_back(j);
            LayoutPage page{print + " page " + std::to_string(pages.size() + 1) + " (" + j.filename().string() + ")",
                            {}, width, height};
            std::istringstream lines(readHost(j));
            for (std::string l; std::getline(lines, l);) {
                const auto call = parseJournalLine(l);
                EXPECT_TRUE(call.has_value()) << l;
                if (call) page.calls.push_back(*call);
            }
            pages.push_back(std::move(page));
        }
        return pages;
    }

    // The faults of the pages, each page measured as the surface that drew it.
    static std::vector<std::string> faultsOf(const std::vector<LayoutPage>& pages, const LayoutMeasure& m) {
        std::vector<std::string> all;
        for (const auto& p : pages) {
            const auto f = test::layoutFaults(p, m);
            all.insert(all.end(), f.begin(), f.end());
        }
        return all;
    }

    static std::string listed(const std::vector<std::string>& faults) {
        std::string out;
        for (const auto& f : faults) out += f + "\n";
        return out;
    }

    // mealplot started on the demo station on the day given, printing to
    // the virtual printer.
    struct MealplotHost : menu::test::ScriptedMenuHost {
        DemoPrints* owner = nullptr;
        std::unique_ptr<PrintSurface> surfaceForCurrent() override { return owner->printer(); }
    };
    void startMealplot(menu::MenuState& st, MealplotHost& host, const DateTime& day) {
        host.owner = this;
        host.printers = {"PDF"};
        host.clock = day;
        ASSERT_EQ(menu::runStartUp(st, host), menu::StartUpOutcome::Running);
        // The demo's signature is dated 12-15-2026.
        ASSERT_EQ(st.SigOK, day.day == kSignedDay.day ? 1 : 0);
    }
    // The days a print is checked on: with the signature and without it
    // (the headings then keep the title's face).
    static constexpr const DateTime* kDays[] = {&kSignedDay, &kUnsignedDay};
    static std::string dayName(const DateTime* day) { return day == &kSignedDay ? " signed" : " unsigned"; }

    test::FixtureStation station;
    const fs::path prints = station.root() / "prints";
    // A virtual printer that prints nothing, and its kind of device.
    std::unique_ptr<QtPrintSurface> meter = QtPrintSurface::forPdf(station.root() / "unused", "PDF");
    const LayoutMeasure onPrinter = measureOf(*meter, &pdfDevice(), pdfDevice().resolution());

private:
    std::vector<fs::path> read_;
};

TEST_F(DemoPrints, TextSpreadSheets) {
    menu::MenuState st;
    MealplotHost host;
    startMealplot(st, host, kSignedDay);
    st.Boxes.Form1.Check4 = 0;
    menu::Command1_Click(st, host);
    EXPECT_TRUE(host.dlg.shown().empty());
    const auto pages = printedPages("text spread sheet", kLetterLong, kLetterShort);
    ASSERT_FALSE(pages.empty());
    const auto faults = faultsOf(pages, onPrinter);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(DemoPrints, DisplayMenus) {
    std::vector<std::string> faults;
    for (const DateTime* day : kDays) {
        menu::MenuState st;
        MealplotHost host;
        startMealplot(st, host, *day);
        st.Boxes.Form1.Check4 = 1;
        menu::Command1_Click(st, host);
        EXPECT_TRUE(host.dlg.shown().empty());
        const auto pages = printedPages("display menus" + dayName(day), kLetterLong, kLetterShort);
        ASSERT_FALSE(pages.empty());
        const auto f = faultsOf(pages, onPrinter);
        faults.insert(faults.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(DemoPrints, GraphicalSpreadSheetsAndThePreview) {
    std::vector<std::string> faults;
    for (const DateTime* day : kDays) {
        menu::MenuState st;
        MealplotHost host;
        startMealplot(st, host, *day);

        // The preview as the start-up leaves it, drawn on its picture.
        PreviewSurface picture(menu::kPreviewPageWidth, menu::kPreviewPageHeight);
        st.PvMode = 1;
        ASSERT_EQ(menu::loadPv(st, host, picture), menu::PvOutcome::Drawn);
        const LayoutMeasure onScreen = measureOf(picture, &picture.image(), 1440.0 / PreviewSurface::kTwipsPerPixel);
        const LayoutPage shown{"preview of day " + std::to_string(st.PvDay) + dayName(day), picture.drawing(),
                               picture.scaleWidth(), picture.scaleHeight()};
        const auto f = test::layoutFaults(shown, onScreen);
        faults.insert(faults.end(), f.begin(), f.end());

        // The preview's print run of the days and sets its boxes name.
        const auto surface = printer();
        ASSERT_TRUE(menu::printPreviewRun(st, host, *surface, {}));
        // Its layout is wider than a laser printer's printable area (its
        // frame runs 10.77 in from the printable corner), which the printer
        // draws it smaller to fit: as laid out, its texts are held to the
        // edges of the sheet it was laid out for.
        const auto pages = printedPages("graphical spread sheet" + dayName(day), kSheetLong, kSheetShort);
        ASSERT_FALSE(pages.empty());
        const auto printed = faultsOf(pages, onPrinter);
        faults.insert(faults.end(), printed.begin(), printed.end());
        EXPECT_TRUE(host.dlg.shown().empty());
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(DemoPrints, ItemLists) {
    std::vector<std::string> faults;
    int lists = 0;
    for (const auto& e : fs::directory_iterator(station.root() / "c/qmt/menu")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".ML" && ext != ".FF") continue;
        ++lists;
        const auto surface = printer();
        ScriptedDialogs printed;
        ASSERT_GE(menu::printItemList(*surface, readHost(e.path()), "PDF", printed), 0) << e.path();
        EXPECT_TRUE(printed.shown().empty()) << e.path();
        const auto f = faultsOf(printedPages("item list " + e.path().filename().string(), kLetterShort, kLetterLong),
                                onPrinter);
        faults.insert(faults.end(), f.begin(), f.end());
    }
    EXPECT_GT(lists, 10);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(DemoPrints, BedsideSignsAndWorksheetsOfEveryResident) {
    // The two demo residents without a fluid restriction are told so when
    // their worksheet opens, and the one whose allowance comes from an older
    // note below the diet order is told which line it was; nothing else is.
    const std::map<std::string, std::string> kNotices = {
        {"10235", "The fluid allowance 1200 cc was taken from line 60 of the record: \"FLUID RESTRICTION 1200 CC PER "
                  "DAY, MD ORDER 12-02-26\"; the diet order reads \"NO ADDED SALT 2 GM NA\"."},
        {"10237", "No fluid allowance could be read from the record; its diet order reads \"REGULAR  THIN LIQUIDS\"."},
        {"10238", "No fluid allowance could be read from the record; its diet order reads \"NPO  JEVITY 1.2 AT "
                  "60CC/HR X 20 HRS  FREE WATER 200CC Q6H  FLUSH 30CC BEFORE AND AFTER MEDS\"."},
    };
    std::vector<std::string> faults;
    int residents = 0;
    for (const auto& e : fs::directory_iterator(station.root() / "c/qmt/resdata/data4")) {
        SCOPED_TRACE(e.path().filename().string());
        fluid::FluidState s;
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        s.setup.ResId = e.path().stem().string();
        fluid::test::ScriptedFluidHost host;
        host.printer = [this] { return printer(); };
        ASSERT_EQ(fluid::openHYD(s, host), fluid::LoadHyd::Loaded);
        ++residents;
        EXPECT_FALSE(fluid::printSignRun(s, host));
        EXPECT_FALSE(fluid::printWorksheet(s, host));
        const auto notice = kNotices.find(s.ResId());
        EXPECT_EQ(host.boxes.texts(),
                  notice == kNotices.end() ? std::vector<std::string>{} : std::vector<std::string>{notice->second});
        const auto pages = printedPages("sign and worksheet of " + s.ResId(), kLetterShort, kLetterLong);
        EXPECT_EQ(pages.size(), 2u);
        const auto f = faultsOf(pages, onPrinter);
        faults.insert(faults.end(), f.begin(), f.end());
    }
    EXPECT_GE(residents, 5);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

}  // namespace
}  // namespace ltc
