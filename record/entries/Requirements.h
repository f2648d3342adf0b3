#pragma once
// The resident's daily requirements in the calorie-requirement lines 16-18:
// energy by Harris-Benedict in pounds and inches times the activity and
// stress factors and the adjustments typed in line 15, protein by grams per
// kilogram, fluid by millilitres per kilogram, the body mass index, and the
// equation filled in with the resident's numbers.
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// Rewrites lines 16-18 of the editor's text; the caret stays where it was
// and the editor hidden for the caller's caret restore.
void CalcReq(RecordState& s, RecordHost& host);

// The 42-character equation for the sex, with the resident's weight,
// height, age and factors in its slots.
std::string energyEquation(char sexCode, float weightLb, float heightIn, int ageYears, float act, float stress);

}  // namespace ltc::record
