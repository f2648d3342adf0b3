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
#include "platform/core/RecordText.h"
#include "platform/core/Dialogs.h"
#include "platform/core/share/SharedSave.h"

namespace ltc {

namespace fs = std::filesystem;
using namespace detail;

namespace {

// The file brought to shape as a shared file is saved, under its save lock
// file: the bytes it holds at the look (another station may have saved it
// since they were read here) are shaped and written, never older ones. A
// merge whose own text is what it loaded takes every line of the file as it
// stands now.
bool bringToShape(std::string_view stationPath, const std::string& bytes, const RecordShape& shape,
                  Dialogs* dialogs) {
    SharedSave save;
    save.stationPath = std::string(stationPath);
    save.loaded = shapeRecords(bytes, shape);
    save.mine = save.loaded;
    save.recordLength = shape.length;
    save.limit = readLimit(shape);
    save.partOf = [shape](std::string now) -> std::optional<FilePart> {
        if (shapeDamaged(now, shape)) return std::nullopt;
        return FilePart{shapeRecords(now, shape)};
    };
    // Without a window to ask in, a save of another station's that does
    // not end in the wait leaves the file unopened.
    ScriptedDialogs unasked;
    return bool(saveShared(save, dialogs ? *dialogs : unasked));
}

}  // namespace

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
                                                    bool create, Dialogs* dialogs) {
    return openReadWrite(stationPath, RecordShape{recordLength, 0, false}, create, dialogs);
}

std::optional<RecordFile> RecordFile::openReadWrite(std::string_view stationPath, const RecordShape& shape,
                                                    bool create, Dialogs* dialogs) {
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
    if (!recordsInShape(*bytes, shape) && !bringToShape(stationPath, *bytes, shape, dialogs)) return std::nullopt;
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

}  // namespace ltc
