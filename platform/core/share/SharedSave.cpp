#include "platform/core/share/SharedSave.h"

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace {

std::vector<std::string_view> linesOf(std::string_view text, int recordLength) {
    std::vector<std::string_view> out;
    if (recordLength > 0) {
        const std::size_t len = std::size_t(recordLength);
        for (std::size_t at = 0; at < text.size(); at += len) out.push_back(text.substr(at, len));
        return out;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        out.push_back(text.substr(at, next - at));
        at = next;
    }
    return out;
}

std::string busyText(std::string_view stationPath) {
    return shownText(stationPath) +
           " is being saved by another station.  Yes=Wait Again  No=Save Anyway  Cancel=Do Not Save Now.";
}

std::string takenOverText(std::string_view stationPath) {
    return shownText(stationPath) +
           " was taken over by another station's save while this one was under way.  Yes=Look Again and Save  "
           "No=Do Not Save Now.";
}

std::string missingText(std::string_view stationPath) {
    return shownText(stationPath) + " is not there now.  Yes=Save It Anew.  No=Do Not Save Now.";
}

bool folderThere(std::string_view stationPath) {
    const auto cut = stationPath.find_last_of('\\');
    if (cut == std::string_view::npos) return false;
    // "c:\name" lies in the drive's root, "c:\".
    const auto folder = resolveExisting(stationPath.substr(0, cut > 0 && stationPath[cut - 1] == ':' ? cut + 1 : cut));
    std::error_code ec;
    return folder && std::filesystem::is_directory(*folder, ec);
}

}  // namespace

LineMerge mergeLines(std::string_view loaded, std::string_view mine, std::string_view theirs, int recordLength) {
    const auto base = linesOf(loaded, recordLength), ours = linesOf(mine, recordLength),
               other = linesOf(theirs, recordLength);
    const std::size_t n = std::max({base.size(), ours.size(), other.size()});
    LineMerge out;
    out.bytes.reserve(std::max(mine.size(), theirs.size()));
    // A line a text does not reach counts as none, unlike any line it has.
    auto at = [](const std::vector<std::string_view>& lines, std::size_t i) -> std::optional<std::string_view> {
        if (i < lines.size()) return lines[i];
        return std::nullopt;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = at(base, i), m = at(ours, i), t = at(other, i);
        std::optional<std::string_view> take;
        if (m == b) take = t;
        else if (t == b || t == m) take = m;
        else {
            take = m;
            ++out.conflicts;
        }
        if (take) out.bytes.append(*take);
    }
    return out;
}

std::string changedMeanwhileText(std::string_view stationPath) {
    return shownText(stationPath) +
           " was changed by another station on lines changed here too.  Yes=Save File Anyway.  No=Do Not Save Now.";
}

SharedSaveOutcome saveShared(const SharedSave& sv, Dialogs& dialogs) {
    SharedSaveOutcome out;
    const std::string& path = sv.stationPath;
    bool anyway = false;       // the lines both changed take this station's
    bool withoutLock = false;  // the user chose not to wait for another save
    auto cannotRead = [&] {
        dialogs.ok(sv.cannotReadText.empty() ? shownText(path) + " cannot be read." : sv.cannotReadText);
        out.status = SharedSaveOutcome::Status::Kept;
        return out;
    };
    for (;;) {
        SaveLockFile lock;
        if (!sv.lockHeld && !withoutLock) {
            lock = SaveLockFile::take(path, sv.lockTiming);
            if (lock.status() == SaveLockFile::Status::InTheWay) {
                dialogs.ok(inTheWayText(lock.lockStationPath()));
                out.status = SharedSaveOutcome::Status::Kept;
                return out;
            }
            if (lock.status() == SaveLockFile::Status::Busy) {
                const Answer a = dialogs.message(BoxKind::YesNoCancel, busyText(path));
                if (a == Answer::Cancel) {
                    out.status = SharedSaveOutcome::Status::Kept;
                    return out;
                }
                withoutLock = a == Answer::No;
                continue;
            }
        }

        // The file as it stands now. A client that replaces a file by
        // removing it first leaves no file there for a moment: a file this
        // station loaded is looked for again before it counts as gone.
        bool there = fileExists(path);
        // A folder that is gone, or something else in the file's place, is no
        // rename under way: the save fails on its own.
        if (!there && sv.loadedFromFile && folderThere(path) && !resolveExisting(path)) {
            const auto until = std::chrono::steady_clock::now() + sv.missingWait;
            while (!there && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                there = fileExists(path);
            }
            // Gone for good (another station removed it): saved anew only
            // when the user says so.
            if (!there && !dialogs.yes(missingText(path))) {
                out.status = SharedSaveOutcome::Status::Kept;
                return out;
            }
        }
        std::string toSave = sv.mine;
        std::uint64_t keepFrom = UINT64_MAX;
        if (there) {
            auto bytes = loadFileAsShared(path, sv.limit, sv.look);
            if (!bytes) return cannotRead();
            std::optional<FilePart> now = sv.partOf ? sv.partOf(std::move(*bytes)) : FilePart{std::move(*bytes)};
            if (!now) return cannotRead();
            LineMerge merged =
                sv.merge ? mergeLines(sv.loaded, sv.mine, now->bytes, sv.recordLength) : LineMerge{sv.mine, 0};
            if (merged.conflicts > 0 && !anyway) {
                lock.release();
                const std::string text = sv.conflictText.empty() ? changedMeanwhileText(path) : sv.conflictText;
                if (!dialogs.yes(text, sv.conflictTitle)) {
                    out.status = SharedSaveOutcome::Status::Declined;
                    return out;
                }
                anyway = true;
                continue;
            }
            toSave = std::move(merged.bytes);
            keepFrom = now->end;
        }

        // A save so slow that another station took the lock file for stale
        // must not rename over what that station saves meanwhile.
        bool takenOver = false;
        auto beforeRename = [&](const std::string& temp) -> Result {
            if (lock.held() && !lock.stillOurs()) {
                takenOver = true;
                return Result::failure("another station took the save lock file");
            }
            return sv.beforeRename ? sv.beforeRename(temp) : Result::success();
        };
        const Result r = keepFrom == UINT64_MAX
                             ? saveFileAtomic(path, toSave, beforeRename, sv.releaseTemporary)
                             : saveFileHead(path, toSave, keepFrom, beforeRename, sv.releaseTemporary);
        lock.release();
        if (takenOver) {
            if (dialogs.yes(takenOverText(path))) continue;
            out.status = SharedSaveOutcome::Status::Kept;
            return out;
        }
        if (!r) {
            out.status = SharedSaveOutcome::Status::Failed;
            out.failure = r;
            return out;
        }
        out.status = SharedSaveOutcome::Status::Saved;
        out.saved = std::move(toSave);
        return out;
    }
}

}  // namespace ltc
