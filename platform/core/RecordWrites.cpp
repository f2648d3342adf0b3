#include "platform/core/RecordWrites.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Fields.h"
#include "platform/core/RecordText.h"
#include "platform/core/StationPath.h"

namespace ltc {

namespace fs = std::filesystem;

namespace {

// Record n of bytes, blanks where the bytes do not reach.
std::string recordOf(std::string_view bytes, long n, std::size_t length) {
    std::string rec(length, ' ');
    if (n < 1) return rec;
    const std::size_t at = std::size_t(n - 1) * length;
    if (at < bytes.size()) rec.replace(0, std::min(length, bytes.size() - at), bytes.substr(at, length));
    return rec;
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

std::string RecordWrites::read(long n) const { return recordOf(records_, n, std::size_t(shape_.length)); }

void RecordWrites::write(long n, std::string_view record) {
    if (n < 1) return;
    const std::string rec = padCut(record, std::size_t(shape_.length));
    putRecord(records_, n, shape_.length, rec);
    written_[n] = rec;
}

long RecordWrites::recordCount() const { return long((records_.size() + std::size_t(shape_.length) - 1) / std::size_t(shape_.length)); }

bool RecordWrites::changed() const { return records_ != *read_; }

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
            putRecord(part.bytes, n, shape.length,
                      overRecordNow(recordOf(*read, n, length), rec, recordOf(part.bytes, n, length)));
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
