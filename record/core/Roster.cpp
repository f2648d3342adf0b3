#include "record/core/Roster.h"

#include <algorithm>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/Sections.h"
#include "record/core/StationContext.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc::record {

namespace {

// A box that would come at every save says its piece once.
void tellOnce(RecordState& s, RecordHost& host, const std::string& key, const std::string& text) {
    if (!s.ToldOnce.insert(key).second) return;
    host.dialogs().ok(text);
}

bool samePath(const std::string& a, const std::string& b) { return sameNameIgnoringCase(a, b); }

}  // namespace

std::string rosterPath(const RecordState& s) {
    return s.slot(40) + "\\sfl" + numberText(long(s.setup.UnitNo)) + "." + s.FacCode();
}

std::string rosterCopyPath(const RecordState& s) {
    std::string path = rosterPath(s);
    const std::string& data = s.slot(2);
    if (!path.empty() && !data.empty()) path[0] = data[0];
    return path;
}

std::string rosterResidentId(const std::string& rosterRecord) {
    return cutBeforeBlank(field(rosterRecord, 33, 7), 2);
}

namespace {

// A roster holds no more positions than this; nothing past them is read.
constexpr int kMostPositions = 999;

void tellCannotWrite(RecordState& s, RecordHost& host, const std::string& path, const Result& failure = Result::success()) {
    tellOnce(s, host, "roster cannot be written " + path, failedSaveText(shownText(path) + " cannot be written.", failure));
}

// An empty roster is said once a run, by the save and the switch alike; it
// is then passed over as a missing one is.
void tellEmpty(RecordState& s, RecordHost& host, const std::string& path) {
    tellOnce(s, host, "roster empty " + path, emptyListMessage(path));
}

// The roster as it stands, for a record written into it by offset: only a
// file whose records already end in CR LF at their boundaries, since a record
// written into one whose line ends are off would land across lines. Any
// other is said once and left as it is: it is the admission program's.
// empty, when given, tells an empty roster (said, and nothing returned).
std::optional<ReferenceList> rosterToWrite(RecordState& s, RecordHost& host, const std::string& path,
                                           bool* empty = nullptr) {
    const ReferenceList list = readReferenceList(path, kRosterRecordLength, kMostPositions);
    if (list && list.asStored && !list.longer) return list;
    if (empty) *empty = list.status == ReferenceList::Status::Empty;
    if (list.status == ReferenceList::Status::Empty)
        tellEmpty(s, host, path);
    else if (list.status == ReferenceList::Status::Missing)
        tellCannotWrite(s, host, path);
    else if (!list || !list.asStored)
        tellOnce(s, host, "roster damaged " + path, damagedListMessage(path, list) + "  The roster was not updated.");
    else
        tellOnce(s, host, "roster damaged " + path,
                 shownText(path) + " holds more than " + numberText(long(kMostPositions)) +
                     " positions; the roster was not updated.");
    return std::nullopt;
}

}  // namespace

RosterWrite writeRosterRecord(RecordState& s, RecordHost& host,
                              const std::function<void(std::string&)>& change, RosterCopy copy) {
    // The position is checked before any file is touched: one the roster
    // cannot hold is no position at all.
    const int rosRec = s.setup.RosRec;
    if (rosRec < 1 || rosRec > kMostPositions) return RosterWrite::NoPosition;
    const std::string path = rosterPath(s);
    if (!stationFileExists(path)) return RosterWrite::NoRoster;
    bool empty = false;
    const std::optional<ReferenceList> roster = rosterToWrite(s, host, path, &empty);
    if (!roster) return empty ? RosterWrite::NoRoster : RosterWrite::Failed;
    // A roster is the admission program's: this station never adds a position.
    if (roster->records() < rosRec) return RosterWrite::NoRecord;
    std::string rec = roster->record(rosRec);
    // The position names the resident; a position left over from another
    // resident must not take this one's status and alerts.
    const std::string id = rosterResidentId(rec);
    if (trimRight(s.ResId()).empty() || id != s.ResId()) {
        tellOnce(s, host, "roster of another resident " + s.ResId(),
                 shownText(path) + " record " + numberText(long(rosRec)) + " does not belong to " +
                     shownText(s.ResId()) + "; the roster was not updated.");
        return RosterWrite::NotTheResident;
    }
    change(rec);
    // The record saved as a save of that record alone, under the roster's save
    // lock file: the positions other stations saved meanwhile stay theirs. A
    // record that the change leaves as it is costs no save.
    const RecordShape shape{kRosterRecordLength, kMostPositions, false};
    auto saveInto = [&](const std::string& rosterFile) {
        auto file = RecordWrites::open(rosterFile, shape);
        if (!file) {
            tellCannotWrite(s, host, rosterFile);
            return false;
        }
        file->write(rosRec, rec);
        const SharedSaveOutcome out = file->save(host.dialogs());
        // A save not made whose box has said why is not said again.
        if (out.status == SharedSaveOutcome::Status::Failed) tellCannotWrite(s, host, rosterFile, out.failure);
        return bool(out);
    };
    if (!saveInto(path)) return RosterWrite::Failed;

    if (copy == RosterCopy::Also) {
        const std::string copyPath = rosterCopyPath(s);
        if (!samePath(copyPath, path) && stationFileExists(copyPath)) {
            // The copy mirrors the main roster record for record; it too is never extended.
            if (const auto second = rosterToWrite(s, host, copyPath); second && second->records() >= rosRec)
                (void)saveInto(copyPath);
        }
    }
    return RosterWrite::Written;
}

