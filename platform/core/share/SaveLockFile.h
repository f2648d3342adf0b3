#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace ltc {

namespace detail {
struct HeldLockContents;
}

// The lock file of one save: ".~lock.<name>#" beside the file, created
// exclusively (which a shared drive carries to its server) and holding who
// made it. While a save holds it, it is rewritten every refreshEvery (a new
// count after the holder's token), so a waiter on any station tells a live
// save, however slow its drive, from one that was killed. A waiter breaks the
// lock file only when its holder is a process of this machine that is gone,
// or when the file has stood unchanged for staleAfter by the waiter's own
// clock (the clocks of two stations need not agree); it waits at most
// waitAtMost in all, then reports Busy. The lock file is never followed or
// opened blocking: anything but a plain file of the stations' own in its
// place (a folder, a pipe, a link, another user's private file) is in the way
// and the save is not made. A stale lock file that the share will not let go
// of yet (a client that refuses to remove a file another mount holds open) is
// a save still under way: it is waited for, never in the way.
//
// A station that is gone costs one stale period, not one for each of its lock
// files: the stale clocks are kept process-wide, and when a lock file of a
// holder (its machine, boot and process) is first seen in a folder, the
// holder's other lock files there are seen with it, so each stands unchanged
// from that moment on. A batch that meets them one after another waits for
// the first, then finds the others stale at once; one its holder has
// refreshed since is judged anew. A lock file the drive's own clock says was
// last written ten minutes ago or more (against a file just made there) is
// stale at once, whoever's it is and whatever it holds; an empty one (a save
// killed between its create and its first write) is judged by its age as
// any other.
//
// On a local disk the lock files this process holds at once in one folder
// are names of one file (hard links to the first), so a batch of hundreds of
// files makes and removes one file, not hundreds, and one rewrite keeps them
// all fresh. On a share each is a file of its own (a share client may keep a
// removed name while the file is held open), and the refreshes are written
// side by side by more threads when one cannot keep up with a slow drive.
class SaveLockFile {
public:
    struct Timing {
        std::chrono::milliseconds refreshEvery{1000};
        std::chrono::milliseconds staleAfter{10000};
        std::chrono::milliseconds waitAtMost{20000};
        std::chrono::milliseconds pollEvery{50};
        // On a drive whose locks stay on this station: how long after making
        // its lock file a save looks whether another station made it too.
        std::chrono::milliseconds settle{200};
        // A wait that lasts this long is told to the user (WaitNotice).
        std::chrono::milliseconds noticeAfter{500};
    };
    // The timing every save of this process takes unless it names its own;
    // a test makes it short.
    static Timing standardTiming();
    static void setStandardTiming(const Timing& timing);

    enum class Status {
        Held,
        NotMade,   // no lock file can be made here: error() says why
        InTheWay,  // something other than a lock file stands in its place
        Busy,      // another save held it all the time waited
        Stopped,   // the user stopped waiting for another save
    };

    // A wait for another station's save that lasts more than noticeAfter:
    // begin with the holder's station, goesOn at every look after it (false:
    // the user stopped waiting), end once the wait is over.
    struct WaitNotice {
        std::function<void(const std::string& holderStation)> begin;
        std::function<bool()> goesOn;
        std::function<void()> end;
    };

    SaveLockFile();
    ~SaveLockFile();
    SaveLockFile(const SaveLockFile&) = delete;
    SaveLockFile& operator=(const SaveLockFile&) = delete;
    SaveLockFile(SaveLockFile&& other) noexcept;
    SaveLockFile& operator=(SaveLockFile&& other) noexcept;

