#pragma once
// The box with which an entry says it has done its work ("Diet Order
// Verified !!!!!!!!!!!!!"). A record open for reading and printing only has
// nothing done to it, so it says nothing: no nurse is told of a stamp that
// is not in the record.
#include <string_view>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// The box of an entry done, on a record this station may write.
void tellDone(const RecordState& s, RecordHost& host, std::string_view text);

}  // namespace ltc::record
