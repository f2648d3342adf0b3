#pragma once
// Fills the record state's table of entries and calculators with this
// library's procedures; carebook calls it once at start.
#include "record/core/RecordState.h"

namespace ltc::record {

void installEntryCalls(RecordState& s);

}  // namespace ltc::record
