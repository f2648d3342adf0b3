#include "platform/core/RecordFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/StationPath.h"

namespace ltc {

namespace fs = std::filesystem;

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
    if (recordLength <= 0) return std::nullopt;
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
    std::FILE* f = std::fopen(p->c_str(), "r+b");
    if (!f) return std::nullopt;
    return RecordFile(f, recordLength, true);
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
    if (std::fseek(f, (n - 1) * length_, SEEK_SET) != 0) return rec;
    std::size_t got = std::fread(rec.data(), 1, rec.size(), f);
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

std::optional<std::string> loadFile(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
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
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Result::failure(std::strerror(errno));
    // Keep the permissions of the file it replaces; a new file gets the usual ones.
    struct stat st {};
    if (::stat(target->c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    else ::fchmod(fd, 0644);
    if (!writeAll(fd, bytes)) {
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
    for (auto& p : pending_) {
        std::string why = !flushError.empty() ? flushError : p.error;
        if (why.empty() && beforeRename_) {
            if (Result r = beforeRename_(p.temp); !r) why = r.error;
        }
        if (why.empty() && std::rename(p.temp.c_str(), p.target.c_str()) != 0) why = std::strerror(errno);
        if (why.empty()) continue;
        ::unlink(p.temp.c_str());
        failed.push_back({std::move(p.stationPath), std::move(why)});
    }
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
