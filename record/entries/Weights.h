#pragma once
// The weights section (lines 71-128): one dated weight in pounds per entry
// line 75-126, oldest at the top. Enter on a weight line tidies the typed
// weights, writes kilograms, the change against the line above and the 30-,
// 90- and 180-day trends with their flags, raises a weight alert, and keeps
// the current weight (line 128) and the usual weight (line 72).
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr int kFirstWeightLine = 75;
inline constexpr int kLastWeightLine = 126;
inline constexpr int kCurrentWeightLine = 128;
inline constexpr int kUsualWeightLine = 72;

// ---- one line's weight field (columns 11-15, point at column 14) ----
// Steps of the tidying, on a line of the record: the point put at column 14;
// a whole number typed in columns 11-12 moved one column right; a weight
// above 500 typed without its point read as tenths (955 is 95.5).
void putWeightPoint(std::string& line);
void shiftShortWeight(std::string& line);
// The weight of the field with every blank ignored.
float weightValue(const std::string& line);
// Tenths for a weight above 500 with column 15 blank; the weight as it then reads.
float readAsTenths(std::string& line);
// All steps, as an entry line is tidied: the weight it holds.
float normaliseWeight(std::string& line);

// ---- the texts written ----
// Pounds / 2.2 in double precision, cut to five characters.
std::string kilogramText(float pounds);
// The weight in single precision, cut to five characters.
std::string currentWeightText(float pounds);
// Columns 18-22 of the lower line of a pair: the percent change against the
// line above (blank when none).
std::string pairPercentText(float from, float to);
// Columns 33-48: "<pounds> Lb LOSS", "Wgt Stable" or "<pounds> Lb GAIN".
std::string pairChangeText(float from, float to);
// Columns 53-59, 61-67, 69-75: a blank, the two-decimal change, blanks; all
// blank for no change.
std::string trendText(float change);

// The flag of column 16 and the alert it raises ("" for none) from the 30-,
// 90- and 180-day changes: losses first, the limits compared strictly.
struct TrendFlag {
    char flag = ' ';
    const char* alert = nullptr;  // nullptr: AlertCode stays as it is
};
TrendFlag trendFlag(float change30, float change90, float change180);

// Enter on lines 73-126 (the key map has set CaretPos to the caret).
void CalcWgt(RecordState& s, RecordHost& host);

}  // namespace ltc::record
