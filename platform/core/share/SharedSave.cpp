#include "platform/core/share/SharedSave.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <vector>
#include <sys/stat.h>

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
            out.conflictLines.push_back(i);
        }
        if (take) out.bytes.append(*take);
    }
    return out;
}

std::string changedMeanwhileText(std::string_view stationPath) {
    return shownText(stationPath) +
           " was changed by another station on lines changed here too.  Yes=Save File Anyway.  No=Do Not Save Now.";
}

namespace {

SharedSaveStepHook& stepHook() {
    static SharedSaveStepHook hook;
    return hook;
}

void step(SharedSaveStep st, const std::string& path) {
    if (stepHook()) stepHook()(st, path);
}

std::string cannotLockText(std::string_view stationPath, int err) {
    return shownText(stationPath) + " cannot be locked for the save: " + std::strerror(err) +
           ".  Yes=Try Again  No=Save Anyway  Cancel=Do Not Save Now";
}

std::string waitText(std::string_view stationPath, const std::string& holder) {
    return shownText(stationPath) + " is being saved by " +
           (holder.empty() ? std::string("another station") : "station " + holder) +
           ".  Waiting for that save to end.";
}

std::string replacedText(std::string_view stationPath) {
    return shownText(stationPath) +
           " was saved, but another station took this save's lock file over while it was under way: that "
           "station's save may have been replaced.  Look at the file again.";
}

// What the look saw of the file: its identity as the listing gives it, so a
// file put in its place since (by a save that woke too late, or by a writer
// outside the lock) is told apart right before the rename.
struct Identity {
    bool there = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec ctime{};
    bool operator==(const Identity& o) const {
        return there == o.there && (!there || (dev == o.dev && ino == o.ino && size == o.size &&
                                               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec));
    }
};
Identity identityOf(const std::string& hostPath) {
    Identity id;
    struct stat st {};
    if (hostPath.empty() || ::lstat(hostPath.c_str(), &st) != 0) return id;
    id.there = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.ctime = st.st_ctim;
    return id;
}

// Why bytes are not a file of the shape, in the words of the suite's other
// "is damaged" boxes; nothing when they are.
std::optional<std::string> shapeFault(std::string_view stationPath, std::string_view bytes, const RecordShape& shape) {
    if (shape.length < 3) return std::nullopt;
    const std::size_t len = std::size_t(shape.length);
    const int width = shape.length - 2;
    const std::string path = shownText(stationPath);
    if (shapeDamaged(bytes, shape)) return damagedShapeMessage(stationPath, shape);
    if (shape.lineEndEvery) {
        const std::size_t whole = bytes.size() / len;
        const int upTo = shape.records > 0 ? shape.records : int(whole + (bytes.size() % len ? 1 : 0));
        const int bad = checkRecordLines(bytes, width, upTo);
        if (bad > 0 && std::size_t(bad - 1) * len < bytes.size())
            return path + " is damaged: line " + std::to_string(bad) + " is not " + std::to_string(width) +
                   " characters and CR LF.";
        if (shape.records > 0 && whole < std::size_t(shape.records))
            return path + " is damaged: it ends at line " + std::to_string(whole) + " of " +
                   std::to_string(shape.records) + ".";
        if (shape.records > 0 && bytes.size() > len * std::size_t(shape.records))
            return path + " is damaged: it holds more than its " + std::to_string(shape.records) + " lines.";
        return std::nullopt;
    }
    if (!recordsInShape(bytes, shape))
        return path + " is damaged: its line ends are not every " + std::to_string(width) + " characters.";
    if (shape.records > 0 && bytes.size() > len * std::size_t(shape.records))
        return path + " is damaged: it holds more than its " + std::to_string(shape.records) + " records.";
    return std::nullopt;
}

}  // namespace

SharedSaveStepHook setSharedSaveStepHook(SharedSaveStepHook hook) {
    SharedSaveStepHook previous = std::move(stepHook());
    stepHook() = std::move(hook);
    return previous;
}

namespace {

// Where a save of a batch left a file for the one save: its lock file as the
// batch's try left it (not made, in the way, held all the wait), or taken
// over before its rename; nothing: the one save starts afresh.
struct LeftByBatch {
    std::optional<SaveLockFile> lock;
    bool takenOver = false;
};

SharedSaveOutcome saveSharedFrom(const SharedSave& sv, Dialogs& dialogs, LeftByBatch left);

}  // namespace

