#include "platform/core/RecordFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace fs = std::filesystem;

namespace {

// Whether this user may change the existing file (its permissions, its
// file system).
bool mayWriteHost(const std::string& hostPath) {
    if (::access(hostPath.c_str(), W_OK) != 0) return false;
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    // Root passes every permission test; a file without a write bit is
    // meant to stay as it is all the same.
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// What a reader takes beyond the size its format can have: room for lines a
// little too long, never a whole disk's worth.
constexpr std::size_t kReadMargin = 64u << 10;
// A file of records whose number is not fixed is read up to this size.
constexpr std::size_t kUnfixedReadLimit = 16u << 20;

// The lines of a text one after the other, without holding them: CR LF, LF
// or CR alone end a line; the piece after the last line end is a line when it
// holds something, as a file's last line end closes its last line.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        const std::size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string_view::npos) {
            line = text_.substr(at_);
            at_ = text_.size();
            return true;
        }
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
        return true;
    }
    // Where the next line begins.
    std::size_t at() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The lines of a text that holds no line end, each width bytes long.
class WidthCursor {
public:
    WidthCursor(std::string_view text, std::size_t width) : text_(text), width_(width) {}
    bool next(std::string_view& line) {
        if (at_ >= text_.size() || width_ == 0) return false;
        line = text_.substr(at_, width_);
        at_ += width_;
        return true;
    }

private:
    std::string_view text_;
    std::size_t width_;
    std::size_t at_ = 0;
};

bool holdsLineEnd(std::string_view bytes) { return bytes.find_first_of("\r\n") != std::string_view::npos; }

std::size_t recordWidth(const RecordShape& shape) {
    return shape.length > 2 ? static_cast<std::size_t>(shape.length - 2) : 0;
}

// A text of lines whose line ends were all lost on the way (a tool that wrote
// the records one after the other): whole lines of the width, nothing else.
bool wholeLinesWithoutEnds(std::string_view bytes, const RecordShape& shape) {
    const std::size_t width = recordWidth(shape);
    return shape.lineEndEvery && width > 0 && !bytes.empty() && bytes.size() % width == 0 &&
           !holdsLineEnd(bytes);
}

}  // namespace

int checkRecordLines(std::string_view bytes, int width, int lines) {
    if (bytes.empty()) return 1;
    const std::size_t len = static_cast<std::size_t>(width) + 2;
    for (int n = 1; n <= lines; ++n) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * len;
        if (at >= bytes.size()) return 0;
        if (bytes.size() - at < len) return n;
        const std::string_view rec = bytes.substr(at, len);
        if (rec[len - 2] != '\r' || rec[len - 1] != '\n') return n;
        const std::string_view body = rec.substr(0, len - 2);
        if (body.find('\r') != body.npos || body.find('\n') != body.npos) return n;
    }
    return 0;
}

bool recordsInShape(std::string_view bytes, const RecordShape& shape) {
    if (shape.length < 3) return true;
    const std::size_t len = static_cast<std::size_t>(shape.length);
    if (shape.lineEndEvery) {
        if (shape.records > 0)
            return bytes.size() >= len * static_cast<std::size_t>(shape.records) &&
                   checkRecordLines(bytes, shape.length - 2, shape.records) == 0;
        return bytes.size() % len == 0 &&
               (bytes.empty() || checkRecordLines(bytes, shape.length - 2, int(bytes.size() / len)) == 0);
    }
    for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
         at = bytes.find_first_of("\r\n", at)) {
        if (bytes[at] != '\r' || at % len != len - 2 || at + 1 >= bytes.size() || bytes[at + 1] != '\n')
            return false;
        at += 2;
    }
    return true;
}

