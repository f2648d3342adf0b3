#include "record/entries/LabFlags.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReferenceList.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/entries/EntryDates.h"
#include "record/entries/EntryNumbers.h"

namespace ltc::record {

namespace {

constexpr int kResults = 10;
constexpr int kRangeRecordLength = 82;

// Where each result stands on a lab line and its limits in the range file,
// and the column of its flag (results 1 and 2 share column 20).
struct ResultField {
    int col1, width, flagCol;
};
constexpr std::array<ResultField, kResults> kResultFields = {{
    {11, 4, 0}, {16, 4, 20}, {22, 3, 25}, {28, 4, 32}, {34, 4, 38},
    {40, 3, 43}, {46, 3, 49}, {51, 3, 54}, {56, 4, 60}, {62, 4, 66},
}};
// The results the osmolality is worked from.
constexpr int kGlucose = 3, kBun = 4, kPotassium = 6, kSodium = 8;

struct Limits {
    std::array<float, kResults> low{}, high{};
};

float numberIn(std::string_view line, const ResultField& f) { return singleValue(field(line, f.col1, f.width)); }

// The rows of limits stand in records 6-9; nothing after them is read.
constexpr int kRangeRecords = 9;

Limits limitsOf(const ReferenceList& list, bool women) {
    const std::string low = list.record(women ? 8 : 6);
    const std::string high = list.record(women ? 9 : 7);
    Limits l;
    for (int i = 0; i < kResults; ++i) {
        l.low[std::size_t(i)] = numberIn(low, kResultFields[std::size_t(i)]);
        l.high[std::size_t(i)] = numberIn(high, kResultFields[std::size_t(i)]);
    }
    return l;
}

// The first range file of the search order that holds the four rows; a file
// too short for them counts as not there: its blank limits would flag every
// result "H". An empty one is said, since the ranges then come from a file
// further on, and counts as not there. A damaged one is said and ends the
// search: nothing is flagged from it or from a file behind it.
std::optional<Limits> readLimits(RecordState& s, RecordHost& host, bool women) {
    for (int slot : {39, 15})
        for (const std::string& code : {s.FacCode(), std::string("1")}) {
            const std::string path = s.slot(slot) + "\\nlab." + code;
            const ReferenceList list = readReferenceList(path, kRangeRecordLength, kRangeRecords);
            if (list.status == ReferenceList::Status::Damaged) {
                host.dialogs().ok(damagedListMessage(path, list));
                return std::nullopt;
            }
            if (list.status == ReferenceList::Status::Empty) host.dialogs().ok(emptyListMessage(path));
            if (list && list.records() >= kRangeRecords) return limitsOf(list, women);
        }
    host.dialogs().ok(shownText(s.slot(39) + "\\nlab." + s.FacCode()) + " Lab Range File NOT FOUND.");
    return std::nullopt;
}

// Twice sodium and potassium, plus BUN / 2.8 and glucose / 18; its first
// four characters and a flag against 280-300.
std::string osmolalityText(float sodium, float potassium, float bun, float glucose) {
    const float t = 2 * (sodium + potassium) + bun / 2.8f + glucose / 18;
    std::string text = singleText(t).substr(0, 4);
    if (t < 280) text += "L";
    else if (t > 300) text += "H";
    return padCut(text, 5);
}

void flagLine(RecordState& s, std::string& line, const Limits& limits, bool phenytoin) {
    std::array<float, kResults> v{};
    char pending = ' ';
    for (int i = 0; i < kResults; ++i) {
        const ResultField& f = kResultFields[std::size_t(i)];
        v[std::size_t(i)] = numberIn(line, f);
        const float x = v[std::size_t(i)];
        if (x > 0 && x < limits.low[std::size_t(i)]) pending = 'L';
        if (x > limits.high[std::size_t(i)]) pending = 'H';
        // Result 1 has no flag column: its flag waits for result 2's.
        if (f.flagCol == 0) continue;
        line[std::size_t(f.flagCol - 1)] = pending;
        pending = ' ';
    }
    if (v[kGlucose] > 0 && v[kBun] > 0 && v[kPotassium] > 0 && v[kSodium] > 0)
        setField(line, 68, 5, osmolalityText(v[kSodium], v[kPotassium], v[kBun], v[kGlucose]));
    if (phenytoin) {
        const float level = singleValue(field(line, 74, 6));
        line[78] = level > 0 && level < 10 ? 'L' : level > 20 ? 'H' : ' ';
    }
    s.WorkStr = field(line, 2, 8);
    ChkDate(s);
    if (s.DateOk == 0) setField(line, 2, 8, kNoDate);
}

}  // namespace

void FlagLabs(RecordState& s, RecordHost& host) {
    if (s.ReadOnly) return;  // opened for reading and printing only: no entry changes the text
    s.Dirty = 1;
    const std::string text = host.editorText();
    const std::string sex = sexCode(text);
    // Without the ranges nothing can be flagged; unflagged results must not
    // pass for normal ones, so the box says why.
    const std::optional<Limits> limits = readLimits(s, host, sex == "F" || sex == "f");
    if (!limits) return;
    s.RecText = text;
    std::string head = recordField(s.RecText, 130, 74, 5);
    for (char& c : head) c = char(std::toupper((unsigned char)c));
    const bool phenytoin = head == "DILAN";
    // Every line that holds an entry, gaps or not.
    for (int n = 131; n <= 150 && recordOffset(n + 1, 1) <= long(s.RecText.size()); ++n) {
        std::string line = recordLine(s.RecText, n);
        if (field(line, 2, 2) == "  ") continue;
        flagLine(s, line, *limits, phenytoin);
        s.RecText.replace(std::size_t(recordOffset(n, 1)), kLineLength, line);
    }
    host.setEditorHidden(true);
    host.setEditorText(s.RecText);
    host.setEditorHidden(false);
    host.setSelStart(int(s.CaretSel + s.ScrollOff));
    host.setSelStart(int(s.CaretSel + kLineLength));
    host.focusEditor();
    // The next Enter works on the line the caret went to.
    s.CaretTo = s.CaretSel + kLineLength;
    ShowLn(s, host);
    s.RecText.clear();
}

}  // namespace ltc::record
