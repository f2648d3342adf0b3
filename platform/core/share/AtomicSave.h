#pragma once
// The atomic save of whole files: a temporary file beside the target renamed
// over it. Only the shared save (SharedSave.h) puts a file that stations share
// in place through it; everything else saves through saveShared.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include <ctime>

#include "platform/core/Result.h"

namespace ltc {

// Whether the entry `name` of the folder open as dirFd is what a killed
// writer left: a regular file (not a link) last written ten minutes ago or
// more, which no writer still running can own. The atomic save's temporary
// files and the PDF printer's unfinished documents are cleared by it. Aged by
// this station's clock, or by shareNow when given: the time of the drive the
// folder lies on (the last change of a file this station has just made
// there), as a station whose clock runs ahead must not take a file another
// station wrote a minute before for one left ten minutes ago.
bool killedWritersLeftover(int dirFd, const char* name, const timespec* shareNow = nullptr);

// Whole files saved together: add writes each to a temporary file beside its
// target, with the target's permissions; commit makes every temporary file
// durable before it renames any over its target, so a stop part way leaves
// each file either as it was or as saved, and a file that cannot be saved
// keeps its old contents. Temporary files never committed are removed, and
// so are those of the same target older than ten minutes by the drive's own
// time (left by a save that was killed). After the renames each folder is
// made durable too.
//
// A rename that fails is not taken at its word: some clients of a shared
// drive (the FUSE client over the SMB library) unlink the target first and
// then fail to rename while the new file is held open. When the target is
// gone, whatever holds the temporary file open lets go of it (the
// release hook), and the temporary file is put in the target's place again,
// by a second rename or else by writing its bytes into a new file there; a
// save that still cannot put it there keeps the temporary file, the only copy
// left, under a name no clean-up removes ("<name>.kept-XXXXXX" beside the
// file), and reports it.
class AtomicSaveBatch {
public:
    struct Failure {
        std::string stationPath;
        std::string reason;
        int code = 0;  // the system's error number, when one is known
        // The new file is in place, but its folder could not be made durable
        // afterwards: the file holds the save, which a crash of the station
        // right now might still undo.
        bool inPlace = false;
    };

    // How a file added from now on is put in place.
    enum class Placing {
        Replace,  // renamed over whatever stands there
        // The same, but what it replaced is kept for the caller to look at
        // (displaced in placed()): where the drive can exchange two names in
        // one step (ext4, xfs, btrfs, tmpfs) the rename is that exchange, so
        // the file replaced is the one the rename met whoever put it there;
        // elsewhere a link to the file is made right before the rename. The
        // caller removes the displaced file when it is done with it.
        KeepDisplaced,
        // The same as KeepDisplaced, but always by the link: for files that
        // are put in place together, whose temporary files must be nothing
        // but the new texts until renamed (see setPairToken).
        KeepDisplacedByLink,
        // Put in place only where no file stands (a new file made from its
        // template): one made there meanwhile stays, and the file fails with
        // EEXIST. Where the drive cannot refuse in the rename itself, the
        // check before the rename is all there is.
        NoReplace,
    };
    void setPlacing(Placing placing) { placing_ = placing; }
    // A file put in place, and where the file it replaced stands now
    // (KeepDisplaced: its host path; empty when none stood there or it
    // could not be kept).
    struct Placed {
        std::string stationPath;
        std::string target;     // host path
        std::string displaced;  // host path
        // displaced is what the rename itself replaced (an exchange); a link
        // made right before the rename may miss a file put there in between.
        bool exact = false;
    };
    // The files the last commit put in place, in the order added.
    const std::vector<Placed>& placed() const { return placed_; }

    // Files that must change together (the two days of a switch): every
    // file's check (the before-rename hook) is made before any is renamed, a
    // failed check leaves all as they were, and the renames follow back to
    // back. Their temporary files are named ".<name>.pair-<token>", the
    // token one for the whole set, so a set cut short between its renames
    // (the station stopped) is found afterwards by unfinishedPairs.
    void setPairToken(std::string token) { pairToken_ = std::move(token); }

    AtomicSaveBatch() = default;
    ~AtomicSaveBatch();
    AtomicSaveBatch(const AtomicSaveBatch&) = delete;
    AtomicSaveBatch& operator=(const AtomicSaveBatch&) = delete;

    // Fails when the temporary file cannot be written; the file is then left
    // out of the batch and stays as it was.
    Result add(std::string_view stationPath, std::string_view bytes);
    // The same with head as the file's new start, followed by what the file
    // holds now from byte keepFrom on (nothing when it is shorter).
    Result add(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom);
    // The same for a file whose host path is known already (resolveForCreate
    // of stationPath).
    Result addResolved(std::string_view stationPath, const std::string& hostPath, std::string_view head,
                       std::uint64_t keepFrom);
    // The whole of the file at fromStationPath as the new file, copied piece
    // by piece.
    Result addCopy(std::string_view stationPath, std::string_view fromStationPath);
    // Puts every file added since the last commit in place; the files that
    // could not be, in the order added (empty when all were saved).
    std::vector<Failure> commit();

    // Runs on each complete temporary file (its host path) right before it is
    // renamed over its target; a failure leaves that target as it was.
    using BeforeRename = std::function<Result(const std::string& tempHostPath)>;
    void setBeforeRename(BeforeRename hook) { beforeRename_ = std::move(hook); }
    // Runs on each temporary file (its host path, which after an exchange
    // holds what the rename displaced) right after it was put in place;
    // exact: the rename itself told what it displaced (an exchange).
    using AfterRename = std::function<void(const std::string& tempHostPath, bool exact)>;
    void setAfterRename(AfterRename hook) { afterRename_ = std::move(hook); }
    // Runs when a failed rename has left the target missing, before the
    // temporary file (its host path) is put in place again: whatever the
    // caller holds open on it (a record lock taken there) is closed here.
    using ReleaseTemporary = std::function<void(const std::string& tempHostPath)>;
    void setReleaseTemporary(ReleaseTemporary hook) { releaseTemporary_ = std::move(hook); }

