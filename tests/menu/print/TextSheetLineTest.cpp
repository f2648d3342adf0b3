// The print line of each kind of menu record, in both widths, and the serving
// size and scoop a line gets from its item list.
#include <gtest/gtest.h>

#include "SheetFixtures.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;

// Checks table-driven cases for how a menu record becomes a sheet line, how serving size and scoop
// replace its first columns, how portion prefixes come from a single rule's counts, and how sizes
// and scoops come from per-category item lists. Each line case compares the whole output: 163
// characters as printed plain, 164 once the serving size is added. Diet text of 25 letters fills
// every column so the expected cells show each width's cut. Item lists are written as files into a
// fixture station, and scoopFor maps a size and a three-letter code to a three-character scoop.
std::string R1(int n) { return std::string(std::size_t(n), kRule1); }
std::string R2(int n) { return std::string(std::size_t(n), kRule2); }
const std::string kBarS(1, kBar);

// 25 letters in every diet column: the cells show how each width cuts them.
const std::string kT = "ABCDEFGHIJKLMNOPQRSTUVWXY";
// Cells take 22, 23, 23, 23, 21, 21 and 21 characters, each a blank and then letters, 154 in all;
// with " L  ", the bar, "12 " and the closing bar the line is 163 long.
const std::string kCells = std::string(" ABCDEFGHIJKLMNOPQRSTU") +
                           " ABCDEFGHIJKLMNOPQRSTUV ABCDEFGHIJKLMNOPQRSTUV ABCDEFGHIJKLMNOPQRSTUV"
                           " ABCDEFGHIJKLMNOPQRST ABCDEFGHIJKLMNOPQRST ABCDEFGHIJKLMNOPQRST";

// Column 1 gets "(2)" and column 7 three blanks; a blank prefix still takes three characters of
// its cell, so column 7 shows only 17 letters.
PortionPrefixes prefixed() {
    PortionPrefixes p;
    p[0] = "(2)";
    p[6] = "   ";
    return p;
}

// A 224-wide double rule with a blank first character and a bar every 30 columns from 14, so each
// bar position can be seen kept or ruled over.
std::string doubleRuleWithBars() {
    std::string l = R2(224);
    l[0] = ' ';
    // Column c goes to index c - 1: c = 14 sets index 13, the last, c = 224, sets index 223.
    for (int c = 14; c <= 224; c += 30) l[std::size_t(c - 1)] = kBar;
    return l;
}

TEST(TextSheetLine, EachKindOfRecord) {
    struct Case {
        const char* name;
        std::string record;
        PortionPrefixes prefixes;
        std::string line;
    };
    const Case kCases[] = {
        {"item line: columns 1-4, 14-17, seven cells cut to their widths, column 224",
         itemRecord("ENTREE", "12", {kT}), {}, " L  " + kBarS + "12 " + kCells + kBarS},
        {"item line with a prefix and a blanked prefix",
         itemRecord("ENTREE", "12", {kT}), prefixed(),
         " L  " + kBarS + "12 " + " (2)ABCDEFGHIJKLMNOPQR" +
             " ABCDEFGHIJKLMNOPQRSTUV ABCDEFGHIJKLMNOPQRSTUV ABCDEFGHIJKLMNOPQRSTUV"
             " ABCDEFGHIJKLMNOPQRST ABCDEFGHIJKLMNOPQRST    ABCDEFGHIJKLMNOPQ" + kBarS},
        {"house item keeps its star", itemRecord("ENTREE", "12", {kT}, true), {},
         " L *" + kBarS + "12 " + kCells + kBarS},
        {"BEV line shows no prefix", itemRecord("Beverage", "12", {kT}), prefixed(),
         " L  " + kBarS + "12 " + kCells + kBarS},
        {"column heading line", headingRecord(), prefixed(),
         " ML " + kBarS + "   " + " (2)DIET 1            " + " DIET 2                " +
             " DIET 3                " + " DIET 4                " + " DIET 5              " +
             " DIET 6              " + "    DIET 7           " + kBarS},
        {"single rule line with its counts", singleRuleRecord({"12", "2"}), {},
         R1(4) + R1(8) + "12  " + R1(14) + R1(4) + "2   " + R1(15) + R1(23) + R1(23) + R1(21) +
             R1(21) + R1(21) + R1(1)},
        {"double rule line", doubleRuleWithBars(), {},
         " " + R2(3) + kBarS + R2(4) + R2(21) + R2(1) + R2(22) + R2(1) + R2(22) + R2(1) + R2(22) +
             R2(1) + R2(20) + R2(1) + R2(20) + R2(1) + R2(20) + kBarS},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string line = textSheetLine(c.record, c.prefixes);
        // The width is the same for every kind of record, whatever its prefixes.
        EXPECT_EQ(line.size(), 163u);
        EXPECT_EQ(line, c.line);
    }
}

