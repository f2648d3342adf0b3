#include "record/entries/IdealWeight.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/core/Fields.h"
#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/ReferenceList.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/entries/EntryNumbers.h"

namespace ltc::record {

namespace {

constexpr int kIbwLine = 72;

// Bounds are kept in 16 bits; a typed or computed value beyond is held at
// the end it passed, so no entry can stop the program.
int bound16(float v) { return int(std::clamp(wholeNumber(v), -32768L, 32767L)); }

float numberAt(const std::string& text, int line1, int col1, int width) {
    return singleValue(recordField(text, line1, col1, width));
}

float midpoint(int low, int high) { return float(high - low) / 2 + float(low); }

// The midpoint the calculators work from: 100 lb where the range gives none.
float workingMidpoint(int low, int high) {
    const float mid = midpoint(low, high);
    return mid < 1 ? 100.0f : mid;
}

// %IBW of the current weight against the range's midpoint, line 72 columns
// 71-75. A range that gives no midpoint (none typed, none worked out from a
// chart) gives no %IBW either: the weight against the calculators' 100 lb
// would read as the resident's, so the record's %IBW stands as it is.
void writePercentIbw(RecordState& s, int low, int high) {
    const float mid = midpoint(low, high);
    if (mid < 1) return;
    const float percent = s.WeightLb / mid * 100;
    setRecordField(s.RecText, kIbwLine, 71, 5, singleText(percent));
}

char frameLetter(char c) {
    c = char(std::toupper((unsigned char)c));
    return (c == 'S' || c == 'M' || c == 'L') ? c : 'M';
}

struct Range {
    int low = 0, high = 0;
};

// Small frames a tenth less, large ones a tenth more, each tenth cut to
// whole pounds.
void frameAdjust(Range& r, char frame) {
    const int dLow = int(std::floor(r.low / 10.0));
    const int dHigh = int(std::floor(r.high / 10.0));
    if (frame == 'S') {
        r.low = bound16(float(r.low - dLow));
        r.high = bound16(float(r.high - dHigh));
    } else if (frame == 'L') {
        r.low = bound16(float(r.low + dLow));
        r.high = bound16(float(r.high + dHigh));
    }
}

Range hamwi(const RecordState& s, char frame) {
    const float base = s.SexCode == 'M' ? (s.HeightIn - 60) * 6 + 106 : (s.HeightIn - 60) * 5 + 100;
    Range r{bound16(base - base / 10), bound16(base + base / 10)};
    frameAdjust(r, frame);
    return r;
}

// The text charts: rows 4-62, sex letter, height, then low/high for small,
// medium and large frames. The last row that fits counts.
constexpr int kLastChartRow = 62;

std::optional<Range> textChart(const ReferenceList& chart, const RecordState& s, char frame, bool mediumOnly) {
    std::optional<Range> out;
    const long keyHeight = wholeNumber(s.HeightIn);
    int lowCol = 15;
    if (!mediumOnly && frame == 'S') lowCol = 7;
    if (!mediumOnly && frame == 'L') lowCol = 23;
    for (long n = 4; n <= kLastChartRow; ++n) {
        const std::string row = chart.record(n);
        if (row[0] != s.SexCode) continue;
        if (wholeNumber(singleValue(field(row, 3, 3))) != keyHeight) continue;
        out = Range{bound16(singleValue(field(row, lowCol, 3))), bound16(singleValue(field(row, lowCol + 4, 3)))};
    }
    return out;
}

int16_t int16At(const std::string& rec, std::size_t at) {
    return int16_t(uint16_t((unsigned char)rec[at]) | uint16_t(uint16_t((unsigned char)rec[at + 1]) << 8));
}

// The frame of a numeric chart record: the first character when it names a
// frame, else the second, else medium.
char chartFrame(char first, char second) {
    for (char c : {first, second}) {
        const char u = char(std::toupper((unsigned char)c));
        if (u == 'S' || u == 'M' || u == 'L') return u;
    }
    return 'M';
}

// Age bands of a numeric chart record: up to 64, 65-69, ... 85-89, 90 on.
int ageBand(int age) {
    if (age <= 64) return 0;
    if (age >= 90) return 6;
    return (age - 60) / 5;
}

// The numeric chart: records of 50 bytes, little-endian 16-bit fields, the
// first record for height, sex and frame gives the age band's pair.
std::optional<Range> numericChart(const RecordFile& file, const RecordState& s, char frame) {
    std::optional<Range> out;
    const int keyHeight = int(s.HeightIn);
    const int keySex = s.SexCode == 'M' ? 2 : 1;
    const long last = std::min(500L, file.recordCount());
    for (long n = 1; n <= last; ++n) {
        const std::string rec = file.read(n);
        if (file.readFailed()) break;
        if (rec[4] == '*' && rec[5] == '*') break;
        if (int16At(rec, 0) != keyHeight || int16At(rec, 2) != keySex) continue;
        if (chartFrame(rec[4], rec[5]) != frame) continue;
        const std::size_t pair = 6 + 4 * std::size_t(ageBand(s.AgeYears));
        out = Range{int16At(rec, pair), int16At(rec, pair + 2)};
        break;
    }
    return out;
}

}  // namespace

void putRecordText(RecordState& s, RecordHost& host) {
    const int caret = host.selStart();
    host.setEditorText(s.RecText);
    host.setSelStart(caret);
}

std::string numericChartPath(const RecordState& s) { return s.slot(23) + "\\wchart" + s.FacCode(); }
std::string threeFrameChartPath(const RecordState& s) { return s.slot(23) + "\\wchart." + s.FacCode(); }
std::string mediumChartPath(const RecordState& s) { return s.slot(23) + "\\wch." + s.FacCode(); }

std::string chartMissingMessage(const std::string& path) { return shownText(path) + " Weight Chart File NOT FOUND."; }

void GetDemo(RecordState& s, RecordHost& host) {
    rfline(s, host);
    const std::string& t = s.RecText;
    const char sex = char(std::toupper((unsigned char)sexCode(t)[0]));
    s.SexCode = (sex == 'F' || sex == 'M') ? sex : 'F';
    const long age = wholeNumber(singleValue(ageYears(t)));
    s.AgeYears = (age >= 1 && age <= 300) ? int(age) : 65;
    const float height = singleValue(heightField(t));
    s.HeightIn = (height >= 40 && height <= 99) ? height : 65.0f;
    // A negative weight or bound typed is out of range: ignored, as if blank.
    s.WeightLb = numberAt(t, 128, 2, 5);
    if (s.WeightLb < 40) s.WeightLb = std::max(0.0f, numberAt(t, 4, 34, 5));
    s.IbwLow = bound16(std::max(0.0f, numberAt(t, kIbwLine, 8, 6)));
    s.IbwHigh = bound16(std::max(0.0f, numberAt(t, kIbwLine, 16, 7)));
    s.IbwMid = workingMidpoint(s.IbwLow, s.IbwHigh);
    writePercentIbw(s, s.IbwLow, s.IbwHigh);
}

void CalcIBW(RecordState& s, RecordHost& host) {
    if (s.ReadOnly) return;  // opened for reading and printing only: no entry changes the text
    host.setEditorHidden(true);
    s.Dirty = 1;
    s.RecText = host.editorText();
    GetDemo(s, host);
    const std::string line72 = recordLine(s.RecText, kIbwLine);
    const char frame = frameLetter(line72[33]);

    // A chart without the resident's row gives no range: the bounds already
    // in the record stay, and an amputation is not taken off them again.
    std::optional<Range> range;
    const int method = s.setup.IbwMethod;
    if (method == 2) {
        range = hamwi(s, frame);
    } else {
        const std::string path = method == 3   ? threeFrameChartPath(s)
                                 : method == 4 ? mediumChartPath(s)
                                               : numericChartPath(s);
        const bool text = method == 3 || method == 4;
        if (text) {
            // A chart whose rows have slipped would give another height's range.
            const ReferenceList chart = readReferenceList(path, kTextChartRecord, kLastChartRow);
            if (chart) range = textChart(chart, s, frame, method == 4);
            else if (chart.status == ReferenceList::Status::Damaged) host.dialogs().ok(damagedListMessage(path, chart));
            else if (chart.status == ReferenceList::Status::Empty) host.dialogs().ok(emptyListMessage(path));
            else host.dialogs().message(BoxKind::OK, chartMissingMessage(path));
        } else if (auto file = RecordFile::openRead(path, kNumericChartRecord)) {
            // An empty chart (no byte, or an old copy's end mark alone) gives
            // no range, as a missing one, and is said as one is.
            if (file->size() == 0 || (file->size() == 1 && file->read(1)[0] == '\x1a'))
                host.dialogs().ok(emptyListMessage(path));
            else range = numericChart(*file, s, frame);
        } else {
            host.dialogs().message(BoxKind::OK, chartMissingMessage(path));
        }
        if (range && method == 4) frameAdjust(*range, frame);
    }
    if (range) {
        s.IbwLow = range->low;
        s.IbwHigh = range->high;
    }

    if (line72[25] != '.') {
        // A usual or other weight chosen in column 79 makes the range its
        // own tenth either way; the other weight wins.
        float basis = 0;
        const bool chosen = line72[78] != ' ';
        const float usual = singleValue(field(line72, 49, 5));
        const float other = singleValue(field(line72, 61, 5));
        if (usual > 0 && chosen) basis = usual;
        if (other > 0 && chosen) basis = other;
        if (basis > 0) {
            s.IbwLow = bound16(basis - basis * 0.1f);
            s.IbwHigh = bound16(basis + basis * 0.1f);
            range = Range{s.IbwLow, s.IbwHigh};
        }
        if (range) {
            // An amputation takes its share off the range's centre; without a
            // high bound there is no centre to take it from.
            const float amp = singleValue(field(line72, 36, 7));
            if (s.IbwHigh > 0 && amp != 0) {
                int centre = bound16(float(s.IbwHigh - s.IbwLow) / 2 + float(s.IbwLow));
                centre = bound16(float(centre) + amp / 100 * float(centre));
                s.IbwLow = bound16(float(centre) - float(centre) * 0.1f);
                s.IbwHigh = bound16(float(centre) + float(centre) * 0.1f);
            }
            if (s.IbwLow < 75) {
                s.IbwLow = 80;
                s.IbwHigh = 115;
            }
            setRecordField(s.RecText, kIbwLine, 9, 3, numberText(long(s.IbwLow)));
            setRecordField(s.RecText, kIbwLine, 17, 3, numberText(long(s.IbwHigh)));
            writePercentIbw(s, s.IbwLow, s.IbwHigh);
        }
    }
    putRecordText(s, host);
}

}  // namespace ltc::record
