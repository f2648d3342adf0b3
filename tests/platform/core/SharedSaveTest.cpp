// The one save of a file several stations open: the merge of what each
// changed, the look under the lock file, the boxes with the lock let go, and
// a file that is gone for a moment.
#include <gtest/gtest.h>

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

// Taken over between the check and the rename (a station stopped or
// suspended there): the other station saves its line 4 before this one's
// rename goes through. Where the rename hands over what it displaced (an
// exchange, or a link made after the check), that save's line is merged back
// with no box; where the drive gives neither, the rename cannot tell and says
// so. A takeover with no save under it costs nothing where the rename shows
// that.
TEST(SharedSave, ASaveMadeBetweenTheCheckAndTheRenameIsBroughtBack) {
    enum class Drive { Exchanges, LinksOnly, Neither };
    struct Case {
        const char* name;
        Drive drive;
        bool otherSaves;
        std::string file;
        bool told;
    };
    const std::string both = lines("ONE", "two", "three", "FOUR");
    const std::string mine = lines("ONE", "two", "three", "four");
    const Case kCases[] = {
        {"an exchange", Drive::Exchanges, true, both, false},
        {"a link made after the check", Drive::LinksOnly, true, both, false},
        {"neither", Drive::Neither, true, mine, true},
        {"an exchange, nothing saved under the takeover", Drive::Exchanges, false, mine, false},
        {"neither, nothing saved under the takeover", Drive::Neither, false, mine, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kFile, kLoaded);
        std::optional<test::ScopedExchange> noExchange;
        std::optional<test::ScopedLink> noLink;
        if (c.drive != Drive::Exchanges) noExchange.emplace(test::noExchange);
        if (c.drive == Drive::Neither) noLink.emplace(test::noLink);
        bool once = false;
        test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
            if (s != SharedSaveStep::Checked || once) return;
            once = true;
            const fs::path lock = st.hostPath(kLock);
            fs::remove(lock);
            std::ofstream(lock) << "another-station - 4242 beef.1\n0000000000\n";
            if (!c.otherSaves) return;
            // The other station's save, renamed into place as every save is.
            const fs::path other = st.hostPath("c:\\qmt\\menu\\.MIndex.4.other");
            std::ofstream(other, std::ios::binary) << lines("one", "two", "three", "FOUR");
            fs::rename(other, st.hostPath(kFile));
            fs::remove(lock);  // and its save is over
        });
        ScriptedDialogs dialogs;
        const SharedSaveOutcome out = saveShared(saveOf(mine), dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(st.read(kFile), c.file);
        EXPECT_EQ(dialogs.texts(), c.told ? std::vector<std::string>{std::string(kFile) +
                                                                     " was saved, but another station took this "
                                                                     "save's lock file over while it was under way: "
                                                                     "that station's save may have been replaced.  "
                                                                     "Look at the file again."}
                                          : std::vector<std::string>{});
        EXPECT_EQ(st.exists(kLock), !c.otherSaves) << "the other station's lock file stays while its save is under way";
        std::size_t hidden = 0;
        for (const auto& e : fs::directory_iterator(st.hostPath("c:\\qmt\\menu")))
            if (e.path().filename().string().rfind(".MIndex", 0) == 0) ++hidden;
        EXPECT_EQ(hidden, 0u) << "nothing displaced is left beside the file";
    }
}

// A file only touched between the check and the rename (a backup or a
// scanner sets its time) holds what the look read: nothing is brought back,
// the save is made once, and nothing is said or left beside the file.
TEST(SharedSave, AFileOnlyTouchedBeforeTheRenameIsNoOtherStationsSave) {
    for (const bool exchanges : {true, false}) {
        SCOPED_TRACE(exchanges ? "a drive that exchanges" : "a drive that links");
        FixtureStation st;
        st.write(kFile, kLoaded);
        std::optional<test::ScopedExchange> noExchange;
        if (!exchanges) noExchange.emplace(test::noExchange);
        int renamed = 0;
        bool touched = false;
        test::ScopedSaveStep step([&](SharedSaveStep s, const std::string&) {
            if (s == SharedSaveStep::Renamed) ++renamed;
            if (s != SharedSaveStep::Checked || std::exchange(touched, true)) return;
            timespec later[2];
            ::clock_gettime(CLOCK_REALTIME, &later[0]);
            later[0].tv_sec += 60;
            later[1] = later[0];
            ASSERT_EQ(::utimensat(AT_FDCWD, st.hostPath(kFile).c_str(), later, 0), 0);
        });
        ScriptedDialogs dialogs;
        const std::string mine = lines("ONE", "two", "three", "four");
        const SharedSaveOutcome out = saveShared(saveOf(mine), dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(st.read(kFile), mine);
        EXPECT_EQ(renamed, 1) << "saved once";
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(st.hostPath("c:\\qmt\\menu")))
            if (e.path().filename() != "MIndex.4") beside.push_back(e.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{});
    }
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
                          (part ? "  It was not saved." : "  Yes=Save This Station's Text over It: the lines another station saved there go.  No=Do Not Save Now."));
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
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"The index is damaged.  Yes=Save This Station's Text over It: "
                                                        "the lines another station saved there go.  No=Do Not Save Now."});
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

}  // namespace