TEST(TextSheetLine, WithServingSizes) {
    struct Case {
        const char* name;
        std::string record;
        ServingSize serving;
        std::string line;
    };
    const ServingSize threeOz{"3 OZ", "#10"};
    const Case kCases[] = {
        {"item line: size, blank, scoop in characters 2-8", itemRecord("ENTREE", "12", {kT}), threeOz,
         " 3 OZ #10" + kCells + kBarS},
        {"item line without a size", itemRecord("ENTREE", "12", {kT}), {},
         std::string(9, ' ') + kCells + kBarS},
        {"house star gives way to the size", itemRecord("ENTREE", "12", {kT}, true), threeOz,
         " 3 OZ #10" + kCells + kBarS},
        {"heading line", headingRecord(), threeOz,
         " SvSz Sc#" + std::string(" DIET 1               ") + " DIET 2                " +
             " DIET 3                " + " DIET 4                " + " DIET 5              " +
             " DIET 6              " + " DIET 7              " + kBarS},
        {"single rule line takes the size too", singleRuleRecord({"12"}), threeOz,
         R1(1) + "3 OZ #10" + R1(4) + "12  " + R1(14) + R1(23) + R1(23) + R1(23) + R1(21) + R1(21) +
             R1(21) + R1(1)},
        {"double rule widened by one, its separator ruled over", doubleRuleWithBars(), threeOz,
         " " + R2(1) + R2(3) + R2(1) + R2(4) + R2(21) + R2(1) + R2(22) + R2(1) + R2(22) + R2(1) +
             R2(22) + R2(1) + R2(20) + R2(1) + R2(20) + R2(1) + R2(20) + kBarS},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The serving size is applied to the already built plain line, and the record is passed
        // again so the kind of line can be told.
        const std::string line = withServingSize(textSheetLine(c.record, {}), c.record, c.serving);
        // One wider than the plain line: the first eight characters give way to nine holding
        // blank, size, blank and scoop.
        EXPECT_EQ(line.size(), 164u);
        EXPECT_EQ(line, c.line);
    }
}

