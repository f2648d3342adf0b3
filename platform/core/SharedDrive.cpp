#include "platform/core/SharedDrive.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace {

constexpr unsigned long kCifsMagic = 0xFF534D42;  // the kernel's cifs client, every dialect
constexpr unsigned long kSmb2Magic = 0xFE534D42;  // the same client's SMB2 and later mounts
constexpr unsigned long kFuseMagic = 0x65735546;

// mountinfo writes a blank, tab, line end and backslash in a path as \ and three octal digits.
std::string unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view oct = field.substr(i + 1, 3);
            if (std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += char((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool hasOption(std::string_view options, std::string_view name) {
    std::size_t at = 0;
    while (at <= options.size()) {
        const std::size_t end = std::min(options.find(',', at), options.size());
        if (options.substr(at, end - at) == name) return true;
        at = end + 1;
    }
    return false;
}

// The clients that reach an SMB share through the Samba client library
// and keep their locks to themselves: the share mounter smbnetfs and fusesmb.
bool isSmbFuseClient(std::string_view name) { return name == "smbnetfs" || name == "fusesmb"; }

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const auto w = words(text.substr(at, end - at));
        at = end + 1;
        // id parent dev root mountpoint options [optional...] - type source superoptions
        const auto dash = std::find(w.begin(), w.end(), std::string_view("-"));
        if (w.size() < 6 || dash == w.end() || dash - w.begin() < 6 || w.end() - dash < 3) continue;
        MountEntry m;
        m.mountPoint = unescape(w[4]);
        m.fsType = unescape(*(dash + 1));
        m.source = unescape(*(dash + 2));
        m.options = std::string(w[5]);
        if (w.end() - dash >= 4) m.options += "," + std::string(*(dash + 3));
        out.push_back(std::move(m));
    }
    return out;
}

const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, const std::string& hostPath) {
    const MountEntry* best = nullptr;
    for (const auto& m : mounts) {
        const std::string& p = m.mountPoint;
        const bool holds = p == "/" ? !hostPath.empty() && hostPath[0] == '/'
                                    : hostPath.compare(0, p.size(), p) == 0 &&
                                          (hostPath.size() == p.size() || hostPath[p.size()] == '/');
        if (holds && (!best || p.size() >= best->mountPoint.size())) best = &m;
    }
    return best;
}

bool locksStayOnThisStation(const MountEntry& mount, const std::string& hostPath) {
    if (mount.fsType == "cifs" || mount.fsType == "smb3") return hasOption(mount.options, "nobrl");
    if (mount.fsType.rfind("fuse", 0) != 0) return false;
    const std::string_view subtype =
        mount.fsType.size() > 5 ? std::string_view(mount.fsType).substr(5) : std::string_view();
    if (isSmbFuseClient(subtype) || isSmbFuseClient(mount.source)) return true;
    // The desktop's file manager mounts each share it opens as a folder
    // "smb-share:server=...,share=..." of its one FUSE mount.
    if (subtype == "gvfsd-fuse") {
        const std::string rest = hostPath.size() > mount.mountPoint.size() ? hostPath.substr(mount.mountPoint.size()) : "";
        return rest.find("/smb-share:") != std::string::npos;
    }
    return false;
}

std::string localLocksWarning(char drive) {
    return std::string(1, drive) +
           ": is a shared drive whose locks do not reach other stations: a record open here is not shown as in "
           "use elsewhere.";
}

unsigned long fileSystemMagicOf(const std::string& hostPath) {
    struct statfs s {};
    if (::statfs(hostPath.c_str(), &s) != 0) return 0;
    return static_cast<unsigned long>(s.f_type);
}

std::vector<char> drivesWithLocalLocks(const std::vector<std::string>& stationFolders, std::string_view mountinfo,
                                       const FileSystemMagic& magicOf) {
    std::vector<char> drives;
    std::vector<MountEntry> mounts;
    bool parsed = false;
    for (const auto& folder : stationFolders) {
        auto parts = splitStationPath(folder);
        if (!parts || std::find(drives.begin(), drives.end(), parts->drive) != drives.end()) continue;
        auto host = resolveExisting(folder);
        if (!host) continue;
        const std::string path = host->string();
        const unsigned long magic = magicOf(path);
        // A local disk keeps its promises; only a client of a share is looked up.
        if (magic != 0 && magic != kCifsMagic && magic != kSmb2Magic && magic != kFuseMagic) continue;
        if (!parsed) {
            mounts = parseMountInfo(mountinfo);
            parsed = true;
        }
        const MountEntry* m = mountHolding(mounts, path);
        if (m && locksStayOnThisStation(*m, path)) drives.push_back(parts->drive);
    }
    return drives;
}

