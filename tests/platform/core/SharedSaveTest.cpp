// The save of a file several stations open: the merge of what each changed,
// the lock file that makes look, merge and rename one step, and a file that
// is gone for a moment.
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
#include "ShareClients.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordLock.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/AtomicSave.h"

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
        EXPECT_EQ(dialogs.shown()[0].text, std::string(kFile) + " is being saved by another station.  Yes=Wait Again  "
                                                                "No=Save Anyway  Cancel=Do Not Save Now.");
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
                                                            ".  Yes=Try Again  No=Save Anyway  Cancel=Do Not Save Now"});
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

// Every box the save shows comes with no lock file held, so another station
// is never kept waiting on a person reading it.
TEST(SharedSave, NoBoxIsShownWhileTheLockFileIsHeld) {
    struct WatchingDialogs : ScriptedDialogs {
        using ScriptedDialogs::ScriptedDialogs;
        const FixtureStation* st = nullptr;
        std::vector<bool> lockHeldAt;
        Answer message(BoxKind kind, std::string_view text, std::string_view title) override {
            lockHeldAt.push_back(st->exists(kLock));
            return ScriptedDialogs::message(kind, text, title);
        }
    };
    struct Case {
        const char* name;
        std::function<void(FixtureStation&, SharedSave&)> lay;
        std::string answer;
    };
    const Case kCases[] = {
        {"a line both changed", [](FixtureStation& st, SharedSave&) { st.write(kFile, lines("uno", "two", "three", "four")); },
         "No"},
        {"a file gone for good", [](FixtureStation& st, SharedSave&) { fs::remove(st.hostPath(kFile)); }, "No"},
        {"a file that cannot be read",
         [](FixtureStation&, SharedSave& s) { s.partOf = [](std::string) -> std::optional<FilePart> { return std::nullopt; }; },
         "OK"},
        {"a damaged file",
         [](FixtureStation& st, SharedSave& s) {
             st.write(kFile, kLoaded.substr(0, 20));
             s.shape = RecordShape{10, 4, true};
         },
         "No"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kFile, kLoaded);
        SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
        c.lay(st, save);
        WatchingDialogs dialogs{"", {c.answer}};
        dialogs.st = &st;
        const SharedSaveOutcome out = saveShared(save, dialogs);
        EXPECT_NE(out.status, SharedSaveOutcome::Status::Saved);
        ASSERT_EQ(dialogs.lockHeldAt.size(), 1u);
        EXPECT_FALSE(dialogs.lockHeldAt[0]) << dialogs.texts()[0];
    }
}

// "Yes=Save File Anyway" covers the lines asked about; a line both changed
// that another station's save brings while the user reads the box is asked
// about again.
TEST(SharedSave, ANewConflictAfterTheAnswerIsAskedAboutAgain) {
    for (bool another : {false, true}) {
        SCOPED_TRACE(another ? "another station saved line 1 meanwhile" : "nothing changed meanwhile");
        FixtureStation st;
        st.write(kFile, lines("one", "two", "THREE", "four"));
        int looks = 0;
        test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
            // While the first box is read (the lock file is let go then).
            if (s == SharedSaveStep::LockTaken && ++looks == 2 && another)
                st.write(kFile, lines("uno", "two", "THREE", "four"));
        });
        ScriptedDialogs dialogs{"", {"Yes", "Yes"}};
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "3", "four")), dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(dialogs.texts().size(), another ? 2u : 1u);
        EXPECT_EQ(st.read(kFile), lines("ONE", "two", "3", "four"));
    }
}

// A file put in the file's place after the look (a writer outside the lock,
// a save that woke too late) is looked at again before the rename: its line
// is kept.
TEST(SharedSave, AFileReplacedAfterTheLookIsLookedAtAgain) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    int looked = 0;
    test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
        if (s == SharedSaveStep::Looked && ++looked == 1) {
            const fs::path other = st.hostPath("c:\\qmt\\menu\\other");
            std::ofstream(other, std::ios::binary) << lines("one", "two", "three", "FOUR");
            fs::rename(other, st.hostPath(kFile));
        }
    });
    ScriptedDialogs dialogs;
    const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
    EXPECT_EQ(looked, 2);
    EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "FOUR")) << "the other file's line kept";
    EXPECT_TRUE(dialogs.texts().empty());
}

