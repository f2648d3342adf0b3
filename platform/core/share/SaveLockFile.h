#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace ltc {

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
