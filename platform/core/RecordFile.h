#pragma once
// Fixed-width record files: record n (1-based) of length len starts at byte
// (n - 1) * len; the length counts the CR LF that ends each line. Whole-file
// loads, reads by record and the shape of a format.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace ltc {

// The layout of a file of fixed records. A text of lines (day files,
// worksheets) ends every record in CR LF; a settings file of records may
// leave a record without its line end, but a CR LF may stand only as the
// record's last two bytes and no other line end anywhere. records is how many
// the format has (0: not fixed).
struct RecordShape {
    int length = 0;           // bytes of a record, its CR LF included
    int records = 0;
    bool lineEndEvery = false;
};

// The first of lines 1..lines of bytes that is not width characters followed
// by CR LF, or 0 when all are. Bytes that end after whole lines (before lines
// is reached) read their missing lines as blanks and give 0; empty bytes give 1.
int checkRecordLines(std::string_view bytes, int width, int lines);

// Whether record writes at (n - 1) x length land on the records of bytes.
bool recordsInShape(std::string_view bytes, const RecordShape& shape);

// Bytes brought to shape the way a day is loaded: cut into lines at CR LF,
// LF or CR alone, each padded with blanks or cut to length - 2 and ended by
// CR LF. A text of lines gets exactly records lines, the missing ones taken
// from fill's lines (blank when it has none); a settings file keeps the lines
// it has, up to records. Only the lines the format has are looked at. A text
// of lines that holds no line end at all and is whole lines' widths (N x
// (length - 2) bytes) is cut at the width: its lines are all there.
std::string shapeRecords(std::string_view bytes, const RecordShape& shape, std::string_view fill = {});

// A text of lines that cannot be brought to shape: it holds no line end at
// all and is not whole lines of the width, up to the lines the format has, so
// where one line ends and the next begins is not known. Such a file is
// refused, never rebuilt; bytes that are in shape are never damaged.
bool shapeDamaged(std::string_view bytes, const RecordShape& shape);
// "<path> is damaged: it has no line ends and is not whole lines of <width>
// characters."
std::string damagedShapeMessage(std::string_view stationPath, const RecordShape& shape);

// The lines of bytes as shapeRecords cuts them, counted up to upTo.
int countLines(std::string_view bytes, int upTo);
// The same for a file of the shape (whole lines without line ends counted by
// their width).
int countLines(std::string_view bytes, const RecordShape& shape, int upTo);

// The most bytes of a file of this shape that are ever read: the size the
// format can have and a margin; the rest of a longer file is not there.
std::size_t readLimit(const RecordShape& shape);

// A file read by record number. Nothing writes a record of a station file
// in place: records are written through RecordWrites (RecordWrites.h), whose
// save is the shared save.
class RecordFile {
public:
    // An existing file, read only.
    static std::optional<RecordFile> openRead(std::string_view stationPath, int recordLength);

    // Record n; a record that lies (partly) past the end reads as blanks. A
    // read that fails also gives blanks and is remembered in readFailed.
    std::string read(long n) const;
    // True once a read could not be made (an I/O error, not the end of the
    // file): what was read then is not the file's.
    bool readFailed() const { return *readFailed_; }

    long recordCount() const;  // whole or partial records in the file
    long size() const;         // bytes
    int recordLength() const { return length_; }

private:
    struct Closer { void operator()(std::FILE* f) const { if (f) std::fclose(f); } };
    RecordFile(std::FILE* f, int len);
    std::shared_ptr<std::FILE> file_;
    std::shared_ptr<bool> readFailed_ = std::make_shared<bool>(false);
    int length_ = 0;
};