namespace {

std::string thisMachinesMounts() {
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isCifs(unsigned long magic) { return magic == kCifsMagic || magic == kSmb2Magic; }

std::optional<unsigned long long> listedIdOf(const std::string& folder, const std::string& name) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::nullopt;
    std::optional<unsigned long long> id;
    while (const dirent* e = ::readdir(d)) {
        if (name == e->d_name) {
            id = e->d_ino;
            break;
        }
    }
    ::closedir(d);
    return id;
}

struct IdentifiedRead {
    std::optional<std::string> bytes;
    unsigned long long id = 0;  // the open file's
};

IdentifiedRead readIdentified(const std::string& hostPath, std::size_t limit) {
    IdentifiedRead r;
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return r;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return r;
    }
    r.id = st.st_ino;
    std::string bytes;
    char buf[1 << 16];
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return r;
        }
        if (got == 0) break;
        bytes.append(buf, std::size_t(got));
    }
    ::close(fd);
    r.bytes = std::move(bytes);
    return r;
}

// What the handle cache is waited out with: a little more than its time.
constexpr std::chrono::milliseconds kHandleCacheMargin{500};
constexpr std::chrono::milliseconds kLongestHandleWait{std::chrono::seconds(10)};
constexpr int kReadTries = 4;

// The share test's window into the read: where STATION_SHARE_LOG names a
// file, each replaced file met, each wait and a read given up append a line.
void noteSharedRead(std::string_view kind, std::string_view stationPath, const std::string& detail = {}) {
    const char* log = std::getenv("STATION_SHARE_LOG");
    if (!log || !*log) return;
    std::ofstream out(log, std::ios::app | std::ios::binary);
    out << kind << '\t' << stationPath << (detail.empty() ? "" : "\t") << detail << '\n';
}

}  // namespace

ShareLook shareLookOfThisMachine() {
    ShareLook look;
    look.listedId = listedIdOf;
    look.wait = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    return look;
}

std::chrono::milliseconds handleCacheTime(const MountEntry& mount) {
    std::size_t at = 0;
    const std::string_view options = mount.options;
    while (at <= options.size()) {
        const std::size_t end = std::min(options.find(',', at), options.size());
        const std::string_view o = options.substr(at, end - at);
        if (o.rfind("closetimeo=", 0) == 0) {
            long seconds = 0;
            for (char c : o.substr(11)) {
                if (c < '0' || c > '9') break;
                seconds = std::min(seconds * 10 + (c - '0'), 3600L);
            }
            return std::chrono::seconds(seconds);
        }
        at = end + 1;
    }
    return std::chrono::seconds(1);
}

std::optional<std::string> loadFileAsShared(std::string_view stationPath, std::size_t limit, const ShareLook& look) {
    auto host = resolveExisting(stationPath);
    if (!host) return std::nullopt;
    const std::string path = host->string();
    const std::string folder = host->parent_path().string();
    if (!isCifs(look.magicOf(folder)) || !look.listedId) return loadFile(stationPath, limit);
    const auto mounts = parseMountInfo(look.mountinfo.empty() ? thisMachinesMounts() : look.mountinfo);
    const MountEntry* mount = mountHolding(mounts, path);
    // Without the server's file ids a listing cannot tell one file from another.
    if (mount && hasOption(mount->options, "noserverino")) return loadFile(stationPath, limit);
    // The window waits meanwhile: a client that keeps handles longer than
    // that is not waited out, and its stale read fails the read at once.
    const std::chrono::milliseconds cacheTime = mount ? handleCacheTime(*mount) : std::chrono::seconds(1);
    const int tries = cacheTime > kLongestHandleWait ? 1 : kReadTries;
    const auto pause = cacheTime + kHandleCacheMargin;
    const std::string name = host->filename().string();
    for (int attempt = 1;; ++attempt) {
        IdentifiedRead r = readIdentified(path, limit);
        if (!r.bytes) return std::nullopt;
        const auto listed = look.listedId(folder, name);
        if (listed && *listed == r.id) return r.bytes;
        noteSharedRead("stale", stationPath,
                       std::to_string(r.id) + '\t' + (listed ? std::to_string(*listed) : std::string("none")));
        if (attempt >= tries) {
            noteSharedRead("gave up", stationPath);
            return std::nullopt;
        }
        // Another open now would keep the old handle alive: wait it out.
        noteSharedRead("wait", stationPath, std::to_string(pause.count()));
        if (look.wait) look.wait(pause);
    }
}

namespace {
std::mutex localLocksMutex;
std::vector<char>& localLockDrives() {
    static std::vector<char> drives;
    return drives;
}
}  // namespace

void setDrivesWithLocalLocks(std::vector<char> drives) {
    for (char& d : drives) d = char(std::tolower(static_cast<unsigned char>(d)));
    std::lock_guard<std::mutex> g(localLocksMutex);
    localLockDrives() = std::move(drives);
}

bool locksReachOtherStations(std::string_view stationPath) {
    auto parts = splitStationPath(stationPath);
    if (!parts) return true;
    const char drive = char(std::tolower(static_cast<unsigned char>(parts->drive)));
    std::lock_guard<std::mutex> g(localLocksMutex);
    const auto& drives = localLockDrives();
    return std::find(drives.begin(), drives.end(), drive) == drives.end();
}

std::vector<char> warnAboutLocalLocks(const std::vector<std::string>& stationFolders, Dialogs& dialogs) {
    const std::vector<char> drives = drivesWithLocalLocks(stationFolders, thisMachinesMounts());
    setDrivesWithLocalLocks(drives);
    for (char d : drives) dialogs.ok(localLocksWarning(d));
    return drives;
}

}  // namespace ltc
