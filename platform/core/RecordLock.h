#pragma once
// "This record is open on a station": a read lock on one byte far past the
// end of any record, taken on a read-only open file description (so no other
// close of the same file by this process drops it, a child started later does
// not inherit it, and a station that may not write the file can still look).
// It hinders no read or write of the contents; another station that looks for
// a hold on the same byte learns the record is in use. A file system that
// keeps no locks counts as free.
//
// On a drive whose locks stay on this station (locksReachOtherStations false)
// a lock on the record keeps no other station out, and a record held open
// there may not be replaced by another station's save (a share client that
// cannot rename over a file another mount holds open). There the lock is a
// byte of one lock file of this machine, chosen by the record's real path:
// the record's own file is not held open, and every program of this machine
// that opens the record (from any station folder on the drive, for any user)
// finds it in use, during this station's saves too.
//
// SaveLockFile (share/SaveLockFile.h) is the other half for the stations whose file system keeps no
// locks (or keeps them to itself): a file beside the record, created
// exclusively for the length of one save, so the check whether another
// station changed the record and the rename over it are one step.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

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
    // (host path): taken there first. On a disk that replaces a file held
    // open the old file's lock is kept until saved() (so no other station
    // finds the record free before the rename has put the new file there);
    // a share client, which cannot replace a file held open, has it dropped
    // at once.
    Result moveTo(const std::string& hostPath, std::string_view stationPath);
    // The save is over: the old file's lock kept across its rename goes.
    void saved();
    void release();

    bool held() const { return fd_ >= 0; }
    // Whether the lock holds the record's file open (to be let go of before
    // a client that cannot replace an open file renames over it).
    bool holdsTheRecordOpen() const { return fd_ >= 0 && !machine_; }
    // Whether the lock is on the file now at its record's path: a lock moved
    // to a new file that was not put in place holds nothing of the record.
    bool onTheRecordsFile() const;
    // The station path the lock was taken for (empty when none is held).
    const std::string& stationPath() const { return path_; }

private:
    int fd_ = -1;
    int previous_ = -1;     // the replaced file's lock, held until the save is over
    off_t at_ = 0;          // the byte held
    bool machine_ = false;  // held in this machine's lock file, not the record's
    std::string path_;
    std::string host_;  // the record's host path, where a file put in its place is found
};

}  // namespace ltc
