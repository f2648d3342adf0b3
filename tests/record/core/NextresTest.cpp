#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/Roster.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

const char* const kRoster = "c:\\qmt\\roster\\sfl1.4";

// Setup record 1: facility 4, one unit, 43 slots, the unit, roster position
// and resident given.
std::string record1(int unit, int rosRec, const std::string& id) {
    return put(put(put(put(put("4  1 ", 6, "43"), 8, std::to_string(unit)), 10, std::to_string(rosRec)), 14, "2 "), 16,
               id);
}

// The setup file with record 1 and the unit's last position set.
std::string setupWith(int unit, int rosRec, const std::string& id, int unitLast) {
    SetupOptions o;
    o.record1 = record1(unit, rosRec, id);
    std::string bytes = setupFile(o);
    bytes.replace(4 * 32, 30, padCut(std::to_string(unitLast), 30));
    return bytes;
}

std::string rosterOf(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += put(put(std::string(120, '-'), 33, (id + "       ").substr(0, 7)), 1, "  ") + "\r\n";
    return out;
}

// A resident's record: the standard one under another name.
std::string residentRecord(const std::string& name) {
    std::string r = standardRecord();
    r.replace(std::size_t(recordOffset(2, 15)), 25, padCut(name, 25));
    return r;
}

struct Case {
    const char* name;
    int rosRec;
    std::string resId;
    int unit = 1;
    int unitLast = 12;
    std::vector<std::string> roster;  // positions from 1; empty vector: no roster at all
    std::vector<std::string> withRecord;
    int direction;
    int rosRecAfter;            // 0: nobody found, nothing changes
    std::string resIdAfter;
    std::string record1After;   // columns 1-22 of setup record 1 afterwards
};

std::vector<Case> cases() {
    std::vector<std::string> big(120, "");
    big[99] = "10300";  // position 100
    return {
        {"the next position with a record", 3, "10234", 1, 12, {"10230", "", "10234", "10235"}, {"10235"}, +1, 4,
         "10235", "4  1 431 4   2 10235  "},
        {"empty positions and an id without a record file are passed over", 3, "10234", 1, 12,
         {"10230", "", "10234", "", "10299", "", "10236"}, {"10236"}, +1, 7, "10236", "4  1 431 7   2 10236  "},
        {"the previous one", 3, "10234", 1, 12, {"10230", "", "10234"}, {"10230"}, -1, 1, "10230",
         "4  1 431 1   2 10230  "},
        {"from 4 back past two empty positions and one without a record file", 4, "10234", 1, 12,
         {"10230", "", "", "10234"}, {}, -1, 0, "", ""},
        {"the unit's last position", 12, "10234", 1, 12,
         {"", "", "", "", "", "", "", "", "", "", "", "10234", "10235"}, {"10235"}, +1, 0, "", ""},
        {"the first position backward", 1, "10234", 1, 12, {"10234", "10235"}, {"10235"}, -1, 0, "", ""},
        {"an id of three characters and blanks", 3, "10234", 1, 12, {"", "", "10234", "123    "}, {"123"}, +1, 4,
         "123", "4  1 431 4   2 123    "},
        {"an id with a blank inside is cut there", 3, "10234", 1, 12, {"", "", "10234", "12 3456"}, {"12"}, +1, 4,
         "12", "4  1 431 4   2 12     "},
        {"two-digit positions", 9, "10234", 1, 12,
         {"", "", "", "", "", "", "", "", "10234", "", "10237"}, {"10237"}, +1, 11, "10237", "4  1 431 11  2 10237  "},
        {"positions past the roster's end are empty", 3, "10234", 1, 12, {"", "", "10234", ""}, {}, +1, 0, "", ""},
        {"no roster", 3, "10234", 1, 12, {}, {"10235"}, +1, 0, "", ""},
        {"a unit outside the unit table", 3, "10234", 2, 12, {"", "", "10234", "10235"}, {"10235"}, +1, 0, "", ""},
        {"positions above 99 are never taken", 99, "10234", 1, 120, big, {"10300"}, +1, 0, "", ""},
    };
}

