#include "record/core/Blocks.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

namespace {

struct BlockRow {
    long fromLine, toLine;  // caret lines that select the block
    long start, end;        // BlkStart, BlkEnd
    long entry;             // its first entry line
};

constexpr BlockRow kBlocks[] = {
    {6, 14, 8, 13, 8},         // diet history
    {28, 32, 27, 32, 28},      // care-plan schedule
    {74, 126, 74, 126, 75},    // weights
    {130, 150, 130, 150, 131}, // labs
    {265, 330, 264, 330, 266}, // skin
    {335, 394, 334, 394, 335}, // vital signs
    {398, 458, 398, 458, 398}, // bowel movements
    {599, 724, 598, 724, 599}, // meals and intake/output
};

constexpr long kWeightsStart = 74;
constexpr unsigned char kHorizontal = 196;
constexpr unsigned char kVertical = 179;

// The risk table: answer columns of two at 69, 72, 75 and 78 (newest first)
// on lines 152-166; 152-154 carry each column's month, day and year.
constexpr int kRiskFirst = 152;
constexpr int kRiskLast = 166;
bool riskTableLine(int n) { return n >= kRiskFirst && n <= kRiskLast && n != 155 && n != 165; }

std::size_t at(long line1, int col1) { return std::size_t(recordOffset(int(line1), col1)); }

std::string lineOf(const std::string& text, long line1) { return recordLine(text, int(line1)); }

// Dated: a month or day in columns 2-3 and the date's dash in column 4.
bool dated(const std::string& text, long line1) {
    const std::string d = recordField(text, int(line1), 2, 3);
    return d.substr(0, 2) != "  " && d[2] == '-';
}

// The box characters a moved line must not carry into its new place: the
// horizontal lines go, the joints become plain vertical lines.
void repairBoxes(std::string& lines, bool teeRight) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto c = (unsigned char)lines[i];
        if (c == kHorizontal || c == 193) lines[i] = ' ';
        else if (c == 197 || c == 195 || (teeRight && c == 180)) lines[i] = char(kVertical);
    }
}

// The weights heading and the first weight line's labels stay the
// template's whatever moved below them.
void restoreWeightsHeading(const RecordState& s, std::string& text) {
    if (s.WgtHeadTmpl.size() == 162) text.replace(at(73, 1), 162, s.WgtHeadTmpl);
    if (s.WgtLabelTmpl.size() == 49) text.replace(at(75, 32), 49, s.WgtLabelTmpl);
}

const BlockRow* blockOf(long line1) {
    for (const BlockRow& b : kBlocks)
        if (line1 >= b.fromLine && line1 <= b.toLine) return &b;
    return nullptr;
}

bool wholeRecord(const std::string& text) { return text.size() >= std::size_t(kRecordBytes); }

// The text back into the frozen editor, then the view and the caret as
// rfline saw them: a placement below the caret scrolls the old top line
// back into place, the top line's own keeps it there, then the caret.
void putBack(RecordState& s, RecordHost& host, std::string text, long topLine1) {
    host.setEditorHidden(true);
    host.setEditorText(std::move(text));
    host.setEditorHidden(false);
    if (s.ScrollOff < 0) s.ScrollOff = 0;
    host.setSelStart(int(s.CaretSel + s.ScrollOff));
    host.setSelStart(int(std::max<long>(topLine1 - 1, 0) * kLineLength));
    host.setSelStart(int(s.CaretSel));
    host.setSelLength(1);
    host.focusEditor();
}

// The station string (1-10) as an entry date: eight characters, or nothing
// when its month is blank.
bool entryDate(const RecordState& s, int n, std::string& date) {
    date = padCut(s.setup.StationStr[std::size_t(n)], 8);
    return date.substr(0, 2) != "  ";
}

int entryDateString(long secStart) {
    switch (secStart) {
    case 75: return 2;   // weights
    case 266: return 5;  // skin
    case 131: return 3;  // labs
    case 599: return 4;  // meals and intake/output
    case 335: return 4;  // vital signs
    default: return 0;
    }
}

}  // namespace

bool GetBlk(RecordState& s, long caretLine1) {
    const BlockRow* b = blockOf(caretLine1);
    if (!b) return false;
    s.BlkStart = b->start;
    s.BlkEnd = b->end;
    return true;
}

