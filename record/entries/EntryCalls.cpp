#include "record/entries/EntryCalls.h"

#include "record/entries/Weights.h"

namespace ltc::record {

void installEntryCalls(RecordState& s) {
    EntryCalls& e = s.entry;
    // each section's procedures are set here as they come in
    e.CalcWgt = CalcWgt;
}

}  // namespace ltc::record