// A count gives "(d)" from its first digit only when that digit is 2 or more; 12 gives "(1)"
// because only the first digit is read.
TEST(TextSheetLine, PrefixesFromRuleCounts) {
    struct Case { const char* name; std::vector<std::string> counts; PortionPrefixes prefixes; };
    const Case kCases[] = {
        {"12 gives its first digit", {"12"}, {"(1)"}},
        {"2 in column 2, 1 and 0 none", {"1", "2", "0"}, {"", "(2)"}},
        {"blank or no number gives none", {"", "ab"}, {}},
        {"column 6 reads from 173, column 7 from 202", {"", "", "", "", "", "3", "9"},
         {"", "", "", "", "", "(3)", "(9)"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefixesOf(singleRuleRecord(c.counts)), c.prefixes);
    }
    // Column 6's count one column early is not read.
    std::string l = singleRuleRecord();
    // Writing at 172 rather than 173 shows the count is read from a fixed position.
    setField(l, 172, 1, "5");
    EXPECT_EQ(prefixesOf(l)[5], "");
}

// The list is found by the category cut at its first blank and to eight letters, with ".ML" added;
// items 1 to 800 are read and anything else gives an empty size.
TEST(ServingSize, FromTheItemListOfTheLine) {
    FixtureStation fs;
    fs.write(kMenu + "\\Vegetabl.ML", servingList({{8, "1/2C"}}));
    fs.write(kMenu + "\\CEREAL.ML", servingList({{7, "1 oz"}, {12, "3/4C"}}));
    fs.write(kMenu + "\\ENTREE.ML", servingList({{7, "1 oz"}, {9, "4 OZ"}, {800, "6 OZ"}, {801, "7 OZ"}}));
    fs.write(kMenu + "\\APPETIZR.ML", servingList({{7, "1 CU"}}));
    // A .FF list of a category is never read, as the STARCH case below shows.
    fs.write(kMenu + "\\STARCH.FF", servingList({{7, "1/2C"}}));
    SheetItemLists lists(kMenu);
    struct Case { const char* name; std::string category; std::string itemNo; ServingSize expect; };
    const Case kCases[] = {
        {"eight-letter category names its list whole", "VEGETABL", "8", {"1/2C", "#8 "}},
        {"one ounce in lower case under CER", "CEREAL", "7", {"1 oz", "#12"}},
        {"one ounce under a category outside the codes: no scoop", "ENTREE", "7", {"1 oz", "   "}},
        {"4 OZ needs no code", "ENTREE", "9", {"4 OZ", "#10"}},
        {"item 800 is read", "ENTREE", "800", {"6 OZ", "#6 "}},
        {"item 801 is not", "ENTREE", "801", {}},
        {"item 0 is not", "ENTREE", "0", {}},
        {"blanks inside the number are ignored", "CEREAL", "1 2", {"3/4C", "#6 "}},
        {"a cup under APP", "Appetizr", "7", {"1 CU", "#4 "}},
        {"category cut before its blank", "CEREAL X", "7", {"1 oz", "#12"}},
        {"no list of the category", "JUICE", "7", {}},
        {"the print reads the regular list only", "STARCH", "7", {}},
        {"category beginning with a blank", " CEREAL", "7", {}},
        {"a category that is no plain name opens nothing", "..\\ENTR", "7", {}},
        {"item past the end of the list reads blank", "CEREAL", "40", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A single diet text is enough: only the category and item number decide the lookup.
        const ServingSize s = lists.servingSize(itemRecord(c.category, c.itemNo, {"X"}));
        EXPECT_EQ(s.size, c.expect.size);
        EXPECT_EQ(s.scoop, c.expect.scoop);
    }
}

// 3, 4, 6 and 7 ounces give a scoop under any code, in either case, while 1 CU, 2 OZ and 1/2C give
// one only under the codes listed; a blank or unlisted size gives three blanks.
TEST(ServingSize, ScoopTable) {
    struct Case { const char* size; const char* code; const char* scoop; };
    const Case kCases[] = {
        {"1 CU", "APP", "#4 "}, {"1 CU", "CER", "   "}, {"3 OZ", "", "#10"}, {"4 oz", "", "#10"},
        {"6 OZ", "", "#6 "},    {"7 OZ", "", "#6 "},    {"1 OZ", "VEG", "#12"}, {"2 OZ", "EGG", "#12"},
        {"2 OZ", "", "   "},    {"3/4C", "DES", "#6 "}, {"2/3C", "STA", "#6 "}, {"1/2C", "CER", "#8 "},
        {"1/2C", "", "   "},    {"5 OZ", "CER", "   "}, {"    ", "CER", "   "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.size) + " under '" + c.code + "'");
        EXPECT_EQ(scoopFor(c.size, c.code), c.scoop);
    }
}

}  // namespace
}  // namespace ltc::menu