    // After the first file of a commit that is not put in place, none of
    // those added after it is (each fails).
    void setStopAtFirstFailure(bool stop) { stopAtFirstFailure_ = stop; }

    std::size_t pendingFiles() const { return pending_.size(); }
    // The host path of the temporary file the last add wrote, as the hooks
    // are given it.
    const std::string& lastTemporary() const { return pending_.back().temp; }
    std::size_t pendingBytes() const { return pendingBytes_; }

private:
    Result addWithRest(std::string_view stationPath, std::string_view head, const std::string* restFrom,
                       std::uint64_t keepFrom, const std::string* hostPath = nullptr);
    void removeStaleTemporaries(const std::string& folder, const std::string& targetName, const timespec& shareNow);
    struct Pending {
        std::string stationPath;
        std::string target, temp;  // host paths
        int fd = -1;               // held open while the batch is small
        std::string error;         // why the temporary file may not be whole
        int errorCode = 0;
        bool keepTemp = false;     // the temporary file is the only copy left
        Placing placing = Placing::Replace;
        std::string displaced;     // where the file it replaced stands now
        bool exchanged = false;    // displaced by the rename itself
    };
    void close(Pending& p);
    void drop();
    // Puts the temporary file in place; the error number when it could not.
    int place(Pending& p);
    int placeKeepingDisplaced(Pending& p);
    std::vector<Pending> pending_;
    std::vector<Placed> placed_;
    Placing placing_ = Placing::Replace;
    std::string pairToken_;
    std::size_t pendingBytes_ = 0;
    BeforeRename beforeRename_;
    AfterRename afterRename_;
    ReleaseTemporary releaseTemporary_;
    bool stopAtFirstFailure_ = false;
    // Per folder looked at: the temporary files of killed saves found there,
    // by the name of their target.
    std::map<std::string, std::multimap<std::string, std::string>> staleTemporaries_;
};

// Writes the whole file through a temporary file in the same folder renamed
// over the target (a batch of one), so a failed save leaves the old file as
// it was.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes);
// The same, running beforeRename on the temporary file before the rename
// and releaseTemporary when a failed rename left the target missing.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes,
                      const AtomicSaveBatch::BeforeRename& beforeRename,
                      const AtomicSaveBatch::ReleaseTemporary& releaseTemporary = {});

// The rename every save puts its files in place with (the system's rename by
// default). A test stands in the rename of a client that behaves otherwise;
// the one it replaces is returned. While one stands in, no exchange is made
// (the client it stands for makes none) unless an exchange stands in too.
using RenameFunction = std::function<int(const char* from, const char* to)>;
RenameFunction setRenameFunction(RenameFunction rename);
// The exchange of two names in one step (renameat2 RENAME_EXCHANGE by
// default; -1 with EINVAL where the drive makes none). A test stands in one
// that stops or refuses; the one it replaces is returned.
using ExchangeFunction = std::function<int(const char* a, const char* b)>;
ExchangeFunction setExchangeFunction(ExchangeFunction exchange);
// The link made to what the rename will replace, on a drive that makes no
// exchange (the system's link by default).
using LinkFunction = std::function<int(const char* from, const char* to)>;
LinkFunction setLinkFunction(LinkFunction link);
// The flush of a folder after its renames (fsync by default).
using FolderFlushFunction = std::function<int(int folderFd)>;
FolderFlushFunction setFolderFlushFunction(FolderFlushFunction flush);

// A set of files put in place together (AtomicSaveBatch::setPairToken) that
// a stopped station left part way: some of its files renamed, the others'
// new texts still in their temporary files.
struct UnfinishedPair {
    struct Left {
        std::string stationPath;  // the file that still holds its old text
        std::string kept;         // station path of the copy that holds its new text
    };
    std::vector<Left> left;
};
// Looks in the folder of stationFolder (a station path of a folder) for sets
// put in place together that were cut short. A set none of whose files was
// renamed yet was never made, and its temporary files are removed; a set
// cut short between its renames has its new texts moved to kept copies
// ("<name>.kept-XXXXXX", which no clean-up removes) and is returned, for the
// program to say so. A set whose lock files a save may still hold (any but
// a gone holder's, by the lock files' own rules) is under way and left
// alone. With only, just the sets that hold a file of that name.
std::vector<UnfinishedPair> unfinishedPairs(std::string_view stationFolder, std::string_view only = {});
// The file at hostPath (beside the file at targetHostPath) kept under a name
// no clean-up removes, "<target>.kept-XXXXXX"; its host path, or hostPath
// when it cannot be renamed so.
std::string keepAsCopy(const std::string& hostPath, const std::string& targetHostPath);
// A token for a set of that many files put in place together.
std::string newPairToken(std::size_t files);

// Writes head as the file's start and keeps the rest of the file from byte
// keepFrom on (a window that held only the file's first lines saves them),
// atomically as saveFileAtomic.
Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom);
// The same, with the hooks of saveFileAtomic.
Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom,
                    const AtomicSaveBatch::BeforeRename& beforeRename,
                    const AtomicSaveBatch::ReleaseTemporary& releaseTemporary = {});

// The whole file copied piece by piece, in bounded memory, and put in place
// as saveFileAtomic does.
Result copyFile(std::string_view fromStationPath, std::string_view toStationPath);

}  // namespace ltc