namespace {

// "Yes=Save This Station's Text over It" answers for the damaged file it
// was asked about: a file another station has put whole again since the
// answer is merged, not written over; one damaged anew is asked about anew.
TEST(SharedSave, TheAnswerOverADamagedFileHoldsForThatFileOnly) {
    struct Case {
        const char* name;
        std::string meanwhile;  // what another station leaves there while the box is up
        std::string file;
        std::vector<std::string> boxes;
    };
    const std::string damaged = kLoaded.substr(0, 20);  // cut short at line 2
    const std::string question = std::string(kFile) +
                                 " is damaged: it ends at line 2 of 4.  Yes=Save This Station's Text over It: the "
                                 "lines another station saved there go.  No=Do Not Save Now.";
    const Case kCases[] = {
        {"left as it was asked about", "", lines("ONE", "two", "three", "four"), {question}},
        {"whole again, another station's line 3 in it", lines("one", "two", "THREE", "four"),
         lines("ONE", "two", "THREE", "four"), {question}},
        {"damaged anew", kLoaded.substr(0, 30), kLoaded.substr(0, 30),
         {question, std::string(kFile) + " is damaged: it ends at line 3 of 4.  Yes=Save This Station's Text over "
                                         "It: the lines another station saved there go.  No=Do Not Save Now."}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write(kFile, damaged);
        struct Meanwhile : ScriptedDialogs {
            using ScriptedDialogs::ScriptedDialogs;
            std::function<void()> onFirst;
            Answer message(BoxKind kind, std::string_view text, std::string_view title) override {
                if (onFirst) std::exchange(onFirst, nullptr)();
                return ScriptedDialogs::message(kind, text, title);
            }
        } dialogs{"", {"Yes", "No"}};
        if (!c.meanwhile.empty())
            dialogs.onFirst = [&] {
                // Put in place as a save puts it: another file at the name.
                const fs::path other = st.hostPath("c:\\qmt\\menu\\.MIndex.4.other");
                std::ofstream(other, std::ios::binary) << c.meanwhile;
                fs::rename(other, st.hostPath(kFile));
            };
        SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
        save.shape = RecordShape{10, 4, true};
        (void)saveShared(save, dialogs);
        EXPECT_EQ(st.read(kFile), c.file);
        EXPECT_EQ(dialogs.texts(), c.boxes);
    }
}

// A file another program keeps changing (a scanner, a sync client) is
// looked at again a few times, then waited for in a window that says so,
// and once the window has stood the save's longest wait, asked about. A
// program that lets the file be lets the save go on.
TEST(SharedSave, AFileThatKeepsChangingIsWaitedForInAWindowThenAskedAbout) {
    struct Case {
        const char* name;
        bool toucherStops;  // once the window is up
        std::vector<std::string> answers;
        SharedSaveOutcome::Status status;
        std::vector<std::string> boxes;
    };
    const std::string changing = std::string(kFile) + " is being changed by another program.  Waiting for it to stop.";
    const std::string keeps =
        std::string(kFile) + " keeps being changed by another program.  Yes=Wait Again  No=Do Not Save Now.";
    const Case kCases[] = {
        {"the other program stops", true, {}, SharedSaveOutcome::Status::Saved, {}},
        {"it never stops: Do Not Save Now", false, {"No"}, SharedSaveOutcome::Status::Kept, {keeps}},
    };
    // The one save, and a save of two files together (a switch of two
    // days) whose first keeps changing.
    const std::string kOther = "c:\\qmt\\menu\\MIndex.5";
    for (const bool together : {false, true})
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(together ? "two files together" : "one file");
        FixtureStation st;
        st.write(kFile, kLoaded);
        st.write(kOther, kLoaded);
        ScriptedDialogs dialogs{"", c.answers};
        std::atomic<bool> stop{false};
        const std::string host = st.hostPath(kFile).string();
        // Five seconds at most, so that a save that never shows its window
        // ends too, and fails here rather than hanging.
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        auto touching = [&] { return !stop && !(c.toucherStops && dialogs.waiting()) && Clock::now() < giveUp; };
        std::thread toucher([&] {
            while (touching()) {
                (void)::utimensat(AT_FDCWD, host.c_str(), nullptr, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
        save.lockTiming = shortTiming();
        save.lockTiming.waitAtMost = std::chrono::milliseconds(1000);
        // Every look sees the file changed right after it, as such a program
        // makes it.
        test::ScopedSaveStep touch([&](SharedSaveStep s, const std::string&) {
            if (s == SharedSaveStep::Looked && touching()) (void)::utimensat(AT_FDCWD, host.c_str(), nullptr, 0);
        });
        SharedSave other = save;
        other.stationPath = kOther;
        const SharedSaveOutcome out =
            together ? saveSharedTogether({save, other}, dialogs).front() : saveShared(save, dialogs);
        stop = true;
        toucher.join();
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(st.read(kOther), together && c.status == SharedSaveOutcome::Status::Saved
                                       ? lines("ONE", "two", "three", "four")
                                       : kLoaded);
        EXPECT_EQ(dialogs.waits(), std::vector<std::string>{changing});
        EXPECT_FALSE(dialogs.waiting());
        EXPECT_EQ(dialogs.texts(), c.boxes);
        EXPECT_EQ(st.read(kFile), c.status == SharedSaveOutcome::Status::Saved ? lines("ONE", "two", "three", "four")
                                                                               : kLoaded);
    }
}

// On the kernel's cifs client a look made again at once, within the
// client's handle-cache time, is served the replaced file's bytes under the
// new file's id: a look again waits that time out first.
TEST(SharedSave, ALookAgainOnTheCifsClientWaitsOutItsHandleCache) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    const std::string folder = st.hostPath("c:\\qmt\\menu").string();
    SharedSave save = saveOf(lines("ONE", "two", "three", "four"));
    std::vector<std::chrono::milliseconds> waited;
    save.look.magicOf = [](const std::string&) -> unsigned long { return 0xFF534D42; };  // cifs
    save.look.mountinfo = "36 1 0:40 / " + st.hostPath("c:").string() +
                          " rw,relatime - cifs //server/qmt rw,closetimeo=3\n";
    save.look.wait = [&](std::chrono::milliseconds ms) { waited.push_back(ms); };
    bool once = false;
    test::ScopedSaveStep other([&](SharedSaveStep s, const std::string&) {
        if (s != SharedSaveStep::Looked || std::exchange(once, true)) return;
        // Another station's save lands right after this one's look.
        const fs::path tmp = st.hostPath("c:\\qmt\\menu\\.MIndex.4.other");
        std::ofstream(tmp, std::ios::binary) << lines("one", "two", "three", "FOUR");
        fs::rename(tmp, st.hostPath(kFile));
    });
    ScriptedDialogs dialogs;
    EXPECT_EQ(saveShared(save, dialogs).status, SharedSaveOutcome::Status::Saved);
    EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "FOUR"));
    EXPECT_EQ(waited, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3500)})
        << "the handle cache (closetimeo=3) and a margin, before the look again only";
}

