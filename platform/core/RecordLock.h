#pragma once
// "This record is open on a station": a lock on one byte far past the end of
// any record, taken on an open file description (so no other close of the
// same file by this process drops it, and a child started later does not
// inherit it). It hinders no read or write of the contents; another station
// that asks for the same lock learns the record is in use. A file system
// that keeps no locks counts as free.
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
    };

    RecordLock() = default;
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    RecordLock(RecordLock&& other) noexcept;
    RecordLock& operator=(RecordLock&& other) noexcept;

    // Takes the lock on the record at the station path, dropping any lock held
    // on another record first.
    Outcome acquire(std::string_view stationPath);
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

}  // namespace ltc
