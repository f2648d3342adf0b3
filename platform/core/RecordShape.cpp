/*
 * Checks, repairs and counts the fixed-width layout a RecordShape describes, always on bytes in
 * memory. recordsInShape and checkRecordLines tell whether bytes already sit on record boundaries.
 * shapeDamaged singles out a text of lines with no line ends that cannot be cut by width.
 * shapeRecords rebuilds other bytes into padded CR LF lines through the LineCursor or WidthCursor
 * of RecordText.h. putRecord writes one record into the bytes, and readLimit bounds how much of a
 * file is read for a shape.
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

int checkRecordLines(std::string_view bytes, int width, int lines) {
    if (bytes.empty()) return 1;
    const std::size_t len = static_cast<std::size_t>(width) + 2;
    for (int n = 1; n <= lines; ++n) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * len;
        // Bytes that end on a record boundary before lines is reached count as whole: with width
        // 10 (len 12), 24 bytes reach n = 3 at 24 and give 0.
        if (at >= bytes.size()) return 0;
        // A last line cut short is the line that fails.
        if (bytes.size() - at < len) return n;
        const std::string_view rec = bytes.substr(at, len);
        if (rec[len - 2] != '\r' || rec[len - 1] != '\n') return n;
        const std::string_view body = rec.substr(0, len - 2);
        // A CR or LF inside the body means the line ends are off, even if the record ends in CR
        // LF.
        if (body.find('\r') != body.npos || body.find('\n') != body.npos) return n;
    }
    return 0;
}

bool recordsInShape(std::string_view bytes, const RecordShape& shape) {
    // A length under 3 leaves no room for a character and a CR LF, so any bytes pass.
    if (shape.length < 3) return true;
    const std::size_t len = static_cast<std::size_t>(shape.length);
    if (shape.lineEndEvery) {
        // With a fixed count, only the first records lines are checked; bytes past them are not
        // looked at.
        if (shape.records > 0)
            return bytes.size() >= len * static_cast<std::size_t>(shape.records) &&
                   checkRecordLines(bytes, shape.length - 2, shape.records) == 0;
        return bytes.size() % len == 0 &&
               (bytes.empty() || checkRecordLines(bytes, shape.length - 2, int(bytes.size() / len)) == 0);
    }
    // In a settings file every CR must sit at offset len - 2 of its record and be followed by LF;
    // with len 10 that is 8, 18, 28. A lone LF or CR fails.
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
    // Cutting by width is chosen only for a text of lines with no line end whose size is a
    // multiple of the width.
    const bool byWidth = wholeLinesWithoutEnds(bytes, shape);
    LineCursor lines(bytes), fills(fill);
    WidthCursor widths(bytes, width);
    std::string out;
    if (shape.records > 0) out.reserve(static_cast<std::size_t>(shape.length) * shape.records);
    // With no fixed count the loop runs until the input runs out.
    for (int n = 0; shape.records <= 0 || n < shape.records; ++n) {
        std::string_view line, fillLine;
        const bool have = byWidth ? widths.next(line) : lines.next(line);
        // The fill cursor advances in step with the lines, so a missing line n takes fill's line
        // n.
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
    // Whole lines beyond the format's count are damaged too: width 10, records 3 and 40 bytes.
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
    // For example, length 100 and records 50 give 5000 + 65536 bytes.
    return static_cast<std::size_t>(shape.length) * static_cast<std::size_t>(shape.records) + kReadMargin;
}

void putRecord(std::string& bytes, long n, int length, std::string_view record) {
    if (n < 1 || length <= 0) return;
    const std::size_t len = static_cast<std::size_t>(length);
    const std::size_t at = static_cast<std::size_t>(n - 1) * len;
    // Growing pads with blanks: record 3 of length 10 put into 5 bytes first makes them 30 bytes
    // long.
    if (bytes.size() < at + len) bytes.resize(at + len, ' ');
    bytes.replace(at, len, padCut(record, len));
}

}  // namespace ltc