RosterWrite UPDRos(RecordState& s, RecordHost& host) {
    const std::string line4 = recordLine(host.editorText(), 4);
    return writeRosterRecord(s, host, [&line4](std::string& rec) {
        setField(rec, 88, 3, field(line4, 43, 3));
        setField(rec, 92, 3, field(line4, 49, 3));
        setField(rec, 96, 3, field(line4, 55, 3));
        setField(rec, 8, 1, field(line4, 63, 1));
        setField(rec, 81, 6, field(line4, 65, 6));
    });
}

// ---- moving to the previous or next resident ----

namespace {

// The jump of the section command, which places the caret and takes the
// focus; false when there is none to run.
bool runSectionCommand(RecordState& s, RecordHost& host, const std::string& caption) {
    using Command = void (*)(RecordState&, RecordHost&);
    static const std::pair<const char*, Command> kCommands[] = {
        {"F9=Likes", Command9_Click},  {"F2=Wgts", Command2_Click},    {"F4=Labs", Command4_Click},
        {"F5=Skin", Command5_Click},   {"F10=Meals", Command10_Click}, {"F8=Restrv", Command8_Click},
        {"F11=Vital", Command17_Click},
    };
    for (const auto& [name, command] : kCommands) {
        if (caption != name) continue;
        command(s, host);
        // The switch loaded the record with the editor hidden; the fixed
        // jumps only move the caret.
        host.setEditorHidden(false);
        host.showWindow();
        return true;
    }
    return false;
}

// The roster position handed over to the other programs has two columns.
constexpr int kLastHandedPosition = 99;

}  // namespace

std::string sectionCommandAfterSwitch(long l) {
    if (l >= 50 && l <= 70) return "F9=Likes";
    if (l >= 72 && l <= 126) return "F2=Wgts";
    if (l >= 130 && l <= 150) return "F4=Labs";
    if (l >= 264 && l <= 330) return "F5=Skin";
    if (l >= 598 && l <= 724) return "F10=Meals";
    if (l >= 257 && l <= 261) return "F8=Restrv";
    if (l >= 333 && l <= 394) return "F11=Vital";
    return {};
}

std::string residentRecordPath(const RecordState& s, const std::string& id) {
    return s.slot(2) + "\\data" + s.FacCode() + "\\" + id + ".~" + s.FacCode();
}

NextresOutcome nextres(RecordState& s, RecordHost& host) {
    const int direction = s.LoadState == kPreviousResident ? -1 : 1;
    const int unit = s.setup.UnitNo;
    if (unit < 1 || unit >= int(s.setup.UnitLast.size())) return NextresOutcome::NoOther;
    const std::string path = rosterPath(s);
    const int last = std::min(s.setup.UnitLast[std::size_t(unit)], kLastHandedPosition);
    // Positions read across slipped lines would name the wrong residents.
    const ReferenceList roster = readReferenceList(path, kRosterRecordLength, last < 1 ? 1 : last);
    if (roster.status == ReferenceList::Status::Damaged)
        tellOnce(s, host, "roster damaged " + path, damagedListMessage(path, roster));
    if (roster.status == ReferenceList::Status::Empty) tellEmpty(s, host, path);
    if (!roster) return NextresOutcome::NoOther;
    const long positions = roster.records();

    std::string id;
    int found = 0;
    for (int candidate = s.setup.RosRec + direction; candidate >= 1 && candidate <= last; candidate += direction) {
        if (candidate > positions) continue;  // past the roster's end: an empty position
        const std::string rec = roster.record(candidate);
        if (field(rec, 33, 7) == "       ") continue;
        id = rosterResidentId(rec);
        // A resident without a record file cannot be opened: passed over.
        if (!stationFileExists(residentRecordPath(s, id))) continue;
        found = candidate;
        break;
    }
    if (found == 0) return NextresOutcome::NoOther;

    if (const SharedSaveOutcome handed = writeResidentHandover(s.setup, found, id, host.dialogs()); !handed) {
        if (handed.status == SharedSaveOutcome::Status::Failed)
            host.dialogs().ok(failedSaveText(shownText(s.setup.setupPath) + " cannot be written.", handed.failure));
        return NextresOutcome::NotHanded;
    }
    // The resident left behind is free for other stations again.
    s.lock.release();
    if (setfac(s, host) == SetfacOutcome::End) return NextresOutcome::End;

    host.setEditorHidden(true);
    s.NoCaret = kNoCaret;
    s.LoadState = kLoadFromDisk;
    const LoadOutcome loaded = LoadRec(s, host);
    s.NoCaret = 0;
    if (loaded == LoadOutcome::End) return NextresOutcome::End;

    s.CurLine = s.SavLine;
    const std::string command = sectionCommandAfterSwitch(s.SavLine);
    if (!command.empty() && runSectionCommand(s, host, command)) return NextresOutcome::InSection;
    return NextresOutcome::Switched;
}

SwitchOutcome residentSwitch(RecordState& s, RecordHost& host, int direction) {
    s.SavLine = host.selStart() / kLineLength + 1;
    switch (SaveRec(s, host)) {
    case SaveOutcome::Quit: return SwitchOutcome::End;
    case SaveOutcome::Kept: return SwitchOutcome::Done;  // the resident stays, with the edits
    default: break;
    }
    s.LoadState = direction < 0 ? kPreviousResident : kNextResident;
    const NextresOutcome moved = nextres(s, host);
    if (moved == NextresOutcome::End) return SwitchOutcome::End;
    // A section command has put the caret into the new record's section; a
    // second load from disk would throw its entry date away and put the caret
    // back where it stood in the old record.
    if (moved == NextresOutcome::InSection) return SwitchOutcome::Done;
    s.LoadState = kLoadFromDisk;
    return LoadRec(s, host) == LoadOutcome::End ? SwitchOutcome::End : SwitchOutcome::Done;
}

}  // namespace ltc::record