// Taken over between the check and the rename (a station stopped there): the
// rename is not undone, but the save says the other station's may be gone.
TEST(SharedSave, ALockFileTakenOverDuringTheRenameIsToldOf) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
        if (s != SharedSaveStep::Checked) return;
        const fs::path lock = st.hostPath(kLock);
        fs::remove(lock);
        std::ofstream(lock) << "another-station - 4242 beef.1\n0000000000\n";
    });
    ScriptedDialogs dialogs;
    const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
    EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(kFile) +
                                                        " was saved, but another station took this save's lock file "
                                                        "over while it was under way: that station's save may have "
                                                        "been replaced.  Look at the file again."});
    EXPECT_TRUE(st.exists(kLock)) << "the other station's lock file stays";
}

// A file out of the format's shape at the look is never merged: it is told
// with its "is damaged" box; a saver that holds the whole file may save its
// own whole text over it on the user's word, a saver of a part may not.
TEST(SharedSave, AFileOutOfShapeIsNeverMerged) {
    const RecordShape shape{10, 4, true};
    const std::string mine = lines("ONE", "two", "three", "four");
    struct Case {
        const char* name;
        std::string file;
        std::string box;
    };
    const Case kCases[] = {
        {"cut short", kLoaded.substr(0, 20), " is damaged: it ends at line 2 of 4."},
        {"cut in the middle of a line", kLoaded.substr(0, 25), " is damaged: line 3 is not 8 characters and CR LF."},
        {"grown", kLoaded + lines("five", "", "", "").substr(0, 10), " is damaged: it holds more than its 4 lines."},
        {"of another record length", "one  \r\ntwo  \r\nthree\r\nfour \r\n",
         " is damaged: line 1 is not 8 characters and CR LF."},
        {"without line ends", std::string(35, 'x'),
         " is damaged: it has no line ends and is not whole lines of 8 characters."},
    };
    for (const auto& c : kCases) {
        for (const char* how : {"No", "Yes", "part"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            FixtureStation st;
            st.write(kFile, c.file);
            SharedSave save = saveOf(mine);
            save.shape = shape;
            const bool part = std::string(how) == "part";
            // A part that ends before the file's end: what follows it is not the saver's.
            if (part) save.partOf = [](std::string b) -> std::optional<FilePart> {
                const std::uint64_t end = b.size();
                return FilePart{std::move(b), end};
            };
            ScriptedDialogs dialogs{"", {part ? "OK" : how}};
            const SharedSaveOutcome out = saveShared(save, dialogs);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].text,
                      std::string(kFile) + c.box +
                          (part ? "  It was not saved." : "  Yes=Save This Station's Text over It.  No=Do Not Save Now."));
            EXPECT_EQ(dialogs.shown()[0].kind, part ? BoxKind::OK : BoxKind::YesNo);
            if (std::string(how) == "Yes") {
                EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
                EXPECT_EQ(st.read(kFile), mine) << "this station's whole text";
            } else {
                EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
                EXPECT_EQ(st.read(kFile), c.file) << "the file as it was";
            }
        }
    }
    // The saver's own words; and a file just as this station loaded it is
    // no other station's save.
    FixtureStation st;
    st.write(kFile, kLoaded.substr(0, 20));
    SharedSave save = saveOf(mine);
    save.shape = shape;
    save.damagedText = "The index is damaged.";
    ScriptedDialogs dialogs{"", {"No"}};
    (void)saveShared(save, dialogs);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"The index is damaged.  Yes=Save This Station's Text over It.  "
                                                        "No=Do Not Save Now."});
    save.loaded = kLoaded.substr(0, 20);
    ScriptedDialogs none;
    EXPECT_EQ(saveShared(save, none).status, SharedSaveOutcome::Status::Saved);
    EXPECT_TRUE(none.texts().empty());
}

