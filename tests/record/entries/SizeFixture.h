#pragma once
// A resident's size typed into the record (line 2 sex, age and height, the
// current weight of line 128, the IBW line 72, the requirement lines 15-18),
// the weight charts of the program folder built byte by byte, and a record
// state and scripted editor to run the calculators on.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordState.h"

namespace ltc::record::test {

using Placements = std::multimap<int, std::pair<int, std::string>>;

inline Placements resident(const std::string& sex, const std::string& age, const std::string& height,
                           const std::string& weight) {
    return {{2, {67, sex}}, {2, {59, age}}, {2, {73, height}}, {128, {2, weight}}};
}

// Line 72: the typed range and the marks that steer CalcIBW.
struct IbwLine {
    std::string low{}, high{};     // from columns 9 and 17 (read from 8-13 and 16-22)
    std::string hand{};            // column 26 "."
    std::string frame{};           // column 34
    std::string amputation{};      // columns 36-42
    std::string usual{}, other{};  // columns 49-53, 61-65
    std::string basisMark{};       // column 79
    std::string percent{};         // columns 71-75, the %IBW standing
};

inline Placements& operator+=(Placements& p, const IbwLine& l) {
    const std::pair<int, const std::string*> cols[] = {{9, &l.low},    {17, &l.high},      {26, &l.hand},
                                                       {34, &l.frame}, {36, &l.amputation}, {49, &l.usual},
                                                       {61, &l.other}, {79, &l.basisMark},   {71, &l.percent}};
    for (const auto& [col, text] : cols)
        if (!text->empty()) p.insert({72, {col, *text}});
    return p;
}

inline Placements with(Placements p, int line1, int col1, const std::string& text) {
    p.insert({line1, {col1, text}});
    return p;
}

inline const char* const kChartFolder = "c:\\qmt\\prog";

// One numeric chart record: height, sex (1 female, 2 male), frame, then the
// low/high pairs of the seven age bands, 16-bit little-endian, 50 bytes.
inline std::string numericChartRecord(int height, int sex, const std::string& frame,
                                      const std::array<std::pair<int, int>, 7>& bands) {
    std::string r(50, '\0');
    const auto put16 = [&r](std::size_t at, int v) {
        const auto u = uint16_t(int16_t(v));
        r[at] = char(u & 0xFF);
        r[at + 1] = char(u >> 8);
    };
    put16(0, height);
    put16(2, sex);
    r[4] = frame.size() > 0 ? frame[0] : ' ';
    r[5] = frame.size() > 1 ? frame[1] : ' ';
    for (std::size_t b = 0; b < 7; ++b) {
        put16(6 + 4 * b, bands[b].first);
        put16(8 + 4 * b, bands[b].second);
    }
    return r;
}
inline std::string numericChartEnd() { return numericChartRecord(0, 0, "**", {}); }

// A text chart row: sex letter, height, small, medium and large low/high.
inline std::string textChartRow(const std::string& sex, const std::string& height, const std::array<int, 6>& v) {
    std::string r = put(put(std::string(30, ' '), 1, sex), 3, height);
    for (int i = 0; i < 6; ++i) r = put(r, 7 + 4 * i, std::to_string(v[std::size_t(i)]));
    return r.substr(0, 30) + "\r\n";
}
inline std::string textChart(const std::vector<std::string>& rows) {
    std::string out = ltc::test::record("WEIGHT CHART", 32) + ltc::test::record("SEX HT SMALL  MEDIUM  LARGE", 32) +
                      ltc::test::record("", 32);
    for (const auto& r : rows) out += r;
    return out;
}

// The record state and editor of a station with the given IBW method.
struct Calc {
    explicit Calc(int method) {
        s.setup.FacCode = "4";
        s.setup.IbwMethod = method;
        s.setup.FolderTab.assign(24, "");
        s.setup.FolderTab[23] = kChartFolder;
        s.VisLines = 18;
    }
    void load(const Placements& p, int caretLine = 72) {
        host.setEditorText(recordText(p));
        host.setSelStart(int(recordOffset(caretLine, 9)));
    }
    std::string at(int line1, int col1, int width) const { return recordField(host.editorText(), line1, col1, width); }
    std::string range() const { return at(72, 9, 3) + "-" + at(72, 17, 3); }

    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host{18};
};

}  // namespace ltc::record::test