std::string shapeRecords(std::string_view bytes, const RecordShape& shape, std::string_view fill) {
    const std::size_t width = recordWidth(shape);
    const bool byWidth = wholeLinesWithoutEnds(bytes, shape);
    LineCursor lines(bytes), fills(fill);
    WidthCursor widths(bytes, width);
    std::string out;
    if (shape.records > 0) out.reserve(static_cast<std::size_t>(shape.length) * shape.records);
    for (int n = 0; shape.records <= 0 || n < shape.records; ++n) {
        std::string_view line, fillLine;
        const bool have = byWidth ? widths.next(line) : lines.next(line);
        const bool haveFill = fills.next(fillLine);
        if (!have) {
            if (!shape.lineEndEvery || shape.records <= 0) break;
            if (haveFill) line = fillLine;
        }
        out += padCut(line, width);
        out += "\r\n";
    }
    return out;
}

bool shapeDamaged(std::string_view bytes, const RecordShape& shape) {
    const std::size_t width = recordWidth(shape);
    if (!shape.lineEndEvery || width == 0 || bytes.empty() || holdsLineEnd(bytes)) return false;
    if (bytes.size() % width != 0) return true;
    return shape.records > 0 && bytes.size() / width > static_cast<std::size_t>(shape.records);
}

std::string damagedShapeMessage(std::string_view stationPath, const RecordShape& shape) {
    return shownText(stationPath) + " is damaged: it has no line ends and is not whole lines of " +
           std::to_string(recordWidth(shape)) + " characters.";
}

int countLines(std::string_view bytes, int upTo) {
    LineCursor lines(bytes);
    std::string_view line;
    int n = 0;
    while (n < upTo && lines.next(line)) ++n;
    return n;
}

int countLines(std::string_view bytes, const RecordShape& shape, int upTo) {
    if (!wholeLinesWithoutEnds(bytes, shape)) return countLines(bytes, upTo);
    const std::size_t whole = bytes.size() / recordWidth(shape);
    return whole < static_cast<std::size_t>(upTo) ? static_cast<int>(whole) : upTo;
}

std::size_t readLimit(const RecordShape& shape) {
    if (shape.records <= 0 || shape.length <= 0) return kUnfixedReadLimit;
    return static_cast<std::size_t>(shape.length) * static_cast<std::size_t>(shape.records) + kReadMargin;
}

RecordFile::RecordFile(std::FILE* f, int len, bool writable)
    : file_(f, Closer{}), length_(len), writable_(writable) {}

std::optional<RecordFile> RecordFile::openRead(std::string_view stationPath, int recordLength) {
    if (recordLength <= 0) return std::nullopt;
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    std::FILE* f = std::fopen(p->c_str(), "rb");
    if (!f) return std::nullopt;
    return RecordFile(f, recordLength, false);
}

std::optional<RecordFile> RecordFile::openReadWrite(std::string_view stationPath, int recordLength,
                                                    bool create) {
    return openReadWrite(stationPath, RecordShape{recordLength, 0, false}, create);
}

std::optional<RecordFile> RecordFile::openReadWrite(std::string_view stationPath, const RecordShape& shape,
                                                    bool create) {
    if (shape.length <= 0) return std::nullopt;
    std::error_code ec;
    auto p = resolveExisting(stationPath);
    if (p && !fs::is_regular_file(*p, ec)) return std::nullopt;
    if (!p) {
        if (!create) return std::nullopt;
        p = resolveForCreate(stationPath);
        if (!p) return std::nullopt;
        std::FILE* made = std::fopen(p->c_str(), "ab");
        if (!made) return std::nullopt;
        std::fclose(made);
    }
    if (!mayWriteHost(p->string())) return std::nullopt;
    // Before the first record write: records must begin where the offsets say.
    const auto bytes = loadFile(stationPath, readLimit(shape));
    if (!bytes || shapeDamaged(*bytes, shape)) return std::nullopt;
    if (!recordsInShape(*bytes, shape) && !saveFileAtomic(stationPath, shapeRecords(*bytes, shape)))
        return std::nullopt;
    std::FILE* f = std::fopen(p->c_str(), "r+b");
    if (!f) return std::nullopt;
    return RecordFile(f, shape.length, true);
}

long RecordFile::size() const {
    std::FILE* f = file_.get();
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    return std::ftell(f);
}

