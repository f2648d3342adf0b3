// The record's save on the shared drive of several stations: a client whose
// rename does not replace, the lock between stations, and two saves at once.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <cstdint>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AsAnotherUser.h"
#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "SaveSeams.h"
#include "ShareClients.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordLock.h"
#include "platform/core/SharedDrive.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "record/core/Summary.h"
#include "platform/core/share/AtomicSave.h"
#include "platform/core/share/SaveLockFile.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A station of the fixture: the station setup read and the record loaded.
struct Station {
    RecordState s;
    ScriptedRecordHost host;
    bool open() { return setfac(s, host) == SetfacOutcome::Ready && LoadRec(s, host) == LoadOutcome::Done; }
    void type(int line1, const std::string& text) {
        host.model.setText(withField(host.model.text(), line1, 11, text));
        s.Dirty = 1;
    }
};

TEST(SaveOnAShare, ARenameThatUnlinksTheRecordStillSavesItAndKeepsTheLock) {
    FixtureStation st;
    layStation(st);
    Station a;
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(a.s.lock.held());

    ScopedRename rename(unlinkingRename);
    for (const char* entry : {"first entry", "second entry"}) {
        SCOPED_TRACE(entry);
        a.type(61, entry);
        EXPECT_EQ(SaveRec(a.s, a.host), SaveOutcome::Saved);
        EXPECT_TRUE(a.host.boxes.shown().empty()) << "no box: the save worked";
        ASSERT_TRUE(st.exists(recordPath()));
        EXPECT_EQ(recordField(st.read(recordPath()), 61, 11, 12), padCut(entry, 12));
        // Another station still finds the record held.
        RecordLock other;
        EXPECT_EQ(other.acquire(recordPath()), RecordLock::Outcome::InUse);
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(st.hostPath("c:\\qmt\\resdata\\data4")))
        files += e.path().filename().string()[0] == '.' ? 1 : 0;
    EXPECT_EQ(files, 0) << "no temporary file is left";
}


// A rename that fails and leaves the old record where it was: the lock,
// moved to the new file that never took its place, is on the record again.
TEST(SaveOnAShare, ARenameThatFailsLeavesTheRecordHeld) {
    FixtureStation st;
    layStation(st);
    Station a;
    ASSERT_TRUE(a.open());
    const std::string before = st.read(recordPath());
    {
        const std::string target = st.hostPath(recordPath()).string();
        ScopedRename refused([&](const char* from, const char* to) {
            if (target == to) {
                errno = EACCES;
                return -1;
            }
            return ::rename(from, to);
        });
        a.host.boxes.addAnswer("No");
        a.type(61, "entry");
        EXPECT_NE(SaveRec(a.s, a.host), SaveOutcome::Saved);
    }
    EXPECT_EQ(a.host.boxes.texts().size(), 1u) << "the failed save was said";
    EXPECT_EQ(st.read(recordPath()), before);
    EXPECT_TRUE(a.s.lock.held());
    RecordLock other;
    EXPECT_EQ(other.acquire(recordPath()), RecordLock::Outcome::InUse);
}

// ---- two stations on one record ----

std::string recordOnDisk() { return loadFile(recordPath(), SIZE_MAX).value_or(std::string()); }

// Bits a station run in a child process reports in its exit code.
enum Report : int {
    kOpened = 1,
    kReadOnly = 2,
    kToldInUse = 4,
    kToldNotWritable = 8,
    kSaveWroteNothing = 16,
    kReplaceRefused = 32,
};

