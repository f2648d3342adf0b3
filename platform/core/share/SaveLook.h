#pragma once
// The steps every save of a shared file makes under its lock file, whether
// it saves one file (saveShared) or many (saveSharedBatch): the look at what
// the file holds now, which gives the text to save or what must be asked;
// the check right before the rename; and, after the rename, the look at the
// file it replaced. The one save asks at once (with the lock let go); the
// saves of many files leave what must be asked to the one save.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/core/share/SharedSave.h"

namespace ltc::share {

// A file as the drive names it: which file stands at the name, its size and
// its last change.
struct FileIdentity {
    bool there = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    // Nothing has been done to the file at all (its place, contents and
    // attributes), as the check before the rename asks.
    bool operator==(const FileIdentity& o) const;
    // The same file with the same contents, wherever it has been renamed to
    // since (a rename changes a file's change time, not its modification
    // time): what a rename displaced is told apart from what the look saw.
    bool sameContents(const FileIdentity& o) const;
};
// The file at hostPath as it stands; with followLink, what a link there
// names (a folder reached through a link).
FileIdentity identityOf(const std::string& hostPath, bool followLink = false);

// What the user has answered for one save so far; kept across its looks.
struct Answers {
    // The lines the user answered "Yes=Save File Anyway" for, with the other
    // station's text of each as it was asked about: a line another station
    // changes again, or another line both changed, is asked about anew.
    std::set<std::pair<std::size_t, std::string>> acceptedLines;
    // "Save This Station's Text over It", for the damaged file as it was
    // asked about: a file changed since is looked at afresh.
    std::optional<FileIdentity> overDamaged;
    // "Save It Anew" for a file gone for good.
    bool anew = false;
};

struct Look {
    enum class Kind {
        Ready,       // text() is to be renamed over the file
        Exists,      // made only where none is, and one is there
        Missing,     // loaded from the file, which is gone (a box asks whether to save it anew)
        CannotRead,  // the file is there and cannot be read now
        Damaged,     // out of its format's shape: fault says how
        Conflict,    // lines both stations changed, not yet answered for
    };
    Kind kind = Kind::Ready;
    FileIdentity seen;   // the file as the look found it
    std::string theirs;  // the saver's part of the file as it stood (empty when none stood there)
    // The text to save: the merge of both stations' lines, or this
    // station's own text as it stands in the save (not copied: a page of a
    // year of menus is large).
    std::string merged;
    bool isMerged = false;
    const std::string& text(const SharedSave& save) const { return isMerged ? merged : save.mine; }
    std::uint64_t keepFrom = UINT64_MAX;
    // Damaged: the fault, and whether the saver holds the whole file (it may
    // then choose to write over it).
    std::string fault;
    bool wholeFile = true;
    // Conflict: the lines both changed, each with the other station's text.
    std::vector<std::pair<std::size_t, std::string>> asked;
};

// Looks at the file at hostPath under the save's lock file. A file this
// station loaded that is missing is looked for again for a moment where
// waitForMissing (a client that replaces a file by removing it first leaves
// none there for a moment); without it the one save is left to wait.
Look lookAt(const SharedSave& save, const std::string& hostPath, const Answers& answers, bool waitForMissing,
            const ShareLook& look);

enum class Check {
    Ok,
    TakenOver,      // another station took the lock file over: no rename
    Changed,        // the file is not the one looked at: look again
    MadeMeanwhile,  // made only where none is, and one was made since the look
    Refused,        // the saver's own hook refused
};
struct CheckOutcome {
    Check check = Check::Ok;
    Result refusal = Result::success();
};
// Right before the rename.
CheckOutcome checkBeforeRename(const SharedSave& save, const SaveLockFile& lock, const std::string& hostPath,
                               const FileIdentity& seen, const std::string& tempHostPath);

// After the rename: whether what it displaced is another station's save
// rather than the file the look saw (a save that renamed between this
// save's check and its rename: a station stopped or suspended there, or one
// that took this save's lock file over). The displaced file is removed when
// it is not; its host path is returned when it is, for the lines to be
// brought back. A file only touched since the look (a backup, a scanner)
// holds what the look saw and is not.
std::optional<std::string> displacedSave(const SharedSave& save, const Look& look, const std::string& displacedHostPath);

// The lines of a text: records of recordLength bytes, or with 0 lines that
// end in LF.
std::vector<std::string_view> linesOf(std::string_view text, int recordLength);

// The words of the boxes the saves show.
std::string busyText(std::string_view stationPath, const std::string& holder);
std::string takenOverText(std::string_view stationPath);
std::string missingText(std::string_view stationPath);
std::string cannotLockText(std::string_view stationPath, int err);
std::string waitText(std::string_view stationPath, const std::string& holder);
std::string changingText(std::string_view stationPath);
std::string keepsChangingText(std::string_view stationPath);
std::string replacedText(std::string_view stationPath);
std::string damagedQuestion(const std::string& fault);
std::string flushFailedText(std::string_view stationPath, const std::string& reason);
std::string notBroughtBackText(std::string_view stationPath, const std::string& keptStationPath);

// The wait window of a file that changes under every check (a backup or
// virus scanner, a sync client at work on it): shown after a few looks
// again, asked about once it has stood for the save's longest wait.
class ChangingFile {
public:
    ChangingFile(const SharedSave& sv, Dialogs& dialogs) : sv_(sv), dialogs_(dialogs) {}
    ~ChangingFile() { end(); }
    ChangingFile(const ChangingFile&) = delete;
    ChangingFile& operator=(const ChangingFile&) = delete;

    enum class Next { LookAgain, Stopped, NotNow };
    // Once more the file was not the one looked at.
    Next changedAgain();
    bool shown() const { return shown_; }
    // Before any box: none is shown while the window is up.
    void end();

private:
    static constexpr int kLooksBeforeTheWindow = 4;
    // About 2 s as the programs wait.
    static constexpr int kNoticeTimes = 4;
    const SharedSave& sv_;
    Dialogs& dialogs_;
    int changes_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point first_{}, shownAt_{};
};

// Why bytes are not a file of the shape, in the words of the suite's other
// "is damaged" boxes; nothing when they are.
std::optional<std::string> shapeFault(std::string_view stationPath, std::string_view bytes, const RecordShape& shape);

// Where a save of many files left a file for the one save: its lock file as
// the batch's try left it (not made, in the way, held all the wait), or
// taken over before its rename; nothing: the one save starts afresh.
struct LeftByBatch {
    std::optional<SaveLockFile> lock;
    bool takenOver = false;
};
// The one save, from where a save of many files left it.
// With ownMine (the save's own text, which the caller no longer needs) a
// text saved as it stands is moved into the outcome rather than copied.
SharedSaveOutcome saveSharedFrom(const SharedSave& save, Dialogs& dialogs, LeftByBatch left,
                                 std::string* ownMine = nullptr);
// After a rename that displaced another station's save (displacedHostPath,
// as displacedSave found it): that save's lines brought back onto the file
// as a save of their own, under the lock file again, each line both changed
// asked about; the outcome is the whole save's. Where they cannot be merged
// (that file out of shape) it is kept as a copy beside the file, and a box
// names it.
SharedSaveOutcome bringBack(const SharedSave& save, const Look& look, const std::string& displacedHostPath,
                            Dialogs& dialogs);

// The step hook of the saves (a test stops a station there).
void step(SharedSaveStep st, const std::string& stationPath);

// Whether the system's error number says the drive has no room.
bool noRoom(int err);

}  // namespace ltc::share
