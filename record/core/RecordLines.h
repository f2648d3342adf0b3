#pragma once
// The Bedfolio record's shape and the fields several parts of the program
// share, read by line and column from the record's bytes. Every read is
// bounded: a line or column past the end of the text reads as blanks, as a
// record read past the end of the file does.
#include <string>
#include <string_view>

namespace ltc::record {

// Line n (1-based) with its CR LF: the 82 bytes from (n - 1) x 82, blanks
// where the text ends.
std::string recordLine(std::string_view text, int line1);
// Columns col1 .. col1 + width - 1 of line n.
std::string recordField(std::string_view text, int line1, int col1, int width);
// Puts value, padded with blanks or cut to width, into columns col1 ..
// col1 + width - 1 of line n; columns past the end of the text stay unwritten.
void setRecordField(std::string& text, int line1, int col1, int width, std::string_view value);
// Offset (0-based) of column col1 of line n.
constexpr long recordOffset(int line1, int col1) { return long(line1 - 1) * 82 + (col1 - 1); }

// ---- the shared fields, by line, column and width ----
inline std::string roomBed(std::string_view t) { return recordField(t, 2, 5, 6); }
inline std::string residentName(std::string_view t) { return recordField(t, 2, 15, 25); }
inline std::string ageYears(std::string_view t) { return recordField(t, 2, 59, 3); }
inline std::string sexCode(std::string_view t) { return recordField(t, 2, 67, 1); }
inline std::string heightField(std::string_view t) { return recordField(t, 2, 73, 5); }
inline std::string physician(std::string_view t) { return recordField(t, 6, 10, 15); }
inline std::string tubeOnlyMarker(std::string_view t) { return recordField(t, 8, 11, 3); }
// The four parts of the diet order, part 1-4.
std::string dietOrderPart(std::string_view t, int part);
// Lines 20-22: the tube-feeding formula and regimen.
inline std::string tubeFeedingText(std::string_view t, int line1) { return recordField(t, line1, 10, 42); }
inline std::string ibwRangeLow(std::string_view t) { return recordField(t, 72, 9, 3); }
inline std::string ibwRangeHigh(std::string_view t) { return recordField(t, 72, 17, 3); }
// The risk answers of lines 156, 157 and 159.
inline std::string riskAnswer(std::string_view t, int line1) { return recordField(t, line1, 69, 1); }

// ---- shape ----
struct ShapeFault {
    enum Kind { None, EndsEarly, BadLine } kind = None;
    int line = 0;  // EndsEarly: the last whole line there is; BadLine: the line at fault
    explicit operator bool() const { return kind != None; }
};
// Whether lines 1-831 are each 80 characters and CR LF; what follows line
// 831 is not looked at.
ShapeFault checkRecordShape(std::string_view text);
// A template serves only when it is exactly 831 such lines.
bool templateShapeOk(std::string_view text);
// The damaged record's message.
std::string damagedMessage(const std::string& recPath, const ShapeFault& fault);

}  // namespace ltc::record