// The second station opens the record, types and saves, and tries to replace
// the file through the file layer; what it found.
int secondStation() {
    Station b;
    int report = 0;
    const std::string before = recordOnDisk();
    if (b.open()) report |= kOpened;
    if (b.s.ReadOnly) report |= kReadOnly;
    for (const auto& text : b.host.boxes.texts()) {
        if (text == kInUseText) report |= kToldInUse;
        if (text == recordPath() + kNotWritableText) report |= kToldNotWritable;
    }
    b.type(61, "second station");
    if (SaveRec(b.s, b.host) == SaveOutcome::ReadOnly && recordOnDisk() == before) report |= kSaveWroteNothing;
    // Straight through the file layer the file is not replaced either, though
    // its folder would let this station rename over it.
    if (!saveFileAtomic(recordPath(), "replaced") && recordOnDisk() == before) report |= kReplaceRefused;
    return report;
}

// The same as another user of the machine; -1 when no other user can be taken.
int secondStationAs(uid_t uid, gid_t gid) { return ltc::test::exitCodeAs(uid, gid, secondStation); }

// The station tree open to every user, the record's folder writable by all:
// only the record's own permissions keep another user's station from it.
void openToEveryone(FixtureStation& st) {
    for (const auto& e : fs::recursive_directory_iterator(st.root()))
        if (e.is_directory()) fs::permissions(e.path(), fs::perms::all);
    fs::permissions(st.root(), fs::perms::all);
}

