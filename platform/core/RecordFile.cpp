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

#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace fs = std::filesystem;

namespace {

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

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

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
    const std::size_t width = shape.length > 2 ? static_cast<std::size_t>(shape.length - 2) : 0;
    LineCursor lines(bytes), fills(fill);
    std::string out;
    if (shape.records > 0) out.reserve(static_cast<std::size_t>(shape.length) * shape.records);
    for (int n = 0; shape.records <= 0 || n < shape.records; ++n) {
        std::string_view line, fillLine;
        const bool have = lines.next(line);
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

int countLines(std::string_view bytes, int upTo) {
    LineCursor lines(bytes);
    std::string_view line;
    int n = 0;
    while (n < upTo && lines.next(line)) ++n;
    return n;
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
    // Before the first record write: records must begin where the offsets say.
    const auto bytes = loadFile(stationPath, readLimit(shape));
    if (!bytes) return std::nullopt;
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
            return Result::failure(std::strerror(errno));
    }
    if (std::fseek(f, at, SEEK_SET) != 0) return Result::failure(std::strerror(errno));
    if (std::fwrite(rec.data(), 1, rec.size(), f) != rec.size() || std::fflush(f) != 0)
        return Result::failure(std::strerror(errno));
    return Result::success();
}

void putRecord(std::string& bytes, long n, int length, std::string_view record) {
    if (n < 1 || length <= 0) return;
    const std::size_t len = static_cast<std::size_t>(length);
    const std::size_t at = static_cast<std::size_t>(n - 1) * len;
    if (bytes.size() < at + len) bytes.resize(at + len, ' ');
    bytes.replace(at, len, padCut(record, len));
}

std::optional<std::string> loadFile(std::string_view stationPath) {
    return loadFile(stationPath, std::numeric_limits<std::size_t>::max());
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
                                          const std::function<std::string()>& fill, std::string* asStored) {
    auto bytes = loadFile(stationPath, readLimit(shape));
    if (bytes && asStored) *asStored = *bytes;
    if (bytes && !recordsInShape(*bytes, shape)) *bytes = shapeRecords(*bytes, shape, fill ? fill() : std::string());
    return bytes;
}

namespace {

// Up to this many files (a day or two of menu sets) are flushed each on its
// own, their temporary files held open; a larger batch is flushed with one
// sync of each file system it lies on, which for a range of days is far
// quicker than thousands of single flushes.
constexpr std::size_t kFlushOneByOne = 18;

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
// A save killed before its rename leaves its temporary file; one this old
// belongs to no save still running.
constexpr auto kStaleAfter = std::chrono::minutes(10);
constexpr std::size_t kTempSuffix = 7;  // ".XXXXXX" of mkstemp
}  // namespace

void AtomicSaveBatch::removeStaleTemporaries(const std::string& folder, const std::string& targetName) {
    auto it = staleTemporaries_.find(folder);
    if (it == staleTemporaries_.end()) {
        // The folder is looked at once per batch: a day range saves thousands
        // of files in one folder.
        // Only a name shaped like a temporary file is looked at further: a
        // folder of records holds hundreds of other files.
        std::multimap<std::string, std::string> found;
        const auto now = std::chrono::system_clock::now();
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* d = ::readdir(dir)) {
                const std::string_view n(d->d_name);
                if (n.size() < kTempSuffix + 2 || n[0] != '.' || n[n.size() - kTempSuffix] != '.') continue;
                struct stat st {};
                if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                    continue;
                const auto when = std::chrono::system_clock::time_point(
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
                if (now - when < kStaleAfter) continue;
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
    if (::close(p.fd) != 0 && p.error.empty()) p.error = std::strerror(errno);
    p.fd = -1;
}

Result AtomicSaveBatch::add(std::string_view stationPath, std::string_view bytes) {
    auto target = resolveForCreate(stationPath);
    if (!target) return Result::failure("folder not found");
    std::string tmpl = (target->parent_path() / ("." + target->filename().string() + ".XXXXXX")).string();
    removeStaleTemporaries(target->parent_path().string(), target->filename().string());
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Result::failure(std::strerror(errno));
    // Keep the permissions of the file it replaces; a new file gets the usual ones.
    struct stat st {};
    const mode_t mode = ::stat(target->c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes)) {
        std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmpl.c_str());
        return Result::failure(why);
    }
    pending_.push_back({std::string(stationPath), target->string(), std::move(tmpl), fd, {}});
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
    auto noteFlush = [&](bool ok) {
        if (!ok && flushError.empty()) flushError = std::strerror(errno);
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
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        std::string why = !flushError.empty() ? flushError : p.error;
        if (why.empty() && beforeRename_) {
            if (Result r = beforeRename_(p.temp); !r) why = r.error;
        }
        if (why.empty() && std::rename(p.temp.c_str(), p.target.c_str()) != 0) why = std::strerror(errno);
        if (why.empty()) {
            renamedIn[fs::path(p.target).parent_path().string()].push_back(i);
            continue;
        }
        ::unlink(p.temp.c_str());
        reasons[i] = std::move(why);
    }
    // A rename is durable only once its folder is: a crash right after the
    // save must not bring the old file back.
    for (const auto& [folder, files] : renamedIn) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::string why;
        if (fd < 0) why = std::strerror(errno);
        else if (::fsync(fd) != 0 && errno != EINVAL) why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        if (!why.empty())
            for (std::size_t i : files) reasons[i] = why;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (!reasons[i].empty()) failed.push_back({std::move(pending_[i].stationPath), std::move(reasons[i])});
    pending_.clear();
    pendingBytes_ = 0;
    return failed;
}

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes) {
    return saveFileAtomic(stationPath, bytes, {});
}

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes,
                      const AtomicSaveBatch::BeforeRename& beforeRename) {
    AtomicSaveBatch batch;
    batch.setBeforeRename(beforeRename);
    if (Result added = batch.add(stationPath, bytes); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason));
    return Result::success();
}

bool fileExists(std::string_view stationPath) { return stationFileExists(stationPath); }

Result copyFile(std::string_view fromStationPath, std::string_view toStationPath) {
    auto bytes = loadFile(fromStationPath);
    if (!bytes) return Result::failure("source not found");
    return saveFileAtomic(toStationPath, *bytes);
}

Result deleteFile(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return Result::failure("not found");
    if (!fs::remove(*p, ec)) return Result::failure(ec.message());
    return Result::success();
}

}  // namespace ltc
