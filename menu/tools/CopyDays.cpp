#include "menu/tools/CopyDays.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/Navigation.h"
#include "menu/core/Respread.h"
#include "menu/core/UnfinishedSwitch.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::menu {

namespace {

// Days saved together with one flush: a few hundred, so a range of days has
// few flushes and the run holds little.
constexpr std::size_t kSaveTogether = 256;
constexpr int kLastCopyLine = 129;  // line 130 moves only with a whole day
constexpr int kLastDay = 999;
constexpr int kDietColumns = 7;
constexpr int kDietFieldWidth = 29;  // item number, mark and item text; not the separator
constexpr int kLineOwnColumns = 4;   // meal letter or line kind, house star

// A box's number when it lies within lo..hi, else the fallback.
int boxValue(const std::string& text, int lo, int hi, int fallback) {
    const long v = boxNumber(text);
    return v >= lo && v <= hi ? int(v) : fallback;
}

// A station path as the stations compare names: without regard to case.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Diet column c spans 15 + 30(c - 1) .. +28 (0-based offset here).
std::size_t dietFieldOffset(int column) { return std::size_t(15 + 30 * (column - 1) - 1); }

// Two names of one file: the same file once each is resolved on the
// station's drives (case, links); names of files that do not exist yet are
// compared as the station compares them.
bool sameDayFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    auto pa = resolveExisting(a);
    auto pb = resolveExisting(b);
    if (pa && pb) {
        std::error_code ec;
        return std::filesystem::equivalent(*pa, *pb, ec);
    }
    if (pa || pb) return false;
    return sameNameIgnoringCase(a, b);
}

class CopyRun {
public:
    CopyRun(MenuState& st, Dialogs& dlg, const CopyRange& range, CopyCaption& caption, CopyRunOutcome& out)
        : st_(st), dlg_(dlg), r_(range), caption_(caption), out_(out) {}

    // False when the run stopped on a failure (already reported).
    bool run() {
        if (r_.kind == CopyKind::RangeCopy) {
            for (int from = r_.fromDay1; from <= r_.fromDay2; ++from) {
                const int to = r_.toDay1 + from - r_.fromDay1;
                // Day numbers have three digits: there is no day past 999.
                if (to > kLastDay) break;
                for (int s = r_.set1; s <= r_.set2; ++s)
                    if (!pair(from, to, s)) return stopped();
            }
        } else {
            for (int to = r_.toDay1; to <= r_.toDay2; ++to)
                for (int s = r_.set1; s <= r_.set2; ++s)
                    if (!pair(r_.fromDay1, to, s)) return stopped();
        }
        return savePending();
    }

private:
    // The run stops: the days held before the pair that stopped it are saved.
    bool stopped() {
        (void)savePending();
        return false;
    }

    std::string path(int day, int set) const {
        return dayFilePath(st_, st_.MenuFac, std::to_string(day), std::to_string(set), 0);
    }

    bool pair(int from, int to, int set) {
        const std::string fromFile = path(from, set);
        const std::string toFile = path(to, set);
        const std::string s = std::to_string(set);
        // A day this run is still to save is read once it is saved.
        if ((pendingPaths_.count(upper(fromFile)) || pendingPaths_.count(upper(toFile))) && !savePending())
            return false;
        if (r_.kind == CopyKind::OneToManyDays) {
            caption_.show(" Copying Day:" + std::to_string(from) + "  TO Day: " + std::to_string(to) +
                              "  Set:" + s + " ................");
            if (!fileExists(fromFile)) return true;
            // Always a copy, "S&Witch Now" or not.
            return copyWholeDay(fromFile, toFile, s);
        }
        if (!fileExists(fromFile)) return true;
        const std::string fromText =
            (r_.kind == CopyKind::RangeCopy ? " " : "") + std::to_string(from);
        caption_.show(" Copying Day:" + fromText + "  Set:" + s + "  TO  Day: " + std::to_string(to) +
                          "   Set:" + s + " ............");
        if (r_.kind == CopyKind::RangeCopy && r_.wholeDay)
            return st_.SwitchMode == 1 ? exchangeWholeDays(fromFile, toFile, s) : copyWholeDay(fromFile, toFile, s);
        return copyLines(fromFile, toFile, s);
    }