TEST(TwoStationsOneRecord, AStationThatMayNotWriteTheRecordOpensItForReadingOnly) {
    FixtureStation st;
    layStation(st);
    openToEveryone(st);
    Station a;
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(a.s.lock.held());
    EXPECT_FALSE(a.s.ReadOnly);

    const int asNobody = secondStationAs(65534, 65534);
    if (asNobody >= 0) {
        // The record is the first station's user's; the second may read it only.
        EXPECT_EQ(asNobody, kOpened | kReadOnly | kToldInUse | kSaveWroteNothing | kReplaceRefused)
            << "another user's station sees the first station's hold";
        a.s.lock.release();
        EXPECT_EQ(secondStationAs(65534, 65534), kOpened | kReadOnly | kToldNotWritable | kSaveWroteNothing | kReplaceRefused)
            << "held by no one, it is still not that user's to write";
        ASSERT_TRUE(a.open());
    }
    // The record made read-only for everyone: the second station (this user
    // too) opens it for reading only, and is told the first holds it.
    fs::permissions(st.hostPath(recordPath()), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(secondStation(), kOpened | kReadOnly | kToldInUse | kSaveWroteNothing | kReplaceRefused);
    a.s.lock.release();
    EXPECT_EQ(secondStation(), kOpened | kReadOnly | kToldNotWritable | kSaveWroteNothing | kReplaceRefused);
}

TEST(TwoStationsOneRecord, ASummaryThisStationMayNotWriteIsNotReplaced) {
    FixtureStation st;
    layStation(st);
    Station a;
    ASSERT_TRUE(a.open());
    const std::string summary = "c:\\qmt\\resdata\\data4\\10234N.N4";
    st.write(summary, condensedTemplate("KEPT AS IT IS"));
    fs::permissions(st.hostPath(summary), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    a.type(61, "entry");
    EXPECT_EQ(SaveRec(a.s, a.host), SaveOutcome::Saved);
    EXPECT_EQ(a.host.boxes.texts(), std::vector<std::string>{summary + " cannot be written."});
    EXPECT_EQ(st.read(summary), condensedTemplate("KEPT AS IT IS"));
    EXPECT_EQ(recordField(st.read(recordPath()), 61, 11, 5), "entry") << "the record itself is saved";
}

// Two stations whose file system keeps no locks (neither holds the record)
// press Esc at the same moment: the later save always sees the earlier's
// change. Entries on lines of their own are both kept; one line both typed
// on is asked about, so no edit is lost without a box.
TEST(TwoStationsOneRecord, TwoSavesAtOnceWithoutTheLockLoseNothingWithoutABox) {
    constexpr int kRounds = 20;
    struct Case {
        const char* name;
        int lineB;
    };
    const Case kCases[] = {{"entries on lines of their own", 62}, {"both on one line", 61}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int asExpected = 0;
        for (int round = 0; round < kRounds; ++round) {
            FixtureStation st;
            layStation(st);
            Station a, b;
            ASSERT_TRUE(a.open());
            a.s.lock.release();
            ASSERT_TRUE(b.open());
            b.s.lock.release();
            ASSERT_FALSE(a.s.ReadOnly || b.s.ReadOnly);
            a.type(61, "station A");
            b.type(c.lineB, "station B");
            int go[2];
            ASSERT_EQ(pipe(go), 0);
            // Exit codes: 0 saved without a box, 1 asked and quit, 2 anything else.
            auto save = [&go](Station& me) -> pid_t {
                const pid_t pid = fork();
                if (pid != 0) return pid;
                char ch;
                (void)!read(go[0], &ch, 1);
                me.host.boxes.addAnswer("No");
                const SaveOutcome out = SaveRec(me.s, me.host);
                if (out == SaveOutcome::Saved && me.host.boxes.shown().empty()) _exit(0);
                if (out == SaveOutcome::Quit && me.host.boxes.texts() == std::vector<std::string>{kChangedText}) _exit(1);
                _exit(2);
            };
            const pid_t pa = save(a), pb = save(b);
            ASSERT_GT(pa, 0);
            ASSERT_GT(pb, 0);
            (void)!write(go[1], "xx", 2);
            int sa = 0, sb = 0;
            waitpid(pa, &sa, 0);
            waitpid(pb, &sb, 0);
            close(go[0]);
            close(go[1]);
            const int ea = WIFEXITED(sa) ? WEXITSTATUS(sa) : 3, eb = WIFEXITED(sb) ? WEXITSTATUS(sb) : 3;
            const std::string onDisk = st.read(recordPath());
            const bool aKept = recordField(onDisk, 61, 11, 9) == "station A";
            const bool bKept = recordField(onDisk, c.lineB, 11, 9) == "station B";
            const bool ok = c.lineB != 61
                                ? ea == 0 && eb == 0 && aKept && bKept
                                : (ea == 0 && eb == 1 && aKept && !bKept) || (ea == 1 && eb == 0 && bKept && !aKept);
            if (ok) ++asExpected;
            else ADD_FAILURE() << "round " << round << ": exits " << ea << " and " << eb << ", A kept " << aKept
                               << ", B kept " << bKept;
        }
        EXPECT_EQ(asExpected, kRounds);
    }
}

// A save killed while it held the lock file leaves it behind; the next save
// is not kept from the record by it.
TEST(SaveLockFiles, OneLeftByAKilledSaveNeverBlocksTheNext) {
    FixtureStation st;
    layStation(st);
    const std::string lockFile = "c:\\qmt\\resdata\\data4\\.~lock.10234.~4#";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveLockFile held = SaveLockFile::take(recordPath());
        const char ok = held.held() ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(st.exists(lockFile)) << "the killed save left its lock file";

    // A process of this machine that is gone holds nothing: taken at once,
    // however long a lock file of another station would be waited for.
    {
        SaveLockFile::Timing forever;
        forever.staleAfter = forever.waitAtMost = std::chrono::hours(1);
        SaveLockFile next = SaveLockFile::take(recordPath(), forever);
        EXPECT_TRUE(next.held());
    }
    EXPECT_FALSE(st.exists(lockFile)) << "a save removes its own lock file";

    // One of another station, which this one cannot look into: stale once it
    // has stood unchanged for the time a save may take.
    st.write(lockFile, "another-station 00000000-0000-0000-0000-000000000000 4242 cafe.0\n");
    {
        SaveLockFile::Timing soon;
        soon.staleAfter = std::chrono::milliseconds(50);
        SaveLockFile next = SaveLockFile::take(recordPath(), soon);
        EXPECT_TRUE(next.held());
    }
    EXPECT_FALSE(st.exists(lockFile));
    close(ready[0]);
    close(ready[1]);
}

// A record lock keeps out no station whose client keeps its locks to itself,
// and a drive whose locks stay so cannot always be told: the save takes the
// save lock file whatever lock it holds. A pipe in the lock file's place
// shows whether it was looked at.
TEST(SaveOnAShare, EverySaveTakesTheSaveLockFileWhateverLockItHolds) {
    struct Case {
        const char* name;
        std::vector<char> localDrives;
        bool lockFileLookedAt;
    };
    const Case kCases[] = {{"locks reach the other stations", {}, true},
                           {"locks stay on this station", {'c'}, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        setDrivesWithLocalLocks(c.localDrives);
        Station a;
        ASSERT_TRUE(a.open());
        ASSERT_TRUE(a.s.lock.held());
        const fs::path lockFile = st.hostPath("c:\\qmt\\resdata\\data4\\.~lock.10234.~4#");
        ASSERT_EQ(mkfifo(lockFile.c_str(), 0644), 0);
        a.type(61, "entry");
        const SaveOutcome out = SaveRec(a.s, a.host);
        setDrivesWithLocalLocks({});
        if (c.lockFileLookedAt) {
            EXPECT_EQ(out, SaveOutcome::Kept);
            EXPECT_EQ(a.host.boxes.texts(),
                      std::vector<std::string>{"c:\\qmt\\resdata\\data4\\.~lock.10234.~4# is in the way"});
            EXPECT_NE(recordField(st.read(recordPath()), 61, 11, 5), "entry") << "not saved";
            EXPECT_EQ(a.s.Dirty, 1) << "the edit is kept";
        } else {
            EXPECT_EQ(out, SaveOutcome::Saved);
            EXPECT_TRUE(a.host.boxes.texts().empty());
            EXPECT_EQ(recordField(st.read(recordPath()), 61, 11, 5), "entry");
        }
    }
}

// A client that serves every open of the record from a file this station
// holds open (the kernel's cifs client with nobrl would serve the record
// lock's open file so) lists the file another station saved while each read
// here gives the held one. On such a drive the lock keeps nobody out and
// holds the record's file not open at all, so the save's look reads the other
// station's save and keeps its line; the lock stays held all through.
TEST(SaveOnAShare, TheLookReadsTheOtherStationsSaveNotTheFileThisStationHoldsOpen) {
    FixtureStation st;
    layStation(st);
    setDrivesWithLocalLocks({'c'});
    Station a;
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(a.s.lock.held());
    int looks = 0, heldAtALook = 0;
    a.s.shareLook.magicOf = [](const std::string&) { return 0xFF534D42ul; };  // the cifs client's
    a.s.shareLook.wait = [](std::chrono::milliseconds) {};
    a.s.shareLook.listedId = [&](const std::string& folder,
                                 const std::string& name) -> std::optional<unsigned long long> {
        struct stat sb {};
        if (::stat((fs::path(folder) / name).c_str(), &sb) != 0) return std::nullopt;
        ++looks;
        if (!heldOpen(st.hostPath(recordPath()).c_str())) return sb.st_ino;
        ++heldAtALook;
        return sb.st_ino + 1;  // the share's file is not the one read
    };
    // Station B's save: its line on line 70.
    st.write(recordPath(), withField(st.read(recordPath()), 70, 11, "other station"));
    a.type(61, "this station");
    const SaveOutcome out = SaveRec(a.s, a.host);
    setDrivesWithLocalLocks({});
    EXPECT_EQ(out, SaveOutcome::Saved);
    EXPECT_TRUE(a.host.boxes.texts().empty()) << a.host.boxes.texts().front();
    EXPECT_GT(looks, 0) << "the look went through the share's read";
    EXPECT_EQ(heldAtALook, 0) << "no look was made through the held file";
    const std::string saved = st.read(recordPath());
    EXPECT_EQ(recordField(saved, 61, 11, 12), "this station");
    EXPECT_EQ(recordField(saved, 70, 11, 13), "other station");
    EXPECT_TRUE(a.s.lock.held()) << "the lock is held on the saved record";
}

// ---- a drive whose locks stay on this station ----

// There a lock on the record keeps no other station out, and a share client
// may refuse to replace a file another mount holds open. The record open for
// editing is in use to every program of this machine, started from any
// station folder on the drive, through all of every save; its file is not
// held open.
class LocksStayOnTheStation : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        fs::remove_all(other.root() / "c");
        fs::create_directory_symlink(st.root() / "c", other.root() / "c");
        setDrivesWithLocalLocks({'c'});
    }
    void TearDown() override { setDrivesWithLocalLocks({}); }
    bool recordHeldOpen() const { return heldOpen(st.hostPath(recordPath()).c_str()); }
    // What a lock taken from the other station folder finds (and lets go again).
    RecordLock::Outcome takenFromTheOtherFolder() {
        ScopedEnv root("STATION_ROOT", other.root().string());
        RecordLock lock;
        return lock.acquire(recordPath());
    }
    FixtureStation st, other;
};

TEST_F(LocksStayOnTheStation, TheRecordOpenForEditingIsInUseButNotHeldOpen) {
    Station a;
    ASSERT_TRUE(a.open());
    ASSERT_FALSE(a.s.ReadOnly);
    auto inUseNotOpen = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(a.s.lock.held());
        EXPECT_FALSE(recordHeldOpen());
        EXPECT_EQ(takenFromTheOtherFolder(), RecordLock::Outcome::InUse);
    };
    inUseNotOpen("loaded");
    a.type(61, "entry");
    ASSERT_EQ(SaveRec(a.s, a.host), SaveOutcome::Saved);
    inUseNotOpen("saved");
    ASSERT_TRUE(writeRecordField(a.s, a.host.dialogs(), 4, 65, 6, "L"));
    inUseNotOpen("one field saved");
    EXPECT_TRUE(a.host.boxes.shown().empty());
    a.s.lock.release();
    EXPECT_EQ(takenFromTheOtherFolder(), RecordLock::Outcome::Held) << "let go, the record is free";
}

