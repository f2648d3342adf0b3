#include "platform/core/share/SaveLockFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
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

// Keeps the held lock files fresh: each one's count after its token
// rewritten every period, through the descriptor that made it, so a lock
// file another station has since put in its place is never written. One
// thread of the process serves every lock file it holds, started with the
// first: a save that holds a few hundred day files' lock files at once, or
// one save after another, starts no thread of its own.
class LockRefreshes {
public:
    using Clock = std::chrono::steady_clock;
    static LockRefreshes& instance() {
        // Never destroyed: its thread may still wait when the process ends.
        static LockRefreshes* one = new LockRefreshes;
        return *one;
    }
    static std::string content(const std::string& token, unsigned count) {
        char n[16];
        std::snprintf(n, sizeof n, "%010u", count);
        return token + "\n" + n + "\n";
    }
    std::uint64_t add(int fd, const std::string& token, std::chrono::milliseconds every, bool flush) {
        std::lock_guard<std::mutex> g(m_);
        if (!started_) {
            std::thread([this] { run(); }).detach();
            started_ = true;
        }
        const std::uint64_t id = ++lastId_;
        entries_.emplace(id, Entry{fd, token, every, flush, 0, Clock::now() + every, false});
        cv_.notify_all();
        return id;
    }
    // After it the descriptor is no longer written: a refresh under way is
    // waited for.
    void remove(std::uint64_t id) {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] {
            auto it = entries_.find(id);
            return it == entries_.end() || !it->second.busy;
        });
        entries_.erase(id);
        cv_.notify_all();
    }

private:
    struct Entry {
        int fd;
        std::string token;
        std::chrono::milliseconds every;
        bool flush;
        unsigned count;
        Clock::time_point due;
        bool busy;
    };
    void run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            if (entries_.empty()) {
                cv_.wait(lock);
                continue;
            }
            Clock::time_point next = Clock::time_point::max();
            for (const auto& [id, e] : entries_) next = std::min(next, e.due);
            if (Clock::now() < next) {
                cv_.wait_until(lock, next);
                continue;
            }
            for (auto& [id, e] : entries_) {
                if (e.busy || e.due > Clock::now()) continue;
                e.busy = true;
                const int fd = e.fd;
                const bool flush = e.flush;
                const std::string c = content(e.token, ++e.count);
                const std::uint64_t at = id;
                lock.unlock();
                // Flushed at once where the drive holds written bytes back
                // until the file is closed (a share client): the others must
                // see them.
                if (::pwrite(fd, c.data(), c.size(), 0) == ssize_t(c.size()) && flush) (void)::fsync(fd);
                lock.lock();
                auto it = entries_.find(at);
                if (it != entries_.end()) {
                    it->second.busy = false;
                    it->second.due = Clock::now() + it->second.every;
                }
                cv_.notify_all();
                // The map may have changed while unlocked: looked at anew.
                break;
            }
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t lastId_ = 0;
    bool started_ = false;
};

// One held lock file's place among the refreshes, and its descriptor.
struct SaveLockFile::Refresher {
    int fd = -1;
    std::string token;
    std::chrono::milliseconds every{1000};
    bool flush = false;
    std::uint64_t id = 0;

    static std::string content(const std::string& token, unsigned count) {
        return LockRefreshes::content(token, count);
    }
    void start() { id = LockRefreshes::instance().add(fd, token, every, flush); }
    ~Refresher() {
        if (id != 0) LockRefreshes::instance().remove(id);
        if (fd >= 0) ::close(fd);
    }
};