// At most limit bytes of the file from its start, or nothing when it does not
// exist or cannot be read. Every reader names its format's limit: a file is
// never taken whole only because it is there.
std::optional<std::string> loadFile(std::string_view stationPath, std::size_t limit);
// A file of records read for record writes in memory, brought to shape
// (shapeRecords with fill) when its line ends are not on its boundaries;
// saving the result whole then puts the file in shape. A text of lines comes
// back as exactly the lines its format has, so what is saved of it is a file
// of the format whatever the file held beyond them.
// fill is asked only when the file must be brought to shape; asStored, when
// given, receives the bytes as the file holds them (up to the read limit).
// Nothing when the file is missing, cannot be read or is damaged
// (shapeDamaged); damaged, when given, tells the last apart.
std::optional<std::string> loadRecordText(std::string_view stationPath, const RecordShape& shape,
                                          const std::function<std::string()>& fill = {},
                                          std::string* asStored = nullptr, bool* damaged = nullptr);

// A file of the suite's own read by record for reading only (a print, a
// page, a search, a look at the file): at most the records its format has.
// In shape it is taken as it stands; when only its line ends are off (LF or
// CR alone, lines a little short or long, a last line cut short, whole lines
// of the width without line ends) its lines are brought to shape for this
// reading, never written back; a file whose lines cannot be told apart
// (shapeDamaged) is refused with its message. No line is added: the lines a
// file has are the lines read, so a reader that stops at the file's end
// stops at the same line either way.
struct RecordRead {
    enum class Status {
        Missing,  // no such file, or it cannot be read
        Read,
        Damaged,  // message says why
    };
    Status status = Status::Missing;
    // Read: the file's bytes up to its format's records, as stored, or whole
    // records of the shape's length each ending in CR LF.
    std::string bytes;
    bool asStored = false;
    // Read: where in the file the records read end; a save of them keeps
    // the file's rest from here (saveFileHead).
    std::uint64_t end = 0;
    std::string message;  // Damaged: damagedShapeMessage

    explicit operator bool() const { return status == Status::Read; }
};
RecordRead readRecords(std::string_view stationPath, const RecordShape& shape);
// The same of bytes already read from the file at the station path (at most
// readLimit(shape) of them).
RecordRead recordsOf(std::string_view stationPath, std::string fileBytes, const RecordShape& shape);

// The first lines of a text file, as a window reads a file of which it holds
// no more than its format's lines: at most `lines` lines (each ended by CR
// LF, LF or CR alone, the last one perhaps by nothing) and at most limit
// bytes, as the file holds them. more tells whether the file goes on after
// them; a save that keeps the rest (saveFileHead) then leaves it as it was.
struct FileHead {
    std::string bytes;
    bool more = false;
};
std::optional<FileHead> loadFileHead(std::string_view stationPath, int lines, std::size_t limit);
// Where the first `lines` lines of bytes end (line ends as loadFileHead counts them).
std::size_t endOfLines(std::string_view bytes, int lines);

// A text file read piece by piece, from its start to its end (or until the
// reader returns false), in bounded memory; each piece goes to the reader in
// order. False when the file is missing or a read failed.
bool readFilePieces(std::string_view stationPath, const std::function<bool(std::string_view piece)>& reader);

// Record n of length bytes written into a file's bytes in memory: padded
// with blanks or cut to length, a gap before it filled with blanks.
void putRecord(std::string& bytes, long n, int length, std::string_view record);


bool fileExists(std::string_view stationPath);
// Whether this station may change the existing file: its permissions (and the
// file system) let this user write it. A file that no one may write counts as
// such for root too, so an installation's read-only file stays as it is.
bool stationMayWrite(std::string_view stationPath);
// Whether this station may save the file whole at the station path, as a
// whole-file save does it (a new file made beside it and renamed over it):
// the file, where it is there, passes stationMayWrite, and its folder lets
// this user make files in it and rename them (write and search permission;
// a folder without any write bit counts as not writable for root too, as a
// file does). In a folder with the sticky bit only the owner of the file or
// of the folder may rename over the file.
bool stationMaySave(std::string_view stationPath);
Result deleteFile(std::string_view stationPath);

}  // namespace ltc
