// Any bytes as a smart file and as the vendor's text menu on the demo
// station: LoadSm, then the upload run in text mode over the station's day
// files, its waiting lines decided by a short script of the window's buttons
// (a category, "&Put", "S&Kip", "&Back", "&Next Day"), then the close. Nothing
// crashes or reads past what it was given, every day file written keeps 130
// lines of 226 with CR LF, and no other file is written out of shape.
// fuzz also: menu/core/*.cpp menu/tools/SmartFile.cpp menu/tools/TextUpload.cpp platform/print/PrintSurface.cpp
// fuzz seed: demo/station/c/qmt/menu/VENDOR.TXT
// fuzz max_len: 40000
#include <cstdint>
#include <string>

#include "FuzzMenu.h"
#include "FuzzUploadWindows.h"
#include "common/StationSetup.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "menu/tools/SmartFile.h"
#include "menu/tools/TextUpload.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"

using namespace ltc;
using namespace ltc::menu;
using ltc::fuzz::check;
using ltc::fuzz::FuzzSmartWindow;
using ltc::fuzz::FuzzUploadWindow;
using ltc::fuzz::linesOfShape;

namespace {

const std::string kSmart = "c/qmt/menu/smart1";
const std::string kVendor = "c/qmt/menu/VENDOR.TXT";
const std::string kMenuSet = "c/qmt/prog/setup/MenuSet.4";
constexpr std::size_t kScriptBytes = 16;


// The station's setup, settings, templates, smart files, the vendor's text
// and every day file of the facility's menu.
std::vector<std::string> stationFiles() {
    std::vector<std::string> files = {"c/qmt/setup/F.VKT", kMenuSet, "c/qmt/ref/Diet4", "c/qmt/menu/spmes.4",
                                      kSmart, "c/qmt/menu/smart2", kVendor};
    const std::filesystem::path menu = std::filesystem::path(LTC_SOURCE_DIR) / "demo" / "station" / "c" / "qmt" / "menu";
    for (const auto& e : std::filesystem::directory_iterator(menu)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("stemp", 0) == 0 && name.size() > 2 && name.compare(name.size() - 2, 2, ".4") == 0)
            files.push_back("c/qmt/menu/" + name);
    }
    for (const auto& e : std::filesystem::directory_iterator(menu / "smenu4"))
        if (e.is_regular_file()) files.push_back("c/qmt/menu/smenu4/" + e.path().filename().string());
    return files;
}


bool uploadShape(const std::string& rel, const std::string& bytes) {
    if (ltc::fuzz::menuFileShape(rel, bytes)) return true;
    // A text of another shape is rewritten as whole records first.
    if (rel == kVendor) return linesOfShape(bytes, kUploadRecord, bytes.size() / kUploadRecord);
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station(stationFiles());
    // The demo's smart file and vendor text, the waiting lines sent to categories.
    const std::string smart = station.get(kSmart);
    const std::string script("\x05\x0b\x1c\x05\x0b\x1c\x05\x0b\x1c\x05\x0b\x1c\x05\x0b\x1c\x05", kScriptBytes);
    ltc::fuzz::writeSeed("demo", ltc::fuzz::lengthBytes(smart.size()) + script + smart + station.get(kVendor));
    // The smart file and the vendor's text each in every line-end shape.
    for (const auto& [variant, bytes] : ltc::fuzz::lineEndVariants(smart))
        ltc::fuzz::writeSeed("smart-" + variant,
                             ltc::fuzz::lengthBytes(bytes.size()) + script + bytes + station.get(kVendor));
    for (const auto& [variant, bytes] : ltc::fuzz::lineEndVariants(station.get(kVendor)))
        ltc::fuzz::writeSeed("vendor-" + variant, ltc::fuzz::lengthBytes(smart.size()) + script + smart + bytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const std::size_t split = in.length();
    const std::string script = in.take(kScriptBytes);
    station.put(kSmart, in.take(split));
    station.put(kVendor, in.rest());
    station.settle();

    MenuState st;
    if (setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots) != SetupStatus::Ok) return 0;
    st.Printers = {"PDF"};
    ltc::fuzz::FuzzMenuHost host;
    readBoxes(st, host);
    if (!loadDay(st, host)) {
        station.checkWrites(uploadShape);
        return 0;
    }
    station.checkWrites(uploadShape);
    // Smart file 1 and the vendor's text, whatever MenuSet keeps.
    st.Boxes.Form5.Text9 = "1";
    st.Boxes.Form5.Text3 = "VENDOR.TXT";

    SmartState smart;
    FuzzSmartWindow smartWindow;
    SmartEditor smartEditor(st, host, smart, smartWindow);
    if (smartEditor.LoadSm()) check(smart.SmartText == smartWindow.model.text(), "the grid left the smart text");
    station.checkWrites(uploadShape);

    FuzzUploadWindow window;
    TextUpload upload(st, host, window, smartEditor, smart);
    upload.opened();
    upload.Command1_Click();
    station.checkWrites(uploadShape);

    const auto buttons = categoryButtons();
    // Each waiting line is decided by the script; a bounded number of steps,
    // since "&Back" can go round.
    for (int step = 0; step < 48 && upload.phase() == TextUpload::Phase::Waiting; ++step) {
        const int op = script.empty() ? 0 : static_cast<unsigned char>(script[std::size_t(step) % script.size()]);
        switch (op % 6) {
        case 0: upload.Command3_Click(); break;
        case 1: upload.Command4_Click(); break;
        case 2: upload.Command42_Click(); break;
        case 3: upload.Command5_Click(); break;
        default: upload.categoryClick(buttons[std::size_t(op / 6) % buttons.size()]); break;
        }
        check(linesOfShape(host.model.text(), kMenuLineLength, kMenuLineCount), "the grid lost its shape");
        station.checkWrites(uploadShape);
    }
    upload.Command2_Click();
    check(upload.phase() == TextUpload::Phase::Idle, "the close left the run waiting");
    station.checkWrites(uploadShape);
    return 0;
}
