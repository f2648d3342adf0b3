// The ideal body weight range by each method and its adjustments, and the
// resident's size as GetDemo reads it.
#include "record/entries/IdealWeight.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SizeFixture.h"
#include "record/entries/Requirements.h"

namespace ltc::record {
namespace {

using namespace test;

// Residents used by most cases: a woman and a man with sex, age, height and current weight as
// placed by resident.
const Placements kWoman = resident("F", "80", "65", "150");
const Placements kMan = resident("M", "78", "70", "180");

// Returns a copy of the resident with one IBW line's fields added, so each case starts from the
// same base placements.
Placements size(Placements p, const IbwLine& l) {
    p += l;
    return p;
}

// A chart written into the chart folder before the record loads.
struct ChartFile {
    std::string name;  // in the program folder
    std::string bytes;
};

// Seven low-high pairs, one per age band: the cases use the first at age 64, the third at 70, the
// fifth at 82 and the last at 95.
const std::array<std::pair<int, int>, 7> kBands = {
    {{120, 140}, {118, 138}, {116, 136}, {114, 134}, {110, 134}, {108, 130}, {106, 128}}};
// Gives every band the same pair, so a record's range shows which record was chosen, whatever the
// age.
std::array<std::pair<int, int>, 7> allBands(int low, int high) {
    std::array<std::pair<int, int>, 7> b;
    b.fill({low, high});
    return b;
}

// Two women's 65-inch records with frame "M " come in order, and only the first (kBands) is
// expected to be used; the 70-inch record with 2 sits after the end mark and is never reached.
const ChartFile kNumericChart{
    "wchart4",
    numericChartRecord(65, 1, "S ", allBands(100, 120)) + numericChartRecord(65, 2, "M ", allBands(140, 170)) +
        numericChartRecord(65, 1, "M ", kBands) + numericChartRecord(65, 1, "M ", allBands(1, 2)) +
        numericChartRecord(66, 1, "xl", allBands(130, 160)) + numericChartEnd() +
        numericChartRecord(70, 2, "M ", allBands(150, 180))};

// Two "F 65" rows differ slightly so that the later row's numbers show it is the one used; "f 62"
// and the zero highs of "F 60" cover case and missing bounds.
std::string textRows() {
    return textChart({textChartRow("F", " 65", {101, 125, 112, 138, 123, 151}),
                      textChartRow("M", " 70", {135, 165, 149, 183, 163, 201}),
                      textChartRow("F", " 60", {90, 0, 95, 0, 100, 0}),
                      textChartRow("F", " 58", {74, 90, 74, 90, 74, 90}),
                      textChartRow("f", " 62", {1, 2, 3, 4, 5, 6}),
                      textChartRow("F", " 65", {102, 126, 111, 137, 123, 152})});
}
// The same rows under two names, so a case that writes one file and asks for the other method's
// name gets the not-found box.
const ChartFile kThreeFrames{"wchart.4", textRows()};
const ChartFile kMediumOnly{"wch.4", textRows()};

struct IbwCase {
    const char* name;
    int method;
    Placements record;
    std::vector<ChartFile> charts;
    // The two three-character fields are compared with the dash between them, so "80 -115" is the
    // low 80 padded to width three.
    std::string range;    // line 72 columns 9-11 "-" 17-19 after each run
    std::string percent{};  // columns 71-75, when given
    std::string message{};  // the box shown, when one is
};

// The box text when method 1's file is absent from the program folder.
const std::string kNoNumeric = "c:\\qmt\\prog\\wchart4 Weight Chart File NOT FOUND.";

// Medium frame trace: the woman's centre is 100 + 5 × 5 = 125 lb, a tenth either way is 112.5 and
// 137.5, shown as 112 and 138; 150 lb against 125 gives 120%. With a basis of 150 less 10% the
// centre is 135, giving 121.5 and 148.5, shown as 122 and 148, halves going to the even number.
const IbwCase kCases[] = {
    // Hamwi: a woman 100 lb at five feet and 5 per inch, a man 106 and 6, a tenth either way.
    {"Hamwi woman, medium frame", 2, kWoman, {}, "112-138", "120  "},
    {"Hamwi woman, small frame", 2, size(kWoman, {.frame = "S"}), {}, "101-125"},
    {"Hamwi woman, large frame in lower case", 2, size(kWoman, {.frame = "l"}), {}, "123-151"},
    {"Hamwi man, medium frame", 2, kMan, {}, "149-183"},
    {"Hamwi man, small frame", 2, size(kMan, {.frame = "S"}), {}, "135-165"},
    {"Hamwi man, large frame", 2, size(kMan, {.frame = "L"}), {}, "163-201"},
    {"Hamwi woman of 56 inches is held at the floor", 2, resident("F", "80", "56", "100"), {}, "80 -115"},
    {"an amputation takes its share off the centre", 2, size(kWoman, {.amputation = "-5.9"}), {}, "106-130"},
    {"a marked usual weight is the basis", 2, size(kWoman, {.usual = "150", .basisMark = "X"}), {}, "135-165"},
    {"an unmarked usual weight is not", 2, size(kWoman, {.usual = "150"}), {}, "112-138"},
    {"a marked other weight wins over the usual one", 2,
     size(kWoman, {.usual = "150", .other = "120", .basisMark = "*"}), {}, "108-132"},
    {"a basis weight, then its amputation", 2,
     size(kWoman, {.amputation = "-10", .usual = "150", .basisMark = "X"}), {}, "122-148"},
    {"a range set by hand stays; %IBW from it", 2, size(kWoman, {.low = "115", .high = "140", .hand = "."}), {},
     "115-140", "117.6"},
    {"%IBW cut, not rounded", 2, resident("F", "80", "65", "131"), {}, "112-138", "104.8"},
    {"no current weight gives 0 %IBW", 2, resident("F", "80", "65", ""), {}, "112-138", "0    "},

    // The numeric chart: the first record for height, sex and frame, by age band.
    {"numeric chart, band 80-84", 1, resident("F", "82", "65", "150"), {kNumericChart}, "110-134", "122.9"},
    {"numeric chart, band up to 64", 1, resident("F", "64", "65", "150"), {kNumericChart}, "120-140"},
    {"numeric chart, band 70-74", 1, resident("F", "70", "65", "150"), {kNumericChart}, "116-136"},
    {"numeric chart, band 90 and over", 1, resident("F", "95", "65", "150"), {kNumericChart}, "106-128"},
    {"numeric chart, small frame record", 1, size(resident("F", "82", "65", "150"), {.frame = "s"}),
     {kNumericChart}, "100-120"},
    {"numeric chart, whole inches of the height", 0, resident("F", "82", "65.9", "150"), {kNumericChart},
     "110-134"},
    {"numeric chart, the frame's second letter counts", 1, size(resident("F", "82", "66", "150"), {.frame = "L"}),
     {kNumericChart}, "130-160"},
    {"numeric chart ends at **: the typed range stays", 1,
     size(resident("M", "82", "70", "180"), {.low = "150", .high = "170"}), {kNumericChart}, "150-170"},
    {"numeric chart without the row, a marked basis", 1,
     size(resident("M", "82", "70", "180"), {.usual = "150", .basisMark = "X"}), {kNumericChart}, "135-165"},
    {"numeric chart missing: message, the range stays", 1, size(kWoman, {.low = "115", .high = "140"}), {},
     "115-140", "117.6", kNoNumeric},

    // The text charts: the last row for sex and height.
    {"three-frame chart, small: the later row", 3, size(kWoman, {.frame = "S"}), {kThreeFrames}, "102-126"},
    {"three-frame chart, medium", 3, kWoman, {kThreeFrames}, "111-137"},
    {"three-frame chart, large", 3, size(kWoman, {.frame = "L"}), {kThreeFrames}, "123-152"},
    {"three-frame chart, man", 3, size(kMan, {.frame = "L"}), {kThreeFrames}, "163-201"},
    {"three-frame chart, low bound 74 is held at the floor", 3, resident("F", "80", "58", "100"), {kThreeFrames},
     "80 -115"},
    {"without a high bound the amputation is left out", 3, size(resident("F", "80", "60", "100"),
                                                                 {.amputation = "-5.9"}),
     {kThreeFrames}, "95 -0  "},
    {"no row (64.5 rounds to 64): the range with its amputation stays", 3,
     size(resident("F", "80", "64.5", "131"), {.low = "118", .high = "144", .amputation = "-5.9"}),
     {kThreeFrames}, "118-144", "100  "},
    {"medium-only chart, small frame adjusts", 4, size(kWoman, {.frame = "S"}), {kMediumOnly}, "100-124"},
    {"medium-only chart, large frame adjusts", 4, size(kWoman, {.frame = "L"}), {kMediumOnly}, "122-150"},
    {"medium-only chart missing", 4, size(kWoman, {.low = "115", .high = "140"}), {kThreeFrames}, "115-140", "",
     "c:\\qmt\\prog\\wch.4 Weight Chart File NOT FOUND."},
    {"three-frame chart missing", 3, size(kWoman, {.low = "115", .high = "140"}), {kMediumOnly}, "115-140", "",
     "c:\\qmt\\prog\\wchart.4 Weight Chart File NOT FOUND."},
};

// Each case runs twice, as Enter and then Down on the IBW line would: a
// range the record already shows must not change again.
TEST(CalcIBW, RangeByMethodAndCase) {
    // Each case builds its own Calc, so no chart file or record state leaks from one case into
    // another.
    for (const IbwCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Calc calc(c.method);
        for (const ChartFile& f : c.charts) calc.st.write(std::string(kChartFolder) + "\\" + f.name, f.bytes);
        calc.load(c.record);
        const std::string before = calc.host.editorText();
        // Running CalcIBW twice with the same expectation proves the second run, which reads the
        // range the first wrote, writes the same values.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            CalcIBW(calc.s, calc.host);
            EXPECT_EQ(calc.range(), c.range);
            if (!c.percent.empty()) {
                EXPECT_EQ(calc.at(72, 71, 5), c.percent);
            }
            // Dirty is expected at 1 after each run, even when the range does not change.
            EXPECT_EQ(calc.s.Dirty, 1);
        }
        // Nothing else of the record changes.
        std::string others = calc.host.editorText();
        // Copies the two range fields and the %IBW field back from the record as loaded, so any
        // change anywhere else in the text fails the comparison.
        for (const auto& [col, width] : {std::pair{9, 3}, {17, 3}, {71, 5}})
            others.replace(std::size_t(recordOffset(72, col)), std::size_t(width), before.substr(std::size_t(recordOffset(72, col)), std::size_t(width)));
        EXPECT_EQ(others, before);
        const auto texts = calc.host.boxes.texts();
        if (c.message.empty()) {
            EXPECT_TRUE(texts.empty());
        } else {
            // A missing chart shows two boxes; only the first, naming the file, is checked here.
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0], c.message);
        }
    }
}