// Made only where no file is there, never over one another station made a
// moment before.
TEST(SharedSave, CreateOnlyMakesNoFileOverAnother) {
    struct Case {
        const char* name;
        bool there;        // a file there at the look
        bool madeMeanwhile;  // one made between the look and the rename
    };
    for (const Case c : {Case{"no file", false, false}, Case{"a file there", true, false},
                         Case{"one made a moment before the rename", false, true}}) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write("c:\\qmt\\menu\\keep", "");
        if (c.there) st.write(kFile, kLoaded);
        test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
            if (s == SharedSaveStep::Looked && c.madeMeanwhile && !st.exists(kFile)) st.write(kFile, kLoaded);
        });
        SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
        save.loadedFromFile = false;
        save.merge = false;
        save.createOnly = true;
        ScriptedDialogs dialogs;
        const SharedSaveOutcome out = saveShared(save, dialogs);
        const bool made = !c.there && !c.madeMeanwhile;
        EXPECT_EQ(out.status, made ? SharedSaveOutcome::Status::Saved : SharedSaveOutcome::Status::Exists);
        EXPECT_EQ(st.read(kFile), made ? lines("ONE", "two", "three", "four") : kLoaded);
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_FALSE(st.exists(kLock));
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

namespace {

SaveLockFile::Timing shortTiming() {
    SaveLockFile::Timing t;
    t.refreshEvery = std::chrono::milliseconds(50);
    t.staleAfter = std::chrono::milliseconds(400);
    t.waitAtMost = std::chrono::milliseconds(3000);
    t.pollEvery = std::chrono::milliseconds(20);
    t.noticeAfter = std::chrono::milliseconds(200);
    return t;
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

// A wait of more than a moment is shown, naming the file and the holder's
// station; it is gone when the save goes on, and the user may stop it.
TEST(SharedSave, AWaitForAnotherSaveIsShownAndMayBeStopped) {
    struct TimedDialogs : ScriptedDialogs {
        using ScriptedDialogs::ScriptedDialogs;
        Clock::time_point began{}, ended{};
        void waitBegin(std::string_view text, std::string_view title) override {
            began = Clock::now();
            ScriptedDialogs::waitBegin(text, title);
        }
        void waitEnd() override {
            ended = Clock::now();
            ScriptedDialogs::waitEnd();
        }
    };
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const std::string waitText =
        std::string(kFile) + " is being saved by station " + host + ".  Waiting for that save to end.";
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "waited for");
        FixtureStation st;
        st.write(kFile, kLoaded);
        SaveLockFile holder = SaveLockFile::take(kFile);
        ASSERT_TRUE(holder.held());
        TimedDialogs dialogs;
        if (stop) dialogs.stopWaitingAfter(3);
        Clock::time_point releasedAt{};
        std::atomic<bool> shownBeforeRelease{false};
        std::thread hold([&] {
            // Let go once the wait is shown (or after five seconds).
            const auto until = Clock::now() + std::chrono::seconds(5);
            while (dialogs.waits().empty() && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shownBeforeRelease = !dialogs.waits().empty();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            releasedAt = Clock::now();
            holder.release();
        });
        SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
        save.lockTiming = SaveLockFile::Timing{};  // as the programs wait
        const auto started = Clock::now();
        const SharedSaveOutcome out = saveShared(save, dialogs);
        hold.join();
        EXPECT_TRUE(shownBeforeRelease);
        ASSERT_EQ(dialogs.waits(), std::vector<std::string>{waitText});
        EXPECT_LT(dialogs.began - started, std::chrono::seconds(1)) << "shown within a second";
        EXPECT_FALSE(dialogs.waiting()) << "and gone";
        EXPECT_TRUE(dialogs.texts().empty());
        if (stop) {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Kept);
            EXPECT_EQ(st.read(kFile), kLoaded);
        } else {
            EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
            EXPECT_GE(dialogs.ended, releasedAt) << "up while the other save held the lock file";
            EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "four"));
        }
    }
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
                                                        " is being saved by another station.  Yes=Wait Again  "
                                                        "No=Save Anyway  Cancel=Do Not Save Now."});
    EXPECT_EQ(st.read(kFile), kLoaded);
}

}  // namespace

