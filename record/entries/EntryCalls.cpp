#include "record/entries/EntryCalls.h"

namespace ltc::record {

void installEntryCalls(RecordState& s) {
    EntryCalls& e = s.entry;
    (void)e;  // each section's procedures are set here as they come in
}

}  // namespace ltc::record
