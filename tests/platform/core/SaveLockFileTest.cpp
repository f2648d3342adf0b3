// The save lock file: what stands in its place, a slow or killed holder, a
// lock file taken over, one that cannot be made or removed, its refreshes, a
// gone station's lock files, a full drive, the leftovers of a killed batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FileSizeLimit.h"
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

namespace {

// This machine's name as a lock file names it, and its boot.
std::string thisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "station";
    std::string out = name;
    for (char& c : out)
        if (c == ' ' || c == '\n') c = '_';
    return out;
}

// The lock file beside a station file, as a host path.
fs::path lockOf(const FixtureStation& st, const std::string& file) {
    const auto cut = file.find_last_of('\\');
    return st.hostPath(file.substr(0, cut + 1) + ".~lock." + file.substr(cut + 1) + "#");
}

// Lays a lock file as another station left it, last written `age` ago.
void layLockFile(const fs::path& lock, const std::string& contents,
                 std::chrono::seconds age = std::chrono::seconds(0)) {
    { std::ofstream(lock, std::ios::binary | std::ios::trunc) << contents; }
    if (age.count() > 0) {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= age.count();
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
    }
}

std::vector<std::string> lockFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".~lock.", 0) == 0) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A child process that holds the lock files of these files until it is
// killed; its pid once all are held.
pid_t holdingInChild(const std::vector<std::string>& files) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<SaveLockFile> held;
        for (const std::string& f : files) held.push_back(SaveLockFile::take(f));
        const char ok = std::all_of(held.begin(), held.end(), [](auto& l) { return l.held(); }) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    EXPECT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    ::close(ready[0]);
    return child;
}

