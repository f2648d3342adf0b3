#include "platform/core/share/SaveLockFile.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/AtomicSave.h"
#include "platform/core/share/LockRefreshes.h"

namespace ltc {

using detail::LockRefreshes;
using Clock = std::chrono::steady_clock;

namespace {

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

// A lock file's first line: "<host> <boot> <pid> <random>.<count>".
struct Token {
    std::string host, boot, random;
    long pid = 0;
    bool valid = false;
};
Token parseToken(const std::string& line) {
    Token t;
    std::istringstream in(line);
    std::string rest;
    if (!(in >> t.host >> t.boot >> t.pid >> rest) || t.pid <= 0) return t;
    t.random = rest.substr(0, rest.rfind('.'));
    t.valid = true;
    return t;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

// The file behind one or more of the lock files this process holds: its
// descriptor, which the refreshes write through, and its token.
struct detail::HeldLockContents {
    int fd = -1;
    std::string token;
    std::uint64_t refreshId = 0;
    // The lock files held under it now: a lock file is never linked to it
    // again while an earlier hold of the same name has not been let go (a
    // hold that was taken over must find the name no longer its own).
    std::set<std::string> names;
    HeldLockContents() = default;
    HeldLockContents(const HeldLockContents&) = delete;
    HeldLockContents& operator=(const HeldLockContents&) = delete;
    ~HeldLockContents() {
        if (refreshId != 0) LockRefreshes::instance().remove(refreshId);
        if (fd >= 0) ::close(fd);
    }
};

namespace {

using detail::HeldLockContents;

// What this process holds, and who it is, guarded by ownMutex. A lock file
// is made, or linked, and counted as held under the mutex, so another thread
// of this process that finds it in the meantime never takes it for one this
// process left behind.
std::mutex ownMutex;
struct OwnState {
    pid_t pid = 0;
    std::string random;  // this process's part of every token it writes
    unsigned made = 0;
    std::map<std::string, unsigned> heldTokens;  // token -> lock files held under it
    // Per folder and period: the file the next lock file there is linked to.
    std::map<std::pair<std::string, long long>, std::weak_ptr<HeldLockContents>> linkTo;
    std::set<std::string> noLinks;  // folders whose drive refused a link
};
OwnState& own() {
    static OwnState state;
    // A process made by fork is another holder, with nothing held.
    const pid_t pid = detail::thisProcess();
    if (state.pid != pid) {
        state = OwnState{};
        state.pid = pid;
        std::random_device rd;
        std::ostringstream r;
        r << std::hex << rd() << rd();
        state.random = r.str();
    }
    return state;
}

std::string newToken(OwnState& s) {
    std::ostringstream t;
    t << thisMachine() << ' ' << s.pid << ' ' << s.random << '.' << s.made++;
    return t.str();
}

void letGo(OwnState& s, const std::string& token) {
    auto it = s.heldTokens.find(token);
    if (it != s.heldTokens.end() && --it->second == 0) s.heldTokens.erase(it);
}

// Whether the holder named by a lock file is known to be gone: a process of
// this machine (same host, same boot) that no longer runs, or this very
// process when it holds no such lock file.
bool holderGone(const Token& t, const std::string& token) {
    if (!t.valid || t.host + " " + t.boot != thisMachine()) return false;
    if (t.pid == long(detail::thisProcess())) {
        std::lock_guard<std::mutex> g(ownMutex);
        OwnState& s = own();
        // Another random: an earlier process of the same number.
        return t.random != s.random || s.heldTokens.count(token) == 0;
    }
    return ::kill(pid_t(t.pid), 0) != 0 && errno == ESRCH;
}

// The station a lock file's token names: its holder's machine; nothing
// when the file holds no token of a save (an empty or garbled file).
std::string stationOf(const Token& t) {
    if (!t.valid || t.host.size() > 64) return {};
    for (unsigned char c : t.host)
        if (c < 33 || c > 126) return {};
    return t.host;
}

// The drive's own time now, per drive: the last change of a file just made
// in the folder (made and removed at once, a name shaped as a lock file's so
// one a kill leaves is cleared as one), carried on by this station's steady
// clock. Nothing when no file can be made there.
struct DriveClock {
    timespec drive{};
    Clock::time_point at{}, tried{};
    bool known = false;
};
std::mutex clockMutex;
std::optional<timespec> driveNow(const std::string& folder, dev_t dev) {
    std::lock_guard<std::mutex> g(clockMutex);
    static std::map<dev_t, DriveClock> clocks;
    static unsigned probes = 0;
    DriveClock& c = clocks[dev];
    const auto now = Clock::now();
    if (!c.known) {
        // A folder this station cannot write is not tried at every look.
        if (c.tried != Clock::time_point{} && now - c.tried < std::chrono::minutes(1)) return std::nullopt;
        c.tried = now;
        const std::string probe = (std::filesystem::path(folder) / (".~lock.~drive-clock-" +
                                                                    std::to_string(detail::thisProcess()) + "-" +
                                                                    std::to_string(probes++) + "#"))
                                      .string();
        const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) return std::nullopt;
        struct stat st {};
        const bool got = ::fstat(fd, &st) == 0 && st.st_dev == dev;
        ::close(fd);
        ::unlink(probe.c_str());
        if (!got) return std::nullopt;
        c.drive = st.st_mtim;
        c.at = now;
        c.known = true;
    }
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - c.at).count();
    timespec t = c.drive;
    const long long ns = static_cast<long long>(t.tv_nsec) + since;
    t.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    t.tv_nsec = static_cast<long>(ns % 1000000000LL);
    return t;
}

// Last written so long ago by the drive's clock that no save still running
// can hold it: aged as the atomic save ages what a killed writer left.
bool longStale(const std::string& folder, const std::string& path, const struct stat& st) {
    const auto now = driveNow(folder, st.st_dev);
    return now && killedWritersLeftover(AT_FDCWD, path.c_str(), &*now);
}

// What stands at a lock file's place, looked at without following a link or
// opening a pipe.
// Unreadable: it cannot be looked at just now (a share refuses to open a
// file another station is removing); it is looked at again.
enum class Found { Gone, LockFile, InTheWay, Unreadable };
Found readLockFile(const std::string& path, std::string& content, struct stat& opened) {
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

// The key a holder is known by: its machine, boot and process; none for
// this process (its own lock files are told by what it holds) or a file that
// names no holder.
std::optional<std::string> holderKey(const Token& t) {
    if (!t.valid) return std::nullopt;
    if (t.pid == long(detail::thisProcess()) && t.host + " " + t.boot == thisMachine()) return std::nullopt;
    return t.host + " " + t.boot + " " + std::to_string(t.pid);
}

// The stale clocks, process-wide: per lock file, the contents it was first
// seen with and since when. A lock file stands unchanged for as long as it
// has held those contents; its holder's refresh gives it new ones. When a
// lock file of a holder is first seen in a folder, the holder's other lock
// files there are seen with it (one listing), so a batch that meets a gone
// station's lock files one after another waits one stale period for all.
struct Sighting {
    std::string contents;
    Clock::time_point since;
};
std::mutex sightingsMutex;
std::map<std::string, Sighting>& sightings() {
    static std::map<std::string, Sighting> seen;
    return seen;
}
// The key of a lock file's stale clock: its path; for an empty one, which
// names no holder, the file itself (its device, number and last write), so
// that the names of one file (the lock files of one batch in a folder, left
// empty by a power cut) stand on one clock, and a new file that takes the
// same number starts one of its own.
std::string sightingKey(const std::string& path, const std::string& contents, const struct stat& st) {
    if (!contents.empty()) return path;
    return "\x01" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// When each holder's lock files in a folder were last looked for.
std::map<std::pair<std::string, std::string>, Clock::time_point>& holderListings() {
    static std::map<std::pair<std::string, std::string>, Clock::time_point> listed;
    return listed;
}

// Since when the lock file at path has held these contents (now, when it
// has just been seen with them first); true in `first` then.
Clock::time_point sightedSince(const std::string& path, const std::string& contents, Clock::time_point now,
                               bool* first = nullptr) {
    std::lock_guard<std::mutex> g(sightingsMutex);
    auto& seen = sightings();
    // Not kept in mind for ever: at worst a lock file forgotten so costs
    // one stale period again.
    if (seen.size() > 4096) seen.clear();
    auto [it, added] = seen.try_emplace(path, Sighting{contents, now});
    if (!added && it->second.contents != contents) it->second = Sighting{contents, now};
    if (first) *first = added || it->second.since == now;
    return it->second.since;
}

void forgetSighting(const std::string& path) {
    std::lock_guard<std::mutex> g(sightingsMutex);
    sightings().erase(path);
}

// Whether a lock file (holding holder, as stat'ed) was left by a holder known
// gone: a process of this machine and boot that no longer runs, one this
// process has seen stand unchanged for the standard stale age, or one the
// drive's clock says was last written ten minutes ago or more. sight: a lock
// file not judged gone now has its clock started, so a look a stale age
// later finds it so.
bool leftBehind(const std::string& folder, const std::string& path, const std::string& holder,
                const struct stat& st, bool sight = false) {
    const std::string token = firstLine(holder);
    if (holderGone(parseToken(token), token) || longStale(folder, path, st)) return true;
    const auto now = Clock::now();
    const std::string key = sightingKey(path, holder, st);
    if (sight) return now - sightedSince(key, holder, now) >= SaveLockFile::standardTiming().staleAfter;
    std::lock_guard<std::mutex> g(sightingsMutex);
    auto it = sightings().find(key);
    return it != sightings().end() && it->second.contents == holder &&
           now - it->second.since >= SaveLockFile::standardTiming().staleAfter;
}

// The holder's other lock files in the folder, seen now with what they hold
// (those seen already with the same contents keep their clocks). Looked for
// once a stale period per holder and folder.
void seeHoldersOtherLockFiles(const std::string& folder, const std::string& key, const std::string& except,
                              std::chrono::milliseconds staleAfter, Clock::time_point now) {
    {
        std::lock_guard<std::mutex> g(sightingsMutex);
        auto [it, added] = holderListings().try_emplace({key, folder}, now);
        if (!added && now - it->second < staleAfter) return;
        it->second = now;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> paths;
    while (const dirent* d = ::readdir(dir))
        if (SaveLockFile::isLockFileName(d->d_name)) {
            std::string p = (std::filesystem::path(folder) / d->d_name).string();
            if (p != except) paths.push_back(std::move(p));
        }
    ::closedir(dir);
    for (const std::string& p : paths) {
        std::string contents;
        struct stat st {};
        if (readLockFile(p, contents, st) != Found::LockFile) continue;
        if (holderKey(parseToken(firstLine(contents))) == key) (void)sightedSince(p, contents, now);
    }
}

// The station path of the lock file beside the file at stationPath, whose
// name on disk is hostName.
std::string lockStationPathOf(std::string_view stationPath, const std::string& hostName) {
    const auto cut = stationPath.find_last_of('\\');
    const std::string folder(cut == std::string_view::npos ? std::string_view() : stationPath.substr(0, cut + 1));
    return folder + ".~lock." + hostName + "#";
}

SaveLockFile::CreateFunction& createFunction() {
    static SaveLockFile::CreateFunction f;
    return f;
}
SaveLockFile::UnlinkFunction& unlinkFunction() {
    static SaveLockFile::UnlinkFunction f;
    return f;
}
SaveLockFile::LinkFunction& linkFunction() {
    static SaveLockFile::LinkFunction f;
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
    const auto until = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        if (unlinkOnce(path) == 0) return 0;
        const int err = errno;
        if (!shareHoldsOpen(err) || Clock::now() >= until) {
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

// Whether the files this process makes come out readable by every station
// (its umask takes no read right away), so a new lock file needs no chmod.
// The suite never changes its umask once started.
bool madeReadableByAll() {
    static const bool readable = [] {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("Umask:", 0) == 0) return (std::strtoul(line.c_str() + 6, nullptr, 8) & 0644) == 0;
        return false;
    }();
    return readable;
}

bool noRoomError(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

// Names the held file behind `to` as another lock file at path, through
// this process's own descriptor of it (never by a name another station may
// have replaced meanwhile).
int linkLockFile(int to, const std::string& path) {
    char from[64];
    std::snprintf(from, sizeof from, "/proc/self/fd/%d", to);
    return linkFunction() ? linkFunction()(from, path.c_str())
                          : ::linkat(AT_FDCWD, from, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

// A drive that makes no second name for a file.
bool linksRefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV; }

struct Made {
    std::shared_ptr<HeldLockContents> contents;
    int error = 0;  // EEXIST: another lock file stands there
};

// Makes the lock file at path, counted as held: on a local disk a second
// name of the file this process holds its other lock files of the folder
// under, else a file of its own with a new token, its contents written (and
// flushed where the drive holds written bytes back).
Made makeLockFile(const std::string& path, const std::string& folder, std::chrono::milliseconds every,
                  bool verifyMade, std::optional<bool>& flushHere) {
    std::unique_lock<std::mutex> g(ownMutex);
    OwnState& s = own();
    const auto key = std::make_pair(folder, static_cast<long long>(every.count()));
    // Never where a lock file made over another's must be looked at again:
    // the names of one file would all read as this save's.
    if (!verifyMade) {
        auto it = s.linkTo.find(key);
        if (it != s.linkTo.end()) {
            std::shared_ptr<HeldLockContents> held = it->second.lock();
            if (held && held->names.count(path) == 0) {
                if (linkLockFile(held->fd, path) == 0) {
                    held->names.insert(path);
                    ++s.heldTokens[held->token];
                    // A name that appears with contents long unchanged would
                    // look stale from the first moment.
                    LockRefreshes::instance().refreshIfLate(held->refreshId);
                    return {held, 0};
                }
                const int err = errno;
                if (err == EEXIST) return {nullptr, EEXIST};
                if (linksRefused(err)) s.noLinks.insert(folder);
                // Else the file has no name left (each taken for stale), or
                // as many as it may have: the next is made anew.
            }
            // The file made now is the one the next lock files are linked to.
            s.linkTo.erase(it);
        }
    }
    if (!flushHere) flushHere = holdsWritesUntilClose(folder);
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = createFunction() ? createFunction()(path.c_str(), flags, 0644) : ::open(path.c_str(), flags, 0644);
    if (fd < 0) return {nullptr, errno};
    auto made = std::make_shared<HeldLockContents>();
    made->fd = fd;
    made->token = newToken(s);
    // Every station must be able to read whose it is, whatever this
    // user's umask. Flushed before anything relies on it where the
    // drive holds written bytes back until the file is closed (a share
    // client), as the others read the file anew by its name.
    if (!(madeReadableByAll() || ::fchmod(fd, 0644) == 0) ||
        !detail::writeLockContents(fd, detail::lockContents(made->token, 0), *flushHere)) {
        const int err = errno;
        // A full drive that let the name be made: none is left behind. It
        // was never counted as held, so another thread of this process
        // may take it away first.
        g.unlock();
        made.reset();
        (void)removeLockFile(path);
        return {nullptr, err};
    }
    made->refreshId = LockRefreshes::instance().add(fd, made->token, every, *flushHere);
    made->names.insert(path);
    ++s.heldTokens[made->token];
    if (!verifyMade && !*flushHere && s.noLinks.count(folder) == 0) s.linkTo[key] = made;
    return {made, 0};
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

SaveLockFile::LinkFunction SaveLockFile::setLinkFunction(LinkFunction link) {
    LinkFunction previous = std::move(linkFunction());
    linkFunction() = std::move(link);
    return previous;
}

SaveLockFile::WriteFunction SaveLockFile::setWriteFunction(WriteFunction write) {
    return detail::setLockWrite(std::move(write));
}

std::string inTheWayText(std::string_view lockStationPath) { return shownText(lockStationPath) + " is in the way"; }

bool lockFileInUse(const std::string& hostPath) {
    const std::filesystem::path target(hostPath);
    const std::string folder = target.parent_path().string();
    const std::string path = (target.parent_path() / (".~lock." + target.filename().string() + "#")).string();
    std::string content;
    struct stat st {};
    switch (readLockFile(path, content, st)) {
    case Found::Gone: return false;
    case Found::LockFile: return !leftBehind(folder, path, content, st, true);
    default: return true;
    }
}

SaveLockFile::SaveLockFile() = default;

SaveLockFile::~SaveLockFile() { release(); }

SaveLockFile::SaveLockFile(SaveLockFile&& other) noexcept
    : status_(other.status_),
      error_(other.error_),
      holderStation_(std::move(other.holderStation_)),
      path_(std::move(other.path_)),
      stationPath_(std::move(other.stationPath_)),
      contents_(std::move(other.contents_)) {
    other.status_ = Status::NotMade;
    other.path_.clear();
}

SaveLockFile& SaveLockFile::operator=(SaveLockFile&& other) noexcept {
    if (this != &other) {
        release();
        status_ = other.status_;
        error_ = other.error_;
        holderStation_ = std::move(other.holderStation_);
        path_ = std::move(other.path_);
        stationPath_ = std::move(other.stationPath_);
        contents_ = std::move(other.contents_);
        other.status_ = Status::NotMade;
        other.path_.clear();
    }
    return *this;
}

bool SaveLockFile::noRoom() const { return status_ == Status::NotMade && noRoomError(error_); }

bool SaveLockFile::stillOurs() const {
    if (!held() || !contents_) return false;
    // The file at the lock file's place is the one this save made and holds
    // open: one that another station made there since is another file. The
    // name's contents are not asked: a share client may still give this
    // station's cached copy of a lock file read a moment before.
    struct stat mine {}, there {};
    return ::fstat(contents_->fd, &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

void SaveLockFile::release() {
    if (held() && contents_) {
        // Removed only while it is still ours: a save that took far too long
        // may have had it taken for stale. The descriptor goes first when no
        // other lock file is held under it, as a share does not remove a
        // file held open. It counts as held until its name is gone, so no
        // thread of this process takes it for a leftover meanwhile.
        const bool ours = stillOurs();
        const std::string token = contents_->token;
        std::shared_ptr<HeldLockContents> contents = std::move(contents_);
        {
            std::lock_guard<std::mutex> g(ownMutex);
            contents->names.erase(path_);
        }
        if (contents.use_count() == 1) contents.reset();
        if (ours) (void)removeLockFile(path_);
        contents.reset();
        std::lock_guard<std::mutex> g(ownMutex);
        letGo(own(), token);
    }
    contents_.reset();
    status_ = Status::NotMade;
    path_.clear();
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
    const std::string folder = target->parent_path().string();
    const std::string path = (target->parent_path() / (".~lock." + name + "#")).string();
    out.stationPath_ = lockStationPathOf(stationPath, name);
    if (!takeOver) clearLeftoversOnce(folder);
    const bool verifyMade = !locksReachOtherStations(stationPath);
    std::optional<bool> flushHere;  // looked up when a file is made

    const auto started = Clock::now();
    const auto giveUp = started + timing.waitAtMost;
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
        Made made = makeLockFile(path, folder, timing.refreshEvery, verifyMade, flushHere);
        if (made.contents) {
            // A client whose locks stay on its station (the FUSE client over
            // the SMB library) may make the file over one that another
            // station made at the same moment, though it was asked to make it
            // only if none was there: the lock file is this save's only once
            // it still holds this save's token a moment later, read anew from
            // the share. One that holds the other's is left to it.
            if (verifyMade &&
                (std::this_thread::sleep_for(timing.settle), firstLine(readFresh(path)) != made.contents->token)) {
                {
                    std::lock_guard<std::mutex> g(ownMutex);
                    made.contents->names.erase(path);
                    letGo(own(), made.contents->token);
                }
                made.contents.reset();
                std::this_thread::sleep_for(timing.pollEvery);
                continue;
            }
            out.status_ = Status::Held;
            out.path_ = path;
            out.contents_ = std::move(made.contents);
            return out;
        }
        // Anything else than another's lock file there (a drive that fails,
        // a full one, a share that refuses the create) is no lock: the
        // caller asks, or says the disk is full.
        if (made.error != EEXIST) {
            out.error_ = made.error;
            return out;
        }

        std::string holder;
        struct stat st {};
        const Found found = readLockFile(path, holder, st);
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
            const std::string token = firstLine(holder);
            const Token t = parseToken(token);
            if (std::string station = stationOf(t); !station.empty()) out.holderStation_ = std::move(station);
            bool first = false;
            const auto quiet = now - sightedSince(sightingKey(path, holder, st), holder, now, &first);
            if (const auto key = holderKey(t); key && first)
                seeHoldersOtherLockFiles(folder, *key, path, timing.staleAfter, now);
            // Left by a killed save, or taken over as the user chose: taken
            // away, then made anew. It is looked at once more right before,
            // so a save that has just made its own in its place keeps it.
            if (breakAtOnce || holderGone(t, token) || quiet >= timing.staleAfter || longStale(folder, path, st)) {
                std::string again;
                struct stat againSt {};
                if (readLockFile(path, again, againSt) == Found::LockFile && (breakAtOnce || again == holder) &&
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
                    forgetSighting(path);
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

bool SaveLockFile::isLockFileName(std::string_view name) {
    constexpr std::string_view prefix = ".~lock.";
    return name.size() > prefix.size() + 1 && name.substr(0, prefix.size()) == prefix && name.back() == '#';
}

void SaveLockFile::clearLeftoversOnce(const std::string& hostFolder) {
    static std::mutex m;
    static std::set<std::string> cleared;
    {
        std::lock_guard<std::mutex> g(m);
        if (!cleared.insert(hostFolder).second) return;
    }
    clearLeftovers(hostFolder);
}

std::size_t SaveLockFile::clearLeftovers(const std::string& hostFolder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(hostFolder.c_str())) {
        while (const dirent* d = ::readdir(dir))
            if (isLockFileName(d->d_name)) names.emplace_back(d->d_name);
        ::closedir(dir);
    }
    return clearLeftovers(hostFolder, names);
}

std::size_t SaveLockFile::clearLeftovers(const std::string& hostFolder, const std::vector<std::string>& names) {
    std::size_t removed = 0;
    for (const std::string& name : names) {
        if (!isLockFileName(name)) continue;
        const std::string path = (std::filesystem::path(hostFolder) / name).string();
        std::string holder;
        struct stat st {};
        if (readLockFile(path, holder, st) != Found::LockFile) continue;
        if (!leftBehind(hostFolder, path, holder, st)) continue;
        // Looked at once more right before: a save that has just made its
        // own in its place keeps it.
        std::string again;
        struct stat againSt {};
        if (readLockFile(path, again, againSt) == Found::LockFile && again == holder && againSt.st_ino == st.st_ino &&
            unlinkOnce(path) == 0) {
            forgetSighting(path);
            ++removed;
        }
    }
    return removed;
}

}  // namespace ltc
