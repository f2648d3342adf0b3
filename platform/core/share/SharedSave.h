#pragma once
// The save of a file that other stations may open too: it looks at what the
// file holds now before it replaces it. Where another station saved the file
// since this one loaded it, the other station's lines stay wherever this
// station did not change the line; where both changed one line the user is
// asked rather than the line overwritten. The look, the merge and the rename
// are one step among the stations: the save lock file beside the file is
// held from before the look until after the rename.
//
// No station file is written record by record in place: RecordFile only
// reads. A writer of records (the record's alert line, the roster and its
// copy, the setup file's record 1, MenuSet and altmenu, HYDSet, getrap and
// winrap) changes them in memory through RecordWrites and saves them with one
// saveShared a write: under the file's save lock file, the columns it changed
// in each record go over that record as the file holds it at the look, and
// every other record and column stays as the look found it. A column both
// stations changed is the last writer's, unasked (a setting, a code). A
// writer that needs the save's hooks (the record's lock) takes
// RecordWrites::sharedSave() and adds them. Programs outside the suite that
// write records in place take no lock file, and nothing here can keep them
// out of a save under way.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/RecordFile.h"
#include "platform/core/share/AtomicSave.h"
#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/SharedRead.h"
#include "platform/core/Result.h"

namespace ltc {

// The part of a file a saver holds, cut out of the file's bytes as they stand
// now and brought to the saver's shape; the file's rest from end on stays as
// it is (the maximum: the saver holds the whole file).
struct FilePart {
    std::string bytes;
    std::uint64_t end = UINT64_MAX;
};

// The lines of loaded, mine and theirs (records of recordLength bytes, or
// with 0 lines that end in LF): each line this station changed (mine against
// loaded) over theirs. conflicts counts the lines that both changed, each
// to another text; those take mine.
struct LineMerge {
    std::string bytes;
    int conflicts = 0;
    std::vector<std::size_t> conflictLines;  // the lines both changed (0 the first)
};
LineMerge mergeLines(std::string_view loaded, std::string_view mine, std::string_view theirs, int recordLength);

struct SharedSave {
    std::string stationPath;
    // The saver's part as this station loaded or last saved it, and what it
    // saves in its place.
    std::string loaded;
    std::string mine;
    // The file was there when this station loaded it.
    bool loadedFromFile = true;
    // False: this station's text replaces the file whole (a text that was
    // never loaded from it); the look is still made under the lock file.
    bool merge = true;
    int recordLength = 0;           // the merge's lines: records of this length, or 0: lines ended by LF
    std::size_t limit = 16u << 20;  // the most the look reads of the file
    // The saver's part of the file as it stands; by default the whole file.
    std::function<std::optional<FilePart>(std::string bytes)> partOf;
    // The question when both stations changed one line (Yes: this station's
    // lines are saved over the other's); empty: the standard one.
    std::string conflictText, conflictTitle;
    // Texts of the boxes for a file that cannot be read now; empty: the standard ones.
    std::string cannotReadText;
    // The format the file must be in to be merged: records of its length and
    // no more than its records (a text of lines: exactly its lines). A file
    // found out of shape at the look (cut short by a copy still under way,
    // grown, of another record length, cut in the middle of a line) is never
    // merged: the save says so with damagedText (empty: a "<path> is damaged:
    // ..." that names the fault) and keeps the edits; only where the saver
    // holds the whole file (its part reaches the file's end, as without
    // partOf) may the user then choose to save this station's whole text over
    // it. With partOf the shape is that of the part. A file just as this station loaded it is no other station's save
    // and is never taken for damaged. No shape: any text of lines.
    std::optional<RecordShape> shape;
    std::string damagedText;
    // Made only where no file is there (a day or worksheet from its
    // template): a file found at the look, which another station made a
    // moment before, is left as it is (Status::Exists).
    bool createOnly = false;
    AtomicSaveBatch::BeforeRename beforeRename;
    AtomicSaveBatch::ReleaseTemporary releaseTemporary;
    // Test seams: the share's read, the lock file's timing and the wait for a
    // file missing for a moment.
    ShareLook look = shareLookOfThisMachine();
    SaveLockFile::Timing lockTiming = SaveLockFile::standardTiming();
    std::chrono::milliseconds missingWait{3000};
};

struct SharedSaveOutcome {
    enum class Status {
        Saved,     // saved is in the file now (a box has said so when another station's save may be under it)
        Declined,  // the user answered No to the question of lines both changed
        Kept,      // not saved, a box has said why, or the user stopped waiting; the edits stay this station's
        Failed,    // the write failed: failure says why, for the saver's own box
        Exists,    // createOnly: the file is there already and was left as it is
    };
    Status status = Status::Kept;
    std::string saved;  // Saved: the part as the file now holds it, the merge of both stations' lines
    Result failure = Result::success();
    bool stopped = false;  // Kept: the user stopped waiting (a save of many files stops there too)
    explicit operator bool() const { return status == Status::Saved; }
};

// "<path> was changed by another station on lines changed here too.
// Yes=Save File Anyway.  No=Do Not Save Now."
std::string changedMeanwhileText(std::string_view stationPath);

// The save: the lock file taken (waited for while another station's save
// holds it, the wait shown through dialogs.waitBegin), the file looked at,
// merged and renamed, the lock file let go. No box is shown while the lock
// file is held: it is let go first, and the file looked at again after the
// answer. A save goes on without the lock file only when the user chose so
// ("cannot be locked for the save ... No=Save Anyway"); "is being saved by
// another station ... No=Save Anyway" takes the lock file over. A file that
// keeps changing under the check (another program at work on it) is looked
// at again a few times, then waited for in a window, then asked about.
//
// The rename keeps what it displaced (an exchange of the two names where
// the drive makes one, else a link made right before the rename): where that
// is not the file the look saw, another station saved in between (a station
// stopped or suspended past its check, a save that took the lock file over,
// a save made without the lock file), and its lines are merged back onto the
// file under the lock file again, a line both changed asked about. A drive
// that makes neither keeps only the gap of the one call, and a box then says
// that another station's save may have been replaced.
// Taken by value: a caller that is done with its text (a page of a year of
// menus) moves it in, and a text saved as it stands comes back in saved
// without a copy.
SharedSaveOutcome saveShared(SharedSave save, Dialogs& dialogs);

// The save of a text that replaces the file whole (a page, an export): the
// look reads nothing of what the file holds, but a save under way is still
// waited for.
SharedSave replacingSave(std::string stationPath, std::string bytes);
// The save of a file made only where none is there yet (Status::Exists when
// another station made it meanwhile).
SharedSave creatingSave(std::string stationPath, std::string bytes = {});

// The saves of many files at once (a range of day files), each as saveShared
// would make it, with one flush for them all. The files' lock files are
// taken in the order of their paths on the drive, so two stations saving
// overlapping ranges never wait on each other in a ring, and a few hundred
// at most are held at once. A file that needs nothing asked (no line both
// changed, in shape, there, its lock file free or let go within a moment)
// goes into one atomic save with the others and is renamed under its lock
// file, with the checks saveShared makes right before its rename. Every
// other file, and one whose check before the rename fails, is saved
// afterwards through saveShared on its own, with its boxes, once the
// batch's lock files are let go: no box is shown while one is held. One
// outcome a save, in the order given.
enum class BatchOrder {
    AnyOrder,             // every file saved, those that need a box last
    StopAtFirstNotSaved,  // in the order given: no file saved after one that was not (its outcome the
                          // only one not Saved or Exists; those after it are Kept, not tried)
};
std::vector<SharedSaveOutcome> saveSharedBatch(const std::vector<SharedSave>& saves, Dialogs& dialogs,
                                               BatchOrder order = BatchOrder::AnyOrder);

// Files that must change together (the two days of a switch): every one's
// lock file taken (in the order of their paths), every one looked at and
// merged, every new file written and flushed and checked, then all renamed
// back to back, so a station stopped in between can leave at most the gap
// between two renames, which unfinishedPairs (AtomicSave.h) finds
// afterwards. What must be asked is asked with every lock file let go, and
// all are looked at again after the answer. Either every file is saved (one
// Saved outcome each, in the order given) or none is changed (the outcome
// of the file that stopped them says why, the others Kept).
std::vector<SharedSaveOutcome> saveSharedTogether(const std::vector<SharedSave>& saves, Dialogs& dialogs);

// Test seam: runs at each step of every save this process makes.
enum class SharedSaveStep {
    LockTaken,  // the lock file is held, the file not looked at yet
    Looked,     // the file is read and merged, the new file not written yet
    Checked,    // the lock file and the file's identity checked: the rename comes next
    Renamed,    // the new file is in place, the lock file still held
};
using SharedSaveStepHook = std::function<void(SharedSaveStep step, const std::string& stationPath)>;
SharedSaveStepHook setSharedSaveStepHook(SharedSaveStepHook hook);

}  // namespace ltc
