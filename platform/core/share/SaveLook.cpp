/*
 * Looks at a file before a save writes it where other stations may save it too, and builds the
 * texts of the questions and notices about such a save. lookAt reads the file as it stands now,
 * waits a moment for one that is briefly missing, sends a file out of its record shape to the
 * Damaged answer, and otherwise merges this station's lines with what is there or reports the
 * conflicting lines. The FileIdentity it records is compared again by checkBeforeRename just
 * before the rename, along with whether the lock file is still this save's own. displacedSave
 * decides whether the file a rename pushed aside can go, and ChangingFile paces repeated looks at
 * a file another program keeps writing. One process-wide hook is told each step of a save.
 */
#include "platform/core/share/SaveLook.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/SharedRead.h"

namespace ltc::share {

// Two missing files are equal whatever their other fields hold. Two present ones must match in
// device, inode, size and both ctime and mtime to the nanosecond, so a rename over the path or a
// change of mode alone counts as a change.
bool FileIdentity::operator==(const FileIdentity& o) const {
    return there == o.there &&
           (!there || (dev == o.dev && ino == o.ino && size == o.size && ctime.tv_sec == o.ctime.tv_sec &&
                       ctime.tv_nsec == o.ctime.tv_nsec && mtime.tv_sec == o.mtime.tv_sec &&
                       mtime.tv_nsec == o.mtime.tv_nsec));
}

// Unlike operator==, ctime is left out, so a file touched only in its metadata still counts as the
// same contents; a missing file never matches.
bool FileIdentity::sameContents(const FileIdentity& o) const {
    return there && o.there && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
}

// An empty path or a failed stat leaves there false with the other fields at their defaults.
// followLink picks stat over lstat, so without it a link is identified as itself rather than as
// its target.
FileIdentity identityOf(const std::string& hostPath, bool followLink) {
    FileIdentity id;
    struct stat st {};
    if (hostPath.empty() || (followLink ? ::stat(hostPath.c_str(), &st) : ::lstat(hostPath.c_str(), &st)) != 0)
        return id;
    id.there = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    id.ctime = st.st_ctim;
    return id;
}

// The views point into text, which must outlive them. With a record length, the text is cut into
// fixed chunks and the last may be shorter: 10 bytes at length 4 give 4, 4 and 2. Otherwise each
// line keeps its '\n', and a last line without one is still a line.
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

// An empty holder is named as "another station". The Yes, No and Cancel choices are written into
// the text itself.
std::string busyText(std::string_view stationPath, const std::string& holder) {
    return shownText(stationPath) + " is being saved by " +
           (holder.empty() ? std::string("another station") : "station " + holder) +
           ".  Yes=Wait Again  No=Save Anyway  Cancel=Do Not Save Now.";
}

std::string takenOverText(std::string_view stationPath) {
    return shownText(stationPath) +
           " was taken over by another station's save while this one was under way.  Yes=Look Again and Save  "
           "No=Do Not Save Now.";
}

std::string missingText(std::string_view stationPath) {
    return shownText(stationPath) + " is not there now.  Yes=Save It Anew.  No=Do Not Save Now.";
}

std::string cannotLockText(std::string_view stationPath, int err) {
    return shownText(stationPath) + " cannot be locked for the save: " + std::strerror(err) +
           ".  Yes=Try Again  No=Save Anyway (another station's save may then replace it)  Cancel=Do Not Save Now";
}

std::string waitText(std::string_view stationPath, const std::string& holder) {
    return shownText(stationPath) + " is being saved by " +
           (holder.empty() ? std::string("another station") : "station " + holder) +
           ".  Waiting for that save to end.";
}

std::string changingText(std::string_view stationPath) {
    return shownText(stationPath) + " is being changed by another program.  Waiting for it to stop.";
}

std::string keepsChangingText(std::string_view stationPath) {
    return shownText(stationPath) +
           " keeps being changed by another program.  Yes=Wait Again  No=Do Not Save Now.";
}

std::string replacedText(std::string_view stationPath) {
    return shownText(stationPath) +
           " was saved, but another station took this save's lock file over while it was under way: that "
           "station's save may have been replaced.  Look at the file again.";
}

std::string damagedQuestion(const std::string& fault) {
    return fault + "  Yes=Save This Station's Text over It: the lines another station saved there go.  "
                   "No=Do Not Save Now.";
}

std::string flushFailedText(std::string_view stationPath, const std::string& reason) {
    return shownText(stationPath) + " was saved, but the flush of its folder to the disk failed: " + reason +
           ".  Should the station stop now, look at the file again.";
}

std::string notBroughtBackText(std::string_view stationPath, const std::string& keptStationPath) {
    return shownText(stationPath) +
           " was saved over another station's save made while this one was under way, whose lines could not "
           "be brought back: that save is kept in " +
           shownText(keptStationPath) + ".";
}

namespace {

// A function-local static, so the hook exists before its first use from either namespace.
SharedSaveStepHook& stepHook() {
    static SharedSaveStepHook hook;
    return hook;
}

// False when the path cannot be split, its folder does not resolve, or the folder is not a
// directory. The error_code keeps is_directory from throwing.
bool folderThere(std::string_view stationPath) {
    const auto at = folderAndName(stationPath);
    if (!at) return false;
    const auto folder = resolveExisting(at->folder);
    std::error_code ec;
    return folder && std::filesystem::is_directory(*folder, ec);
}

}  // namespace

// The record length counts the two line-end bytes, so a length of 82 is checked as 80 characters;
// a length under 3 is not checked at all.
std::optional<std::string> shapeFault(std::string_view stationPath, std::string_view bytes, const RecordShape& shape) {
    if (shape.length < 3) return std::nullopt;
    const std::size_t len = std::size_t(shape.length);
    const int width = shape.length - 2;
    const std::string path = shownText(stationPath);
    if (shapeDamaged(bytes, shape)) return damagedShapeMessage(stationPath, shape);
    if (shape.lineEndEvery) {
        const std::size_t whole = bytes.size() / len;
        // Without a record count, a partial last record is counted too: 250 bytes at length 82
        // give 3 whole records and 4 to check.
        const int upTo = shape.records > 0 ? shape.records : int(whole + (bytes.size() % len ? 1 : 0));
        const int bad = checkRecordLines(bytes, width, upTo);
        // bad is a 1-based line number, and it is reported only when that line starts within the
        // bytes.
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

// Does nothing when no hook is set.
void step(SharedSaveStep st, const std::string& stationPath) {
    if (stepHook()) stepHook()(st, stationPath);
}

bool noRoom(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

Look lookAt(const SharedSave& sv, const std::string& hostPath, const Answers& answers, bool waitForMissing,
            const ShareLook& shareLook) {
    Look out;
    const std::string& path = sv.stationPath;
    auto isThere = [&] {
        struct stat st {};
        return !hostPath.empty() && ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    bool there = isThere();
    // A create-only save stops at once when a regular file already stands there.
    if (there && sv.createOnly) {
        out.kind = Look::Kind::Exists;
        return out;
    }
    if (!there && !answers.anew && sv.loadedFromFile) {
        // A folder that is gone, or something else in the file's place, is no
        // rename under way: the save fails on its own.
        if (!waitForMissing) {
            out.kind = Look::Kind::Missing;
            return out;
        }
        // Waits only when the folder is there and the name resolves to nothing, as during another
        // station's rename. It looks every 100 ms for up to missingWait.
        if (folderThere(path) && !resolveExisting(path)) {
            const auto until = std::chrono::steady_clock::now() + sv.missingWait;
            while (!there && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                there = isThere();
            }
            if (!there) {
                out.kind = Look::Kind::Missing;
                return out;
            }
        }
    }
    // Recorded even for a missing file, so checkBeforeRename can tell that one appeared meanwhile.
    out.seen = identityOf(hostPath);
    if (!there) return out;
    auto bytes = loadFileAsShared(path, sv.limit, shareLook);
    std::optional<FilePart> now;
    if (bytes) now = sv.partOf ? sv.partOf(std::move(*bytes)) : FilePart{std::move(*bytes)};
    if (!now) {
        out.kind = Look::Kind::CannotRead;
        return out;
    }
    // Saving over a damaged file holds only while the file is exactly the one the user answered
    // about; any change asks again.
    const bool over = answers.overDamaged && *answers.overDamaged == out.seen;
    // A file out of its format's shape is no other station's save (a copy
    // still under way, another program's write): never merged; its lines
    // would land on the wrong lines.
    if (sv.shape && !over && now->bytes != sv.loaded) {
        if (auto fault = shapeFault(path, now->bytes, *sv.shape)) {
            out.kind = Look::Kind::Damaged;
            out.fault = sv.damagedText.empty() ? *fault : sv.damagedText;
            // A saver whose part ends before the file does holds only a
            // part: the rest is not this station's to write over.
            out.wholeFile = now->end == UINT64_MAX;
            return out;
        }
    }
    if (!sv.merge || over) {
        out.theirs = std::move(now->bytes);
        // Saving over a damaged file gives UINT64_MAX rather than the part's end.
        out.keepFrom = over ? UINT64_MAX : now->end;
        return out;
    }
    LineMerge merged = mergeLines(sv.loaded, sv.mine, now->bytes, sv.recordLength);
    // Each conflicting line is paired with their text, or with an empty text past their last line.
    // The look asks only when some pair has not been accepted before, so answered conflicts are
    // not asked again.
    if (merged.conflicts > 0) {
        const auto theirs = linesOf(now->bytes, sv.recordLength);
        bool fresh = false;
        for (std::size_t line : merged.conflictLines) {
            out.asked.emplace_back(line, std::string(line < theirs.size() ? theirs[line] : std::string_view()));
            fresh = fresh || !answers.acceptedLines.count(out.asked.back());
        }
        if (fresh) {
            out.kind = Look::Kind::Conflict;
            return out;
        }
    }
    out.theirs = std::move(now->bytes);
    out.merged = std::move(merged.bytes);
    out.isMerged = true;
    out.keepFrom = now->end;
    return out;
}

// The checks run in a fixed order: taken over, changed, made meanwhile, then the saver's own hook.
// The Checked step is signalled only when all of them pass. A lock that was never held skips the
// first check.
CheckOutcome checkBeforeRename(const SharedSave& sv, const SaveLockFile& lock, const std::string& hostPath,
                               const FileIdentity& seen, const std::string& temp) {
    CheckOutcome out;
    // A save so slow that another station took the lock file for stale must
    // not rename over what that station saves meanwhile; nor over a file
    // that is not the one looked at.
    if (lock.held() && !lock.stillOurs()) {
        out.check = Check::TakenOver;
        out.refusal = Result::failure("another station took the save lock file");
        return out;
    }
    if (!(identityOf(hostPath) == seen)) {
        out.check = Check::Changed;
        out.refusal = Result::failure("the file changed since it was looked at");
        return out;
    }
    if (sv.createOnly && fileExists(sv.stationPath)) {
        out.check = Check::MadeMeanwhile;
        out.refusal = Result::failure("the file was made meanwhile");
        return out;
    }
    if (sv.beforeRename)
        if (Result r = sv.beforeRename(temp); !r) {
            out.check = Check::Refused;
            out.refusal = std::move(r);
            return out;
        }
    step(SharedSaveStep::Checked, sv.stationPath);
    return out;
}

std::optional<std::string> displacedSave(const SharedSave& save, const Look& look, const std::string& displaced) {
    if (displaced.empty()) return std::nullopt;
    const FileIdentity d = identityOf(displaced);
    if (!d.there) return std::nullopt;
    // The cheap identity test comes first. If it fails and the look saw a file, the bytes are read
    // and compared with what the look read, through partOf when the save holds only a part.
    bool asSeen = d.sameContents(look.seen);
    if (!asSeen && look.seen.there) {
        // Another station's save is another file; the one the look saw,
        // touched since, still holds what the look read.
        if (auto bytes = readHostFile(displaced, save.limit)) {
            if (save.partOf) {
                const auto part = save.partOf(std::move(*bytes));
                asSeen = part && part->bytes == look.theirs;
            } else {
                asSeen = *bytes == look.theirs;
            }
        }
    }
    // A displaced file that holds just what the look read is removed. Any other is returned for
    // the caller to keep as another station's save.
    if (asSeen) {
        ::unlink(displaced.c_str());
        return std::nullopt;
    }
    return displaced;
}

ChangingFile::Next ChangingFile::changedAgain() {
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (++changes_ == 1) first_ = now;
    // The wait window opens after kLooksBeforeTheWindow changes, or once kNoticeTimes noticeAfter
    // has passed since the first change, whichever comes first.
    if (!shown_ && (changes_ >= kLooksBeforeTheWindow || now - first_ >= kNoticeTimes * sv_.lockTiming.noticeAfter)) {
        dialogs_.waitBegin(changingText(sv_.stationPath));
        shown_ = true;
        shownAt_ = now;
    }
    if (shown_) {
        if (!dialogs_.waitGoesOn()) {
            end();
            return Next::Stopped;
        }
        // After waitAtMost with the window shown, the window is closed and the user is asked. A
        // yes resets the count, so first_ starts over at the next change and the window can open
        // again.
        if (now - shownAt_ >= sv_.lockTiming.waitAtMost) {
            end();
            changes_ = 0;
            if (!dialogs_.yes(keepsChangingText(sv_.stationPath))) return Next::NotNow;
        }
    }
    // Looked at again at once the first time; after that the other program
    // is given a moment.
    if (changes_ >= 2) std::this_thread::sleep_for(sv_.lockTiming.pollEvery);
    return Next::LookAgain;
}

// Safe to call twice: waitEnd is called only while the window is shown.
void ChangingFile::end() {
    if (shown_) dialogs_.waitEnd();
    shown_ = false;
}

}  // namespace ltc::share

namespace ltc {

// Returns the hook it replaces, so a test can put it back.
SharedSaveStepHook setSharedSaveStepHook(SharedSaveStepHook hook) {
    SharedSaveStepHook previous = std::move(share::stepHook());
    share::stepHook() = std::move(hook);
    return previous;
}

}  // namespace ltc
