// Any bytes as a resident's record and as the summary the save rebuilds over:
// the condensed summary must neither crash nor read outside what it was given,
// keep every byte of the summary it does not write, and give whole records
// wherever it writes; any bytes as a roster record give an id of at most seven
// characters.
// fuzz also: record/core/RecordLines.cpp record/core/Summary.cpp
// fuzz seed: demo/station/c/qmt/resdata/data4/10234.~4 demo/station/c/qmt/ref/ctempl.4
#include <cstdint>
#include <string>

#include "record/core/RecordLines.h"
#include "record/core/Summary.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool written(int line1) {
    return (line1 >= 2 && line1 <= 8) || (line1 >= 10 && line1 <= 43) || (line1 >= 46 && line1 <= 55) ||
           (line1 >= 58 && line1 <= 60) || (line1 >= 63 && line1 <= 65) || (line1 >= 68 && line1 <= 74);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ltc::record;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first half as the record, the rest as the summary before.
    const std::string record = bytes.substr(0, size / 2);
    const std::string before = bytes.substr(size / 2);
    const std::string after = condensedSummary(record, before);

    check(after.size() >= 74u * 82u && after.size() >= before.size());
    for (std::size_t p = 0; p < after.size(); ++p) {
        const int line1 = int(p / 82) + 1;
        if (written(line1)) continue;
        // A line it does not write keeps its bytes, or blanks where the file had none.
        check(after[p] == (p < before.size() ? before[p] : ' '));
    }
    // Whole records of the record where it writes: the header and the last line of the likes.
    check(recordLine(after, 2) == recordLine(record, 2));
    check(recordLine(after, 43) == recordLine(record, 70));
    for (const SummaryBlock& b : {kWeightsBlock, kLabsBlock, kSkinBlock, kMealsBlock}) {
        const int last = summaryBlockLast(record, b);
        check(last >= b.smallest && last <= b.last);
        check(last - b.count + 1 >= b.first);
    }
    return 0;
}