SharedSaveOutcome saveShared(const SharedSave& sv, Dialogs& dialogs) { return saveSharedFrom(sv, dialogs, {}); }

namespace {

SharedSaveOutcome saveSharedFrom(const SharedSave& sv, Dialogs& dialogs, LeftByBatch left) {
    SharedSaveOutcome out;
    const std::string& path = sv.stationPath;
    const auto host = resolveForCreate(path);
    const std::string hostPath = host ? host->string() : std::string();
    // The lines the user answered "Yes=Save File Anyway" for, with the other
    // station's text of each as it was asked about: a line another station
    // changes again, or another line both changed, is asked about anew.
    std::set<std::pair<std::size_t, std::string>> accepted;
    bool withoutLock = false;  // the user chose to save with no lock file
    bool takeOver = false;     // the user chose to take the lock file over
    bool anew = false;         // the user chose to save a file gone for good anew
    bool wholeOver = false;    // the user chose this station's whole text over a damaged file
    auto kept = [&] {
        out.status = SharedSaveOutcome::Status::Kept;
        return out;
    };
    SaveLockFile::WaitNotice notice;
    notice.begin = [&](const std::string& holder) { dialogs.waitBegin(waitText(path, holder)); };
    notice.goesOn = [&] { return dialogs.waitGoesOn(); };
    notice.end = [&] { dialogs.waitEnd(); };
    if (left.takenOver && !dialogs.yes(takenOverText(path))) return kept();
    for (;;) {
        SaveLockFile lock;
        if (left.lock) {
            // The batch's own try at the lock file: asked about as this
            // save's would be.
            lock = std::move(*left.lock);
            left.lock.reset();
        } else if (!withoutLock) {
            lock = takeOver ? SaveLockFile::takeOver(path, sv.lockTiming)
                            : SaveLockFile::take(path, sv.lockTiming, &notice);
        }
        if (!withoutLock) {
            takeOver = false;
            switch (lock.status()) {
            case SaveLockFile::Status::Held: break;
            case SaveLockFile::Status::InTheWay: dialogs.ok(inTheWayText(lock.lockStationPath())); return kept();
            case SaveLockFile::Status::Stopped: return kept();
            case SaveLockFile::Status::Busy: {
                const Answer a = dialogs.message(BoxKind::YesNoCancel, busyText(path));
                if (a == Answer::Cancel) return kept();
                takeOver = a == Answer::No;
                continue;
            }
            case SaveLockFile::Status::NotMade: {
                // No folder to save in, or one this station may not write
                // at all: the save could not be made either, and the saver's
                // own box says why.
                const int err = lock.error();
                if (err == 0) {
                    out.status = SharedSaveOutcome::Status::Failed;
                    out.failure = Result::failure("folder not found", ENOENT);
                    return out;
                }
                if ((err == EACCES || err == EPERM || err == EROFS) && !stationMaySave(path)) {
                    out.status = SharedSaveOutcome::Status::Failed;
                    out.failure = Result::failure(std::strerror(err), err);
                    return out;
                }
                const Answer a = dialogs.message(BoxKind::YesNoCancel, cannotLockText(path, err));
                if (a == Answer::Cancel) return kept();
                withoutLock = a == Answer::No;
                continue;
            }
            }
        }
        step(SharedSaveStep::LockTaken, path);

        // The file as it stands now. A client that replaces a file by
        // removing it first leaves no file there for a moment: a file this
        // station loaded is looked for again before it counts as gone.
        bool there = fileExists(path);
        if (there && sv.createOnly) {
            out.status = SharedSaveOutcome::Status::Exists;
            return out;
        }
        // A folder that is gone, or something else in the file's place, is no
        // rename under way: the save fails on its own.
        if (!there && !anew && sv.loadedFromFile && folderThere(path) && !resolveExisting(path)) {
            const auto until = std::chrono::steady_clock::now() + sv.missingWait;
            while (!there && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                there = fileExists(path);
            }
            // Gone for good (another station removed it): saved anew only
            // when the user says so, and looked at again then.
            if (!there) {
                lock.release();
                if (!dialogs.yes(missingText(path))) return kept();
                anew = true;
                continue;
            }
        }
        const Identity seen = identityOf(hostPath);
        std::string toSave = sv.mine;
        std::uint64_t keepFrom = UINT64_MAX;
        if (there) {
            auto cannotRead = [&] {
                lock.release();
                dialogs.ok(sv.cannotReadText.empty() ? shownText(path) + " cannot be read." : sv.cannotReadText);
                return kept();
            };
            auto bytes = loadFileAsShared(path, sv.limit, sv.look);
            if (!bytes) return cannotRead();
            std::optional<FilePart> now = sv.partOf ? sv.partOf(std::move(*bytes)) : FilePart{std::move(*bytes)};
            if (!now) return cannotRead();
            // A file out of its format's shape is no other station's save
            // (a copy still under way, another program's write): never
            // merged; its lines would land on the wrong lines.
            if (sv.shape && !wholeOver && now->bytes != sv.loaded) {
                if (auto fault = shapeFault(path, now->bytes, *sv.shape)) {
                    lock.release();
                    const std::string text = sv.damagedText.empty() ? *fault : sv.damagedText;
                    // A saver whose part ends before the file does holds
                    // only a part: the rest is not this station's to
                    // write over.
                    if (now->end != UINT64_MAX) {
                        dialogs.ok(text + "  It was not saved.");
                        return kept();
                    }
                    if (!dialogs.yes(text + "  Yes=Save This Station's Text over It.  No=Do Not Save Now."))
                        return kept();
                    wholeOver = true;
                    continue;
                }
            }
            LineMerge merged = sv.merge && !wholeOver ? mergeLines(sv.loaded, sv.mine, now->bytes, sv.recordLength)
                                                      : LineMerge{sv.mine, 0, {}};
            if (merged.conflicts > 0) {
                const auto theirs = linesOf(now->bytes, sv.recordLength);
                std::vector<std::pair<std::size_t, std::string>> asked;
                bool fresh = false;
                for (std::size_t line : merged.conflictLines) {
                    asked.emplace_back(line, std::string(line < theirs.size() ? theirs[line] : std::string_view()));
                    fresh = fresh || !accepted.count(asked.back());
                }
                if (fresh) {
                    lock.release();
                    const std::string text = sv.conflictText.empty() ? changedMeanwhileText(path) : sv.conflictText;
                    if (!dialogs.yes(text, sv.conflictTitle)) {
                        out.status = SharedSaveOutcome::Status::Declined;
                        return out;
                    }
                    accepted.insert(asked.begin(), asked.end());
                    continue;
                }
            }
            toSave = std::move(merged.bytes);
            keepFrom = wholeOver ? UINT64_MAX : now->end;
        }
        step(SharedSaveStep::Looked, path);

        // A save so slow that another station took the lock file for stale
        // must not rename over what that station saves meanwhile; nor over a
        // file that is not the one looked at.
        bool takenOver = false, changed = false;
        auto beforeRename = [&](const std::string& temp) -> Result {
            if (lock.held() && !lock.stillOurs()) {
                takenOver = true;
                return Result::failure("another station took the save lock file");
            }
            if (!(identityOf(hostPath) == seen)) {
                changed = true;
                return Result::failure("the file changed since it was looked at");
            }
            if (sv.createOnly && fileExists(path)) {
                changed = true;
                return Result::failure("the file was made meanwhile");
            }
            if (sv.beforeRename)
                if (Result r = sv.beforeRename(temp); !r) return r;
            step(SharedSaveStep::Checked, path);
            return Result::success();
        };
        const Result r = keepFrom == UINT64_MAX
                             ? saveFileAtomic(path, toSave, beforeRename, sv.releaseTemporary)
                             : saveFileHead(path, toSave, keepFrom, beforeRename, sv.releaseTemporary);
        bool replaced = false;
        if (r) {
            step(SharedSaveStep::Renamed, path);
            // Taken over between the check and the rename (a station stopped
            // there): the other station's save may be under this one now.
            replaced = lock.held() && !lock.stillOurs();
        }
        lock.release();
        if (changed) continue;
        if (takenOver) {
            if (dialogs.yes(takenOverText(path))) continue;
            return kept();
        }
        if (!r) {
            out.status = SharedSaveOutcome::Status::Failed;
            out.failure = r;
            return out;
        }
        if (replaced) dialogs.ok(replacedText(path));
        out.status = SharedSaveOutcome::Status::Saved;
        out.saved = std::move(toSave);
        return out;
    }
}

}  // namespace