namespace {

// A temporary file is aged by the drive's own time, not this station's: a
// station whose clock runs an hour ahead of its share's takes no file the
// share wrote a minute before for a killed save's, and one the share's time
// makes ten minutes old is one.
TEST(AtomicSaves, TemporaryFilesAreAgedByTheDrivesOwnTime) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    const fs::path folder = st.hostPath("c:\\qmt\\menu");
    const fs::path temp = folder / ".MIndex.4.abcdef";
    { std::ofstream(temp) << "a save under way"; }
    // Written a minute before by the share's clock, which is an hour behind.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(temp, now - std::chrono::minutes(61));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    timespec shareNow{};
    ::clock_gettime(CLOCK_REALTIME, &shareNow);
    shareNow.tv_sec -= 60 * 60;
    EXPECT_FALSE(killedWritersLeftover(dir, ".MIndex.4.abcdef", &shareNow)) << "a minute old on the share";
    EXPECT_TRUE(killedWritersLeftover(dir, ".MIndex.4.abcdef")) << "by this station's clock it would have gone";
    shareNow.tv_sec += 10 * 60;
    EXPECT_TRUE(killedWritersLeftover(dir, ".MIndex.4.abcdef", &shareNow)) << "eleven minutes old on the share";
    ::close(dir);
    // A save ages it by the file it has just made there.
    fs::last_write_time(temp, now - std::chrono::minutes(9));
    ASSERT_TRUE(saveFileAtomic(kFile, lines("ONE", "two", "three", "four")));
    EXPECT_TRUE(fs::exists(temp));
    fs::last_write_time(temp, now - std::chrono::minutes(11));
    ASSERT_TRUE(saveFileAtomic(kFile, lines("ONE", "two", "three", "four")));
    EXPECT_FALSE(fs::exists(temp));
    // The kept copy a box names is no temporary file: never cleaned away.
    const fs::path kept = folder / "MIndex.4.kept-abcdef";
    { std::ofstream(kept) << "the only copy"; }
    fs::last_write_time(kept, now - std::chrono::hours(24));
    ASSERT_TRUE(saveFileAtomic(kFile, kLoaded));
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace

namespace {

// A save that cannot put its file in place and finds the file gone keeps the
// only copy under a name the clean-up of killed saves never takes, and its
// failure names it. (The client here takes the old file away, refuses the
// rename, and no new file there can be written whole.)
TEST(AtomicSaves, TheOnlyCopyLeftIsKeptUnderANameTheCleanUpLeavesAlone) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    const std::string mine = lines("ONE", "two", "three", "four");
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        int calls = 0;
        ScopedRename refusing([&](const char*, const char* to) {
            if (++calls == 1) {
                ::unlink(to);
                const rlimit small{8, 8};  // no file of more than 8 bytes can be written now
                (void)::setrlimit(RLIMIT_FSIZE, &small);
            }
            errno = EBUSY;
            return -1;
        });
        const Result r = saveFileAtomic(kFile, mine);
        const std::string why = r ? std::string("saved") : r.error;
        (void)!::write(result[1], why.data(), why.size());
        _exit(0);
    }
    ::close(result[1]);
    std::string why;
    char buf[512];
    for (ssize_t got; (got = ::read(result[0], buf, sizeof buf)) > 0;) why.append(buf, std::size_t(got));
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    const std::string named = "c:\\qmt\\menu\\MIndex.4.kept-";
    const auto at = why.find(named);
    ASSERT_NE(at, std::string::npos) << why;
    const std::string kept = why.substr(at, named.size() + 6);
    EXPECT_EQ(st.read(kept), mine) << "the kept copy holds what was to be saved";
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(st.hostPath(kept), now - std::chrono::hours(24));
    ASSERT_TRUE(saveFileAtomic(kFile, kLoaded));
    EXPECT_EQ(st.read(kept), mine) << "a day later the next save leaves it";
}

}  // namespace

// Many files saved at once: the files with nothing to ask are looked at
// under their lock files and renamed in one commit, each with its merge;
// a file that needs a box has it through the one save's steps once no lock
// file of the batch is held, with that save's outcome.
// The files laid as loaded, and a save of each with line 1 changed here.
template <std::size_t N>
std::vector<SharedSave> batchOf(FixtureStation& st, const char* const (&files)[N]) {
    std::vector<SharedSave> saves;
    for (const char* f : files) {
        st.write(f, kLoaded);
        SharedSave s = saveOf(lines("ONE", "two", "three", "four"));
        s.stationPath = f;
        saves.push_back(std::move(s));
    }
    return saves;
}

