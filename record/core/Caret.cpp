#include "record/core/Caret.h"

#include <algorithm>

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

namespace ltc::record {

namespace {

constexpr long kFirstScan = 85;     // line 2, column 4
constexpr long kLastScan = 68056;   // line 830, column 79

constexpr bool isTextCharacter(unsigned char c) {
    return (c >= 32 && c <= 127) || c == 128 || c == 221 || c == 222 || c == 249 || c == 251 || c == 254;
}

// The same as a table: the caret scans ask it at every position they pass.
struct TextCharacterTable {
    bool is[256] = {};
    constexpr TextCharacterTable() {
        for (int c = 0; c < 256; ++c) is[c] = isTextCharacter((unsigned char)c);
    }
};
constexpr TextCharacterTable kTextCharacter;

// A caret stop at p of texts both at least `size` long.
inline bool stopWithin(const char* rec, const char* tmpl, long size, long p) {
    return p >= 0 && p < size && tmpl[p] == ' ' && kTextCharacter.is[(unsigned char)rec[p]];
}

// Up and Down into the requirements and tube-feeding lines land on the
// value's column rather than wherever the column happens to fall.
long snapped(long p) {
    const long line = p / kLineLength + 1;
    const long lineStart = (line - 1) * kLineLength;
    if (line >= 15 && line <= 18) return lineStart + 10;  // column 11
    if (line >= 20 && line <= 22) return lineStart + 9;   // column 10
    return p;
}

// The field from the caret on its line, as far as the first position that
// `inField` refuses or that is no caret stop; 0 when the caret itself is out.
long fieldLength(std::string_view text, std::string_view tmpl, long caret, bool (*inField)(unsigned char)) {
    const long lineEnd = (caret / kLineLength) * kLineLength + kLineWidth;
    long n = 0;
    while (caret + n < lineEnd && caret + n < long(text.size()) && inField((unsigned char)text[caret + n]) &&
           isCaretStop(text, tmpl, caret + n))
        ++n;
    return n;
}

bool insertKeeps(unsigned char c) { return c >= 32 && c <= 127 && c != '-' && c != '.'; }
bool deleteKeeps(unsigned char c) { return isTextCharacter(c) && c != '-' && c != '.'; }

// Both keys change the field in place: only its own bytes are replaced.
void shiftField(RecordState& s, RecordHost& host, bool insert) {
    rfline(s, host);
    host.setEditorHidden(true);
    s.CaretPos = s.CaretSel;
    s.RowsAbove = 0;
    // A record open for reading and printing only keeps every byte.
    if (s.ReadOnly) return;
    s.Dirty = 1;
    const std::string& text = host.editorText();
    const long n = fieldLength(text, s.TmplText, s.CaretPos, insert ? insertKeeps : deleteKeeps);
    if (n > 0) {
        const std::string_view field(text.data() + s.CaretPos, std::size_t(n));
        const std::string moved = insert ? " " + std::string(field.substr(0, field.size() - 1))
                                         : std::string(field.substr(1)) + " ";
        host.setSelStart(int(s.CaretPos));
        host.setSelLength(int(n));
        host.setSelText(moved);
    }
}

}  // namespace

bool isCaretStop(std::string_view recText, std::string_view tmplText, long p) {
    return stopWithin(recText.data(), tmplText.data(), long(std::min(recText.size(), tmplText.size())), p);
}

void SkipProt(RecordState& s, const RecordHost& host) { SkipProtFrom(s, host.editorText(), host.selStart()); }

bool SkipProtFrom(RecordState& s, std::string_view text, long from) {
    s.CaretPos = std::max<long>(from, kFirstScan);
    const long within = long(std::min(text.size(), s.TmplText.size()));
    // Typing and the caret's own moves most often start on a stop: the
    // scan's first look, without setting up the scan.
    if (s.DateOk == 0 && s.CaretPos <= kLastScan + 10 &&
        stopWithin(text.data(), s.TmplText.data(), within, s.CaretPos)) {
        s.CaretScan = s.CaretPos;
        s.CaretTo = s.CaretPos;
        return true;
    }
    s.CaretTo = 0;
    const bool backward = s.DateOk < 0;
    const long size = backward ? -s.DateOk : (s.DateOk == 0 ? 1 : s.DateOk);
    const long step = backward ? -size : size;
    long scanEnd = backward ? s.CaretPos - 72 : s.CaretPos + 92;
    if (backward) scanEnd = std::max(scanEnd, kFirstScan);
    else scanEnd = std::min(scanEnd, kLastScan);
    const long last = scanEnd + 10;
    long scan = s.CaretPos;
    for (; backward ? scan >= last : scan <= last; scan += step) {
        const long candidate = size != 1 ? snapped(scan) : scan;
        if (stopWithin(text.data(), s.TmplText.data(), within, candidate)) {
            s.CaretScan = scan;
            s.CaretTo = candidate;
            return true;
        }
    }
    s.CaretScan = scan;
    s.CaretTo = scanEnd + 1;
    return false;
}

void InsChr(RecordState& s, RecordHost& host) { shiftField(s, host, true); }
void DelChr(RecordState& s, RecordHost& host) { shiftField(s, host, false); }

void RichTextBox1_Click(RecordState& s, RecordHost& host) {
    rfline(s, host);
    s.RowsAbove = 0;
    setcur(s, host);
}

}  // namespace ltc::record
