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

// The mount table of this process (/proc/self/mountinfo).
std::string mountInfoOfThisMachine();
// Whether a file system type number is the kernel's cifs client's.
bool isCifsClient(unsigned long magic);
// Whether a comma-separated mount option list holds the option as written.
bool mountHasOption(std::string_view options, std::string_view name);

}  // namespace ltc
