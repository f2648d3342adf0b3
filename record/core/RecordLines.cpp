/*
 * Reads and writes fixed-width fields of a record by 1-based line and column, where every line is
 * 82 bytes (80 characters plus CR LF), and checks that a record has that shape. The field readers
 * build on recordLine, and the shape check serves both templateShapeOk and damagedMessage.
 */
#include "record/core/RecordLines.h"

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "record/core/RecordState.h"

namespace ltc::record {

std::string recordLine(std::string_view text, int line1) {
    std::string out(kLineLength, ' ');
    if (line1 < 1) return out;
    const std::size_t at = std::size_t(line1 - 1) * kLineLength;
    if (at >= text.size()) return out;
    text.substr(at, kLineLength).copy(out.data(), kLineLength);
    return out;
}

std::string recordField(std::string_view text, int line1, int col1, int width) {
    if (width <= 0) return {};
    // A field that runs past column 82 reads as width blanks rather than part of the line.
    if (col1 < 1 || col1 + width - 1 > kLineLength) return std::string(std::size_t(width), ' ');
    return recordLine(text, line1).substr(std::size_t(col1 - 1), std::size_t(width));
}

void setRecordField(std::string& text, int line1, int col1, int width, std::string_view value) {
    if (line1 < 1 || width <= 0 || col1 < 1 || col1 + width - 1 > kLineWidth) return;
    const std::size_t at = std::size_t(line1 - 1) * kLineLength + std::size_t(col1 - 1);
    // A field reaching past the end of the text is not written at all, not even in part.
    if (at + std::size_t(width) > text.size()) return;
    text.replace(at, std::size_t(width), padCut(value, std::size_t(width)));
}

std::string dietOrderPart(std::string_view t, int part) {
    switch (part) {
    case 1: return recordField(t, 8, 15, 13);
    case 2: return recordField(t, 8, 33, 13);
    case 3: return recordField(t, 8, 51, 14);
    case 4: return recordField(t, 8, 70, 10);
    default: return {};
    }
}

ShapeFault checkRecordShape(std::string_view text) {
    for (int n = 1; n <= kLineCount; ++n) {
        const std::size_t at = std::size_t(n - 1) * kLineLength;
        if (at >= text.size()) return {ShapeFault::EndsEarly, n - 1};
        if (text.size() - at < std::size_t(kLineLength)) return {ShapeFault::BadLine, n};
        const std::string_view line = text.substr(at, kLineLength);
        const std::string_view body = line.substr(0, 80);
        if (line[80] != '\r' || line[81] != '\n' || body.find('\r') != body.npos || body.find('\n') != body.npos)
            return {ShapeFault::BadLine, n};
    }
    return {};
}

bool templateShapeOk(std::string_view text) {
    // The size must be exactly 831 x 82 = 68142 bytes, so a template with any trailing bytes
    // fails.
    return text.size() == std::size_t(kRecordBytes) && !checkRecordShape(text);
}

std::string damagedMessage(const std::string& recPath, const ShapeFault& fault) {
    const std::string n = numberText(long(fault.line));
    if (fault.kind == ShapeFault::EndsEarly)
        return shownText(recPath) + " is damaged: it ends at line " + n + " of 831.  Will Open for Read & Print Only.";
    return shownText(recPath) + " is damaged: line " + n + " is not 80 characters and CR LF.  Will Open for Read & Print Only.";
}

}  // namespace ltc::record