TEST(CalcIBW, CaretStaysAndEditorIsLeftHiddenForTheCaller) {
    Calc calc(2);
    calc.load(kWoman, 71);
    CalcIBW(calc.s, calc.host);
    EXPECT_EQ(calc.host.selStart(), recordOffset(71, 9));
    EXPECT_TRUE(calc.host.model.frozen());
    EXPECT_EQ(calc.s.IbwLow, 112);
    EXPECT_EQ(calc.s.IbwHigh, 138);
}

// Bounds beyond 16 bits are held at its ends; nothing stops.
TEST(CalcIBW, BoundsHeldAtSixteenBits) {
    // With method 3 and no chart written, the range comes only from the typed fields, which is
    // what GetDemo reads here.
    Calc calc(3);  // no chart: the typed range stays
    calc.load(size(kWoman, {.low = "999999", .high = "-99999"}));
    calc.s.RecText = calc.host.editorText();
    GetDemo(calc.s, calc.host);
    EXPECT_EQ(calc.s.IbwLow, 32767);
    EXPECT_EQ(calc.s.IbwHigh, 0) << "a negative bound is out of range: none";
    // Trace: an amputation of 9999999 pushes the centre to the 32767 limit; a tenth down is
    // 29490.3, shown as 29490, a tenth up goes past the limit and is held at 32767; the fields
    // keep only their first three characters, "294" and "327".
    Calc amp(2);
    amp.load(size(kWoman, {.amputation = "9999999"}));
    CalcIBW(amp.s, amp.host);
    EXPECT_EQ(amp.range(), "294-327");  // centre held at 32767, a tenth either way, cut to three characters
    EXPECT_EQ(amp.s.IbwLow, 29490);
    EXPECT_EQ(amp.s.IbwHigh, 32767);
}

