#pragma once
// The facility's food categories (<slot 6>\nocats.<FacCode>, else
// <slot 6>\nocats.1): lines of 80 characters, the first 99 shown read-only
// beside the record so staff can mark the categories a resident does not like.
#include <optional>
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr int kFoodCategoryLines = 99;

// The facility's file, else the fallback; the fallback's path when neither is there.
std::string foodCategoryPath(const RecordState& s);
std::string categoryMissingMessage(const std::string& path);

// The list's text (each line with its CR LF; a shorter file gives only its
// own lines), or nothing after the message naming the missing file.
std::optional<std::string> putcats(RecordState& s, RecordHost& host);

}  // namespace ltc::record