    void wrote(const std::string& file) {
        ++out_.filesWritten;
        if (!out_.wroteGridDay && sameDayFile(file, st_.DayFile)) out_.wroteGridDay = true;
    }

    // The box of a day not copied: a full disk in its own words, a copy
    // the save kept named.
    bool couldNotCopy(const std::string& file, const Result& failure = Result::success(),
                      std::string_view saving = {}) {
        dlg_.ok(notSavedText(file, failure, kCouldNotCopySuffix, saving));
        return false;
    }

    // A day as loadfil shows it: its 130 lines, the lines a short file lacks
    // from its set's template, never more than the format holds. A file that
    // cannot be cut into lines is reported and the run stops before anything
    // is written from or into it.
    std::optional<std::string> dayBytes(const std::string& file, const std::string& setText) {
        bool damaged = false;
        auto bytes = loadSetFile(st_, file, st_.MenuFac, std::stoi(setText), nullptr, &damaged);
        // The days before it are saved first: where one is not, the run
        // stops there, as it would have before reaching this day.
        if ((damaged || !bytes) && !savePending()) return std::nullopt;
        if (damaged) dlg_.ok(damagedShapeMessage(file, kDayFileShape));
        else if (!bytes) couldNotCopy(file);
        return bytes;
    }

    // A save's outcome: true when saved; a failed write is told, any other
    // outcome has had its box. The run stops on either.
    // Not saved for another reason, its box shown: a day gone beside the
    // copy its save kept of saving is named all the same.
    bool saved(const SharedSaveOutcome& out, const std::string& file, std::string_view saving = {}) {
        if (out) {
            wrote(file);
            return true;
        }
        if (out.status == SharedSaveOutcome::Status::Failed || !keptCopyOf(file, out.failure, saving).empty())
            couldNotCopy(file, out.failure, saving);
        return false;
    }

    // The TO day replaced whole by the FROM day, as a save of the day: once
    // no other station's save of it is under way. Against the TO day as it
    // stood when the copy began: a line another station saved meanwhile
    // stays where the copy leaves the line as it was, and is asked about
    // where the copy changes it too.
    bool copyWholeDay(const std::string& fromFile, const std::string& toFile, const std::string& setText) {
        // A day copied onto itself stays as it is.
        if (sameDayFile(fromFile, toFile)) return true;
        auto fromBytes = dayBytes(fromFile, setText);
        if (!fromBytes) return false;
        kept_.tellBesideMissing(toFile, fromFile, dlg_);
        return queue(dayCopySave(toFile, templateOf(setText), std::move(*fromBytes), atStart_.had(toFile)));
    }

    // The set's template, looked for once in the run.
    const std::string& templateOf(const std::string& setText) {
        auto it = templates_.find(setText);
        if (it == templates_.end()) it = templates_.emplace(setText, findTemplate(st_, st_.MenuFac, setText)).first;
        return it->second;
    }

    // A day's save held to be made with the others of the run (a few
    // hundred together, in their order); false when a save of the held
    // days stopped the run.
    bool queue(SharedSave save) {
        pendingPaths_.insert(upper(save.stationPath));
        pending_.push_back(std::move(save));
        return pending_.size() < kSaveTogether || savePending();
    }

    // The held days saved in their order, with one flush: none after the
    // first not saved. False when one was not (its box has been shown).
    bool savePending() {
        if (pending_.empty()) return true;
        const std::vector<SharedSaveOutcome> outs = saveSharedBatch(pending_, dlg_, BatchOrder::StopAtFirstNotSaved);
        bool all = true;
        for (std::size_t i = 0; i < outs.size() && all; ++i)
            all = saved(outs[i], pending_[i].stationPath, pending_[i].mine);
        pending_.clear();
        pendingPaths_.clear();
        return all;
    }

