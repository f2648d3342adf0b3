// Every save of a file two stations share, with the other station's save in
// another process holding the save lock file: slow, stopped in its look,
// stopped between its check and its rename, killed; or a lock file that
// cannot be made. The waiting station answers "Wait Again", "Save Anyway" or
// "Do Not Save Now". Each station's line is in the file afterwards, or that
// station was told so by a box.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FixtureStation.h"
#include "SaveSeams.h"
#include "ShareClients.h"
#include "SharedSaveFixture.h"
#include "SaverTable.h"
#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"

namespace ltc::saving {
namespace {

using test::ScopedEnv;

// A stop outlasts the waiter's wait; it ends sooner once the waiter's save
// is over (its answer was not to wait).
constexpr int kStoppedMs = 1000;

// What the holding station does while it holds the lock file.
enum class Holder {
    None,          // no other save: the waiter's own lock file cannot be made
    Slow,          // its look takes a while, less than the waiter waits
    StoppedInLook, // stopped after its look and merge, longer than the waiter waits
    StoppedBeforeRename,  // stopped after its checks, right before its rename
    StoppedInRename,      // stopped inside the rename call itself (a drive that stalls there)
    StoppedAfterRename,   // stopped right after its rename, its lock file still held
    Killed,        // killed while it holds the lock file
};

// The drive both stations save on.
enum class Drive {
    Exchanges,  // a local disk: the rename exchanges the two names in one step
    LinksOnly,  // a share client: no exchange, a link right before the rename
};

struct Row {
    const char* name;
    Holder holder;
    Answers waiterAnswers;
    Answers holderAnswers;
    // What the file holds afterwards, and the boxes each station was shown
    // (their first words after the file's name).
    bool holderLineKept, waiterLineKept;
    bool waiterSaves;  // the waiter's save went through (its line may still be gone)
    std::vector<std::string> waiterBoxes, holderBoxes;
    Drive drive = Drive::Exchanges;
    // The waiter's lock file cannot be made (its first try): it saves
    // without one when it answers Save Anyway.
    bool waiterLockFails = false;
};

const std::string kBusy = " is being saved by station ";
const std::string kTakenOver = " was taken over by another station's save";
const std::string kReplaced = " was saved, but another station took this save's lock file over";
const std::string kCannotLock = " cannot be locked for the save: Input/output error.";

// "Wait Again" is answered as often as it is asked: a stopped holder ends
// within a wait or two, however busy the machine.
const Answers kWaitAgain{"Yes", "Yes", "Yes", "Yes", "Yes", "Yes"};
const Row kRows[] = {
    {"a slow holder is waited for", Holder::Slow, {}, {}, true, true, true, {}, {}},
    {"a holder stopped in its look, Wait Again", Holder::StoppedInLook, kWaitAgain, {}, true, true, true, {kBusy}, {}},
    // The holder finds its lock file taken over before its rename, does not
    // rename, and merges anew on its "Look Again and Save".
    {"a holder stopped in its look, Save Anyway", Holder::StoppedInLook, {"No"}, {"Yes"}, true, true, true, {kBusy},
     {kTakenOver}},
    {"a holder stopped in its look, Do Not Save Now", Holder::StoppedInLook, {"Cancel"}, {}, true, false, false,
     {kBusy}, {}},
    {"a holder stopped before its rename, Wait Again", Holder::StoppedBeforeRename, kWaitAgain, {}, true, true, true,
     {kBusy}, {}},
    // Past its check the holder renames over the waiter's save: the rename
    // hands it the file it displaced, whose lines it merges back.
    {"a holder stopped before its rename, Save Anyway", Holder::StoppedBeforeRename, {"No"}, {}, true, true, true,
     {kBusy}, {}},
    {"a holder stopped before its rename, a save without the lock file", Holder::StoppedBeforeRename, {"No"}, {},
     true, true, true, {kCannotLock}, {}, Drive::Exchanges, true},
    {"a holder stopped inside its rename, Save Anyway", Holder::StoppedInRename, {"No"}, {}, true, true, true,
     {kBusy}, {}},
    // A drive that makes no exchange: the link the holder makes after its
    // check holds the waiter's save, whose lines it merges back.
    {"no exchange, a holder stopped before its rename, Save Anyway", Holder::StoppedBeforeRename, {"No"}, {}, true,
     true, true, {kBusy}, {}, Drive::LinksOnly},
    // There the one call between the link and the rename is all that is
    // left unseen: the holder says so.
    {"no exchange, a holder stopped inside its rename, Save Anyway", Holder::StoppedInRename, {"No"}, {}, true,
     false, true, {kBusy}, {kReplaced}, Drive::LinksOnly},
    // A lock file taken over after the holder's rename replaced nothing: the
    // waiter's save merges the holder's, and the holder is told nothing.
    {"a holder stopped after its rename, Save Anyway", Holder::StoppedAfterRename, {"No"}, {}, true, true, true,
     {kBusy}, {}},
    {"no exchange, a holder stopped after its rename, Save Anyway", Holder::StoppedAfterRename, {"No"}, {}, true,
     true, true, {kBusy}, {}, Drive::LinksOnly},
    {"a killed holder's lock file is taken away", Holder::Killed, {}, {}, false, true, true, {}, {}},
    {"a lock file that cannot be made, Try Again", Holder::None, {"Yes"}, {}, false, true, true, {kCannotLock}, {}},
    {"a lock file that cannot be made, Save Anyway", Holder::None, {"No"}, {}, false, true, true, {kCannotLock}, {}},
    {"a lock file that cannot be made, Do Not Save Now", Holder::None, {"Cancel"}, {}, false, false, false,
     {kCannotLock}, {}},
};

// The boxes shown, each as the expected words it holds (a saver's own
// wording may stand around them) or else whole; a box asked again right
// after itself counts once.
std::vector<std::string> boxWords(const std::vector<ScriptedDialogs::Shown>& boxes,
                                  const std::vector<std::string>& expected) {
    std::vector<std::string> out;
    for (const auto& b : boxes) {
        std::string word = b.text;
        for (const auto& e : expected)
            if (b.text.find(e) != std::string::npos) word = e;
        if (out.empty() || out.back() != word) out.push_back(word);
    }
    return out;
}

struct Report {
    int saved = 0;
    int boxes = 0;
    char texts[4][400] = {};
};

class TwoProcessTable : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(TwoProcessTable, EachLineIsKeptOrItsStationIsTold) {
    const std::vector<Saver> all = saversAndWriters();
    const Saver& s = all[std::size_t(std::get<0>(GetParam()))];
    const Row& row = kRows[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string(s.name) + ": " + row.name);
    // A slow holder is one the waiter outwaits however loaded the machine:
    // its wait is long, the holder's pause short.
    SaveLockFile::Timing rowTiming = test::shared_save::twoProcessTiming();
    if (row.holder == Holder::Slow) rowTiming.waitAtMost = std::chrono::seconds(20);
    test::ScopedLockTiming timing(rowTiming);
    TwoStations two;
    const std::string before = original(s);
    two.share.write(s.path, before);
    const std::string holderText = withLine(s, before, 7, "the holder's line 7");
    const std::string waiterText = withLine(s, before, 8, "the waiter's line 8");

