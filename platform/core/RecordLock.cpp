#include "platform/core/RecordLock.h"

#include <atomic>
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
#include <unistd.h>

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

// ---- SaveLockFile ----

namespace {

// The lock files this process holds now, so a thread of its own never takes
// another's for a leftover.
std::mutex heldMutex;
std::set<std::string> heldTokens;

std::string readMachine() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    std::string boot;
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::getline(in, boot);
    std::string out = name[0] ? name : "station";
    for (char& c : out)
        if (c == ' ' || c == '\n') c = '_';
    return out + " " + (boot.empty() ? std::string("-") : boot);
}

// This machine's name and boot, as a lock file names its holder's.
const std::string& thisMachine() {
    static const std::string machine = readMachine();
    return machine;
}

std::string newToken() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    std::ostringstream t;
    t << thisMachine() << ' ' << ::getpid() << ' ' << std::hex << rd() << rd() << '.' << counter++;
    return t.str();
}

std::string readSmall(const std::string& path, bool& there) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    there = fd >= 0 || errno != ENOENT;
    if (fd < 0) return {};
    char buf[512];
    ssize_t got;
    do {
        got = ::read(fd, buf, sizeof buf);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    return got > 0 ? std::string(buf, std::size_t(got)) : std::string();
}

// Whether the holder named by a lock file is known to be gone: a process of
// this machine (same host, same boot) that no longer runs, or this very
// process when it holds no such file.
bool holderGone(const std::string& token) {
    std::istringstream in(token);
    std::string host, boot, rest;
    long pid = 0;
    if (!(in >> host >> boot >> pid) || pid <= 0) return false;
    if (host + " " + boot != thisMachine()) return false;
    if (pid == long(::getpid())) {
        std::lock_guard<std::mutex> g(heldMutex);
        return heldTokens.count(token) == 0;
    }
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

SaveLockFile::~SaveLockFile() { release(); }

SaveLockFile::SaveLockFile(SaveLockFile&& other) noexcept
    : path_(std::move(other.path_)), token_(std::move(other.token_)) {
    other.path_.clear();
}

SaveLockFile& SaveLockFile::operator=(SaveLockFile&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        token_ = std::move(other.token_);
        other.path_.clear();
    }
    return *this;
}

void SaveLockFile::release() {
    if (path_.empty()) return;
    bool there = false;
    // Removed only while it is still ours: a save that took far too long may
    // have had it taken for stale.
    if (readSmall(path_, there) == token_) ::unlink(path_.c_str());
    {
        std::lock_guard<std::mutex> g(heldMutex);
        heldTokens.erase(token_);
    }
    path_.clear();
    token_.clear();
}

SaveLockFile SaveLockFile::take(std::string_view stationPath, std::chrono::milliseconds staleAfter) {
    SaveLockFile out;
    auto target = resolveForCreate(stationPath);
    if (!target) return out;
    const std::string path = (target->parent_path() / (".~lock." + target->filename().string() + "#")).string();
    const std::string token = newToken() + "\n";

    using Clock = std::chrono::steady_clock;
    std::string seen;
    Clock::time_point seenSince = Clock::now();
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written = ::write(fd, token.data(), token.size()) == ssize_t(token.size());
            ::close(fd);
            if (!written) {
                ::unlink(path.c_str());
                return out;
            }
            {
                std::lock_guard<std::mutex> g(heldMutex);
                heldTokens.insert(token);
            }
            out.path_ = path;
            out.token_ = token;
            return out;
        }
        if (errno != EEXIST) return out;

        bool there = false;
        const std::string holder = readSmall(path, there);
        if (!there) continue;  // gone the moment we looked: try again at once
        const auto now = Clock::now();
        if (holder != seen) {
            seen = holder;
            seenSince = now;
        }
        // Left by a killed save: taken away, then made anew. It is looked at
        // once more right before, so a save that has just made its own in its
        // place keeps it.
        if (holderGone(holder) || now - seenSince >= staleAfter) {
            // One that cannot be taken away (not a file at all): the save
            // goes on without it rather than wait for ever.
            if (readSmall(path, there) == holder && ::unlink(path.c_str()) != 0 && errno != ENOENT) return out;
            seen.clear();
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace ltc
