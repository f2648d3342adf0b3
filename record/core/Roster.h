#pragma once
// The unit roster: one record of 122 characters per bed position, holding the
// resident id and the status and alert fields the sibling programs read. The
// station writes only the current resident's own record, never creates a
// roster or adds a record to one, and keeps the copy on the resident data
// drive in step with the main roster.
#include <functional>
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

constexpr int kRosterRecordLength = 122;

// <slot 40>\sfl<UnitNo>.<FacCode>
std::string rosterPath(const RecordState& s);
// The same path on the drive of slot 2.
std::string rosterCopyPath(const RecordState& s);

// The resident id of a roster record: columns 33-39, cut before the first
// blank that does not lead; seven blanks are an empty position.
std::string rosterResidentId(const std::string& rosterRecord);

enum class RosterWrite {
    Written,         // the main roster (and the copy, where asked and present) took the record
    NoPosition,      // RosRec below 1: the resident has no roster record
    NoRoster,        // the roster file is not there
    NoRecord,        // the roster is shorter than RosRec
    NotTheResident,  // the record belongs to someone else: the box has said so
    Failed,          // the write could not be made: the box has said so
};

enum class RosterCopy { Also, MainOnly };

// The one writer of the current resident's roster record: reads record RosRec
// of the unit roster, and only when it exists and its id is ResId lets change
// alter it and writes it back. With RosterCopy::Also the copy on slot 2's
// drive then takes the whole changed record in the same position, when that
// file holds it. A record of another resident is left alone and said once
// per resident and run.
RosterWrite writeRosterRecord(RecordState& s, RecordHost& host,
                              const std::function<void(std::string& rosterRecord)>& change,
                              RosterCopy copy = RosterCopy::Also);

// Copies the status and alert fields of line 4 of the editor's text into the
// current resident's roster record and its copy: line 4 columns 43-45 to
// 88-90, 49-51 to 92-94, 55-57 to 96-98, 63 to 8 and 65-70 to 81-86.
RosterWrite UPDRos(RecordState& s, RecordHost& host);

}  // namespace ltc::record
