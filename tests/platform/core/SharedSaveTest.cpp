// The save of a file several stations open: the merge of what each changed,
// the lock file that makes look, merge and rename one step, and a file that
// is gone for a moment.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FixtureStation.h"
#include "ShareClients.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordLock.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/share/SaveLockFile.h"

using namespace ltc;
using ltc::test::FixtureStation;
using ltc::test::ScopedRename;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kFile = "c:\\qmt\\menu\\MIndex.4";
const char* const kLock = "c:\\qmt\\menu\\.~lock.MIndex.4#";

// Four lines of eight characters and CR LF.
std::string lines(const char* a, const char* b, const char* c, const char* d) {
    std::string out;
    for (const char* l : {a, b, c, d}) out += std::string(l) + std::string(8 - std::strlen(l), ' ') + "\r\n";
    return out;
}

const std::string kLoaded = lines("one", "two", "three", "four");

SharedSave saveOf(std::string mine) {
    SharedSave s;
    s.stationPath = kFile;
    s.loaded = kLoaded;
    s.mine = std::move(mine);
    s.recordLength = 10;
    s.lockTiming.waitAtMost = std::chrono::milliseconds(2000);
    s.lockTiming.staleAfter = std::chrono::milliseconds(5000);  // past the wait: a live holder is never broken here
    s.missingWait = std::chrono::milliseconds(600);
    return s;
}

TEST(MergeLines, EachStationsChangedLinesAndTheLinesBothChanged) {
    struct Case {
        const char* name;
        std::string loaded, mine, theirs;
        int recordLength;
        std::string merged;
        int conflicts;
    };
    const Case kCases[] = {
        {"nobody else saved", kLoaded, lines("ONE", "two", "three", "four"), kLoaded, 10,
         lines("ONE", "two", "three", "four"), 0},
        {"each changed a line of its own", kLoaded, lines("ONE", "two", "three", "four"),
         lines("one", "two", "THREE", "four"), 10, lines("ONE", "two", "THREE", "four"), 0},
        {"both changed one line alike", kLoaded, lines("ONE", "two", "three", "four"),
         lines("ONE", "two", "three", "four"), 10, lines("ONE", "two", "three", "four"), 0},
        {"both changed one line, each its own way", kLoaded, lines("ONE", "two", "three", "four"),
         lines("Uno", "two", "THREE", "four"), 10, lines("ONE", "two", "THREE", "four"), 1},
        {"lines ended by LF, the other station's text a line longer", "one\ntwo\n", "one\ntwo\n",
         "one\nTWO\nthree\n", 0, "one\nTWO\nthree\n", 0},
        {"lines ended by LF, each changed a line", "one\ntwo", "one\nTWO", "ONE\ntwo", 0, "ONE\nTWO", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const LineMerge m = mergeLines(c.loaded, c.mine, c.theirs, c.recordLength);
        EXPECT_EQ(m.bytes, c.merged);
        EXPECT_EQ(m.conflicts, c.conflicts);
    }
}

TEST(SharedSave, KeepsTheOtherStationsLinesAndAsksForALineBothChanged) {
    FixtureStation st;
    st.write(kFile, lines("one", "two", "THREE", "four"));  // another station's save since the load
    {
        ScriptedDialogs dialogs;
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(out.saved, lines("ONE", "two", "THREE", "four"));
        EXPECT_EQ(st.read(kFile), lines("ONE", "two", "THREE", "four"));
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_FALSE(st.exists(kLock)) << "the lock file goes with the save";
    }
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        st.write(kFile, lines("one", "two", "THREE", "four"));
        ScriptedDialogs dialogs{"", {answer}};
        const SharedSaveOutcome out = saveShared(saveOf(lines("one", "two", "3", "four")), dialogs);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, BoxKind::YesNo);
        EXPECT_EQ(dialogs.shown()[0].text, std::string(kFile) +
                                               " was changed by another station on lines changed here too.  "
                                               "Yes=Save File Anyway.  No=Do Not Save Now.");
        if (std::string(answer) == "No") {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Declined);
            EXPECT_EQ(st.read(kFile), lines("one", "two", "THREE", "four")) << "nothing written";
        } else {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
            EXPECT_EQ(st.read(kFile), lines("one", "two", "3", "four"));
        }
    }
}