// A client that cannot replace a file another mount holds open (the FUSE
// client over the SMB library): another machine's station, which this
// machine's lock keeps out of nothing, saves the record this one has open.
TEST_F(LocksStayOnTheStation, AnotherMachinesSaveReplacesTheRecordThisStationHasOpen) {
    Station a;
    ASSERT_TRUE(a.open());
    ScopedRename refusing([](const char* from, const char* to) {
        if (heldOpen(to)) {
            errno = EEXIST;
            return -1;
        }
        return ::rename(from, to);
    });
    RecordState b;
    b.RecPath = b.RecFile = recordPath();
    b.KnownPath = b.RecPath;
    b.KnownBytes = st.read(recordPath());
    ScriptedRecordHost bHost;
    const std::string mine = withField(b.KnownBytes, 70, 11, "other machine");
    bHost.model.setText(mine);
    EXPECT_EQ(writeRecord(b, bHost, mine), WriteOutcome::Written);
    EXPECT_TRUE(bHost.boxes.texts().empty()) << bHost.boxes.texts().front();
    EXPECT_EQ(recordField(st.read(recordPath()), 70, 11, 13), "other machine");
    EXPECT_EQ(takenFromTheOtherFolder(), RecordLock::Outcome::InUse) << "this station still holds the record";
}