    // The TO day as it stands, or, when it has no file yet, made from its
    // set's template as every new day is, so no line is ever written into a
    // new, short file.
    std::optional<std::string> toDayBytes(const std::string& toFile, const std::string& setText) {
        if (!fileExists(toFile)) {
            if (!savePending()) return std::nullopt;
            const std::string& tmpl = templateOf(setText);
            if (tmpl.empty()) {
                dlg_.ok(shownText(templateCandidates(st_, st_.MenuFac, setText).back()) + kNotFoundSuffix);
                return std::nullopt;
            }
            const SharedSaveOutcome made = mkday(toFile, tmpl, dlg_);
            if (!dayMade(made)) {
                if (made.status == SharedSaveOutcome::Status::Failed) couldNotCopy(toFile, made.failure);
                return std::nullopt;
            }
        }
        return dayBytes(toFile, setText);
    }

    // Both days are read before either is written, and both are saved as one
    // step (saveBoth): a failed exchange leaves both as they were.
    bool exchangeWholeDays(const std::string& fromFile, const std::string& toFile, const std::string& setText) {
        if (sameDayFile(fromFile, toFile)) return true;
        auto fromBytes = dayBytes(fromFile, setText);
        if (!fromBytes) return false;
        auto toBytes = toDayBytes(toFile, setText);
        if (!toBytes) return false;
        return saveBoth(fromFile, *toBytes, *fromBytes, toFile, *fromBytes, *toBytes, setText);
    }

    // Saves newFrom over fromFile and newTo over toFile, each as a save of
    // its day (the lines another station saved meanwhile stay, or are asked
    // about), together: both lock files taken, both days looked at, both new
    // files written and flushed, then renamed back to back. A station that
    // stops in between leaves at most the gap of the second rename, which the
    // next switch or start finds and says (tellUnfinishedSwitches).
    bool saveBoth(const std::string& fromFile, const std::string& newFrom, const std::string& oldFrom,
                  const std::string& toFile, const std::string& newTo, const std::string& oldTo,
                  const std::string& setText) {
        // The days held before the pair are saved first, in their order.
        if (!savePending()) return false;
        const std::vector<SharedSave> both{daySave(toFile, oldTo, newTo, templateOf(setText)),
                                           daySave(fromFile, oldFrom, newFrom, templateOf(setText))};
        const std::vector<SharedSaveOutcome> outs = saveSharedTogether(both, dlg_);
        bool all = true;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            if (outs[i]) {
                wrote(both[i].stationPath);
                continue;
            }
            all = false;
            if (outs[i].status == SharedSaveOutcome::Status::Failed)
                couldNotCopy(both[i].stationPath, outs[i].failure, both[i].mine);
        }
        return all;
    }

    // The new TO line from the old FROM and TO lines (and with an exchange
    // the new FROM line from the old TO and FROM lines): the whole line but
    // its own first columns with diet columns 1-7, else the 29-character
    // field of each diet column of the range.
    std::string moved(const std::string& source, const std::string& target) const {
        std::string out = target;
        if (r_.column1 == 1 && r_.column2 == kDietColumns) {
            out.replace(kLineOwnColumns, std::string::npos, source, kLineOwnColumns, std::string::npos);
        } else {
            for (int c = r_.column1; c <= r_.column2; ++c)
                out.replace(dietFieldOffset(c), kDietFieldWidth, source, dietFieldOffset(c), kDietFieldWidth);
        }
        return out;
    }

    bool copyLines(const std::string& fromFile, const std::string& toFile, const std::string& setText) {
        auto fromBytes = dayBytes(fromFile, setText);
        if (!fromBytes) return false;
        const bool oneFile = sameDayFile(fromFile, toFile);
        std::optional<std::string> toBytes = oneFile ? fromBytes : toDayBytes(toFile, setText);
        if (!toBytes) return false;
        const bool exchange = st_.SwitchMode == 1;

        // Every line the pair moves is read before any is written, so FROM
        // and TO ranges that overlap in one file never smear. No TO line
        // past 129 is written: the day keeps its 130 lines and line 130.
        struct Move {
            int P, Q;
            std::string fromLine, toLine;
        };
        std::vector<Move> moves;
        for (int P = r_.fromLine1; P <= r_.fromLine2; ++P) {
            const int Q = r_.toLine1 + (P - r_.fromLine1);
            if (Q > kLastCopyLine) break;
            moves.push_back({P, Q, menuRecord(*fromBytes, P), menuRecord(*toBytes, Q)});
        }

        std::string newFrom = *fromBytes;
        std::string& newTo = oneFile ? newFrom : *toBytes;
        const std::string oldTo = oneFile ? std::string() : newTo;
        for (const auto& m : moves) {
            putMenuRecord(newTo, m.Q, moved(m.fromLine, m.toLine));
            if (exchange) putMenuRecord(newFrom, m.P, moved(m.toLine, m.fromLine));
        }

        if (oneFile || !exchange) {
            const std::string& file = oneFile ? fromFile : toFile;
            const std::string& before = oneFile ? *fromBytes : oldTo;
            if (newTo == before) return true;
            return queue(daySave(file, before, newTo, templateOf(setText)));
        }
        return saveBoth(fromFile, newFrom, *fromBytes, toFile, newTo, oldTo, setText);
    }

    MenuState& st_;
    Dialogs& dlg_;
    const CopyRange& r_;
    std::vector<SharedSave> pending_;
    std::set<std::string> pendingPaths_;
    std::map<std::string, std::string> templates_;
    KeptCopiesListed kept_;  // each TO folder listed again only once it has changed
    FilesAtStart atStart_;   // the TO days there as the run began
    CopyCaption& caption_;
    CopyRunOutcome& out_;
};

