// Reading menu item lists: the fields of an item line, the profile flags,
// the category a menu line names, the list's file name without regard to
// case, and lists that are short, missing or named by something that is no
// plain name.
#include <gtest/gtest.h>

#include <string>

#include "FixtureStation.h"
#include "menu/core/ItemList.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using test::FixtureStation;

const std::string kMenu = "c:\\qmt\\menu";

// Builds a 200-character item line plus CR LF: separators (byte 179) at columns 1, 6, 11, 37, 41,
// 45, 49 and 53, portion in 2-5, serving in 7-10 and name in 12-36.
std::string itemLine(const std::string& portion, const std::string& serving, const std::string& name,
                     const std::string& alts, const std::string& flags) {
    std::string r(200, ' ');
    for (int col : {1, 6, 11, 37, 41, 45, 49, 53}) r[static_cast<std::size_t>(col - 1)] = char(179);
    setField(r, 2, 4, portion);
    setField(r, 7, 4, serving);
    setField(r, 12, 25, name);
    // The alternates overwrite the separators at 41, 45 and 49, so the caller passes them in.
    setField(r, 38, 15, alts);  // columns 38-52, separators included
    // Flag i goes to column 54 + 2i, so profile p sits at index 53 + 2(p - 1).
    for (std::size_t i = 0; i < flags.size(); ++i) r[53 + 2 * i] = flags[i];
    return r + "\r\n";
}

// Six header lines: the first item of a list is record 7.
std::string header() {
    std::string t;
    for (int i = 1; i <= 6; ++i) t += std::string(200, '-') + "\r\n";
    return t;
}

TEST(ItemRec, FieldsOfAnItemLine) {
    const std::string sep(1, char(179));
    // The 36-character name comes back cut to 25 and the serving padded to 4; of the alternates "
    // 9 ", "12 ", "   " and "0a1" only the first two read as numbers, and k outside 1-4 gives 0.
    ItemRec rec{itemLine("1/2C", "#8", "MASHED POTATOES AND GRAVY WITH HERBS",
                         " 9 " + sep + "12 " + sep + "   " + sep + "0a1", "X 1.  *")};
    EXPECT_EQ(rec.portion(), "1/2C");
    EXPECT_EQ(rec.servingSize(), "#8  ");
    EXPECT_EQ(rec.name(), "MASHED POTATOES AND GRAVY");
    struct Alt { int k; long value; };
    for (const Alt a : {Alt{1, 9}, Alt{2, 12}, Alt{3, 0}, Alt{4, 0}, Alt{0, 0}, Alt{5, 0}})
        EXPECT_EQ(rec.alternate(a.k), a.value) << "alternate " << a.k;
    // Flags of profiles 1-7: "X", " ", "1", ".", " ", " ", "*".
    const bool allowed[] = {true, false, true, true, false, false, true};
    // A profile is allowed when its flag column is not blank, whatever the character.
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(rec.allows(p), allowed[p - 1]) << "profile " << p;
    // Profiles outside 1-19 are never allowed.
    for (int p : {0, 8, 19, 20, -1}) EXPECT_FALSE(rec.allows(p)) << "profile " << p;
}

// Profile 19 falls at index 53 + 36 = 89, column 90; profile 18, at index 87, stays blank.
TEST(ItemRec, FlagOfProfileNineteenIsColumnNinety) {
    std::string line(202, ' ');
    line[89] = 'X';
    EXPECT_TRUE(ItemRec{line}.allows(19));
    EXPECT_FALSE(ItemRec{line}.allows(18));
}

// The category is read from columns 6-13, upper-cased and cut at the first blank; a blank column 6
// means no category.
TEST(ItemList, CategoryOfAMenuLine) {
    struct Case { const char* name; std::string cols6to13; std::string category; };
    const Case kCases[] = {
        {"upper-cased", "Beverage", "BEVERAGE"},
        {"cut before the first blank", "Hot Cer ", "HOT"},
        {"eight letters used whole", "VEGETABL", "VEGETABL"},
        {"blank column 6: no category", " ENTREE ", ""},
        {"all blank", "        ", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string line(224, ' ');
        // Index 5 is column 6, so the eight characters fill columns 6-13.
        line.replace(5, 8, c.cols6to13);
        EXPECT_EQ(lineCategory(line), c.category);
    }
}

// A name with a path separator, a drive colon, a control byte or DEL, or an empty name, gives no
// path; the flag chooses .FF over .ML.
TEST(ItemList, PathOnlyForAPlainName) {
    EXPECT_EQ(itemListPath(kMenu, "ENTREE", false), kMenu + "\\ENTREE.ML");
    EXPECT_EQ(itemListPath(kMenu, "ENTREE", true), kMenu + "\\ENTREE.FF");
    for (const char* bad : {"..\\DAY", "A/B", "C:X", "TAB\tX", "", "\x7f"})
        EXPECT_EQ(itemListPath(kMenu, bad, false), "") << bad;
}

TEST(ItemList, OpenedWithoutRegardToCaseAndReadOnly) {
    FixtureStation fs;
    const std::string bytes = header() + itemLine("8OZ", "1C", "COFFEE", "", "XX");
    fs.write(kMenu + "\\Beverage.ml", bytes);
    // Five blanks put BEVERAGE at column 6; the path asks for BEVERAGE.ML while the file on disk
    // is Beverage.ml.
    auto list = ItemList::open(itemListPath(kMenu, lineCategory("     BEVERAGE"), false));
    ASSERT_TRUE(list.has_value());
    // Six header records plus one item line: 7 records.
    EXPECT_EQ(list->recordCount(), 7);
    EXPECT_EQ(list->item(7).name(), padCut("COFFEE", 25));
    EXPECT_EQ(fs.read(kMenu + "\\Beverage.ml"), bytes);
    EXPECT_FALSE(fs.exists(kMenu + "\\BEVERAGE.ML")) << "no second file under the upper-case name";
    EXPECT_FALSE(ItemList::open(kMenu + "\\BEVERAGE.FF").has_value()) << "the other version is another file";
    EXPECT_FALSE(fs.exists(kMenu + "\\BEVERAGE.FF")) << "a missing list is never created";
    EXPECT_FALSE(ItemList::open("").has_value());
}

// Records are 202 characters: the 200 bytes of the last line are padded with two blanks, and any
// record past the count reads as 202 blanks.
TEST(ItemList, RecordsPastTheEndReadAsBlanks) {
    // The last line lacks its CR LF: it is still a record.
    const std::string bytes = header() + itemLine("1", "1", "TOAST", "", "X").substr(0, 200);
    ItemList list = ItemList::fromBytes(bytes);
    EXPECT_EQ(list.recordCount(), 7);
    // holds is true only for records 1 to recordCount.
    EXPECT_TRUE(list.holds(7));
    EXPECT_FALSE(list.holds(8));
    EXPECT_FALSE(list.holds(0));
    EXPECT_EQ(list.record(7).substr(200), "  ");
    EXPECT_EQ(list.record(8), std::string(202, ' '));
    EXPECT_FALSE(list.item(810).allows(1)) << "a blank record is never chosen";
}

}  // namespace
}  // namespace ltc::menu
