#include "record/core/Roster.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

// A roster record: the id at columns 33-39, every other column a pattern the
// write must leave as it was.
std::string rosterRecord(const std::string& id, char fill = '.') {
    // Each record is 120 fill columns plus CR LF, 122 bytes, so position n starts at byte
    // (n-1)*122, and position 3 starts at 244.
    std::string text(120, fill);
    // The id is padded with blanks and cut to 7 columns, so "123" becomes "123    ", "1023499"
    // stays whole, and an empty id gives seven blanks.
    text.replace(32, 7, (id + "       ").substr(0, 7));
    return text + "\r\n";
}

std::string roster(const std::vector<std::string>& ids, char fill = '.') {
    std::string out;
    for (const auto& id : ids) out += rosterRecord(id, fill);
    return out;
}

// The record text with the status and alert fields of line 4 set.
std::string recordWithStatus() {
    return recordText({{4, {43, "AB1"}}, {4, {49, "CD2"}}, {4, {55, "EF3"}}, {4, {63, "Q"}}, {4, {65, "WGL   "}}});
}

// The record of position 3 after UPDRos: the fields of line 4, nothing else.
std::string updated(std::string rec) {
    rec.replace(87, 3, "AB1");
    rec.replace(91, 3, "CD2");
    rec.replace(95, 3, "EF3");
    rec.replace(7, 1, "Q");
    rec.replace(80, 6, "WGL   ");
    return rec;
}

// The roster of unit 1 at facility 4 as stationFor lays it out, and the same name on drive d: for
// the copy.
const char* const kRoster = "c:\\qmt\\roster\\sfl1.4";
const char* const kCopyOnD = "d:\\qmt\\roster\\sfl1.4";

// The station context UPDRos needs, without a setup file: unit 1, the roster
// on c:, resident data on the drive given.
RecordState stationFor(const std::string& resId, int rosRec, char dataDrive = 'c') {
    RecordState s;
    s.setup.FacCode = "4";
    s.setup.ResId = resId;
    s.setup.UnitNo = 1;
    s.setup.RosRec = rosRec;
    // Slot 2 names the resident-data folder, whose drive the roster copy takes, and slot 40 names
    // the roster folder. The other slots stay empty.
    s.setup.FolderTab.assign(44, "");
    s.setup.FolderTab[2] = std::string(1, dataDrive) + ":\\qmt\\resdata";
    s.setup.FolderTab[40] = "c:\\qmt\\roster";
    return s;
}

// Unit 12 and facility 4 give sfl12.4. The copy keeps the roster folder but takes drive e: from
// slot 2.
TEST(RosterPaths, UnitAndFacilityNameTheFileAndTheCopyTakesSlot2sDrive) {
    RecordState s = stationFor("10234", 3, 'e');
    s.setup.UnitNo = 12;
    EXPECT_EQ(rosterPath(s), "c:\\qmt\\roster\\sfl12.4");
    EXPECT_EQ(rosterCopyPath(s), "e:\\qmt\\roster\\sfl12.4");
}

// As the setup file's id is cut: a leading blank is no cut point.
TEST(RosterResidentId, CutBeforeTheFirstBlankThatDoesNotLead) {
    // The 7-column id is cut at its first blank after a non-blank, so "12 34  " gives "12". A
    // field that starts with a blank, or is all blanks, comes back whole.
    EXPECT_EQ(rosterResidentId(rosterRecord("10234")), "10234");
    EXPECT_EQ(rosterResidentId(rosterRecord("123    ")), "123");
    EXPECT_EQ(rosterResidentId(rosterRecord("12 34  ")), "12");
    EXPECT_EQ(rosterResidentId(rosterRecord(" 1234  ")), " 1234  ");
    EXPECT_EQ(rosterResidentId(rosterRecord("       ")), "       ");
}

TEST(UPDRos, WritesOnlyTheResidentsOwnExistingRecord) {
    const std::string notMine =
        std::string(kRoster) + " record 3 does not belong to 10234; the roster was not updated.";
    struct Case {
        const char* name;
        std::string resId;
        int rosRec;
        bool rosterThere;
        std::vector<std::string> ids;  // the roster's positions
        RosterWrite outcome;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"the resident's own record", "10234", 3, true, {"10230", "", "10234", "10240"}, RosterWrite::Written, {}},
        {"an id followed by blanks", "123", 3, true, {"10230", "", "123    ", "10240"}, RosterWrite::Written, {}},
        {"another resident's record", "10234", 3, true, {"10230", "", "10299", "10240"},
         RosterWrite::NotTheResident, {notMine}},
        {"an empty position", "10234", 3, true, {"10230", "", "", "10240"}, RosterWrite::NotTheResident, {notMine}},
        {"an id that only begins like the resident's", "10234", 3, true, {"", "", "1023499", ""},
         RosterWrite::NotTheResident, {notMine}},
        {"a blank id never matches", "       ", 3, true, {"", "", ""}, RosterWrite::NotTheResident,
         {std::string(kRoster) + " record 3 does not belong to        ; the roster was not updated."}},
        {"no roster position", "10234", 0, true, {"10234", "", "10234"}, RosterWrite::NoPosition, {}},
        {"no roster", "10234", 3, false, {}, RosterWrite::NoRoster, {}},
        {"a roster shorter than the position", "10234", 3, true, {"10234", ""}, RosterWrite::NoRecord, {}},
    };
    // In every case the only boxes allowed are the ones listed. The position and missing-roster
    // cases show none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        const std::string before = roster(c.ids);
        if (c.rosterThere) st.write(kRoster, before);
        RecordState s = stationFor(c.resId, c.rosRec);
        ScriptedRecordHost host;
        host.setEditorText(recordWithStatus());
        EXPECT_EQ(UPDRos(s, host), c.outcome);
        std::string expected = before;
        if (c.outcome == RosterWrite::Written) expected.replace(2 * 122, 122, updated(rosterRecord(c.ids[2])));
        EXPECT_EQ(st.read(kRoster), expected);
        // In the missing-roster case, this checks that UPDRos does not create the file.
        EXPECT_EQ(st.exists(kRoster), c.rosterThere);  // never created
        EXPECT_EQ(host.boxes.texts(), c.boxes);
    }
}

