#pragma once
// The resident's alert field: six one-character codes, newest first, kept in
// line 4 columns 65-70 of the record and in columns 81-86 of the resident's
// unit roster record, which the sibling programs read. "L" and "G" flag a
// weight loss or gain, "2" to "4" a skin entry of that stage.
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Where the alert field stands: line 4, columns 65-70; roster columns 81-86.
inline constexpr int kAlertLine = 4;
inline constexpr int kAlertCol = 65;
inline constexpr int kAlertWidth = 6;
inline constexpr int kRosterAlertCol = 81;

// The field after adding code: unchanged when the code (upper case) is
// already there, else the code in front and the oldest code dropped.
std::string alertFieldWith(const std::string& field, const std::string& code);

// Adds AlertCode to the alert field of workingText (the caller's RecText),
// then saves the same field into the record file (a shared save of line 4)
// and the roster record; the next save writes the working copy's line 4 and
// so keeps the code. Dirty becomes 1 and AlertCode empty. A file that cannot
// be written says "<path> Cannot be Saved."; the working copy keeps the code
// for the next save. Opened for reading and printing only: nothing changes.
void AddAlert(RecordState& s, RecordHost& host, std::string& workingText);
// The same on the editor's text, for a caller that holds no RecText.
void AddAlert(RecordState& s, RecordHost& host);

}  // namespace ltc::record