    int holding[2], report[2], goOn[2];
    ASSERT_EQ(::pipe(holding), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    ASSERT_EQ(::pipe(report), 0);
    pid_t holder = -1;
    if (row.holder != Holder::None) {
        holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            ::setenv("STATION_ROOT", two.a.c_str(), 1);
            bool stopped = false;
            // Stopped inside the rename: once, on the saver's own file.
            bool inRename = false;
            const std::string fileName = s.path.substr(s.path.find_last_of('\\') + 1);
            auto stopInRename = [&](const char* target) {
                const std::string t(target);
                const bool saversFile = t.size() >= fileName.size() &&
                                        sameNameIgnoringCase(t.substr(t.size() - fileName.size()), fileName);
                if (row.holder != Holder::StoppedInRename || inRename || !saversFile) return;
                inRename = true;
                (void)!::write(holding[1], "h", 1);
                pollfd waiterDone{goOn[0], POLLIN, 0};
                (void)::poll(&waiterDone, 1, kStoppedMs);
            };
            std::optional<test::ScopedExchange> exchange;
            std::optional<test::ScopedRename> rename;
            if (row.drive == Drive::LinksOnly)
                rename.emplace([&](const char* from, const char* to) {
                    stopInRename(to);
                    return ::rename(from, to);
                });
            else
                exchange.emplace([&](const char* a, const char* b) {
                    stopInRename(b);
                    return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
                });
            test::ScopedSaveStep stop([&](SharedSaveStep st, const std::string&) {
                if (st == SharedSaveStep::LockTaken && row.holder == Holder::Killed) {
                    (void)!::write(holding[1], "h", 1);
                    ::kill(::getpid(), SIGKILL);
                }
                const bool stopHere = (st == SharedSaveStep::Looked &&
                                       (row.holder == Holder::Slow || row.holder == Holder::StoppedInLook)) ||
                                      (st == SharedSaveStep::Checked && row.holder == Holder::StoppedBeforeRename) ||
                                      (st == SharedSaveStep::Renamed && row.holder == Holder::StoppedAfterRename);
                if (stopHere && !stopped) {
                    stopped = true;  // once: its second look after an answer goes straight on
                    (void)!::write(holding[1], "h", 1);
                    if (row.holder == Holder::Slow) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    } else {
                        pollfd waiterDone{goOn[0], POLLIN, 0};
                        (void)::poll(&waiterDone, 1, kStoppedMs);
                    }
                }
            });
            const SaveResult r = s.save(before, holderText, row.holderAnswers);
            Report out;
            out.saved = r.saved;
            out.boxes = int(r.boxes.size());
            for (std::size_t i = 0; i < r.boxes.size() && i < 4; ++i)
                std::strncpy(out.texts[i], r.boxes[i].text.c_str(), sizeof out.texts[i] - 1);
            (void)!::write(report[1], &out, sizeof out);
            _exit(0);
        }
        // Only the holder writes these: a holder that dies unannounced ends
        // the reads below instead of leaving them waiting.
        ::close(holding[1]);
        ::close(report[1]);
        holding[1] = report[1] = -1;
        char c;
        ASSERT_EQ(::read(holding[0], &c, 1), 1) << "the holder holds the lock file";
        if (row.holder == Holder::Killed) {
            ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
        }
    }

