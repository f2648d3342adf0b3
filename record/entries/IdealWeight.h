#pragma once
// The resident's size and ideal body weight. GetDemo reads sex, age, height,
// current weight and the ideal-weight range from the record; CalcIBW works
// the range out by the station's method (Hamwi's rule or one of the weight
// charts of the program folder), adjusts it for frame, a chosen basis weight
// and an amputation, and writes it with the %IBW into the IBW line.
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// SexCode, AgeYears, HeightIn, WeightLb, IbwLow, IbwHigh and IbwMid from
// RecText, each with its fallback; the %IBW of line 72 refreshed in RecText
// from the range, left as it stands where the record holds no range.
// Takes the caret snapshot first (rfline).
void GetDemo(RecordState& s, RecordHost& host);

// The IBW range by IbwMethod into line 72 of the editor's text; the editor
// is left hidden for the caller's caret restore.
void CalcIBW(RecordState& s, RecordHost& host);

// RecText back into the editor after a calculation, the caret where it
// stood (the caller's caret restore works from it).
void putRecordText(RecordState& s, RecordHost& host);

// The chart files of the program folder, by method.
std::string numericChartPath(const RecordState& s);     // <slot 23>\wchart<FacCode>
std::string threeFrameChartPath(const RecordState& s);  // <slot 23>\wchart.<FacCode>
std::string mediumChartPath(const RecordState& s);      // <slot 23>\wch.<FacCode>

// Shown when the station's chart is not installed.
std::string chartMissingMessage(const std::string& path);

// Record width of the numeric chart and of the text charts.
inline constexpr int kNumericChartRecord = 50;
inline constexpr int kTextChartRecord = 32;

}  // namespace ltc::record
