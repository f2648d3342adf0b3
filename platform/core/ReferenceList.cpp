#include "platform/core/ReferenceList.h"

#include <algorithm>

#include "platform/core/CodePage.h"

namespace ltc {

namespace {

constexpr char kDosEnd = '\x1a';  // the end-of-file mark old copies leave behind

// The first line (1-based) of at most most lines of bytes that does not hold
// exactly width characters, or 0; line ends are CR LF, LF or CR alone.
// lines receives how many lines there are before the empty ones that end
// the file (an editor's blank last lines hold no record; a file of nothing
// else is damaged at its first).
int firstBadLine(std::string_view bytes, std::size_t width, int most, int& lines) {
    lines = 0;
    int emptyRun = 0;  // empty lines seen since the last line with text
    std::size_t at = 0;
    for (int n = 1; n <= most && at < bytes.size(); ++n) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        const std::size_t length = end - at;
        // The file stops inside its last record: the rest reads as blanks, as
        // a record read past the end of a file does.
        const bool cutAtTheEnd = end == bytes.size() && length < width;
        at = end;
        if (at < bytes.size()) {
            const bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
            at += crlf ? 2 : 1;
        }
        if (length == 0) {
            ++emptyRun;
            continue;
        }
        // A line with text after empty ones: those were lines of the list.
        if (emptyRun > 0) return lines + 1;
        if (length != width && !cutAtTheEnd) return n;
        lines = n;
    }
    // Nothing but line ends: no line holds its record.
    return lines == 0 && emptyRun > 0 ? 1 : 0;
}

}  // namespace

long ReferenceList::records() const {
    const std::size_t len = std::size_t(width) + 2;
    return long(bytes.size() / len);
}

std::string ReferenceList::record(long n) const {
    const std::size_t len = std::size_t(width) + 2;
    std::string out(len, ' ');
    if (n < 1 || n > records()) return out;
    return bytes.substr(std::size_t(n - 1) * len, len);
}

ReferenceList readReferenceList(std::string_view stationPath, int recordLength, int most) {
    ReferenceList out;
    if (recordLength < 3 || most < 1) return out;
    out.width = recordLength - 2;
    const RecordShape shape{recordLength, most, true};
    auto bytes = loadFile(stationPath, readLimit(shape));
    if (!bytes) return out;
    if (bytes->empty() || *bytes == std::string_view(&kDosEnd, 1)) {
        out.status = ReferenceList::Status::Empty;
        return out;
    }

    const std::size_t len = std::size_t(recordLength);
    const std::string_view all = *bytes;
    // The records the format holds, as the file stands: taken as they are
    // when each ends in CR LF where the next begins.
    const std::string_view head = all.substr(0, std::min(all.size(), len * std::size_t(most)));
    out.longer = all.size() > head.size();
    if (head.size() % len == 0 && recordsInShape(head, RecordShape{recordLength, 0, true})) {
        out.status = ReferenceList::Status::Read;
        out.bytes = std::string(head);
        out.asStored = true;
        return out;
    }

    std::string_view text = all;
    if (!text.empty() && text.back() == kDosEnd) text.remove_suffix(1);
    int lines = 0;
    if (const int bad = firstBadLine(text, std::size_t(out.width), most, lines); bad != 0) {
        out.status = ReferenceList::Status::Damaged;
        out.badLine = bad;
        return out;
    }
    // Every line has its width: only the line ends are off, and the lines cut
    // at them are the records.
    out.status = ReferenceList::Status::Read;
    if (lines > 0) out.bytes = shapeRecords(text, RecordShape{recordLength, lines, false});
    out.asStored = out.bytes == head;
    if (!out.asStored) {
        const int off = checkRecordLines(all, out.width, lines + 1);
        out.badLine = off != 0 ? off : lines + 1;
    }
    return out;
}

std::string damagedListMessage(std::string_view stationPath, const ReferenceList& list) {
    return shownText(stationPath) + " is damaged: line " + std::to_string(list.badLine) + " is not " +
           std::to_string(list.width) + " characters and CR LF.";
}

std::string emptyListMessage(std::string_view stationPath) { return shownText(stationPath) + " is empty."; }

}  // namespace ltc
