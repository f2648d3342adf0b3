#pragma once
// The record editor's caret snapshot and placement, and the line label.
#include <string>
#include <string_view>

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

// Whether the caret may rest on position p and typing may write there: the
// template holds a blank and the record a text character.
bool isCaretStop(std::string_view recText, std::string_view tmplText, long p);
// From the caret, in the direction and step of DateOk (0 counts as +1), the
// next caret stop within a window of about a line and a bit; CaretTo takes
// it, or one past the window's end when there is none.
void SkipProt(RecordState& s, const RecordHost& host);
// The same scan over the editor's text, from `from` in place of the caret;
// true when it found a stop (CaretTo is one).
bool SkipProtFrom(RecordState& s, std::string_view text, long from);
// Insert and Delete inside the caret's field; each acts only with the caret
// on a caret stop, and its field ends at the first position that is none, so
// no label or neighbouring field moves. The caller puts the caret back.
void InsChr(RecordState& s, RecordHost& host);
void DelChr(RecordState& s, RecordHost& host);
// A click in the editor: the caret stays on the clicked character.
void RichTextBox1_Click(RecordState& s, RecordHost& host);

// A line number as Label1 shows it: left-aligned in three characters.
std::string lineLabel(long line1);

}  // namespace ltc::record