TEST(Nextres, RostersAndTheHandover) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        const std::string setupBefore = setupWith(c.unit, c.rosRec, c.resId, c.unitLast);
        st.write(kSetupPath, setupBefore);
        if (!c.roster.empty()) {
            std::vector<std::string> ids = c.roster;
            if (c.name == std::string("positions above 99 are never taken")) ids[98] = "10234";
            st.write(kRoster, rosterOf(ids));
        }
        for (const auto& id : c.withRecord) st.write(recordPath(id), residentRecord("Resident " + id));

        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        host.setSelStart(int(recordOffset(5, 2)));  // a line without a section command
        EXPECT_EQ(residentSwitch(s, host, c.direction), SwitchOutcome::Done);

        if (c.rosRecAfter == 0) {
            EXPECT_EQ(st.read(kSetupPath), setupBefore);
            EXPECT_EQ(s.setup.RosRec, c.rosRec);
            EXPECT_EQ(s.ResId(), c.resId);
            EXPECT_EQ(host.editorText(), standardRecord());
        } else {
            const std::string after = st.read(kSetupPath);
            EXPECT_EQ(after.substr(0, 22), c.record1After);
            EXPECT_EQ(after.substr(22), setupBefore.substr(22));
            EXPECT_EQ(s.setup.RosRec, c.rosRecAfter);
            EXPECT_EQ(s.ResId(), c.resIdAfter);
            EXPECT_EQ(s.RecPath, recordPath(c.resIdAfter));
            EXPECT_EQ(host.editorText(), residentRecord("Resident " + c.resIdAfter));
            EXPECT_NE(host.caption.find("Resident " + c.resIdAfter + " [" + c.resIdAfter + "]"), std::string::npos)
                << host.caption;
        }
        EXPECT_TRUE(host.boxes.texts().empty());
        EXPECT_FALSE(host.model.frozen());  // the editor shows again
        EXPECT_EQ(s.NoCaret, 0);
    }
}

TEST(Nextres, SectionCommandByTheCaretLineBeforeTheSwitch) {
    const std::pair<long, const char*> kLines[] = {
        {5, ""},          {49, ""},          {50, "F9=Likes"},  {70, "F9=Likes"},   {71, ""},
        {72, "F2=Wgts"},  {100, "F2=Wgts"},  {126, "F2=Wgts"},  {127, ""},          {130, "F4=Labs"},
        {150, "F4=Labs"}, {151, ""},         {256, ""},         {257, "F8=Restrv"}, {261, "F8=Restrv"},
        {262, ""},        {264, "F5=Skin"},  {330, "F5=Skin"},  {331, ""},          {333, "F11=Vital"},
        {350, "F11=Vital"}, {394, "F11=Vital"}, {395, ""},     {598, "F10=Meals"}, {724, "F10=Meals"},
        {725, ""},
    };
    for (const auto& [line, command] : kLines) EXPECT_EQ(sectionCommandAfterSwitch(line), command) << line;
}

// After the switch the caret goes into the new record's section the caret
// was in: the first free entry line of the weights or the vital signs.
TEST(Nextres, TheSectionCommandRunsOnTheNewRecord) {
    struct Case {
        long savLine;
        long caretLine;      // where the caret ends; 0: no section command moved it
        const char* button;  // the jump button turned white, or ""
    };
    const Case kCases[] = {{100, 79, "Command2"}, {350, 338, ""}, {5, 0, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.savLine);
        FixtureStation st;
        layStation(st);
        st.write(kRoster, rosterOf({"", "", "10234", "10235"}));
        // The next resident's weights and vital signs are in use up to 78 and 337.
        std::string next = residentRecord("Second Resident");
        for (int n : {75, 76, 77, 78, 335, 336, 337}) next.replace(std::size_t(recordOffset(n, 11)), 5, "12345");
        st.write(recordPath("10235"), next);
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        host.setSelStart(int(recordOffset(int(c.savLine), 2)));
        EXPECT_EQ(residentSwitch(s, host, +1), SwitchOutcome::Done);
        ASSERT_EQ(s.ResId(), "10235");
        EXPECT_EQ(s.SavLine, c.savLine);
        if (c.caretLine) {
            EXPECT_EQ(host.selStart(), recordOffset(int(c.caretLine), 2));
            EXPECT_EQ(s.CurLine, c.caretLine);
        } else {
            EXPECT_NE(host.selStart() / 82 + 1, 79);
        }
        EXPECT_EQ(host.buttonColors.count("Command2"), std::string(c.button).empty() ? 0u : 1u);
        EXPECT_FALSE(host.model.frozen());
        EXPECT_EQ(host.editorText(), next);  // no entry date is set in this station
    }
}

