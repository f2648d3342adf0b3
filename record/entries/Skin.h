#pragma once
// The skin section (lines 263-330, entry lines 266-330): one dated entry a
// line, a pressure ulcer's stage at column 25, a description at 54-79.
// PutSkc puts a coded entry on the first free line (Ctrl+Alt+0 to 7, and the
// completion test); PutSkin checks an entry's date on Enter and raises the
// protein factor for a pressure ulcer; dupsk copies the lines above the caret
// down, dated with the working date (Ctrl+F1 to Ctrl+F10).
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr int kFirstSkinLine = 266;
inline constexpr int kLastSkinLine = 330;

// What a skin code writes: the stage character of column 25, whether column
// 11 takes "x", the description of columns 54-79 ("" leaves them), the alert
// code ("" for none).
struct SkinCode {
    char stage;
    bool marked;
    const char* description;
    const char* alert;
};
// Codes 0-7; any other code reads as 0.
SkinCode skinCode(int code);

// SkcCode's entry on the first free skin line, dated with the skin section's
// entry date (the working date when that is blank); the caret at column 13.
void PutSkc(RecordState& s, RecordHost& host);

// Enter on a skin line: an impossible date is emptied; a stage 2 ulcer raises
// a protein factor below 1.0 g/kg to 1.0, stage 3 or more one below 1.2 to
// 1.2 (never lowered), and the requirements are worked out again. The caret
// goes one line down.
void PutSkin(RecordState& s, RecordHost& host);
// The factor line 18 should carry for the stage: "" when it stands as it may.
std::string raisedProteinFactor(int stage, const std::string& recText);

// The N = ScrN1 / 82 lines above the caret line copied onto it and the lines
// below, each dated with the working date; only entry lines are copied and
// written (the copy stops at line 330).
void dupsk(RecordState& s, RecordHost& host);

}  // namespace ltc::record
