/*
 * Converts between record text and numbers: the single-precision helpers wrap the shared
 * readNumber, numberText, padCut and roundHalfEven, while twoDecimalText and doubleText build
 * their own text so the rounding and the count of digits stay fixed.
 */
#include "record/entries/EntryNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Fields.h"

namespace ltc::record {

float singleValue(std::string_view text) { return static_cast<float>(readNumber(text)); }

std::string singleText(float value) { return numberText(static_cast<double>(value)); }

std::string singleField(float value, int width) {
    return padCut(singleText(value), static_cast<std::size_t>(width < 0 ? 0 : width));
}

long wholeNumber(float value) { return roundHalfEven(static_cast<double>(value)); }

std::string twoDecimalText(float value) {
    if (!std::isfinite(value)) return ".";
    // A single-precision value has 24 significant bits; times 100 it still
    // fits a double exactly, so the half is decided on the value itself.
    const double hundredths = std::round(static_cast<double>(value) * 100.0);
    // Beyond this the hundredths pass the range where a double counts whole numbers exactly, so
    // the plain single-precision text is used instead.
    if (std::fabs(hundredths) > 9.0e15) return singleText(value);  // far beyond any entry
    const long long n = static_cast<long long>(hundredths);
    const unsigned long long mag = static_cast<unsigned long long>(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    if (mag >= 100) out += std::to_string(mag / 100);
    out += '.';
    const unsigned cents = static_cast<unsigned>(mag % 100);
    // Example: 2.10 is 210 hundredths, cents 10, giving "2." then "1" with the zero dropped; 2.043
    // gives cents 4 and "2.04".
    if (cents != 0) {
        out += char('0' + cents / 10);
        if (cents % 10 != 0) out += char('0' + cents % 10);
    }
    return out;
}

std::string doubleText(double value) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // Fifteen significant digits: 123.456 has exponent 2, so 12 decimals are printed before the
    // trailing zeros are trimmed.
    const int decimals = exponent >= 14 ? 0 : 14 - exponent;
    if (decimals > 40) return "0";  // below any measure the record holds
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string out = buf;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    std::string_view digits = out;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // The leading zero goes, so 0.5 prints ".5"; a value that trims to "-0" returns "0".
    if (digits.starts_with("0.")) digits.remove_prefix(1);
    if (digits.empty() || digits == "0") return "0";
    return (negative ? "-" : "") + std::string(digits);
}

}  // namespace ltc::record
