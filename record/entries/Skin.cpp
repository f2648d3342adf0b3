#include "record/entries/Skin.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "record/core/Blocks.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/entries/Alerts.h"
#include "record/entries/EntryDates.h"
#include "record/entries/EntryNumbers.h"
#include "record/entries/Requirements.h"

namespace ltc::record {

namespace {

constexpr int kProteinLine = 18;
constexpr int kProteinCol = 50;
constexpr int kWorkingDate = 1;
constexpr int kSkinDate = 5;

const SkinCode kCodes[] = {
    {'0', false, "", ""},
    {'1', true, "", ""},
    {'2', true, "", "2"},
    {'3', true, "", "3"},
    {'4', true, "", "4"},
    {'X', true, "Surgical Incision", ""},
    {'X', true, "Stasis Ulcer", ""},
    {'X', true, "Skin Tear", ""},
};

std::string& stationString(RecordState& s, int n) { return s.setup.StationStr[std::size_t(n)]; }

// The text back into the editor, the view scrolled as the caret's row asks,
// the caret on target with one character selected and the focus.
void putBack(RecordState& s, RecordHost& host, long target) {
    host.setEditorHidden(true);
    host.setEditorText(s.RecText);
    host.setEditorHidden(false);
    const long scroll = std::max<long>(s.ScrollOff, 0);
    host.setSelStart(int(std::min<long>(target + scroll, kRecordBytes - 1)));
    host.setSelStart(int(target));
    host.setSelLength(1);
    host.focusEditor();
}

bool wholeRecord(const std::string& text) { return long(text.size()) >= kRecordBytes; }

}  // namespace

SkinCode skinCode(int code) { return kCodes[code >= 0 && code <= 7 ? code : 0]; }

void PutSkc(RecordState& s, RecordHost& host) {
    s.Dirty = 1;
    s.FoundPos = 0;
    s.CaretPos = recordOffset(kFirstSkinLine, 2);
    s.SecStart = kFirstSkinLine;
    s.LoadState = kFindBlankQuietly;
    Findbl(s, host);

    rfline(s, host);
    s.CaretSel = (s.CaretSel / kLineLength) * kLineLength + 1;
    host.setEditorHidden(true);
    s.RecText = host.editorText();
    const int line = int(s.CaretSel / kLineLength) + 1;

    if (s.FoundPos >= 1 && !s.ReadOnly && wholeRecord(s.RecText)) {
        std::string lineBuf = recordField(s.RecText, line, 1, kLineWidth);
        // The skin section's entry date is the working date from the first
        // coded entry on, until the station setup is read again.
        std::string& skinDate = stationString(s, kSkinDate);
        if (padCut(skinDate, 2) == "  ") skinDate = stationString(s, kWorkingDate);
        const SkinCode c = skinCode(s.SkcCode);
        if (c.marked) setField(lineBuf, 11, 1, "x");
        setField(lineBuf, 2, 8, padCut(skinDate, 8));
        setField(lineBuf, 25, 1, std::string(1, c.stage));
        if (*c.description) setField(lineBuf, 54, 26, c.description);
        s.AlertCode = c.alert;
        setRecordField(s.RecText, line, 1, kLineWidth, lineBuf);
        if (!s.AlertCode.empty()) AddAlert(s, host, s.RecText);
    }

    s.LoadState = kNothingPending;
    putBack(s, host, recordOffset(line, 13));
    s.LoadState = kCaretPlaced;
}

std::string raisedProteinFactor(int stage, const std::string& recText) {
    if (stage < 2) return "";
    // Read as the requirements read it: four characters from column 50, from
    // 51 behind a colon, so "1.05" and ":1.5" read whole.
    const int col = recordField(recText, kProteinLine, kProteinCol, 1) == ":" ? kProteinCol + 1 : kProteinCol;
    const float factor = singleValue(recordField(recText, kProteinLine, col, 4));
    if (stage == 2 && factor < 1.0f) return "1.0 ";
    if (stage > 2 && factor < 1.2f) return "1.2 ";
    return "";
}

void PutSkin(RecordState& s, RecordHost& host) {
    rfline(s, host);
    s.RecText = host.editorText();
    const int line = int(s.CurLine) + 1;
    const long keptSel = s.CaretSel;
    const long keptScroll = s.ScrollOff;

    if (!s.ReadOnly && wholeRecord(s.RecText)) {
        s.WorkStr = recordField(s.RecText, line, 2, 8);
        ChkDate(s);
        if (s.DateOk == 0) setRecordField(s.RecText, line, 2, 8, kNoDate);
        const char c = recordField(s.RecText, line, 25, 1)[0];
        const int stage = c >= '0' && c <= '9' ? c - '0' : 0;
        const std::string raised = raisedProteinFactor(stage, s.RecText);
        if (!raised.empty()) setRecordField(s.RecText, kProteinLine, kProteinCol, 4, raised);
    }

    host.setEditorHidden(true);
    host.setEditorText(s.RecText);
    CalcReq(s, host);
    host.setEditorHidden(false);

    s.CaretSel = keptSel;
    s.ScrollOff = keptScroll;
    const long target = std::min<long>(s.CaretSel + kLineLength, kRecordBytes - 1);
    host.setSelStart(int(std::min<long>(target + std::max<long>(s.ScrollOff, 0), kRecordBytes - 1)));
    host.setSelStart(int(target));
    host.setSelLength(1);
    host.focusEditor();
    s.LoadState = kCaretPlaced;
    s.SimKey = 0;
}

void dupsk(RecordState& s, RecordHost& host) {
    rfline(s, host);
    const int line = int(s.CaretSel / kLineLength) + 1;
    const int n = s.ScrN1 / kLineLength;
    // Entry lines only: the copy never takes the section's headings and
    // never writes past the last skin line into the vital signs.
    if (line < kFirstSkinLine || line > kLastSkinLine - 5 || n < 1 || line - n < kFirstSkinLine) return;
    s.RecText = host.editorText();
    if (s.ReadOnly || !wholeRecord(s.RecText)) return;
    const std::string before = s.RecText;
    const std::string date = padCut(stationString(s, kWorkingDate), 8);
    const int last = std::min(line + n - 1, kLastSkinLine);
    for (int to = line; to <= last; ++to) {
        std::string copy = recordField(s.RecText, to - n, 1, kLineWidth);
        setField(copy, 2, 8, date);
        setRecordField(s.RecText, to, 1, kLineWidth, copy);
    }
    // A copy is an entry: it must reach the file even when nothing else changes.
    if (s.RecText != before) s.Dirty = 1;
    putBack(s, host, recordOffset(line, 13));
}

}  // namespace ltc::record