// The size GetDemo is expected to leave in the state for one typed record.
struct DemoCase {
    const char* name;
    Placements record;
    char sex;
    int age;
    float height;
    float weight;
};

const DemoCase kDemoCases[] = {
    {"as typed", resident("m", "78", "70.5", "180"), 'M', 78, 70.5f, 180},
    {"sex neither F nor M", resident("X", "78", "70", "180"), 'F', 78, 70, 180},
    {"age blank", resident("F", "", "70", "180"), 'F', 65, 70, 180},
    {"age 0", resident("F", "0", "70", "180"), 'F', 65, 70, 180},
    {"age 301", resident("F", "301", "70", "180"), 'F', 65, 70, 180},
    {"age 300 stays", resident("F", "300", "70", "180"), 'F', 300, 70, 180},
    {"age 80.5 rounds to even", resident("F", "80.5", "70", "180"), 'F', 80, 70, 180},
    {"height 39", resident("F", "80", "39", "180"), 'F', 80, 65, 180},
    {"height 100", resident("F", "80", "100", "180"), 'F', 80, 65, 180},
    {"height 99 stays", resident("F", "80", "99", "180"), 'F', 80, 99, 180},
    {"height 40 stays", resident("F", "80", "40", "180"), 'F', 80, 40, 180},
    {"weight 35 takes line 4", with(resident("F", "80", "65", "35"), 4, 34, "142.5"), 'F', 80, 65, 142.5f},
    {"weight 35 takes line 4 even when empty", resident("F", "80", "65", "35"), 'F', 80, 65, 0},
    {"weight 40 stays", with(resident("F", "80", "65", "40"), 4, 34, "142"), 'F', 80, 65, 40},
};

