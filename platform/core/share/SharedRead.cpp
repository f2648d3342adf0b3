/*
 * Reads a file from a cifs share and checks that the bytes came from the file the server holds
 * now. The file is opened, and the inode of that open handle is compared with the id the folder's
 * listing gives the name. On a mismatch the read waits out the client's handle cache (closetimeo
 * plus a margin) and reads again, a bounded number of times. withKeptListings wraps a look so each
 * folder is listed once under a mutex, and its forget lets a stale-looking read list the folder
 * anew before judging it. Non-cifs folders and noserverino mounts fall back to loadFile.
 */
#include "platform/core/share/SharedRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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



// Scans the folder entry by entry and gives the d_ino of the first exact name match. It gives
// nothing when the folder cannot be opened or the name is not there.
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

// The id comes from fstat on the same descriptor the bytes are read from, so id and bytes belong
// to one open. A non-regular file or a failed open or read leaves bytes empty, though id may
// already be set.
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
    // Each chunk is capped at what is left of limit, so at most limit bytes are kept. A limit of 0
    // gives an empty string rather than nothing.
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
// A handle cache longer than this is not waited out, and loadFileAsShared then makes one try only.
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
    // The test is <= rather than < so the last option, which has no comma after it, is still
    // examined.
    while (at <= options.size()) {
        const std::size_t end = std::min(options.find(',', at), options.size());
        const std::string_view o = options.substr(at, end - at);
        if (o.rfind("closetimeo=", 0) == 0) {
            long seconds = 0;
            // Digits after the prefix are read up to the first non-digit, capped at 3600. For
            // example, "rw,closetimeo=5,soft" gives 5 s, and "closetimeo=" alone gives 0 s.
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

std::chrono::milliseconds handleCacheWait(const std::string& hostPath, const ShareLook& look) {
    const std::string folder = std::filesystem::path(hostPath).parent_path().string();
    // Off the cifs client no open reuses a cached handle, so there is nothing to wait for.
    if (!isCifsClient(look.magicOf(folder))) return std::chrono::milliseconds(0);
    const auto mounts = parseMountInfo(look.mountinfo.empty() ? mountInfoOfThisMachine() : look.mountinfo);
    const MountEntry* mount = mountHolding(mounts, hostPath);
    // For example, closetimeo=2 gives 2000 + 500 = 2500 ms.
    return (mount ? handleCacheTime(*mount) : std::chrono::seconds(1)) + kHandleCacheMargin;
}

struct KeptListings {
    std::mutex m;
    std::map<std::string, std::map<std::string, unsigned long long>> byFolder;
};

// A new empty cache; looks made with withKeptListings from one pointer share its listings.
std::shared_ptr<KeptListings> keptListings() { return std::make_shared<KeptListings>(); }

void forgetListings(const std::shared_ptr<KeptListings>& kept) {
    std::lock_guard<std::mutex> g(kept->m);
    kept->byFolder.clear();
}

ShareLook withKeptListings(const ShareLook& look, const std::shared_ptr<KeptListings>& kept) {
    // A look with no listedId has no listings to keep, so it is returned unchanged.
    if (!look.listedId) return look;
    ShareLook out = look;
    // The first lookup in a folder lists it whole and keeps every name's id. Later lookups are
    // answered from the map until forget erases that folder. A folder that cannot be opened is
    // kept as an empty listing.
    out.listedId = [kept](const std::string& folder, const std::string& name) -> std::optional<unsigned long long> {
        std::lock_guard<std::mutex> g(kept->m);
        auto it = kept->byFolder.find(folder);
        if (it == kept->byFolder.end()) {
            std::map<std::string, unsigned long long> ids;
            if (DIR* d = ::opendir(folder.c_str())) {
                while (const dirent* e = ::readdir(d)) ids.emplace(e->d_name, e->d_ino);
                ::closedir(d);
            }
            it = kept->byFolder.emplace(folder, std::move(ids)).first;
        }
        auto at = it->second.find(name);
        if (at == it->second.end()) return std::nullopt;
        return at->second;
    };
    out.forget = [kept](const std::string& folder) {
        std::lock_guard<std::mutex> g(kept->m);
        kept->byFolder.erase(folder);
    };
    return out;
}

// The same one-open read, with the file id dropped.
std::optional<std::string> readHostFile(const std::string& hostPath, std::size_t limit) {
    return readIdentified(hostPath, limit).bytes;
}

std::optional<std::string> loadFileAsShared(std::string_view stationPath, std::size_t limit, const ShareLook& look) {
    auto host = resolveExisting(stationPath);
    if (!host) return std::nullopt;
    const std::string path = host->string();
    const std::string folder = host->parent_path().string();
    // Off cifs, or with no way to list, plain loadFile is used.
    if (!isCifsClient(look.magicOf(folder)) || !look.listedId) return loadFile(stationPath, limit);
    const auto mounts = parseMountInfo(look.mountinfo.empty() ? mountInfoOfThisMachine() : look.mountinfo);
    const MountEntry* mount = mountHolding(mounts, path);
    // Without the server's file ids a listing cannot tell one file from another.
    if (mount && mountHasOption(mount->options, "noserverino")) return loadFile(stationPath, limit);
    // The window waits meanwhile: a client that keeps handles longer than
    // that is not waited out, and its stale read fails the read at once.
    const std::chrono::milliseconds cacheTime = mount ? handleCacheTime(*mount) : std::chrono::seconds(1);
    // For example, a 1 s cache gives 4 tries with 1500 ms pauses, while closetimeo=30 gives a
    // single try.
    const int tries = cacheTime > kLongestHandleWait ? 1 : kReadTries;
    const auto pause = cacheTime + kHandleCacheMargin;
    const std::string name = host->filename().string();
    for (int attempt = 1;; ++attempt) {
        IdentifiedRead r = readIdentified(path, limit);
        // A failed read ends the load at once, with no retry.
        if (!r.bytes) return std::nullopt;
        auto listed = look.listedId(folder, name);
        // A kept listing may be older than the file: listed anew once.
        if (!(listed && *listed == r.id) && look.forget) {
            look.forget(folder);
            listed = look.listedId(folder, name);
        }
        if (listed && *listed == r.id) return r.bytes;
        noteSharedRead("stale", stationPath,
                       std::to_string(r.id) + '\t' + (listed ? std::to_string(*listed) : std::string("none")));
        // After the last try the stale bytes are never returned.
        if (attempt >= tries) {
            noteSharedRead("gave up", stationPath);
            return std::nullopt;
        }
        // Another open now would keep the old handle alive: wait it out.
        noteSharedRead("wait", stationPath, std::to_string(pause.count()));
        // With no wait set, the next try follows at once.
        if (look.wait) look.wait(pause);
    }
}

}  // namespace ltc
