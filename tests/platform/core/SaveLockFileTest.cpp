// The save lock file: what stands in its place, a slow or killed holder, a
// lock file taken over, one that cannot be made or removed, its refreshes.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FixtureStation.h"
#include "SaveSeams.h"
#include "SharedSaveFixture.h"
#include "ShareClients.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordLock.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/AtomicSave.h"


using namespace ltc;
using namespace ltc::test::shared_save;
using ltc::test::FixtureStation;
using ltc::test::ScopedRename;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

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

// Held all the time waited: asked. Save Anyway takes the lock file over, so
// the save that held it finds it no longer its own before its rename.
TEST(SaveLockFiles, OneHeldAllTheWaitIsAskedAboutAndSaveAnywayTakesItOver) {
    for (const char* answer : {"Cancel", "No"}) {
        SCOPED_TRACE(answer);
        FixtureStation st;
        st.write(kFile, kLoaded);
        SaveLockFile other = SaveLockFile::take(kFile);  // a live save that has not ended
        ASSERT_TRUE(other.held());
        ScriptedDialogs dialogs{"", {answer}};
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, BoxKind::YesNoCancel);
        EXPECT_EQ(dialogs.shown()[0].text, std::string(kFile) + " is being saved by station " + thisStation() +
                                                    ".  Yes=Wait Again  No=Save Anyway  Cancel=Do Not Save Now.");
        if (std::string(answer) == "Cancel") {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
            EXPECT_EQ(st.read(kFile), kLoaded);
            EXPECT_TRUE(other.stillOurs()) << "the other save's lock file is left to it";
        } else {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
            EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "four"));
            EXPECT_FALSE(other.stillOurs()) << "the lock file was taken over, so its holder does not rename";
            EXPECT_FALSE(st.exists(kLock)) << "and this save's own went with the save";
        }
    }
}

// The lock file cannot be made for another reason than that one is there:
// asked, never saved without it unless the user says so; a folder this
// station may not write at all is no save either, and the saver says why.
TEST(SaveLockFiles, OneThatCannotBeMadeIsAskedAbout) {
    struct Case {
        const char* name;
        int error;
        std::vector<std::string> answers;
        SharedSaveOutcome::Status status;
        bool saved;
        bool lockMade;  // the save that went through held its lock file
    };
    const Case kCases[] = {
        {"a drive that fails, tried again", EIO, {"Yes"}, SharedSaveOutcome::Status::Saved, true, true},
        {"an interrupted create, saved anyway", EINTR, {"No"}, SharedSaveOutcome::Status::Saved, true, false},
        {"a share that refuses the create, not saved now", EACCES, {"Cancel"}, SharedSaveOutcome::Status::Kept,
         false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kFile, kLoaded);
        int refused = 0;
        test::ScopedLockCreate create([&](const char* path, int flags, mode_t mode) {
            if (refused++ == 0) {  // the first try only: "Try Again" then finds it made
                errno = c.error;
                return -1;
            }
            return ::open(path, flags, mode);
        });
        bool lockSeen = false;
        test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
            if (s == SharedSaveStep::Looked) lockSeen = st.exists(kLock);
        });
        ScriptedDialogs dialogs{"", c.answers};
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(kFile) + " cannot be locked for the save: " +
                                                            std::strerror(c.error) +
                                                            ".  Yes=Try Again  No=Save Anyway (another station's save may then replace it)  Cancel=Do Not Save Now"});
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(st.read(kFile), c.saved ? lines("ONE", "two", "three", "four") : kLoaded);
        EXPECT_EQ(lockSeen, c.lockMade);
        EXPECT_FALSE(st.exists(kLock));
    }
    // A folder no one may write: nothing to ask, the save fails as the
    // write would.
    FixtureStation st;
    st.write(kFile, kLoaded);
    const fs::path folder = st.hostPath("c:\\qmt\\menu");
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    test::ScopedLockCreate create([](const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    });
    ScriptedDialogs dialogs;
    const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Failed);
    EXPECT_EQ(out.failure.code, EACCES);
    EXPECT_TRUE(dialogs.texts().empty()) << "the saver's own box says it cannot be written";
    EXPECT_EQ(st.read(kFile), kLoaded);
}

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

// A holder that holds its lock file three times as long as a lock file
// stands unchanged before it counts as stale: its refreshes keep it its own,
// and the waiter takes it only once it is let go.
TEST(SaveLockFiles, AHoldLongerThanTheStaleAgeIsKeptByItsRefreshes) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    const SaveLockFile::Timing t = shortTiming();
    std::atomic<bool> released{false}, stillOurs{false};
    SaveLockFile holder = SaveLockFile::take(kFile, t);
    ASSERT_TRUE(holder.held());
    std::thread hold([&] {
        std::this_thread::sleep_for(3 * t.staleAfter);
        stillOurs = holder.stillOurs();
        released = true;
        holder.release();
    });
    SaveLockFile waiter = SaveLockFile::take(kFile, t);
    const bool tookAfterRelease = released;
    hold.join();
    EXPECT_TRUE(waiter.held());
    EXPECT_TRUE(stillOurs) << "the holder's lock file was not taken for stale";
    EXPECT_TRUE(tookAfterRelease) << "the waiter took it only once it was let go";
}

// The FUSE client refuses to remove a file another mount holds open for a
// while (EBUSY): a released lock file is removed once it lets go, and a
// stale one it will not let go of yet is a save under way, waited for and
// then asked about, not something in the way.
TEST(SaveLockFiles, OneTheShareWillNotRemoveYetIsWaitedFor) {
    {
        FixtureStation st;
        st.write(kFile, kLoaded);
        int refusals = 0;
        test::ScopedLockUnlink busy([&](const char* path) {
            if (refusals++ < 3) {
                errno = EBUSY;
                return -1;
            }
            return ::unlink(path);
        });
        ScriptedDialogs dialogs;
        EXPECT_EQ(saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs).status,
                  SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(refusals, 4);
        EXPECT_FALSE(st.exists(kLock)) << "the released lock file is gone";
    }
    FixtureStation st;
    st.write(kFile, kLoaded);
    std::ofstream(st.hostPath(kLock)) << "another-station - 4242 beef.1\n0000000000\n";  // stale
    std::atomic<int> refusals{0};
    test::ScopedLockUnlink busy([&](const char*) {
        ++refusals;
        errno = EBUSY;
        return -1;
    });
    SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
    save.lockTiming = shortTiming();
    save.lockTiming.waitAtMost = std::chrono::milliseconds(1500);
    ScriptedDialogs dialogs{"", {"Cancel"}};
    const SharedSaveOutcome out = saveShared(save, dialogs);
    EXPECT_GT(refusals, 0) << "it was taken for stale";
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(kFile) +
                                                        " is being saved by station another-station.  Yes=Wait Again  "
                                                        "No=Save Anyway  Cancel=Do Not Save Now."});
    EXPECT_EQ(st.read(kFile), kLoaded);
}

}  // namespace