// Each case loads its record and copies the editor text into RecText, which GetDemo reads from.
TEST(GetDemo, SizeAndFallbacks) {
    for (const DemoCase& c : kDemoCases) {
        SCOPED_TRACE(c.name);
        Calc calc(2);
        calc.load(c.record);
        calc.s.RecText = calc.host.editorText();
        GetDemo(calc.s, calc.host);
        EXPECT_EQ(calc.s.SexCode, c.sex);
        EXPECT_EQ(calc.s.AgeYears, c.age);
        EXPECT_FLOAT_EQ(calc.s.HeightIn, c.height);
        EXPECT_FLOAT_EQ(calc.s.WeightLb, c.weight);
    }
}

// Midpoint trace: 112 and 138 give 125; 115 and 140 give 127.5, and 150 lb over 127.5 is 117.65,
// shown cut as 117.6. An empty range leaves a midpoint of 100 and the %IBW field as it stood.
TEST(GetDemo, RangeMidpointAndPercent) {
    struct Case {
        const char* name;
        IbwLine line;
        int low, high;
        float mid;
        std::string percent;
    };
    const Case cases[] = {
        {"a range", {.low = "112", .high = "138"}, 112, 138, 125, "120  "},
        {"halves round to even", {.low = "112.5", .high = "137.5"}, 112, 138, 125, "120  "},
        {"an odd span keeps its half", {.low = "115", .high = "140"}, 115, 140, 127.5f, "117.6"},
        // The calculators work from 100 lb, but the %IBW is not the weight
        // against it: it stays as the record holds it.
        {"an empty range is 100, no %IBW", {}, 0, 0, 100, "     "},
        {"an empty range keeps the %IBW standing", {.percent = "118.4"}, 0, 0, 100, "118.4"},
        {"a range replaces the %IBW standing", {.low = "112", .high = "138", .percent = "118.4"}, 112, 138, 125,
         "120  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calc calc(2);
        calc.load(size(kWoman, c.line));
        calc.s.RecText = calc.host.editorText();
        GetDemo(calc.s, calc.host);
        EXPECT_EQ(calc.s.IbwLow, c.low);
        EXPECT_EQ(calc.s.IbwHigh, c.high);
        EXPECT_FLOAT_EQ(calc.s.IbwMid, c.mid);
        // The %IBW is checked in RecText, not in the editor, which GetDemo is expected to leave
        // unchanged.
        EXPECT_EQ(recordField(calc.s.RecText, 72, 71, 5), c.percent);
        // GetDemo leaves the editor to its caller.
        EXPECT_EQ(calc.host.editorText(), recordText(size(kWoman, c.line)));
    }
}

// A chart that is empty or not there gives no range. Where the record holds
// none either, line 72 stays byte for byte as it was through the IBW and the
// requirement calculators, as Enter on the line runs them: no %IBW of the
// weight against a stand-in beside a blank range.
TEST(CalcIBW, NoChartAndNoRangeLeaveTheIbwLine) {
    // The demo's IBW line: blank range, large frame, a %IBW typed long ago.
    const std::string kLine72 =
        "\xb3IBW         -        lb   Frame L\xb3       %AmpUs      Other      %IBW 118.4Wt  \xb3\r\n";
    // The same line with the %IBW field blank, for charts whose case expects no %IBW at all.
    const std::string kBlankPercent =
        "\xb3IBW         -        lb   Frame L\xb3       %AmpUs      Other      %IBW      Wt  \xb3\r\n";
    struct Case {
        const char* name;
        int method;
        std::vector<ChartFile> charts;
        std::string line72;
        std::string box;
    };
    const Case cases[] = {
        {"numeric chart of no byte", 1, {{"wchart4", ""}}, kLine72, "c:\\qmt\\prog\\wchart4 is empty."},
        {"numeric chart of its end mark alone", 1, {{"wchart4", "\x1a"}}, kLine72,
         "c:\\qmt\\prog\\wchart4 is empty."},
        {"numeric chart missing", 1, {}, kLine72, kNoNumeric},
        {"numeric chart missing, no %IBW standing", 1, {}, kBlankPercent, kNoNumeric},
        {"three-frame chart empty", 3, {{"wchart.4", ""}}, kLine72, "c:\\qmt\\prog\\wchart.4 is empty."},
        {"three-frame chart missing", 3, {}, kLine72, "c:\\qmt\\prog\\wchart.4 Weight Chart File NOT FOUND."},
        {"medium-only chart empty", 4, {{"wch.4", ""}}, kBlankPercent, "c:\\qmt\\prog\\wch.4 is empty."},
        {"medium-only chart missing", 4, {}, kLine72, "c:\\qmt\\prog\\wch.4 Weight Chart File NOT FOUND."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each line must be 82 bytes, the 80 characters written into the record plus the line
        // break the comparison includes.
        ASSERT_EQ(c.line72.size(), 82u);
        Calc calc(c.method);
        for (const ChartFile& f : c.charts) calc.st.write(std::string(kChartFolder) + "\\" + f.name, f.bytes);
        calc.load(with(resident("F", "84", "62", "145.0"), 72, 1, c.line72.substr(0, 80)));
        CalcIBW(calc.s, calc.host);
        CalcReq(calc.s, calc.host);
        EXPECT_EQ(recordLine(calc.host.editorText(), 72), c.line72);
        EXPECT_EQ(calc.host.boxes.texts(), std::vector<std::string>{c.box});
    }
}

}  // namespace
}  // namespace ltc::record

