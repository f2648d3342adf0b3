// The alert field kept three times: the working copy of the record, line 4 of
// the record file and the resident's roster record.
#include "record/entries/Alerts.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "EntryStation.h"
#include "LosingRename.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

std::string withAlerts(const std::string& alerts) { return recordText({{4, {65, alerts}}}); }

class AddAlertOnStation : public EntryStation {};

TEST_F(AddAlertOnStation, CodeJoinsTheFieldOnceInAllThreeCopies) {
    struct Case {
        const char* name;
        const char* field;  // as the record holds it
        const char* code;
        const char* after;  // the field everywhere afterwards
        bool written;       // whether the files were written at all
    };
    const Case kCases[] = {
        {"the code is there already", "L     ", "L", "L     ", false},
        {"a new code goes in front", "L     ", "G", "GL    ", true},
        {"a full field holding the code", "43L3G4", "G", "43L3G4", false},
        {"a full field drops its oldest code", "43L3G4", "2", "243L3G", true},
        {"an empty field", "      ", "3", "3     ", true},
        {"a lower-case code found as upper case", "L     ", "l", "L     ", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string record = withAlerts(c.field);
        open(record);
        st.write(kRosterPath, unitRoster(c.field));
        const std::string rosterBefore = st.read(kRosterPath);
        s.Dirty = 0;
        s.AlertCode = c.code;
        std::string working = host.editorText();
        AddAlert(s, host, working);
        EXPECT_EQ(s.AlertCode, "");
        EXPECT_EQ(s.Dirty, 1);
        EXPECT_EQ(recordField(working, 4, 65, 6), c.after);
        EXPECT_EQ(alertsOnDisk(), c.after);
        EXPECT_EQ(alertsInRoster(), c.after);
        if (!c.written) {
            EXPECT_EQ(st.read(recordPath()), record);
            EXPECT_EQ(st.read(kRosterPath), rosterBefore);
        } else {
            // Nothing but the field changes, in the record and in the roster.
            std::string expected = record;
            expected.replace(std::size_t(recordOffset(4, 65)), 6, c.after);
            EXPECT_EQ(st.read(recordPath()), expected);
            std::string roster = rosterBefore;
            roster.replace(2 * 122 + 80, 6, c.after);
            EXPECT_EQ(st.read(kRosterPath), roster);
        }
        EXPECT_TRUE(host.boxes.shown().empty());
    }
}

// The duplicate test reads the working copy: a code typed away in the editor
// but still in the file is added again, and a code only the editor holds is
// not added twice.
TEST_F(AddAlertOnStation, TheWorkingCopyDecides) {
    open(withAlerts("L     "));
    s.AlertCode = "L";
    std::string working = withAlerts("      ");
    AddAlert(s, host, working);
    EXPECT_EQ(recordField(working, 4, 65, 6), "L     ");
    EXPECT_EQ(alertsOnDisk(), "L     ");
    EXPECT_EQ(alertsInRoster(), "L     ");

    s.AlertCode = "G";
    working = withAlerts("G     ");
    const std::string before = st.read(recordPath());
    AddAlert(s, host, working);
    EXPECT_EQ(st.read(recordPath()), before);
}

TEST_F(AddAlertOnStation, WithoutARosterRecordOnlyTheRecordTakesTheCode) {
    struct Case {
        const char* name;
        bool roster;
        int rosRec;
    };
    for (const Case& c : {Case{"no roster file", false, 3}, Case{"no roster position", true, 0}}) {
        SCOPED_TRACE(c.name);
        open(withAlerts("      "), c.roster);
        const std::string rosterBefore = st.read(kRosterPath);
        s.setup.RosRec = c.rosRec;
        s.AlertCode = "L";
        std::string working = host.editorText();
        AddAlert(s, host, working);
        EXPECT_EQ(alertsOnDisk(), "L     ");
        EXPECT_EQ(recordField(working, 4, 65, 6), "L     ");
        EXPECT_EQ(st.read(kRosterPath), rosterBefore);
        EXPECT_EQ(st.exists(kRosterPath), c.roster) << "a roster is never made";
        EXPECT_TRUE(host.boxes.shown().empty());
    }
}

TEST_F(AddAlertOnStation, ARecordFileThatCannotBeWrittenIsSaidAndTheCodeWaitsForTheSave) {
    open(withAlerts("      "));
    const std::string before = st.read(recordPath());
    fs::permissions(st.hostPath(recordPath()), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root writes read-only files; a file size limit below line 4 refuses the write for everyone.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    s.AlertCode = "L";
    std::string working = host.editorText();
    AddAlert(s, host, working);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    fs::permissions(st.hostPath(recordPath()), fs::perms::owner_all);

    // One box, with the reason; the roster takes the code only with the
    // record, at the save the code waits for.
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{recordPath() + " Cannot be Saved: not allowed."});
    EXPECT_EQ(st.read(recordPath()), before);
    EXPECT_EQ(alertsInRoster(), "      ");
    EXPECT_EQ(recordField(working, 4, 65, 6), "L     ");
    EXPECT_EQ(s.Dirty, 1);
}

// A share client that takes the record away and refuses the new one: the
// one copy of the record with its code is the kept copy, and the box names it.
TEST_F(AddAlertOnStation, ARecordLostInItsRenameIsSaidWithTheCopyThatHoldsIt) {
    open(withAlerts("      "));
    s.AlertCode = "L";
    std::string working = host.editorText();
    {
        ltc::test::LosingRename losing(st.hostPath(recordPath()).filename().string());
        AddAlert(s, host, working);
    }
    ASSERT_EQ(host.boxes.texts().size(), 1u);
    const std::string said = host.boxes.texts()[0];
    const std::string words = recordPath() + " Cannot be Saved: the file is in use.  What was to be saved is kept in " +
                              recordPath() + ".kept-";
    ASSERT_EQ(said.rfind(words, 0), 0u) << said;
    const std::string kept = said.substr(words.size() - recordPath().size() - 6, recordPath().size() + 12);
    EXPECT_EQ(recordField(st.read(kept), 4, 65, 6), "L     ");
    EXPECT_EQ(recordField(working, 4, 65, 6), "L     ") << "the code waits in the working copy too";
}

TEST_F(AddAlertOnStation, AMissingRecordFileIsNeverMade) {
    open(withAlerts("      "));
    st.write(recordPath(), "");
    fs::remove(st.hostPath(recordPath()));
    s.AlertCode = "G";
    std::string working = host.editorText();
    AddAlert(s, host, working);
    EXPECT_FALSE(st.exists(recordPath()));
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{recordPath() + " Cannot be Saved: the record file is not there."});
    EXPECT_EQ(recordField(working, 4, 65, 6), "G     ");
}

