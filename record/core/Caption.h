#pragma once
// The title bar's one-line summary of the resident, and the room-and-name
// label and picture beside the editor. Both are built from the record as it
// stands on disk, so they show the record as last saved.
#include <string>
#include <string_view>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kReadOnlyCaption = "Read & Print Only: ";

// A text with three blanks in a row is cut after the first of them; any
// other text stays whole, trailing blanks included.
std::string cutAtGap(std::string_view text);

// The caption for the record bytes; sets RoomBed and ResName.
std::string captionFor(RecordState& s, std::string_view recordBytes);
// Getdline: the caption of the record as loaded, on the window.
void Getdline(RecordState& s, RecordHost& host, std::string_view recordBytes);

// The resident's picture: <slot 42>\<ResId>.jpg, else .gif, else .bmp; empty
// when there is none.
std::string picturePath(const RecordState& s);
// PutPic: Label2 and the picture (none when the file cannot be shown).
void PutPic(RecordState& s, RecordHost& host);

}  // namespace ltc::record
