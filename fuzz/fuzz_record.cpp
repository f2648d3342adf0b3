// Any bytes as a resident's record and as its template: the shape check, the
// caption and the save's normalisation must neither crash nor read outside
// what they were given, and what they say must hold together.
// fuzz also: record/core/RecordLines.cpp record/core/Caption.cpp record/core/RecordStore.cpp record/core/Caret.cpp
// fuzz also: record/core/Roster.cpp record/core/Summary.cpp record/core/StationContext.cpp record/core/Sections.cpp record/core/Blocks.cpp
// fuzz seed: demo/station/c/qmt/resdata/data4/10234.~4
#include <cstdint>
#include <string>

#include "record/core/Caption.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ltc::record;
    // A copy of exactly the bytes given, so a read past them is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const ShapeFault fault = checkRecordShape(bytes);
    if (!fault) check(bytes.size() >= std::size_t(kRecordBytes));
    if (fault.kind == ShapeFault::EndsEarly) check(bytes.size() == std::size_t(fault.line) * kLineLength);
    if (fault.kind == ShapeFault::BadLine)
        check(fault.line >= 1 && fault.line <= kLineCount && bytes.size() > std::size_t(fault.line - 1) * kLineLength);
    check(!templateShapeOk(bytes) || bytes.size() == std::size_t(kRecordBytes));

    RecordState s;
    s.setup.ResId = "10234";
    s.OvType = size % 2;
    s.ReadOnly = size % 3 == 0;
    const std::string caption = captionFor(s, bytes);
    check(caption.size() < 400);
    check(s.RoomBed.size() <= 6 && s.ResName.size() <= 25);

    // The same bytes as record and as template, and the first half as template.
    std::string rec = bytes;
    normaliseEntryLines(rec, bytes);
    check(rec.size() == bytes.size());
    normaliseEntryLines(rec, bytes.substr(0, size / 2));
    check(rec.size() == bytes.size());
    return 0;
}