namespace {

// Lock files held at once by a batch: a year of day files is saved a part at
// a time, so the descriptors held stay few.
constexpr std::size_t kLocksAtOnce = 256;

// A file of a batch as its look left it, ready for the batch's rename.
struct BatchEntry {
    std::size_t index = 0;
    SaveLockFile lock;
    Identity seen;
    std::string toSave;
    std::uint64_t keepFrom = UINT64_MAX;
    std::string temp;  // its temporary file's host path, once added
    bool ready = false, exists = false, added = false, takenOver = false, changed = false;
};

// The look of a file of a batch under its lock file: true when it is ready
// for the rename with nothing to ask (entry.toSave and keepFrom set), or
// found there for a createOnly save (entry.exists); false when it needs the
// one save's own steps (a box, a wait, a look again).
bool lookForBatch(const SharedSave& sv, const std::string& hostPath, BatchEntry& entry) {
    const std::string& path = sv.stationPath;
    // A wait of more than a moment is shown by the one save, with no lock
    // file of the batch held.
    bool noticed = false;
    SaveLockFile::WaitNotice notice;
    notice.begin = [&](const std::string&) { noticed = true; };
    notice.goesOn = [&] { return !noticed; };
    entry.lock = SaveLockFile::take(path, hostPath, sv.lockTiming, &notice);
    if (!entry.lock.held()) return false;
    step(SharedSaveStep::LockTaken, path);
    // The name as found when the batch began (the file there under another
    // case, or the name as given): its lock file is the one just taken.
    struct stat st {};
    const bool there = ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (there && sv.createOnly) {
        entry.exists = true;
        entry.lock.release();
        return true;
    }
    // Missing: the one save waits for it, or asks.
    if (!there && sv.loadedFromFile) return false;
    entry.seen = identityOf(hostPath);
    std::string toSave = sv.mine;
    std::uint64_t keepFrom = UINT64_MAX;
    if (there) {
        auto bytes = loadFileAsShared(path, sv.limit, sv.look);
        if (!bytes) return false;
        std::optional<FilePart> now = sv.partOf ? sv.partOf(std::move(*bytes)) : FilePart{std::move(*bytes)};
        if (!now) return false;
        if (sv.shape && now->bytes != sv.loaded && shapeFault(path, now->bytes, *sv.shape)) return false;
        LineMerge merged = sv.merge ? mergeLines(sv.loaded, sv.mine, now->bytes, sv.recordLength)
                                    : LineMerge{sv.mine, 0, {}};
        if (merged.conflicts > 0) return false;
        toSave = std::move(merged.bytes);
        keepFrom = now->end;
    }
    step(SharedSaveStep::Looked, path);
    entry.toSave = std::move(toSave);
    entry.keepFrom = keepFrom;
    entry.ready = true;
    return true;
}

}  // namespace

