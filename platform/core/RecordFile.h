#pragma once
// Fixed-width record files: record n (1-based) of length len starts at byte
// (n - 1) * len; the length counts the CR LF that ends each line. Whole-file
// loads and atomic saves for the texts the editors hold.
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

class RecordFile {
public:
    // An existing file, read only.
    static std::optional<RecordFile> openRead(std::string_view stationPath, int recordLength);
    // An existing file for reading and writing records; with create, a missing
    // file is created (empty) first. A file whose line ends do not stand on
    // its record boundaries is first brought to shape by a whole-file save
    // (shapeRecords), so no record write lands across lines; when that save
    // fails, or the file is damaged (shapeDamaged), the file is not opened.
    static std::optional<RecordFile> openReadWrite(std::string_view stationPath, const RecordShape& shape,
                                                   bool create = false);
    // A file of records of recordLength whose number is not fixed.
    static std::optional<RecordFile> openReadWrite(std::string_view stationPath, int recordLength,
                                                   bool create = false);

    // Record n; a record that lies (partly) past the end reads as blanks. A
    // read that fails also gives blanks and is remembered in readFailed.
    std::string read(long n) const;
    // True once a read could not be made (an I/O error, not the end of the
    // file): what was read then is not the file's.
    bool readFailed() const { return *readFailed_; }
    // Writes record n, padded with blanks or cut to the record length;
    // a gap before it is filled with blanks.
    Result write(long n, std::string_view record);

    long recordCount() const;  // whole or partial records in the file
    long size() const;         // bytes
    int recordLength() const { return length_; }

private:
    struct Closer { void operator()(std::FILE* f) const { if (f) std::fclose(f); } };
    RecordFile(std::FILE* f, int len, bool writable);
    std::shared_ptr<std::FILE> file_;
    std::shared_ptr<bool> readFailed_ = std::make_shared<bool>(false);
    int length_ = 0;
    bool writable_ = false;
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

// Record n of length bytes written into a file's bytes in memory, the way
// RecordFile::write puts it on disk: padded with blanks or cut to length, a
// gap before it filled with blanks.
void putRecord(std::string& bytes, long n, int length, std::string_view record);

// Whether the entry `name` of the folder open as dirFd is what a killed
// writer left: a regular file (not a link) last written ten minutes ago or
// more, which no writer still running can own. The atomic save's temporary
// files and the PDF printer's unfinished documents are cleared by it.
bool killedWritersLeftover(int dirFd, const char* name);

// Whole files saved together: add writes each to a temporary file beside its
// target, with the target's permissions; commit makes every temporary file
// durable before it renames any over its target, so a stop part way leaves
// each file either as it was or as saved, and a file that cannot be saved
// keeps its old contents. Temporary files never committed are removed, and
// so are those of the same target older than ten minutes (left by a save that
// was killed). After the renames each folder is made durable too.
//
// A rename that fails is not taken at its word: some clients of a shared
// drive (the FUSE client over the SMB library) unlink the target first and
// then fail to rename while the new file is held open. When the target is
// gone, whatever holds the temporary file open lets go of it (the
// release hook), and the temporary file is put in the target's place again,
// by a second rename or else by writing its bytes into a new file there; a
// save that still cannot put it there keeps the temporary file, the only copy
// left, and reports.
class AtomicSaveBatch {
public:
    struct Failure {
        std::string stationPath;
        std::string reason;
        int code = 0;  // the system's error number, when one is known
    };

    AtomicSaveBatch() = default;
    ~AtomicSaveBatch();
    AtomicSaveBatch(const AtomicSaveBatch&) = delete;
    AtomicSaveBatch& operator=(const AtomicSaveBatch&) = delete;

    // Fails when the temporary file cannot be written; the file is then left
    // out of the batch and stays as it was.
    Result add(std::string_view stationPath, std::string_view bytes);
    // The same with head as the file's new start, followed by what the file
    // holds now from byte keepFrom on (nothing when it is shorter).
    Result add(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom);
    // The whole of the file at fromStationPath as the new file, copied piece
    // by piece.
    Result addCopy(std::string_view stationPath, std::string_view fromStationPath);
    // Puts every file added since the last commit in place; the files that
    // could not be, in the order added (empty when all were saved).
    std::vector<Failure> commit();

    // Runs on each complete temporary file (its host path) right before it is
    // renamed over its target; a failure leaves that target as it was.
    using BeforeRename = std::function<Result(const std::string& tempHostPath)>;
    void setBeforeRename(BeforeRename hook) { beforeRename_ = std::move(hook); }
    // Runs when a failed rename has left the target missing, before the
    // temporary file (its host path) is put in place again: whatever the
    // caller holds open on it (a record lock taken there) is closed here.
    using ReleaseTemporary = std::function<void(const std::string& tempHostPath)>;
    void setReleaseTemporary(ReleaseTemporary hook) { releaseTemporary_ = std::move(hook); }

    std::size_t pendingFiles() const { return pending_.size(); }
    std::size_t pendingBytes() const { return pendingBytes_; }

private:
    Result addWithRest(std::string_view stationPath, std::string_view head, const std::string* restFrom,
                       std::uint64_t keepFrom);
    void removeStaleTemporaries(const std::string& folder, const std::string& targetName);
    struct Pending {
        std::string stationPath;
        std::string target, temp;  // host paths
        int fd = -1;               // held open while the batch is small
        std::string error;         // why the temporary file may not be whole
        int errorCode = 0;
        bool keepTemp = false;     // the temporary file is the only copy left
    };
    void close(Pending& p);
    void drop();
    // Puts the temporary file in place; the error number when it could not.
    int place(Pending& p);
    std::vector<Pending> pending_;
    std::size_t pendingBytes_ = 0;
    BeforeRename beforeRename_;
    ReleaseTemporary releaseTemporary_;
    // Per folder looked at: the temporary files of killed saves found there,
    // by the name of their target.
    std::map<std::string, std::multimap<std::string, std::string>> staleTemporaries_;
};

// Writes the whole file through a temporary file in the same folder renamed
// over the target (a batch of one), so a failed save leaves the old file as
// it was.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes);
// The same, running beforeRename on the temporary file before the rename
// and releaseTemporary when a failed rename left the target missing.
Result saveFileAtomic(std::string_view stationPath, std::string_view bytes,
                      const AtomicSaveBatch::BeforeRename& beforeRename,
                      const AtomicSaveBatch::ReleaseTemporary& releaseTemporary = {});

// The rename every save puts its files in place with (the system's rename by
// default). A test stands in the rename of a client that behaves otherwise;
// the one it replaces is returned.
using RenameFunction = std::function<int(const char* from, const char* to)>;
RenameFunction setRenameFunction(RenameFunction rename);

// Writes head as the file's start and keeps the rest of the file from byte
// keepFrom on (a window that held only the file's first lines saves them),
// atomically as saveFileAtomic.
Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom);
// The same, with the hooks of saveFileAtomic.
Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom,
                    const AtomicSaveBatch::BeforeRename& beforeRename,
                    const AtomicSaveBatch::ReleaseTemporary& releaseTemporary = {});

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
// The whole file copied piece by piece, in bounded memory, and put in place
// as saveFileAtomic does.
Result copyFile(std::string_view fromStationPath, std::string_view toStationPath);
Result deleteFile(std::string_view stationPath);

}  // namespace ltc
