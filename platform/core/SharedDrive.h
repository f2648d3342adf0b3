#pragma once
// What the file system under a station's folders promises the stations that
// share it. A record lock reaches the other stations only where the client
// carries it to the server: the kernel's cifs client does unless mounted with
// nobrl; a FUSE client over the Samba client library keeps locks inside its
// own mount. Such a drive still works, but a record open on one station is
// not shown as in use on another, and the staff must be told so once.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Dialogs.h"

namespace ltc {

// One line of /proc/self/mountinfo, the fields the look needs.
struct MountEntry {
    std::string mountPoint;  // as a path of this machine, escapes undone
    std::string fsType;      // "cifs", "fuse.smbnetfs", ...
    std::string source;      // "//server/share", "smbnetfs", ...
    std::string options;     // the mount's own options and the file system's, comma-separated
};

// The lines of a mountinfo text, in order (a later mount over the same point
// hides an earlier one). Lines that do not parse are left out.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// The mount a (real, absolute) host path lies on: the longest mount point
// that holds it, the last of equals. Null when none does.
const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, const std::string& hostPath);

// True when a lock taken on this mount does not reach the other stations:
// a FUSE client of an SMB share, or a cifs mount with nobrl. hostPath is
// where on the mount the folder lies (the desktop's FUSE mount holds every
// share under a folder of its own).
bool locksStayOnThisStation(const MountEntry& mount, const std::string& hostPath);

// "<drive> is a shared drive whose locks do not reach other stations: a record
// open here is not shown as in use elsewhere."
std::string localLocksWarning(char drive);

// The file system type number of a host path (statfs), 0 when unknown.
using FileSystemMagic = std::function<unsigned long(const std::string& hostPath)>;
unsigned long fileSystemMagicOf(const std::string& hostPath);

// The drives of the given station folders (existing ones; each drive once,
// in the order given) whose locks stay on this station. The file system's type
// number is looked at first; only a network or FUSE file system is looked
// up in the mount table.
std::vector<char> drivesWithLocalLocks(const std::vector<std::string>& stationFolders, std::string_view mountinfo,
                                       const FileSystemMagic& magicOf = fileSystemMagicOf);

// The start-up's look: one OK box per such drive, from this process's mount
// table. Returns the drives it told of, which from then on count as drives
// whose locks keep no other station out (locksReachOtherStations).
std::vector<char> warnAboutLocalLocks(const std::vector<std::string>& stationFolders, Dialogs& dialogs);

// Whether a lock this station takes on the file at the station path keeps
// the other stations out: false on a drive the start-up found to keep its
// locks to itself, where a held lock counts as none. A test names the drives
// with setDrivesWithLocalLocks.
bool locksReachOtherStations(std::string_view stationPath);
void setDrivesWithLocalLocks(std::vector<char> drives);

// ---- reading what the share holds now ----
// The kernel's cifs client keeps a closed file's handle for a while (its
// closetimeo, 1 s unless mounted otherwise) and an open within that time
// reuses it: when another station has meanwhile renamed a new file over the
// name, the read gives the replaced file's bytes, and neither the open file's
// identity nor the path's (both answered from the client's cache) tells. The
// folder's listing comes from the server: a listed file id that is not the
// open file's says the read was of a file the share no longer holds.
struct ShareLook {
    FileSystemMagic magicOf = fileSystemMagicOf;
    // The file id the folder's listing gives the name; nothing when not listed.
    std::function<std::optional<unsigned long long>(const std::string& folder, const std::string& name)> listedId;
    // Waits without touching the file, so the client can let its handle go.
    std::function<void(std::chrono::milliseconds)> wait;
    // The mount table; empty reads /proc/self/mountinfo.
    std::string mountinfo;
};
ShareLook shareLookOfThisMachine();

// The client's handle cache of a mount: closetimeo from its options (seconds),
// 1 s when it names none.
std::chrono::milliseconds handleCacheTime(const MountEntry& mount);

// The whole file (at most limit bytes) as the share holds it now. On a local
// disk, or a mount whose file ids are the client's own (noserverino), this is
// loadFile. On the kernel's cifs client a read of a replaced file is found by
// the listing and made again once the client's handle cache has run out (its
// closetimeo and a margin; up to three times, none when it keeps handles
// longer than 10 s); nothing when the file cannot be read or the share never
// gives its present bytes.
std::optional<std::string> loadFileAsShared(std::string_view stationPath, std::size_t limit,
                                            const ShareLook& look = shareLookOfThisMachine());

}  // namespace ltc
