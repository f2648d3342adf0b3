#pragma once
// The dated sections of the record as lists: the block of a caret line, the
// scroll of a full block, line insert and delete inside a block (in the risk
// table: a new answer column and the newest one dropped), and the search for
// a section's first free entry line, which dates it. Each operation takes the
// editor's text once and sets the changed text back once, with the editor
// frozen in between; a record open for reading and printing only keeps every
// byte.
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kSectionFull = " Bedfolio Section is Full.  Delete Some Lines from the Top.";

// The block of a caret line (1-based): BlkStart and BlkEnd; false, and both
// left alone, for a line in no block.
bool GetBlk(RecordState& s, long caretLine1);
// The first entry line of the block that starts at blkStart: the lines
// before it are the section's headings, which the line operations leave be.
long firstEntryLine(long blkStart);

// Enter on a block's last line, after rfline: when that line is dated, the
// block's entry lines move up five and the last five become blank entry
// lines. The caller puts the caret back (setcur).
void ScrollBlk(RecordState& s, RecordHost& host);
// Ctrl+Insert: a blank entry line at the caret line, the block's last line
// dropped (refused while that line holds an entry); in the risk table a new
// newest answer column dated with the working date.
void InsLn(RecordState& s, RecordHost& host);
// Ctrl+Delete: the caret line out of its block, a blank entry line at the
// block's end; in the risk table the newest answer column dropped.
void DelLn(RecordState& s, RecordHost& host);

// The first line of the section from SecStart whose entry columns are still
// the template's: dated with the section's entry date, the caret put there
// and CurLine set. With LoadState kFindBlankQuietly the editor stays frozen
// and the focus where it is (the skin code entry calls it so). FoundPos
// takes column 2 of the line found and is left alone when there is none.
void Findbl(RecordState& s, RecordHost& host);

// The green "Ctrl-Insert" and "Ctrl-Delete" buttons.
void Command50_Click(RecordState& s, RecordHost& host);
void Command51_Click(RecordState& s, RecordHost& host);

}  // namespace ltc::record