void killAndWait(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A batch takes its lock files one after another in path order. Those a
// station that is gone left (another machine, or this one before it was
// started again) cost one stale period together, not one each; one of them
// that its holder still refreshes is never taken.
TEST(SaveLockFiles, AGoneStationsLockFilesCostOneStalePeriodNotOneEach) {
    struct Case {
        const char* name;
        std::string holder;
        // The lock files names of one empty file, as a batch's are in a
        // folder when a power cut came before their contents reached the disk.
        bool emptyNamesOfOneFile = false;
    };
    const Case kCases[] = {
        {"another machine's", "ward2 0d5e1c9a-1111-4111-8111-000000000001 7001 c0ffee"},
        {"this machine's earlier boot", thisHost() + " 0d5e1c9a-2222-4222-8222-000000000002 7002 c0ffee"},
        {"names of one empty file", "ward2 0d5e1c9a-1111-4111-8111-000000000001 7001 c0ffee", true},
    };
    SaveLockFile::Timing t = shortTiming();
    t.staleAfter = std::chrono::milliseconds(800);
    t.waitAtMost = std::chrono::milliseconds(2000);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        std::vector<std::string> files;
        for (int d = 1; d <= 12; ++d) {
            files.push_back("c:\\qmt\\menu\\smenu4\\M" + std::to_string(d) + "T1.4");
            st.write(files.back(), kLoaded);
        }
        std::sort(files.begin(), files.end(),
                  [&](const std::string& a, const std::string& b) { return st.hostPath(a) < st.hostPath(b); });
        const fs::path empty = st.hostPath("c:\\qmt\\menu\\smenu4\\.~lock.batch#");
        if (c.emptyNamesOfOneFile) layLockFile(empty, "");
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (c.emptyNamesOfOneFile && i != 5) {
                fs::create_hard_link(empty, lockOf(st, files[i]));
                continue;
            }
            layLockFile(lockOf(st, files[i]), c.holder + "." + std::to_string(i) + "\n000000000" +
                                                  std::to_string(i % 10) + "\n");
        }
        if (c.emptyNamesOfOneFile) fs::remove(empty);
        // The holder's sixth lock file is one it still refreshes.
        const fs::path live = lockOf(st, files[5]);
        std::atomic<bool> done{false};
        std::thread refresher([&] {
            for (unsigned n = 1; !done; ++n) {
                layLockFile(live, c.holder + ".5\n" + std::to_string(1000000000u + n) + "\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        std::vector<double> took;
        std::vector<bool> held;
        for (const auto& f : files) {
            const auto started = Clock::now();
            SaveLockFile lock = SaveLockFile::take(f, t);
            took.push_back(secondsSince(started));
            held.push_back(lock.held());
        }
        done = true;
        refresher.join();
        EXPECT_TRUE(held[0]);
        EXPECT_GE(took[0], 0.8) << "the first waited its stale period";
        for (std::size_t i = 1; i < files.size(); ++i) {
            SCOPED_TRACE(files[i]);
            if (i == 5) {
                EXPECT_FALSE(held[i]) << "the one its holder refreshed was left to it";
                continue;
            }
            EXPECT_TRUE(held[i]);
            EXPECT_LT(took[i], 0.4) << "taken at once, stale with its holder's others";
        }
    }
}

// A lock file is judged by its age, whatever it holds: the drive's own clock
// says at once that one is long stale; one written lately is waited out.
TEST(SaveLockFiles, ALockFileIsJudgedByItsAge) {
    struct Case {
        const char* name;
        std::string contents;
        std::chrono::seconds age;
        bool atOnce;
    };
    const std::string another = "ward3 0d5e1c9a-3333-4333-8333-000000000003 7101 beef.0\n0000000003\n";
    const Case kCases[] = {
        {"an empty one just made (a save killed between its create and its first write)", "",
         std::chrono::seconds(0), false},
        {"an empty one left twenty minutes ago", "", std::chrono::minutes(20), true},
        {"another station's, last written twenty minutes ago", another, std::chrono::minutes(20), true},
        {"another station's, last written a minute ago", another, std::chrono::minutes(1), false},
    };
    SaveLockFile::Timing t = shortTiming();
    t.staleAfter = std::chrono::milliseconds(600);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kFile, kLoaded);
        layLockFile(st.hostPath(kLock), c.contents, c.age);
        const auto started = Clock::now();
        SaveLockFile lock = SaveLockFile::take(kFile, t);
        const double took = secondsSince(started);
        EXPECT_TRUE(lock.held());
        if (c.atOnce) EXPECT_LT(took, 0.3);
        else EXPECT_GE(took, 0.6);
    }
}

// What a killed save left is cleared from the folder, and nothing that a
// save still running may hold: another process of this machine that lives,
// this process's own, another station's written lately, an empty one just
// made.
TEST(SaveLockFiles, LeftoversOfHoldersKnownGoneAreClearedFromTheFolder) {
    FixtureStation st;
    const std::string folder = "c:\\qmt\\menu\\smenu4\\";
    auto day = [&](int d) { return folder + "M" + std::to_string(d) + "T1.4"; };
    for (int d = 1; d <= 9; ++d) st.write(day(d), kLoaded);
    // A batch killed after its renames: days 1-3 still locked.
    auto holdInChild = [&](std::vector<int> days) {
        std::vector<std::string> files;
        for (int d : days) files.push_back(day(d));
        return holdingInChild(files);
    };
    // This process's own lock file first: the first taken in a folder
    // clears its leftovers too (see below).
    SaveLockFile mine = SaveLockFile::take(day(5));
    ASSERT_TRUE(mine.held());
    killAndWait(holdInChild({1, 2, 3}));
    const pid_t living = holdInChild({4});
    const std::string another = "ward3 0d5e1c9a-3333-4333-8333-000000000003 7101 beef.";
    layLockFile(lockOf(st, day(6)), another + "0\n0000000007\n");
    layLockFile(lockOf(st, day(7)), another + "1\n0000000007\n", std::chrono::minutes(20));
    layLockFile(lockOf(st, day(8)), "");
    layLockFile(lockOf(st, day(9)), "", std::chrono::minutes(20));
    const fs::path host = st.hostPath(folder);
    { std::ofstream(host / ".~lock.notes") << "not a lock file's name\n"; }

    EXPECT_EQ(SaveLockFile::clearLeftovers(host.string()), 5u);
    killAndWait(living);
    EXPECT_EQ(lockFilesIn(host), (std::vector<std::string>{".~lock.M4T1.4#", ".~lock.M5T1.4#", ".~lock.M6T1.4#",
                                                            ".~lock.M8T1.4#", ".~lock.notes"}));
    EXPECT_TRUE(mine.stillOurs());
    EXPECT_EQ(SaveLockFile::clearLeftovers(host.string()), 1u) << "the one whose holder has since ended";
}

// The first lock file this process takes in a folder clears the folder's
// leftovers, so a save after a killed run waits on none of them; the
// leftovers made after that first one are the next clear's.
TEST(SaveLockFiles, TheFirstLockFileTakenInAFolderClearsTheLeftoversThere) {
    FixtureStation st;
    const std::string folder = "c:\\qmt\\menu\\smenu4\\";
    auto day = [&](int d) { return folder + "M" + std::to_string(d) + "T1.4"; };
    for (int d = 1; d <= 4; ++d) st.write(day(d), kLoaded);
    const fs::path host = st.hostPath(folder);
    auto killedHolding = [&](std::vector<int> days) {
        std::vector<std::string> files;
        for (int d : days) files.push_back(day(d));
        killAndWait(holdingInChild(files));
    };
    killedHolding({1, 2});
    ASSERT_EQ(lockFilesIn(host), (std::vector<std::string>{".~lock.M1T1.4#", ".~lock.M2T1.4#"}));
    {
        SaveLockFile first = SaveLockFile::take(day(3));
        ASSERT_TRUE(first.held());
        EXPECT_EQ(lockFilesIn(host), std::vector<std::string>{".~lock.M3T1.4#"});
    }
    killedHolding({1});
    SaveLockFile second = SaveLockFile::take(day(4));
    ASSERT_TRUE(second.held());
    EXPECT_EQ(lockFilesIn(host), (std::vector<std::string>{".~lock.M1T1.4#", ".~lock.M4T1.4#"}))
        << "once a folder in a process";
}

// A full drive lets the lock file be made and refuses its contents: the
// lock file says there is no room, and leaves none behind. A drive that
// fails otherwise is no want of room.
TEST(SaveLockFiles, NoRoomIsSaidAsSuchAndNoLockFileIsLeft) {
    struct Case {
        const char* name;
        rlim_t sizeLimit;  // RLIM_INFINITY: none
        int refused;       // what the drive answers the write with (0: it writes)
        int error;
        bool noRoom;
    };
    const Case kCases[] = {
        {"no room for a byte of it", 0, 0, EFBIG, true},
        {"room for a part of it", 10, 0, EFBIG, true},
        {"a drive out of room", RLIM_INFINITY, ENOSPC, ENOSPC, true},
        {"over the user's quota", RLIM_INFINITY, EDQUOT, EDQUOT, true},
        {"a drive that fails", RLIM_INFINITY, EIO, EIO, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kFile, kLoaded);
        {
            test::ScopedLockWrite refuse([&](int fd, const void* data, std::size_t size, off_t offset) -> ssize_t {
                if (c.refused == 0) return ::pwrite(fd, data, size, offset);
                errno = c.refused;
                return -1;
            });
            std::optional<test::FileSizeLimit> limit;
            if (c.sizeLimit != RLIM_INFINITY) limit.emplace(c.sizeLimit);
            const SaveLockFile lock = SaveLockFile::take(kFile, shortTiming());
            EXPECT_EQ(lock.status(), SaveLockFile::Status::NotMade);
            EXPECT_EQ(lock.error(), c.error);
            EXPECT_EQ(lock.noRoom(), c.noRoom);
        }
        EXPECT_FALSE(st.exists(kLock)) << "no lock file left behind";
        const auto started = Clock::now();
        EXPECT_TRUE(SaveLockFile::take(kFile, shortTiming()).held());
        EXPECT_LT(secondsSince(started), 0.2) << "nothing left to wait for";
    }
}

// The lock files a batch holds at once in one folder (on a local disk names
// of one file) are each let go, taken over and taken again on their own; a
// hold taken over never finds the name its own again, whatever is made
// there after.
TEST(SaveLockFiles, LockFilesHeldTogetherAreEachTheirOwn) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "a drive that links" : "a drive without links");
        FixtureStation st;
        const char* const kDays[] = {"c:\\qmt\\menu\\smenu4\\M1T1.4", "c:\\qmt\\menu\\smenu4\\M2T1.4",
                                     "c:\\qmt\\menu\\smenu4\\M3T1.4"};
        for (const char* f : kDays) st.write(f, kLoaded);
        test::ScopedLockLink refuse([&](const char* from, const char* to) {
            if (links) return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
            errno = EPERM;
            return -1;
        });
        SaveLockFile a = SaveLockFile::take(kDays[0], shortTiming());
        SaveLockFile b = SaveLockFile::take(kDays[1], shortTiming());
        SaveLockFile c = SaveLockFile::take(kDays[2], shortTiming());
        ASSERT_TRUE(a.held() && b.held() && c.held());
        struct stat sa {}, sc {};
        ASSERT_EQ(::stat(lockOf(st, kDays[0]).c_str(), &sa), 0);
        ASSERT_EQ(::stat(lockOf(st, kDays[2]).c_str(), &sc), 0);
        EXPECT_EQ(sa.st_ino == sc.st_ino, links) << "names of one file only where the drive links";

        b.release();
        EXPECT_FALSE(fs::exists(lockOf(st, kDays[1])));
        EXPECT_TRUE(a.stillOurs() && c.stillOurs());

        SaveLockFile over = SaveLockFile::takeOver(kDays[0], shortTiming());
        ASSERT_TRUE(over.held());
        EXPECT_FALSE(a.stillOurs()) << "taken over";
        EXPECT_TRUE(c.stillOurs());
        over.release();
        SaveLockFile again = SaveLockFile::take(kDays[0], shortTiming());
        ASSERT_TRUE(again.held());
        EXPECT_FALSE(a.stillOurs()) << "nor its own again once made anew";
        a.release();
        EXPECT_TRUE(again.stillOurs()) << "the hold taken over removed nothing";
        again.release();
        c.release();
        EXPECT_TRUE(lockFilesIn(st.hostPath("c:\\qmt\\menu\\smenu4")).empty());
    }
}

