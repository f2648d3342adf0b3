/*
 * Finds the copies that failed saves kept beside a file, and words the boxes that name them. A
 * failed save's reason ends in kKeptCopyWords and the copy's path, which keptCopyNamed and
 * reasonWithoutKeptCopy split apart, while keptCopyOf falls back to the copies listed beside the
 * file. KeptCopiesListed caches one listing per folder, keyed without regard to case, and lists
 * the folder again only when its identity stamp has changed. The free functions build a new
 * KeptCopiesListed on each call, so they share no cache.
 */
#include "platform/core/share/KeptCopies.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/SaveLook.h"

namespace ltc {

namespace {

// A name counts only when ".kept-" stands exactly six characters before its end:
// "menu.txt.kept-a1b2c3" (20 characters) gives base 20-6-6 = 8, so it is a copy of "menu.txt".
constexpr std::string_view kKeptTag = ".kept-";
constexpr std::size_t kKeptSuffix = 6;  // the XXXXXX of the temporary file it was

// rfind takes the last occurrence, so words earlier in the reason do not cut it short; a success
// never names a copy.
std::size_t keptWordsAt(const Result& failure) {
    if (failure.ok) return std::string::npos;
    return failure.error.rfind(kKeptCopyWords);
}

}  // namespace

std::string keptCopyNamed(const Result& failure) {
    const std::size_t at = keptWordsAt(failure);
    if (at == std::string::npos) return {};
    // The copy's path runs from just after the words to the end of the reason.
    return failure.error.substr(at + kKeptCopyWords.size());
}

std::string reasonWithoutKeptCopy(const Result& failure) {
    const std::size_t at = keptWordsAt(failure);
    // With no copy named the reason goes through failureReason; otherwise the text before the
    // words is returned as it stands.
    if (at == std::string::npos) return failureReason(failure);
    return failure.error.substr(0, at);
}

std::string keptCopyOf(std::string_view stationPath, const Result& failure, std::string_view saving) {
    if (std::string named = keptCopyNamed(failure); !named.empty()) return named;
    // A copy is only looked for when the file is gone and the text to match is known.
    if (saving.empty() || stationFileExists(stationPath)) return {};
    // Only the copy of this very text: an older one left beside the file
    // holds no edit of this save.
    for (const std::string& kept : keptCopiesBeside(stationPath))
        if (loadFile(kept, saving.size() + 1) == saving) return shownText(kept);
    return {};
}

std::string failedSaveText(std::string words, const Result& failure) {
    // With no station path and no saving, only a copy the reason itself names can be found.
    return failedSaveText(std::move(words), std::vector<NotSaved>{{std::string(), failure, std::string()}});
}

std::string failedSaveText(std::string words, const std::vector<NotSaved>& notSaved) {
    std::vector<std::string> kept;
    for (const NotSaved& n : notSaved)
        if (std::string k = keptCopyOf(n.stationPath, n.failure, n.saving); !k.empty()) kept.push_back(std::move(k));
    if (kept.empty()) return words;
    words += "  What was to be saved is kept in " + kept.front();
    // Three copies give "kept in <first> (and 2 more kept copies beside their files)."
    if (kept.size() > 1) words += " (and " + std::to_string(kept.size() - 1) + " more kept copies beside their files)";
    return words + ".";
}

std::vector<std::string> keptCopiesBeside(std::string_view stationPath) {
    // A new instance each time, so the folder is listed on every call.
    return KeptCopiesListed().beside(stationPath);
}

std::vector<std::string> KeptCopiesListed::beside(std::string_view stationPath) {
    const auto at = folderAndName(stationPath);
    if (!at || at->name.empty()) return {};
    // Copies are returned with the asker's own spelling of the folder: "menus/menu.txt" gives the
    // prefix "menus/".
    const std::string_view prefix = stationPath.substr(0, stationPath.size() - at->name.size());
    Listing& listing = folders_[nameKey(at->folder)];
    // The cached listing is discarded when there is none yet or the folder's identity no longer
    // matches the stamp taken before it was listed.
    if (listing.host.empty() || !(share::identityOf(listing.host, true) == listing.stamp)) {
        listing = Listing{};
        if (const auto host = resolveExisting(at->folder)) {
            // The folder as it stood before its listing: a copy kept while it
            // is listed changes it, and the next ask lists it again.
            listing.host = host->string();
            listing.stamp = share::identityOf(listing.host, true);
            if (DIR* d = ::opendir(host->c_str())) {
                const int dirFd = ::dirfd(d);
                while (const dirent* e = ::readdir(d)) {
                    const std::string_view n(e->d_name);
                    // A name needs at least one character before the tag, so a bare ".kept-abcdef"
                    // is skipped.
                    if (n.size() <= kKeptTag.size() + kKeptSuffix) continue;
                    const std::size_t base = n.size() - kKeptTag.size() - kKeptSuffix;
                    if (!sameNameIgnoringCase(n.substr(base, kKeptTag.size()), kKeptTag)) continue;
                    // Only a file: a link or a folder of that name is no copy a save kept.
                    struct stat st {};
                    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
                    // Keyed by the lower-case name the copy was kept of, to match nameKey of the
                    // asked name.
                    listing.kept.emplace(nameKey(n.substr(0, base)), Kept{st.st_mtim, std::string(prefix) + std::string(n)});
                }
                ::closedir(d);
            }
        }
    }
    std::vector<const Kept*> found;
    auto [from, to] = listing.kept.equal_range(nameKey(at->name));
    for (auto k = from; k != to; ++k) found.push_back(&k->second);
    // Newest change time first; copies with equal times are ordered by station path, so the order
    // is stable.
    std::sort(found.begin(), found.end(), [](const Kept* a, const Kept* b) {
        if (a->made.tv_sec != b->made.tv_sec) return a->made.tv_sec > b->made.tv_sec;
        if (a->made.tv_nsec != b->made.tv_nsec) return a->made.tv_nsec > b->made.tv_nsec;
        return a->stationPath < b->stationPath;
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (const Kept* k : found) out.push_back(k->stationPath);
    return out;
}

void KeptCopiesListed::tellBesideMissing(std::string_view stationPath, std::string_view madeFrom,
                                         Dialogs& dialogs) {
    // The kept copies first: the rare file that has one is the only one
    // whose folder is looked at again for the file itself.
    const auto kept = beside(stationPath);
    // The file itself is only checked when copies exist.
    if (!kept.empty() && !fileExists(stationPath)) dialogs.ok(missingBesideKeptText(stationPath, kept, madeFrom));
}

std::string missingBesideKeptText(std::string_view stationPath, const std::vector<std::string>& kept,
                                  std::string_view madeFrom) {
    if (kept.empty()) return {};
    std::string text = shownText(stationPath) + " is not there, but what was to be saved in it is kept in " +
                       shownText(kept.front());
    if (kept.size() > 1) {
        const std::size_t older = kept.size() - 1;
        // One older copy is singular, more are plural.
        text += " (and " + std::to_string(older) + (older == 1 ? " older kept copy)" : " older kept copies)");
    }
    text += ".  It is made anew from " + shownText(madeFrom) +
            (kept.size() > 1 ? "; the kept copies stay as they are." : "; the kept copy stays as it is.");
    return text;
}

void tellKeptBesideMissing(std::string_view stationPath, std::string_view madeFrom, Dialogs& dialogs) {
    KeptCopiesListed().tellBesideMissing(stationPath, madeFrom, dialogs);
}

}  // namespace ltc
