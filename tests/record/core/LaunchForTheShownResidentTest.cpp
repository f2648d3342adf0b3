// A program started from carebook works on the resident this screen shows,
// though another station sharing the setup folder has since moved to its
// own; and only a program of the station's programs folder is started.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "Siblings.h"
#include "record/core/CompletionTest.h"
#include "record/core/HandOff.h"
#include "record/core/Launcher.h"
#include "record/core/RecordStore.h"
#include "record/core/Roster.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr const char* kPrograms = "c:\\qmt\\prog";
constexpr const char* kRosterPath = "c:\\qmt\\roster\\sfl1.4";

// Positions 1-4 of unit 1: the resident 10234 at 3, 10105 at 4.
std::string unitRoster() {
    std::string out;
    for (const char* id : {"10101", "10102", "10234", "10105"}) out += ltc::test::record(std::string(32, '.') + id, 122);
    return out;
}

// Two station roots whose drive c is one shared folder; A and B each read
// the same setup file.
class TwoStationRoots : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(first);
        first.write(kRosterPath, unitRoster());
        first.write(recordPath("10105"), standardRecord());
        first.write("c:\\qmt\\prog\\setup\\.keep", "");
        fs::remove_all(second.root() / "c");
        fs::create_directory_symlink(first.root() / "c", second.root() / "c");
        on(first, [&] {
            ASSERT_EQ(setfac(a, hostA), SetfacOutcome::Ready);
            ASSERT_EQ(LoadRec(a, hostA), LoadOutcome::Done);
        });
        on(second, [&] {
            ASSERT_EQ(setfac(b, hostB), SetfacOutcome::Ready);
            ASSERT_EQ(LoadRec(b, hostB), LoadOutcome::Done);
        });
    }
    template <class F>
    void on(FixtureStation& st, F f) {
        ScopedEnv root("STATION_ROOT", st.root().string());
        f();
    }
    // Setup record 1 columns 10-11 and 16-22: the roster position and the id.
    static std::string handedOver(const std::string& record1) { return record1.substr(0, 2) + record1.substr(6, 7); }

    FixtureStation first, second;
    RecordState a, b;
    ScriptedRecordHost hostA, hostB;
};

TEST_F(TwoStationRoots, ALaunchAfterTheOtherStationsSwitchOpensThisStationsResident) {
    SiblingPrograms progs(first, kPrograms);
    progs.install({"sipcalc", "fenwa", "halbrit", "bravol"});
    // B moves on to the next resident of the unit: record 1 names B's.
    on(second, [&] { EXPECT_EQ(residentSwitch(b, hostB, +1), SwitchOutcome::Done); });
    ASSERT_EQ(b.ResId(), "10105");

    // Whatever A starts finds A's resident, 10234 at position 3.
    struct Launch {
        const char* name;
        std::function<void()> press;
        const char* program;
    };
    const Launch kLaunches[] = {
        {"Fluid R&es", [&] { (void)launch(a, hostA, "Command30"); }, "sipcalc"},
        {"Qk Tol&/Nur", [&] { (void)launch(a, hostA, "Command26"); }, "fenwa"},
        {"Assesme&nt", [&] { (void)Command22_Click(a, hostA); }, "halbrit"},
        {"CompTest", [&] { (void)Command16_Click(a, hostA); }, "bravol"},
    };
    for (const auto& l : kLaunches) {
        SCOPED_TRACE(l.name);
        progs.clearLog();
        // B's resident handed over again, as B's next switch would.
        on(second, [&] { ASSERT_TRUE(writeResidentHandover(b.setup, 4, "10105", hostB.dialogs())); });
        on(first, [&] { l.press(); });
        const auto runs = progs.runs();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().name, l.program);
        EXPECT_EQ(handedOver(runs.front().record1), "3 10234  ");
        // Named beside record 1 too, so a program that finds record 1 moved
        // on again before it read it can tell.
        EXPECT_EQ(runs.front().resident, "10234");
    }
    EXPECT_TRUE(hostA.boxes.shown().empty());
}

TEST_F(TwoStationRoots, ALaunchThatCannotHandTheResidentOverDoesNotStart) {
    SiblingPrograms progs(first, kPrograms);
    progs.install({"sipcalc"});
    on(second, [&] { EXPECT_EQ(residentSwitch(b, hostB, +1), SwitchOutcome::Done); });
    fs::permissions(first.hostPath(kSetupPath), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    on(first, [&] { EXPECT_EQ(launch(a, hostA, "Command30"), LaunchOutcome::Done); });
    EXPECT_TRUE(progs.runs().empty()) << "sipcalc would have opened the other station's resident";
    EXPECT_EQ(hostA.boxes.texts(), std::vector<std::string>{std::string(kSetupPath) + " cannot be written."});
    fs::permissions(first.hostPath(kSetupPath), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TwoStationRoots, TheHandOverIsWrittenOnlyWhenItNamesAnotherResident) {
    const std::string before = first.read(kSetupPath);
    fs::permissions(first.hostPath(kSetupPath), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    on(first, [&] { EXPECT_TRUE(handOverShownResident(a, hostA)); });
    EXPECT_EQ(first.read(kSetupPath), before);
    EXPECT_TRUE(hostA.boxes.shown().empty());
    fs::permissions(first.hostPath(kSetupPath), fs::perms::owner_read | fs::perms::owner_write);
}

// The programs folder named by the setup: only a station path starts
// anything, and a link inside it still leads where it points.
TEST(ProgramsFolder, AProgramOnlyFromTheStation) {
    struct Case {
        const char* name;
        std::string slot;
        bool runs;
    };
    const Case kCases[] = {
        {"a folder relative to where carebook started", "./evil", false},
        {"a host folder", "/usr/bin/x", false},
        {"a path out of its drive", "x:\\..\\y", false},
        {"the station's programs folder", kPrograms, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        SetupOptions o;
        o.slotPaths[23] = c.slot;
        layStation(st, o);
        SiblingPrograms progs(st, kPrograms);
        progs.install({"sipcalc", "vorlix"});
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        (void)launch(s, host, "Command30");
        CFilText(s, host, std::string(60, 'x'));
        EXPECT_EQ(host.runs.size(), c.runs ? 1u : 0u) << "a program started only from a station path";
        if (!c.runs) {
            EXPECT_EQ(host.boxes.texts(),
                      (std::vector<std::string>{c.slot + "\\sipcalc.exe NOT FOUND.", c.slot + "\\vorlix.exe NOT FOUND."}));
        } else {
            ASSERT_FALSE(progs.runs().empty());
            EXPECT_EQ(progs.runs().front().name, "sipcalc");
            EXPECT_TRUE(host.boxes.shown().empty());
        }
    }
}

TEST(ProgramsFolder, ALinkInsideItLeadsWhereItPoints) {
    FixtureStation st;
    layStation(st);
    const fs::path installed = st.root() / "installed";
    SiblingPrograms elsewhere(st, "c:\\qmt\\prog");
    elsewhere.install({"sipcalc"});
    fs::create_directories(installed);
    fs::rename(st.hostPath("c:\\qmt\\prog\\sipcalc.exe"), installed / "sipcalc.exe");
    fs::create_symlink(installed / "sipcalc.exe", st.hostPath("c:\\qmt\\prog\\sipcalc.exe"));
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    (void)launch(s, host, "Command30");
    ASSERT_EQ(host.runs.size(), 1u);
    EXPECT_TRUE(host.boxes.shown().empty());
}

}  // namespace
}  // namespace ltc::record