long RecordFile::recordCount() const {
    long s = size();
    return (s + length_ - 1) / length_;
}

std::string RecordFile::read(long n) const {
    std::string rec(static_cast<std::size_t>(length_), ' ');
    if (n < 1) return rec;
    std::FILE* f = file_.get();
    if (std::fseek(f, (n - 1) * length_, SEEK_SET) != 0) {
        *readFailed_ = true;
        return rec;
    }
    std::size_t got = std::fread(rec.data(), 1, rec.size(), f);
    if (got < rec.size() && std::ferror(f)) {
        *readFailed_ = true;
        std::clearerr(f);
    }
    for (std::size_t i = got; i < rec.size(); ++i) rec[i] = ' ';
    return rec;
}

Result RecordFile::write(long n, std::string_view record) {
    if (!writable_) return Result::failure("file opened read only");
    if (n < 1) return Result::failure("record number below 1");
    std::string rec(record.substr(0, static_cast<std::size_t>(length_)));
    rec.resize(static_cast<std::size_t>(length_), ' ');
    std::FILE* f = file_.get();
    long at = (n - 1) * length_;
    long end = size();
    if (end < at) {
        std::string gap(static_cast<std::size_t>(at - end), ' ');
        if (std::fseek(f, end, SEEK_SET) != 0 || std::fwrite(gap.data(), 1, gap.size(), f) != gap.size())
            return Result::failure(std::strerror(errno), errno);
    }
    if (std::fseek(f, at, SEEK_SET) != 0) return Result::failure(std::strerror(errno), errno);
    if (std::fwrite(rec.data(), 1, rec.size(), f) != rec.size() || std::fflush(f) != 0)
        return Result::failure(std::strerror(errno), errno);
    return Result::success();
}

void putRecord(std::string& bytes, long n, int length, std::string_view record) {
    if (n < 1 || length <= 0) return;
    const std::size_t len = static_cast<std::size_t>(length);
    const std::size_t at = static_cast<std::size_t>(n - 1) * len;
    if (bytes.size() < at + len) bytes.resize(at + len, ' ');
    bytes.replace(at, len, padCut(record, len));
}