namespace {

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// What stands at a lock file's place, looked at without following a link or
// opening a pipe.
// Unreadable: it cannot be looked at just now (a share refuses to open a
// file another station is removing); it is looked at again.
enum class Found { Gone, LockFile, InTheWay, Unreadable };
Found readLockFile(const std::string& path, std::string& content) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Found::Gone : Found::Unreadable;
    if (!S_ISREG(st.st_mode)) return Found::InTheWay;
    // A private file of another user is none of the stations' lock files,
    // which any station may read; root is held to the same.
    if (st.st_uid != ::geteuid() && (st.st_mode & (S_IRGRP | S_IROTH)) == 0) return Found::InTheWay;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Found::Gone;
        return errno == ELOOP ? Found::InTheWay : Found::Unreadable;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return Found::InTheWay;
    }
    // As the share holds it now: a client's cached pages of it would hide
    // its holder's refreshes.
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    char buf[512];
    ssize_t got;
    do {
        got = ::read(fd, buf, sizeof buf);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    content = got > 0 ? std::string(buf, std::size_t(got)) : std::string();
    return Found::LockFile;
}

// What the file holds as its share gives it now, not as this station's
// client has it cached from an earlier read.
std::string readFresh(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    char buf[512];
    ssize_t got;
    do {
        got = ::pread(fd, buf, sizeof buf, 0);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    return got > 0 ? std::string(buf, std::size_t(got)) : std::string();
}

// The station path of the lock file beside the file at stationPath, whose
// name on disk is hostName.
std::string lockStationPathOf(std::string_view stationPath, const std::string& hostName) {
    const auto cut = stationPath.find_last_of('\\');
    const std::string folder(cut == std::string_view::npos ? std::string_view() : stationPath.substr(0, cut + 1));
    return folder + ".~lock." + hostName + "#";
}

}  // namespace

