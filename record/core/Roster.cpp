#include "record/core/Roster.h"

#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"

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

RosterWrite writeRosterRecord(RecordState& s, RecordHost& host,
                              const std::function<void(std::string&)>& change, RosterCopy copy) {
    const int rosRec = s.setup.RosRec;
    if (rosRec < 1) return RosterWrite::NoPosition;
    const std::string path = rosterPath(s);
    if (!stationFileExists(path)) return RosterWrite::NoRoster;
    auto roster = RecordFile::openReadWrite(path, kRosterRecordLength);
    if (!roster) {
        tellOnce(s, host, "roster cannot be written " + path, path + " cannot be written.");
        return RosterWrite::Failed;
    }
    // A roster is the admission program's: this station never adds a position.
    if (roster->recordCount() < rosRec) return RosterWrite::NoRecord;
    std::string rec = roster->read(rosRec);
    // The position names the resident; a position left over from another
    // resident must not take this one's status and alerts.
    const std::string id = rosterResidentId(rec);
    if (roster->readFailed() || trimRight(s.ResId()).empty() || id != s.ResId()) {
        tellOnce(s, host, "roster of another resident " + s.ResId(),
                 path + " record " + numberText(long(rosRec)) + " does not belong to " + s.ResId() +
                     "; the roster was not updated.");
        return RosterWrite::NotTheResident;
    }
    change(rec);
    if (!roster->write(rosRec, rec)) {
        tellOnce(s, host, "roster cannot be written " + path, path + " cannot be written.");
        return RosterWrite::Failed;
    }
    roster.reset();

    if (copy == RosterCopy::Also) {
        const std::string copyPath = rosterCopyPath(s);
        if (!samePath(copyPath, path) && stationFileExists(copyPath)) {
            auto second = RecordFile::openReadWrite(copyPath, kRosterRecordLength);
            // The copy mirrors the main roster record for record; it too is never extended.
            if (second && second->recordCount() >= rosRec) {
                if (!second->write(rosRec, rec))
                    tellOnce(s, host, "roster cannot be written " + copyPath, copyPath + " cannot be written.");
            } else if (!second) {
                tellOnce(s, host, "roster cannot be written " + copyPath, copyPath + " cannot be written.");
            }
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

}  // namespace ltc::record