namespace ltc::record {
namespace {

using namespace test;

// Reads a demo file from the source tree as raw bytes; a missing file yields an empty string,
// which the caller's check then rejects.
std::string demoFile(const std::string& rel) {
    std::ifstream in(std::string(LTC_SOURCE_DIR) + "/demo/station/" + rel, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The demo's charts by each method for its residents (10234: a woman of 84
// years and 62 inches, medium frame; 10236: 88 years, 64 inches, small frame,
// -5.9 % amputation): the generator's rows, records and bytes as read.
TEST(CalcIBW, DemoCharts) {
    struct Case {
        const char* resident;
        int method;
        std::string range;
        std::string percent;  // 145.0 lb for 10234, 118.5 for 10236
    };
    // Percent traces: 99-121 has a midpoint of 110 and 145.0 / 110 = 131.8; 91-113 gives 102 and
    // 142.1; for 118.5 lb, 92-112 gives 102 and 116.1, and 83-101 gives 92 and 128.8.
    const Case cases[] = {
        {"10234", 2, "99 -121", "131.8"}, {"10234", 3, "99 -121", "131.8"}, {"10234", 4, "99 -121", "131.8"},
        {"10234", 1, "91 -113", "142.1"}, {"10236", 2, "92 -112", "116.1"}, {"10236", 3, "92 -112", "116.1"},
        {"10236", 4, "92 -112", "116.1"}, {"10236", 1, "83 -101", "128.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resident) + " by method " + std::to_string(c.method));
        Calc calc(c.method);
        // All three charts are written for every case, so each method finds its own file and no
        // not-found box is expected.
        for (const char* chart : {"wchart4", "wchart.4", "wch.4"}) {
            const std::string bytes = demoFile(std::string("c/qmt/prog/") + chart);
            ASSERT_FALSE(bytes.empty()) << chart;
            calc.st.write(std::string(kChartFolder) + "\\" + chart, bytes);
        }
        const std::string rec = demoFile(std::string("c/qmt/resdata/data4/") + c.resident + ".~4");
        // 68142 bytes is 831 lines of 82; the size check stops a changed demo record before the
        // whole file is placed in the editor.
        ASSERT_EQ(rec.size(), 68142u);
        calc.host.setEditorText(rec);
        CalcIBW(calc.s, calc.host);
        EXPECT_EQ(calc.range(), c.range);
        EXPECT_EQ(calc.at(72, 71, 5), c.percent);
        EXPECT_TRUE(calc.host.boxes.texts().empty());
    }
}

}  // namespace
}  // namespace ltc::record