long firstEntryLine(long blkStart) {
    for (const BlockRow& b : kBlocks)
        if (b.start == blkStart) return b.entry;
    return blkStart;
}

void ScrollBlk(RecordState& s, RecordHost& host) {
    // The caret goes back where rfline saw it, not onto a view anchor left
    // by the load or a jump (which would put it a line higher).
    s.RowsAbove = 0;
    const long line = s.CaretSel / kLineLength + 1;
    if (!GetBlk(s, line) || s.ReadOnly) return;
    std::string text = host.editorText();
    if (!wholeRecord(text) || !dated(text, s.BlkEnd)) return;
    // Only the entry lines scroll: the headings above them stay.
    const long first = firstEntryLine(s.BlkStart);
    std::string block;
    for (long n = first + 5; n <= s.BlkEnd; ++n) block += lineOf(text, n);
    for (long n = first + 1; n <= first + 5; ++n) block += lineOf(s.TmplText, std::min(n, s.BlkEnd));
    block.resize(std::size_t(s.BlkEnd - first + 1) * kLineLength, ' ');
    std::string rest = block.substr(kLineLength);
    repairBoxes(rest, false);
    block.replace(kLineLength, rest.size(), rest);
    const std::string before = text;
    text.replace(at(first, 1), block.size(), block);
    if (s.BlkStart == kWeightsStart) restoreWeightsHeading(s, text);
    if (text == before) return;
    s.Dirty = 1;
    host.setEditorHidden(true);
    host.setEditorText(std::move(text));
    host.setEditorHidden(false);
    host.focusEditor();
}

void InsLn(RecordState& s, RecordHost& host) {
    rfline(s, host);
    s.CaretPos = s.CaretSel;
    s.RowsAbove = 0;
    const long L = s.CaretPos / kLineLength + 1;
    if (s.ReadOnly) return;
    std::string text = host.editorText();
    if (!wholeRecord(text)) return;
    const std::string before = text;
    long top = s.FirstVis;

    if (L >= kRiskFirst && L <= kRiskLast + 1) {
        // The two newest answers move right by one column each; the third
        // newest is written over, the oldest stays; the new column is dated.
        std::string date = padCut(s.setup.StationStr[1], 8);
        for (int n = kRiskFirst; n <= kRiskLast; ++n) {
            if (!riskTableLine(n)) continue;
            const std::string old = text.substr(at(n, 69), 6);
            text.replace(at(n, 72), 6, old);
            text.replace(at(n, 69), 2, "  ");
        }
        text.replace(at(152, 69), 2, date.substr(0, 2));
        text.replace(at(153, 69), 2, date.substr(3, 2));
        text.replace(at(154, 69), 2, date.substr(6, 2));
        top = 150;
    } else {
        if (!GetBlk(s, L)) return;
        const long first = firstEntryLine(s.BlkStart);
        if (L < first) return;  // a heading, or a line outside the block
        // The block's last entry would fall off the end: refuse rather than lose it.
        const std::string last = lineOf(text, s.BlkEnd), tmplLast = lineOf(s.TmplText, s.BlkEnd);
        const bool wholeLine = s.BlkStart == 8 || s.BlkStart == 27;
        const bool holdsEntry = wholeLine ? last.compare(0, kLineWidth, tmplLast, 0, kLineWidth) != 0
                                          : last.compare(10, 69, tmplLast, 10, 69) != 0;
        if (holdsEntry) {
            host.dialogs().message(BoxKind::OK, kSectionFull);
            return;
        }
        std::string block = lineOf(s.TmplText, L);
        for (long n = L; n < s.BlkEnd; ++n) block += lineOf(text, n);
        text.replace(at(L, 1), block.size(), block);
        if (s.BlkStart == kWeightsStart) {
            std::string moved = text.substr(at(s.BlkStart + 1, 1), std::size_t(s.BlkEnd - s.BlkStart) * kLineLength);
            repairBoxes(moved, true);
            text.replace(at(s.BlkStart + 1, 1), moved.size(), moved);
        }
        restoreWeightsHeading(s, text);
    }
    if (text == before) return;
    s.Dirty = 1;
    putBack(s, host, std::move(text), top);
}