    // Takes the lock file of the station path's file, waiting while another
    // save holds it.
    static SaveLockFile take(std::string_view stationPath, const Timing& timing, const WaitNotice* notice = nullptr);
    static SaveLockFile take(std::string_view stationPath) { return take(stationPath, standardTiming()); }
    // The same for a file whose host path is known already (resolveForCreate
    // of stationPath): a save of many new files in a large folder does not
    // look for each name in the folder's listing again.
    static SaveLockFile take(std::string_view stationPath, const std::string& hostPath, const Timing& timing,
                             const WaitNotice* notice = nullptr);
    // Takes the lock file over, as the user chose: whatever lock file stands
    // there is removed and this save's made in its place, so that the save
    // that held it finds it no longer its own before its rename, and does
    // not rename.
    static SaveLockFile takeOver(std::string_view stationPath, const Timing& timing);
    // Whether the lock file still holds this save's token: false once another
    // station has taken it for stale, when this save must not rename.
    bool stillOurs() const;
    // Removes the lock file, when it is still this one's.
    void release();
    bool held() const { return status_ == Status::Held; }
    Status status() const { return status_; }
    // NotMade: the system's error number (0 when the file's folder cannot
    // even be named).
    int error() const { return error_; }
    // NotMade for want of room on the drive (ENOSPC, EDQUOT, EFBIG): the
    // create went through but its contents could not be written, or the
    // folder could take no new name. No lock file is left behind; the
    // save's own write would fail the same way, so it is the saver's
    // disk-full box, not a question about the lock.
    bool noRoom() const;
    // The station named in the lock file that was waited for ("" when none
    // could be read); the last one read stays named while the file is for a
    // moment empty or gone between two holders.
    const std::string& holderStation() const { return holderStation_; }
    // The lock file as a station path, for a box that names it.
    const std::string& lockStationPath() const { return stationPath_; }

    // Removes from the folder (a host path) the lock files whose holder is
    // known to be gone: a process of this machine and boot that no longer
    // runs, one this process has seen stand unchanged for the standard
    // staleAfter, or one the drive's clock says was last written ten minutes
    // ago or more; never one of another station that may be live, nor one
    // this process holds. Only names shaped as lock files are looked at
    // further. Returns how many it removed. A save calls it where it first
    // looks in a folder, so the lock files a killed batch left are gone for
    // the stations that would otherwise wait for them, though this run saves
    // none of those files.
    static std::size_t clearLeftovers(const std::string& hostFolder);
    // The same over names the caller has from its own listing of the folder.
    static std::size_t clearLeftovers(const std::string& hostFolder, const std::vector<std::string>& names);
    // clearLeftovers once for each folder in this process: the first lock
    // file taken in a folder does it, and a program that meets the folder of
    // a killed run at its start, so neither waits on those lock files.
    static void clearLeftoversOnce(const std::string& hostFolder);
    // Whether a name in a folder is shaped as a lock file's (".~lock.<name>#").
    static bool isLockFileName(std::string_view name);

    // Test seams: the creation, the linking and the removal of lock files (a
    // share client's refusals), and each write of a lock file's contents (a
    // slow drive); each returns the one it replaces.
    using CreateFunction = std::function<int(const char* path, int flags, mode_t mode)>;
    using UnlinkFunction = std::function<int(const char* path)>;
    using LinkFunction = std::function<int(const char* from, const char* to)>;
    using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size, off_t offset)>;
    static CreateFunction setCreateFunction(CreateFunction create);
    static UnlinkFunction setUnlinkFunction(UnlinkFunction unlink);
    static LinkFunction setLinkFunction(LinkFunction link);
    static WriteFunction setWriteFunction(WriteFunction write);

private:
    static SaveLockFile make(std::string_view stationPath, const Timing& timing, const WaitNotice* notice,
                             bool takeOver, const std::string* hostPath = nullptr);
    Status status_ = Status::NotMade;
    int error_ = 0;
    std::string holderStation_;
    std::string path_;         // host path of the lock file
    std::string stationPath_;  // the same as a station path
    // The file behind its name, which other lock files this process holds
    // in the folder may be names of too.
    std::shared_ptr<detail::HeldLockContents> contents_;
};

// "<path> is in the way"
std::string inTheWayText(std::string_view lockStationPath);

// Whether a save may hold the lock file of the file at hostPath now: one
// stands there whose holder is not known to be gone.
bool lockFileInUse(const std::string& hostPath);

}  // namespace ltc
