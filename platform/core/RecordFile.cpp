#include "platform/core/RecordFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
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

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes) {
    auto target = resolveForCreate(stationPath);
    if (!target) return Result::failure("folder not found");
    std::string tmpl = (target->parent_path() / ("." + target->filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return Result::failure(std::strerror(errno));
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, data, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmpl.c_str());
            return Result::failure(why);
        }
        data += w;
        left -= static_cast<std::size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmpl.c_str());
        return Result::failure(why);
    }
    // Keep the permissions of the file it replaces; a new file gets the usual ones.
    std::error_code ec;
    auto perms = fs::exists(*target, ec) ? fs::status(*target, ec).permissions()
                                         : (fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
    fs::permissions(tmpl, perms, ec);
    if (std::rename(tmpl.c_str(), target->c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmpl.c_str());
        return Result::failure(why);
    }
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
