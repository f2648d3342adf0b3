#include "record/entries/TubeFeeding.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdint>
#include <optional>

#include "platform/core/Fields.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReferenceList.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"
#include "record/entries/EntryNumbers.h"

namespace ltc::record {

namespace {

float fieldNumber(std::string_view text, int line1, int col1, int width) {
    return singleValue(recordField(text, line1, col1, width));
}

void putNumber(std::string& text, int line1, int col1, int width, float value) {
    setRecordField(text, line1, col1, width, singleField(value, width));
}

// The densities of one formula, per ml and per litre of formula.
struct Formula {
    float kcalPerMl = 0;
    float proteinPerLitre = 0;
    float waterPerLitre = 0;
};

// An entry line's amount: A at 53-56, then operator 1 at 58 with B at 60-63,
// then operator 2 at 65 with C at 67-70, each applied to the running value.
float applyOperator(float running, char op, float operand) {
    switch (op) {
    case 'x':
    case 'X':
    case '*': return running * operand;
    case '+': return running + operand;
    case '-': return running - operand;
    // A rate divided by nothing keeps the amount typed so far.
    case '/': return operand == 0.0f ? running : running / operand;
    default: return running;
    }
}

// An amount of the entry line, out of range below 0.
float amountAt(std::string_view text, int line1, int col1) { return fieldNumber(text, line1, col1, 4); }

// A negative amount is out of range and ignored: as the first value it counts
// 0, as an operand its step leaves the running value; a line that comes out
// below 0 gives no volume.
float lineAmount(std::string_view text, int line1) {
    float v = std::max(0.0f, amountAt(text, line1, 53));
    for (const auto& [opCol, valueCol] : {std::pair{58, 60}, std::pair{65, 67}}) {
        const float operand = amountAt(text, line1, valueCol);
        if (operand >= 0) v = applyOperator(v, recordField(text, line1, opCol, 1)[0], operand);
    }
    return std::max(0.0f, v);
}

// Rounded down into the 32 bits the intake line's values are kept in.
long floorWhole(float v) {
    const double f = std::floor(double(v));
    if (!(f >= double(INT32_MIN))) return INT32_MIN;
    if (f > double(INT32_MAX)) return INT32_MAX;
    return long(f);
}

// The formula's record, or nothing when the list or the formula is not
// there: a fed resident never gets energy and protein of 0 from a list that
// could not be read.
std::optional<Formula> readFormula(RecordState& s, RecordHost& host, long n) {
    const std::string path = formulaFilePath(s);
    const ReferenceList list = readReferenceList(path, kFormulaRecordLength, kFormulaHeadRecords + kLastFormula);
    if (list.status == ReferenceList::Status::Damaged) {
        // Densities read across misaligned lines would be another formula's.
        host.dialogs().ok(damagedListMessage(path, list));
        return std::nullopt;
    }
    if (!list) {
        host.dialogs().ok(list.status == ReferenceList::Status::Empty ? emptyListMessage(path)
                                                                       : formulaFileMissingMessage(path));
        return std::nullopt;
    }
    const long record = n + kFormulaHeadRecords;
    if (list.records() < record) {
        host.dialogs().ok(formulaMissingMessage(n, path));
        return std::nullopt;
    }
    const std::string rec = list.record(record);
    Formula f;
    f.kcalPerMl = singleValue(field(rec, 33, 4));
    f.proteinPerLitre = singleValue(field(rec, 38, 5));
    f.waterPerLitre = singleValue(field(rec, 56, 5));
    return f;
}

}  // namespace

std::string formulaFilePath(const RecordState& s) { return s.slot(39) + "\\drovik"; }

std::string formulaFileMissingMessage(const std::string& path) { return shownText(path) + " Formula File NOT FOUND."; }

std::string formulaMissingMessage(long formula, const std::string& path) {
    return "Formula " + std::to_string(formula) + " NOT FOUND in " + shownText(path) + ".";
}

void CalcTF(RecordState& s, RecordHost& host) {
    if (s.ReadOnly) return;  // opened for reading and printing only: no entry changes the text
    s.Dirty = 1;
    std::string t = host.editorText();
    setRecordField(t, 16, 29, 6, "");
    setRecordField(t, 17, 29, 6, "");
    const float weightLb = fieldNumber(t, 128, 2, 5);
    s.WeightLb = weightLb;

    const long formulaNo = wholeNumber(fieldNumber(t, 20, 5, 4));
    std::optional<Formula> formula;
    if (formulaNo >= 1 && formulaNo <= kLastFormula) formula = readFormula(s, host, formulaNo);

    float water = 0;  // the formula's free water and the flush
    if (formula) {
        const float volume = lineAmount(t, 21);
        const float flush = lineAmount(t, 22);
        putNumber(t, 21, 73, 7, volume);
        putNumber(t, 22, 73, 7, flush);

        // Continuous feeding (under 10 hours or round the clock) runs evenly
        // over the shifts; otherwise day and night take up to 8 hours each
        // and the evening shift the hours past 16.
        const float rate = std::max(0.0f, fieldNumber(t, 21, 53, 4));
        const float hours = std::max(0.0f, fieldNumber(t, 21, 60, 4));
        float fed[3];
        if (hours < 10 || hours == 24) {
            fed[0] = fed[1] = fed[2] = volume / 3;
        } else {
            const float extra = hours > 16 ? hours - 16 : 0;
            fed[0] = fed[2] = (hours - extra) / 2 * rate;
            fed[1] = extra * rate;
        }
        const float flushed = flush / 3;
        const float total = fed[0] + fed[1] + fed[2] + flushed + flushed + flushed;
        // Something typed in column 57 says the intake line is kept by hand.
        if (recordField(t, 596, 57, 1) == " ") {
            for (int i = 0; i < 3; ++i) {
                setRecordField(t, 596, 17 + 5 * i, 4, numberText(floorWhole(flushed)));
                setRecordField(t, 596, 38 + 5 * i, 4, numberText(floorWhole(fed[i])));
            }
            setRecordField(t, 596, 53, 4, numberText(floorWhole(total)));
        }
        putNumber(t, 16, 29, 6, formula->kcalPerMl * volume);
        putNumber(t, 17, 29, 5, formula->proteinPerLitre * volume / 1000);
        water = formula->waterPerLitre * volume / 1000 + flush;
        putNumber(t, 18, 29, 6, water);
    }

    // Parenteral nutrition: each line's volume, as grams where a
    // concentration is given.
    float given[3] = {0, 0, 0};  // dextrose, amino acids, lipids
    std::string dextroseVolume;
    for (int i = 0; i < 3; ++i) {
        const int line1 = 24 + i;
        const bool percentSign = recordField(t, line1, 51, 1) == "%";
        const float percent = fieldNumber(t, line1, 48, percentSign ? 3 : 4);
        const float volume = lineAmount(t, line1);
        if (line1 == 24) {
            dextroseVolume = singleField(volume, 5);
            // The dextrose solution is the only parenteral volume counted as fluid.
            setRecordField(t, 18, 29, 6, numberText(wholeNumber(float(wholeNumber(water)) + volume)));
        }
        given[i] = percent > 0 ? volume / 100 * percent : volume;
        putNumber(t, line1, 73, 6, given[i]);
        if (line1 == 26) setRecordField(t, 26, 33, 5, dextroseVolume);
    }
    const float parenteralKcal = given[1] * 4 + given[0] * 3.4f + given[2] * 9;
    const float kcal = fieldNumber(t, 16, 29, 6) + parenteralKcal;
    putNumber(t, 16, 29, 6, kcal);
    // Energy per kg only against a weight on record: a stand-in weight
    // would show a figure nobody weighed.
    if (weightLb >= 1) putNumber(t, 16, 36, 5, kcal / (weightLb / 2.2f));
    else setRecordField(t, 16, 36, 5, "");
    putNumber(t, 17, 29, 5, fieldNumber(t, 17, 29, 5) + given[1]);

    s.RecText = t;
    host.setEditorHidden(true);
    host.setEditorText(t);
    host.setEditorHidden(false);
    // Column 10 of the line below the caret line rfline last noted (CurLine
    // 0-based); line 25 first, so the whole section scrolls into view.
    const long caret = (s.CurLine + 1) * kLineLength + 9;
    host.setSelStart(int(recordOffset(25, 1)));
    host.setSelStart(int(caret));
    host.setSelLength(1);
    host.focusEditor();
    // The next Enter works on the line the caret went to.
    s.CaretTo = caret;
    ShowLn(s, host);
}

}  // namespace ltc::record
