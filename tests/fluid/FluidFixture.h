#pragma once
// A small station for the worksheet program's tests: setup file, resident
// record, worksheet template, all built in code.
#include <csignal>
#include <map>
#include <sys/resource.h>
#include <string>
#include <utility>
#include <vector>

#include "FileSizeLimit.h"
#include "FixtureStation.h"

namespace ltc::fluid::test {
using namespace ltc::test;

inline const std::string kSep(1, static_cast<char>(179));

// Text into a line at 1-based column col (the line is padded first).
inline std::string put(std::string line, int col, const std::string& text) {
    if (line.size() < static_cast<std::size_t>(col - 1) + text.size())
        line.resize(static_cast<std::size_t>(col - 1) + text.size(), ' ');
    line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return line;
}

inline std::string joinLines(const std::vector<std::string>& lines) { return fixedLines(lines, 80); }

// The setup file: facility 4, 35 folder slots, the resident and screen mode.
inline std::string setupFile(const std::string& resId, int scrMode = 1, const std::string& facName = "Maple Grove Care Center") {
    std::vector<std::string> rec(201, "");
    rec[1] = put(put(put("4  1 35", 8, "1 3 "), 14, "2 "), 16, resId);
    rec[4] = facName;
    rec[5] = "12";
    for (int i = 1; i <= 35; ++i) rec[5 + i] = "c:\\qmt\\slot" + std::to_string(i);
    rec[5 + 1] = "c:\\qmt\\setup";
    rec[5 + 2] = "c:\\qmt\\resdata";
    rec[5 + 23] = "c:\\qmt\\prog";
    rec[5 + 30] = "c:\\qmt\\fluid";
    rec[5 + 35] = "c:\\qmt\\fluidtpl";
    rec[200] = put("", 9, std::to_string(scrMode));
    return fixedLines(std::vector<std::string>(rec.begin() + 1, rec.end()), 30);
}

inline const char* const kSetupPath = "c:\\qmt\\setup\\F.VKT";
inline const char* const kTemplatePath = "c:\\qmt\\fluidtpl\\hyd.4";
inline const char* const kFallbackTemplatePath = "c:\\qmt\\fluidtpl\\hyd.1";
inline const char* const kHydSetPath = "c:\\qmt\\prog\\setup\\HYDSet.4";

inline std::string recordPath(const std::string& id) { return "c:\\qmt\\resdata\\data4\\" + id + ".~4"; }
inline std::string worksheetPath(const std::string& id) { return "c:\\qmt\\fluid\\mis4\\" + id + "F.4"; }

// A split row: key in columns 3-6 and the eight amounts.
inline std::string splitRow(const std::string& key, const std::vector<std::string>& v) {
    std::string line = put(kSep, 3, key);
    const int cols[] = {16, 27, 35, 43, 52, 62, 68, 74};
    for (int i = 0; i < 8; ++i) line = put(line, cols[i], v[static_cast<std::size_t>(i)]);
    return put(line, 80, kSep);
}

// A worksheet template of 77 lines: split rows for 1500 and "800 " (with
// look-alike keys " 800" and "0800" next to it), the resident's part with
// field separators, notes in 54-75 and the mask in line 70.
inline std::vector<std::string> templateLines() {
    std::vector<std::string> l(77, std::string(80, ' '));
    auto at = [&](int n) -> std::string& { return l[static_cast<std::size_t>(n - 1)]; };
    at(1) = "              Fluid Restriction Worksheet for";
    at(2) = "   Splits";
    at(8) = splitRow(" 800", {"111", "111", "111", "111", "111", "111", "111", "111"});
    at(9) = splitRow("1500", {"900", "300", "300", "300", "600", "300", "200", "100"});
    at(10) = splitRow("800 ", {"480", "160", "160", "160", "320", "160", "120", " 40"});
    at(11) = splitRow("0800", {"222", "222", "222", "222", "222", "222", "222", "222"});
    at(37) = put(put(kSep, 3, "Allowance:"), 38, "cc");
    at(39) = put(kSep, 3, "Name:");
    at(41) = put(kSep, 3, "Diet");
    at(46) = put(put(put(put(put(kSep, 3, "Day"), 13, kSep), 17, " cc"), 57, kSep), 61, " cc");
    for (int n : {49, 51, 53})
        at(n) = put(put(put(put(put(kSep, 3, "Meal"), 12, kSep), 16, " cc"), 61, kSep), 65, " cc");
    for (int n = 54; n <= 75; ++n) at(n) = put(put(kSep, 2, "Note " + std::to_string(n)), 80, kSep);
    at(54) = put(kSep, 80, kSep);  // a blank note line
    // The mask: only columns 13-20 and 58-70 take text from line 5 on.
    at(70) = std::string(12, 'x') + std::string(8, ' ') + std::string(37, 'x') + std::string(13, ' ') +
             std::string(10, 'x');
    at(76) = "bottom";
    at(77) = "line 77 is never printed";
    return l;
}

// A record of 831 lines with the given placements {line, {col, text}}.
inline std::string recordFile(const std::multimap<int, std::pair<int, std::string>>& placements, int lines = 831) {
    std::vector<std::string> l(static_cast<std::size_t>(lines), "");
    for (const auto& [n, p] : placements) l[static_cast<std::size_t>(n - 1)] = put(l[static_cast<std::size_t>(n - 1)], p.first, p.second);
    return fixedLines(l, 80);
}

// The standard resident: room 112-A, Eleanor Whitfield, 1500 cc in the diet order.
inline std::string standardRecord() {
    return recordFile({{2, {5, "112-A"}}, {2, {15, "Eleanor Whitfield"}}, {8, {15, "MECH SOFT"}},
                       {8, {33, "1500CC FLUID "}}});
}

// A station with setup, template and the resident's record.
inline void layStation(FixtureStation& st, const std::string& resId = "10234", int scrMode = 1) {
    st.write(kSetupPath, setupFile(resId, scrMode));
    st.write(kTemplatePath, joinLines(templateLines()));
    st.write(recordPath(resId), standardRecord());
    std::filesystem::create_directories(st.hostPath("c:\\qmt\\fluid\\mis4"));
    std::filesystem::create_directories(st.hostPath("c:\\qmt\\prog\\setup"));
}

using ltc::test::FileSizeLimit;

}  // namespace ltc::fluid::test
