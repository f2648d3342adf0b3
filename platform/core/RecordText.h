#pragma once
// What the file layer's record format, reads and saves share inside it: the
// line cursors a text is cut with, the margins of a read, and the look whether
// this user may change a file. Not for the programs: they go through
// RecordFile.h and the shared save.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/RecordFile.h"

namespace ltc::detail {

// Whether this user may change the existing file (its permissions, its
// file system).
bool mayWriteHost(const std::string& hostPath);

// What a reader takes beyond the size its format can have: room for lines a
// little too long, never a whole disk's worth.
inline constexpr std::size_t kReadMargin = 64u << 10;
// A file of records whose number is not fixed is read up to this size.
inline constexpr std::size_t kUnfixedReadLimit = 16u << 20;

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

inline bool holdsLineEnd(std::string_view bytes) { return bytes.find_first_of("\r\n") != std::string_view::npos; }

inline std::size_t recordWidth(const RecordShape& shape) {
    return shape.length > 2 ? static_cast<std::size_t>(shape.length - 2) : 0;
}

// A text of lines whose line ends were all lost on the way (a tool that wrote
// the records one after the other): whole lines of the width, nothing else.
inline bool wholeLinesWithoutEnds(std::string_view bytes, const RecordShape& shape) {
    const std::size_t width = recordWidth(shape);
    return shape.lineEndEvery && width > 0 && !bytes.empty() && bytes.size() % width == 0 &&
           !holdsLineEnd(bytes);
}

}  // namespace ltc::detail
