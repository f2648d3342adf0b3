// Any bytes as the menu program's settings file MenuSet (or as the signature
// file signa) of the demo station: getset, putset, getset again. The file
// putset writes keeps its four records, with line ends only at their ends, and storing
// what was read back is a fixed point: a second putset writes the same bytes.
// fuzz also: menu/core/*.cpp
#include <cstdint>
#include <string>

#include "FuzzMenu.h"
#include "common/StationSetup.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "platform/core/Clock.h"
#include "platform/core/Dialogs.h"

using namespace ltc;
using namespace ltc::menu;
using ltc::fuzz::check;

namespace {

const char* const kFiles[] = {
    "c/qmt/setup/F.VKT",      "c/qmt/prog/setup/MenuSet.4", "c/qmt/prog/setup/signa.4",
    "c/qmt/pics/SIG/jmr1.bmp", "c/qmt/pics/SIG/jmr5.bmp",
};
const std::string kMenuSet = "c/qmt/prog/setup/MenuSet.4";
const std::string kSigna = "c/qmt/prog/setup/signa.4";


bool settingsShape(const std::string& rel, const std::string& bytes) {
    return ltc::fuzz::menuFileShape(rel, bytes) && (rel == kMenuSet || rel == "c/qmt/prog/setup/altmenu.4");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station({std::begin(kFiles), std::end(kFiles)});
    ltc::fuzz::writeSeeds("menuset", std::string(1, '\0'), station.get(kMenuSet));
    ltc::fuzz::writeSeeds("signa", std::string(1, '\1'), station.get(kSigna));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const bool signature = in.byte() & 1;
    station.put(signature ? kSigna : kMenuSet, in.rest());
    station.settle();

    MenuState st;
    check(setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots) == SetupStatus::Ok, "the demo setup reads");
    st.Printers = {"PDF", "LaserJet 4 on the second floor with a long name", "Kitchen"};

    if (signature) {
        // The demo's signature is dated 12-15-2026: try that day and another.
        for (int day : {15, 16}) {
            const SignatureChoice c =
                chooseSignature(st.Setup.slot(23), st.Setup.slot(12), st.Setup.FacCode, DateTime{2026, 12, day, 9, 41, 5});
            check(c.SigOK == 0 || !c.picture.empty(), "a signature without its picture");
            check(c.SigInit.size() <= 80, "initials longer than the file's line");
        }
        station.checkWrites(settingsShape);
        return 0;
    }

    ScriptedDialogs unasked;
    getset(st, unasked);
    check(st.DayNo >= 1 && st.DayNo <= 999 && st.SetNo >= 1 && st.SetNo <= 9, "day or set out of range");
    check(st.PrnIndex >= -1 && st.PrnIndex < int(st.Printers.size()), "printer index out of the list");
    station.checkWrites(settingsShape);
    check(static_cast<bool>(putset(st, unasked)), "putset failed on the station");
    station.checkWrites(settingsShape);
    check(station.get(kMenuSet).size() >= 400, "putset left a record out");
    const std::string first = station.get(kMenuSet);
    getset(st, unasked);
    check(static_cast<bool>(putset(st, unasked)), "the second putset failed");
    station.checkWrites(settingsShape);
    check(station.get(kMenuSet) == first, "storing what was read back changed the file");
    return 0;
}
