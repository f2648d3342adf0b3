#pragma once
// The lab lines 131-150: every result outside the facility's normal range is
// flagged "L" or "H", the calculated serum osmolality is written with its
// flag, the phenytoin level is flagged when the section's head names it, and
// dates that are no dates are cleared.
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Enter on a lab line, right after rfline: flags every lab line, then the
// caret one line below where it was, in the same column.
void FlagLabs(RecordState& s, RecordHost& host);

}  // namespace ltc::record
