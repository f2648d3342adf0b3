// Any bytes as the diagnosis list and the medication list on the demo
// station, with a resident's record from it: each pick list loads, searches,
// places an entry into a slot and closes without crashing or reading past
// what it was given; the block keeps its lines and width with CR LF, the
// record text keeps 831 lines of 82, and no file is written.
// fuzz also: record/core/*.cpp record/entries/*.cpp
// fuzz seed: demo/station/c/qmt/ref/ICD911.VKT demo/station/c/qmt/ref/Meds
#include <cstdint>
#include <string>

#include "FuzzRecord.h"
#include "tests/record/ScriptedPickWindow.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/VbKeys.h"
#include "record/entries/PickList.h"

using namespace ltc;
using namespace ltc::record;
using ltc::fuzz::check;
using ltc::fuzz::linesOfShape;

namespace {

const std::string kIcd = "c/qmt/ref/ICD911.VKT";
const std::string kMeds = "c/qmt/ref/Meds";
constexpr std::size_t kSearchBytes = 6;

// The pick lists only hand their block back to the editor: every write is out of place.
const ltc::fuzz::ShapeRule nothingWritten = ltc::fuzz::nothingWritten("a pick list");

void checkBlock(const PickSettings& set, const test::ScriptedPickWindow& w) {
    check(linesOfShape(w.block.text(), std::size_t(set.blockWidth + 2), std::size_t(set.blockLines)),
          "the block lost its shape");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station(ltc::fuzz::recordFiles({kIcd, kMeds}));
    // The diagnosis list whole, then the medication list; "DIAB", list line 3, slot 0.
    const std::string icd = station.get(kIcd);
    ltc::fuzz::writeSeed("both", ltc::fuzz::lengthBytes(icd.size()) + std::string("DIAB  ", kSearchBytes) +
                                     std::string("\x00\x03\x00", 3) + icd + station.get(kMeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const std::size_t split = in.length();
    const std::string search = in.take(kSearchBytes);
    const int caretLine = int(in.length());
    const int slot = in.below(12);
    station.put(kIcd, in.take(split));
    station.put(kMeds, in.rest());
    station.settle();

    ltc::fuzz::RecordSession session;
    session.openDemo();
    RecordState& s = session.s;
    test::ScriptedRecordHost& host = session.host;
    s.setup.StationStr[1] = "12-15-26";

    for (const PickSettings* set : {&kIcd9Settings, &kMedsSettings}) {
        test::ScriptedPickWindow w;
        PickList pick(*set, s, host, w);
        pick.Load();
        station.checkWrites(nothingWritten);
        if (!pick.isOpen()) continue;
        checkBlock(*set, w);

        w.search = search;
        int key = vbKeyReturn;
        pick.SearchKeyDown(key, 0);
        checkBlock(*set, w);
        // A click anywhere in the list (or past it), then the entry placed.
        w.list.setSelStart(caretLine * set->listLine + caretLine % set->listLine);
        pick.ListMouseUp();
        if (slot == 0 || slot > set->slotCount) pick.Place();
        else pick.PlaceInSlot(slot);
        checkBlock(*set, w);
        // The list as the file holds it, or read in shape when only its line
        // ends were off; nothing when it was refused.
        const ReferenceList inShape =
            readReferenceList(s.slot(39) + set->listFile, set->listLine, kMostListLines);
        check(w.list.text() == inShape.bytes || w.list.text().empty(), "the list changed in its box");

        pick.Close();
        ltc::fuzz::checkRecordText(host.editorText(), "the record lost its shape");
        station.checkWrites(nothingWritten);
    }
    return 0;
}