TEST(SharedSaveBatch, QuietFilesGoInOneCommitAndTheOthersHaveTheirBoxesAfterTheLocksAreLetGo) {
    const char* const kFiles[] = {"c:\\qmt\\menu\\B5.DAY", "c:\\qmt\\menu\\A1.DAY", "c:\\qmt\\menu\\C3.DAY"};
    auto lockOf = [](const std::string& f) {
        const auto cut = f.find_last_of('\\');
        return f.substr(0, cut + 1) + ".~lock." + f.substr(cut + 1) + "#";
    };
    struct Case {
        const char* name;
        // Laid on the last file of the batch: what another station did to it.
        std::function<void(FixtureStation&, SharedSave&, std::optional<SaveLockFile>&)> lay;
        std::string answer;
        std::string box;  // the box of the last file, "" for none
        SharedSaveOutcome::Status status;
        std::string after;  // the last file after the batch
    };
    const std::string last = kFiles[2];
    const Case kCases[] = {
        {"every file quiet: each merged with the other station's line",
         [&](FixtureStation& st, SharedSave&, std::optional<SaveLockFile>&) {
             st.write(last, lines("one", "two", "THREE", "four"));
         },
         "", "", SharedSaveOutcome::Status::Saved, lines("ONE", "two", "THREE", "four")},
        {"a line both changed, answered Yes",
         [&](FixtureStation& st, SharedSave&, std::optional<SaveLockFile>&) {
             st.write(last, lines("uno", "two", "three", "four"));
         },
         "Yes", changedMeanwhileText(last), SharedSaveOutcome::Status::Saved, lines("ONE", "two", "three", "four")},
        {"a line both changed, answered No",
         [&](FixtureStation& st, SharedSave&, std::optional<SaveLockFile>&) {
             st.write(last, lines("uno", "two", "three", "four"));
         },
         "No", changedMeanwhileText(last), SharedSaveOutcome::Status::Declined, lines("uno", "two", "three", "four")},
        {"a damaged file",
         [&](FixtureStation& st, SharedSave& s, std::optional<SaveLockFile>&) {
             st.write(last, kLoaded.substr(0, 20));
             s.shape = RecordShape{10, 4, true};
         },
         "No",
         last + " is damaged: it ends at line 2 of 4.  Yes=Save This Station's Text over It.  No=Do Not Save Now.",
         SharedSaveOutcome::Status::Kept, kLoaded.substr(0, 20)},
        {"a file gone for good",
         [&](FixtureStation& st, SharedSave&, std::optional<SaveLockFile>&) { fs::remove(st.hostPath(last)); }, "No",
         last + " is not there now.  Yes=Save It Anew.  No=Do Not Save Now.", SharedSaveOutcome::Status::Kept, ""},
        {"a lock file another save holds all the wait",
         [&](FixtureStation&, SharedSave&, std::optional<SaveLockFile>& holder) {
             holder.emplace(SaveLockFile::take(last));
             ASSERT_TRUE(holder->held());
         },
         "Cancel",
         last + " is being saved by another station.  Yes=Wait Again  No=Save Anyway  Cancel=Do Not Save Now.",
         SharedSaveOutcome::Status::Kept, kLoaded},
    };
    struct WatchingDialogs : ScriptedDialogs {
        using ScriptedDialogs::ScriptedDialogs;
        std::function<bool()> batchLockHeld;
        std::vector<bool> heldAt;
        Answer message(BoxKind kind, std::string_view text, std::string_view title) override {
            heldAt.push_back(batchLockHeld());
            return ScriptedDialogs::message(kind, text, title);
        }
        void waitBegin(std::string_view text, std::string_view title) override {
            heldAt.push_back(batchLockHeld());
            ScriptedDialogs::waitBegin(text, title);
        }
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        std::vector<SharedSave> saves = batchOf(st, kFiles);
        // The first two files: another station saved a line of its own meanwhile.
        st.write(kFiles[0], lines("one", "TWO", "three", "four"));
        st.write(kFiles[1], lines("one", "two", "three", "FOUR"));
        std::optional<SaveLockFile> holder;
        c.lay(st, saves[2], holder);
        WatchingDialogs dialogs{"", {c.answer}};
        // The lock files the batch itself makes (not the other save's).
        dialogs.batchLockHeld = [&] {
            for (const char* f : kFiles)
                if (st.exists(lockOf(f)) && !(holder && f == last)) return true;
            return false;
        };
        // Each quiet file is renamed with the others' lock files still held:
        // one commit, after every look.
        std::vector<std::string> looked, renamedWithLocks;
        const auto previous = setSharedSaveStepHook([&](SharedSaveStep step, const std::string& path) {
            if (step == SharedSaveStep::Looked) looked.push_back(path);
            if (step == SharedSaveStep::Renamed && st.exists(lockOf(kFiles[0])) && st.exists(lockOf(kFiles[1])))
                renamedWithLocks.push_back(path);
        });
        const std::vector<SharedSaveOutcome> out = saveSharedBatch(saves, dialogs);
        setSharedSaveStepHook(previous);
        holder.reset();

        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0].status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(out[1].status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(st.read(kFiles[0]), lines("ONE", "TWO", "three", "four"));
        EXPECT_EQ(st.read(kFiles[1]), lines("ONE", "two", "three", "FOUR"));
        EXPECT_EQ(out[0].saved, lines("ONE", "TWO", "three", "four"));
        EXPECT_EQ(out[2].status, c.status);
        EXPECT_EQ(st.read(last), c.after);
        ASSERT_GE(looked.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(looked.begin(), looked.begin() + 2),
                  (std::vector<std::string>{kFiles[1], kFiles[0]}))
            << "the lock files taken and the files looked at in the order of their paths";
        ASSERT_GE(renamedWithLocks.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(renamedWithLocks.begin(), renamedWithLocks.begin() + 2),
                  (std::vector<std::string>{kFiles[0], kFiles[1]}))
            << "the quiet files renamed in one commit, in the order given";
        if (c.box.empty()) {
            EXPECT_TRUE(dialogs.texts().empty());
            EXPECT_EQ(renamedWithLocks.size(), 3u);
        } else {
            ASSERT_FALSE(dialogs.texts().empty());
            EXPECT_EQ(dialogs.texts().front(), c.box);
        }
        for (std::size_t i = 0; i < dialogs.heldAt.size(); ++i)
            EXPECT_FALSE(dialogs.heldAt[i]) << "a box shown while a lock file of the batch was held: "
                                            << (i < dialogs.texts().size() ? dialogs.texts()[i] : "a wait");
        for (const char* f : kFiles) EXPECT_FALSE(st.exists(lockOf(f))) << "every lock file let go";
    }
}

