// Any bytes as the facility's lab range file and as the formula list, laid
// over the demo station, with a resident's record from it: the lab flags on
// a lab line and the tube-feeding calculator on the formula line must neither
// crash nor read past what they were given, the record text keeps 831 lines
// of 82 with CR LF, and neither writes a file.
// fuzz also: record/core/*.cpp record/entries/*.cpp
// fuzz seed: demo/station/c/qmt/ref/nlab.4 demo/station/c/qmt/ref/drovik
#include <cstdint>
#include <string>

#include "FuzzRecord.h"
#include "record/entries/LabFlags.h"
#include "record/entries/TubeFeeding.h"

using namespace ltc;
using namespace ltc::record;
using ltc::fuzz::check;

namespace {

const std::string kRange = "c/qmt/ref/nlab.4";
const std::string kFormulas = "c/qmt/ref/drovik";

// Neither entry saves: every write is out of place.
const ltc::fuzz::ShapeRule nothingWritten = ltc::fuzz::nothingWritten("an entry");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station(ltc::fuzz::recordFiles({kRange, kFormulas}));
    // Lab line 131, the range file whole, then the formula list; formula 3.
    const std::string range = station.get(kRange);
    ltc::fuzz::writeSeed("both", std::string(1, '\0') + ltc::fuzz::lengthBytes(range.size()) + "   3" + range +
                                     station.get(kFormulas));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const int labLine = 131 + in.below(20);
    const std::size_t split = in.length();
    const std::string formulaNo = in.take(4);
    station.put(kRange, in.take(split));
    station.put(kFormulas, in.rest());
    station.settle();

    ltc::fuzz::RecordSession session;
    session.openDemo();
    RecordState& s = session.s;
    test::ScriptedRecordHost& host = session.host;
    ltc::fuzz::checkRecordText(host.editorText(), "the demo record is out of shape");

    // The formula number from the input, so the list is read anywhere.
    std::string t = host.editorText();
    for (std::size_t i = 0; i < formulaNo.size(); ++i) {
        const char c = formulaNo[i];
        if (c != '\r' && c != '\n') t[std::size_t(recordOffset(20, 5)) + i] = c;
    }
    host.setEditorText(t);

    host.setSelStart(int(recordOffset(labLine, 11)));
    s.CurLine = labLine;
    FlagLabs(s, host);
    ltc::fuzz::checkRecordText(host.editorText(), "the lab flags broke the record");
    station.checkWrites(nothingWritten);

    host.setSelStart(int(recordOffset(21, 10)));
    s.CurLine = 20;  // as rfline notes a caret on line 21
    CalcTF(s, host);
    ltc::fuzz::checkRecordText(host.editorText(), "the tube feeding broke the record");
    check(host.selStart() == recordOffset(22, 10), "the caret left the line below");
    station.checkWrites(nothingWritten);
    return 0;
}
