/*
 * Finds the station drives that lie on a share client whose record locks stay on this machine, and
 * keeps that list for the process. warnAboutLocalLocks reads this process's mount table and passes
 * it to drivesWithLocalLocks. That function resolves each station folder to its host path and
 * checks the file system type number first. Only for a share, FUSE or unknown type does it parse
 * the mount table, at most once per call. It then takes the mount holding the path and asks
 * locksStayOnThisStation. The drives found are stored lower-cased behind a mutex, and
 * locksReachOtherStations reads them from then on.
 */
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
        // An escape needs the backslash and three more characters; "a\040b" becomes "a b", while a
        // backslash not followed by three octal digits is copied as it stands.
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
        // Runs of blanks yield no empty words, so field positions count only text.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool hasOption(std::string_view options, std::string_view name) {
    std::size_t at = 0;
    // The loop runs while at equals the size, so an empty option after a trailing comma is
    // compared too; matching is exact, so "nobrl=1" does not match "nobrl".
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
        // Six fields must stand before the dash and two after it; the file system's super options
        // after them may be absent.
        if (w.size() < 6 || dash == w.end() || dash - w.begin() < 6 || w.end() - dash < 3) continue;
        MountEntry m;
        m.mountPoint = unescape(w[4]);
        m.fsType = unescape(*(dash + 1));
        m.source = unescape(*(dash + 2));
        m.options = std::string(w[5]);
        // The super options are appended so a single hasOption search covers both lists.
        if (w.end() - dash >= 4) m.options += "," + std::string(*(dash + 3));
        out.push_back(std::move(m));
    }
    return out;
}

const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, const std::string& hostPath) {
    const MountEntry* best = nullptr;
    for (const auto& m : mounts) {
        const std::string& p = m.mountPoint;
        // The root holds every absolute path; any other mount point must end where the path ends
        // or at a slash, so "/mnt/a" does not hold "/mnt/ab".
        const bool holds = p == "/" ? !hostPath.empty() && hostPath[0] == '/'
                                    : hostPath.compare(0, p.size(), p) == 0 &&
                                          (hostPath.size() == p.size() || hostPath[p.size()] == '/');
        // Using >= lets a later mount on the same point win, as it hides the earlier one.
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
        // The part of the path below the mount point, where the desktop's mount names each share's
        // folder.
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
    // A failed statfs gives 0, which the caller treats as unknown and still looks up in the mount
    // table.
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
        // Once a drive is listed, its later folders are not looked at; a drive not listed yet is
        // checked again for each of its folders.
        if (!parts || std::find(drives.begin(), drives.end(), parts->drive) != drives.end()) continue;
        auto host = resolveExisting(folder);
        if (!host) continue;
        const std::string path = host->string();
        const unsigned long magic = magicOf(path);
        // A local disk keeps its promises; only a client of a share is looked up.
        if (magic != 0 && magic != kCifsMagic && magic != kSmb2Magic && magic != kFuseMagic) continue;
        // The mount table is parsed only when a share, FUSE or unknown folder is met, and only
        // once per call.
        if (!parsed) {
            mounts = parseMountInfo(mountinfo);
            parsed = true;
        }
        const MountEntry* m = mountHolding(mounts, path);
        // A path held by no mount is not listed.
        if (m && locksStayOnThisStation(*m, path)) drives.push_back(parts->drive);
    }
    return drives;
}

std::string mountInfoOfThisMachine() {
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isCifsClient(unsigned long magic) { return magic == kCifsMagic || magic == kSmb2Magic; }

bool mountHasOption(std::string_view options, std::string_view name) { return hasOption(options, name); }

namespace {
std::mutex localLocksMutex;
// A function-local static is built on first use, so calls made during start-up find it already
// made.
std::vector<char>& localLockDrives() {
    static std::vector<char> drives;
    return drives;
}
}  // namespace

void setDrivesWithLocalLocks(std::vector<char> drives) {
    // Drives are lowered so they compare equal to the lowered drive that locksReachOtherStations
    // looks up.
    for (char& d : drives) d = char(std::tolower(static_cast<unsigned char>(d)));
    std::lock_guard<std::mutex> g(localLocksMutex);
    localLockDrives() = std::move(drives);
}

bool locksReachOtherStations(std::string_view stationPath) {
    auto parts = splitStationPath(stationPath);
    // A path without a drive letter is treated as reaching the other stations.
    if (!parts) return true;
    const char drive = char(std::tolower(static_cast<unsigned char>(parts->drive)));
    std::lock_guard<std::mutex> g(localLocksMutex);
    const auto& drives = localLockDrives();
    return std::find(drives.begin(), drives.end(), drive) == drives.end();
}

std::vector<char> warnAboutLocalLocks(const std::vector<std::string>& stationFolders, Dialogs& dialogs) {
    const std::vector<char> drives = drivesWithLocalLocks(stationFolders, mountInfoOfThisMachine());
    // The list replaces any earlier one before the boxes are shown.
    setDrivesWithLocalLocks(drives);
    for (char d : drives) dialogs.ok(localLocksWarning(d));
    return drives;
}

}  // namespace ltc
