#pragma once
// The RAP settings: the begin and end RAP numbers and the RAP type kept in
// the facility's settings file getrap (record 1 of 100 characters), and the
// request file winrap (record 1 of 10 characters) that the RAP program reads
// when it is to assemble and print. Neither record has a line end; what a new
// file holds beyond the fields is blanks.
#include <string>

#include "platform/core/Dialogs.h"
#include "platform/core/share/SharedSave.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr int kGetrapRecord = 100;
inline constexpr int kWinrapRecord = 10;
inline constexpr const char* kRapNumbersRefused = "Begin/End Raps must be numbers from 0 to 99.";
inline constexpr const char* kRapTypeRefused = "Rap Type must be a digit.";

// Text1, Text2, Text3 of the dialog.
struct RapBoxes {
    std::string begin, end, type;
    std::string read;  // getrap's record as GetRap read it: what PutGr finds unchanged stays another station's
};

std::string getrapPath(const RecordState& s);
std::string winrapPath(const RecordState& s);

// GetRap: the boxes from getrap; without the file the begin and end boxes
// are emptied and the type box keeps its text.
void GetRap(const RecordState& s, RapBoxes& boxes);
// PutGr: the boxes into getrap (created when missing): two, two and one
// characters as typed; an empty type box leaves character 5 as it was.
// Saved as a shared save of record 1; Failed when the file cannot be opened
// or written, Kept when a box has said why it was not saved.
SharedSaveOutcome PutGr(const RecordState& s, const RapBoxes& boxes, Dialogs& dialogs);

// Which box a request for assembly refuses, and why.
enum class RapBox { None, Begin, End, Type };
struct RapRefusal {
    RapBox box = RapBox::None;
    const char* message = nullptr;
    explicit operator bool() const { return box != RapBox::None; }
};
// A number box needs a digit and may hold only digits, blanks and one
// point; the type box a digit or nothing.
RapRefusal checkRapBoxes(const RapBoxes& boxes);
// Characters 1-5 of winrap: the numbers read, rounded half to even, as their
// first two digits; the type's first digit.
std::string winrapFields(const RapBoxes& boxes);
// Writes those into record 1 of winrap (created when missing), characters
// 6-10 as read; saved and failing as PutGr.
SharedSaveOutcome writeWinrap(const RecordState& s, const RapBoxes& boxes, Dialogs& dialogs);

}  // namespace ltc::record