void DelLn(RecordState& s, RecordHost& host) {
    rfline(s, host);
    s.CaretPos = s.CaretSel;
    const long L = s.CaretPos / kLineLength + 1;
    s.CurLine = L;
    if (s.ReadOnly) return;
    std::string text = host.editorText();
    if (!wholeRecord(text)) return;
    const std::string before = text;

    if (L >= kRiskFirst && L <= kRiskLast) {
        // The three older answers move left by one column each; the newest goes.
        for (int n = kRiskFirst; n <= kRiskLast; ++n) {
            if (!riskTableLine(n)) continue;
            const std::string old = text.substr(at(n, 72), 8);
            text.replace(at(n, 69), 8, old);
            text.replace(at(n, 78), 2, "  ");
        }
    } else {
        if (!GetBlk(s, L)) return;
        // A heading, a line outside the block and the block's first line stay.
        if (L < firstEntryLine(s.BlkStart) || L == s.BlkStart) return;
        std::string block;
        for (long n = L + 1; n <= s.BlkEnd; ++n) block += lineOf(text, n);
        block += lineOf(s.TmplText, L);
        text.replace(at(L, 1), block.size(), block);
        if (s.BlkStart == kWeightsStart) {
            std::string moved = text.substr(at(s.BlkStart + 1, 1), std::size_t(s.BlkEnd - s.BlkStart) * kLineLength);
            repairBoxes(moved, false);
            text.replace(at(s.BlkStart + 1, 1), moved.size(), moved);
        }
        text.replace(at(s.BlkEnd - 1, 81), 2, "\r\n");
        restoreWeightsHeading(s, text);
    }
    if (text == before) return;
    s.Dirty = 1;
    putBack(s, host, std::move(text), s.FirstVis);
}

void Findbl(RecordState& s, RecordHost& host) {
    const bool quiet = s.LoadState == kFindBlankQuietly;
    host.setEditorHidden(true);
    std::string text = host.editorText();
    const long secStart = s.SecStart;
    s.CaretPos = recordOffset(int(secStart), 2);
    // Weight lines are free while their weight columns are; the trend
    // columns further right may hold the template's labels.
    const int width = secStart > 70 && secStart < 127 ? 15 : 69;
    const std::string pattern = recordField(s.TmplText, int(secStart), 11, width);
    const long lastLine = std::min<long>(secStart + 330, kLineCount);
    for (long n = secStart; n <= lastLine; ++n) {
        // Column 3 of a section's bottom border: no free line above it.
        if ((unsigned char)recordField(text, int(n), 3, 1)[0] == kHorizontal) {
            host.dialogs().message(BoxKind::OK, kSectionFull);
            break;
        }
        if (recordField(text, int(n), 11, width) != pattern) continue;
        s.FoundPos = s.CaretPos = recordOffset(int(n), 2);
        std::string date;
        const int str = entryDateString(secStart);
        if (str > 0 && !s.ReadOnly && wholeRecord(text) && entryDate(s, str, date)) {
            text.replace(at(n, 2), 8, date);
            // A new weighing spreads over the next lines with the station's
            // further weight dates, onto free lines only.
            for (int k = 1; secStart == 75 && k <= 3 && n + k <= 126; ++k)
                if (entryDate(s, str + k, date) && recordField(text, int(n + k), 11, width) == pattern)
                    text.replace(at(n + k, 2), 8, date);
        }
        break;
    }
    const long line = s.CaretPos / kLineLength + 1;
    const long caret = dated(text, line) ? recordOffset(int(line), 11) : s.CaretPos;
    s.CurLine = line;
    host.setLabel1(lineLabel(line));
    host.setEditorText(std::move(text));
    if (!quiet) host.setEditorHidden(false);
    // Eleven lines below first, so the lines under the entry come into view.
    host.setSelStart(int(recordOffset(int(std::min<long>(line + 11, kLineCount)), 2)));
    host.setSelStart(int(caret));
    if (!quiet) host.focusEditor();
    host.setSelLength(1);
}

void Command50_Click(RecordState& s, RecordHost& host) {
    InsLn(s, host);
    setcur(s, host);
}

void Command51_Click(RecordState& s, RecordHost& host) {
    DelLn(s, host);
    setcur(s, host);
}

}  // namespace ltc::record
