// Many files saved at once: the files with nothing to ask are looked at
// under their lock files and renamed in one commit, each with its merge;
// a file that needs a box has it through the one save's steps once no lock
// file of the batch is held, with that save's outcome.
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
#include "LosingRename.h"
#include "SaveSeams.h"
#include "SharedSaveFixture.h"
#include "ShareClients.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordLock.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/AtomicSave.h"
#include "platform/core/share/KeptCopies.h"


using namespace ltc;
using namespace ltc::test::shared_save;
using ltc::test::FixtureStation;
using ltc::test::ScopedRename;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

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
         last + " is damaged: it ends at line 2 of 4.  Yes=Save This Station's Text over It: the lines another station saved there go.  No=Do Not Save Now.",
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
         last + " is being saved by station " + thisStation() + ".  Yes=Wait Again  No=Save Anyway  Cancel=Do Not Save Now.",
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

// A file whose rename failed with the file gone from under it keeps its new
// text in a copy: its outcome names that copy at once, with no box and no
// look again at a file that is now missing.
TEST(SharedSaveBatch, AFileWhoseRenameKeptACopyNamesItAndIsNotTriedAgain) {
    const char* const kFiles[] = {"c:\\qmt\\menu\\C1.DAY", "c:\\qmt\\menu\\B2.DAY", "c:\\qmt\\menu\\A3.DAY"};
    for (const BatchOrder order : {BatchOrder::AnyOrder, BatchOrder::StopAtFirstNotSaved}) {
        const bool inOrder = order == BatchOrder::StopAtFirstNotSaved;
        SCOPED_TRACE(inOrder ? "in order" : "any order");
        FixtureStation st;
        std::vector<SharedSave> saves = batchOf(st, kFiles);
        ScriptedDialogs dialogs{"", {}};
        std::vector<SharedSaveOutcome> out;
        {
            test::LosingRename losing("B2.DAY");
            out = saveSharedBatch(saves, dialogs, order);
        }
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{}) << "the saver's own box says it";
        EXPECT_EQ(out[0].status, SharedSaveOutcome::Status::Saved);
        ASSERT_EQ(out[1].status, SharedSaveOutcome::Status::Failed);
        const std::string kept = keptCopyNamed(out[1].failure);
        ASSERT_EQ(kept.rfind(std::string(kFiles[1]) + ".kept-", 0), 0u) << out[1].failure.error;
        EXPECT_EQ(st.read(kept), lines("ONE", "two", "three", "four"));
        EXPECT_EQ(out[2].status, inOrder ? SharedSaveOutcome::Status::Kept : SharedSaveOutcome::Status::Saved);
        EXPECT_EQ(st.read(kFiles[2]), inOrder ? kLoaded : lines("ONE", "two", "three", "four"));
    }
}

// Stopping the wait for one file's save stops the batch: the files after
// it are not waited for one after another, each with a window of its own.
TEST(SharedSaveBatch, StoppingTheWaitForOneFileStopsTheBatch) {
    const char* const kFiles[] = {"c:\\qmt\\menu\\A1.DAY", "c:\\qmt\\menu\\B5.DAY", "c:\\qmt\\menu\\C3.DAY"};
    FixtureStation st;
    std::vector<SharedSave> saves = batchOf(st, kFiles);
    std::vector<SaveLockFile> holders;
    for (const char* f : kFiles) holders.push_back(SaveLockFile::take(f));  // live saves that do not end
    for (auto& s : saves) {
        s.lockTiming = shortTiming();
        s.lockTiming.staleAfter = std::chrono::hours(1);
    }
    ScriptedDialogs dialogs;
    dialogs.stopWaitingAfter(2);
    const auto outs = saveSharedBatch(saves, dialogs);
    ASSERT_EQ(outs.size(), 3u);
    for (const auto& o : outs) {
        EXPECT_EQ(o.status, SharedSaveOutcome::Status::Kept);
        EXPECT_TRUE(o.stopped);
    }
    EXPECT_EQ(dialogs.waits().size(), 1u) << "one window, and the batch stops with it";
    EXPECT_TRUE(dialogs.texts().empty());
    for (const char* f : kFiles) EXPECT_EQ(st.read(f), kLoaded);
}

// A batch that runs long (a slow drive, a share that answers each look
// slowly) shows its wait window; stopping it keeps the files not yet saved.
TEST(SharedSaveBatch, ABatchThatRunsLongShowsItsWindowAndMayBeStopped) {
    const char* const kFiles[] = {"c:\\qmt\\menu\\A1.DAY", "c:\\qmt\\menu\\B5.DAY", "c:\\qmt\\menu\\C3.DAY",
                                  "c:\\qmt\\menu\\D4.DAY"};
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "waited for");
        FixtureStation st;
        std::vector<SharedSave> saves = batchOf(st, kFiles);
        ScriptedDialogs dialogs;
        if (stop) dialogs.stopWaitingAfter(1);
        for (auto& s : saves) {
            s.lockTiming = shortTiming();
            // Each look takes longer than the batch's notice time.
            s.partOf = [&](std::string bytes) -> std::optional<FilePart> {
                const auto until = Clock::now() + 4 * s.lockTiming.noticeAfter;
                while (Clock::now() < until && !dialogs.waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return FilePart{std::move(bytes)};
            };
        }
        const auto outs = saveSharedBatch(saves, dialogs);
        ASSERT_EQ(dialogs.waits(), std::vector<std::string>{std::string(kFiles[0]) +
                                                            " and 3 more files are being saved.  Waiting for the drive."});
        EXPECT_FALSE(dialogs.waiting());
        int saved = 0;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            if (outs[i]) ++saved;
            EXPECT_EQ(st.read(kFiles[i]), outs[i] ? lines("ONE", "two", "three", "four") : kLoaded);
        }
        EXPECT_EQ(saved, stop ? 0 : 4);
    }
}

}  // namespace
