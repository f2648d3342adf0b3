#include "platform/core/RecordWrites.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Fields.h"
#include "platform/core/RecordText.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace fs = std::filesystem;

namespace {

// A record of the shape: content padded with blanks or cut, ended by CR LF
// where every line has one.
std::string shaped(const RecordShape& shape, std::string_view content) {
    const std::size_t length = std::size_t(shape.length);
    if (!shape.lineEndEvery || length < 2) return padCut(content, length);
    if (content.size() >= 2 && content.substr(content.size() - 2) == "\r\n") content.remove_suffix(2);
    return padCut(content, length - 2) + "\r\n";
}

// Record n of bytes; where the bytes do not reach, blanks (and the line end).
std::string recordOf(std::string_view bytes, long n, const RecordShape& shape) {
    const std::size_t length = std::size_t(shape.length);
    std::string rec = shaped(shape, {});
    if (n < 1) return rec;
    const std::size_t at = std::size_t(n - 1) * length;
    if (at < bytes.size()) rec.replace(0, std::min(length, bytes.size() - at), bytes.substr(at, length));
    return rec;
}

// Record n put into bytes. Past their end, the record they end in is made
// whole and the records missing before n are blank ones.
void putShaped(std::string& bytes, long n, const RecordShape& shape, const std::string& rec) {
    const std::size_t length = std::size_t(shape.length);
    if (bytes.size() < std::size_t(n - 1) * length) {
        const std::string blank = shaped(shape, {});
        if (const std::size_t part = bytes.size() % length; part != 0) bytes += blank.substr(part);
        while (bytes.size() < std::size_t(n - 1) * length) bytes += blank;
    }
    putRecord(bytes, n, shape.length, rec);
}

// The columns this station changed in a record (written against read) over
// the record as the file holds it now: a field another station changed since
// the read, which this station left as it was, stays that station's.
std::string overRecordNow(const std::string& read, const std::string& written, std::string now) {
    for (std::size_t i = 0; i < now.size() && i < written.size(); ++i)
        if (written[i] != read[i]) now[i] = written[i];
    return now;
}

}  // namespace

std::optional<RecordWrites> RecordWrites::open(std::string_view stationPath, int recordLength, bool create) {
    return open(stationPath, RecordShape{recordLength, 0, false}, create);
}

std::optional<RecordWrites> RecordWrites::open(std::string_view stationPath, const RecordShape& shape, bool create) {
    if (shape.length <= 0) return std::nullopt;
    RecordWrites w;
    w.path_ = std::string(stationPath);
    w.shape_ = shape;
    std::error_code ec;
    if (const auto host = resolveExisting(stationPath)) {
        if (!fs::is_regular_file(*host, ec) || !detail::mayWriteHost(host->string())) return std::nullopt;
        auto bytes = loadRecordText(stationPath, shape);
        if (!bytes) return std::nullopt;
        w.there_ = true;
        w.records_ = std::move(*bytes);
    } else if (!create || !resolveForCreate(stationPath)) {
        return std::nullopt;
    }
    w.read_ = std::make_shared<const std::string>(w.records_);
    return w;
}

std::string RecordWrites::read(long n) const { return recordOf(records_, n, shape_); }

void RecordWrites::write(long n, std::string_view record) {
    if (n < 1) return;
    const std::string rec = shaped(shape_, record);
    putShaped(records_, n, shape_, rec);
    written_[n] = rec;
}

long RecordWrites::recordCount() const { return long((records_.size() + std::size_t(shape_.length) - 1) / std::size_t(shape_.length)); }

bool RecordWrites::changed() const { return records_ != *read_; }

void RecordWrites::readAs(long n, std::string_view record) {
    if (n < 1) return;
    auto read = std::make_shared<std::string>(*read_);
    putShaped(*read, n, shape_, shaped(shape_, record));
    read_ = std::move(read);
}

SharedSave RecordWrites::sharedSave() const {
    SharedSave save;
    save.stationPath = path_;
    // The merge takes the part partOf makes of the file at the look whole:
    // this station's records are in it already.
    save.loaded = save.mine = records_;
    save.loadedFromFile = there_;
    save.recordLength = shape_.length;
    save.limit = readLimit(shape_);
    save.shape = shape_;
    save.partOf = [read = read_, written = written_, shape = shape_,
                   limit = save.limit](std::string now) -> std::optional<FilePart> {
        // A file whose lines cannot be told apart is given as it stands:
        // the save names its fault and asks.
        if (shapeDamaged(now, shape)) return FilePart{std::move(now)};
        const std::size_t length = std::size_t(shape.length);
        FilePart part;
        if (!recordsInShape(now, shape)) {
            part.bytes = shapeRecords(now, shape);
        } else {
            part.bytes = std::move(now);
            // What lies past the records the format has, or past what the
            // look read, stays in the file as it is.
            const std::size_t whole = length * std::size_t(shape.records);
            if (shape.records > 0 && part.bytes.size() > whole) {
                part.bytes.resize(whole);
                part.end = whole;
            } else if (shape.records <= 0 && part.bytes.size() >= limit) {
                part.end = part.bytes.size();
            }
        }
        for (const auto& [n, rec] : written)
            putShaped(part.bytes, n, shape, overRecordNow(recordOf(*read, n, shape), rec, recordOf(part.bytes, n, shape)));
        return part;
    };
    return save;
}

SharedSaveOutcome RecordWrites::save(Dialogs& dialogs) const {
    if (!changed()) {
        SharedSaveOutcome out;
        out.status = SharedSaveOutcome::Status::Saved;
        out.saved = records_;
        return out;
    }
    return saveShared(sharedSave(), dialogs);
}

}  // namespace ltc
