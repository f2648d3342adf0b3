/*
 * Shows an entry's done box only when the record is writable.
 */
#include "record/core/DoneBox.h"

namespace ltc::record {

void tellDone(const RecordState& s, RecordHost& host, std::string_view text) {
    if (!s.ReadOnly) host.dialogs().ok(text);
}

}  // namespace ltc::record
