#include "record/entries/Weights.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/entries/Alerts.h"
#include "record/entries/EntryDates.h"
#include "record/entries/EntryNumbers.h"

namespace ltc::record {

namespace {

constexpr float kLeastEntry = 25.0f;  // a lighter weight is no entry (a typing slip)
constexpr float kLeastOlder = 1.0f;   // the older lines a trend is measured against
constexpr int kTrendLinesBack = 27;

// A line of the working text, and the line put back; a line past the end of
// the text reads as blanks and is never written.
std::string lineOf(const std::string& text, int line1) { return recordLine(text, line1); }
void store(std::string& text, int line1, const std::string& line) {
    const std::size_t at = std::size_t(recordOffset(line1, 1));
    if (line1 < 1 || at + kLineLength > text.size()) return;
    text.replace(at, kLineLength, line, 0, kLineLength);
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// (to - from) / from x 100, every step in single precision.
float percentChange(float from, float to) { return (to - from) / from * 100.0f; }

// The two leading-zero rules of the pair texts: ".4" reads "0.4", "-.4" "-0.4".
std::string withLeadingZero(std::string text) {
    if (text.rfind(".", 0) == 0) return "0" + text;
    if (text.rfind("-.", 0) == 0) return "-0" + text.substr(1);
    return text;
}

// The date of an entry line as ChkDate leaves it, or false when refused.
bool checkedDate(RecordState& s, const std::string& line, std::string& date) {
    s.DateOk = 0;
    s.WorkStr = field(line, 2, 8);
    ChkDate(s);
    date = s.WorkStr;
    return s.DateOk == 1;
}

// The trend step of entry line k (weight w): the changes over about 30, 90
// and 180 days against the dated weights above, their columns and the flag.
void trendStep(RecordState& s, int k, std::string& line, float w) {
    if (field(line, 2, 2) == "  ") return;  // an undated entry keeps its trend columns
    std::string date;
    if (!checkedDate(s, line, date)) {
        setField(line, 2, 8, kNoDate);
        return;
    }
    const long d0 = entryDay(date);
    if (k == kFirstWeightLine) return;

    float change30 = 0, change90 = 0, change180 = 0;
    bool settled30 = false, settled90 = false, settled180 = false;
    for (int j = k - 1; j >= kFirstWeightLine && j >= k - kTrendLinesBack; --j) {
        std::string older = lineOf(s.RecText, j);
        std::string olderDate;
        if (!checkedDate(s, older, olderDate)) continue;
        const long d1 = entryDay(olderDate);
        float v = weightValue(older);
        if (field(older, 15, 1) == " " && v > 500.0f) {
            v = readAsTenths(older);
            store(s.RecText, j, older);
        }
        if (v < kLeastOlder) continue;
        const long days = d0 - d1;
        // Each window ends where the next begins, so a change over three
        // months never stands as a change over one.
        if (days > 10 && days <= 85 && !settled30) {
            change30 = percentChange(v, w);
            settled30 = days >= 27;  // nearer than 27 days: a line further up may replace it
        }
        if (days > 85 && days <= 177 && !settled90) {
            change90 = percentChange(v, w);
            settled90 = true;
        }
        if (days > 177 && !settled180) {
            change180 = percentChange(v, w);
            settled180 = true;
        }
        if (settled30 && settled90 && settled180) break;
    }
    setField(line, 53, 7, trendText(change30));
    setField(line, 61, 7, trendText(change90));
    setField(line, 69, 7, trendText(change180));

    const TrendFlag f = trendFlag(change30, change90, change180);
    setField(line, 16, 1, std::string(1, f.flag));
    if (f.alert) s.AlertCode = f.alert;
    // Only the caret's line and the one above it raise an alert: older
    // entries were flagged when they were entered.
    if (k < s.CurLine) s.AlertCode.clear();
    store(s.RecText, k, line);
}

}  // namespace

void putWeightPoint(std::string& line) { setField(line, 14, 1, "."); }

void shiftShortWeight(std::string& line) {
    if (field(line, 13, 1) != " ") return;
    setField(line, 11, 5, " " + field(line, 11, 2) + field(line, 14, 2));
}

float weightValue(const std::string& line) { return singleValue(field(line, 11, 5)); }

float readAsTenths(std::string& line) {
    const float w = weightValue(line);
    if (field(line, 15, 1) != " " || !(w > 500.0f)) return w;
    setField(line, 11, 5, " " + field(line, 11, 2) + "." + field(line, 13, 1));
    return weightValue(line);
}

float normaliseWeight(std::string& line) {
    putWeightPoint(line);
    shiftShortWeight(line);
    return readAsTenths(line);
}

std::string kilogramText(float pounds) {
    return padCut(doubleText(static_cast<double>(pounds) / 2.2), 5);
}

std::string currentWeightText(float pounds) { return singleField(pounds, 5); }

std::string pairPercentText(float from, float to) {
    const float p = percentChange(from, to);
    if (p == 0.0f) return std::string(5, ' ');
    return padCut(withLeadingZero(twoDecimalText(p)), 5);
}

std::string pairChangeText(float from, float to) {
    // The half tenth makes the one decimal shown a rounding of the true difference.
    float d = 0.0f;
    if (to < from) d = to - from - 0.05f;
    else if (to > from) d = to - from + 0.05f;
    if (d == 0.0f) return padCut("Wgt Stable", 16);
    std::string text = twoDecimalText(d);
    const std::size_t point = text.find('.');
    if (point != std::string::npos && point + 2 < text.size()) text.resize(point + 2);
    text = withLeadingZero(text);
    if (text.rfind("-", 0) == 0) text.erase(0, 1);
    return padCut(text + (d < 0.0f ? " Lb LOSS" : " Lb GAIN"), 16);
}

std::string trendText(float change) {
    if (change == 0.0f) return std::string(7, ' ');
    return padCut(" " + twoDecimalText(change), 7);
}

TrendFlag trendFlag(float change30, float change90, float change180) {
    // Just inside the screening rules (5 % in 30 days, 7.5 % in 90, 10 % in
    // 180), compared in single precision.
    if (change30 < -4.8f) return {'*', "L"};
    if (change90 < -7.3f) return {'#', nullptr};
    if (change180 < -9.8f) return {'<', "L"};
    if (change30 > 4.8f) return {'+', "G"};
    if (change90 > 7.3f) return {'@', nullptr};
    if (change180 > 9.8f) return {'>', nullptr};
    return {};
}

void CalcWgt(RecordState& s, RecordHost& host) {
    if (s.ReadOnly) return;  // opened for reading and printing only
    rfline(s, host);
    s.AlertCode.clear();
    s.RecText = host.editorText();
    std::string& text = s.RecText;
    s.CurLine = s.CaretPos / kLineLength;

    const int top = int(std::max<long>(s.CurLine - 30, kFirstWeightLine));
    const int bottom = int(std::min<long>(s.CurLine + 10, kLastWeightLine));
    for (int k = top; k <= bottom; ++k) {
        std::string line = lineOf(text, k);
        putWeightPoint(line);
        const std::string pointed = line;
        shiftShortWeight(line);
        if (line != pointed) store(text, k, line);
        const std::string shifted = line;
        const float w = readAsTenths(line);
        if (line != shifted) store(text, k, line);
        if (w < kLeastEntry) continue;

        trendStep(s, k, line, w);
        setField(line, 24, 5, kilogramText(w));

        std::string next = lineOf(text, k + 1);
        putWeightPoint(next);
        const std::string nextPointed = next;
        const float w2 = readAsTenths(next);
        if (next != nextPointed) store(text, k + 1, next);
        if (w2 < kLeastEntry) {
            store(text, k, line);
            continue;
        }
        setField(next, 24, 5, kilogramText(w2));
        setField(next, 18, 5, pairPercentText(w, w2));
        setField(next, 33, 16, pairChangeText(w, w2));
        store(text, k, line);
        store(text, k + 1, next);
    }

    // The current weight every calculator uses is the newest entry of the
    // whole block, wherever the caret was when Enter was pressed.
    for (int k = kLastWeightLine; k >= kFirstWeightLine; --k) {
        std::string copy = lineOf(text, k);
        const float w = normaliseWeight(copy);
        if (w >= kLeastEntry) {
            std::string current = lineOf(text, kCurrentWeightLine);
            setField(current, 2, 5, currentWeightText(w));
            store(text, kCurrentWeightLine, current);
            break;
        }
    }

    s.CaretPos = s.CurLine * kLineLength + 1;
    if (!s.AlertCode.empty()) AddAlert(s, host, text);

    std::string usual = lineOf(text, kUsualWeightLine);
    if (blank(field(usual, 49, 6))) {
        setField(usual, 49, 3, field(lineOf(text, kFirstWeightLine), 11, 3));
        store(text, kUsualWeightLine, usual);
    }

    s.LoadState = kCaretPlaced;
    long p = (s.CaretSel / kLineLength + 1) * kLineLength;
    if (field(lineOf(text, int(p / kLineLength) + 1), 2, 2) != "  ") p += 9;

    host.setEditorHidden(true);
    host.setEditorText(text);
    s.RecText.clear();
    host.setEditorHidden(false);
    host.setSelStart(int(s.CaretSel + s.ScrollOff));
    host.setSelStart(int(p + 1));  // column 11 of a dated next line, else column 2
    host.focusEditor();
    host.setSelLength(1);
}

}  // namespace ltc::record