std::optional<std::string> loadFile(std::string_view stationPath, std::size_t limit) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
    char buf[1 << 16];
    while (bytes.size() < limit) {
        const std::size_t want = std::min<std::size_t>(sizeof buf, limit - bytes.size());
        const ssize_t got = ::read(fd, buf, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> loadRecordText(std::string_view stationPath, const RecordShape& shape,
                                          const std::function<std::string()>& fill, std::string* asStored,
                                          bool* damaged) {
    if (damaged) *damaged = false;
    auto bytes = loadFile(stationPath, readLimit(shape));
    if (!bytes) return std::nullopt;
    if (asStored) *asStored = *bytes;
    if (shapeDamaged(*bytes, shape)) {
        if (damaged) *damaged = true;
        return std::nullopt;
    }
    if (!recordsInShape(*bytes, shape)) {
        *bytes = shapeRecords(*bytes, shape, fill ? fill() : std::string());
    } else if (shape.lineEndEvery && shape.records > 0) {
        const std::size_t whole = static_cast<std::size_t>(shape.length) * static_cast<std::size_t>(shape.records);
        if (bytes->size() > whole) bytes->resize(whole);
    }
    return bytes;
}

RecordRead readRecords(std::string_view stationPath, const RecordShape& shape) {
    if (shape.length < 3) return {};
    auto bytes = loadFile(stationPath, readLimit(shape));
    if (!bytes) return {};
    return recordsOf(stationPath, std::move(*bytes), shape);
}

RecordRead recordsOf(std::string_view stationPath, std::string fileBytes, const RecordShape& shape) {
    RecordRead out;
    if (shape.length < 3) return out;
    std::optional<std::string> bytes(std::move(fileBytes));
    if (shapeDamaged(*bytes, shape)) {
        out.status = RecordRead::Status::Damaged;
        out.message = damagedShapeMessage(stationPath, shape);
        return out;
    }
    out.status = RecordRead::Status::Read;
    const std::size_t len = static_cast<std::size_t>(shape.length);
    const std::size_t whole =
        shape.records > 0 ? len * static_cast<std::size_t>(shape.records) : std::numeric_limits<std::size_t>::max();
    const std::string_view all = *bytes;
    const std::string_view head = all.substr(0, std::min(all.size(), whole));
    const bool inShape = shape.lineEndEvery ? head.size() % len == 0 && recordsInShape(head, RecordShape{shape.length, 0, true})
                                            : recordsInShape(head, shape);
    if (inShape) {
        out.asStored = true;
        out.end = head.size();
        bytes->resize(head.size());
        out.bytes = std::move(*bytes);
        return out;
    }
    // The lines the file has, up to the format's, and where they end in it.
    const int most = shape.records > 0 ? shape.records : std::numeric_limits<int>::max();
    const int lines = countLines(all, shape, most);
    if (wholeLinesWithoutEnds(all, shape)) {
        out.end = std::uint64_t(lines) * recordWidth(shape);
    } else {
        LineCursor cursor(all);
        std::string_view line;
        for (int n = 0; n < lines && cursor.next(line); ++n) {
        }
        out.end = cursor.at();
    }
    out.bytes = shapeRecords(all, RecordShape{shape.length, lines, shape.lineEndEvery});
    return out;
}

std::size_t endOfLines(std::string_view bytes, int lines) {
    LineCursor cursor(bytes);
    std::string_view line;
    for (int n = 0; n < lines && cursor.next(line); ++n) {
    }
    return std::min(cursor.at(), bytes.size());
}

std::optional<FileHead> loadFileHead(std::string_view stationPath, int lines, std::size_t limit) {
    auto bytes = loadFile(stationPath, limit);
    if (!bytes) return std::nullopt;
    const std::size_t end = endOfLines(*bytes, lines);
    FileHead head;
    head.bytes = std::move(*bytes);
    head.bytes.resize(end);
    std::error_code ec;
    const auto p = resolveExisting(stationPath);
    const auto size = p ? fs::file_size(*p, ec) : 0;
    head.more = !ec && size > head.bytes.size();
    return head;
}

bool readFilePieces(std::string_view stationPath, const std::function<bool(std::string_view piece)>& reader) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return false;
    const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<char> buf(std::size_t(1) << 16);
    for (;;) {
        const ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (got == 0 || !reader(std::string_view(buf.data(), static_cast<std::size_t>(got)))) break;
    }
    ::close(fd);
    return true;
}

namespace {

// Up to this many files (a day or two of menu sets) are flushed each on its
// own, their temporary files held open; a larger batch is flushed with one
// sync of each file system it lies on, which for a range of days is far
// quicker than thousands of single flushes.
constexpr std::size_t kFlushOneByOne = 18;

RenameFunction& renameFunction() {
    static RenameFunction f;
    return f;
}

int renameFile(const std::string& from, const std::string& to) {
    const RenameFunction& f = renameFunction();
    return f ? f(from.c_str(), to.c_str()) : ::rename(from.c_str(), to.c_str());
}

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, data, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        left -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

AtomicSaveBatch::~AtomicSaveBatch() { drop(); }

namespace {
// A writer killed before its rename leaves its temporary file; one this old
// belongs to no writer still running.
constexpr auto kStaleAfter = std::chrono::minutes(10);
constexpr std::size_t kTempSuffix = 7;  // ".XXXXXX" of mkstemp
}  // namespace

bool killedWritersLeftover(int dirFd, const char* name) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto when =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return std::chrono::system_clock::now() - when >= kStaleAfter;
}

void AtomicSaveBatch::removeStaleTemporaries(const std::string& folder, const std::string& targetName) {
    auto it = staleTemporaries_.find(folder);
    if (it == staleTemporaries_.end()) {
        // The folder is looked at once per batch: a day range saves thousands
        // of files in one folder.
        // Only a name shaped like a temporary file is looked at further: a
        // folder of records holds hundreds of other files.
        std::multimap<std::string, std::string> found;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* d = ::readdir(dir)) {
                const std::string_view n(d->d_name);
                if (n.size() < kTempSuffix + 2 || n[0] != '.' || n[n.size() - kTempSuffix] != '.') continue;
                if (!killedWritersLeftover(::dirfd(dir), d->d_name)) continue;
                found.emplace(std::string(n.substr(1, n.size() - 1 - kTempSuffix)), folder + "/" + std::string(n));
            }
            ::closedir(dir);
        }
        it = staleTemporaries_.emplace(folder, std::move(found)).first;
    }
    auto [from, to] = it->second.equal_range(targetName);
    for (auto t = from; t != to; ++t) ::unlink(t->second.c_str());
    it->second.erase(from, to);
}

