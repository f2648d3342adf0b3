// Two stations whose setup folder is one shared folder press "Fluid R&es" at
// the same moment, each for the resident on its own screen. Record 1 of the
// setup file names one resident at a time, so one station's hand-over is
// overwritten by the other's before the built sipcalc reads it: each
// worksheet that opens must still be the one of the resident on its
// station's screen, or sipcalc must say that record 1 names another and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DialogLog.h"
#include "CarebookProcess.h"
#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "fluid/FluidFixture.h"
#include "platform/core/RecordFile.h"
#include "record/core/Launcher.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr int kTries = 20;

struct Station {
    FixtureStation root;
    RecordState s;
    ScriptedRecordHost host;
    std::string resId, shownName;  // the resident on this station's screen
    fs::path answers, log;
};

// What the sipcalc of one station did in one try.
struct Seen {
    std::vector<std::string> titles;  // the worksheet windows that opened
    std::string boxes;                // its dialog log
};

std::string environmentOf(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string entry;
    while (std::getline(in, entry, '\0'))
        if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
    return {};
}

// Ends what a station's press left running: the sipcalc it started.
void endChildrenOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (in >> child) ::kill(child, SIGKILL);
}

class TwoStationsOneSetupFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.start()) << display.error().toStdString();
        FixtureStation& shared = a.root;
        layStation(shared);
        std::string walter = standardRecord();
        walter.replace(std::size_t(recordOffset(2, 5)), 6, "114-B ");
        walter.replace(std::size_t(recordOffset(2, 15)), 17, "Walter Brennan   ");
        shared.write(recordPath("10105"), walter);
        // sipcalc's template and worksheet folder (slots 35 and 30), and
        // sipcalc itself in the programs folder.
        shared.write("c:\\qmt\\slot35\\hyd.4", fluid::test::joinLines(fluid::test::templateLines()));
        fs::create_directories(shared.hostPath("c:\\qmt\\slot30\\mis4"));
        fs::create_directories(shared.hostPath("c:\\qmt\\prog\\setup"));
        fs::create_symlink(fs::path(LTC_BIN_DIR) / "sipcalc", shared.hostPath("c:\\qmt\\prog") / "sipcalc");
        // The second station's drive c is the first's: one setup folder.
        fs::remove_all(b.root.root() / "c");
        fs::create_directory_symlink(shared.root() / "c", b.root.root() / "c");

        a.resId = "10234";
        a.shownName = "Eleanor Whitfield";
        b.resId = "10105";
        b.shownName = "Walter Brennan";
        open(a);
        // The other station switched to its own resident before it opened.
        ScriptedDialogs unasked;
        ASSERT_TRUE(writeResidentHandover(a.s.setup, 4, "10105", unasked));
        open(b);
        for (Station* st : {&a, &b}) {
            st->answers = st->root.root() / "answers.txt";
            std::ofstream(st->answers) << "";
        }
    }
    void open(Station& st) {
        ScopedEnv root("STATION_ROOT", st.root.root().string());
        ASSERT_EQ(setfac(st.s, st.host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(st.s, st.host), LoadOutcome::Done);
        ASSERT_EQ(st.s.ResId(), st.resId);
    }

    // Forks the station's carebook: it waits for the go, presses "Fluid R&es"
    // and ends when its sipcalc has ended.
    pid_t press(Station& st, const int go[2], int tryNo) {
        st.log = st.root.root() / ("dialogs-" + std::to_string(tryNo) + ".log");
        const pid_t pid = fork();
        if (pid != 0) return pid;
        setenv("STATION_ROOT", st.root.root().c_str(), 1);
        setenv("STATION_DIALOG_ANSWERS", st.answers.c_str(), 1);
        setenv("STATION_DIALOG_LOG", st.log.c_str(), 1);
        setenv("STATION_PRINT_TO", (st.root.root() / "prints").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DISPLAY", display.name().toStdString().c_str(), 1);
        // What the programs write goes to a file, not into the test's output.
        const int out = ::open((st.root.root() / "programs.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::close(out);
        }
        // The go is the end of the pipe: every writer's end closed.
        ::close(go[1]);
        char c = 0;
        if (::read(go[0], &c, 1) < 0) _exit(2);
        (void)launch(st.s, st.host, "Command30");
        _exit(0);
    }

    VirtualDisplay display;
    Station a, b;
};

TEST_F(TwoStationsOneSetupFolder, BothPressFluidResAtOnce) {
    int refused = 0;
    for (int t = 1; t <= kTries; ++t) {
        SCOPED_TRACE("try " + std::to_string(t));
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::map<std::string, Seen> seen;  // by station root
        std::map<pid_t, Station*> running = {{press(a, go, t), &a}, {press(b, go, t), &b}};
        ::close(go[0]);
        ::close(go[1]);  // both go at once
        // A window is told by its id and its program: the server gives the
        // ids of a program that has ended to the next that starts.
        std::vector<std::pair<QString, pid_t>> handled;
        const bool ended = waitFor([&] {
            // Each worksheet window: whose station's sipcalc showed it, and for whom.
            const QStringList windows = display.xdotool({"search", "--onlyvisible", "--name", "^Fluid Restriction for"})
                                            .split('\n', Qt::SkipEmptyParts);
            for (const QString& w : windows) {
                const pid_t pid = pid_t(display.xdotool({"getwindowpid", w}).toInt());
                if (std::find(handled.begin(), handled.end(), std::pair(w, pid)) != handled.end()) continue;
                const std::string title = display.xdotool({"getwindowname", w}).toStdString();
                if (pid <= 0 || title.empty()) continue;
                handled.emplace_back(w, pid);
                seen[environmentOf(pid, "STATION_ROOT")].titles.push_back(title);
                ::kill(pid, SIGTERM);
            }
            for (auto it = running.begin(); it != running.end();) {
                int status = 0;
                if (::waitpid(it->first, &status, WNOHANG) == it->first) it = running.erase(it);
                else ++it;
            }
            return running.empty();
        });
        for (const auto& [pid, st] : running) {
            endChildrenOf(pid);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ASSERT_TRUE(ended) << "a station's sipcalc neither opened nor ended";

        for (Station* st : {&a, &b}) {
            SCOPED_TRACE(st->resId);
            const Seen& mine = seen[st->root.root().string()];
            const std::string boxes = ltc::test::boxesOfDialogLog(slurp(st->log));
            const Station& other = st == &a ? b : a;
            const std::string refusal = "OK\tsipcalc\tWorksheet for Resident " + st->resId +
                                        " NOT Opened: c:\\\\qmt\\\\setup\\\\F.VKT now names Resident " + other.resId +
                                        " (another station sharing it changed residents).  Start it again from the "
                                        "Bedfolio.\tOK\n";
            if (boxes.empty()) {
                ASSERT_EQ(mine.titles.size(), 1u) << "one worksheet opened, or a box said why not; the programs said:\n"
                                                  << slurp(st->root.root() / "programs.out");
                EXPECT_NE(mine.titles.front().find(st->shownName), std::string::npos)
                    << "the worksheet of the resident on this station's screen: " << mine.titles.front();
            } else {
                EXPECT_EQ(boxes, refusal);
                EXPECT_TRUE(mine.titles.empty()) << "told it is not, sipcalc opened nothing";
                ++refused;
            }
        }
    }
    // The case itself came up: a station's hand-over was replaced by the
    // other's before its sipcalc read record 1.
    EXPECT_GE(refused, 1) << "no try met a record 1 switched by the other station";
}

}  // namespace
}  // namespace ltc::record