// A second carebook of this machine starting at any step of this station's
// save opens the record for reading only.
TEST_F(LocksStayOnTheStation, ASecondProgramStartingDuringTheSaveFindsTheRecordInUse) {
    Station a;
    ASSERT_TRUE(a.open());
    struct Seen {
        SharedSaveStep step;
        bool readOnly;
        std::vector<std::string> boxes;
    };
    std::vector<Seen> seen;
    {
        ScopedSaveStep hook([&](SharedSaveStep step, const std::string& path) {
            if (path != recordPath()) return;  // the summary's save
            ScopedEnv root("STATION_ROOT", other.root().string());
            Station second;
            if (!second.open()) ADD_FAILURE() << "the second program did not open the record";
            seen.push_back({step, second.s.ReadOnly, second.host.boxes.texts()});
        });
        a.type(61, "entry");
        ASSERT_EQ(SaveRec(a.s, a.host), SaveOutcome::Saved);
    }
    const SharedSaveStep kSteps[] = {SharedSaveStep::LockTaken, SharedSaveStep::Looked, SharedSaveStep::Checked,
                                     SharedSaveStep::Renamed};
    ASSERT_EQ(seen.size(), std::size(kSteps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(int(kSteps[i]));
        EXPECT_EQ(seen[i].step, kSteps[i]);
        EXPECT_TRUE(seen[i].readOnly);
        EXPECT_EQ(seen[i].boxes, std::vector<std::string>{kInUseText});
    }
    EXPECT_EQ(recordField(st.read(recordPath()), 61, 11, 5), "entry");
}

// On a drive whose locks reach the other stations the lock moves to the new
// file before its rename, and the old file's stands until the rename is
// made: a second station opening the record at any step of the save finds
// it in use.
TEST(SaveOnAShare, ASecondStationOpeningDuringTheSaveFindsTheRecordInUse) {
    FixtureStation st, other;
    layStation(st);
    fs::remove_all(other.root() / "c");
    fs::create_directory_symlink(st.root() / "c", other.root() / "c");
    Station a;
    ASSERT_TRUE(a.open());
    std::vector<std::pair<SharedSaveStep, bool>> seen;
    {
        ScopedSaveStep hook([&](SharedSaveStep step, const std::string& path) {
            if (path != recordPath()) return;  // the summary's save
            ScopedEnv root("STATION_ROOT", other.root().string());
            Station second;
            if (!second.open()) ADD_FAILURE() << "the second station did not open the record";
            seen.emplace_back(step, second.s.ReadOnly != 0);
        });
        a.type(61, "entry");
        ASSERT_EQ(SaveRec(a.s, a.host), SaveOutcome::Saved);
    }
    const std::vector<std::pair<SharedSaveStep, bool>> kSeen = {{SharedSaveStep::LockTaken, true},
                                                                {SharedSaveStep::Looked, true},
                                                                {SharedSaveStep::Checked, true},
                                                                {SharedSaveStep::Renamed, true}};
    EXPECT_EQ(seen, kSeen) << "each step: whether the second station opened it Read & Print Only";
    EXPECT_EQ(RecordLock().probe(recordPath()), RecordLock::Outcome::InUse) << "held after the save";
    EXPECT_EQ(recordField(st.read(recordPath()), 61, 11, 5), "entry");
}

TEST(SaveOnAShare, TheFailedSaveBoxSaysWhy) {
    FixtureStation st;
    layStation(st);
    const std::string path = recordPath();
    struct Case {
        const char* name;
        Result failure;
        std::string text;
    };
    const Case kCases[] = {
        {"a full disk", Result::failure("No space left on device", ENOSPC),
         path + " Cannot be Saved: the disk is full.  Yes=Retry  No=Quit WITHOUT Saving."},
        {"a folder this station may not write", Result::failure("Permission denied", EACCES),
         path + " Cannot be Saved: not allowed.  Yes=Retry  No=Quit WITHOUT Saving."},
        {"a device error", Result::failure("Input/output error", EIO), kDiskNotReadySave},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveFailureText(path, c.failure), c.text);
    }
    fs::permissions(st.hostPath(path), fs::perms::owner_read);
    EXPECT_EQ(saveFailureText(path, Result::failure("not allowed", EACCES)),
              path + " cannot be written.  Yes=Retry  No=Quit WITHOUT Saving.");
}

}  // namespace
}  // namespace ltc::record