// In the order given (a copy run that stops at the first day not saved): no
// file after one that was not saved is written, and those before it are.
TEST(SharedSaveBatch, InOrderNothingAfterAFileNotSavedIsWritten) {
    const char* const kFiles[] = {"c:\\qmt\\menu\\C1.DAY", "c:\\qmt\\menu\\B2.DAY", "c:\\qmt\\menu\\A3.DAY"};
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        FixtureStation st;
        std::vector<SharedSave> saves = batchOf(st, kFiles);
        st.write(kFiles[1], lines("uno", "two", "three", "four"));  // a line both changed
        ScriptedDialogs dialogs{"", {answer}};
        const auto out = saveSharedBatch(saves, dialogs, BatchOrder::StopAtFirstNotSaved);
        ASSERT_EQ(out.size(), 3u);
        ASSERT_EQ(dialogs.texts(), std::vector<std::string>{changedMeanwhileText(kFiles[1])});
        EXPECT_EQ(out[0].status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(st.read(kFiles[0]), lines("ONE", "two", "three", "four"));
        if (std::string(answer) == "No") {
            EXPECT_EQ(out[1].status, SharedSaveOutcome::Status::Declined);
            EXPECT_EQ(out[2].status, SharedSaveOutcome::Status::Kept);
            EXPECT_EQ(st.read(kFiles[1]), lines("uno", "two", "three", "four"));
            EXPECT_EQ(st.read(kFiles[2]), kLoaded) << "nothing written after the file not saved";
        } else {
            EXPECT_EQ(out[1].status, SharedSaveOutcome::Status::Saved);
            EXPECT_EQ(out[2].status, SharedSaveOutcome::Status::Saved);
            EXPECT_EQ(st.read(kFiles[2]), lines("ONE", "two", "three", "four"));
        }
    }
}
