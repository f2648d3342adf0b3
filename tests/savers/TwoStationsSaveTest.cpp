// Every save of a file that two stations can open, tried with two station
// roots whose drive c is one shared folder: a station that read the file
// before the other saved it keeps the other's lines, is asked about a line
// both changed, and two saves at one moment lose no line without a box.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FixtureStation.h"
#include "SaverTable.h"
#include "ScriptedRecordHost.h"
#include "ShareClients.h"
#include "fluid/FluidState.h"
#include "fluid/Worksheet.h"
#include "menu/core/DayStore.h"
#include "menu/core/FieldGrid.h"
#include "menu/core/MenuState.h"
#include "menu/tools/ItemListEditor.h"
#include "menu/tools/MenuIndex.h"
#include "menu/tools/SmartFile.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordLock.h"
#include "record/core/RecordState.h"
#include "record/core/RecordStore.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;
using test::ScopedEnv;
using namespace saving;

TEST(TwoStationsSave, AStationThatReadTheFileBeforeKeepsTheOthersLine) {
    for (const Saver& s : savers()) {
        SCOPED_TRACE(s.name);
        TwoStations two;
        const std::string before = original(s);
        two.share.write(s.path, before);
        const std::string aText = withLine(s, before, 7, "station A's line 7");
        const std::string bText = withLine(s, before, 8, "station B's line 8");
        SaveResult a, b;
        {
            ScopedEnv env("STATION_ROOT", two.a.string());
            a = s.save(before, aText, {});
        }
        {
            ScopedEnv env("STATION_ROOT", two.b.string());
            b = s.save(before, bText, {});
        }
        EXPECT_TRUE(a.saved);
        EXPECT_TRUE(b.saved);
        const std::string both = withLine(s, aText, 8, "station B's line 8");
        EXPECT_EQ(two.share.read(s.path), both) << "both lines kept";
        EXPECT_EQ(lineOf(s, b.shown, 7), padCut("station A's line 7", std::size_t(s.width)))
            << "station B shows A's line too";
        EXPECT_TRUE(a.boxes.empty());
        EXPECT_TRUE(b.boxes.empty());
    }
}

TEST(TwoStationsSave, ALineBothChangedIsAskedAbout) {
    for (const Saver& s : savers()) {
        for (const char* answer : {"No", "Yes"}) {
            SCOPED_TRACE(std::string(s.name) + ", answered " + answer);
            TwoStations two;
            const std::string before = original(s);
            two.share.write(s.path, before);
            const std::string aText = withLine(s, before, 7, "station A's line 7");
            const std::string bText = withLine(s, before, 7, "station B's line 7");
            {
                ScopedEnv env("STATION_ROOT", two.a.string());
                EXPECT_TRUE(s.save(before, aText, {}).saved);
            }
            SaveResult b;
            {
                ScopedEnv env("STATION_ROOT", two.b.string());
                b = s.save(before, bText, {answer});
            }
            ASSERT_FALSE(b.boxes.empty()) << "station B is asked";
            EXPECT_EQ(b.boxes[0].kind, BoxKind::YesNo);
            if (std::string(answer) == "Yes") {
                EXPECT_TRUE(b.saved);
                EXPECT_EQ(two.share.read(s.path), bText);
            } else {
                EXPECT_FALSE(b.saved);
                EXPECT_EQ(two.share.read(s.path), aText) << "A's line stays";
            }
        }
    }
}

// CLOCK_MONOTONIC is one clock for the forked processes and is not moved by wall-clock changes, so
// begin and end times from the two stations can be compared.
double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Both stations save at one moment, each a line of its own; the rename is
// slowed a little, as on a share, so the two saves stand side by side.
TEST(TwoStationsSave, TwoSavesAtOnceLoseNoLineWithoutABox) {
    // Each saver gets twenty tries because a single run may not overlap the two saves; at least
    // one overlap is required at the end.
    constexpr int kTries = 20;
    for (const Saver& s : savers()) {
        SCOPED_TRACE(s.name);
        int overlapped = 0;
        for (int t = 0; t < kTries; ++t) {
            TwoStations two;
            const std::string before = original(s);
            two.share.write(s.path, before);
            int go[2], report[2];
            ASSERT_EQ(::pipe(go), 0);
            ASSERT_EQ(::pipe(report), 0);
            struct Report {
                int line;
                int boxes;
                double began, ended;
            };
            // Forks one station. The parent gets the child's pid back at once, while the child
            // sets its STATION_ROOT, slows each rename by 30 ms and blocks on go before it saves.
            auto station = [&](const fs::path& root, int line) -> pid_t {
                const pid_t pid = ::fork();
                if (pid != 0) return pid;
                ::setenv("STATION_ROOT", root.c_str(), 1);
                test::ScopedRename slow([](const char* from, const char* to) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    return ::rename(from, to);
                });
                char c;
                (void)!::read(go[0], &c, 1);
                // began is taken after go is read, so it marks the start of the save rather than
                // the fork.
                Report r{line, 0, monotonicSeconds(), 0};
                const SaveResult out =
                    s.save(before, withLine(s, before, line, "station's line " + std::to_string(line)), {});
                r.ended = monotonicSeconds();
                r.boxes = int(out.boxes.size());
                (void)!::write(report[1], &r, sizeof r);
                // _exit ends the child without running the exit handlers or test teardown it
                // copied from the parent.
                _exit(0);
            };
            // Both children wait on go, and the parent's two-byte write releases them together,
            // one byte each.
            const pid_t pa = station(two.a, 7), pb = station(two.b, 8);
            ASSERT_GT(pa, 0);
            ASSERT_GT(pb, 0);
            (void)!::write(go[1], "xx", 2);
            Report r[2]{};
            // The reports arrive in either order, each sent whole in one small pipe write.
            for (auto& one : r) ASSERT_EQ(::read(report[0], &one, sizeof one), ssize_t(sizeof one));
            ::waitpid(pa, nullptr, 0);
            ::waitpid(pb, nullptr, 0);
            for (int fd : {go[0], go[1], report[0], report[1]}) ::close(fd);
            // The saves overlap when each began before the other ended; for example, 0.00–0.05 and
            // 0.03–0.08 overlap.
            if (r[0].began < r[1].ended && r[1].began < r[0].ended) ++overlapped;
            const std::string after = two.share.read(s.path);
            // A line missing from the file passes only if its station was shown at least one box.
            for (const auto& one : r) {
                const bool kept = lineOf(s, after, one.line) ==
                                  padCut("station's line " + std::to_string(one.line), std::size_t(s.width));
                EXPECT_TRUE(kept || one.boxes > 0) << "try " << t << ": line " << one.line << " lost without a box";
            }
        }
        EXPECT_GT(overlapped, 0) << "the two saves stood side by side at least once";
    }
}

}  // namespace
}  // namespace ltc
