// A switch of days 1-14 with days 15-28 (sets 1-3), the station stopped
// (killed) at random moments of it: every pair of days is switched or not,
// or, cut between its two renames, the next start says which day holds its
// old menu and where the menu the switch was to put there is kept. No day's
// menu is ever in no file at all.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "ShareClients.h"
#include "menu/core/UnfinishedSwitch.h"
#include "menu/tools/CopyDays.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kMenu = "c:\\qmt\\menu";
const std::string kFolder = kMenu + "\\smenu4";
constexpr int kPairs = 14;  // days 1-14 with 15-28
constexpr int kSets = 3;

std::string dayName(int day, int set) { return "M" + std::to_string(day) + "T" + std::to_string(set) + ".4"; }
std::string dayPath(int day, int set) { return kFolder + "\\" + dayName(day, set); }

// Day d, set s: every line tagged with both, so a day's menu is known
// wherever it lands.
std::string dayText(int d, int s) {
    std::string t;
    for (int n = 1; n <= 130; ++n) {
        std::string l = test::taggedDayLine(std::to_string(d) + "." + std::to_string(s) + "." + std::to_string(n));
        t += l + "\r\n";
    }
    return t;
}

struct Caption : CopyCaption {
    std::string current;
    std::string text() override { return current; }
    void show(const std::string& c) override { current = c; }
};

struct Kind {
    const char* name;
    Form3Boxes boxes;
    // What day `to` holds once switched with day `from`, set s.
    std::function<std::string(int from, int to, int s)> switched;
};

// Lines 10-40 of the whole line switched; the rest of each day stays.
std::string withLinesOf(const std::string& day, const std::string& other) {
    std::string out = day;
    for (int n = 10; n <= 40; ++n) {
        const std::size_t at = std::size_t(n - 1) * 226 + 4;
        out.replace(at, 224 - 4, other, at, 224 - 4);
    }
    return out;
}

const Kind kKinds[] = {
    {"the whole days",
     {.Text1 = "1", .Text2 = "14", .Text3 = "1", .Text4 = "129", .Text5 = "15", .Text7 = "1", .Text8 = "129",
      .Text9 = "1", .Text10 = "7", .Text11 = "1", .Text12 = "3"},
     [](int from, int, int s) { return dayText(from, s); }},
    {"lines 10-40",
     {.Text1 = "1", .Text2 = "14", .Text3 = "10", .Text4 = "40", .Text5 = "15", .Text7 = "10", .Text8 = "40",
      .Text9 = "1", .Text10 = "7", .Text11 = "1", .Text12 = "3"},
     [](int from, int to, int s) { return withLinesOf(dayText(to, s), dayText(from, s)); }},
};

struct Station {
    test::FixtureStation fs;
    MenuState st = test::menuStationState();
    Station() {
        for (int d = 1; d <= 2 * kPairs; ++d)
            for (int s = 1; s <= kSets; ++s) fs.write(dayPath(d, s), dayText(d, s));
        for (int s = 1; s <= kSets; ++s) fs.write(kMenu + "\\stemp" + std::to_string(s) + ".4", dayText(0, s));
        st.MenuFac = "4";
        st.DayFile = dayPath(1, 1);
        st.Boxes.Form1.Text1 = "1";
    }
};

// Runs the switch in a child process; killed after `after` (or never).
// Returns how long the whole switch took when it was not killed.
Clock::duration switchInChild(Station& s, const Kind& kind, std::optional<Clock::duration> after) {
    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        test::ScriptedMenuHost host;
        Caption caption;
        s.st.SwitchMode = 1;
        (void)copyRun(s.st, host, kind.boxes, caption);
        _exit(0);
    }
    if (after) {
        std::this_thread::sleep_for(*after);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return Clock::now() - started;
}

