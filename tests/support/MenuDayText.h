#pragma once
// The one builder of menu day texts for the tests and the benchmarks: 130
// lines of 224 characters, each ended by CR LF, the line of each number given
// by the caller; and the lines every menu day is made of.
#include <string>

#include "platform/core/Fields.h"

namespace ltc::test {

inline constexpr int kDayLines = 130;
inline constexpr int kDayLineChars = 224;
inline constexpr char kColumnSeparator = char(179);
inline constexpr char kSingleRuleChar = char(196);
inline constexpr char kDoubleRuleChar = char(205);

// 224 blanks with the separators of the eight columns (14, 44, ..., 224).
inline std::string separatedLine() {
    std::string l(kDayLineChars, ' ');
    for (int c = 14; c <= kDayLineChars; c += 30) l[std::size_t(c - 1)] = kColumnSeparator;
    return l;
}

// A line whose category field (columns 6-13) carries tag and each of the
// seven diet columns "<tag>.<column>", with the separators after the category
// and after each diet column: a copied part shows where it came from.
inline std::string taggedDayLine(const std::string& tag) {
    std::string l(kDayLineChars, ' ');
    setField(l, 6, 8, tag);
    l[13] = kColumnSeparator;
    for (int c = 1; c <= 7; ++c) {
        setField(l, 15 + 30 * (c - 1), 29, tag + "." + std::to_string(c));
        l[std::size_t(43 + 30 * (c - 1))] = kColumnSeparator;
    }
    return l;
}

// A day of lineOf(1) ... lineOf(130): each brought to 224 characters (a CR LF
// it ends in is dropped first) and ended by CR LF.
template <typename LineOf>
std::string menuDayText(LineOf lineOf) {
    std::string out;
    out.reserve(std::size_t(kDayLines) * (kDayLineChars + 2));
    for (int n = 1; n <= kDayLines; ++n) {
        std::string l = lineOf(n);
        if (l.size() >= 2 && l.compare(l.size() - 2, 2, "\r\n") == 0) l.resize(l.size() - 2);
        l.resize(std::size_t(kDayLineChars), ' ');
        out += l;
        out += "\r\n";
    }
    return out;
}

}  // namespace ltc::test