// A batch on a slow share holds a lock file for each of 256 day files, each
// write and flush of one taking 60 ms: every one of them stays fresh, and a
// waiter with a short stale age takes none of them.
TEST(SaveLockFiles, ManyHeldOnASlowDriveStayFresh) {
    constexpr int kFiles = 256;
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "a local disk: names of one file" : "a share: a file each");
        FixtureStation st;
        std::vector<std::string> files;
        for (int d = 1; d <= kFiles; ++d) {
            files.push_back("c:\\qmt\\menu\\smenu4\\M" + std::to_string(d) + "T1.4");
            st.write(files.back(), kLoaded);
        }
        test::ScopedLockLink refuse([&](const char* from, const char* to) {
            if (links) return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
            errno = EPERM;
            return -1;
        });
        SaveLockFile::Timing holding;
        holding.refreshEvery = std::chrono::milliseconds(250);
        std::vector<SaveLockFile> held;
        for (const auto& f : files) held.push_back(SaveLockFile::take(f, holding));
        ASSERT_TRUE(std::all_of(held.begin(), held.end(), [](const SaveLockFile& l) { return l.held(); }));
        test::ScopedLockWrite slow([](int fd, const void* data, std::size_t size, off_t offset) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return ::pwrite(fd, data, size, offset);
        });
        SaveLockFile::Timing waiting;
        waiting.staleAfter = std::chrono::seconds(2);
        waiting.waitAtMost = std::chrono::seconds(3);
        waiting.pollEvery = std::chrono::milliseconds(100);
        std::atomic<int> broken{0}, busy{0};
        std::vector<std::thread> waiters;
        for (const auto& f : files)
            waiters.emplace_back([&, f] {
                const SaveLockFile w = SaveLockFile::take(f, waiting);
                if (w.held()) ++broken;
                if (w.status() == SaveLockFile::Status::Busy) ++busy;
            });
        for (auto& w : waiters) w.join();
        EXPECT_EQ(broken, 0) << "a live lock file went stale";
        EXPECT_EQ(busy, kFiles);
        EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](const SaveLockFile& l) { return l.stillOurs(); }));
    }
}