TEST(SwitchKilled, EveryPairIsWholeOrTheNextStartSaysWhichDayHoldsItsOldMenu) {
    std::mt19937 rng(20261217);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // How long the switch takes here: the kills fall anywhere in it.
        Clock::duration whole{};
        {
            Station s;
            whole = switchInChild(s, kind, std::nullopt);
            for (int s1 = 1; s1 <= kSets; ++s1)
                ASSERT_EQ(s.fs.read(dayPath(1, s1)), kind.switched(15, 1, s1)) << "the switch itself works";
        }
        std::uniform_int_distribution<long long> at(0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
        int cutBetween = 0, switchedPairs = 0, untouched = 0;
        for (int kill = 0; kill < 60; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            Station s;
            (void)switchInChild(s, kind, std::chrono::microseconds(at(rng)));
            // The next start.
            ScriptedDialogs start;
            tellUnfinishedSwitches(dayPath(1, 1), start);
            std::vector<std::string> expectedBoxes;
            for (int d = 1; d <= kPairs; ++d)
                for (int set = 1; set <= kSets; ++set) {
                    const std::string a = s.fs.read(dayPath(d, set)), b = s.fs.read(dayPath(d + kPairs, set));
                    const std::string oldA = dayText(d, set), oldB = dayText(d + kPairs, set);
                    const std::string newA = kind.switched(d + kPairs, d, set), newB = kind.switched(d, d + kPairs, set);
                    if (a == oldA && b == oldB) {
                        ++untouched;
                        continue;
                    }
                    if (a == newA && b == newB) {
                        ++switchedPairs;
                        continue;
                    }
                    // Cut between the renames: one day switched, the other's
                    // new menu kept beside it and named at the start.
                    ++cutBetween;
                    const bool aSwitched = a == newA && b == oldB, bSwitched = a == oldA && b == newB;
                    ASSERT_TRUE(aSwitched || bSwitched) << dayName(d, set) << " and " << dayName(d + kPairs, set)
                                                        << " hold neither menu";
                    const std::string left = aSwitched ? dayPath(d + kPairs, set) : dayPath(d, set);
                    bool named = false;
                    for (const std::string& box : start.texts()) {
                        if (box.rfind(left + " was being switched", 0) != 0) continue;
                        named = true;
                        const std::string kept = box.substr(box.rfind(" kept in ") + 9);
                        EXPECT_EQ(s.fs.read(kept.substr(0, kept.size() - 1)), aSwitched ? newB : newA)
                            << "the kept copy holds the menu the switch was to put there";
                    }
                    EXPECT_TRUE(named) << left << " is named at the next start";
                    expectedBoxes.push_back(left);
                }
            EXPECT_EQ(start.texts().size(), expectedBoxes.size()) << "no box for a pair that is whole";
            // Nothing of the switch is left hidden beside the days.
            for (const auto& e : fs::directory_iterator(s.fs.hostPath(kFolder)))
                EXPECT_EQ(e.path().filename().string().find(".pair-"), std::string::npos) << e.path();
        }
        // The kills fell on every stage of the run.
        EXPECT_GT(untouched, 0);
        EXPECT_GT(switchedPairs, 0);
        std::printf("%s: %d pairs untouched, %d switched, %d cut between their renames\n", kind.name, untouched,
                    switchedPairs, cutBetween);
    }
}

