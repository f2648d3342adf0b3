#pragma once
// A menu item list: the items of one food category, one record of 202
// characters per item (200 and CR LF); the item number is the line number,
// lines 1-6 are the list's header. The lists are installed data: they are
// only ever opened for reading here.
#include <optional>
#include <string>
#include <string_view>

namespace ltc::menu {

inline constexpr int kItemRecordLength = 202;
inline constexpr int kFirstListItem = 7;     // the search starts here
inline constexpr int kLastListItem = 810;    // search and re-spread read up to here
inline constexpr int kProfileFlags = 19;     // diet profiles 1-19
inline constexpr int kLastReadItem = 999;    // the highest item number a menu line holds

// One item line. Numbers are read by their leading digits, so a blank or a
// mark reads as 0 (no alternate).
struct ItemRec {
    std::string text;  // the whole record, 202 characters

    std::string portion() const;      // columns 2-5, as stored
    std::string servingSize() const;  // columns 7-10, as stored
    std::string name() const;         // columns 12-36, as stored
    // Alternate k (1-4): columns 38-40, 42-44, 46-48, 50-52; 0 when blank.
    long alternate(int k) const;
    // Any character but a blank in column 52 + 2p allows the item on diet
    // profile p (1-19); other profiles allow nothing.
    bool allows(int profile) const;
};

// The category a menu line names: its columns 6-13 in upper case, cut before
// the first blank; empty when column 6 is a blank.
std::string lineCategory(std::string_view menuLine);

// A category can name a file only when it is a plain name: no path
// separator, no drive colon and no control character.
bool plainCategory(std::string_view category);

// <slot 6>\<Category>.ML, or .FF for the finger-foods version; empty when the
// category is not a plain name (its list then counts as missing).
std::string itemListPath(std::string_view slot6, std::string_view category, bool fingerFoods);

// A list read into memory as far as any reader looks (the graphical spread
// sheet takes item numbers up to 999), found without regard to the case of
// its name. Records past the end read as blanks.
class ItemList {
public:
    static std::optional<ItemList> open(std::string_view stationPath);
    // For tests and generated lists: the bytes of a list file.
    static ItemList fromBytes(std::string bytes);

    long recordCount() const;              // whole or partial records
    bool holds(long itemNo) const { return itemNo >= 1 && itemNo <= recordCount(); }
    std::string record(long n) const;      // 202 characters
    ItemRec item(long n) const { return ItemRec{record(n)}; }

private:
    std::string bytes_;
};

}  // namespace ltc::menu