// 10234 at position 3 (as the setup file says) and 10235 at 4.
class TwoResidents : public ::testing::Test {
protected:
    void SetUp() override {
        st.addDrive('a');
        layStation(st);
        st.write(kRoster, rosterOf({"", "", "10234", "10235"}));
        st.write(recordPath("10235"), residentRecord("Second Resident"));
    }
    // The program's start: the station read, the record loaded.
    void start() {
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    }
    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host;
};

// The key itself: Ctrl+Right saves the changed record first, moves on, and
// the key goes on to the editor.
TEST_F(TwoResidents, CtrlRightSavesMovesAndPassesTheKeyOn) {
    start();
    std::string text = host.editorText();
    text.replace(std::size_t(recordOffset(61, 11)), 4, "seen");
    host.model.setText(text);
    s.Dirty = 1;
    host.setSelStart(int(recordOffset(100, 2)));
    int key = vbKeyRight, shift = vbCtrlMask;
    EXPECT_EQ(KeyDown(s, host, key, shift), KeyOutcome::Done);
    EXPECT_EQ(key, vbKeyRight);
    EXPECT_EQ(st.read(recordPath()), text);
    EXPECT_EQ(s.SavLine, 100);
    EXPECT_EQ(s.ResId(), "10235");
    EXPECT_EQ(s.Dirty, 0);
    EXPECT_EQ(s.lock.stationPath(), recordPath("10235"));  // the first resident's record is free again
}

// The save given up at the switch ends the program without a second question.
TEST_F(TwoResidents, AGivenUpSaveEndsAtOnce) {
    start();
    // Another station changed her name, and so did this one.
    st.write(recordPath(), residentRecord("Changed Elsewhere"));
    std::string mine = host.editorText();
    mine.replace(std::size_t(recordOffset(2, 15)), 25, padCut("Changed Here", 25));
    host.setEditorText(mine);
    s.Dirty = 1;
    host.boxes.addAnswer("No");
    int key = vbKeyRight, shift = vbCtrlMask;
    EXPECT_EQ(KeyDown(s, host, key, shift), KeyOutcome::Quit);
    EXPECT_EQ(host.boxes.texts().size(), 1u);
    EXPECT_EQ(s.ResId(), "10234");
    EXPECT_EQ(st.read(recordPath()), residentRecord("Changed Elsewhere"));
}

// A pointer file that is itself the setup file takes the new resident; no
// f.vkt is made beside it.
TEST_F(TwoResidents, ThePointerFileServingAsTheSetupFileTakesTheHandover) {
    const std::string setup = setupWith(1, 3, "10234", 12);
    ASSERT_TRUE(deleteFile(kSetupPath));
    st.write("a:\\find.vkt", setup);
    start();
    ASSERT_EQ(s.setup.setupPath, "a:\\find.vkt");
    EXPECT_EQ(residentSwitch(s, host, +1), SwitchOutcome::Done);
    EXPECT_EQ(st.read("a:\\find.vkt").substr(0, 22), "4  1 431 4   2 10235  ");
    EXPECT_EQ(st.read("a:\\find.vkt").substr(22), setup.substr(22));
    EXPECT_EQ(s.ResId(), "10235");
    EXPECT_FALSE(st.exists("c:\\qmt\\setup\\f.vkt"));
    EXPECT_FALSE(st.exists("a:\\4\\f.vkt"));
    EXPECT_TRUE(host.boxes.texts().empty());
}

TEST_F(TwoResidents, ASetupFileThatCannotBeWrittenKeepsTheResident) {
    start();
    // The setup file is gone and a folder stands in its place.
    std::filesystem::remove(st.hostPath(kSetupPath));
    std::filesystem::create_directories(st.hostPath(kSetupPath));
    EXPECT_EQ(residentSwitch(s, host, +1), SwitchOutcome::Done);
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{std::string(kSetupPath) + " cannot be written."});
    EXPECT_EQ(s.ResId(), "10234");
    EXPECT_EQ(s.setup.RosRec, 3);
    EXPECT_EQ(host.editorText(), standardRecord());
}

}  // namespace
}  // namespace ltc::record
