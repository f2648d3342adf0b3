#include "platform/core/share/SharedSave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/SaveLook.h"
#include "platform/core/share/SharedRead.h"

namespace ltc {

using namespace share;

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

SharedSaveOutcome saveShared(SharedSave sv, Dialogs& dialogs) { return saveSharedFrom(sv, dialogs, {}, &sv.mine); }

namespace share {

namespace {

Result invalidPath() { return Result::failure("the path is not valid", EINVAL); }

std::string stationPathBeside(std::string_view stationPath, const std::string& hostPath) {
    const auto cut = stationPath.find_last_of('\\');
    return std::string(stationPath.substr(0, cut == std::string_view::npos ? 0 : cut + 1)) +
           std::filesystem::path(hostPath).filename().string();
}

}  // namespace

SharedSaveOutcome bringBack(const SharedSave& sv, const Look& look, const std::string& displaced, Dialogs& dialogs) {
    SharedSaveOutcome out;
    out.status = SharedSaveOutcome::Status::Saved;
    out.saved = look.text(sv);
    const std::string& path = sv.stationPath;
    auto keepIt = [&] {
        const auto host = resolveForCreate(path);
        const std::string kept = keepAsCopy(displaced, host ? host->string() : displaced);
        dialogs.ok(notBroughtBackText(path, stationPathBeside(path, kept)));
        return out;
    };
    std::optional<FilePart> theirs;
    if (auto bytes = readHostFile(displaced, sv.limit))
        theirs = sv.partOf ? sv.partOf(std::move(*bytes)) : FilePart{std::move(*bytes)};
    if (!theirs || (sv.shape && theirs->bytes != sv.loaded && shapeFault(path, theirs->bytes, *sv.shape)))
        return keepIt();
    // This save's lines over the other station's, as if that save had been
    // there when this one looked.
    LineMerge merged = mergeLines(look.theirs, look.text(sv), theirs->bytes, sv.recordLength);
    std::string back = std::move(merged.bytes);
    bool declined = false;
    if (merged.conflicts > 0) {
        const std::string text = sv.conflictText.empty() ? changedMeanwhileText(path) : sv.conflictText;
        // No: this save is taken back, and the other station's text stands.
        if (!dialogs.yes(text, sv.conflictTitle)) {
            back = theirs->bytes;
            declined = true;
        }
    }
    // The file holds this save's text (and whatever another station has
    // saved since): the lines that go back onto it are a save of their own.
    SharedSave again = sv;
    again.loaded = look.text(sv);
    again.mine = std::move(back);
    again.merge = true;
    again.loadedFromFile = true;
    again.createOnly = false;
    SharedSaveOutcome o = saveSharedFrom(again, dialogs, {});
    if (!o) return keepIt();
    ::unlink(displaced.c_str());
    if (declined) o.status = SharedSaveOutcome::Status::Declined;
    return o;
}

SharedSaveOutcome saveSharedFrom(const SharedSave& sv, Dialogs& dialogs, LeftByBatch left, std::string* ownMine) {
    SharedSaveOutcome out;
    const std::string& path = sv.stationPath;
    Answers answers;
    bool withoutLock = false;  // the user chose to save with no lock file
    bool takeOver = false;     // the user chose to take the lock file over
    bool lookAgain = false;    // the file changed under the last check
    ChangingFile changing(sv, dialogs);
    auto kept = [&] {
        changing.end();
        out.status = SharedSaveOutcome::Status::Kept;
        return out;
    };
    auto failed = [&](Result why) {
        changing.end();
        out.status = SharedSaveOutcome::Status::Failed;
        out.failure = std::move(why);
        return out;
    };
    if (!splitStationPath(path)) return failed(invalidPath());
    std::string holder;
    SaveLockFile::WaitNotice notice;
    notice.begin = [&](const std::string& h) {
        holder = h;
        // The window of a file that keeps changing stands for this wait too.
        if (!changing.shown()) dialogs.waitBegin(waitText(path, h));
    };
    notice.goesOn = [&] {
        if (dialogs.waitGoesOn()) return true;
        out.stopped = true;
        return false;
    };
    notice.end = [&] {
        if (!changing.shown()) dialogs.waitEnd();
    };
    if (left.takenOver && !dialogs.yes(takenOverText(path))) return kept();
    for (;;) {
        const auto host = resolveForCreate(path);
        const std::string hostPath = host ? host->string() : std::string();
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
            if (!lock.holderStation().empty()) holder = lock.holderStation();
            switch (lock.status()) {
            case SaveLockFile::Status::Held: break;
            case SaveLockFile::Status::InTheWay:
                changing.end();
                dialogs.ok(inTheWayText(lock.lockStationPath()));
                return kept();
            case SaveLockFile::Status::Stopped: out.stopped = true; return kept();
            case SaveLockFile::Status::Busy: {
                changing.end();
                const Answer a = dialogs.message(BoxKind::YesNoCancel, busyText(path, holder));
                if (a == Answer::Cancel) return kept();
                takeOver = a == Answer::No;
                continue;
            }
            case SaveLockFile::Status::NotMade: {
                // No folder to save in, no room on the drive, or a folder
                // this station may not write at all: the save could not be
                // made either, and the saver's own box says why.
                const int err = lock.error();
                if (err == 0) return failed(Result::failure("folder not found", ENOENT));
                if (noRoom(err)) return failed(Result::failure(std::strerror(err), err));
                if ((err == EACCES || err == EPERM || err == EROFS) && !stationMaySave(path))
                    return failed(Result::failure(std::strerror(err), err));
                changing.end();
                const Answer a = dialogs.message(BoxKind::YesNoCancel, cannotLockText(path, err));
                if (a == Answer::Cancel) return kept();
                withoutLock = a == Answer::No;
                continue;
            }
            }
        }
        step(SharedSaveStep::LockTaken, path);

        if (lookAgain) {
            const auto pause = handleCacheWait(hostPath, sv.look);
            if (pause.count() > 0 && sv.look.wait) sv.look.wait(pause);
        }
        const Look look = lookAt(sv, hostPath, answers, true, sv.look);
        switch (look.kind) {
        case Look::Kind::Ready: break;
        case Look::Kind::Exists:
            changing.end();
            out.status = SharedSaveOutcome::Status::Exists;
            return out;
        case Look::Kind::Missing:
            // Gone for good (another station removed it): saved anew only
            // when the user says so, and looked at again then.
            lock.release();
            changing.end();
            if (!dialogs.yes(missingText(path))) return kept();
            answers.anew = true;
            continue;
        case Look::Kind::CannotRead:
            lock.release();
            changing.end();
            dialogs.ok(sv.cannotReadText.empty() ? shownText(path) + " cannot be read." : sv.cannotReadText);
            return kept();
        case Look::Kind::Damaged:
            lock.release();
            changing.end();
            if (!look.wholeFile) {
                dialogs.ok(look.fault + "  It was not saved.");
                return kept();
            }
            if (!dialogs.yes(damagedQuestion(look.fault))) return kept();
            answers.overDamaged = look.seen;
            continue;
        case Look::Kind::Conflict: {
            lock.release();
            changing.end();
            const std::string text = sv.conflictText.empty() ? changedMeanwhileText(path) : sv.conflictText;
            if (!dialogs.yes(text, sv.conflictTitle)) {
                out.status = SharedSaveOutcome::Status::Declined;
                return out;
            }
            answers.acceptedLines.insert(look.asked.begin(), look.asked.end());
            continue;
        }
        }
        step(SharedSaveStep::Looked, path);

        CheckOutcome checked;
        AtomicSaveBatch batch;
        // A merge keeps what it displaced, to bring another station's save
        // back should one have come in between the check and the rename; a
        // text that replaces the file whole replaces whatever is there.
        batch.setPlacing(sv.createOnly ? AtomicSaveBatch::Placing::NoReplace
                         : sv.merge    ? AtomicSaveBatch::Placing::KeepDisplaced
                                       : AtomicSaveBatch::Placing::Replace);
        batch.setBeforeRename([&](const std::string& temp) -> Result {
            checked = checkBeforeRename(sv, lock, hostPath, look.seen, temp);
            return checked.check == Check::Ok ? Result::success() : checked.refusal;
        });
        // Where the rename was no exchange (a drive that makes none), a lock
        // file taken over before the rename was made says another station's
        // save may be under this one, unseen; one taken over later (this
        // station stopped after its rename) replaced nothing.
        bool takenBeforeRename = false;
        batch.setAfterRename([&](const std::string&, bool exact) {
            takenBeforeRename = !exact && lock.held() && !lock.stillOurs();
        });
        batch.setReleaseTemporary(sv.releaseTemporary);
        Result r = look.keepFrom == UINT64_MAX ? batch.add(path, look.text(sv))
                                               : batch.add(path, look.text(sv), look.keepFrom);
        bool inPlace = false;
        if (r) {
            const auto failures = batch.commit();
            if (!failures.empty()) {
                r = Result::failure(failures.front().reason, failures.front().code);
                inPlace = failures.front().inPlace;
            }
        }
        std::optional<std::string> displaced;
        bool replaced = false;
        if (r || inPlace) {
            step(SharedSaveStep::Renamed, path);
            const auto& placed = batch.placed();
            displaced = displacedSave(sv, look, placed.empty() ? std::string() : placed.front().displaced);
            replaced = !displaced && takenBeforeRename;
        }
        lock.release();
        if (checked.check == Check::Changed || checked.check == Check::MadeMeanwhile) {
            lookAgain = true;
            switch (changing.changedAgain()) {
            case ChangingFile::Next::LookAgain: continue;
            case ChangingFile::Next::Stopped: out.stopped = true; return kept();
            case ChangingFile::Next::NotNow: return kept();
            }
        }
        changing.end();
        if (checked.check == Check::TakenOver) {
            if (dialogs.yes(takenOverText(path))) continue;
            return kept();
        }
        if (!r && !inPlace) {
            if (sv.createOnly && r.code == EEXIST) {
                out.status = SharedSaveOutcome::Status::Exists;
                return out;
            }
            return failed(r);
        }
        if (inPlace) dialogs.ok(flushFailedText(path, failureReason(r)));
        if (displaced && sv.merge) return bringBack(sv, look, *displaced, dialogs);
        if (displaced) ::unlink(displaced->c_str());
        if (replaced) dialogs.ok(replacedText(path));
        out.status = SharedSaveOutcome::Status::Saved;
        out.saved = !look.isMerged && ownMine ? std::move(*ownMine) : look.text(sv);
        return out;
    }
}

}  // namespace share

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