// "Day 7" or "Days 1-10".
std::string daysText(int first, int last) {
    if (first == last) return "Day " + std::to_string(first);
    return "Days " + std::to_string(first) + "-" + std::to_string(last);
}

std::string linesText(int first, int last) {
    if (first == last) return "Line " + std::to_string(first);
    return "Lines " + std::to_string(first) + "-" + std::to_string(last);
}

// The last TO line a pair writes: as many lines as the FROM range, none past 129.
int lastLineWritten(const CopyRange& r) {
    return std::min(kLastCopyLine, r.toLine1 + (r.fromLine2 - r.fromLine1));
}

// Two line ranges of one day file that share lines cannot each take the
// other's old lines: a shared line would have to stand in two places, and
// some of the day's lines would end up nowhere. Such an exchange is refused
// before anything is written. Ranges that begin on the same line exchange
// each line with itself and are left to run.
std::optional<std::string> overlapRefusal(const MenuState& st, const CopyRange& r) {
    if (st.SwitchMode != 1 || r.kind == CopyKind::OneToManyDays) return std::nullopt;
    if (r.kind == CopyKind::RangeCopy && r.wholeDay) return std::nullopt;  // whole files change places
    const bool oneDay = r.kind == CopyKind::RangeCopy ? r.toDay1 == r.fromDay1
                                                      : r.fromDay1 >= r.toDay1 && r.fromDay1 <= r.toDay2;
    if (!oneDay || r.fromLine1 == r.toLine1) return std::nullopt;
    const int toLast = lastLineWritten(r);
    if (r.toLine1 > r.fromLine2 || toLast < r.fromLine1) return std::nullopt;
    return " " + linesText(r.fromLine1, r.fromLine2) + " and " + linesText(r.toLine1, toLast) +
           " of Menu Day " + std::to_string(r.fromDay1) +
           " Overlap: They Cannot Be Switched.  Nothing Was Switched.";
}

// Menu days end at 999: a range copy whose TO days would run past it says
// how many FROM days have no TO day, and asks whether the others are to be
// copied (or switched). Empty when every FROM day has its TO day.
std::string pastLastDayQuestion(const MenuState& st, const CopyRange& r) {
    if (r.kind != CopyKind::RangeCopy) return {};
    const int total = r.fromDay2 - r.fromDay1 + 1;
    const int fit = kLastDay - r.toDay1 + 1;
    if (total <= fit) return {};
    const int without = total - fit;
    const int lastFitting = r.fromDay1 + fit - 1;
    std::string q = " " + std::to_string(without) + " of the " + std::to_string(total) + " FROM Days " +
                    (without == 1 ? "Has" : "Have") + " No TO Day (Menu Days End at 999): " +
                    daysText(lastFitting + 1, r.fromDay2) + ".\r\n";
    q += st.SwitchMode == 1 ? " Switch " + daysText(r.fromDay1, lastFitting) + " with "
                            : " Copy " + daysText(r.fromDay1, lastFitting) + " to ";
    q += daysText(r.toDay1, kLastDay) + " Only ?";
    return q;
}

}  // namespace

