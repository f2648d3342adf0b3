/*
 * Reads and writes the numbers and fixed-width fields of record lines: lenient number reading,
 * bounded digit reading, rounding of halves to even, single-precision number text, and 1-based
 * column access that pads with blanks. Each function works alone and keeps no state. Columns
 * outside a line read as blanks, and a write pads the line first.
 */
#include "platform/core/Fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <limits>

namespace ltc {

// A plus sign is dropped and a minus kept, and a sign counts only before any digit or point, so a
// later one ends the number. Example: " - 1 2.5x" gathers "-12.5" and reads -12.5, while "1-2"
// reads 1.
double readNumber(std::string_view text) {
    std::string digits;
    bool sawSign = false, sawDigit = false, sawPoint = false;
    for (char c : text) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && !sawSign && !sawDigit && !sawPoint) {
            sawSign = true;
            if (c == '-') digits += '-';
        } else if (c >= '0' && c <= '9') {
            sawDigit = true;
            digits += c;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
            digits += c;
        } else {
            break;
        }
    }
    // A sign or point with no digit, such as "-.", reads as 0 here.
    if (!sawDigit) return 0.0;
    return std::strtod(digits.c_str(), nullptr);
}

long readLeadingDigits(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long v = 0;
    // Reading stops once v passes this, so v * 10 + 9 can never overflow a long.
    constexpr long kLimit = std::numeric_limits<long>::max() / 10 - 10;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (v > kLimit) break;  // far beyond any record number; keep what was read
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

long roundHalfEven(double v) {
    // Values beyond a long are held at its ends rather than cast, which would
    // be undefined; no value of a field comes near them.
    if (std::isnan(v)) return 0;
    constexpr double kTop = 9223372036854774784.0;  // the largest double below 2^63
    if (v >= kTop) return std::numeric_limits<long>::max();
    if (v <= -kTop) return std::numeric_limits<long>::min();
    double f = std::floor(v);
    double diff = v - f;
    long r = static_cast<long>(f);
    if (diff > 0.5) return r + 1;
    if (diff < 0.5) return r;
    // An exact half goes to whichever of floor and floor + 1 is even: 2.5 gives 2, 3.5 gives 4,
    // and -2.5 (floor -3, odd) gives -2.
    return (r % 2 == 0) ? r : r + 1;
}

std::string padCut(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string numberText(long value) { return std::to_string(value); }

std::string numberText(double value) {
    if (!std::isfinite(value)) return "0";
    float single = static_cast<float>(value);
    if (single == 0.0f) return "0";
    char buf[64];
    // Seven significant digits, as single precision shows them.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(single));
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    std::string out;
    // Example: 12345678 prints as 1.234568e+07 with exponent 7, and becomes 1.234568E+07 once
    // trailing mantissa zeros and a bare point are dropped.
    if (exponent >= 7 || exponent < -10) {
        std::string mant(buf, std::strchr(buf, 'e'));
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out = mant + e;
    } else {
        // Six minus the exponent decimals keep seven significant digits: 0.25 (exponent -1) prints
        // with 7 decimals as "0.2500000", then loses its zeros and its leading 0 to become ".25".
        int decimals = std::max(0, 6 - exponent);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(single));
        out = buf;
        // Zeros are stripped only after a point, so 1234567 (exponent 6, no decimals) keeps all
        // its digits.
        if (out.find('.') != std::string::npos) {
            while (out.back() == '0') out.pop_back();
            if (out.back() == '.') out.pop_back();
        }
        if (out.rfind("0.", 0) == 0) out.erase(0, 1);
        else if (out.rfind("-0.", 0) == 0) out.erase(1, 1);
        if (out == "-0") out = "0";
    }
    return out;
}

std::string field(std::string_view line, int col1, int width) {
    // A negative width gives an empty field, and columns before column 1 or past the line's end
    // stay blank, so field("abc", 2, 4) is "bc  ".
    std::string out(static_cast<std::size_t>(std::max(width, 0)), ' ');
    for (int i = 0; i < width; ++i) {
        long at = static_cast<long>(col1) - 1 + i;
        if (at >= 0 && at < static_cast<long>(line.size())) out[static_cast<std::size_t>(i)] = line[static_cast<std::size_t>(at)];
    }
    return out;
}

void setField(std::string& line, int col1, int width, std::string_view value) {
    if (col1 < 1 || width <= 0) return;
    std::size_t end = static_cast<std::size_t>(col1 - 1 + width);
    if (line.size() < end) line.resize(end, ' ');
    std::string v = padCut(value, static_cast<std::size_t>(width));
    line.replace(static_cast<std::size_t>(col1 - 1), static_cast<std::size_t>(width), v);
}

std::string cutBeforeBlank(std::string_view text, int minCol) {
    std::size_t at = text.find(' ');
    // at is 0-based, so at + 1 is its column, and only the first blank is checked: "AB CD" with
    // minCol 3 gives "AB", while minCol 4 gives the whole text.
    if (at != std::string_view::npos && static_cast<int>(at) + 1 >= minCol) return std::string(text.substr(0, at));
    return std::string(text);
}

std::string cutBeforeDoubleBlank(std::string_view text, int minCol) {
    std::size_t at = text.find("  ");
    if (at != std::string_view::npos && static_cast<int>(at) + 1 >= minCol) return std::string(text.substr(0, at));
    return std::string(text);
}

std::string trimRight(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    // An all-blank text gives an empty string.
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trimBoth(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(start, end - start + 1));
}

}  // namespace ltc