// The refusal box appears on the first refusal for an id only. A repeat call for the same id
// returns the same outcome without a box, while a new id is told again.
TEST(UPDRos, AnotherResidentsRecordIsToldOncePerResident) {
    FixtureStation st;
    const std::string before = roster({"", "", "10299"});
    st.write(kRoster, before);
    RecordState s = stationFor("10234", 3);
    ScriptedRecordHost host;
    host.setEditorText(recordWithStatus());
    EXPECT_EQ(UPDRos(s, host), RosterWrite::NotTheResident);
    EXPECT_EQ(UPDRos(s, host), RosterWrite::NotTheResident);
    EXPECT_EQ(host.boxes.texts().size(), 1u);
    s.setup.ResId = "10235";
    EXPECT_EQ(UPDRos(s, host), RosterWrite::NotTheResident);
    ASSERT_EQ(host.boxes.texts().size(), 2u);
    EXPECT_EQ(host.boxes.texts()[1], std::string(kRoster) + " record 3 does not belong to 10235; the roster was not updated.");
    EXPECT_EQ(st.read(kRoster), before);
}

// The copy is filled with '#' where the main roster uses '.', so any byte kept from the copy's old
// record would show. Its record 3 must equal the main's updated record, while its other records
// keep '#'.
TEST(UPDRos, TheCopyTakesTheWholeChangedRecordAndNothingElse) {
    FixtureStation st;
    st.addDrive('d');
    st.write(kRoster, roster({"10230", "", "10234", "10240"}, '.'));
    // The copy differs in every column but the id: it takes the main record whole.
    const std::string copyBefore = roster({"10230", "", "10234", "10240"}, '#');
    st.write(kCopyOnD, copyBefore);
    RecordState s = stationFor("10234", 3, 'd');
    ScriptedRecordHost host;
    host.setEditorText(recordWithStatus());
    ASSERT_EQ(UPDRos(s, host), RosterWrite::Written);
    std::string expected = copyBefore;
    expected.replace(2 * 122, 122, updated(rosterRecord("10234", '.')));
    EXPECT_EQ(st.read(kCopyOnD), expected);
    EXPECT_EQ(st.read(kRoster).substr(2 * 122, 122), updated(rosterRecord("10234", '.')));
}

TEST(UPDRos, TheCopyIsLeftAloneWhenTheMainRosterWasNot) {
    struct Case {
        const char* name;
        std::vector<std::string> mainIds;
        std::vector<std::string> copyIds;
    };
    const Case cases[] = {
        {"main record of another resident", {"", "", "10299"}, {"", "", "10234"}},
        {"main roster too short", {"", ""}, {"", "", "10234"}},
        {"copy too short: never extended", {"", "", "10234"}, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.addDrive('d');
        st.write(kRoster, roster(c.mainIds));
        const std::string copyBefore = roster(c.copyIds, '#');
        st.write(kCopyOnD, copyBefore);
        RecordState s = stationFor("10234", 3, 'd');
        ScriptedRecordHost host;
        host.setEditorText(recordWithStatus());
        // The outcome is not checked here; only the copy's bytes are. A copy too short for
        // position 3 is not lengthened.
        UPDRos(s, host);
        EXPECT_EQ(st.read(kCopyOnD), copyBefore);
    }
}

// With drive d: present but no copy on it, the main roster is still written and no copy file
// appears.
TEST(UPDRos, NoCopyFileIsNeverCreated) {
    FixtureStation st;
    st.addDrive('d');
    st.write(kRoster, roster({"", "", "10234"}));
    RecordState s = stationFor("10234", 3, 'd');
    ScriptedRecordHost host;
    host.setEditorText(recordWithStatus());
    EXPECT_EQ(UPDRos(s, host), RosterWrite::Written);
    EXPECT_FALSE(st.exists(kCopyOnD));
}

// Through the save: a save given up leaves the roster as it was; a save that
// writes the record updates it.
TEST(UPDRos, FollowsOnlyAWrittenRecord) {
    // Each answer runs the whole path: setfac reads the laid station, LoadRec loads the record,
    // and the save then meets a file changed on disk.
    for (bool answerYes : {false, true}) {
        SCOPED_TRACE(answerYes ? "written" : "given up");
        FixtureStation st;
        layStation(st);
        const std::string before = roster({"10230", "", "10234"});
        st.write(kRoster, before);
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        // Another station changed the record meanwhile: the save asks first.
        st.write(recordPath(), recordText({{2, {15, "Someone Else"}}}));
        host.model.setText(recordWithStatus());
        s.Dirty = 1;
        // The one scripted answer goes to the box about the changed record: Yes lets SaveRec
        // report Saved, and No makes it report Quit.
        host.boxes.addAnswer(answerYes ? "Yes" : "No");
        const SaveOutcome out = SaveRec(s, host);
        EXPECT_EQ(out, answerYes ? SaveOutcome::Saved : SaveOutcome::Quit);
        std::string expected = before;
        // Only the written save changes the roster, at position 3. A save given up leaves every
        // byte as laid.
        if (answerYes) expected.replace(2 * 122, 122, updated(rosterRecord("10234")));
        EXPECT_EQ(st.read(kRoster), expected);
    }
}

}  // namespace
}  // namespace ltc::record
