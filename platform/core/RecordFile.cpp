/*
 * Opens an existing station file for reading and serves it record by record. openRead checks the
 * record length and that the path resolves to a regular file. read seeks to (n - 1) x length and
 * fills whatever it could not read with blanks. The FILE and the failure flag sit behind shared
 * pointers, so copies of a RecordFile share one file position and one readFailed mark.
 */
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

namespace ltc {

namespace fs = std::filesystem;
using namespace detail;

RecordFile::RecordFile(std::FILE* f, int len) : file_(f, Closer{}), length_(len) {}

std::optional<RecordFile> RecordFile::openRead(std::string_view stationPath, int recordLength) {
    // A length of zero or less is refused here, because recordCount divides by it.
    if (recordLength <= 0) return std::nullopt;
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    std::FILE* f = std::fopen(p->c_str(), "rb");
    if (!f) return std::nullopt;
    return RecordFile(f, recordLength);
}

long RecordFile::size() const {
    std::FILE* f = file_.get();
    // This leaves the position at the end; read seeks before every read, so this does not disturb
    // it.
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    return std::ftell(f);
}

long RecordFile::recordCount() const {
    long s = size();
    // Rounds up so that a partial last record counts: 250 bytes of 100-byte records give (250 +
    // 99) / 100 = 3.
    return (s + length_ - 1) / length_;
}

std::string RecordFile::read(long n) const {
    std::string rec(static_cast<std::size_t>(length_), ' ');
    // Records are numbered from 1; n below 1 gives blanks without reading or marking a failure.
    if (n < 1) return rec;
    std::FILE* f = file_.get();
    if (std::fseek(f, (n - 1) * length_, SEEK_SET) != 0) {
        *readFailed_ = true;
        return rec;
    }
    std::size_t got = std::fread(rec.data(), 1, rec.size(), f);
    // A short read at the end of the file is not a failure; only an ferror marks it, and clearerr
    // lets later reads try again.
    if (got < rec.size() && std::ferror(f)) {
        *readFailed_ = true;
        std::clearerr(f);
    }
    for (std::size_t i = got; i < rec.size(); ++i) rec[i] = ' ';
    return rec;
}

}  // namespace ltc
