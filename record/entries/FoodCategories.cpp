/*
 * Finds the food category list, preferring the facility's file over the shared one numbered 1, and
 * reads up to 99 fixed-length lines; putcats returns the text, or shows one box telling whether
 * the list is damaged, empty or absent.
 */
#include "record/entries/FoodCategories.h"

#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/ReferenceList.h"
#include "record/core/RecordState.h"

namespace ltc::record {

std::string foodCategoryPath(const RecordState& s) {
    const std::string facility = s.slot(6) + "\\nocats." + s.FacCode();
    // The fallback's path is returned unchecked, so a missing list is named by it.
    return fileExists(facility) ? facility : s.slot(6) + "\\nocats.1";
}

std::string categoryMissingMessage(const std::string& path) {
    return shownText(path) + " Food Category File NOT FOUND.";
}

std::optional<std::string> putcats(RecordState& s, RecordHost& host) {
    const std::string path = foodCategoryPath(s);
    const ReferenceList list = readReferenceList(path, kLineLength, kFoodCategoryLines);
    if (list) return list.bytes;
    if (list.status == ReferenceList::Status::Damaged) host.dialogs().ok(damagedListMessage(path, list));
    else if (list.status == ReferenceList::Status::Empty) host.dialogs().ok(emptyListMessage(path));
    else host.dialogs().ok(categoryMissingMessage(path));
    return std::nullopt;
}

}  // namespace ltc::record
