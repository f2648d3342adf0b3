// Any bytes as one file the prints and the e-mail pages read by line (the day
// file, the special message, the item list of the serving sizes, the daily
// and the summary analysis), then the text spread sheets, the preview, the
// display menus and the e-mail pages of that day on the demo station. None
// may crash; none may change a file it reads (only the pages are written),
// and every box shown says something.
// fuzz also: menu/core/*.cpp menu/print/*.cpp menu/tools/EmailPages.cpp platform/print/PrintSurface.cpp platform/print/PrintFailure.cpp
// fuzz max_len: 40000
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzMenu.h"
#include "common/StationSetup.h"
#include "menu/core/MenuState.h"
#include "menu/print/DisplayMenus.h"
#include "menu/print/SpreadSheet.h"
#include "menu/print/TextSheet.h"
#include "menu/tools/EmailPages.h"
#include "platform/core/Clock.h"
#include "platform/print/PrintSurface.h"

using namespace ltc;
using namespace ltc::menu;
using ltc::fuzz::check;

namespace {

const char* const kFiles[] = {
    "c/qmt/setup/F.VKT",          "c/qmt/prog/setup/MenuSet.4",        "c/qmt/ref/Diet4",
    "c/qmt/menu/stemp1.4",        "c/qmt/menu/spmes.4",                "c/qmt/menu/smenu4/M1T1.4",
    "c/qmt/menu/ENTREE.ML",       "c/qmt/menu/smenu4/zanthe/N1C1S1.4", "c/qmt/menu/smenu4/zanthe/SC1S1.4",
};
// Where the input's bytes go, by the first byte.
const char* const kTargets[] = {
    "c/qmt/menu/smenu4/M1T1.4", "c/qmt/menu/spmes.4", "c/qmt/menu/ENTREE.ML",
    "c/qmt/menu/smenu4/zanthe/N1C1S1.4", "c/qmt/menu/smenu4/zanthe/SC1S1.4",
};
constexpr int kTargetCount = 5;

struct PagesWindow : EmailWindow {
    std::string cap;
    std::string caption() override { return cap; }
    void setCaption(const std::string& c) override { cap = c; }
    void handleEvents() override {}
    void hide() override {}
};

// A surface that draws nothing: texts measured as fixed-pitch characters,
// pictures decoded only when they are there.
class NullSurface : public PrintSurface {
public:
    double scaleWidth() const override { return orientation() == Orientation::Landscape ? 15840 : 12240; }
    double scaleHeight() const override { return orientation() == Orientation::Landscape ? 12240 : 15840; }

protected:
    void openDocument() override {}
    Result finishDocument() override { return Result::success(); }
    void discardDocument() override {}
    void drawText(double, double, std::string_view, const TextFit*) override {}
    void drawLine(double, double, double, double) override {}
    void drawBox(double, double, double, double) override {}
    void drawFilledBox(double, double, double, double, Rgb) override {}
    bool drawPicture(std::string_view fileBytes, double, double, double, double) override { return !fileBytes.empty(); }
    void clearPage() override {}
    double measureWidth(const FontState& font, std::string_view bytes) override {
        return double(bytes.size()) * font.size * 12;
    }
    double measureHeight(const FontState& font) override { return font.size * 20; }
};

bool pageFile(const std::string& rel) { return rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".htm") == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station({std::begin(kFiles), std::end(kFiles)});
    for (int t = 0; t < kTargetCount; ++t)
        ltc::fuzz::writeSeeds(std::to_string(t), std::string(1, char(t)), station.get(kTargets[t]));
    ::setenv("STATION_BROWSER", "/bin/true", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const std::string target = kTargets[in.below(kTargetCount)];
    station.put(target, in.rest());
    station.settle();

    MenuState st;
    if (setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots) != SetupStatus::Ok) return 0;
    st.Printers = {"PDF"};
    st.PrnName = "PDF";
    st.MenuFac = "4";
    st.SetText = "1";
    st.NonCalc = 1;
    ltc::fuzz::FuzzMenuHost host;
    const DateTime now{2026, 12, 1, 9, 41, 37};

    {
        NullSurface surface;
        TextSheetRange range;
        range.DayFrom = range.DayTo = 1;
        range.SetTo = 1;
        range.sizes = true;
        (void)printTextSheets(st, surface, range, now, host.dlg, "PDF");
    }
    {
        NullSurface surface;
        st.Boxes.Form8.Text4 = "1";
        st.PvMode = 1;
        (void)loadPv(st, host, surface);
    }
    {
        NullSurface surface;
        st.Boxes.Form1.Text3 = st.Boxes.Form1.Text4 = "1";
        st.Boxes.Form1.Text1 = "1";
        st.Boxes.Form1.Text2 = "1";
        PrFancy(st, host, surface);
    }
    {
        PagesWindow window;
        EmailPages pages{st, host, window};
        Form7Boxes& b = st.Boxes.Form7;
        b.Text1 = b.Text2 = b.Text3 = b.Text4 = b.Text5 = "1";
        b.Check1 = b.Check2 = b.Check3 = 1;
        pages.Command1_Click();
    }
    for (const std::string& text : host.dlg.texts()) check(!text.empty(), "a box said nothing");
    // The prints and the pages only read; the grid, loaded again after the
    // display menus, writes nothing but a menu file in its shape.
    station.checkWrites([](const std::string& rel, const std::string& bytes) {
        return pageFile(rel) || ltc::fuzz::menuFileShape(rel, bytes);
    });
    return 0;
}