void AtomicSaveBatch::drop() {
    for (auto& p : pending_) {
        if (p.fd >= 0) ::close(p.fd);
        ::unlink(p.temp.c_str());
    }
    pending_.clear();
    pendingBytes_ = 0;
}

void AtomicSaveBatch::close(Pending& p) {
    if (p.fd < 0) return;
    if (::close(p.fd) != 0 && p.error.empty()) {
        p.errorCode = errno;
        p.error = std::strerror(p.errorCode);
    }
    p.fd = -1;
}

Result AtomicSaveBatch::add(std::string_view stationPath, std::string_view bytes) {
    return add(stationPath, bytes, std::numeric_limits<std::uint64_t>::max());
}

namespace {

// What the file at target holds from byte keepFrom on, appended to fd;
// nothing when it is shorter or gone.
bool appendRest(int fd, const fs::path& target, std::uint64_t keepFrom, bool mustExist = false) {
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno == ENOENT && !mustExist;
    bool ok = ::lseek(in, static_cast<off_t>(keepFrom), SEEK_SET) >= 0;
    std::vector<char> buf(std::size_t(1) << 16);
    while (ok) {
        const ssize_t got = ::read(in, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(fd, std::string_view(buf.data(), static_cast<std::size_t>(got)));
    }
    ::close(in);
    return ok;
}

}  // namespace

Result AtomicSaveBatch::add(std::string_view stationPath, std::string_view bytes, std::uint64_t keepFrom) {
    return addWithRest(stationPath, bytes, nullptr, keepFrom);
}

Result AtomicSaveBatch::addCopy(std::string_view stationPath, std::string_view fromStationPath) {
    const auto from = resolveExisting(fromStationPath);
    std::error_code ec;
    if (!from || !fs::is_regular_file(*from, ec)) return Result::failure("source not found", ENOENT);
    const std::string fromHost = from->string();
    return addWithRest(stationPath, {}, &fromHost, 0);
}

Result AtomicSaveBatch::addWithRest(std::string_view stationPath, std::string_view bytes, const std::string* restFrom,
                                    std::uint64_t keepFrom) {
    auto target = resolveForCreate(stationPath);
    if (!target) return Result::failure("folder not found");
    std::string tmpl = (target->parent_path() / ("." + target->filename().string() + ".XXXXXX")).string();
    // The rename would replace a file this station may not write.
    std::error_code ec;
    if (fs::exists(*target, ec) && !mayWriteHost(target->string())) return Result::failure("not allowed", EACCES);
    removeStaleTemporaries(target->parent_path().string(), target->filename().string());
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Result::failure(std::strerror(errno), errno);
    // Keep the permissions of the file it replaces; a new file gets the usual ones.
    struct stat st {};
    const mode_t mode = ::stat(target->c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    const bool keepRest = keepFrom != std::numeric_limits<std::uint64_t>::max();
    const fs::path restPath = restFrom ? fs::path(*restFrom) : *target;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || (keepRest && !appendRest(fd, restPath, keepFrom, restFrom != nullptr))) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return Result::failure(std::strerror(err), err);
    }
    pending_.push_back({std::string(stationPath), target->string(), std::move(tmpl), fd, {}, 0, false});
    pendingBytes_ += bytes.size();
    // Too many to hold open: the batch will be flushed per file system.
    if (pending_.size() == kFlushOneByOne + 1)
        for (auto& p : pending_) close(p);
    else if (pending_.size() > kFlushOneByOne)
        close(pending_.back());
    return Result::success();
}

