#include "record/entries/Alerts.h"

#include <cctype>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/Roster.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc::record {

namespace {

// "<path> Cannot be Saved: <why>." (the why where the failure gives one),
// with the copy a lost rename kept named.
std::string cannotBeSaved(const std::string& path, const Result& failure) {
    const std::string why = failure.error.empty() ? std::string() : reasonWithoutKeptCopy(failure);
    return failedSaveText(shownText(path) + " Cannot be Saved" + (why.empty() ? "" : ": " + why) + ".", failure);
}

}  // namespace

std::string alertFieldWith(const std::string& field, const std::string& code) {
    const std::string current = padCut(field, kAlertWidth);
    if (code.size() == 1) {
        const char upper = char(std::toupper((unsigned char)code[0]));
        if (current.find(upper) != std::string::npos) return current;
    }
    return padCut(code + current, kAlertWidth);
}

void AddAlert(RecordState& s, RecordHost& host, std::string& workingText) {
    if (s.ReadOnly || s.AlertCode.empty()) {
        s.AlertCode.clear();
        return;
    }
    s.Dirty = 1;
    const std::string current = recordField(workingText, kAlertLine, kAlertCol, kAlertWidth);
    const std::string next = alertFieldWith(current, s.AlertCode);
    s.AlertCode.clear();
    if (next == current) return;  // the code is there already: nothing is written

    // The working copy first: the next save writes its line 4 over the file's
    // and hands its alert field to the roster, so the code must be there.
    const std::size_t at = std::size_t(recordOffset(kAlertLine, kAlertCol));
    if (workingText.size() >= at + kAlertWidth) workingText.replace(at, kAlertWidth, next);

    // The file takes the field at once, as a save of line 4 alone under the
    // record's save lock file: a save another station makes meanwhile keeps
    // the code, and this one keeps that station's lines. A save the user let
    // go of, or whose box has said why, leaves the code in the working copy
    // for the next save, which hands it to the roster too: the roster takes
    // the code now only with the record, so the two never tell apart.
    const SharedSaveOutcome saved = writeRecordField(s, host.dialogs(), kAlertLine, kAlertCol, kAlertWidth, next);
    if (saved.status == SharedSaveOutcome::Status::Failed) host.dialogs().ok(cannotBeSaved(s.RecPath, saved.failure));
    if (!saved) return;
    // The roster takes the code only into the resident's own existing record;
    // the copy on the resident data drive follows at the next save.
    writeRosterRecord(
        s, host, [&next](std::string& rec) { setField(rec, kRosterAlertCol, kAlertWidth, next); },
        RosterCopy::MainOnly);
}

void AddAlert(RecordState& s, RecordHost& host) {
    std::string text = host.editorText();
    const std::string before = text;
    AddAlert(s, host, text);
    if (text == before) return;
    // The editor takes the new field; the caret and the view stay as they were.
    const long keptLine = s.CurLine, keptSel = s.CaretSel, keptVis = s.FirstVis, keptScroll = s.ScrollOff;
    const int keptRow = s.CaretRow;
    rfline(s, host);
    host.setEditorHidden(true);
    host.setEditorText(std::move(text));
    host.setSelStart(int(s.CaretSel + s.ScrollOff));
    host.setSelStart(int(s.CaretSel));
    host.setSelLength(1);
    host.setEditorHidden(false);
    s.CurLine = keptLine;
    s.CaretSel = keptSel;
    s.FirstVis = keptVis;
    s.ScrollOff = keptScroll;
    s.CaretRow = keptRow;
}

}  // namespace ltc::record
