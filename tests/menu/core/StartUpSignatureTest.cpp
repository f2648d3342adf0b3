// Which signature the day's sheets carry, and the window layout by screen mode.
#include <gtest/gtest.h>

#include "FixtureStation.h"
#include "menu/core/StartUp.h"

namespace ltc::menu {
namespace {

// Slot 23 holds the FSig.<initials> marker and setup\signa.<facility>; slot 12 holds the SIG
// picture folder.
const std::string kSlot23 = "c:\\qmt\\prog";
const std::string kSlot12 = "c:\\qmt\\pics";

// 9:41:37 AM: the seventh character of "9:41:37 AM" is the 7.
DateTime morning() { return DateTime{2026, 12, 15, 9, 41, 37}; }

// timeText is the 12-hour text with no leading zero on the hour. For hours 1 to 9 the seventh
// character is the last digit of the seconds; for hours 10 to 12 it is the tens digit. 15:00:04
// reads "3:00:04 PM" (digit 4), and 0:30:59 reads "12:30:59 AM" (digit 5).
TEST(TimeDigit, SeventhCharacterOfTheTimeText) {
    struct Case { const char* name; DateTime t; int digit; };
    const Case kCases[] = {
        {"one-digit hour: last digit of the seconds", {2026, 1, 2, 9, 41, 37}, 7},
        {"afternoon shows as 12-hour", {2026, 1, 2, 15, 0, 4}, 4},
        {"two-digit hour: tens of the seconds", {2026, 1, 2, 11, 5, 29}, 2},
        {"noon: twelve o'clock", {2026, 1, 2, 12, 0, 0}, 0},
        {"midnight reads as 12", {2026, 1, 2, 0, 30, 59}, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeDigit(c.t), c.digit) << timeText(c.t);
    }
}

// One station layout with the initials, flag and picture that chooseSignature must return for it.
struct SignatureCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // station path, bytes
    std::string SigInit;
    int SigOK;
    std::string picture;
};

TEST(ChooseSignature, MarkerSignaAndPictures) {
    const std::string signa = kSlot23 + "\\setup\\signa.4";
    const std::string sig = kSlot12 + "\\SIG\\";
    // The cases show these rules. FSig.<initials> wins over signa. Signa counts only when its
    // four-digit-year date, starting at character 8, is today, and its initials are cut at their
    // first blank. The picture must be SIG\<initials><digit>, with jpg chosen before bmp. With no
    // picture SigOK is 0, but a marker's initials stay.
    const SignatureCase kCases[] = {
        {"no marker, no signa: unsigned", {}, "", 0, ""},
        {"FSig.kpr with a jpg of the digit",
         {{kSlot23 + "\\FSig.kpr", ""}, {sig + "kpr7.jpg", "J"}}, "kpr", 1, sig + "kpr7.jpg"},
        {"FSig.kpr with only a bmp of the digit",
         {{kSlot23 + "\\FSig.kpr", ""}, {sig + "kpr7.bmp", "B"}}, "kpr", 1, sig + "kpr7.bmp"},
        {"jpg wins over bmp",
         {{kSlot23 + "\\FSig.kpr", ""}, {sig + "kpr7.bmp", "B"}, {sig + "kpr7.jpg", "J"}},
         "kpr", 1, sig + "kpr7.jpg"},
        {"FSig.kpr with a picture of another digit only",
         {{kSlot23 + "\\FSig.kpr", ""}, {sig + "kpr1.jpg", "J"}}, "kpr", 0, ""},
        {"FSig.kpr wins over signa",
         {{kSlot23 + "\\FSig.kpr", ""}, {signa, "abc    12-15-2026"}, {sig + "kpr7.jpg", "J"},
          {sig + "abc7.jpg", "J"}}, "kpr", 1, sig + "kpr7.jpg"},
        {"signa dated today",
         {{signa, "abc    12-15-2026"}, {sig + "abc7.jpg", "J"}}, "abc", 1, sig + "abc7.jpg"},
        {"signa initials cut before their first blank",
         {{signa, "jm x   12-15-2026"}, {sig + "jm7.bmp", "B"}}, "jm", 1, sig + "jm7.bmp"},
        {"signa dated yesterday: unsigned",
         {{signa, "abc    12-14-2026"}, {sig + "abc7.jpg", "J"}}, "", 0, ""},
        {"signa with a two-digit year date: unsigned",
         {{signa, "abc    12-15-26  "}, {sig + "abc7.jpg", "J"}}, "", 0, ""},
        {"signa of another facility is not read",
         {{kSlot23 + "\\setup\\signa.5", "abc    12-15-2026"}, {sig + "abc7.jpg", "J"}}, "", 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation station;
        // The keep files make both folders exist even in a case that writes nothing into them.
        station.write(kSlot23 + "\\setup\\keep", "");
        station.write(kSlot12 + "\\SIG\\keep", "");
        for (const auto& [path, bytes] : c.files) station.write(path, bytes);
        // Facility "4" makes setup\signa.4 the only signa file read, and morning() supplies digit
        // 7 and the date 12-15-2026.
        const SignatureChoice got = chooseSignature(kSlot23, kSlot12, "4", morning());
        EXPECT_EQ(got.SigInit, c.SigInit);
        EXPECT_EQ(got.SigOK, c.SigOK);
        EXPECT_EQ(got.picture, c.picture);
    }
}

// Modes 1 to 3 each have their own row. Modes 0 and 4 take mode 1's row, and the text5 width and
// height are the same in every mode.
TEST(LayoutFor, ThreeScreenModes) {
    struct Case { int ScrMode; int windowWidth, gridWidth, gridHeight, text5Top, GridRows; };
    const Case kCases[] = {
        {1, 10500, 9528, 4800, 5856, 26},
        {2, 15840, 11940, 6240, 7296, 34},
        {3, 15840, 15300, 8640, 9696, 50},
        {0, 10500, 9528, 4800, 5856, 26},   // the setup reader never gives these,
        {4, 10500, 9528, 4800, 5856, 26},   // but they must not index past the table
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ScrMode);
        const ScreenLayout l = layoutFor(c.ScrMode);
        EXPECT_EQ(l.windowWidth, c.windowWidth);
        EXPECT_EQ(l.gridWidth, c.gridWidth);
        EXPECT_EQ(l.gridHeight, c.gridHeight);
        EXPECT_EQ(l.text5Top, c.text5Top);
        EXPECT_EQ(l.GridRows, c.GridRows);
        EXPECT_EQ(l.text5Width, 8760);
        EXPECT_EQ(l.text5Height, 960);
    }
}

}  // namespace
}  // namespace ltc::menu
