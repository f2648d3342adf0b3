#pragma once
// Records written into a file that other stations share: never in place. The
// records are changed in memory and saved together, as one shared save, under
// the file's save lock file: each record written goes over the record as the
// file holds it at the save's look, and every other record stays as the look
// found it, so a save another station made meanwhile keeps its records, and
// one under way is waited for rather than written over.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Dialogs.h"
#include "platform/core/RecordFile.h"
#include "platform/core/share/SharedSave.h"

namespace ltc {

class RecordWrites {
public:
    // The file's records as it holds them now, brought to shape in memory
    // where its line ends are off (loadRecordText). Nothing when it is not
    // there (with create, a missing file in an existing folder is one of no
    // records yet), is not a plain file, may not be changed by this station,
    // cannot be read, or is damaged (shapeDamaged).
    static std::optional<RecordWrites> open(std::string_view stationPath, const RecordShape& shape,
                                            bool create = false);
    // Records of recordLength whose number is not fixed.
    static std::optional<RecordWrites> open(std::string_view stationPath, int recordLength, bool create = false);

    // Record n as read, or as last written here; a record (partly) past the
    // end reads as blanks.
    std::string read(long n) const;
    // Record n, padded with blanks or cut to the record length; a gap before
    // it is filled with blanks. Nothing reaches the file before save.
    void write(long n, std::string_view record);
    long recordCount() const;
    // This station's copy of record n as it last read or stored it, in
    // place of the file's record as open read it: a column written that
    // still holds that copy's text is no change of this station's, and the
    // save leaves it as the file holds it (another station's setting).
    void readAs(long n, std::string_view record);
    // Whether a record written differs from the file as it was read.
    bool changed() const;

    // The one save of every record written: the columns this station changed
    // in a record go over that record as the file holds it at the look, its
    // other columns and every other record stay as they stand then. A file
    // found out of shape at the look is brought to shape; a damaged one is
    // asked about. Nothing is saved (Saved at once) when no record changed.
    // A save not made is Kept (a box has said why) or Failed (for the
    // writer's own box).
    SharedSaveOutcome save(Dialogs& dialogs) const;
    // The same save to be made by the caller, who adds what its file needs
    // (hooks, texts).
    SharedSave sharedSave() const;

    const std::string& stationPath() const { return path_; }

private:
    RecordWrites() = default;
    std::string path_;
    RecordShape shape_;
    bool there_ = false;
    // The records as read, and as this session leaves them.
    std::shared_ptr<const std::string> read_;
    std::string records_;
    // Record number -> the record as last written.
    std::map<long, std::string> written_;
};

}  // namespace ltc