// The whole-day switch of the first kind in a child killed right between
// the two renames of its first pair; the child's wait status.
int switchKilledBetweenItsRenames(Station& s) {
    const pid_t child = ::fork();
    if (child == 0) {
        int renames = 0;
        test::ScopedRename stopped([&](const char* from, const char* to) {
            if (std::string(to).find(".~lock.") == std::string::npos && ++renames == 2) ::kill(::getpid(), SIGKILL);
            return ::rename(from, to);
        });
        test::ScriptedMenuHost host;
        Caption caption;
        s.st.SwitchMode = 1;
        (void)copyRun(s.st, host, kKinds[0].boxes, caption);
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Stopped right between the two renames of a pair (the first day renamed,
// the second not): the next start names the day that holds its old menu and
// the kept copy of the menu the switch was to put there, once; the next
// switch says so too before it switches; a start after that is quiet.
TEST(SwitchKilled, BetweenItsTwoRenamesTheNextStartAndSwitchSayWhereTheMenuIs) {
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "the next start" : "the next switch");
        Station s;
        ASSERT_TRUE(WIFSIGNALED(switchKilledBetweenItsRenames(s)));
        // The TO day is saved first: day 15 switched, day 1 not.
        ASSERT_EQ(s.fs.read(dayPath(15, 1)), dayText(1, 1));
        ASSERT_EQ(s.fs.read(dayPath(1, 1)), dayText(1, 1));
        std::vector<std::string> said;
        if (atStart) {
            ScriptedDialogs start;
            tellUnfinishedSwitches(dayPath(1, 1), start);
            said = start.texts();
        } else {
            test::ScriptedMenuHost host;
            Caption caption;
            s.st.SwitchMode = 1;
            // Day 2 with day 16, set 1 only: the pair cut short is not touched.
            (void)copyRun(s.st, host,
                          {.Text1 = "2", .Text3 = "1", .Text4 = "129", .Text5 = "16", .Text7 = "1", .Text8 = "129",
                           .Text9 = "1", .Text10 = "7", .Text11 = "1", .Text12 = "1"},
                          caption);
            said = host.dlg.texts();
            EXPECT_EQ(s.fs.read(dayPath(16, 1)), dayText(2, 1)) << "and the switch goes on";
        }
        ASSERT_EQ(said.size(), 1u);
        const std::string& box = said[0];
        const std::string expectedStart = dayPath(1, 1) +
                                          " was being switched with another day when the switch was stopped part "
                                          "way: it still holds its menu from before, and the menu the switch was to "
                                          "put there is kept in " +
                                          dayPath(1, 1) + ".kept-";
        ASSERT_EQ(box.substr(0, expectedStart.size()), expectedStart);
        const std::string kept = box.substr(box.rfind(" kept in ") + 9);
        EXPECT_EQ(s.fs.read(kept.substr(0, kept.size() - 1)), dayText(15, 1));
        ScriptedDialogs again;
        tellUnfinishedSwitches(dayPath(1, 1), again);
        EXPECT_TRUE(again.texts().empty()) << "said once";
    }
}

// A switch cut between its renames whose lock files stay behind it, as a
// station's crash or power loss leaves them: where they are another
// station's, written a moment ago, the switch may still be under way there
// and the start says nothing; where they have stood unwritten for long (by
// the drive's clock), it is told.
TEST(SwitchKilled, ACutSwitchWhoseLockFilesStayIsToldOnceTheyAreOld) {
    for (const int minutesOld : {0, 20}) {
        SCOPED_TRACE(std::to_string(minutesOld) + " minutes old");
        Station s;
        (void)switchKilledBetweenItsRenames(s);
        // The pair's lock files, as another station (ward7) left them.
        for (int day : {1, 15}) {
            const fs::path lock = s.fs.hostPath(kFolder + "\\.~lock." + dayName(day, 1) + "#");
            ASSERT_TRUE(fs::exists(lock));
            { std::ofstream(lock, std::ios::binary | std::ios::trunc) << "ward7 0d5e1c9a-3333-4333-8333-000000000003 7101 beef.0\n0000000007\n"; }
            timespec times[2];
            ::clock_gettime(CLOCK_REALTIME, &times[0]);
            times[0].tv_sec -= minutesOld * 60;
            times[1] = times[0];
            ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
        }
        ScriptedDialogs start;
        tellUnfinishedSwitches(dayPath(1, 1), start);
        if (minutesOld == 0) {
            EXPECT_TRUE(start.texts().empty());
            continue;
        }
        ASSERT_EQ(start.texts().size(), 1u);
        EXPECT_EQ(start.texts()[0].rfind(dayPath(1, 1) + " was being switched with another day", 0), 0u);
    }
}

}  // namespace
}  // namespace ltc::menu
