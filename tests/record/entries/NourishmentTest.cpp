// The nourishment lines 50-70: the bracket commands and date stamps of
// Enter, the five copy buttons and Alt+1 / Alt+3.
#include "record/entries/Nourishment.h"

#include <gtest/gtest.h>

#include "EntryStation.h"

namespace ltc::record {
namespace {

using namespace test;

// One expected field after an action: the 1-based record line and column where the text must be
// found. The width compared is the text's own length.
struct Want {
    int line, col;
    std::string text;
};

// Adds two helpers on top of EntryStation's shared state s and host. enter presses Return through
// KeyDown, and check compares a list of expected fields against the record.
class Nourishment : public EntryStation {
protected:
    // Sets both the caret offset and CurLine before the key, with a one-character selection under
    // the caret. The column passed is only where the caret rests.
    void enter(int line1, int col1) {
        host.setSelStart(int(recordOffset(line1, col1)));
        host.setSelLength(1);
        s.CurLine = line1;
        int k = vbKeyReturn, sh = 0;
        KeyDown(s, host, k, sh);
    }
    // Each mismatch is reported with its line and column, so a failing case shows which field
    // differs.
    void check(const std::vector<Want>& wants) {
        for (const Want& w : wants)
            EXPECT_EQ(fieldOf(w.line, w.col, int(w.text.size())), w.text) << "line " << w.line << " col " << w.col;
    }
};

// Pads t with n spaces and then cuts the result to exactly n characters, so a longer t is
// truncated. For example, pad("Milk", 6) gives "Milk  ".
std::string pad(const std::string& t, std::size_t n) { return (t + std::string(n, ' ')).substr(0, n); }

// The clock stands at 12-15-26 unless a case sets another.
const std::string kDec = "D-15-26";

// One Enter press: the fields placed beforehand, the line pressed, and the fields expected
// afterwards. The clock defaults to the date that kDec shows.
struct PassCase {
    const char* name;
    Placements record;
    int line;  // where Enter is pressed
    std::vector<Want> want;
    DateTime clock{2026, 12, 15, 9, 30, 0};
};

// In the expected values, column 35 holds a left item's date stamp and column 73 a right one's,
// with the month as a single character. Blank stamps are written as seven spaces.
const PassCase kPassCases[] = {
    {"]bls in lower case copies block B to L and S",
     {{50, {2, "Milk 4oz"}}, {50, {20, "]bls"}}, {55, {2, "Cookies"}}},
     50,
     {{50, 2, pad("Milk 4oz", 32)},
      {58, 1, recordField(recordText({{50, {2, "Milk 4oz"}}}), 50, 1, 33)},
      {63, 2, pad("Cookies", 32)},
      {65, 2, pad("Milk 4oz", 32)},
      {70, 2, pad("Cookies", 32)},
      {58, 35, kDec},
      {65, 35, "       "}}},
    {"]3 copies line 52's left item",
     {{52, {2, "Juice 4oz"}}, {60, {2, "]3"}}},
     60,
     {{60, 2, pad("Juice 4oz", 32)}, {60, 35, kDec}}},
    {"]12 and two blanks copies slot 1 to slot 2 only",
     {{50, {43, "]12  "}}, {50, {50, "Shake"}}, {51, {43, "Pudding"}}},
     50,
     {{50, 43, pad("       Shake", 30)},
      {54, 43, pad("       Shake", 30)},
      {55, 43, pad("Pudding", 30)},
      {61, 43, std::string(30, ' ')}}},
    {"]123H copies slot 1 to slots 2, 3 and H",
     {{50, {43, "]123H"}}, {50, {50, "Shake"}}, {51, {43, "Pudding"}}, {52, {43, "Broth"}}},
     52,
     {{54, 43, pad("       Shake", 30)},
      {55, 43, pad("Pudding", 30)},
      {57, 43, pad("       Shake", 30)},
      {59, 43, pad("Broth", 30)},
      {61, 43, pad("       Shake", 30)},
      {63, 43, pad("Broth", 30)}}},
    {"a [ in the line stops its command",
     {{50, {2, "Milk"}}, {55, {2, "[note]1"}}},
     55,
     {{55, 2, pad("[note]1", 32)}}},
    {"a number pointing past line 70 leaves the ] in place",
     {{60, {2, "]99"}}},
     60,
     {{60, 2, pad("]99", 32)}}},
    {"a new item is dated, a dated one keeps its date",
     {{52, {2, "Ice cream"}}, {53, {2, "Sherbet"}}, {53, {35, "5-01-26"}}},
     52,
     {{52, 35, kDec}, {53, 35, "5-01-26"}}},
    {"a cleared item loses its date",
     {{54, {35, "5-01-26"}}, {54, {73, "5-01-26"}}},
     54,
     {{54, 35, "       "}, {54, 73, "       "}}},
    {"lines 64-70 are not dated",
     {{66, {2, "Crackers"}}, {66, {43, "Ensure"}}},
     66,
     {{66, 35, "       "}, {66, 73, "       "}}},
    {"a right item in columns 69-72 only counts as none",
     {{51, {69, "abcd"}}, {51, {73, "5-01-26"}}, {53, {69, "wxyz"}}},
     51,
     {{51, 73, "       "}, {53, 73, "       "}}},
    {"a right item is dated in columns 73-79",
     {{57, {43, "Yogurt"}}},
     57,
     {{57, 73, kDec}}},
    {"October shows O",
     {{50, {2, "Milk"}}},
     50,
     {{50, 35, "O-03-26"}},
     {2026, 10, 3, 8, 0, 0}},
    {"September shows its digit",
     {{50, {2, "Milk"}}},
     50,
     {{50, 35, "9-30-26"}},
     {2026, 9, 30, 8, 0, 0}},
};

// Each case starts from a fresh RecordState and the case's clock, then presses Enter at column 11
// of the case's line.
TEST_F(Nourishment, EnterRunsTheBracketCommandsAndDates) {
    for (const PassCase& c : kPassCases) {
        SCOPED_TRACE(c.name);
        s = RecordState{};
        host.clock = c.clock;
        open(recordText(c.record));
        enter(c.line, 11);
        check(c.want);
        // A copy or stamp followed by Esc is saved; an Enter that changed nothing marks nothing.
        EXPECT_EQ(s.Dirty, text() != recordText(c.record) ? 1 : 0);
        // Dividing the caret offset by kLineLength and adding 1 gives the caret's 1-based line,
        // which must be one below the line pressed.
        EXPECT_EQ(host.selStart() / kLineLength + 1, c.line + 1) << "Enter then moves on a line";
    }
}

// A dated item with nothing to copy must leave the record byte for byte as it was, with Dirty
// still 0.
TEST_F(Nourishment, NothingToDoLeavesTheRecordUnchanged) {
    const std::string record = recordText({{52, {2, "Milk"}}, {52, {35, "5-01-26"}}});
    open(record);
    enter(52, 11);
    EXPECT_EQ(text(), record);
    EXPECT_EQ(s.Dirty, 0);
}

const Placements kItems = {{50, {2, "Milk"}},  {51, {2, "Toast"}},   {55, {2, "Cookies"}}, {58, {2, "Soup"}},
                           {63, {2, "Pie"}},   {50, {43, "Shake"}},  {51, {43, "Pudding"}}, {52, {43, "Broth"}}};

// The function under test is called directly with the state and the host, the same way for buttons
// and Alt keys.
struct ButtonCase {
    const char* name;
    void (*click)(RecordState&, RecordHost&);
    std::vector<Want> want;
};

const ButtonCase kButtonCases[] = {
    {"&BLS", Command43_Click,
     {{58, 2, pad("Milk", 32)}, {60, 2, pad("", 32)}, {63, 2, pad("Cookies", 32)}, {65, 2, pad("Milk", 32)},
      {70, 2, pad("Cookies", 32)}, {54, 43, pad("", 30)}}},
    {"L&S", Command44_Click, {{65, 2, pad("Soup", 32)}, {70, 2, pad("Pie", 32)}, {58, 2, pad("Soup", 32)}}},
    {"&12h", Command45_Click,
     {{54, 43, pad("Shake", 30)}, {55, 43, pad("Pudding", 30)}, {57, 43, pad("", 30)}, {61, 43, pad("Shake", 30)},
      {63, 43, pad("Broth", 30)}}},
    {"1&3h", Command46_Click,
     {{54, 43, pad("", 30)}, {57, 43, pad("Shake", 30)}, {59, 43, pad("Broth", 30)}, {62, 43, pad("Pudding", 30)}}},
    {"1&h", Command47_Click, {{57, 43, pad("", 30)}, {54, 43, pad("", 30)}, {61, 43, pad("Shake", 30)}}},
    {"Alt+1", Nour12H, {{54, 43, pad("Shake", 30)}, {61, 43, pad("Shake", 30)}}},
    {"Alt+3", Nour13H, {{57, 43, pad("Shake", 30)}, {61, 43, pad("Shake", 30)}}},
};

TEST_F(Nourishment, TheButtonsCopyTheirGroups) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        s = RecordState{};
        open(recordText(kItems));
        host.setSelStart(int(recordOffset(30, 11)));
        c.click(s, host);
        check(c.want);
        EXPECT_EQ(fieldOf(50, 35, 7), "       ") << "a button dates nothing";
        EXPECT_EQ(host.selStart(), recordOffset(30, 11));
        EXPECT_EQ(s.NourMode, "");
        EXPECT_EQ(s.LoadState, kCaretPlaced);
        EXPECT_EQ(s.Dirty, 1);
    }
}

TEST_F(Nourishment, AltDigitsPressTheSlotButtons) {
    open(recordText(kItems));
    host.setSelStart(int(recordOffset(30, 11)));
    int k = vbKey1, sh = vbAltMask;
    KeyDown(s, host, k, sh);
    EXPECT_EQ(fieldOf(54, 43, 5), "Shake");
    EXPECT_EQ(fieldOf(61, 43, 5), "Shake");
    EXPECT_EQ(fieldOf(57, 43, 5), "     ");
}

TEST_F(Nourishment, EnterAfterAButtonRunsThePassNotTheButtonsCopy) {
    open(recordText(kItems));
    host.setSelStart(int(recordOffset(60, 11)));
    Command44_Click(s, host);
    std::string t = text();
    setRecordField(t, 58, 2, 4, "Stew");
    host.setEditorText(t);
    enter(60, 11);
    EXPECT_EQ(fieldOf(65, 2, 4), "Soup");
    EXPECT_EQ(fieldOf(58, 35, 7), kDec);
}

}  // namespace
}  // namespace ltc::record