TEST_F(AddAlertOnStation, ReadOnlyRecordChangesNothing) {
    const std::string record = withAlerts("      ");
    open(record);
    s.ReadOnly = true;
    s.Dirty = 0;
    s.AlertCode = "L";
    std::string working = host.editorText();
    AddAlert(s, host, working);
    EXPECT_EQ(s.AlertCode, "");
    EXPECT_EQ(s.Dirty, 0);
    EXPECT_EQ(working, record);
    EXPECT_EQ(st.read(recordPath()), record);
    EXPECT_EQ(alertsInRoster(), "      ");
}

// The save that follows writes the editor's line 4 and hands it to the roster:
// the code stays in both, and the alert's own write is no other station's change.
TEST_F(AddAlertOnStation, TheNextSaveKeepsTheCodeWithoutAsking) {
    open(withAlerts("      "));
    host.setSelStart(int(recordOffset(300, 20)));
    s.AlertCode = "3";
    AddAlert(s, host);  // on the editor's own text
    EXPECT_EQ(fieldOf(4, 65, 6), "3     ");
    EXPECT_EQ(host.selStart(), recordOffset(300, 20)) << "the caret stays where it was";
    ASSERT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(alertsOnDisk(), "3     ");
    EXPECT_EQ(alertsInRoster(), "3     ");
}

// Another station saves a column of line 4 this station did not change, before
// the alert's own write or after it: the next save keeps that station's
// column and the code, and asks nothing.
class AlertLineSavedByAnother : public EntryStation, public ::testing::WithParamInterface<bool> {};

TEST_P(AlertLineSavedByAnother, ItsColumnAndTheCodeAreKeptByTheNextSave) {
    const bool otherFirst = GetParam();
    open(withAlerts("      "));
    auto otherStationSaves = [this] {
        std::string file = st.read(recordPath());
        file.replace(std::size_t(recordOffset(4, 43)), 3, "XYZ");
        st.write(recordPath(), file);
    };
    if (otherFirst) otherStationSaves();
    s.AlertCode = "L";
    AddAlert(s, host);
    if (!otherFirst) otherStationSaves();
    ASSERT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(alertsOnDisk(), "L     ");
    EXPECT_EQ(recordField(st.read(recordPath()), 4, 43, 3), "XYZ");
    EXPECT_EQ(fieldOf(4, 43, 3), "XYZ") << "the editor shows the line as saved";
}

INSTANTIATE_TEST_SUITE_P(Alerts, AlertLineSavedByAnother, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("BeforeTheAlert") : std::string("AfterTheAlert");
                         });

}  // namespace
}  // namespace ltc::record
