#pragma once
// A facility's reference list read by record: the formula list, the lab
// ranges, the weight charts, the food categories, the pick lists, the unit
// rosters, the comment files and the station setup file. They are written by
// installers and by the suite's sibling programs, and every reader takes
// record n at (n - 1) x its length, so a list is read only in shape: as it
// stands when every record ends in CR LF at its boundary; brought to shape
// for this reading only when merely its line ends are off (LF or CR alone, a
// last line without its end), never written back; refused as damaged when a
// line is longer or shorter than the format's, since its fields would no
// longer stand in their columns. At most the records the format holds are
// read, however long the file.
#include <string>
#include <string_view>

#include "platform/core/RecordFile.h"

namespace ltc {

struct ReferenceList {
    enum class Status {
        Missing,  // no such file, or it cannot be read
        Read,
        Damaged,  // a line out of shape: badLine
        // The file is there and holds no record (no byte, or only the end
        // mark of an old copy). An installed list is never meant to be
        // empty: its reader says so and goes on as for a missing list.
        Empty,
    };
    Status status = Status::Missing;
    // Read: whole records of the format's length, each ending in CR LF, at
    // most the format's number.
    std::string bytes;
    // Read: the bytes are the file's own (false: its line ends were mended
    // for this reading). A record written into the file by offset is safe
    // only when they are.
    bool asStored = false;
    // Damaged: the first line out of shape, 1-based; Read but not as stored:
    // the first line whose line end is off.
    int badLine = 0;
    int width = 0;      // characters of a record without its CR LF
    bool longer = false;  // the file holds more than the records read

    explicit operator bool() const { return status == Status::Read; }
    long records() const;
    // Record n (1-based) with its CR LF; blanks past the last record, as a
    // record read past the end of a file.
    std::string record(long n) const;
};

// The list at the station path, records of recordLength bytes (CR LF
// included), at most most of them.
ReferenceList readReferenceList(std::string_view stationPath, int recordLength, int most);

// "<path> is damaged: line <n> is not <width> characters and CR LF." with the
// path's control bytes shown as blanks.
std::string damagedListMessage(std::string_view stationPath, const ReferenceList& list);

// "<path> is empty." with the path's control bytes shown as blanks.
std::string emptyListMessage(std::string_view stationPath);

}  // namespace ltc
