/*
 * Reads one category's item list into memory and serves it as numbered 202-character records, with
 * field readers on a single record and helpers that turn a menu line into the list's file path.
 * Record n starts at byte (n-1)*202; a short or absent record is padded with blanks, so callers
 * never see a record of another length. ItemRec only slices the text it holds.
 */
#include "menu/core/ItemList.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::menu {

std::string ItemRec::portion() const { return field(text, 2, 4); }
std::string ItemRec::servingSize() const { return field(text, 7, 4); }
std::string ItemRec::name() const { return field(text, 12, 25); }

// Alternates sit four columns apart, three wide: k = 2 reads columns 42-44. Any k outside 1-4
// reads nothing and gives 0.
long ItemRec::alternate(int k) const {
    if (k < 1 || k > 4) return 0;
    return readLeadingDigits(field(text, 38 + 4 * (k - 1), 3));
}

// The flag's 0-based index is 52 + 2p - 1, which is column 52 + 2p: p = 1 checks index 53, and p =
// 19 checks index 89. A record too short to reach the flag allows nothing.
bool ItemRec::allows(int profile) const {
    if (profile < 1 || profile > kProfileFlags) return false;
    const std::size_t at = static_cast<std::size_t>(52 + 2 * profile - 1);
    return at < text.size() && text[at] != ' ';
}

static char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Example: columns 6-13 holding "meat pie" give "MEAT". Without a blank, the whole eight columns
// are kept.
std::string lineCategory(std::string_view menuLine) {
    std::string cat = field(menuLine, 6, 8);
    if (cat[0] == ' ') return {};
    for (char& c : cat) c = upperAscii(c);
    return cat.substr(0, cat.find(' '));
}

bool plainCategory(std::string_view category) {
    if (category.empty()) return false;
    for (char c : category) {
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

// A separator is added only when slot 6 is non-empty and lacks one. For example, "C:\LISTS" with
// "MEAT" gives "C:\LISTS\MEAT.ML".
std::string itemListPath(std::string_view slot6, std::string_view category, bool fingerFoods) {
    if (!plainCategory(category)) return {};
    std::string path(slot6);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += category;
    path += fingerFoods ? ".FF" : ".ML";
    return path;
}

std::optional<ItemList> ItemList::open(std::string_view stationPath) {
    if (stationPath.empty()) return std::nullopt;
    // The read is limited to what 202-character records up to item 999 need.
    auto bytes = loadFile(stationPath, readLimit(RecordShape{kItemRecordLength, kLastReadItem, true}));
    if (!bytes) return std::nullopt;
    return fromBytes(std::move(*bytes));
}

ItemList ItemList::fromBytes(std::string bytes) {
    ItemList list;
    list.bytes_ = std::move(bytes);
    return list;
}

long ItemList::recordCount() const {
    // Rounds up, so a trailing partial record counts. 405 bytes gives 3 records: 202, 202 and 1.
    return static_cast<long>((bytes_.size() + kItemRecordLength - 1) / kItemRecordLength);
}

// n below 1 and n past the data both give a full record of blanks. A partial last record keeps its
// bytes and is blank-filled to 202.
std::string ItemList::record(long n) const {
    std::string rec(kItemRecordLength, ' ');
    if (n < 1) return rec;
    std::size_t at = static_cast<std::size_t>(n - 1) * kItemRecordLength;
    if (at >= bytes_.size()) return rec;
    std::size_t len = std::min<std::size_t>(kItemRecordLength, bytes_.size() - at);
    rec.replace(0, len, bytes_, at, len);
    return rec;
}

}  // namespace ltc::menu