// No room on the drive is the disk-full failure at once, not a lock
// question; a path the station never opens is no folder that is missing;
// a folder flush that fails after the rename says the file was saved.
TEST(SharedSave, AFullDriveABadPathAndAFailedFolderFlushAreSaidInTheirOwnWords) {
    {
        SCOPED_TRACE("a full drive");
        FixtureStation st;
        st.write(kFile, kLoaded);
        test::ScopedLockCreate full([](const char*, int, mode_t) { return ::open("/dev/full", O_RDWR | O_CLOEXEC); });
        ScriptedDialogs dialogs;
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Failed);
        EXPECT_EQ(failureReason(out.failure), "the disk is full");
        EXPECT_TRUE(dialogs.texts().empty()) << "the saver's own box says it";
        EXPECT_EQ(st.read(kFile), kLoaded);
        EXPECT_FALSE(st.exists(kLock));
    }
    {
        SCOPED_TRACE("a path with ..");
        FixtureStation st;
        SharedSave save = replacingSave("c:\\qmt\\fluid\\..\\mis4\\10234F.4", "text");
        ScriptedDialogs dialogs;
        const SharedSaveOutcome out = saveShared(save, dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Failed);
        EXPECT_EQ(failureReason(out.failure), "the path is not valid");
    }
    {
        SCOPED_TRACE("the folder flush fails");
        FixtureStation st;
        st.write(kFile, kLoaded);
        test::ScopedFolderFlush failing([](int) {
            errno = EIO;
            return -1;
        });
        ScriptedDialogs dialogs;
        const SharedSaveOutcome out = saveShared(saveOf(lines("ONE", "two", "three", "four")), dialogs);
        EXPECT_EQ(out.status, SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(st.read(kFile), lines("ONE", "two", "three", "four"));
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{std::string(kFile) +
                                           " was saved, but the flush of its folder to the disk failed: the disk "
                                           "does not answer.  Should the station stop now, look at the file again."});
    }
}

}  // namespace
