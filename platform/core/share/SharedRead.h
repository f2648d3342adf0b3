#pragma once
// The share-aware read: what a file holds now on the share, not what a
// client's caches still give.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/SharedDrive.h"

namespace ltc {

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
    // The folder's listing is to be made anew at the next listedId (a look
    // that keeps listings).
    std::function<void(const std::string& folder)> forget;
};
ShareLook shareLookOfThisMachine();

// The client's handle cache of a mount: closetimeo from its options (seconds),
// 1 s when it names none.
std::chrono::milliseconds handleCacheTime(const MountEntry& mount);

// How long a look made again at hostPath, once the file was found replaced,
// must wait before it opens the file: on the kernel's cifs client an open
// within the handle-cache time reuses the handle of the file the last look
// read, and gives its old bytes under the new file's id, which no listing
// tells. Nothing elsewhere.
std::chrono::milliseconds handleCacheWait(const std::string& hostPath, const ShareLook& look);

// Listings of folders made once and kept, for the looks of a save of many
// files in one folder (with their lock files held none of them changes): a
// file read whose id a kept listing does not give has its folder listed
// again.
struct KeptListings;
std::shared_ptr<KeptListings> keptListings();
// The look with its listings served from kept.
ShareLook withKeptListings(const ShareLook& look, const std::shared_ptr<KeptListings>& kept);
// Every kept listing let go.
void forgetListings(const std::shared_ptr<KeptListings>& kept);

// The whole file (at most limit bytes) as the share holds it now. On a local
// disk, or a mount whose file ids are the client's own (noserverino), this is
// loadFile. On the kernel's cifs client a read of a replaced file is found by
// the listing and made again once the client's handle cache has run out (its
// closetimeo and a margin; up to three times, none when it keeps handles
// longer than 10 s); nothing when the file cannot be read or the share never
// gives its present bytes.
std::optional<std::string> loadFileAsShared(std::string_view stationPath, std::size_t limit,
                                            const ShareLook& look = shareLookOfThisMachine());

// A regular file's bytes (at most limit of them) by its host path, as it is
// read once; nothing when it is not a regular file or cannot be read.
std::optional<std::string> readHostFile(const std::string& hostPath, std::size_t limit);

}  // namespace ltc