namespace {

SaveLockFile::CreateFunction& createFunction() {
    static SaveLockFile::CreateFunction f;
    return f;
}
SaveLockFile::UnlinkFunction& unlinkFunction() {
    static SaveLockFile::UnlinkFunction f;
    return f;
}

std::mutex timingMutex;
SaveLockFile::Timing& standardTimingValue() {
    static SaveLockFile::Timing t;
    return t;
}

// A share client that will not remove a file another mount still holds
// open (the FUSE client over the SMB library) answers so for a moment.
bool shareHoldsOpen(int err) { return err == EBUSY || err == ETXTBSY || err == EAGAIN; }

int unlinkOnce(const std::string& path) {
    return unlinkFunction() ? unlinkFunction()(path.c_str()) : ::unlink(path.c_str());
}

// Removes a lock file; one the share holds for a moment is tried again for a
// little while, so a released lock file does not stay behind. The error
// number of the last try stays in errno.
int removeLockFile(const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        if (unlinkOnce(path) == 0) return 0;
        const int err = errno;
        if (!shareHoldsOpen(err) || std::chrono::steady_clock::now() >= until) {
            errno = err;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A share client that holds written bytes until the file is closed (the
// kernel's cifs client, a FUSE client): there a lock file is flushed as it
// is written, or the other stations would not see it. A local disk shows
// every station the bytes at once.
bool holdsWritesUntilClose(const std::string& folder) {
    const unsigned long magic = fileSystemMagicOf(folder);
    return isCifsClient(magic) || magic == 0x65735546;  // FUSE
}

// The station a lock file's token names: its holder's machine; nothing
// when the file holds no token of a save (an empty or garbled file).
std::string stationOfToken(const std::string& token) {
    std::istringstream in(token);
    std::string host, boot, rest;
    long pid = 0;
    if (!(in >> host >> boot >> pid >> rest) || pid <= 0 || host.size() > 64) return {};
    for (unsigned char c : host)
        if (c < 33 || c > 126) return {};
    return host;
}

}  // namespace

SaveLockFile::Timing SaveLockFile::standardTiming() {
    std::lock_guard<std::mutex> g(timingMutex);
    return standardTimingValue();
}

void SaveLockFile::setStandardTiming(const Timing& timing) {
    std::lock_guard<std::mutex> g(timingMutex);
    standardTimingValue() = timing;
}

SaveLockFile::CreateFunction SaveLockFile::setCreateFunction(CreateFunction create) {
    CreateFunction previous = std::move(createFunction());
    createFunction() = std::move(create);
    return previous;
}

SaveLockFile::UnlinkFunction SaveLockFile::setUnlinkFunction(UnlinkFunction unlink) {
    UnlinkFunction previous = std::move(unlinkFunction());
    unlinkFunction() = std::move(unlink);
    return previous;
}

std::string inTheWayText(std::string_view lockStationPath) { return shownText(lockStationPath) + " is in the way"; }

bool lockFileInUse(const std::string& hostPath) {
    const std::filesystem::path target(hostPath);
    const std::string path = (target.parent_path() / (".~lock." + target.filename().string() + "#")).string();
    std::string content;
    switch (readLockFile(path, content)) {
    case Found::Gone: return false;
    case Found::LockFile: return !holderGone(firstLine(content));
    default: return true;
    }
}

SaveLockFile::SaveLockFile() = default;

SaveLockFile::~SaveLockFile() { release(); }

SaveLockFile::SaveLockFile(SaveLockFile&& other) noexcept
    : status_(other.status_),
      path_(std::move(other.path_)),
      stationPath_(std::move(other.stationPath_)),
      token_(std::move(other.token_)),
      refresher_(std::move(other.refresher_)) {
    error_ = other.error_;
    holderStation_ = std::move(other.holderStation_);
    other.status_ = Status::NotMade;
    other.path_.clear();
}

SaveLockFile& SaveLockFile::operator=(SaveLockFile&& other) noexcept {
    if (this != &other) {
        release();
        status_ = other.status_;
        path_ = std::move(other.path_);
        stationPath_ = std::move(other.stationPath_);
        token_ = std::move(other.token_);
        refresher_ = std::move(other.refresher_);
        error_ = other.error_;
        holderStation_ = std::move(other.holderStation_);
        other.status_ = Status::NotMade;
        other.path_.clear();
    }
    return *this;
}

bool SaveLockFile::stillOurs() const {
    if (!held() || !refresher_) return false;
    // The file at the lock file's place is the one this save made and holds
    // open: one that another station made there since is another file. The
    // name's contents are not asked: a share client may still give this
    // station's cached copy of a lock file read a moment before.
    struct stat mine {}, there {};
    return ::fstat(refresher_->fd, &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

void SaveLockFile::release() {
    if (held()) {
        // Removed only while it is still ours: a save that took far too long
        // may have had it taken for stale. The descriptor goes first, as a
        // share does not remove a file held open.
        const bool ours = stillOurs();
        refresher_.reset();
        if (ours) (void)removeLockFile(path_);
        std::lock_guard<std::mutex> g(heldMutex);
        heldTokens.erase(token_);
    }
    refresher_.reset();
    status_ = Status::NotMade;
    path_.clear();
    token_.clear();
}

SaveLockFile SaveLockFile::take(std::string_view stationPath, const Timing& timing, const WaitNotice* notice) {
    return make(stationPath, timing, notice, false);
}

SaveLockFile SaveLockFile::takeOver(std::string_view stationPath, const Timing& timing) {
    return make(stationPath, timing, nullptr, true);
}

SaveLockFile SaveLockFile::take(std::string_view stationPath, const std::string& hostPath, const Timing& timing,
                                const WaitNotice* notice) {
    return make(stationPath, timing, notice, false, &hostPath);
}

SaveLockFile SaveLockFile::make(std::string_view stationPath, const Timing& timing, const WaitNotice* notice,
                                bool takeOver, const std::string* hostPath) {
    SaveLockFile out;
    auto target = hostPath ? std::optional<std::filesystem::path>(*hostPath) : resolveForCreate(stationPath);
    if (!target) return out;
    const std::string name = target->filename().string();
    const std::string path = (target->parent_path() / (".~lock." + name + "#")).string();
    out.stationPath_ = lockStationPathOf(stationPath, name);
    const std::string token = newToken();
    const bool verifyMade = !locksReachOtherStations(stationPath);
    const bool flush = holdsWritesUntilClose(target->parent_path().string());

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto giveUp = started + timing.waitAtMost;
    std::string seen;
    Clock::time_point seenSince = started;
    bool noticed = false;
    bool breakAtOnce = takeOver;
    struct EndNotice {
        const WaitNotice* notice;
        bool& noticed;
        ~EndNotice() {
            if (noticed && notice->end) notice->end();
        }
    } endNotice{notice, noticed};
    for (;;) {
        const int fd = createFunction()
                           ? createFunction()(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                              0644)
                           : ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string content = Refresher::content(token, 0);
            // Every station must be able to read whose it is, whatever this
            // user's umask. Flushed before anything relies on it where the
            // drive holds written bytes back until the file is closed (a share
            // client), as the others read the file anew by its name.
            const bool written = ::fchmod(fd, 0644) == 0 &&
                                 ::write(fd, content.data(), content.size()) == ssize_t(content.size()) &&
                                 (!flush || ::fsync(fd) == 0 || errno == EINVAL);
            if (!written) {
                out.error_ = errno;
                ::close(fd);
                removeLockFile(path);
                return out;
            }
            // A client whose locks stay on its station (the FUSE client over
            // the SMB library) may make the file over one that another
            // station made at the same moment, though it was asked to make it
            // only if none was there: the lock file is this save's only once
            // it still holds this save's token a moment later, read anew from
            // the share. One that holds the other's is left to it.
            if (verifyMade && (std::this_thread::sleep_for(timing.settle), firstLine(readFresh(path)) != token)) {
                ::close(fd);
                std::this_thread::sleep_for(timing.pollEvery);
                continue;
            }
            {
                std::lock_guard<std::mutex> g(heldMutex);
                heldTokens.insert(token);
            }
            out.status_ = Status::Held;
            out.path_ = path;
            out.token_ = token;
            out.refresher_ = std::make_unique<Refresher>();
            out.refresher_->fd = fd;
            out.refresher_->token = token;
            out.refresher_->every = timing.refreshEvery;
            out.refresher_->flush = flush;
            out.refresher_->start();
            return out;
        }
        // Anything else than another's lock file there (a drive that fails,
        // a share that refuses the create) is no lock: the caller asks.
        if (errno != EEXIST) {
            out.error_ = errno;
            return out;
        }

        std::string holder;
        const Found found = readLockFile(path, holder);
        if (found == Found::InTheWay) {
            out.status_ = Status::InTheWay;
            return out;
        }
        const auto now = Clock::now();
        // One that cannot be looked at all the time waited is in the way.
        if (found == Found::Unreadable && now >= giveUp) {
            out.status_ = Status::InTheWay;
            return out;
        }
        if (found == Found::LockFile) {
            out.holderStation_ = stationOfToken(firstLine(holder));
            if (holder != seen) {
                seen = holder;
                seenSince = now;
            }
            // Left by a killed save, or taken over as the user chose: taken
            // away, then made anew. It is looked at once more right before,
            // so a save that has just made its own in its place keeps it.
            if (breakAtOnce || holderGone(firstLine(holder)) || now - seenSince >= timing.staleAfter) {
                std::string again;
                if (readLockFile(path, again) == Found::LockFile && (breakAtOnce || again == holder) &&
                    unlinkOnce(path) != 0 && errno != ENOENT) {
                    // One the share will not let go of yet is a save still
                    // under way there: waited for, and asked about.
                    if (!shareHoldsOpen(errno)) {
                        out.status_ = Status::InTheWay;
                        return out;
                    }
                } else {
                    // Taken over once: a lock file another station makes
                    // after this one broke the first is waited for.
                    breakAtOnce = false;
                    seen.clear();
                    seenSince = now;
                    continue;
                }
            }
        } else if (breakAtOnce && found == Found::Unreadable && unlinkOnce(path) == 0) {
            breakAtOnce = false;
            continue;
        }
        if (now >= giveUp) {
            out.status_ = Status::Busy;
            return out;
        }
        if (notice && !noticed && now - started >= timing.noticeAfter) {
            noticed = true;
            if (notice->begin) notice->begin(out.holderStation_);
        }
        std::this_thread::sleep_for(timing.pollEvery);
        if (noticed && notice->goesOn && !notice->goesOn()) {
            out.status_ = Status::Stopped;
            return out;
        }
    }
}

}  // namespace ltc
