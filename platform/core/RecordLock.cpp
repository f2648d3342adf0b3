#include "platform/core/RecordLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/core/StationPath.h"

namespace ltc {

namespace {

// Far past the 68,142 bytes of a record, and of any file the stations keep.
constexpr off_t kLockOffset = off_t(1) << 40;

// 1 taken, 0 held by another, -1 no locks here.
int lockOne(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    fl.l_pid = 0;  // open file description locks take no process id
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 1;
    if (errno == EAGAIN || errno == EACCES) return 0;
    return -1;
}

int openForLock(const std::string& hostPath) { return ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC); }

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

RecordLock::Outcome RecordLock::acquire(std::string_view stationPath) {
    release();
    auto host = resolveExisting(stationPath);
    if (!host) return Outcome::Unlocked;
    int fd = openForLock(host->string());
    if (fd < 0) return Outcome::Unlocked;
    switch (lockOne(fd)) {
    case 1:
        fd_ = fd;
        path_ = std::string(stationPath);
        return Outcome::Held;
    case 0:
        ::close(fd);
        return Outcome::InUse;
    default:
        ::close(fd);
        return Outcome::Unlocked;
    }
}

Result RecordLock::moveTo(const std::string& hostPath, std::string_view stationPath) {
    int fd = openForLock(hostPath);
    if (fd < 0) return Result::failure(std::strerror(errno));
    if (lockOne(fd) == 0) {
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