// What stands at the lock file's place and is no lock file: the save ends
// at once with its box, nothing written, the edit the caller's still.
TEST(SaveLockFiles, AnythingElseInTheLockFilesPlaceIsInTheWay) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock, const fs::path& folder)> lay;
        bool rootOnly = false;
    };
    const Case kCases[] = {
        {"a pipe", [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); }},
        {"a link to a pipe",
         [](const fs::path& l, const fs::path& f) {
             ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             fs::create_symlink(f / "pipe", l);
         }},
        {"a link to nothing", [](const fs::path& l, const fs::path& f) { fs::create_symlink(f / "nowhere", l); }},
        {"a folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }},
        {"another user's private file",
         [](const fs::path& l, const fs::path&) {
             { std::ofstream(l) << "someone else's\n"; }
             fs::permissions(l, fs::perms::owner_read | fs::perms::owner_write);
             ASSERT_EQ(::chown(l.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && ::geteuid() != 0) continue;  // only root can give a file to another user
        FixtureStation st;
        st.write(kFile, kLoaded);
        c.lay(st.hostPath(kLock), st.hostPath("c:\\qmt\\menu"));
        ScriptedDialogs dialogs;
        const auto started = Clock::now();
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(10)) << "the save never hangs on it";
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(kLock) + " is in the way"});
        EXPECT_EQ(st.read(kFile), kLoaded) << "nothing written";
    }
}

// A holder whose rename takes five seconds (a slow share) and a waiter half a
// second behind: the holder keeps its lock file fresh, so the waiter waits
// for it, and then saves onto what the holder saved.
TEST(SaveLockFiles, ASlowSaveIsWaitedForAndNothingIsLost) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ScopedRename slow([&](const char* from, const char* to) {
            (void)!::write(ready[1], "r", 1);  // under way: the lock file is held
            std::this_thread::sleep_for(std::chrono::seconds(5));
            return ::rename(from, to);
        });
        ScriptedDialogs dialogs;
        SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
        save.lockTiming = {};
        _exit(saveShared(save, dialogs) && dialogs.texts().empty() ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ScriptedDialogs dialogs;
    SharedSave save = saveOf(lines("one", "two", "three", "FOUR"));
    save.lockTiming = {};  // as the programs wait
    const auto started = Clock::now();
    const SharedSaveOutcome out = saveShared(save, dialogs);
    const auto waited = Clock::now() - started;
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the slow save went through without a box";
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_GE(waited, std::chrono::seconds(4)) << "the waiter waited for the holder";
    EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "FOUR")) << "both stations' lines";
    ::close(ready[0]);
    ::close(ready[1]);
}

// A save whose lock file another station took for stale meanwhile does not
// rename, and asks.
TEST(SaveLockFiles, ALockFileTakenOverBeforeTheRenameIsNotRenamedOver) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    ScriptedDialogs dialogs{"", {"No"}};
    SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
    // Between this save's look at the file and its rename.
    save.partOf = [&](std::string bytes) -> std::optional<FilePart> {
        const fs::path lock = st.hostPath(kLock);
        fs::remove(lock);
        std::ofstream(lock) << "another-station - 4242 beef.1\n0000000000\n";
        return FilePart{std::move(bytes)};
    };
    const SharedSaveOutcome out = saveShared(save, dialogs);
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
    EXPECT_EQ(st.read(kFile), kLoaded) << "not renamed";
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], std::string(kFile) +
                                      " was taken over by another station's save while this one was under way.  "
                                      "Yes=Look Again and Save  No=Do Not Save Now.");
    EXPECT_TRUE(st.exists(kLock)) << "the other station's lock file stays";
}