    SaveResult waiter;
    {
        int refused = 0;
        std::optional<test::ScopedLockCreate> failing;
        std::optional<test::ScopedRename> linksOnly;
        if (row.drive == Drive::LinksOnly) linksOnly.emplace([](const char* from, const char* to) { return ::rename(from, to); });
        if (row.holder == Holder::None || row.waiterLockFails)
            failing.emplace([&](const char* path, int flags, mode_t mode) {
                if (refused++ == 0) {
                    errno = EIO;
                    return -1;
                }
                return ::open(path, flags, mode);
            });
        ScopedEnv env("STATION_ROOT", two.b.string());
        waiter = s.save(before, waiterText, row.waiterAnswers);
    }
    (void)!::write(goOn[1], "g", 1);
    Report held;
    std::vector<ScriptedDialogs::Shown> holderBoxes;
    if (row.holder != Holder::None && row.holder != Holder::Killed) {
        ASSERT_EQ(::read(report[0], &held, sizeof held), ssize_t(sizeof held));
        ::waitpid(holder, nullptr, 0);
        for (int i = 0; i < held.boxes && i < 4; ++i) holderBoxes.push_back({BoxKind::OK, "", held.texts[i], ""});
    }
    for (int fd : {holding[0], holding[1], report[0], report[1], goOn[0], goOn[1]})
        if (fd >= 0) ::close(fd);

    const std::string after = two.share.read(s.path);
    // A holder stopped after its rename has saved before the waiter began:
    // a whole day copied over the file replaces its line too.
    const bool holderLineKept = row.holderLineKept && !(s.copiesOver && row.holder == Holder::StoppedAfterRename);
    EXPECT_EQ(lineOf(s, after, 7) == padCut("the holder's line 7", std::size_t(s.width)), holderLineKept)
        << "the holder's line";
    EXPECT_EQ(lineOf(s, after, 8) == padCut("the waiter's line 8", std::size_t(s.width)), row.waiterLineKept)
        << "the waiter's line";
    for (int n : {1, 2, s.lines}) EXPECT_EQ(lineOf(s, after, n), padCut("line " + std::to_string(n), std::size_t(s.width)));
    EXPECT_EQ(boxWords(waiter.boxes, row.waiterBoxes), row.waiterBoxes) << "the waiter's boxes";
    EXPECT_EQ(boxWords(holderBoxes, row.holderBoxes), row.holderBoxes) << "the holder's boxes";
    EXPECT_EQ(waiter.saved, row.waiterSaves);
    std::error_code ec;
    int lockFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(two.share.hostPath(s.path).parent_path(), ec))
        if (e.path().filename().string().rfind(".~lock.", 0) == 0) ++lockFiles;
    EXPECT_EQ(lockFiles, 0) << "no lock file stays behind";
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    const std::vector<Saver> all = saversAndWriters();
    std::string out = std::string(all[std::size_t(std::get<0>(info.param))].name) + "_" +
                      kRows[std::get<1>(info.param)].name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(Savers, TwoProcessTable,
                         ::testing::Combine(::testing::Range(0, int(saversAndWriters().size())),
                                            ::testing::Range(0, int(std::size(kRows)))),
                         rowName);

}  // namespace
}  // namespace ltc::saving