// The station a wait is for is named from the first look at its lock file
// to the question after the wait, though the file is for a moment empty
// between two of its saves.
TEST(SaveLockFiles, TheHoldersStationStaysNamedAllTheWait) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied at the end of the wait" : "named all the wait");
        FixtureStation st;
        st.write(kFile, kLoaded);
        const fs::path lock = st.hostPath(kLock);
        std::atomic<bool> done{false};
        const auto started = Clock::now();
        auto write = [&](unsigned n) {
            const bool empty = emptied && Clock::now() - started > std::chrono::milliseconds(600);
            layLockFile(lock, empty ? "" : "ward2 0d5e1c9a-4444-4444-8444-000000000004 7201 beef.0\n" +
                                               std::to_string(1000000000u + n) + "\n");
        };
        write(0);
        std::thread ward2([&] {
            for (unsigned n = 1; !done; ++n) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                write(n);
            }
        });
        SaveLockFile::Timing t = shortTiming();
        t.waitAtMost = std::chrono::milliseconds(1000);
        t.staleAfter = std::chrono::seconds(5);
        std::vector<std::string> shown;
        SaveLockFile::WaitNotice notice;
        notice.begin = [&](const std::string& station) { shown.push_back(station); };
        notice.goesOn = [] { return true; };
        const SaveLockFile waiter = SaveLockFile::take(kFile, t, &notice);
        done = true;
        ward2.join();
        EXPECT_EQ(waiter.status(), SaveLockFile::Status::Busy);
        EXPECT_EQ(shown, std::vector<std::string>{"ward2"}) << "the wait window's station";
        EXPECT_EQ(waiter.holderStation(), "ward2") << "the question's";
    }
}

}  // namespace