TEST(SaveLockFiles, OneHeldAllTheWaitIsAskedAbout) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    SaveLockFile other = SaveLockFile::take(kFile);  // a live save that never ends
    ASSERT_TRUE(other.held());
    for (const char* answer : {"Cancel", "No"}) {
        SCOPED_TRACE(answer);
        ScriptedDialogs dialogs{"", {answer}};
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, BoxKind::YesNoCancel);
        EXPECT_EQ(dialogs.shown()[0].text, std::string(kFile) + " is being saved by another station.  Yes=Wait Again  "
                                                                "No=Save Anyway  Cancel=Do Not Save Now.");
        if (std::string(answer) == "Cancel") {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
            EXPECT_EQ(st.read(kFile), kLoaded);
        } else {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved) << "saved without the lock file";
            EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "four"));
        }
    }
}

// A client that replaces a file by removing it first: the file loaded is
// looked for again, and a file that stays gone is not saved.
TEST(SharedSave, AFileMissingForAMomentIsLookedForAgain) {
    FixtureStation st;
    const fs::path host = st.hostPath(kFile);
    st.write(kFile, lines("one", "two", "THREE", "four"));
    fs::rename(host, host.string() + ".away");
    std::thread back([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        fs::rename(host.string() + ".away", host);
    });
    ScriptedDialogs dialogs;
    const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
    back.join();
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
    EXPECT_EQ(st.read(kFile), lines("ONE", "two", "THREE", "four")) << "the other station's line 3 kept";
    EXPECT_TRUE(dialogs.texts().empty());

    // Gone for good: asked, and saved anew only on Yes.
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        fs::remove(host);
        ScriptedDialogs told{"", {answer}};
        const SharedSaveOutcome gone = saveShared(saveOf(lines("ONE", "two", "three", "four")), told);
        EXPECT_EQ(told.texts(), std::vector<std::string>{std::string(kFile) +
                                                         " is not there now.  Yes=Save It Anew.  No=Do Not Save Now."});
        if (std::string(answer) == "No") {
            EXPECT_EQ(gone.status, SharedSaveOutcome::Status::Kept);
            EXPECT_FALSE(st.exists(kFile)) << "nothing written in its place";
        } else {
            EXPECT_EQ(gone.status, SharedSaveOutcome::Status::Saved);
            EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "four"));
        }
    }
}

// A save that does not go through leaves no temporary file behind.
TEST(SharedSave, ARefusedSaveLeavesNoTemporaryFile) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    ScopedRename refused([](const char*, const char*) {
        errno = EBUSY;
        return -1;
    });
    ScriptedDialogs dialogs;
    const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Failed);
    EXPECT_EQ(out.failure.code, EBUSY);
    int files = 0;
    for (const auto& e : fs::directory_iterator(st.hostPath("c:\\qmt\\menu"))) (void)e, ++files;
    EXPECT_EQ(files, 1) << "only the file itself";
}

}  // namespace

namespace {

// A client that makes the lock file over one another station made at the
// same moment: the save that finds the other's token in it a moment later
// leaves it to that station (and takes it only once it has stood unchanged
// as long as a killed save's).
TEST(SaveLockFiles, OneMadeOverByAnotherStationAtTheSameMomentIsLeftToIt) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    setDrivesWithLocalLocks({'c'});
    const fs::path lock = st.hostPath(kLock);
    std::atomic<bool> overwritten{false};
    std::thread other([&] {
        const auto until = Clock::now() + std::chrono::seconds(5);
        // Once this save's token is in it, within the moment it waits.
        std::error_code ec;
        while (!(fs::exists(lock, ec) && fs::file_size(lock, ec) > 0) && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ofstream(lock, std::ios::binary | std::ios::trunc) << "another-station - 4242 beef.1\n0000000000\n";
        overwritten = true;
    });
    SaveLockFile::Timing t;
    t.staleAfter = std::chrono::milliseconds(1500);
    t.waitAtMost = std::chrono::seconds(10);
    const auto started = Clock::now();
    SaveLockFile mine = SaveLockFile::take(kFile, t);
    const auto took = Clock::now() - started;
    other.join();
    setDrivesWithLocalLocks({});
    ASSERT_TRUE(overwritten);
    EXPECT_TRUE(mine.held());
    EXPECT_GE(took, std::chrono::milliseconds(1500)) << "the other station's lock file was waited for";
    std::string content;
    { std::ifstream in(lock); std::getline(in, content); }
    EXPECT_NE(content, "another-station - 4242 beef.1") << "taken only once it stood unchanged";
}

}  // namespace
