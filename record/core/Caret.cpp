#include "record/core/Caret.h"

#include "platform/core/Fields.h"

namespace ltc::record {

void rfline(RecordState& s, const RecordHost& host) {
    s.FirstVis = host.firstVisibleLine() + 1;
    s.CaretSel = host.selStart();
    s.CurLine = s.CaretSel / kLineLength;
    s.CaretRow = int(s.VisLines + s.FirstVis - s.CurLine - 1);
    // On one of the bottom rows or below the window: aim for the middle.
    if (s.CaretRow < 4) s.CaretRow = s.VisLines / 2;
    s.ScrollOff = long(s.CaretRow - 1) * kLineLength;
}

void setcur(RecordState& s, RecordHost& host) {
    if (s.RowsAbove > 0) {
        s.FirstVis = s.RowsAbove;
        s.CaretRow = int(s.VisLines + s.RowsAbove - s.CurLine);
        s.CaretSel = (s.CurLine - 1) * kLineLength + 1;
        s.ScrollOff = long(s.CaretRow) * kLineLength;
    }
    host.setEditorHidden(false);
    // Line 1 holds nothing to type in; the caret goes to the first field.
    if (s.CaretSel < kLineLength) s.CaretSel = 1567;
    host.showWindow();
    // The first placement scrolls the view so the caret keeps its screen row
    // (or the anchor line comes to the top); the second puts the caret.
    host.setSelStart(int(s.ScrollOff + s.CaretSel));
    host.setSelStart(int(s.CaretSel));
    host.setSelLength(1);
    host.focusEditor();
    s.CurLine = s.CaretSel / kLineLength + 1;
    host.setLabel1(numberText(s.CurLine));
}

std::string lineLabel(long line1) { return padCut(numberText(line1), 3); }

void ShowLn(RecordState& s, RecordHost& host) {
    s.CurLine = s.CaretTo / kLineLength + 1;
    host.setLabel1(lineLabel(s.CurLine));
}

}  // namespace ltc::record
