// The saves of many files at once (a range of day files) and of files that
// must change together (a switch of two days), made of the one save's look
// and check (SaveLook.h).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SaveLook.h"
#include "platform/core/share/SharedSave.h"

namespace ltc {

using namespace share;

namespace {

// Lock files held at once by a batch: a year of day files is saved a part at
// a time, so the descriptors held stay few.
constexpr std::size_t kLocksAtOnce = 256;
// A batch that takes longer than this many of its saves' notice times (2 s
// as the programs wait) shows its wait window.
constexpr int kBatchNoticeTimes = 4;

std::string batchWaitText(std::string_view firstPath, std::size_t files) {
    return shownText(firstPath) + (files > 1 ? " and " + std::to_string(files - 1) + " more files" : std::string()) +
           " are being saved.  Waiting for the drive.";
}

// A file of a batch as its look left it, ready for the batch's rename.
struct BatchEntry {
    std::size_t index = 0;
    SaveLockFile lock;
    Look look;
    std::string temp;  // its temporary file's host path, once added
    std::optional<std::string> displaced;  // another station's save the rename displaced
    bool ready = false, exists = false, added = false, takenOver = false, changed = false;
    bool keptFailed = false;  // not put in place; its new text kept in a copy the failure names
    bool takenBeforeRename = false;  // its lock file another station's by the end of a rename that was no exchange
};

// The wait window of a batch that runs long (a slow drive, a share that
// answers each look slowly): up after a moment, gone when the batch is;
// its button stops the batch.
class BatchWait {
public:
    BatchWait(Dialogs& dialogs, std::string text, std::chrono::milliseconds after)
        : dialogs_(dialogs), text_(std::move(text)), after_(after) {}
    ~BatchWait() { end(); }
    BatchWait(const BatchWait&) = delete;
    BatchWait& operator=(const BatchWait&) = delete;
    // False once the user stopped the batch.
    bool goesOn() {
        if (stopped_) return false;
        if (!shown_ && std::chrono::steady_clock::now() - started_ >= after_) {
            dialogs_.waitBegin(text_);
            shown_ = true;
        }
        if (shown_ && !dialogs_.waitGoesOn()) stopped_ = true;
        return !stopped_;
    }
    bool stopped() const { return stopped_; }
    void end() {
        if (shown_) dialogs_.waitEnd();
        shown_ = false;
    }

private:
    Dialogs& dialogs_;
    std::string text_;
    std::chrono::milliseconds after_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool shown_ = false, stopped_ = false;
};

AtomicSaveBatch::Placing placingOf(const SharedSave& sv, bool together) {
    if (sv.createOnly) return AtomicSaveBatch::Placing::NoReplace;
    if (!sv.merge) return AtomicSaveBatch::Placing::Replace;
    return together ? AtomicSaveBatch::Placing::KeepDisplacedByLink : AtomicSaveBatch::Placing::KeepDisplaced;
}

SharedSaveOutcome stoppedOutcome() {
    SharedSaveOutcome out;
    out.status = SharedSaveOutcome::Status::Kept;
    out.stopped = true;
    return out;
}

}  // namespace

std::vector<SharedSaveOutcome> saveSharedBatch(const std::vector<SharedSave>& saves, Dialogs& dialogs,
                                               BatchOrder order) {
    const bool inOrder = order == BatchOrder::StopAtFirstNotSaved;
    const std::size_t n = saves.size();
    std::vector<SharedSaveOutcome> outcomes(n);
    if (n == 0) return outcomes;
    std::vector<LeftByBatch> left(n);
    std::vector<std::size_t> later;  // for the one save, once every part is saved
    std::vector<std::string> hostPaths(n);
    for (std::size_t i = 0; i < n; ++i)
        if (const auto host = resolveForCreate(saves[i].stationPath)) hostPaths[i] = host->string();
    // Each folder listed once for the looks of a part (on the cifs client
    // every look asks the listing for the file's id): with the part's lock
    // files held, none of its files changes under the kept listing.
    const auto listings = keptListings();
    BatchWait wait(dialogs, batchWaitText(saves.front().stationPath, n),
                   saves.front().lockTiming.noticeAfter * kBatchNoticeTimes);
    bool flushTold = false;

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
        for (std::size_t k = 0; k < byPath.size() && wait.goesOn(); ++k) {
            const std::size_t i = byPath[k];
            if (k > 0 && hostPaths[byPath[k - 1]] == hostPaths[i]) continue;
            BatchEntry& e = entries[i - at];
            const SharedSave& sv = saves[i];
            // A wait of more than a moment is shown by the one save, with no
            // lock file of the batch held.
            bool noticed = false;
            SaveLockFile::WaitNotice notice;
            notice.begin = [&](const std::string&) { noticed = true; };
            notice.goesOn = [&] { return !noticed; };
            e.lock = SaveLockFile::take(sv.stationPath, hostPaths[i], sv.lockTiming, &notice);
            if (!e.lock.held()) {
                // A lock file the batch could not take is asked about as the
                // one save asks; one let go of so as not to wait is waited
                // for there.
                if (e.lock.status() != SaveLockFile::Status::Stopped) left[i].lock = std::move(e.lock);
                continue;
            }
            step(SharedSaveStep::LockTaken, sv.stationPath);
            e.look = lookAt(sv, hostPaths[i], Answers{}, false, withKeptListings(sv.look, listings));
            if (e.look.kind == Look::Kind::Exists) {
                e.exists = true;
                e.lock.release();
                continue;
            }
            if (e.look.kind != Look::Kind::Ready) {
                e.lock.release();
                continue;
            }
            step(SharedSaveStep::Looked, sv.stationPath);
            e.ready = true;
        }
        forgetListings(listings);
        if (wait.stopped()) {
            for (BatchEntry& e : entries) e.lock.release();
            for (std::size_t i = at; i < n; ++i)
                if (!outcomes[i]) outcomes[i] = stoppedOutcome();
            return outcomes;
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
                batch.setPlacing(placingOf(sv, false));
                const Result added = batch.addResolved(sv.stationPath, hostPaths[e.index], e.look.text(saves[e.index]),
                                                       e.look.keepFrom);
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
        // Right before each rename, as the one save checks.
        batch.setBeforeRename([&](const std::string& temp) -> Result {
            auto it = byTemp.find(temp);
            if (it == byTemp.end()) return Result::failure("not a file of this batch");
            BatchEntry& e = *it->second;
            const CheckOutcome c = checkBeforeRename(saves[e.index], e.lock, hostPaths[e.index], e.look.seen, temp);
            if (c.check == Check::TakenOver) e.takenOver = true;
            if (c.check == Check::Changed || c.check == Check::MadeMeanwhile) e.changed = true;
            return c.check == Check::Ok ? Result::success() : c.refusal;
        });
        // A lock file taken over before a rename that was no exchange: another
        // station's save may be under this one, unseen.
        batch.setAfterRename([&](const std::string& temp, bool exact) {
            auto it = byTemp.find(temp);
            if (it != byTemp.end() && !exact && !it->second->lock.stillOurs()) it->second->takenBeforeRename = true;
        });
        batch.setReleaseTemporary([&](const std::string& temp) {
            auto it = byTemp.find(temp);
            if (it != byTemp.end() && saves[it->second->index].releaseTemporary)
                saves[it->second->index].releaseTemporary(temp);
        });
        std::map<std::string, AtomicSaveBatch::Failure> failed;
        for (auto& f : batch.commit()) failed.emplace(f.stationPath, std::move(f));
        std::map<std::string, const AtomicSaveBatch::Placed*> placedOf;
        for (const auto& p : batch.placed()) placedOf[p.stationPath] = &p;
        std::vector<std::size_t> replaced;
        std::string flushFailure;
        for (BatchEntry& e : entries) {
            if (!e.added) continue;
            const SharedSave& sv = saves[e.index];
            const auto f = failed.find(sv.stationPath);
            if (f != failed.end() && !f->second.inPlace) {
                if (e.takenOver) left[e.index].takenOver = true;
                if (sv.createOnly && f->second.code == EEXIST) {
                    outcomes[e.index].status = SharedSaveOutcome::Status::Exists;
                    continue;
                }
                // A rename that failed with the file gone from under it
                // keeps the new text in a copy: that is said as it is, not
                // tried again over a file that is now missing.
                const Result why = Result::failure(f->second.reason, f->second.code);
                if (!keptCopyNamed(why).empty()) {
                    outcomes[e.index].status = SharedSaveOutcome::Status::Failed;
                    outcomes[e.index].failure = why;
                    e.keptFailed = true;
                }
                if (inOrder) stop = std::min(stop, e.index);
                continue;
            }
            if (f != failed.end() && flushFailure.empty())
                flushFailure = flushFailedText(sv.stationPath, failureReason(Result::failure(f->second.reason, f->second.code)));
            step(SharedSaveStep::Renamed, sv.stationPath);
            const auto p = placedOf.find(sv.stationPath);
            e.displaced = displacedSave(saves[e.index], e.look, p != placedOf.end() ? p->second->displaced : std::string());
            if (!e.displaced && e.takenBeforeRename) replaced.push_back(e.index);
            outcomes[e.index].status = SharedSaveOutcome::Status::Saved;
            outcomes[e.index].saved = e.look.text(saves[e.index]);
        }
        for (BatchEntry& e : entries) e.lock.release();
        // No box while a lock file of the batch is held, nor while its
        // window is up.
        if (!flushFailure.empty() || !replaced.empty()) wait.end();
        if (!flushFailure.empty() && !flushTold) {
            dialogs.ok(flushFailure);
            flushTold = true;
        }
        for (std::size_t i : replaced) dialogs.ok(replacedText(saves[i].stationPath));
        for (BatchEntry& e : entries) {
            if (!e.displaced) continue;
            if (!saves[e.index].merge) {
                ::unlink(e.displaced->c_str());
                continue;
            }
            wait.end();
            outcomes[e.index] = bringBack(saves[e.index], e.look, *e.displaced, dialogs);
        }
        if (!inOrder) {
            for (BatchEntry& e : entries)
                if (!e.exists && !e.keptFailed && !outcomes[e.index] &&
                    outcomes[e.index].status != SharedSaveOutcome::Status::Exists)
                    later.push_back(e.index);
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
        wait.end();
        if (entries[stop - at].keptFailed) return outcomes;
        outcomes[stop] = saveSharedFrom(saves[stop], dialogs, std::move(left[stop]));
        if (!outcomes[stop] && outcomes[stop].status != SharedSaveOutcome::Status::Exists) return outcomes;
        at = stop + 1;
    }
    wait.end();
    // What needs a box, a wait or a look again, each with no lock file of
    // the batch held. Once the user stopped waiting for one, the rest are
    // not tried: the batch stops there.
    bool stopped = false;
    for (std::size_t i : later) {
        if (stopped) {
            outcomes[i] = stoppedOutcome();
            continue;
        }
        outcomes[i] = saveSharedFrom(saves[i], dialogs, std::move(left[i]));
        stopped = outcomes[i].stopped;
    }
    return outcomes;
}

std::vector<SharedSaveOutcome> saveSharedTogether(const std::vector<SharedSave>& saves, Dialogs& dialogs) {
    const std::size_t n = saves.size();
    std::vector<SharedSaveOutcome> outcomes(n);
    if (n == 0) return outcomes;
    auto endWith = [&](std::size_t i, SharedSaveOutcome why) {
        for (auto& o : outcomes) o.status = SharedSaveOutcome::Status::Kept;
        outcomes[i] = std::move(why);
        return outcomes;
    };
    std::vector<Answers> answers(n);
    std::vector<bool> takeOver(n, false), withoutLock(n, false);
    for (std::size_t i = 0; i < n; ++i)
        if (!splitStationPath(saves[i].stationPath)) {
            SharedSaveOutcome bad;
            bad.status = SharedSaveOutcome::Status::Failed;
            bad.failure = Result::failure("the path is not valid", EINVAL);
            return endWith(i, std::move(bad));
        }
    // A file of the set that changes under every check is waited for in its
    // window, then asked about, as the one save does.
    std::optional<ChangingFile> changing;
    auto endChanging = [&] {
        if (changing) changing->end();
    };
    auto changingShown = [&] { return changing && changing->shown(); };
    for (;;) {
        std::vector<std::string> hostPaths(n);
        for (std::size_t i = 0; i < n; ++i)
            if (const auto host = resolveForCreate(saves[i].stationPath)) hostPaths[i] = host->string();
        std::vector<std::size_t> byPath(n);
        for (std::size_t i = 0; i < n; ++i) byPath[i] = i;
        std::stable_sort(byPath.begin(), byPath.end(),
                         [&](std::size_t a, std::size_t b) { return hostPaths[a] < hostPaths[b]; });
        std::vector<SaveLockFile> locks(n);
        // A lock file not taken, or a look that must ask: every lock file is
        // let go, and the one save's own steps answer for that file (its
        // box, then a look again at all of them); nothing was written.
        std::optional<std::size_t> asks;
        std::string holder;
        SaveLockFile::WaitNotice notice;
        bool stopped = false;
        std::size_t taking = 0;  // the file whose lock file is being taken
        notice.begin = [&](const std::string& h) {
            holder = h;
            if (!changingShown()) dialogs.waitBegin(waitText(saves[taking].stationPath, h));
        };
        notice.goesOn = [&] { return !(stopped = !dialogs.waitGoesOn()); };
        notice.end = [&] {
            if (!changingShown()) dialogs.waitEnd();
        };
        for (std::size_t i : byPath) {
            if (withoutLock[i]) continue;
            taking = i;
            locks[i] = takeOver[i] ? SaveLockFile::takeOver(saves[i].stationPath, saves[i].lockTiming)
                                   : SaveLockFile::take(saves[i].stationPath, saves[i].lockTiming, &notice);
            takeOver[i] = false;
            if (!locks[i].held()) {
                asks = i;
                break;
            }
            step(SharedSaveStep::LockTaken, saves[i].stationPath);
        }
        if (asks) {
            endChanging();
            const std::size_t i = *asks;
            SaveLockFile lock = std::move(locks[i]);
            for (auto& l : locks) l.release();
            const std::string& path = saves[i].stationPath;
            if (!lock.holderStation().empty()) holder = lock.holderStation();
            switch (lock.status()) {
            case SaveLockFile::Status::InTheWay:
                dialogs.ok(inTheWayText(lock.lockStationPath()));
                return endWith(i, SharedSaveOutcome{});
            case SaveLockFile::Status::Stopped: return endWith(i, stoppedOutcome());
            case SaveLockFile::Status::Busy: {
                const Answer a = dialogs.message(BoxKind::YesNoCancel, busyText(path, holder));
                if (a == Answer::Cancel) return endWith(i, SharedSaveOutcome{});
                takeOver[i] = a == Answer::No;
                continue;
            }
            default: {
                const int err = lock.error();
                SharedSaveOutcome f;
                f.status = SharedSaveOutcome::Status::Failed;
                if (err == 0) f.failure = Result::failure("folder not found", ENOENT);
                else f.failure = Result::failure(std::strerror(err), err);
                if (err == 0 || noRoom(err) || ((err == EACCES || err == EPERM || err == EROFS) && !stationMaySave(path)))
                    return endWith(i, std::move(f));
                const Answer a = dialogs.message(BoxKind::YesNoCancel, cannotLockText(path, err));
                if (a == Answer::Cancel) return endWith(i, SharedSaveOutcome{});
                withoutLock[i] = a == Answer::No;
                continue;
            }
            }
        }
        if (stopped) {
            for (auto& l : locks) l.release();
            return endWith(0, stoppedOutcome());
        }

        std::vector<Look> looks(n);
        for (std::size_t i = 0; i < n && !asks; ++i) {
            looks[i] = lookAt(saves[i], hostPaths[i], answers[i], true, saves[i].look);
            if (looks[i].kind != Look::Kind::Ready) asks = i;
            else step(SharedSaveStep::Looked, saves[i].stationPath);
        }
        if (asks) {
            for (auto& l : locks) l.release();
            endChanging();
            const std::size_t i = *asks;
            const SharedSave& sv = saves[i];
            const Look& look = looks[i];
            switch (look.kind) {
            case Look::Kind::Exists: {
                SharedSaveOutcome e;
                e.status = SharedSaveOutcome::Status::Exists;
                return endWith(i, std::move(e));
            }
            case Look::Kind::Missing:
                if (!dialogs.yes(missingText(sv.stationPath))) return endWith(i, SharedSaveOutcome{});
                answers[i].anew = true;
                continue;
            case Look::Kind::CannotRead:
                dialogs.ok(sv.cannotReadText.empty() ? shownText(sv.stationPath) + " cannot be read."
                                                     : sv.cannotReadText);
                return endWith(i, SharedSaveOutcome{});
            case Look::Kind::Damaged:
                if (!look.wholeFile) {
                    dialogs.ok(look.fault + "  It was not saved.");
                    return endWith(i, SharedSaveOutcome{});
                }
                if (!dialogs.yes(damagedQuestion(look.fault))) return endWith(i, SharedSaveOutcome{});
                answers[i].overDamaged = look.seen;
                continue;
            case Look::Kind::Conflict: {
                const std::string text =
                    sv.conflictText.empty() ? changedMeanwhileText(sv.stationPath) : sv.conflictText;
                if (!dialogs.yes(text, sv.conflictTitle)) {
                    SharedSaveOutcome d;
                    d.status = SharedSaveOutcome::Status::Declined;
                    return endWith(i, std::move(d));
                }
                answers[i].acceptedLines.insert(look.asked.begin(), look.asked.end());
                continue;
            }
            case Look::Kind::Ready: break;
            }
        }

        // Every new file written and flushed, every one checked, then the
        // renames back to back.
        AtomicSaveBatch batch;
        batch.setPairToken(newPairToken(n));
        std::map<std::string, std::size_t> byTemp;
        std::optional<std::size_t> notAdded;
        Result addFailure = Result::success();
        for (std::size_t i = 0; i < n; ++i) {
            batch.setPlacing(placingOf(saves[i], true));
            addFailure = batch.addResolved(saves[i].stationPath, hostPaths[i], looks[i].text(saves[i]), looks[i].keepFrom);
            if (!addFailure) {
                notAdded = i;
                break;
            }
            byTemp[batch.lastTemporary()] = i;
        }
        if (notAdded) {
            for (auto& l : locks) l.release();
            SharedSaveOutcome f;
            f.status = SharedSaveOutcome::Status::Failed;
            f.failure = addFailure;
            return endWith(*notAdded, std::move(f));  // the batch takes its temporary files away
        }
        std::vector<CheckOutcome> checks(n);
        batch.setBeforeRename([&](const std::string& temp) -> Result {
            const std::size_t i = byTemp.at(temp);
            checks[i] = checkBeforeRename(saves[i], locks[i], hostPaths[i], looks[i].seen, temp);
            return checks[i].check == Check::Ok ? Result::success() : checks[i].refusal;
        });
        std::vector<bool> takenBeforeRename(n, false);
        batch.setAfterRename([&](const std::string& temp, bool exact) {
            const std::size_t i = byTemp.at(temp);
            takenBeforeRename[i] = !exact && locks[i].held() && !locks[i].stillOurs();
        });
        const auto failures = batch.commit();
        std::map<std::string, std::string> displacedOf;
        for (const auto& p : batch.placed()) displacedOf[p.stationPath] = p.displaced;
        std::vector<std::optional<std::string>> displaced(n);
        std::vector<std::size_t> replaced;
        bool anyPlaced = false;
        for (std::size_t i = 0; i < n; ++i) {
            auto it = displacedOf.find(saves[i].stationPath);
            if (it == displacedOf.end()) continue;
            anyPlaced = true;
            step(SharedSaveStep::Renamed, saves[i].stationPath);
            displaced[i] = displacedSave(saves[i], looks[i], it->second);
            if (!displaced[i] && takenBeforeRename[i]) replaced.push_back(i);
        }
        for (auto& l : locks) l.release();
        std::optional<std::size_t> changed, takenOver;
        for (std::size_t i = 0; i < n; ++i) {
            if (checks[i].check == Check::Changed || checks[i].check == Check::MadeMeanwhile) changed = i;
            if (checks[i].check == Check::TakenOver) takenOver = i;
        }
        if (!anyPlaced && changed) {
            if (!changing) changing.emplace(saves[*changed], dialogs);
            switch (changing->changedAgain()) {
            case ChangingFile::Next::LookAgain: continue;
            case ChangingFile::Next::Stopped: return endWith(*changed, stoppedOutcome());
            case ChangingFile::Next::NotNow: return endWith(*changed, SharedSaveOutcome{});
            }
        }
        endChanging();
        if (!anyPlaced && takenOver) {
            if (dialogs.yes(takenOverText(saves[*takenOver].stationPath))) continue;
            return endWith(*takenOver, SharedSaveOutcome{});
        }
        std::string flushFailure;
        for (const auto& f : failures) {
            if (f.inPlace) {
                if (flushFailure.empty())
                    flushFailure = flushFailedText(f.stationPath, failureReason(Result::failure(f.reason, f.code)));
                continue;
            }
            // Not put in place: where others of the set were, the failure
            // names the copy that holds this file's new text.
            const auto it = std::find_if(saves.begin(), saves.end(),
                                         [&](const SharedSave& s) { return s.stationPath == f.stationPath; });
            SharedSaveOutcome o;
            o.status = SharedSaveOutcome::Status::Failed;
            o.failure = Result::failure(f.reason, f.code);
            const std::size_t i = std::size_t(it - saves.begin());
            if (!anyPlaced) return endWith(i, std::move(o));
            // Its new file gone before its rename (this station stopped so
            // long between the renames that another station's start found
            // the set cut short and kept it): the copy that holds it is
            // named too.
            if (f.code == ENOENT && keptCopyNamed(o.failure).empty()) {
                const std::string& text = looks[i].text(saves[i]);
                for (const std::string& k : keptCopiesBeside(saves[i].stationPath))
                    if (loadFile(k, text.size() + 1) == text) {
                        o.failure.error += std::string(kKeptCopyWords) + shownText(k);
                        break;
                    }
            }
            outcomes[i] = std::move(o);
        }
        if (!flushFailure.empty()) dialogs.ok(flushFailure);
        for (std::size_t i : replaced) dialogs.ok(replacedText(saves[i].stationPath));
        for (std::size_t i = 0; i < n; ++i) {
            if (displacedOf.find(saves[i].stationPath) == displacedOf.end()) continue;
            outcomes[i].status = SharedSaveOutcome::Status::Saved;
            outcomes[i].saved = looks[i].text(saves[i]);
            if (!displaced[i]) continue;
            if (!saves[i].merge) {
                ::unlink(displaced[i]->c_str());
                continue;
            }
            outcomes[i] = bringBack(saves[i], looks[i], *displaced[i], dialogs);
        }
        return outcomes;
    }
}

}  // namespace ltc