std::vector<AtomicSaveBatch::Failure> AtomicSaveBatch::commit() {
    std::vector<Failure> failed;
    if (pending_.empty()) return failed;
    // Every temporary file reaches the disk before any original is replaced.
    std::string flushError;
    int flushCode = 0;
    auto noteFlush = [&](bool ok) {
        if (!ok && flushError.empty()) {
            flushCode = errno;
            flushError = std::strerror(flushCode);
        }
    };
    if (pending_.size() <= kFlushOneByOne) {
        for (auto& p : pending_) {
            if (p.fd >= 0) noteFlush(::fsync(p.fd) == 0);
            close(p);
        }
    } else {
        std::set<std::string> folders;
        for (const auto& p : pending_) folders.insert(fs::path(p.temp).parent_path().string());
        for (const auto& f : folders) {
            int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY);
            noteFlush(fd >= 0 && ::syncfs(fd) == 0);
            if (fd >= 0) ::close(fd);
        }
    }
    std::map<std::string, std::vector<std::size_t>> renamedIn;  // folder -> files renamed there
    std::vector<std::string> reasons(pending_.size());
    std::vector<int> codes(pending_.size(), 0);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        std::string why = !flushError.empty() ? flushError : p.error;
        int code = !flushError.empty() ? flushCode : p.errorCode;
        if (why.empty() && beforeRename_) {
            if (Result r = beforeRename_(p.temp); !r) {
                why = r.error;
                code = r.code;
            }
        }
        if (why.empty()) {
            if (const int err = place(p); err != 0) {
                why = std::strerror(err);
                code = err;
            }
        }
        if (why.empty()) {
            renamedIn[fs::path(p.target).parent_path().string()].push_back(i);
            continue;
        }
        // A save that does not go through leaves nothing beside the file, but
        // for a temporary file that holds the only copy left, which the
        // failure then names. One that cannot be removed while this station
        // still holds it open (a share client) is let go of first.
        if (!p.keepTemp && ::unlink(p.temp.c_str()) != 0 && errno != ENOENT && releaseTemporary_) {
            releaseTemporary_(p.temp);
            ::unlink(p.temp.c_str());
        }
        if (p.keepTemp) {
            const std::string_view sp = p.stationPath;
            const auto cut = sp.find_last_of('\\');
            const std::string kept = std::string(sp.substr(0, cut == std::string_view::npos ? 0 : cut + 1)) +
                                     fs::path(p.temp).filename().string();
            why = failureReason(Result::failure(why, code)) + ", and what was to be saved is kept in " + shownText(kept);
            code = 0;
        }
        reasons[i] = std::move(why);
        codes[i] = code;
    }
    // A rename is durable only once its folder is: a crash right after the
    // save must not bring the old file back.
    for (const auto& [folder, files] : renamedIn) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int err = 0;
        if (fd < 0) err = errno;
        else if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
        if (fd >= 0) ::close(fd);
        if (err != 0)
            for (std::size_t i : files) {
                reasons[i] = std::strerror(err);
                codes[i] = err;
            }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (!reasons[i].empty())
            failed.push_back({std::move(pending_[i].stationPath), std::move(reasons[i]), codes[i]});
    pending_.clear();
    pendingBytes_ = 0;
    return failed;
}

