// The tube-feeding calculator on a small formula list: every field it
// writes, for feeding schedules, flushes, parenteral lines and the formula
// numbers and lists it cannot use.
#include "record/entries/TubeFeeding.h"

#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"
#include "record/core/RecordLines.h"

namespace ltc::record {
namespace {

using namespace test;

using Placements = std::multimap<int, std::pair<int, std::string>>;

// A field's expected text, padded to its width.
struct Field {
    // Line and column count from 1. withFields writes the text padded or cut to width, so an empty
    // text blanks the field.
    int line1, col1, width;
    std::string text;
};

// "a op b op c" on an entry line at columns 53, 58, 60, 65 and 67.
Placements amount(int line1, std::string a, std::string op1 = "", std::string b = "", std::string op2 = "",
                  std::string c = "") {
    // Empty parts are skipped, so "60 x 20" leaves columns 65 and 67 untouched.
    Placements p;
    for (auto [col, text] : {std::pair{53, a}, {58, op1}, {60, b}, {65, op2}, {67, c}})
        if (!text.empty()) p.insert({line1, {col, text}});
    return p;
}

// A multimap keeps both entries when two placements share a line.
Placements operator+(Placements a, const Placements& b) {
    a.insert(b.begin(), b.end());
    return a;
}

Placements at(int line1, int col1, std::string text) { return {{line1, {col1, std::move(text)}}}; }

std::vector<Field> operator+(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The intake line: flush by shift, formula by shift, the total.
std::vector<Field> intake(std::string f1, std::string f2, std::string f3, std::string v1, std::string v2,
                          std::string v3, std::string total) {
    return {{596, 17, 4, f1}, {596, 22, 4, f2}, {596, 27, 4, f3}, {596, 38, 4, v1},
            {596, 43, 4, v2}, {596, 48, 4, v3}, {596, 53, 4, total}};
}

// Lines 16-18 and the two volume results.
std::vector<Field> fed(std::string volume, std::string flush, std::string kcal, std::string perKg,
                       std::string protein, std::string water) {
    return {{21, 73, 7, volume}, {22, 73, 7, flush}, {16, 29, 6, kcal},
            {16, 36, 5, perKg},  {17, 29, 6, protein}, {18, 29, 6, water}};
}

// Blank parenteral lines still write their zeros.
const std::vector<Field> kNoParenteral = {{24, 73, 6, "0"}, {25, 73, 6, "0"}, {26, 73, 6, "0"}, {26, 33, 5, "0"}};

// Weight 150, formula 2 (1.2 kcal, 55.5 g protein and 810 ml water per unit in formulaList), 60 x
// 20 = 1200 ml and a 30 x 6 = 180 ml flush. Expected: 1200 x 1.2 = 1440 kcal; 150/2.2 = 68.18 kg
// gives 21.12 per kg; 1.2 x 55.5 = 66.6 protein; 1.2 x 810 + 180 = 1152 water; intake total 1200 +
// 180 = 1380.
const Placements kWorkedExample = at(128, 2, "150") + at(20, 5, "2") + amount(21, "60", "x", "20") +
                                  amount(22, "30", "x", "6");

// typed is what the editor holds, written the fields expected to change, and boxes the messages
// shown, in order.
struct Case {
    const char* name;
    Placements typed;
    std::vector<Field> written;
    // By default a case expects no box and has the formula list on disk.
    std::vector<std::string> boxes = {};
    bool formulaList = true;
};

const std::vector<Case>& cases() {
    // Adding 1000 ml at 10 raises energy by 340 to 1780 and water by 1000 to 2152. A negative rate
    // zeroes the formula part, leaving water at the 180 ml flush, while a negative operand is
    // skipped so 60 x -20 x 20 still gives 1200. Formulas 0 and 1201 give zeros without a box;
    // formula 4, past the list's three, gives one.
    static const std::vector<Case> c = {
        {"60 ml an hour for 20 hours, a 30 ml flush 6 times", kWorkedExample,
         fed("1200", "180", "1440", "21.12", "66.6", "1152") + intake("60", "60", "60", "480", "240", "480", "1380") +
             kNoParenteral},
        {"12 hours: nothing in the evening",
         at(128, 2, "150") + at(20, 5, "2") + amount(21, "60", "x", "12") + amount(22, "30", "x", "6"),
         fed("720", "180", "864", "12.67", "39.96", "763") + intake("60", "60", "60", "360", "0", "360", "900") +
             kNoParenteral},
        {"24 hours: even thirds",
         at(128, 2, "150") + at(20, 5, "2") + amount(21, "60", "x", "24") + amount(22, "30", "x", "6"),
         fed("1440", "180", "1728", "25.34", "79.92", "1346") + intake("60", "60", "60", "480", "480", "480", "1620") +
             kNoParenteral},
        {"5 hours: even thirds",
         at(128, 2, "150") + at(20, 5, "2") + amount(21, "60", "x", "5") + amount(22, "30", "x", "6"),
         fed("300", "180", "360", "5.28", "16.65", "423") + intake("60", "60", "60", "100", "100", "100", "480") +
             kNoParenteral},
        {"round the clock, a flush of two terms, 132 lb",
         at(128, 2, "132") + at(20, 5, "3") + amount(21, "75", "x", "24") + amount(22, "60", "x", "4", "+", "100"),
         fed("1800", "340", "2700", "45", "121.6", "1715") +
             intake("113", "113", "113", "600", "600", "600", "2140") + kNoParenteral},
        {"parenteral nutrition only, 154 lb",
         at(128, 2, "154") + amount(24, "1000") + at(24, 48, "10%") + amount(25, "500", "x", "2") + at(25, 48, "5") +
             amount(26, "250") + at(26, 48, " 20%"),
         {{16, 29, 6, "990"}, {16, 36, 5, "14.14"}, {17, 29, 6, "50"}, {18, 29, 6, "1000"},
          {24, 73, 6, "100"}, {25, 73, 6, "50"}, {26, 73, 6, "50"}, {26, 33, 5, "1000"}}},
        {"formula and 1000 ml of 10 percent dextrose", kWorkedExample + amount(24, "1000") + at(24, 48, "10"),
         fed("1200", "180", "1780", "26.10", "66.6", "2152") + intake("60", "60", "60", "480", "240", "480", "1380") +
             std::vector<Field>{{24, 73, 6, "100"}, {25, 73, 6, "0"}, {26, 73, 6, "0"}, {26, 33, 5, "1000"}}},
        {"column 57 taken: the intake line is kept", kWorkedExample + at(596, 57, "*"),
         fed("1200", "180", "1440", "21.12", "66.6", "1152") + kNoParenteral},
        {"formula 0: the parenteral part only", kWorkedExample + at(20, 5, "0   "),
         std::vector<Field>{{16, 29, 6, "0"}, {16, 36, 5, "0"}, {17, 29, 6, "0"}, {18, 29, 6, "0"}} + kNoParenteral},
        {"formula 1201: the parenteral part only", kWorkedExample + at(20, 5, "1201"),
         std::vector<Field>{{16, 29, 6, "0"}, {16, 36, 5, "0"}, {17, 29, 6, "0"}, {18, 29, 6, "0"}} + kNoParenteral},
        {"a division by 0 keeps the amount so far",
         at(128, 2, "150") + at(20, 5, "2") + amount(21, "60", "/", "0", "x", "20") + amount(22, "30", "x", "6"),
         fed("1200", "180", "1440", "21.12", "66.6", "1152") + intake("60", "60", "60", "400", "400", "400", "1380") +
             kNoParenteral},
        {"no weight on record: no energy per kg", kWorkedExample + at(128, 2, "     ") + at(16, 36, "99.99"),
         fed("1200", "180", "1440", "", "66.6", "1152") + intake("60", "60", "60", "480", "240", "480", "1380") +
             kNoParenteral},
        {"a weight below 1 lb is none", kWorkedExample + at(128, 2, ".5   "),
         fed("1200", "180", "1440", "", "66.6", "1152") + intake("60", "60", "60", "480", "240", "480", "1380") +
             kNoParenteral},
        {"a negative rate is out of range: no formula volume",
         at(128, 2, "150") + at(20, 5, "2") + amount(21, "-60", "x", "20") + amount(22, "30", "x", "6"),
         fed("0", "180", "0", "0", "0", "180") + intake("60", "60", "60", "0", "0", "0", "180") + kNoParenteral},
        {"a negative operand is ignored, and a line below nothing gives none",
         at(128, 2, "150") + at(20, 5, "2") + amount(21, "60", "x", "-20", "x", "20") + amount(22, "30", "-", "99"),
         fed("1200", "0", "1440", "21.12", "66.6", "972") + intake("0", "0", "0", "400", "400", "400", "1200") +
             kNoParenteral},
        {"a negative parenteral volume is none", kWorkedExample + amount(24, "-999") + at(24, 48, "10"),
         fed("1200", "180", "1440", "21.12", "66.6", "1152") + intake("60", "60", "60", "480", "240", "480", "1380") +
             kNoParenteral},
        {"no formula list: said, and the formula part left out",
         kWorkedExample,
         std::vector<Field>{{16, 29, 6, "0"}, {16, 36, 5, "0"}, {17, 29, 6, "0"}, {18, 29, 6, "0"}} + kNoParenteral,
         {"c:\\qmt\\ref\\drovik Formula File NOT FOUND."}, false},
        {"a formula past the list's end: said, and the formula part left out",
         kWorkedExample + at(20, 5, "4"),
         std::vector<Field>{{16, 29, 6, "0"}, {16, 36, 5, "0"}, {17, 29, 6, "0"}, {18, 29, 6, "0"}} + kNoParenteral,
         {"Formula 4 NOT FOUND in c:\\qmt\\ref\\drovik."}},
    };
    return c;
}

// Four heading records, then formulas 1-3 at columns 33, 38 and 56.
std::string formulaList() {
    // Each record is 180 wide and the four headings come first, so formula n is record n+4.
    std::string out;
    for (const char* head : {"FORMULAS", "", "Name   kcal/ml  g/l  ml/l", ""}) out += ltc::test::record(head, 180);
    for (auto [kcal, protein, water] : {std::tuple{"1.0", "40", "840"}, {"1.2", "55.5", "810"}, {"1.5", "67.6", "764"}})
        out += ltc::test::record(put(put(put("FORMULA", 33, kcal), 38, protein), 56, water), 180);
    return out;
}

// Overwrites only the listed fields, so every other byte must come out as typed.
std::string withFields(std::string text, const std::vector<Field>& fields) {
    for (const Field& f : fields)
        text.replace(std::size_t(recordOffset(f.line1, f.col1)), std::size_t(f.width), padCut(f.text, std::size_t(f.width)));
    return text;
}

TEST(CalcTF, EveryWrittenField) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        // Only listed cases write the file; the no-list case relies on its absence for its box.
        if (c.formulaList) st.write("c:\\qmt\\ref\\drovik", formulaList());
        RecordState s = entryState();
        s.CurLine = 20;  // as rfline notes a caret on line 21
        ScriptedRecordHost host;
        const std::string typed = recordText(c.typed);
        host.setEditorText(typed);

        CalcTF(s, host);

        // The whole record is compared, so a field written outside the case's list fails the case.
        expectSameLines(host.editorText(), withFields(typed, c.written));
        EXPECT_EQ(host.boxes.texts(), c.boxes);
        // Dirty is set in every case, including those that write only zeros or show a box.
        EXPECT_EQ(s.Dirty, 1);
        EXPECT_EQ(host.selStart(), recordOffset(22, 10));  // the line below Enter's, column 10
        EXPECT_EQ(s.CurLine, 22);
        // The editor model must be unfrozen when CalcTF returns, whichever path it took.
        EXPECT_FALSE(host.model.frozen());
    }
}

}  // namespace
}  // namespace ltc::record
