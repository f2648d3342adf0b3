#include "platform/core/RecordLock.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace {

// Far past the 68,142 bytes of a record, and of any file the stations keep.
constexpr off_t kLockOffset = off_t(1) << 40;

struct flock lockByte(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    fl.l_pid = 0;  // open file description locks take no process id
    return fl;
}

// 1 another open file description holds the byte, 0 none does, -1 no locks here.
int heldElsewhere(int fd) {
    struct flock fl = lockByte(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return -1;
    return fl.l_type == F_UNLCK ? 0 : 1;
}

// 1 taken, 0 held by another, -1 no locks here.
int takeByte(int fd) {
    struct flock fl = lockByte(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 1;
    if (errno == EAGAIN || errno == EACCES) return 0;
    return -1;
}

// Read only: a station that may not write the record looks all the same.
int openForLock(const std::string& hostPath) { return ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC); }

// The record's descriptor to lock, -1 when it is not there or cannot be opened.
int openRecord(std::string_view stationPath) {
    auto host = resolveExisting(stationPath);
    return host ? openForLock(host->string()) : -1;
}

}  // namespace

RecordLock::~RecordLock() { release(); }

RecordLock::RecordLock(RecordLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
    other.path_.clear();
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
        other.path_.clear();
    }
    return *this;
}

void RecordLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

RecordLock::Outcome RecordLock::probe(std::string_view stationPath) {
    release();
    const int fd = openRecord(stationPath);
    if (fd < 0) return Outcome::Unlocked;
    const int elsewhere = heldElsewhere(fd);
    ::close(fd);
    if (elsewhere < 0) return Outcome::Unlocked;
    return elsewhere ? Outcome::InUse : Outcome::Free;
}

RecordLock::Outcome RecordLock::acquire(std::string_view stationPath) {
    release();
    const int fd = openRecord(stationPath);
    if (fd < 0) return Outcome::Unlocked;
    auto done = [&](Outcome out) {
        if (out == Outcome::Held) {
            fd_ = fd;
            path_ = std::string(stationPath);
        } else {
            ::close(fd);
        }
        return out;
    };
    // Read locks do not exclude one another: look first, take, and look again,
    // so of two stations taking it at once neither goes on believing it alone
    // holds the record.
    switch (heldElsewhere(fd)) {
    case 1: return done(Outcome::InUse);
    case -1: return done(Outcome::Unlocked);
    default: break;
    }
    switch (takeByte(fd)) {
    case 1: break;
    case 0: return done(Outcome::InUse);
    default: return done(Outcome::Unlocked);
    }
    return done(heldElsewhere(fd) == 1 ? Outcome::InUse : Outcome::Held);
}

Result RecordLock::moveTo(const std::string& hostPath, std::string_view stationPath) {
    int fd = openForLock(hostPath);
    if (fd < 0) return Result::failure(std::strerror(errno), errno);
    if (takeByte(fd) == 0) {
        ::close(fd);
        return Result::failure("the new file is locked by another station");
    }
    // A file system without locks gives nothing to hold; keep the descriptor anyway so
    // the record stays ours to this station's reckoning.
    release();
    fd_ = fd;
    path_ = std::string(stationPath);
    return Result::success();
}

}  // namespace ltc
