// The last assessment dates and the RAP settings, on a loaded record and a
// station's setup folder.
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/RecordFile.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "record/entries/LastDates.h"
#include "record/entries/PickList.h"
#include "record/entries/RapSettings.h"

namespace ltc::record {
namespace {

using namespace test;

class DatesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        std::string t = host.editorText();
        t = withField(t, 36, 56, "10-05-26");  // ST
        t = withField(t, 37, 56, "09-30-26");  // OT
        t = withField(t, 37, 36, "09-14-26");  // PT
        t = withField(t, 36, 36, "  -  -  ");  // Hospice
        t = withField(t, 36, 10, "11-20-26");  // Care Plan
        t = withField(t, 36, 65, "12-01-26");  // the medication date, not the dialog's
        host.model.setText(t);
        // This caret position is what SaveDt must restore, even after the window's caret moves.
        host.setSelStart(recordOffset(150, 5));
        s.Dirty = 0;
    }
    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host;
};

TEST_F(DatesFixture, TheFiveFieldsBothWays) {
    LastDates d(s, host);
    // loadDt hands the fields back in the order ST, OT, PT, Hospice, Care Plan, as laid out in
    // SetUp.
    DateBoxes boxes = d.loadDt();
    EXPECT_EQ(boxes, (DateBoxes{"10-05-26", "09-30-26", "09-14-26", "  -  -  ", "11-20-26"}));

    const std::string before = host.editorText();
    // The boxes test the edge cases: a seven-character date is padded with a blank, and an empty
    // box blanks its eight-character field.
    boxes = {"01-02-26", "03-04-26", "05-06-2", "", "07-08-26"};
    // The main window goes on meanwhile: its caret moves, line 80 is typed.
    host.model.setText(withField(host.editorText(), 80, 11, "typed"));
    host.setSelStart(10);
    d.SaveDt(boxes);
    // The expected text starts from the text as it was at opening but keeps the line typed
    // meanwhile. SaveDt must change only the five fields of the current text.
    std::string expected = withField(before, 80, 11, "typed");
    expected = withField(expected, 36, 56, "01-02-26");
    expected = withField(expected, 37, 56, "03-04-26");
    expected = withField(expected, 37, 36, "05-06-2 ");  // seven characters and a blank
    expected = withField(expected, 36, 36, "        ");  // an empty box blanks its field
    expected = withField(expected, 36, 10, "07-08-26");
    EXPECT_EQ(host.editorText(), expected);
    EXPECT_EQ(recordField(host.editorText(), 36, 65, 8), "12-01-26");
    EXPECT_EQ(host.selStart(), recordOffset(150, 5));  // where it was at opening
    EXPECT_EQ(s.Dirty, 1);
    EXPECT_FALSE(d.isOpen());
}

// Saving exactly what was loaded must leave the text unchanged and Dirty at 0.
TEST_F(DatesFixture, OkWithoutAChangeLeavesTheRecordUnmarked) {
    LastDates d(s, host);
    const std::string before = host.editorText();
    d.SaveDt(d.loadDt());
    EXPECT_EQ(host.editorText(), before);
    EXPECT_EQ(s.Dirty, 0);
    EXPECT_EQ(host.selStart(), recordOffset(150, 5));
}

// Each case opens the dialog on a full record, or on one cut short, and then changes the state
// before saving. A write would show because every box holds a date.
TEST_F(DatesFixture, NothingWrittenForAnotherResidentOrAReadOnlyRecordOrAShortText) {
    struct Case {
        const char* name;
        std::function<void(RecordState&, ScriptedRecordHost&)> change;
        bool openedOnShortText;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"another resident", [](RecordState& s, ScriptedRecordHost&) { s.setup.ResId = "10236"; }, false,
         {kAnotherResident}},
        {"read and print only", [](RecordState& s, ScriptedRecordHost&) { s.ReadOnly = true; }, false, {}},
        {"a text without line 37", {}, true, {}},
    };
    const std::string full = host.editorText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text and the dialog recorder are reset in each case, because the fixture's state is
        // shared by all the cases in the loop.
        host.model.setText(full);
        host.boxes = ActingDialogs();
        if (c.openedOnShortText) host.model.setText(host.editorText().substr(0, 36 * 82));
        LastDates d(s, host);
        DateBoxes boxes = d.loadDt();
        if (c.openedOnShortText) {
            EXPECT_EQ(boxes, DateBoxes{});
        }
        boxes.fill("01-01-01");
        if (c.change) c.change(s, host);
        const std::string before = host.editorText();
        d.SaveDt(boxes);
        EXPECT_EQ(host.editorText(), before);
        EXPECT_EQ(s.Dirty, 0);
        // Only the other-resident case shows a box, kAnotherResident; a read-only or short record
        // is left without a word.
        EXPECT_EQ(host.boxes.texts(), c.boxes);
        // Puts back the read-only flag and the resident id that the cases change, ready for the
        // next case.
        s.ReadOnly = false;
        s.setup.ResId = "10234";
    }
}

// ---- RAP settings ----

const char* const kGetrap = "c:\\qmt\\prog\\setup\\getrap.4";
const char* const kWinrap = "c:\\qmt\\prog\\setup\\winrap.4";

