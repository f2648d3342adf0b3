// Any bytes as the FROM and the TO day of the copy window and of the upload's
// facility copy, on the demo station: a line copy, a column copy, a whole
// day, an exchange of lines or of whole days, one FROM day onto two TO days,
// or the copy of another installation's day. Nothing crashes or reads past
// what it was given; every day file written is 130 lines of 226 with CR LF;
// a TO day keeps every line the run does not aim at as it read it, and a
// FROM day that is only read is left as it was.
// fuzz also: menu/core/*.cpp menu/tools/CopyDays.cpp menu/tools/SmartFile.cpp menu/tools/TextUpload.cpp platform/print/PrintSurface.cpp
// fuzz max_len: 70000
#include <cstdint>
#include <string>

#include "FuzzMenu.h"
#include "FuzzUploadWindows.h"
#include "common/StationSetup.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "menu/tools/CopyDays.h"
#include "menu/tools/SmartFile.h"
#include "menu/tools/TextUpload.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"

using namespace ltc;
using namespace ltc::menu;
using ltc::fuzz::check;
using ltc::fuzz::FuzzSmartWindow;
using ltc::fuzz::FuzzUploadWindow;

namespace {

const std::string kFrom = "c/qmt/menu/smenu4/M1T1.4";
const std::string kTo = "c/qmt/menu/smenu4/M2T1.4";
const std::string kOtherTo = "c/qmt/menu/smenu4/M3T1.4";
const std::string kInstallation = "c/qmt/revazer/M1T1.2";
const std::string kTemplate = "c/qmt/menu/stemp1.4";

const char* const kFiles[] = {
    "c/qmt/setup/F.VKT", "c/qmt/prog/setup/MenuSet.4", "c/qmt/ref/Diet4", "c/qmt/menu/stemp1.4",
    "c/qmt/menu/smart1", "c/qmt/menu/smenu4/M1T1.4",   "c/qmt/menu/smenu4/M2T1.4",
    "c/qmt/menu/smenu4/M3T1.4", "c/qmt/revazer/M1T1.2",
};

struct Caption : CopyCaption {
    std::string text() override { return kForm3Caption; }
    void show(const std::string&) override {}
};


// The lines of a day as the run reads it: its 130 lines, the missing ones
// from the template; nothing for a day that cannot be cut into lines.
std::optional<std::string> readAs(const std::string& bytes, const std::string& templ) {
    if (shapeDamaged(bytes, kDayFileShape)) return std::nullopt;
    if (recordsInShape(bytes, kDayFileShape)) return bytes.substr(0, std::size_t(kMenuLineLength) * kMenuLineCount);
    return shapeRecords(bytes, kDayFileShape, normalizeMenuText(templ));
}

std::string line(const std::string& day, int n) {
    return day.substr(std::size_t(n - 1) * kMenuLineLength, kMenuLineLength);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station({std::begin(kFiles), std::end(kFiles)});
    // Seeds: each mode with the demo's days, the FROM day and then the TO day
    // in every line-end shape.
    const std::string from = station.get(kFrom), to = station.get(kTo);
    for (char mode = 0; mode < 7; ++mode) {
        const std::string choices = std::string(1, mode) + "\x04\x0b";
        for (const auto& [variant, bytes] : ltc::fuzz::lineEndVariants(from))
            ltc::fuzz::writeSeed(std::to_string(int(mode)) + "-from-" + variant,
                                 choices + ltc::fuzz::lengthBytes(bytes.size()) + bytes + to);
        for (const auto& [variant, bytes] : ltc::fuzz::lineEndVariants(to))
            ltc::fuzz::writeSeed(std::to_string(int(mode)) + "-to-" + variant,
                                 choices + ltc::fuzz::lengthBytes(from.size()) + from + bytes);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const int mode = in.below(7);
    const int first = 1 + in.below(129);
    const int count = 1 + in.below(20);
    const std::size_t split = in.length();
    const std::string fromBytes = in.take(split);
    const std::string toBytes = in.rest();
    const bool facility = mode == 6;
    const std::string fromPath = facility ? kInstallation : kFrom;
    station.put(fromPath, fromBytes);
    station.put(kTo, toBytes);
    station.settle();
    const std::string templ = station.get(kTemplate);

    MenuState st;
    if (setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots) != SetupStatus::Ok) return 0;
    st.MenuFac = st.Setup.FacCode;
    ltc::fuzz::FuzzMenuHost host;

    const int last = std::min(first + count - 1, 129);
    Form3Boxes boxes{.Text1 = "1", .Text3 = std::to_string(first), .Text4 = std::to_string(last), .Text5 = "2",
                     .Text11 = "1", .Text12 = "1"};
    bool wholeDays = false, exchange = false;
    int c1 = 1, c2 = 7;
    switch (mode) {
    case 0: break;                                                              // lines
    case 1: boxes.Text9 = "2"; boxes.Text10 = "5"; c1 = 2; c2 = 5; break;       // columns
    case 2: boxes.Text3 = "1"; boxes.Text4 = "129"; wholeDays = true; break;    // whole day
    case 3: st.SwitchMode = 1; exchange = true; break;                          // exchange of lines
    case 4: boxes.Text3 = "1"; boxes.Text4 = "129"; st.SwitchMode = 1; wholeDays = exchange = true; break;
    case 5: boxes.Text6 = "3"; break;                                           // one day onto two
    default: break;
    }

    if (facility) {
        st.Boxes.Form5.Text9 = "1";
        st.Boxes.Form5.Text3 = "c:\\qmt\\revazer";
        st.Boxes.Form5.Text4 = "1";
        st.Boxes.Form5.Text7 = "1";
        st.Boxes.Form5.Text5 = "2";
        st.Boxes.Form5.Text6 = "4";
        st.Boxes.Form5.Text1 = "2";
        st.Boxes.Form5.Text2 = "2";
        SmartState smart;
        FuzzSmartWindow smartWindow;
        SmartEditor smartEditor(st, host, smart, smartWindow);
        FuzzUploadWindow window;
        TextUpload upload(st, host, window, smartEditor, smart);
        upload.opened();
        upload.Command1_Click();
    } else {
        Caption caption;
        (void)copyRun(st, host, boxes, caption);
    }
    station.checkWrites(ltc::fuzz::menuFileShape);

    const auto from = readAs(fromBytes, templ);
    const auto to = readAs(toBytes, templ);
    const std::string fromAfter = station.get(fromPath), toAfter = station.get(kTo);
    const bool refused = !from || (!facility && !wholeDays && !to) || (exchange && !to);
    if (refused) {
        check(toAfter == toBytes && fromAfter == fromBytes, "a day that cannot be cut into lines was written");
        return 0;
    }
    if (!exchange) check(fromAfter == fromBytes, "the FROM day was written");
    if (toAfter == toBytes) return 0;  // nothing the run moved changed it
    if (facility || wholeDays) {
        check(toAfter == *from, "the TO day is not the FROM day as read");
        if (exchange) check(fromAfter == *to, "the FROM day is not the TO day as read");
        return 0;
    }
    for (int n = 1; n <= kMenuLineCount; ++n) {
        const bool aimed = n >= first && n <= last;
        std::string want = line(*to, n);
        if (aimed) {
            const std::string source = line(*from, n);
            if (c1 == 1 && c2 == 7) want.replace(4, kMenuLineLength - 6, source, 4, kMenuLineLength - 6);
            else
                for (int c = c1; c <= c2; ++c)
                    want.replace(std::size_t(14 + 30 * (c - 1)), 29, source, std::size_t(14 + 30 * (c - 1)), 29);
        }
        check(line(toAfter, n) == want, aimed ? "an aimed line is not the FROM line" : "a line not aimed at changed");
    }
    return 0;
}
