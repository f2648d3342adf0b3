#include "platform/core/RecordLock.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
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

// Where a record's lock is kept on a drive whose locks stay on this station:
// one file of this machine, a byte of it for each record. Every program of
// the machine, whoever runs it and from whichever station folder, finds the
// same byte for the same record, and the record's own file is not held open.
constexpr const char* kMachineLocks = "/tmp/ltc-station-record-locks";

struct flock lockByte(short type, off_t at) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    fl.l_pid = 0;  // open file description locks take no process id
    return fl;
}

// 1 another open file description holds the byte, 0 none does, -1 no locks here.
int heldElsewhere(int fd, off_t at) {
    struct flock fl = lockByte(F_WRLCK, at);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return -1;
    return fl.l_type == F_UNLCK ? 0 : 1;
}

// 1 taken, 0 held by another, -1 no locks here.
int takeByte(int fd, off_t at) {
    struct flock fl = lockByte(F_RDLCK, at);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 1;
    if (errno == EAGAIN || errno == EACCES) return 0;
    return -1;
}

// Read only: a station that may not write the record looks all the same.
int openForLock(const std::string& hostPath) { return ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC); }

// The machine's lock file, made by whichever program comes first and readable
// by all, -1 when it cannot be had. Anything but a plain file in its place is
// never followed nor waited on.
int openMachineLocks() {
    int fd = ::open(kMachineLocks, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)::fchmod(fd, 0644);  // whatever the maker's umask: every user of the machine takes locks in it
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = ::open(kMachineLocks, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The byte of the machine's lock file for a record, by its real path.
off_t machineByteOf(const std::string& realPath) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : realPath) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return off_t(1 + (h >> 2));
}

// What a lock on the record is taken on: the record's own file where locks
// reach the other stations, else the machine's lock file.
struct Target {
    int fd = -1;
    std::string host;  // the record's host path
    off_t at = kLockOffset;
    bool machine = false;
};

Target targetOf(std::string_view stationPath) {
    Target t;
    const auto host = resolveExisting(stationPath);
    if (!host) return t;
    t.host = host->string();
    if (locksReachOtherStations(stationPath)) {
        t.fd = openForLock(host->string());
        return t;
    }
    std::error_code ec;
    const auto real = std::filesystem::canonical(*host, ec);
    if (ec) return t;
    t.machine = true;
    t.at = machineByteOf(real.string());
    t.fd = openMachineLocks();
    return t;
}

}  // namespace

RecordLock::~RecordLock() { release(); }

RecordLock::RecordLock(RecordLock&& other) noexcept
    : fd_(other.fd_), previous_(other.previous_), at_(other.at_), machine_(other.machine_),
      path_(std::move(other.path_)), host_(std::move(other.host_)) {
    other.fd_ = -1;
    other.previous_ = -1;
    other.path_.clear();
    other.host_.clear();
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        previous_ = other.previous_;
        other.previous_ = -1;
        at_ = other.at_;
        machine_ = other.machine_;
        path_ = std::move(other.path_);
        host_ = std::move(other.host_);
        other.fd_ = -1;
        other.path_.clear();
        other.host_.clear();
    }
    return *this;
}

void RecordLock::saved() {
    if (previous_ >= 0) ::close(previous_);
    previous_ = -1;
}

void RecordLock::release() {
    saved();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    machine_ = false;
    path_.clear();
    host_.clear();
}

RecordLock::Outcome RecordLock::probe(std::string_view stationPath) {
    release();
    const Target t = targetOf(stationPath);
    if (t.fd < 0) return Outcome::Unlocked;
    const int elsewhere = heldElsewhere(t.fd, t.at);
    ::close(t.fd);
    if (elsewhere < 0) return Outcome::Unlocked;
    return elsewhere ? Outcome::InUse : Outcome::Free;
}

RecordLock::Outcome RecordLock::acquire(std::string_view stationPath) {
    release();
    const Target t = targetOf(stationPath);
    if (t.fd < 0) return Outcome::Unlocked;
    auto done = [&](Outcome out) {
        if (out == Outcome::Held) {
            fd_ = t.fd;
            at_ = t.at;
            machine_ = t.machine;
            path_ = std::string(stationPath);
            host_ = t.host;
        } else {
            ::close(t.fd);
        }
        return out;
    };
    // Read locks do not exclude one another: look first, take, and look again,
    // so of two stations taking it at once neither goes on believing it alone
    // holds the record.
    switch (heldElsewhere(t.fd, t.at)) {
    case 1: return done(Outcome::InUse);
    case -1: return done(Outcome::Unlocked);
    default: break;
    }
    switch (takeByte(t.fd, t.at)) {
    case 1: break;
    case 0: return done(Outcome::InUse);
    default: return done(Outcome::Unlocked);
    }
    return done(heldElsewhere(t.fd, t.at) == 1 ? Outcome::InUse : Outcome::Held);
}

bool RecordLock::onTheRecordsFile() const {
    if (fd_ < 0) return false;
    if (machine_) return true;  // the machine's lock names the record by its path
    struct stat held {}, there {};
    return ::fstat(fd_, &held) == 0 && ::stat(host_.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

namespace {
constexpr unsigned long kFuseMagic = 0x65735546;
constexpr unsigned long kSmbMagic = 0x517B;
}  // namespace

Result RecordLock::moveTo(const std::string& hostPath, std::string_view stationPath) {
    // Held in the machine's lock file, the lock names the record by its
    // path, which the new file takes over: nothing moves.
    if (machine_ && fd_ >= 0) return Result::success();
    int fd = openForLock(hostPath);
    if (fd < 0) return Result::failure(std::strerror(errno), errno);
    if (takeByte(fd, kLockOffset) == 0) {
        ::close(fd);
        return Result::failure("the new file is locked by another station");
    }
    // A file system without locks gives nothing to hold; keep the descriptor anyway so
    // the record stays ours to this station's reckoning.
    std::string host = std::move(host_);  // the new file takes the record's place there
    // A share client cannot rename over a file held open; a disk can, and
    // the old file's lock then stands until the new file stands there.
    const unsigned long magic = fileSystemMagicOf(host);
    const bool shareClient = isCifsClient(magic) || magic == kFuseMagic || magic == kSmbMagic;
    int old = -1;
    if (!shareClient) std::swap(old, fd_);
    release();
    previous_ = old;
    fd_ = fd;
    at_ = kLockOffset;
    path_ = std::string(stationPath);
    host_ = std::move(host);
    return Result::success();
}

}  // namespace ltc
