// Energy, protein, fluid, body mass index and the filled-in equation of the
// requirement lines, for residents typed into the record.
#include "record/entries/Requirements.h"

#include <gtest/gtest.h>

#include "SizeFixture.h"

namespace ltc::record {
namespace {

using namespace test;

// Factors at line 16-18 column 50 and the fluid factor of line 18.
Placements factors(Placements p, const std::string& act, const std::string& stress, const std::string& protein,
                   const std::string& fluid = "") {
    // Each factor sits in column 50 of its own line (activity on 16, stress on 17, protein on 18),
    // so a case can change one and leave the others.
    p = with(with(with(p, 16, 50, act), 17, 50, stress), 18, 50, protein);
    return with(p, 18, 8, fluid);
}
// CalcReq works from the midpoint of this range: 112 and 138 give 125, the weight slot of
// kWomanEquation.
Placements range(Placements p, const std::string& low, const std::string& high) {
    p += IbwLine{.low = low, .high = high};
    return p;
}
// Line 15: the two adjustments and the actual-weight marker.
Placements line15(Placements p, const std::string& first, const std::string& second, const std::string& marker = "") {
    // The first adjustment is at column 11, the second at 19 and the marker at 25. An "x" marker
    // makes the energy use the actual weight instead of the IBW midpoint: 150 for 125 raises the
    // woman's 1346.4 to 1475.4.
    return with(with(with(p, 15, 11, first), 15, 19, second), 15, 25, marker);
}

// The Part's woman: 80 years, 65 inches, 150 lb, IBW 112-138, 1.2 / 1.0 / 1.0, 30 ml/kg.
const Placements kWoman = factors(range(resident("F", "80", "65", "150"), "112", "138"), "1.2", "1.0", "1.0", "30");
// A man of 78 years, 70 inches, 180 lb, IBW 149-183, 1.3 / 1.0 / 0.8.
const Placements kMan = factors(range(resident("M", "78", "70", "180"), "149", "183"), "1.3", "1.0", "0.8");

const std::string kWomanEquation = "655+(4.3*125)+(4.7*65)-(4.7*80 )*1.2 *1   ";
// 66 + 6.3×166 + 13×70 − 6.8×78 = 1491.4, and times 1.3 that gives 1938.8. Here 166 is the
// midpoint of 149 and 183.
const std::string kManEquation = " 66+(6.3*166)+(13 *70)-(6.8*78 )*1.3 *1   ";

// The fields as they read back from the record, padded to their slot widths (six for energy and
// fluid, four for factors), so "1" and ".8" carry trailing blanks.
struct Expected {
    std::string kcal, act, protein, stress, fluid, proteinPerKg, bmi, equation;
};

struct ReqCase {
    const char* name;
    Placements record;
    Expected want;
};

// Woman: protein is 125 / 2.2 = 56.81 times factor 1.0, fluid is 150 / 2.2 × 30 = 2045, and BMI is
// 150 × 703 / 65² = 24.96, shown as 25.0. The man's "+200" then "x1.1" apply in the order typed:
// (1938.8 + 200) × 1.1 = 2352.7. With no usable weight, or a weight below the midpoint, fluid
// comes from the midpoint: 125 / 2.2 × 30 = 1705.
const ReqCase kCases[] = {
    {"the woman", kWoman, {"1346.4", "1.2 ", "56.81", "1   ", "2045  ", "1   ", "25.0", kWomanEquation}},
    {"the woman by her actual weight", line15(kWoman, "", "", "x"),
     {"1475.4", "1.2 ", "68.18", "1   ", "2045  ", "1   ", "25.0", "655+(4.3*150)+(4.7*65)-(4.7*80 )*1.2 *1   "}},
    {"the man", kMan, {"1938.8", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"his adjustments add, then multiply", line15(kMan, "+200", "x1.1"),
     {"2352.7", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"minus subtracts", line15(kMan, "-150", ""), {"1788.8", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"an amount alone adds", line15(kMan, "", "200"), {"2138.8", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"an upper-case X adds nothing", line15(kMan, "X1.1", ""),
     {"1938.8", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"a lower-case x alone multiplies by 0", line15(kMan, "x", ""),
     {"0     ", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"a cut below nothing is out of range and ignored", line15(kMan, "-5000", ""),
     {"1938.8", "1.3 ", "60.36", "1   ", "2455  ", ".8  ", "25.8", kManEquation}},
    {"and so is -9999 after a cut that fits", line15(kWoman, "-150", "-9999"),
     {"1196.4", "1.2 ", "56.81", "1   ", "2045  ", "1   ", "25.0", kWomanEquation}},
    {"a negative weight on line 4 is no weight", factors(with(range(resident("F", "80", "65", ""), "112", "138"), 4, 34, "-150"), "1.2", "1.0", "1.0", "30"),
     {"1346.4", "1.2 ", "56.81", "1   ", "1705  ", "1   ", "0   ", kWomanEquation}},
    {"activity 12 becomes 1.3", factors(kWoman, "12  ", "1.0", "1.0"),
     {"1458.6", "1.3 ", "56.81", "1   ", "2045  ", "1   ", "25.0", "655+(4.3*125)+(4.7*65)-(4.7*80 )*1.3 *1   "}},
    {"blank activity becomes 1.3", factors(kWoman, "    ", "1.0", "1.0"),
     {"1458.6", "1.3 ", "56.81", "1   ", "2045  ", "1   ", "25.0", "655+(4.3*125)+(4.7*65)-(4.7*80 )*1.3 *1   "}},
    {"a colon before the factor", factors(kWoman, ":1.4", "1.0", "1.0"),
     {"1570.8", "1.4 ", "56.81", "1   ", "2045  ", "1   ", "25.0", "655+(4.3*125)+(4.7*65)-(4.7*80 )*1.4 *1   "}},
    {"stress and protein factors out of range", factors(kWoman, "1.2", "0.4 ", "6   "),
     {"1346.4", "1.2 ", "45.45", "1   ", "2045  ", ".8  ", "25.0", kWomanEquation}},
    {"fluid from the IBW midpoint above the weight", range(resident("F", "80", "65", "100"), "112", "138"),
     {"1458.6", "1.3 ", "45.45", "1   ", "1705  ", ".8  ", "16.6", "655+(4.3*125)+(4.7*65)-(4.7*80 )*1.3 *1   "}},
    {"fluid factor 35", factors(kWoman, "1.2", "1.0", "1.0", "35"),
     {"1346.4", "1.2 ", "56.81", "1   ", "2386  ", "1   ", "25.0", kWomanEquation}},
    {"fluid past 32000 is 5000", factors(range(resident("F", "80", "65", "99999"), "112", "138"), "1.2", "1", "1"),
     {"1346.4", "1.2 ", "56.81", "1   ", "5000  ", "1   ", "1668", kWomanEquation}},
    {"height 62.5 shows 62", factors(range(resident("F", "80", "62.5", "150"), "112", "138"), "1.2", "1", "1"),
     {"1332.3", "1.2 ", "56.81", "1   ", "2045  ", "1   ", "27.0", "655+(4.3*125)+(4.7*62)-(4.7*80 )*1.2 *1   "}},
    {"an empty IBW line works from 100", factors(resident("F", "80", "65", "150"), "1.2", "1", "1"),
     {"1217.4", "1.2 ", "45.45", "1   ", "2045  ", "1   ", "25.0", "655+(4.3*100)+(4.7*65)-(4.7*80 )*1.2 *1   "}},
};

// Overwrites as many characters as the value has, so the record keeps its length and later offsets
// still point at the same fields.
std::string replaced(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

// Every field CalcReq writes, and nothing else: the tube-feeding columns,
// line 15 and the rest of the record stay.
TEST(CalcReq, LinesSixteenToEighteen) {
    for (const ReqCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Calc calc(2);
        Placements p = with(with(c.record, 16, 29, "1440  21.12"), 17, 29, "66.6");
        calc.load(with(p, 18, 29, "1152"), 17);
        const std::string before = calc.host.editorText();
        CalcReq(calc.s, calc.host);
        const Expected& w = c.want;
        std::string want = before;
        // The expected text starts from the record before the call and overwrites only the fields
        // CalcReq should write. Any other change then fails the whole-text comparison.
        want = replaced(want, 16, 11, w.kcal);
        want = replaced(want, 16, 50, w.act);
        want = replaced(want, 16, 55, w.equation.substr(0, 13));
        want = replaced(want, 17, 11, w.protein);
        want = replaced(want, 17, 50, w.stress);
        want = replaced(want, 17, 55, w.equation.substr(13, 19));
        want = replaced(want, 17, 75, recordField(before, 15, 11, 5));
        want = replaced(want, 18, 11, w.fluid);
        want = replaced(want, 18, 50, w.proteinPerKg);
        want = replaced(want, 18, 55, w.equation.substr(32, 10));
        want = replaced(want, 18, 70, w.bmi);
        want = replaced(want, 18, 75, recordField(before, 15, 19, 5));
        // GetDemo's %IBW of line 72 comes along.
        want = replaced(want, 72, 71, recordField(calc.host.editorText(), 72, 71, 5));
        for (int line = 15; line <= 18; ++line) EXPECT_EQ(recordLine(calc.host.editorText(), line), recordLine(want, line)) << line;
        EXPECT_EQ(calc.host.editorText(), want);
        EXPECT_EQ(calc.s.Dirty, 1);
        EXPECT_EQ(calc.host.selStart(), recordOffset(17, 9));
        EXPECT_TRUE(calc.host.model.frozen());
    }
}

// The adjustments as typed come down into lines 17 and 18.
TEST(CalcReq, AdjustmentsShownAsTyped) {
    Calc calc(2);
    calc.load(line15(kMan, "+200", "x1.1", "x"));
    CalcReq(calc.s, calc.host);
    EXPECT_EQ(calc.at(17, 75, 5), "+200 ");
    EXPECT_EQ(calc.at(18, 75, 5), "x1.1 ");
    EXPECT_EQ(calc.at(15, 11, 16), recordField(recordText(line15(kMan, "+200", "x1.1", "x")), 15, 11, 16));
}

TEST(CalcReq, EquationSlotsKeepTheTemplatesBlanks) {
    // Each slot keeps its template width: three characters for weight and age, two for height,
    // four for each factor.
    EXPECT_EQ(energyEquation('F', 125, 65, 80, 1.2f, 1), kWomanEquation);
    EXPECT_EQ(energyEquation('M', 166, 70, 78, 1.3f, 1), kManEquation);
    // Values are cut to fit their slots, not rounded: 99.5 shows as "99.", 62.5 as "62" and 1.125
    // as "1.12".
    EXPECT_EQ(energyEquation('F', 99.5f, 62.5f, 105, 1.25f, 1.125f), "655+(4.3*99.)+(4.7*62)-(4.7*105)*1.25*1.12");
    // Short values are padded with blanks on the right, and a leading zero is dropped, so 0.5
    // becomes ".5  ".
    EXPECT_EQ(energyEquation('M', 7, 40, 5, 0.5f, 9), " 66+(6.3*7  )+(13 *40)-(6.8*5  )*.5  *9   ");
}

}  // namespace
}  // namespace ltc::record
