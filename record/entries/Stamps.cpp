#include "record/entries/Stamps.h"

#include "platform/core/Fields.h"
#include "record/core/Caret.h"
#include "record/core/DoneBox.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"

namespace ltc::record {

namespace {

constexpr Rgb kStampDone = Rgb::fromVb(0xFFFFFF);
constexpr int kVerifyLine = 37;
constexpr int kRiskMonthLine = 152;
constexpr int kRiskCol = 69;
constexpr int kFirstRiskAnswer = 156;

std::string workingDate(const RecordState& s) { return padCut(s.setup.StationStr[1], 8); }

// The working date into line 37 at col1; the caret back where the editor
// last found a caret stop. Its button turns white once the record holds the
// stamp: on a record open for reading only it stays orange.
void stampVerified(RecordState& s, RecordHost& host, const char* button, int col1) {
    const bool writes = !s.ReadOnly;
    if (writes) host.setButtonBackColor(button, kStampDone);
    s.Dirty = 1;
    host.setEditorHidden(true);
    std::string text = host.editorText();
    if (writes) setRecordField(text, kVerifyLine, col1, 8, workingDate(s));
    host.setEditorText(std::move(text));
    host.setSelStart(int(s.CaretTo));
    host.setEditorHidden(false);
}

}  // namespace

void VerDiet(RecordState& s, RecordHost& host) {
    stampVerified(s, host, "Command14", 45);
    tellDone(s, host, kDietVerified);
    LoadRec(s, host);
    host.focusEditor();
    host.setSelLength(1);
}

void VerCog(RecordState& s, RecordHost& host) {
    stampVerified(s, host, "Command15", 65);
    tellDone(s, host, kCogVerified);
    host.focusEditor();
    host.setSelLength(1);
}

void RiskButton(RecordState& s, RecordHost& host) {
    host.setButtonBackColor("Command6", kStampDone);
    s.Dirty = 1;
    std::string text = host.editorText();
    int target = kRiskMonthLine;
    // A blank month is no date, whatever the day and year hold.
    if (recordField(text, kRiskMonthLine, kRiskCol, 2) == "  " && !s.ReadOnly) {
        const std::string date = workingDate(s);
        setRecordField(text, kRiskMonthLine, kRiskCol, 2, date.substr(0, 2));
        setRecordField(text, kRiskMonthLine + 1, kRiskCol, 2, date.substr(3, 2));
        setRecordField(text, kRiskMonthLine + 2, kRiskCol, 2, date.substr(6, 2));
        host.setEditorHidden(true);
        host.setEditorText(std::move(text));
        host.setEditorHidden(false);
        target = kFirstRiskAnswer;
    }
    // The section into view from its heading, then the caret on the target.
    host.setSelStart(int(recordOffset(180, 2)));
    s.CurLine = 149;
    s.RowsAbove = 143;
    setcur(s, host);
    s.CurLine = 151;
    host.setSelStart(int(recordOffset(target, kRiskCol)));
    host.setSelLength(1);
}

}  // namespace ltc::record