// Prepares the station with setfac only; the RAP settings need no loaded record.
class RapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    }
    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host;
};

// getrap.4 takes the typed text in characters 1 to 5 and keeps the rest. An empty type keeps its
// old character 5. winrap.4 takes the values rewritten as numbers, where a half rounds to even:
// ".5" becomes 0, and an empty type becomes 0.
TEST_F(RapFixture, BoxesToTheSettingsAndTheRequest) {
    struct Case {
        const char* name;
        RapBoxes boxes;
        const char* getrap;  // characters 1-5 after an old "0913Y"
        const char* winrap;  // characters 1-5
    };
    const Case cases[] = {
        {"one digit", {"7", "14", "1"}, "7 141", "7 141"},
        {"a blank then a digit", {" 7", "14", "2"}, " 7142", "7 142"},
        {"a digit and a point", {"2.", "12", "3"}, "2.123", "2 123"},
        {"an empty type keeps character 5", {"1", "99", ""}, "1 99Y", "1 990"},
        {"a blank type", {"10", "20", " "}, "1020 ", "10200"},
        {"a point and five: half to even", {".5", "1.", "1"}, ".51.1", "0 1 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A 100-byte old file, so the check can see that every byte after character 5 stays as it
        // was.
        const std::string oldGetrap = "0913Y" + std::string(90, 'k') + "tail!";
        st.write(kGetrap, oldGetrap);
        st.write(kWinrap, "12345wxyz!");
        // Every case here is accepted: a refusal whose box is None converts to false.
        EXPECT_FALSE(checkRapBoxes(c.boxes));
        ASSERT_TRUE(PutGr(s, c.boxes, host.dialogs()));
        ASSERT_TRUE(writeWinrap(s, c.boxes, host.dialogs()));
        const std::string g = st.read(kGetrap);
        EXPECT_EQ(g.substr(0, 5), std::string(c.getrap).substr(0, 5));
        EXPECT_EQ(g.substr(5), oldGetrap.substr(5));
        EXPECT_EQ(st.read(kWinrap), std::string(c.winrap) + "wxyz!");
    }
}

TEST_F(RapFixture, NewFilesHoldBlanksBeyondTheirFieldsAndNoLineEnd) {
    // An empty file in the setup folder makes sure the folder exists while getrap.4 does not.
    st.write("c:\\qmt\\prog\\setup\\other.4", "");
    ASSERT_FALSE(st.exists(kGetrap));
    RapBoxes boxes{"old", "value", "x"};
    // With no getrap.4, GetRap empties the begin and end boxes and leaves the type box as it was.
    GetRap(s, boxes);
    EXPECT_EQ(boxes.begin, "");
    EXPECT_EQ(boxes.end, "");
    EXPECT_EQ(boxes.type, "x");  // the type box keeps its text
    ASSERT_TRUE(PutGr(s, {"3", "8", "2"}, host.dialogs()));
    // New files are padded with blanks to 100 bytes for getrap.4 and 10 bytes for winrap.4, with
    // no line end.
    EXPECT_EQ(st.read(kGetrap), "3 8 2" + std::string(95, ' '));
    ASSERT_TRUE(writeWinrap(s, {"3", "8", "2"}, host.dialogs()));
    EXPECT_EQ(st.read(kWinrap), "3 8 2     ");

    // Reading the new getrap.4 back gives the two-character begin and end fields with their
    // blanks.
    GetRap(s, boxes);
    EXPECT_EQ(boxes.begin, "3 ");
    EXPECT_EQ(boxes.end, "8 ");
    EXPECT_EQ(boxes.type, "2");
}

TEST_F(RapFixture, RefusedBoxes) {
    struct Case {
        RapBoxes boxes;
        RapBox refused;
    };
    // Begin and end must hold a number that is not negative: empty, blank, a lone point, two
    // points or a letter are refused. The type must be a single digit or empty. " 1", "2." and "9"
    // pass.
    const Case cases[] = {
        {{"-5", "10", "1"}, RapBox::Begin}, {{"", "10", "1"}, RapBox::Begin},  {{"  ", "10", "1"}, RapBox::Begin},
        {{".", "10", "1"}, RapBox::Begin},  {{"1", "..", "1"}, RapBox::End},   {{"1", "a", "1"}, RapBox::End},
        {{"1", "2", "x"}, RapBox::Type},    {{"1", "2", "-"}, RapBox::Type},   {{"1", "2", ""}, RapBox::None},
        {{" 1", "2.", "9"}, RapBox::None},
    };
    for (const auto& c : cases) {
        const RapRefusal r = checkRapBoxes(c.boxes);
        EXPECT_EQ(r.box, c.refused) << c.boxes.begin << "|" << c.boxes.end << "|" << c.boxes.type;
        // A refused type has its own message, while both number boxes share one.
        if (c.refused == RapBox::Type) {
            EXPECT_STREQ(r.message, kRapTypeRefused);
        } else if (c.refused != RapBox::None) {
            EXPECT_STREQ(r.message, kRapNumbersRefused);
        }
    }
}

}  // namespace
}  // namespace ltc::record
