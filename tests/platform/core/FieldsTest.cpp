/*
 * Table-driven checks of the fixed-column text helpers and the code page 437 conversions;
 * SCOPED_TRACE names the input of any failing case.
 */
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"

using namespace ltc;

TEST(Fields, ReadNumber) {
    struct Case { const char* text; double want; };
    // readNumber skips blanks even among digits and sign (" 1 2 3" gives 123, "- 3" gives -3),
    // stops at the first other character ("1.2.3" gives 1.2), and gives 0 without digits.
    const Case cases[] = {
        {"", 0}, {"   ", 0}, {"abc", 0}, {"12", 12}, {" 1 2 3", 123}, {"-4.5x", -4.5}, {"+7", 7},
        {"1.2.3", 1.2}, {"  .5", 0.5}, {"12CC", 12}, {"- 3", -3}, {"3-4", 3}, {"1500cc FLUID", 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.want);
    }
}

TEST(Fields, ReadLeadingDigits) {
    struct Case { const char* text; long want; };
    // Blanks count only before the digits ("4 2" gives 4), and no sign is read, so "-5" gives 0.
    const Case cases[] = {{"", 0}, {"  42 x", 42}, {"4 2", 4}, {"x42", 0}, {"007", 7}, {"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readLeadingDigits(c.text), c.want);
    }
}

TEST(Fields, RoundHalfEven) {
    struct Case { double v; long want; };
    // Exact halves go to the even neighbour, mirrored for negatives: 2.5 gives 2, -1.5 gives -2,
    // while 2.51 gives 3.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {3.49, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(roundHalfEven(c.v), c.want);
    }
}

TEST(Fields, NumberText) {
    struct Case { double v; const char* want; };
    // At most seven significant digits (1234567.8 prints "1234568"), no zero before the point and
    // no point on whole numbers.
    const Case cases[] = {
        {7, "7"}, {0, "0"}, {0.5, ".5"}, {-0.25, "-.25"}, {1234.5, "1234.5"}, {1.0 / 3, ".3333333"},
        {1234567.8, "1234568"}, {-12, "-12"}, {100, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(numberText(c.v), c.want);
    }
    EXPECT_EQ(numberText(7L), "7");
}

TEST(Fields, ColumnsAndCuts) {
    EXPECT_EQ(field("abcdef", 2, 3), "bcd");
    // Columns are 1-based, and blanks pad past the text's end.
    EXPECT_EQ(field("abc", 2, 4), "bc  ");
    EXPECT_EQ(padCut("abc", 5), "abc  ");
    EXPECT_EQ(padCut("abcdef", 2), "ab");
    std::string line = "ab";
    // The line is padded out to column 4 first, then "xyzw" is cut to width 3.
    setField(line, 4, 3, "xyzw");
    EXPECT_EQ(line, "ab xyz");

    struct Cut { const char* text; int minCol; const char* blank; const char* dbl; };
    // The first minCol characters never end the text, so "  lead" stays whole; the double-blank
    // cut keeps the single blank in "menu data".
    const Cut cuts[] = {
        {"AB C", 2, "AB", "AB C"},
        {" AB", 2, " AB", " AB"},
        {"Sunny  Acres Home", 2, "Sunny", "Sunny"},
        {"  lead", 2, "  lead", "  lead"},
        {"d:\\menu data\\x  ", 2, "d:\\menu", "d:\\menu data\\x"},
        {"nothing", 2, "nothing", "nothing"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cutBeforeBlank(c.text, c.minCol), c.blank);
        EXPECT_EQ(cutBeforeDoubleBlank(c.text, c.minCol), c.dbl);
    }
    EXPECT_EQ(trimBoth("  a b  "), "a b");
    EXPECT_EQ(trimRight("  a  "), "  a");
}

TEST(CodePage, BoxLinesAndRoundTrip) {
    EXPECT_EQ(cp437ToUnicode(179), U'\u2502');
    EXPECT_EQ(cp437ToUnicode(196), U'\u2500');
    EXPECT_EQ(cp437ToUnicode(205), U'\u2550');
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
    for (int b = 0; b < 256; ++b) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<unsigned char>(b))), b);
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
    EXPECT_EQ(cp437ToUtf8("a\xC4"), "a\xE2\x94\x80");
}
