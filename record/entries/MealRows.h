#pragma once
// The meal and intake rows of lines 599-724: Enter totals a row's six intake
// amounts and its three output amounts and dates an undated row with the
// day after the row above.
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Enter on a meal row: totals, the date where the row has none, then the
// caret on column 11 of the next row.
void putio(RecordState& s, RecordHost& host);
// The same on the block's last line before the block scrolls: the row is
// totalled and dated where it stands and the caret stays on its column 2,
// CurLine on the row, for the scroll that follows.
void putioInPlace(RecordState& s, RecordHost& host);

}  // namespace ltc::record
