#pragma once
// What the file system under a station's folders promises the stations that
// share it. A record lock reaches the other stations only where the client
// carries it to the server: the kernel's cifs client does unless mounted with
// nobrl; a FUSE client over the Samba client library keeps locks inside its
// own mount. Such a drive still works, but a record open on one station is
// not shown as in use on another, and the staff must be told so once.
#include <functional>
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
// table. Returns the drives it told of.
std::vector<char> warnAboutLocalLocks(const std::vector<std::string>& stationFolders, Dialogs& dialogs);

}  // namespace ltc
