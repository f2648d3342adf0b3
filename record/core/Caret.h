#pragma once
// The record editor's caret snapshot and placement, and the line label.
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Snapshot of caret and view: FirstVis (1-based), CaretSel, CurLine (0-based
// right after this call), CaretRow, ScrollOff.
void rfline(RecordState& s, const RecordHost& host);
// Puts the caret back on CaretSel, or with the view anchored on RowsAbove on
// column 2 of CurLine; one character selected, the editor focused, CurLine
// 1-based and Label1 updated.
void setcur(RecordState& s, RecordHost& host);
// CurLine := the line of CaretTo; Label1 shows it.
void ShowLn(RecordState& s, RecordHost& host);

// A line number as Label1 shows it: left-aligned in three characters.
std::string lineLabel(long line1);

}  // namespace ltc::record
