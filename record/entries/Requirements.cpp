#include "record/entries/Requirements.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "record/core/RecordLines.h"
#include "record/entries/EntryNumbers.h"
#include "record/entries/IdealWeight.h"

namespace ltc::record {

namespace {

constexpr const char* kMaleEquation = " 66+(6.3*   )+(13 *  )-(6.8*   )*    *    ";
constexpr const char* kFemaleEquation = "655+(4.3*   )+(4.7*  )-(4.7*   )*    *    ";

// A factor of lines 16-18: four characters from column 50, or from 51 when
// a colon stands in 50.
float factorAt(const std::string& text, int line1) {
    const int col1 = recordField(text, line1, 50, 1) == ":" ? 51 : 50;
    return singleValue(recordField(text, line1, col1, 4));
}

float inRange(float v, float low, float high, float fallback) { return (v >= low && v <= high) ? v : fallback; }

// A number's text into a slot of the equation, as much of it as fits; the
// template's blanks stay after a shorter one.
void fillSlot(std::string& eq, int col1, std::size_t width, const std::string& value) {
    eq.replace(std::size_t(col1 - 1), std::min(width, value.size()), value.substr(0, width));
}

struct Adjustment {
    enum Op { Add, Subtract, Multiply } op = Add;
    float amount = 0;
};

// An adjustment as typed, such as "+200", "-150" or "x1.1": the operator
// characters tested in this order, the last one found deciding; only a
// lower-case x multiplies.
Adjustment readAdjustment(std::string copy) {
    Adjustment a;
    for (char c : {'+', '-', 'x', '*'}) {
        const auto at = copy.find(c);
        if (at == std::string::npos) continue;
        copy[at] = ' ';
        a.op = c == '+' ? Adjustment::Add : c == '-' ? Adjustment::Subtract : Adjustment::Multiply;
    }
    a.amount = singleValue(copy);
    return a;
}

// An adjustment that would leave less than no energy is out of range and
// ignored, as the entries ignore every out-of-range number.
float apply(float kcal, const Adjustment& a) {
    float out = kcal;
    switch (a.op) {
    case Adjustment::Add: out = kcal + a.amount; break;
    case Adjustment::Subtract: out = kcal - a.amount; break;
    case Adjustment::Multiply: out = kcal * a.amount; break;
    }
    return out < 0 ? kcal : out;
}


}  // namespace

std::string energyEquation(char sexCode, float weightLb, float heightIn, int ageYears, float act, float stress) {
    std::string eq = sexCode == 'M' ? kMaleEquation : kFemaleEquation;
    fillSlot(eq, 10, 3, singleText(weightLb));
    fillSlot(eq, 20, 2, singleText(heightIn));
    fillSlot(eq, 29, 3, numberText(long(ageYears)));
    eq.replace(33, 4, singleField(act, 4));
    eq.replace(38, 4, singleField(stress, 4));
    return eq;
}

void CalcReq(RecordState& s, RecordHost& host) {
    if (s.ReadOnly) return;  // opened for reading and printing only: no entry changes the text
    s.Dirty = 1;
    host.setEditorHidden(true);
    s.RecText = host.editorText();
    GetDemo(s, host);
    std::string& t = s.RecText;

    s.ActFactor = inRange(factorAt(t, 16), 0.5f, 9, 1.3f);
    s.StressFactor = inRange(factorAt(t, 17), 0.5f, 9, 1.0f);
    s.ProteinPerKg = inRange(factorAt(t, 18), 0.8f, 5, 0.8f);

    // The equation works from the ideal weight unless line 15 marks the
    // actual weight.
    const float w = recordField(t, 15, 25, 2) != "  " ? s.WeightLb : s.IbwMid;
    const float kg = w / 2.2f;
    const float basal = s.SexCode == 'M' ? 66 + 6.3f * w + 13 * s.HeightIn - 6.8f * float(s.AgeYears)
                                         : 655 + 4.3f * w + 4.7f * s.HeightIn - 4.7f * float(s.AgeYears);
    const std::string eq = energyEquation(s.SexCode, w, s.HeightIn, s.AgeYears, s.ActFactor, s.StressFactor);
    const float protein = kg * s.ProteinPerKg;

    const std::string adjust1 = recordField(t, 15, 11, 5);
    const std::string adjust2 = recordField(t, 15, 19, 5);
    float kcal = basal * s.ActFactor * s.StressFactor;
    kcal = apply(kcal, readAdjustment(adjust1));
    kcal = apply(kcal, readAdjustment(adjust2));

    // Fluid from the larger of the current weight and the ideal midpoint;
    // only the weight path holds an out-of-bounds result at 5000.
    long factor = wholeNumber(singleValue(recordField(t, 18, 8, 2)));
    if (factor < 1) factor = 30;
    float fluid = s.WeightLb / 2.2f * float(factor);
    if (fluid > 32000) fluid = 5000;
    long fluidMl = wholeNumber(fluid);
    if (s.IbwMid > s.WeightLb) fluidMl = wholeNumber(s.IbwMid / 2.2f * float(factor));

    const float bmi = s.WeightLb / (s.HeightIn * s.HeightIn) * 705;

    setRecordField(t, 16, 11, 6, singleText(kcal));
    setRecordField(t, 16, 50, 4, singleText(s.ActFactor));
    setRecordField(t, 16, 55, 13, eq.substr(0, 13));
    setRecordField(t, 17, 11, 5, singleText(protein));
    setRecordField(t, 17, 55, 19, eq.substr(13, 19));
    setRecordField(t, 17, 75, 5, adjust1);
    setRecordField(t, 17, 50, 4, singleText(s.StressFactor));
    setRecordField(t, 18, 11, 6, numberText(fluidMl));
    setRecordField(t, 18, 55, 10, eq.substr(32, 10));
    setRecordField(t, 18, 75, 5, adjust2);
    setRecordField(t, 18, 70, 4, singleText(bmi));
    setRecordField(t, 18, 50, 4, singleText(s.ProteinPerKg));

    putRecordText(s, host);
}

}  // namespace ltc::record
