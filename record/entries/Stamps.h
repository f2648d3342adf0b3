#pragma once
// The one-key date stamps: the diet order verified (line 37 columns 45-52),
// cognition and feeding skill verified (line 37 columns 65-72), and the date
// of the mini nutritional risk assessment, which stands upright in column 69
// of lines 152-154 (month, day, year). Each takes the working date, turns its
// orange button white for the rest of the run and marks the record changed.
// On a record open for reading and printing only nothing is stamped, and the
// verifications neither say they were done nor turn their buttons white.
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kDietVerified = "Diet Order Verified !!!!!!!!!!!!!";
inline constexpr const char* kCogVerified = "Cognition & Feeding Skill Verified !!!!!!!!!!!!!";

// "Verify Diet" (Command14) and Ctrl+V.
void VerDiet(RecordState& s, RecordHost& host);
// "Verify Cog/Fed" (Command15) and Ctrl+Y.
void VerCog(RecordState& s, RecordHost& host);
// "F6=Risk" (Command6) and F6: to the risk assessment, dated when it has no
// month yet; the caret on its first answer (line 156) after a new date, else
// on the date (line 152).
void RiskButton(RecordState& s, RecordHost& host);

}  // namespace ltc::record
