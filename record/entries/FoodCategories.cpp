#include "record/entries/FoodCategories.h"

#include "platform/core/RecordFile.h"
#include "record/core/RecordState.h"

namespace ltc::record {

std::string foodCategoryPath(const RecordState& s) {
    const std::string facility = s.slot(6) + "\\nocats." + s.FacCode();
    return fileExists(facility) ? facility : s.slot(6) + "\\nocats.1";
}

std::string categoryMissingMessage(const std::string& path) { return path + " Food Category File NOT FOUND."; }

std::optional<std::string> putcats(RecordState& s, RecordHost& host) {
    const std::string path = foodCategoryPath(s);
    std::optional<std::string> text;
    if (fileExists(path)) text = loadFile(path, std::size_t(kFoodCategoryLines) * kLineLength);
    if (!text) host.dialogs().ok(categoryMissingMessage(path));
    return text;
}

}  // namespace ltc::record
