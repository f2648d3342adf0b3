#pragma once
// Lines 50-70, the nourishments: item texts in two halves (left columns
// 1-33 dated at 35-41, right columns 43-72 dated at 73-79). The five buttons
// copy one group of items to the others that carry the same; bracket
// commands typed into the text do the same on Enter, or copy one line's
// items into another; and on lines 50-63 each item gets the date of the
// first Enter after it was typed.
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Today as the nourishment dates show it: "mm-dd-yy" without its first
// character, a month 10, 11 or 12 shown as "O", "N" or "D".
std::string compactDate(const DateTime& t);

// With NourMode set: that mode's copy in RecText (taken from the editor),
// which the caller puts back. Without: the bracket commands and the date
// stamps, and the text back into the editor. Dirty := 1 when the text changed.
void PutNour(RecordState& s, RecordHost& host);

// A nourishment button: its mode's copy, the text back, the caret where it
// was with the lines below it brought into view.
void nourButton(RecordState& s, RecordHost& host, const char* mode);
void Command43_Click(RecordState& s, RecordHost& host);  // "&BLS"
void Command44_Click(RecordState& s, RecordHost& host);  // "L&S"
void Command45_Click(RecordState& s, RecordHost& host);  // "&12h"
void Command46_Click(RecordState& s, RecordHost& host);  // "1&3h"
void Command47_Click(RecordState& s, RecordHost& host);  // "1&h"
// Alt+1 and Alt+3 press "&12h" and "1&3h".
void Nour12H(RecordState& s, RecordHost& host);
void Nour13H(RecordState& s, RecordHost& host);

}  // namespace ltc::record
