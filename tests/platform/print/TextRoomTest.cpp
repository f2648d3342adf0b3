// A text placed in a room: drawn where textAt would draw it, at the largest
// size that keeps its ink inside the room, then in the narrow cut, then cut.
// The recording rule makes the sizes exact: a byte is size * 10 twips wide,
// 87 in a hundred of that in the narrow cut.
#include "platform/print/PrintJournal.h"
#include "platform/print/RecordingSurface.h"

#include <gtest/gtest.h>

namespace ltc {
namespace {

TEST(TextRoom, LargestSizeThatFitsThenNarrowThenCut) {
    struct Case {
        const char* name;
        std::string text;
        double x, right;  // the room
        TextFit fit;      // right is filled in below
    };
    // 12 points: 120 twips a byte; the steps go down to 8.5 points (70%).
    const Case kCases[] = {
        {"fits at its size", "ABCDEFGHIJ", 1000, 2200, {12, false, 10}},
        {"one half point smaller", "ABCDEFGHIJ", 1000, 2150, {11.5, false, 10}},
        {"a room between two steps takes the smaller", "ABCDEFGHIJ", 1000, 2140, {11, false, 10}},
        {"the smallest plain step", "ABCDEFGHIJ", 1000, 1850, {8.5, false, 10}},
        {"then the narrow cut, from the size down", "ABCDEFGHIJ", 1000, 1800, {9, true, 10}},
        {"nothing fits: the smallest narrow size, cut after the last byte inside",
         "ABCDEFGHIJ", 1000, 1500, {8.5, true, 6}},
        {"trailing blanks take no room", "ABCDE     ", 1000, 1600, {12, false, 10}},
        {"leading blanks do", "     ABCDE", 1000, 1600, {8.5, true, 8}},
        {"a cut keeps what ends inside, the blank before it too", "AB  CDEFGHIJKLMNOP", 0, 300, {8.5, true, 4}},
        {"a room that ends before the text begins draws nothing", "ABC", 1000, 900, {8.5, true, 0}},
        {"a blank text fits a room narrower than its blanks", "   ", 1000, 1100, {12, false, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingSurface s;
        s.setFontName("Times New Roman");
        s.setFontSize(12);
        s.setFontBold(true);
        TextFit want = c.fit;
        want.right = c.right;
        EXPECT_EQ(s.textIn(c.x, 500, c.text, c.right), want);
        ASSERT_EQ(s.documents().size(), 1u);
        const RecordedCall& call = s.documents()[0].calls.at(0);
        EXPECT_EQ(call.bytes, c.text);
        EXPECT_EQ(call.font, (FontState{"Times New Roman", 12, true, false, false}));  // as the printout set it
        ASSERT_TRUE(call.fit.has_value());
        EXPECT_EQ(*call.fit, want);
        EXPECT_EQ(drawnBytes(call), c.text.substr(0, want.length));
        EXPECT_EQ(drawnFont(call), (FontState{"Times New Roman", want.size, true, false, false, want.narrow}));
        // The font and the next line are the font's as set.
        EXPECT_EQ(s.fontSize(), 12);
        EXPECT_EQ(s.currentX(), 0);
        EXPECT_EQ(s.currentY(), 500 + 240);
    }
}

TEST(TextRoom, DrawsWhereTextAtDrawsAndTheJournalSaysOnlyWhatChanged) {
    RecordingSurface s;
    s.setFontName("CB8");
    s.setFontSize(11);
    s.textAt(6700, 430, "Wednesday  12-31-26");
    s.textIn(6700, 430, "Wednesday  12-31-26", 8730);
    s.textIn(6700, 430, "Wednesday  12-31-26", 6700 + 19 * 110);
    s.textIn(6700, 430, "Wednesday  12-31-26", 7500);
    const auto& calls = s.documents()[0].calls;
    ASSERT_EQ(calls.size(), 4u);
    const std::string plain = "text\t6700,430\tCB8\t11\t0\t0\t0\tWednesday  12-31-26";
    EXPECT_EQ(journalLine(calls[0]), plain);
    EXPECT_EQ(journalLine(calls[2]), plain);  // fits exactly: nothing more to say
    EXPECT_EQ(journalLine(calls[1]), plain + "\tdrawn=10.5");
    EXPECT_EQ(journalLine(calls[3]), plain + "\tdrawn=7.5 narrow cut=12");
}

TEST(TextRoom, EachLineOfATextWithLineBreaksIsFittedForItself) {
    RecordingSurface s;
    s.setFontSize(10);  // 100 twips a byte, 200 a line
    s.textIn(500, 1000, "ABCDE\r\nABCDEFGHIJKLMNOPQRST", 1600);
    const auto& calls = s.documents()[0].calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fit->size, 10);
    // The line after a break starts at X 0, as print puts it.
    EXPECT_EQ(calls[1].x1, 0);
    EXPECT_EQ(calls[1].y1, 1200);
    EXPECT_EQ(calls[1].fit->size, 8);  // 20 bytes in 1600 twips
    EXPECT_EQ(s.currentY(), 1400);
}

}  // namespace
}  // namespace ltc