namespace {

// The temporary file's bytes written into a new file at target (which must not
// exist), made durable; 0, or the error number. A copy that cannot be
// finished is removed again: a torn file in the target's place would pass
// for the saved one.
int copyInto(const std::string& temp, const std::string& target) {
    const int from = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return errno;
    struct stat st {};
    const mode_t mode = ::fstat(from, &st) == 0 ? (st.st_mode & 07777) : 0644;
    const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (to < 0) {
        const int err = errno;
        ::close(from);
        return err;
    }
    int err = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            err = errno;
            break;
        }
        if (got == 0) break;
        if (!writeAll(to, std::string_view(buf, std::size_t(got)))) {
            err = errno;
            break;
        }
    }
    if (err == 0 && ::fsync(to) != 0 && errno != EINVAL) err = errno;
    if (::close(to) != 0 && err == 0) err = errno;
    ::close(from);
    if (err != 0) ::unlink(target.c_str());
    return err;
}

// Asked by an open, not a look at the file's attributes: the FUSE client's
// kernel side still shows, from its cache, the file its own failed rename has
// just taken away, while an open goes to the client and finds nothing.
bool missing(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == ENOENT;
}

}  // namespace

int AtomicSaveBatch::place(Pending& p) {
    if (renameFile(p.temp, p.target) == 0) return 0;
    int err = errno;
    // The old file still stands where it was: the save failed cleanly.
    if (!missing(p.target)) return err;
    // The client took the old file away and could not put the new one in:
    // let go of the new file and put it there ourselves.
    if (releaseTemporary_) releaseTemporary_(p.temp);
    if (renameFile(p.temp, p.target) == 0) return 0;
    err = errno;
    if (missing(p.target) && copyInto(p.temp, p.target) == 0) {
        ::unlink(p.temp.c_str());
        return 0;
    }
    p.keepTemp = missing(p.target);
    return err;
}

RenameFunction setRenameFunction(RenameFunction rename) {
    RenameFunction previous = std::move(renameFunction());
    renameFunction() = std::move(rename);
    return previous;
}

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes) {
    return saveFileAtomic(stationPath, bytes, {});
}

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes,
                      const AtomicSaveBatch::BeforeRename& beforeRename,
                      const AtomicSaveBatch::ReleaseTemporary& releaseTemporary) {
    AtomicSaveBatch batch;
    batch.setBeforeRename(beforeRename);
    batch.setReleaseTemporary(releaseTemporary);
    if (Result added = batch.add(stationPath, bytes); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}

Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom) {
    return saveFileHead(stationPath, head, keepFrom, {});
}

Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom,
                    const AtomicSaveBatch::BeforeRename& beforeRename,
                    const AtomicSaveBatch::ReleaseTemporary& releaseTemporary) {
    AtomicSaveBatch batch;
    batch.setBeforeRename(beforeRename);
    batch.setReleaseTemporary(releaseTemporary);
    if (Result added = batch.add(stationPath, head, keepFrom); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}

bool fileExists(std::string_view stationPath) { return stationFileExists(stationPath); }

bool stationMayWrite(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    return p && mayWriteHost(p->string());
}

namespace {

// Whether this user may make a file in the folder and rename it over the
// file there (fileThere) or into its place.
bool mayReplaceIn(const fs::path& folder, const fs::path& file, bool fileThere) {
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const uid_t me = ::geteuid();
    // Root passes every test, the sticky bit's too; a folder without a write
    // bit is meant to stay as it is all the same.
    if (me == 0) return (dir.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if ((dir.st_mode & S_ISVTX) != 0 && fileThere) {
        struct stat f {};
        if (::lstat(file.c_str(), &f) != 0) return false;
        if (f.st_uid != me && dir.st_uid != me) return false;
    }
    return true;
}

}  // namespace

bool stationMaySave(std::string_view stationPath) {
    if (auto p = resolveExisting(stationPath)) return mayWriteHost(p->string()) && mayReplaceIn(p->parent_path(), *p, true);
    auto p = resolveForCreate(stationPath);
    return p && mayReplaceIn(p->parent_path(), *p, false);
}

Result copyFile(std::string_view fromStationPath, std::string_view toStationPath) {
    AtomicSaveBatch batch;
    if (Result added = batch.addCopy(toStationPath, fromStationPath); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}

Result deleteFile(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return Result::failure("not found");
    if (!fs::remove(*p, ec)) return Result::failure(ec.message());
    return Result::success();
}

}  // namespace ltc
