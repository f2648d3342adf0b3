#pragma once
// The current resident's record between its file and the editor: load with
// caption and picture, the save with its normalisation, the reload of one
// block, and undo. One guarded routine writes the record; it knows the bytes
// this station last loaded or wrote, so another station's change is never
// silently written over.
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/core/share/SharedSave.h"
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Box titles; the load's and the save's are spelled differently.
inline constexpr const char* kLoadErrorTitle = "Bedfolio File Already In Use By Another User";
inline constexpr const char* kSaveErrorTitle = "Bedfolio File Already in Use by Another User";
inline constexpr const char* kInUseText = "File Already in Use.  Will Open for Read & Print Only.";
// After the record's path: a record this station may not write.
inline constexpr const char* kNotWritableText = " cannot be written.  Will Open for Read & Print Only.";
inline constexpr const char* kChangedText = "File Already in Use.  Yes=Save File Anyway.  No=Quit WITHOUT Saving.";
inline constexpr const char* kDiskNotReadyLoad = "Disk is Not Ready.  Check Network Connection.";
inline constexpr const char* kDiskNotReadySave = "Disk is Not Ready.  Yes=Retry  No=Quit WITHOUT Saving.";
inline constexpr const char* kLineByLine = " LOADING Bedfolio Line by Line ..........";
inline constexpr const char* kUndoText = "Restore Bedfolio to Bedfolio First Loaded ?";
inline constexpr const char* kUndoTitle = "UnDO ALL Work in this Bedfolio File";

enum class LoadOutcome {
    Done,
    End,  // the record cannot be worked on: a box has said why
};
// The editor's focus handler: loads the record when LoadState asks for it,
// places the caret and shows the line.
LoadOutcome LoadRec(RecordState& s, RecordHost& host);

enum class SaveOutcome {
    NotChanged,  // Dirty was not 1: nothing written
    ReadOnly,    // opened for reading and printing only: nothing written
    Saved,
    Quit,        // the user chose to end without saving
    Kept,        // not saved now, a box has said why: the edits stay on the screen, marked changed
};
// Saves a changed record: dated entry lines without an entry lose their
// dates, then the text is written.
SaveOutcome SaveRec(RecordState& s, RecordHost& host);

// The save's normalisation of the dated entry lines, on a record text.
void normaliseEntryLines(std::string& recText, std::string_view tmplText);

enum class WriteOutcome { Written, Quit, Kept };
// The one writer of the whole record: saves it over what the file holds now
// as a shared file is saved (another station's lines since this station last
// loaded or wrote it are kept, a line both changed is asked about), retries a
// failed save when asked, and keeps the station's lock on the file it leaves
// in place. The editor then holds the record as written.
WriteOutcome writeRecord(RecordState& s, RecordHost& host, const std::string& bytes);
// The failed save's box: the drive not ready, a file this station may not
// write, or the save that failed and why (the disk full, not allowed, ...).
std::string saveFailureText(const std::string& recPath, const Result& failure);

// One field of one line saved into the record file, as a shared save of that
// line alone: the field goes over the line as the file holds it at the save's
// look, and every other line stays as the file holds it then. The file must
// exist (a record file is never made here). Once saved, what this station
// knows of the file takes the field (and only the field), so the next save
// neither writes it again as this station's change nor takes another
// station's columns of the line for this station's. Failed when the file is
// missing, damaged or cannot be written; Kept when a box has said why it was
// not saved.
SharedSaveOutcome writeRecordField(RecordState& s, Dialogs& dialogs, int line1, int col1, int width,
                                   std::string_view value);

// Lines BlkStart..BlkEnd of the file put over the editor's.
void ReloadBlk(RecordState& s, RecordHost& host);

// "UnD&o": back to the record as last loaded, marked changed.
void Command42_Click(RecordState& s, RecordHost& host);

}  // namespace ltc::record
