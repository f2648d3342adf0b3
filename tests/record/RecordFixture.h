#pragma once
// A small carebook station built in code: setup file with 43 folder slots,
// record template, the resident's record, pictures and markers as a test
// needs them.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FixtureStation.h"

namespace ltc::record::test {
using namespace ltc::test;

inline const std::string kBar(1, static_cast<char>(179));

inline std::string put(std::string line, int col, const std::string& text) {
    if (line.size() < static_cast<std::size_t>(col - 1) + text.size())
        line.resize(static_cast<std::size_t>(col - 1) + text.size(), ' ');
    line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return line;
}

// A record text with value written over line n from column col1.
inline std::string withField(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(line1 - 1) * 82 + std::size_t(col1 - 1), value.size(), value);
    return text;
}

inline const char* const kSetupPath = "c:\\qmt\\setup\\F.VKT";
inline const char* const kTemplatePath = "c:\\qmt\\ref\\templ.4";
inline const char* const kFallbackTemplatePath = "c:\\qmt\\ref\\templ.1";
inline std::string recordPath(const std::string& id = "10234") { return "c:\\qmt\\resdata\\data4\\" + id + ".~4"; }

struct SetupOptions {
    std::string resId = "10234";
    int scrMode = 2;
    int slotCount = 43;
    std::string record1;                        // when set, record 1 as it stands
    std::map<int, std::string> slotPaths;       // slot -> path over the standard ones
    // Station strings 1-5 (8 characters each; string 1 blank is today).
    std::array<std::string, 6> stationStr;
};

inline std::string setupFile(const SetupOptions& o = {}) {
    std::vector<std::string> rec(201, "");
    const std::string count = std::to_string(o.slotCount);
    rec[1] = o.record1.empty() ? put(put(put(put("4  1 ", 6, count), 8, "1 3 "), 14, "2 "), 16, o.resId) : o.record1;
    rec[4] = "Maple Grove Care Center";
    rec[5] = "12";
    std::map<int, std::string> paths = {{1, "c:\\qmt\\setup"},  {2, "c:\\qmt\\resdata"}, {3, "c:\\qmt\\mds"},
                                        {23, "c:\\qmt\\prog"},  {37, "c:\\qmt\\email"},  {39, "c:\\qmt\\ref"},
                                        {40, "c:\\qmt\\roster"}, {42, "c:\\qmt\\respics"}};
    for (const auto& [k, v] : o.slotPaths) paths[k] = v;
    for (int i = 1; i <= o.slotCount; ++i) rec[std::size_t(5 + i)] = paths.count(i) ? paths[i] : "c:\\qmt\\slot" + std::to_string(i);
    // The station strings stand after the unit and folder records.
    const std::size_t strings = std::size_t(35 + 1 + o.slotCount);
    auto str = [&](int n) { return (o.stationStr[std::size_t(n)] + std::string(8, ' ')).substr(0, 8); };
    rec[strings] = put(put(put("", 7, str(1)), 15, str(2)), 23, str(3));
    rec[strings + 1] = put(put("", 1, str(4)), 9, str(5));
    rec[200] = put("", 9, std::to_string(o.scrMode));
    return fixedLines(std::vector<std::string>(rec.begin() + 1, rec.end()), 30);
}

// The dated entry lines of the record's sections.
inline bool datedLine(int n) {
    return (n >= 75 && n <= 126) || (n >= 131 && n <= 150) || (n >= 266 && n <= 330) || (n >= 335 && n <= 394) ||
           (n >= 398 && n <= 458) || (n >= 599 && n <= 724);
}

// 831 template lines: a frame, "  -  -  " on dated lines, labels on line 1.
inline std::vector<std::string> templateLines() {
    std::vector<std::string> l(831, std::string(80, ' '));
    for (int n = 1; n <= 831; ++n) {
        std::string& t = l[std::size_t(n - 1)];
        t = put(put(t, 1, kBar), 80, kBar);
        if (datedLine(n)) t = put(put(t, 2, "  -  -  "), 10, kBar);
    }
    l[0] = put(l[0], 2, "BEDFOLIO");
    l[1] = put(put(put(put(put(l[1], 2, "Rm:"), 11, "Nm:"), 54, "Age:"), 63, "Sex:"), 69, "Ht:");
    l[72] = put(l[72], 2, "Weights heading line 73");
    l[73] = put(l[73], 2, "Weights heading line 74");
    l[74] = put(l[74], 32, "label of line 75");
    return l;
}
inline std::string templateText() { return fixedLines(templateLines(), 80); }

// The template's lines with text placed {line, {col, text}}.
inline std::string recordText(const std::multimap<int, std::pair<int, std::string>>& placements) {
    auto l = templateLines();
    for (const auto& [n, p] : placements) l[std::size_t(n - 1)] = put(l[std::size_t(n - 1)], p.first, p.second);
    return fixedLines(l, 80);
}

inline std::string standardRecord() {
    return recordText({{2, {5, "112-A"}},
                       {2, {15, "Eleanor Whitfield"}},
                       {2, {59, "84"}},
                       {2, {67, "F"}},
                       {2, {73, "62"}},
                       {6, {10, "Dr. Amos Reed"}},
                       {8, {15, "MECH SOFT NAS"}},
                       {8, {33, "1500CC FLUID "}},
                       {8, {51, "RESTRICTION"}},
                       {20, {10, "JEVITY 1.2   60CC/HR"}},
                       {72, {9, "115"}},
                       {72, {17, "140"}},
                       {156, {69, "Y"}},
                       {157, {69, "N"}},
                       {159, {69, "Y"}}});
}

// A condensed template of 80 lines: a title on line 1, each line naming
// itself, so a line the summary leaves alone shows where it came from.
inline const char* const kCondensedFallbackPath = "c:\\qmt\\ref\\ctempl.1";
inline std::string condensedTemplate(const std::string& title = "CONDENSED SUMMARY") {
    std::vector<std::string> l(80);
    for (int n = 1; n <= 80; ++n) l[std::size_t(n - 1)] = put(put(kBar, 3, "ctempl line " + std::to_string(n)), 80, kBar);
    l[0] = put(l[0], 30, title);
    return fixedLines(l, 80);
}

inline void layStation(FixtureStation& st, const SetupOptions& o = {}) {
    st.write(kSetupPath, setupFile(o));
    st.write(kTemplatePath, templateText());
    st.write(kCondensedFallbackPath, condensedTemplate());
    st.write(recordPath(o.resId), standardRecord());
}

}  // namespace ltc::record::test
