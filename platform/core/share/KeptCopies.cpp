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

namespace ltc {

namespace {

constexpr std::string_view kKeptTag = ".kept-";
constexpr std::size_t kKeptSuffix = 6;  // the XXXXXX of the temporary file it was

std::size_t keptWordsAt(const Result& failure) {
    if (failure.ok) return std::string::npos;
    return failure.error.rfind(kKeptCopyWords);
}

}  // namespace

std::string keptCopyNamed(const Result& failure) {
    const std::size_t at = keptWordsAt(failure);
    if (at == std::string::npos) return {};
    return failure.error.substr(at + kKeptCopyWords.size());
}

std::string reasonWithoutKeptCopy(const Result& failure) {
    const std::size_t at = keptWordsAt(failure);
    if (at == std::string::npos) return failureReason(failure);
    return failure.error.substr(0, at);
}

std::string keptCopyOf(std::string_view stationPath, const Result& failure, std::string_view saving) {
    if (std::string named = keptCopyNamed(failure); !named.empty()) return named;
    if (saving.empty() || stationFileExists(stationPath)) return {};
    // Only the copy of this very text: an older one left beside the file
    // holds no edit of this save.
    for (const std::string& kept : keptCopiesBeside(stationPath))
        if (loadFile(kept, saving.size() + 1) == saving) return shownText(kept);
    return {};
}

std::string failedSaveText(std::string words, const Result& failure) {
    return failedSaveText(std::move(words), std::vector<NotSaved>{{std::string(), failure, std::string()}});
}

std::string failedSaveText(std::string words, const std::vector<NotSaved>& notSaved) {
    std::vector<std::string> kept;
    for (const NotSaved& n : notSaved)
        if (std::string k = keptCopyOf(n.stationPath, n.failure, n.saving); !k.empty()) kept.push_back(std::move(k));
    if (kept.empty()) return words;
    words += "  What was to be saved is kept in " + kept.front();
    if (kept.size() > 1) words += " (and " + std::to_string(kept.size() - 1) + " more kept copies beside their files)";
    return words + ".";
}

namespace {

std::string lowerName(std::string_view n) {
    std::string out(n);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::vector<std::string> keptCopiesBeside(std::string_view stationPath) {
    return KeptCopiesListed().beside(stationPath);
}

std::vector<std::string> KeptCopiesListed::beside(std::string_view stationPath) {
    const std::size_t cut = stationPath.find_last_of("\\/");
    if (cut == std::string_view::npos) return {};
    const std::string_view name = stationPath.substr(cut + 1);
    // "c:\name" lies in the drive's root, "c:\".
    const std::string_view folder = stationPath.substr(0, cut > 0 && stationPath[cut - 1] == ':' ? cut + 1 : cut);
    if (name.empty()) return {};
    Listing& listing = folders_[lowerName(folder)];
    struct stat now {};
    const bool same = !listing.host.empty() && ::stat(listing.host.c_str(), &now) == 0 && S_ISDIR(now.st_mode) &&
                      now.st_dev == listing.dev && now.st_ino == listing.ino &&
                      now.st_mtim.tv_sec == listing.mtime.tv_sec && now.st_mtim.tv_nsec == listing.mtime.tv_nsec &&
                      now.st_ctim.tv_sec == listing.ctime.tv_sec && now.st_ctim.tv_nsec == listing.ctime.tv_nsec;
    if (!same) {
        listing = Listing{};
        if (const auto host = resolveExisting(folder)) {
            // The folder's times before its listing: a copy kept while it is
            // listed changes them, and the next ask lists it again.
            DIR* d = ::opendir(host->c_str());
            if (d && ::fstat(::dirfd(d), &now) == 0) {
                listing.host = host->string();
                listing.dev = now.st_dev;
                listing.ino = now.st_ino;
                listing.mtime = now.st_mtim;
                listing.ctime = now.st_ctim;
                const int dirFd = ::dirfd(d);
                while (const dirent* e = ::readdir(d)) {
                    const std::string_view n(e->d_name);
                    if (n.size() <= kKeptTag.size() + kKeptSuffix) continue;
                    const std::size_t base = n.size() - kKeptTag.size() - kKeptSuffix;
                    if (!sameNameIgnoringCase(n.substr(base, kKeptTag.size()), kKeptTag)) continue;
                    // Only a file: a link or a folder of that name is no copy a save kept.
                    struct stat st {};
                    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
                    listing.kept.emplace(lowerName(n.substr(0, base)),
                                         Kept{st.st_mtim, std::string(stationPath.substr(0, cut + 1)) + std::string(n)});
                }
            }
            if (d) ::closedir(d);
        }
    }
    std::vector<const Kept*> found;
    auto [from, to] = listing.kept.equal_range(lowerName(name));
    for (auto k = from; k != to; ++k) found.push_back(&k->second);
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
    if (!kept.empty() && !fileExists(stationPath)) dialogs.ok(missingBesideKeptText(stationPath, kept, madeFrom));
}

std::string missingBesideKeptText(std::string_view stationPath, const std::vector<std::string>& kept,
                                  std::string_view madeFrom) {
    if (kept.empty()) return {};
    std::string text = shownText(stationPath) + " is not there, but what was to be saved in it is kept in " +
                       shownText(kept.front());
    if (kept.size() > 1) {
        const std::size_t older = kept.size() - 1;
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
