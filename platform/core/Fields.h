#pragma once
// Numbers and fields as the files and boxes keep them: text, 1-based columns,
// fixed widths.
#include <string>
#include <string_view>

namespace ltc {

// The number a text begins with: blanks anywhere are skipped, then an optional
// sign, digits and one decimal point up to the first other character; a text
// without digits reads as 0.
double readNumber(std::string_view text);

// The item-list reader: leading blanks skipped, then the digits up to the
// first non-digit; no digits read as 0.
long readLeadingDigits(std::string_view text);

// Whole number nearest to v, halves to the even neighbour.
long roundHalfEven(double v);

// Text padded with blanks or cut to exactly width characters.
std::string padCut(std::string_view text, std::size_t width);

// A number as text without the leading blank of a positive value: whole
// numbers as their digits; other values in single precision, at most 7
// significant digits, no trailing zeros, no digit before the point below 1
// (".5", "-.25").
std::string numberText(long value);
std::string numberText(double value);

// Columns col1 .. col1 + width - 1 of a line (1-based); missing columns read as blanks.
std::string field(std::string_view line, int col1, int width);
// Puts value (padded or cut to width) into those columns; a short line is
// first padded with blanks.
void setField(std::string& line, int col1, int width, std::string_view value);

// Text cut before its first blank when that blank stands at 1-based column
// minCol or later; otherwise the text as it stands.
std::string cutBeforeBlank(std::string_view text, int minCol);
// Text cut before its first double blank when it starts at 1-based column
// minCol or later; otherwise the text as it stands.
std::string cutBeforeDoubleBlank(std::string_view text, int minCol);

std::string trimRight(std::string_view text);
std::string trimBoth(std::string_view text);

}  // namespace ltc
