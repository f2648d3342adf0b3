#pragma once
// The last assessment dates: the ST, OT, PT, Hospice and Care Plan dates of
// record lines 36 and 37, read from the record editor into the dialog's five
// boxes and written back there when it closes. The dates are plain text,
// neither checked nor reformatted; sibling programs read them as typed.
#include <array>
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr int kDateBoxes = 5;
inline constexpr int kDateWidth = 8;

struct DateFieldPlace {
    int line, col;
};
// Text1 ... Text5: ST, OT, PT, Hospice, Care Plan.
inline constexpr DateFieldPlace kDateFields[kDateBoxes] = {{36, 56}, {37, 56}, {37, 36}, {36, 36}, {36, 10}};

using DateBoxes = std::array<std::string, kDateBoxes>;

class LastDates {
public:
    LastDates(RecordState& s, RecordHost& host) : s_(s), host_(host) {}

    // loadDt: the five fields as they stand, blanks included; empty boxes
    // when the editor's text does not reach line 37.
    DateBoxes loadDt();
    // SaveDt: each box, padded or cut to 8 characters, into the editor's text
    // of the moment; the record is marked changed when a field changed; the
    // caret back where it was at opening. Nothing is written when no fields
    // were read, when another resident is open now (a box says so) or while
    // the record is open for reading and printing only.
    void SaveDt(const DateBoxes& boxes);
    bool isOpen() const { return open_; }

private:
    RecordState& s_;
    RecordHost& host_;
    bool open_ = false;
    bool fieldsRead_ = false;
    int keptCaret_ = 0;
    std::string openedFor_;
};

}  // namespace ltc::record
