#pragma once
// "This record is open on a station": a read lock on one byte far past the
// end of any record, taken on a read-only open file description (so no other
// close of the same file by this process drops it, a child started later does
// not inherit it, and a station that may not write the file can still look).
// It hinders no read or write of the contents; another station that looks for
// a hold on the same byte learns the record is in use. A file system that
// keeps no locks counts as free.
//
// SaveLockFile is the other half for the stations whose file system keeps no
// locks (or keeps them to itself): a file beside the record, created
// exclusively for the length of one save, so the check whether another
// station changed the record and the rename over it are one step.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace ltc {

class RecordLock {
public:
    enum class Outcome {
        Held,      // this station now holds the record
        InUse,     // another station holds it
        Unlocked,  // the file system keeps no locks, or the file cannot be opened: counts as free
        Free,      // looked at only: no other station holds it, and nothing was taken
    };

    RecordLock() = default;
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    RecordLock(RecordLock&& other) noexcept;
    RecordLock& operator=(RecordLock&& other) noexcept;

    // Takes the lock on the record at the station path, dropping any lock held
    // on another record first. Two stations taking it at the same moment may
    // both be told it is in use, never both that they hold it.
    Outcome acquire(std::string_view stationPath);
    // Only looks whether another station holds the record (for a station
    // that may not write it and so takes nothing); any lock held is dropped.
    Outcome probe(std::string_view stationPath);
    // The lock follows the record to the file about to be renamed over it
    // (host path): taken there first, the old one dropped after.
    Result moveTo(const std::string& hostPath, std::string_view stationPath);
    void release();

    bool held() const { return fd_ >= 0; }
    // The station path the lock was taken for (empty when none is held).
    const std::string& stationPath() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// The lock file of one save: ".~lock.<name>#" beside the file, created
// exclusively (which a shared drive carries to its server) and holding who
// made it. While a save holds it, it rewrites its lock file every
// refreshEvery (a new count after the holder's token), so a waiter on any
// station tells a live save, however slow its drive, from one that was
// killed. A waiter breaks the lock file only when its holder is a process of
// this machine that is gone, or when the file has stood unchanged for
// staleAfter by the waiter's own clock (the clocks of two stations need not
// agree); it waits at most waitAtMost in all, then reports Busy. The lock
// file is never followed or opened blocking: anything but a plain file of
// the stations' own in its place (a folder, a pipe, a link, another user's
// private file) is in the way and the save is not made.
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
    };
    enum class Status {
        Held,
        NotMade,   // no lock file can be made here (a folder this station may not write, a drive not ready)
        InTheWay,  // something other than a lock file stands in its place
        Busy,      // another save held it all the time waited
    };

    SaveLockFile();
    ~SaveLockFile();
    SaveLockFile(const SaveLockFile&) = delete;
    SaveLockFile& operator=(const SaveLockFile&) = delete;
    SaveLockFile(SaveLockFile&& other) noexcept;
    SaveLockFile& operator=(SaveLockFile&& other) noexcept;

    // Takes the lock file of the station path's file, waiting while another
    // save holds it.
    static SaveLockFile take(std::string_view stationPath, const Timing& timing);
    static SaveLockFile take(std::string_view stationPath) { return take(stationPath, Timing{}); }
    // Whether the lock file still holds this save's token: false once another
    // station has taken it for stale, when this save must not rename.
    bool stillOurs() const;
    // Removes the lock file, when it is still this one's.
    void release();
    bool held() const { return status_ == Status::Held; }
    Status status() const { return status_; }
    // The lock file as a station path, for a box that names it.
    const std::string& lockStationPath() const { return stationPath_; }

private:
    struct Refresher;
    Status status_ = Status::NotMade;
    std::string path_;         // host path of the lock file
    std::string stationPath_;  // the same as a station path
    std::string token_;        // its first line
    std::unique_ptr<Refresher> refresher_;
};

// "<path> is in the way"
std::string inTheWayText(std::string_view lockStationPath);

}  // namespace ltc
