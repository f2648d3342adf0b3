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

// ---- moving to the previous or next resident of the unit ----

// The section command that takes the caret back into the section it was in
// before a switch, by that line: "F9=Likes", "F2=Wgts", "F4=Labs", "F5=Skin",
// "F10=Meals", "F8=Restrv", "F11=Vital"; empty for any other line.
std::string sectionCommandAfterSwitch(long savLine);

// The record file of a resident: <slot 2>\data<FacCode>\<id>.~<FacCode>.
std::string residentRecordPath(const RecordState& s, const std::string& id);

enum class NextresOutcome {
    Switched,   // the new resident is current and loaded; no section command placed the caret
    InSection,  // the same, and the section command has put the caret into its section
    NoOther,    // no one with a record in that direction: nothing changed
    NotHanded,  // the setup file could not take the new resident: the box has said so
    End,        // the new resident's record cannot be worked on: the program ends
};
// Finds the previous (LoadState -1) or next (+1) position of the unit roster
// holding a resident with a record file, hands that resident to every other
// program through setup record 1, reads the station setup again, loads the
// record without placing the caret and runs the section command by SavLine.
// Only roster records that exist count, positions above 99 are never taken,
// and a UnitNo outside the unit table has no other resident.
NextresOutcome nextres(RecordState& s, RecordHost& host);

enum class SwitchOutcome { Done, End };
// Ctrl+Left (direction -1) and Ctrl+Right (+1): the record saved, the switch,
// and the record of whoever is current then loaded. End: the save was given
// up or the record cannot be worked on, and the program ends at once.
SwitchOutcome residentSwitch(RecordState& s, RecordHost& host, int direction);

}  // namespace ltc::record