std::vector<SharedSaveOutcome> saveSharedBatch(const std::vector<SharedSave>& saves, Dialogs& dialogs,
                                               BatchOrder order) {
    const bool inOrder = order == BatchOrder::StopAtFirstNotSaved;
    const std::size_t n = saves.size();
    std::vector<SharedSaveOutcome> outcomes(n);
    std::vector<LeftByBatch> left(n);
    std::vector<std::size_t> later;  // for the one save, once every part is saved
    std::vector<std::string> hostPaths(n);
    for (std::size_t i = 0; i < n; ++i)
        if (const auto host = resolveForCreate(saves[i].stationPath)) hostPaths[i] = host->string();

    std::size_t at = 0;
    // In order, the files after one that needs more are looked at again in
    // the next part: after such a file the parts begin small, so a run where
    // many need a box does not look at each file many times.
    std::size_t part = kLocksAtOnce;
    while (at < n) {
        const std::size_t end = std::min(n, at + part);
        std::vector<BatchEntry> entries(end - at);
        // The lock files in the order of their paths: two stations that
        // take them so never wait on each other in a ring. A file named
        // twice, or with no folder, is left to the one save.
        std::vector<std::size_t> byPath;
        for (std::size_t i = at; i < end; ++i) {
            entries[i - at].index = i;
            if (!hostPaths[i].empty()) byPath.push_back(i);
        }
        std::stable_sort(byPath.begin(), byPath.end(),
                         [&](std::size_t a, std::size_t b) { return hostPaths[a] < hostPaths[b]; });
        for (std::size_t k = 0; k < byPath.size(); ++k) {
            const std::size_t i = byPath[k];
            if (k > 0 && hostPaths[byPath[k - 1]] == hostPaths[i]) continue;
            BatchEntry& e = entries[i - at];
            if (!lookForBatch(saves[i], hostPaths[i], e)) {
                // A lock file the batch could not take is asked about as the
                // one save asks; one let go of so as not to wait is waited
                // for there.
                if (!e.lock.held() && e.lock.status() != SaveLockFile::Status::Stopped)
                    left[i].lock = std::move(e.lock);
                e.lock.release();
            }
        }
        // Added in the order given: where a part must be saved in its order,
        // the batch stops at the first file that needs more.
        AtomicSaveBatch batch;
        batch.setStopAtFirstFailure(inOrder);
        std::map<std::string, BatchEntry*> byTemp;
        std::size_t stop = end;
        for (BatchEntry& e : entries) {
            if (e.exists) {
                outcomes[e.index].status = SharedSaveOutcome::Status::Exists;
                continue;
            }
            if (e.ready) {
                const SharedSave& sv = saves[e.index];
                const Result added = batch.addResolved(sv.stationPath, hostPaths[e.index], e.toSave, e.keepFrom);
                if (added) {
                    e.added = true;
                    e.temp = batch.lastTemporary();
                    byTemp[e.temp] = &e;
                    continue;
                }
            }
            if (inOrder) {
                stop = e.index;
                break;
            }
        }
        // Right before each rename, as the one save checks: the lock file
        // still this save's, the file the one looked at, none made meanwhile.
        batch.setBeforeRename([&](const std::string& temp) -> Result {
            auto it = byTemp.find(temp);
            if (it == byTemp.end()) return Result::failure("not a file of this batch");
            BatchEntry& e = *it->second;
            const SharedSave& sv = saves[e.index];
            if (!e.lock.stillOurs()) {
                e.takenOver = true;
                return Result::failure("another station took the save lock file");
            }
            if (!(identityOf(hostPaths[e.index]) == e.seen)) {
                e.changed = true;
                return Result::failure("the file changed since it was looked at");
            }
            if (sv.createOnly && fileExists(sv.stationPath)) {
                e.changed = true;
                return Result::failure("the file was made meanwhile");
            }
            if (sv.beforeRename)
                if (Result r = sv.beforeRename(temp); !r) return r;
            step(SharedSaveStep::Checked, sv.stationPath);
            return Result::success();
        });
        batch.setReleaseTemporary([&](const std::string& temp) {
            auto it = byTemp.find(temp);
            if (it != byTemp.end() && saves[it->second->index].releaseTemporary)
                saves[it->second->index].releaseTemporary(temp);
        });
        std::set<std::string> failed;
        for (auto& f : batch.commit()) failed.insert(f.stationPath);
        std::vector<std::size_t> replaced;
        for (BatchEntry& e : entries) {
            if (!e.added) continue;
            if (failed.count(saves[e.index].stationPath)) {
                if (e.takenOver) left[e.index].takenOver = true;
                if (inOrder) stop = std::min(stop, e.index);
                continue;
            }
            step(SharedSaveStep::Renamed, saves[e.index].stationPath);
            if (!e.lock.stillOurs()) replaced.push_back(e.index);
            outcomes[e.index].status = SharedSaveOutcome::Status::Saved;
            outcomes[e.index].saved = std::move(e.toSave);
        }
        for (BatchEntry& e : entries) e.lock.release();
        for (std::size_t i : replaced) dialogs.ok(replacedText(saves[i].stationPath));
        if (!inOrder) {
            for (BatchEntry& e : entries)
                if (!e.exists && !outcomes[e.index]) later.push_back(e.index);
            at = end;
            continue;
        }
        if (stop == end) {
            at = end;
            part = std::min(kLocksAtOnce, part * 4);
            continue;
        }
        part = 4;
        // The first file of the part that needs more goes through the one
        // save; the files after it wait for its outcome.
        outcomes[stop] = saveSharedFrom(saves[stop], dialogs, std::move(left[stop]));
        if (!outcomes[stop]) return outcomes;
        at = stop + 1;
    }
    // What needs a box, a wait or a look again, each with no lock file of
    // the batch held.
    for (std::size_t i : later) outcomes[i] = saveSharedFrom(saves[i], dialogs, std::move(left[i]));
    return outcomes;
}

SharedSave replacingSave(std::string stationPath, std::string bytes) {
    SharedSave save;
    save.stationPath = std::move(stationPath);
    save.mine = std::move(bytes);
    save.limit = 0;
    save.merge = false;
    save.loadedFromFile = false;
    return save;
}

SharedSave creatingSave(std::string stationPath, std::string bytes) {
    SharedSave save = replacingSave(std::move(stationPath), std::move(bytes));
    save.createOnly = true;
    return save;
}

}  // namespace ltc