std::optional<CopyRange> readCopyBoxes(const Form3Boxes& b) {
    CopyRange r;
    r.fromDay1 = boxValue(b.Text1, 1, kLastDay, 0);
    if (r.fromDay1 == 0) return std::nullopt;
    r.fromDay2 = boxValue(b.Text2, r.fromDay1, kLastDay, r.fromDay1);
    r.fromLine1 = boxValue(b.Text3, 1, kLastCopyLine, 1);
    r.fromLine2 = boxValue(b.Text4, r.fromLine1, kLastCopyLine, r.fromLine1);
    r.column1 = boxValue(b.Text9, 1, kDietColumns, 1);
    r.column2 = boxValue(b.Text10, r.column1, kDietColumns, kDietColumns);
    r.set1 = boxValue(b.Text11, 1, kMenuSets, 1);
    // The last set falls back to 3, whatever the first set is.
    r.set2 = boxValue(b.Text12, r.set1, kMenuSets, 3);
    r.toDay1 = boxValue(b.Text5, 1, kLastDay, 0);
    if (r.toDay1 == 0) return std::nullopt;
    r.toDay2 = boxValue(b.Text6, r.toDay1, kLastDay, r.toDay1);
    r.toLine1 = boxValue(b.Text7, 1, kLastCopyLine, r.fromLine1);
    r.toLine2 = boxValue(b.Text8, r.toLine1, kLastCopyLine, r.fromLine2);

    r.wholeDay = r.fromLine1 == 1 && r.fromLine2 == kLastCopyLine && r.toLine1 == 1 &&
                 r.toLine2 == kLastCopyLine && r.column1 == 1 && r.column2 == kDietColumns;
    const bool oneToMany = r.fromDay1 == r.fromDay2 && r.toDay1 < r.toDay2;
    r.kind = !oneToMany ? CopyKind::RangeCopy
             : r.wholeDay ? CopyKind::OneToManyDays
                          : CopyKind::OneToManyLines;
    return r;
}

void copyWindowOpened(MenuState& st, MenuHost& host) {
    st.SwitchMode = 0;
    storeBoxes(st, host);
    st.Dirty = 1;
    // Only what changed is written. Should that fail (reported), each run
    // tries again first and copies nothing until the grid is on file.
    (void)saveDay(st, host);
}

CopyRunOutcome copyRun(MenuState& st, MenuHost& host, const Form3Boxes& boxes, CopyCaption& caption) {
    CopyRunOutcome out;
    const std::optional<CopyRange> range = readCopyBoxes(boxes);
    if (!range) {
        st.SwitchMode = 0;
        return out;
    }
    // What the run would lose or leave out is said before anything is
    // written, the grid's own save included.
    Dialogs& dlg = host.dialogs();
    if (const auto refusal = overlapRefusal(st, *range)) {
        dlg.ok(*refusal, kSwitchLinesTitle);
        st.SwitchMode = 0;
        return out;
    }
    if (const std::string q = pastLastDayQuestion(st, *range);
        !q.empty() && !dlg.yes(q, st.SwitchMode == 1 ? kSwitchDaysTitle : kCopyDaysTitle)) {
        st.SwitchMode = 0;
        return out;
    }
    // What the grid holds reaches its file first: the run may copy from that
    // day, and the grid loads again afterwards from what the run wrote.
    if (!saveDay(st, host)) {
        st.SwitchMode = 0;
        return out;
    }
    out.kind = range->kind;
    // A switch cut short between its renames (a station stopped there) is
    // said before another is made.
    if (st.SwitchMode == 1)
        tellUnfinishedSwitches(dayFilePath(st, st.MenuFac, std::to_string(range->fromDay1), "1", 0), dlg);
    const std::string kept = caption.text();
    CopyRun run(st, host.dialogs(), *range, caption, out);
    out.ending = run.run() ? CopyRunOutcome::Ending::Finished : CopyRunOutcome::Ending::Stopped;
    caption.show(kept);
    st.SwitchMode = 0;
    if (out.wroteGridDay && !out.endsWithCommand11()) loadDay(st, host);
    return out;
}

void copyWindowClosed(MenuState& st, MenuHost& host) {
    if (!saveDay(st, host)) return;
    loadDay(st, host);
}

}  // namespace ltc::menu
