#pragma once
// Numbers as the entry procedures keep them: every quantity a single-precision
// value and every operation rounded to single precision, read from and written
// into the record's fixed columns. The screening limits of the calculators sit
// close to values staff really enter (a 4.8 % loss), so the rounding must be
// the one the worked numbers were made with: no fast-math, no contraction of
// a multiply and an add, no wider intermediate values.
#include <cfloat>
#include <limits>
#include <string>
#include <string_view>

#if defined(__FAST_MATH__)
#error "record/entries must be built without fast-math: its limits are compared in exact single precision"
#endif
static_assert(std::numeric_limits<float>::is_iec559, "single precision must be IEEE 754 binary32");
static_assert(FLT_EVAL_METHOD == 0, "single-precision operations must round to single precision");

namespace ltc::record {

// The number a field begins with (blanks anywhere skipped, sign, digits, one
// point), held in single precision; no number reads as 0.
float singleValue(std::string_view text);
// A single-precision value as the record writes it: at most 7 significant
// digits, no trailing zeros, no digit before the point below 1, no blank
// for a positive sign.
std::string singleText(float value);
// singleText left-aligned in a field of width characters: digits beyond the
// width are dropped, not rounded.
std::string singleField(float value, int width);
// A whole number from a single-precision value, halves to the even neighbour.
long wholeNumber(float value);

// Rounded to two decimals, halves away from zero; the point always there,
// trailing zeros after it dropped, no digit before the point below 1:
// 5 gives "5.", 2.10 "2.1", 2.043 "2.04", 0.5 ".5", -0.5 "-.5", 0 ".".
std::string twoDecimalText(float value);
// A double-precision value with up to 15 significant digits, no exponent,
// trailing zeros dropped, no digit before the point below 1.
std::string doubleText(double value);

}  // namespace ltc::record
