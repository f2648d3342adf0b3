/*
 * Reads station files into memory. loadFile resolves a station path to an existing regular file
 * and reads at most a given number of bytes; loadRecordText, readRecords and loadFileHead build on
 * it. loadRecordText and recordsOf check the bytes against a RecordShape, turn away damaged ones,
 * and either keep records already in shape or rebuild them with shapeRecords. loadFileHead keeps
 * only the first lines and notes whether the file holds more on disk. readFilePieces hands the
 * file to a callback in 64 KiB pieces instead.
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
    // A file longer than limit is cut at limit with no sign of it. Reads broken by EINTR are
    // retried, and any other read error gives nullopt.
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
    // asStored gets the bytes as read, before the damage check or any reshaping.
    if (asStored) *asStored = *bytes;
    if (shapeDamaged(*bytes, shape)) {
        if (damaged) *damaged = true;
        return std::nullopt;
    }
    // Bytes out of shape are rebuilt by shapeRecords, and only then is fill called; with no fill,
    // the empty text is passed.
    if (!recordsInShape(*bytes, shape)) {
        *bytes = shapeRecords(*bytes, shape, fill ? fill() : std::string());
    } else if (shape.lineEndEvery && shape.records > 0) {
        // Bytes already in shape are only cut to length times the record count, and only when line
        // ends and a count are both set.
        const std::size_t whole = static_cast<std::size_t>(shape.length) * static_cast<std::size_t>(shape.records);
        if (bytes->size() > whole) bytes->resize(whole);
    }
    return bytes;
}

RecordRead readRecords(std::string_view stationPath, const RecordShape& shape) {
    // Lengths below 3 read nothing and give a default RecordRead.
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
    // Records already in shape are kept as stored, and anything after the head is dropped: with
    // length 10, 5 records, line ends set and 60 bytes whose first 50 fit, the result is 50 bytes
    // with end 50.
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
    // end is where the counted lines stop in the file. It is found by multiplying when every line
    // has the same width, and otherwise by walking the lines.
    if (wholeLinesWithoutEnds(all, shape)) {
        out.end = std::uint64_t(lines) * recordWidth(shape);
    } else {
        LineCursor cursor(all);
        std::string_view line;
        for (int n = 0; n < lines && cursor.next(line); ++n) {
        }
        out.end = cursor.at();
    }
    // The records are rebuilt with their count set to the number of lines the file has.
    out.bytes = shapeRecords(all, RecordShape{shape.length, lines, shape.lineEndEvery});
    return out;
}

std::size_t endOfLines(std::string_view bytes, int lines) {
    LineCursor cursor(bytes);
    std::string_view line;
    for (int n = 0; n < lines && cursor.next(line); ++n) {
    }
    // With fewer lines than asked for, the end is where the cursor stopped, and the min keeps it
    // inside the bytes.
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
    // more is set when the file on disk is larger than the bytes kept; a size that cannot be read
    // gives false.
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
        // A reader that returns false stops the read early, and the call still returns true. False
        // comes only when the file cannot be opened or a read fails, possibly after earlier pieces
        // were already handed over. For an empty file, reader is never called.
        if (got == 0 || !reader(std::string_view(buf.data(), static_cast<std::size_t>(got)))) break;
    }
    ::close(fd);
    return true;
}

}  // namespace ltc
