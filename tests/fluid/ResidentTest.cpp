/*
 * Checks how a resident's record is read into FluidState and when a worksheet may open for a
 * resident. readResident takes a function that returns record line n and fills in the diet text,
 * the fluid allowance or the order text it could not read, the room and the name. getres does the
 * same from the record file of the resident the setup names, and residentMismatch decides whether
 * the worksheet opens for the resident it was started for. Table cases place text at (line,
 * column) through Placements and read it back through linesOf, each case into a fresh FluidState.
 */
#include "fluid/Resident.h"

#include <gtest/gtest.h>

#include "FluidFixture.h"

namespace ltc::fluid {
namespace {

using test::put;
using Placements = std::multimap<int, std::pair<int, std::string>>;

// Record lines as random access reads them: 82 characters, blanks past the end.
std::function<std::string(int)> linesOf(const Placements& p) {
    // The file is built once and captured by value, so every call of the returned function reads
    // the same text.
    const std::string text = test::recordFile(p);
    return [text](int n) {
        std::string line = text.substr(static_cast<std::size_t>(n - 1) * 82, 82);
        // A line cut short by the end of the text is padded with blanks to 82, so the reader sees
        // the full width a random-access read would give.
        line.resize(82, ' ');
        return line;
    };
}

// A one-character separator, as the cases place it in the record; readResident keeps it in
// DietText but treats it as a blank in front of an amount.
const std::string kSep(1, static_cast<char>(179));

TEST(Getres, DietTextAndAllowance) {
    struct Case {
        const char* name;
        Placements record;
        std::string diet;
        std::string fluid;
    };
    const Case cases[] = {
        {"amount in the diet order", {{8, {15, "1500CC FLUID "}}}, " 1500CC FLUID ", "1500"},
        {"double blank cuts the piece", {{8, {15, "NAS  1500CC F"}}}, " NAS ", ""},
        {"lower-case cc after a blank", {{8, {15, "NAS"}}, {8, {33, "1200 cc FR"}}}, " NAS  1200 cc FR ", "1200"},
        {"all four diet fields and the tube-feeding lines join in order",
         {{8, {15, "REG"}}, {8, {33, "NCS"}}, {8, {51, "THIN"}}, {8, {70, "PUREE"}}, {20, {10, "FREE WATER"}},
          {22, {10, "1000CC DAILY"}}},
         " REG  NCS  THIN  PUREE  FREE WATER  1000CC DAILY ", "1000"},
        {"a field without a double blank is kept whole", {{8, {15, "MECHSOFTNASFR"}}}, " MECHSOFTNASFR", ""},
        {"800 keeps its trailing blank", {{8, {15, "800CC"}}}, " 800CC ", "800 "},
        {"400 is no allowance, 401 is", {{8, {15, "400CC"}}, {55, {11, "401CC"}}}, " 400CC ", "401 "},
        {"a point inside the number gives no amount", {{8, {15, "450.5CC"}}}, " 450.5CC ", ""},
        {"a blank inside the number gives no amount", {{8, {15, "1 500cc"}}}, " 1 500cc ", ""},
        {"a separator before the amount reads as a blank", {{8, {15, kSep + "1500CC"}}}, " " + kSep + "1500CC ", "1500"},
        {"five digits are no allowance, and no older note stands in",
         {{8, {15, "12000CC"}}, {60, {11, "FLUID RESTRICTION 1500 CC"}}}, " 12000CC ", ""},
        {"five digits alone give no allowance", {{8, {15, "12000CC"}}}, " 12000CC ", ""},
        {"the nourishment lines: first line over 400 wins",
         {{8, {15, "REGULAR"}}, {52, {11, "Juice 240cc"}}, {60, {11, "FLUID RESTRICTION 1500 CC"}},
          {65, {11, "1800cc"}}},
         " REGULAR ", "1500"},
        {"only the first CC of a line counts", {{52, {1, "PT ACCEPTS 1500cc"}}}, "", ""},
        {"CC in column 5 takes columns 1-4", {{55, {1, "1500CC"}}}, "", "1500"},
        {"CC in columns 1-4 is ignored", {{55, {1, "1CC 1500CC"}}}, "", ""},
        {"a raw text before the last CC is no allowance", {{55, {11, "Prune juice 120cc"}}}, "", ""},
        {"lines outside 50-70 are not searched", {{49, {11, "1500cc"}}, {71, {11, "1500cc"}}}, "", ""},
        {"line 50 and line 70 are searched", {{70, {11, "Fluids 1100cc"}}}, "", "1100"},
        {"a separator in a nourishment line", {{58, {11, "Fluids" + kSep + "1200cc"}}}, "", "1200"},
        {"control bytes become blanks", {{8, {15, "NAS\t\tX"}}}, " NAS ", ""},
        {"nothing at all", {}, "", ""},
    };
    // Each case reads into a fresh FluidState, so nothing from an earlier record can stand in for
    // a missing amount.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidState s;
        readResident(s, linesOf(c.record));
        EXPECT_EQ(s.DietText, c.diet);
        EXPECT_EQ(s.FluidAmt, c.fluid);
    }
}

// The diet orders as nurses type them: the amount each gives, and the order
// named when it gives none because the number in front of "CC" runs on to
// the left of the five characters taken, or has five digits.
TEST(Getres, AnAllowanceIsNeverAPartOfANumber) {
    // unread is the order text as the notice names it, from the number's start to its unit; it is
    // empty when the amount was read or when no reading could reach an allowance.
    struct Case {
        const char* name;
        Placements record;
        std::string fluid;
        std::string unread;
    };
    const Case cases[] = {
        {"a blank inside the thousands: the 1 stands before the five characters", {{8, {15, "1 500 cc"}}}, "",
         "1 500 cc"},
        {"the same with the fluid restriction after it", {{8, {15, "1 500 cc FR"}}}, "", "1 500 cc"},
        {"five digits", {{8, {15, "12000cc"}}}, "", "12000cc"},
        {"six digits run on past the five", {{8, {15, "112000cc"}}}, "", "112000cc"},
        {"one number", {{8, {15, "1500cc"}}}, "1500", ""},
        {"a leading blank and a blank before cc", {{8, {15, " 800 cc"}}}, "800 ", ""},
        // Dietitians write the thousands with a comma: "1,500" is 1500, never 1.
        {"a thousands comma", {{8, {15, "1,500cc"}}}, "1500", ""},
        {"a thousands comma and a blank before cc", {{8, {15, "1,500 cc"}}}, "1500", ""},
        {"a thousands comma, then blanks before cc", {{60, {11, "FR 2,000   cc"}}}, "2000", ""},
        {"five digits with a thousands comma", {{8, {15, "12,000 cc"}}}, "", "12,000 cc"},
        {"a comma that groups no thousands", {{8, {15, "15,00 cc"}}}, "", "15,00 cc"},
        {"a decimal part makes no whole amount", {{8, {15, "1500.5 cc"}}}, "", "1500.5 cc"},
        {"a number and two blanks before CC in a nourishment line", {{60, {11, "FLUID 1500  CC"}}}, "1500", ""},
        {"a blank inside the five characters", {{8, {15, "1 500cc"}}}, "", "1 500cc"},
        {"the nourishment lines by the same rule", {{60, {11, "FLUID RESTRICTION 1 500 CC"}}}, "", "1 500 CC"},
        {"an unread order, then an allowance further on: the order is named",
         {{8, {15, "1 500 cc"}}, {60, {11, "FLUID RESTRICTION 1500 CC"}}}, "", "1 500 cc"},
        {"an unread nourishment line, then an allowance further on: no notice",
         {{55, {11, "2 000 cc"}}, {60, {11, "FLUID RESTRICTION 1500 CC"}}}, "1500", ""},
        {"the order is named, not a nourishment line", {{8, {15, "12000cc"}}, {55, {11, "2 000 cc"}}}, "", "12000cc"},
        {"the first unread nourishment line is named", {{52, {11, "12000cc"}}, {55, {11, "2 000 cc"}}}, "", "12000cc"},
        {"a small amount is no allowance and no unread order", {{52, {11, "Juice 240cc"}}}, "", ""},
        // No reading of these can be a day's allowance: a rate, a serving.
        {"a decimal rate in the tube-feeding text", {{20, {10, "JEVITY 1.2 @ 62.5CC/HR"}}}, "", ""},
        {"a decimal comma on a small amount", {{8, {15, "1,5 cc"}}}, "", ""},
        {"two small numbers", {{8, {15, "1 50 cc"}}}, "", ""},
        {"a point in front of a small number", {{8, {15, ".5 cc"}}}, "", ""},
        {"two numbers that together could be an allowance", {{8, {15, "2 240cc"}}}, "", "2 240cc"},
        {"thousands commas past four digits", {{8, {15, "1,000,000 cc"}}}, "", "1,000,000 cc"},
        {"a comma after a word is no part of the number", {{8, {15, "NAS,1500CC"}}}, "1500", ""},
        // The order's allowance wherever it stands.
        {"a word's CC in the order is passed over", {{8, {15, "CCHO 1500CC"}}}, "1500", ""},
        {"a serving in the order is passed over", {{8, {15, "240CC JUICE"}}, {8, {33, "FR 1500CC"}}}, "1500", ""},
        {"the tube-feeding text after its flush",
         {{8, {15, "NPO"}}, {20, {10, "FLUSH 30CC"}}, {21, {10, "FREE WATER 1000CC DAILY"}}}, "1000", ""},
        {"an unread amount decides before a later one", {{8, {15, "1 500CC"}}, {8, {33, "1500CC"}}}, "", "1 500CC"},
        {"a nourishment line's first CC only, a word's",
         {{52, {11, "ACCEPTS 1500cc"}}, {60, {11, "FLUID RESTRICTION 1200 CC"}}}, "1200", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidState s;
        readResident(s, linesOf(c.record));
        // FluidAmt and FluidAmtUnread are checked together: a case expecting an amount must also
        // leave no notice text, and the reverse.
        EXPECT_EQ(s.FluidAmt, c.fluid);
        EXPECT_EQ(s.FluidAmtUnread, c.unread);
    }
}

// An order that names an allowance its diet text does not carry as cc: the
// amount behind a double blank, an amount in another unit. None is taken,
// from the order or from the old fluid restriction note of line 60; the
// order's text is named. What only looks like a unit, and the tube-feeding
// lines' rates, leave the search of lines 50-70 as it was.
TEST(Getres, AnOrderNamingAnotherAmountKeepsTheOlderNoteOut) {
    const std::pair<int, std::pair<int, std::string>> kOldNote = {60, {11, "FLUID RESTRICTION 1200 CC PER DAY"}};
    struct Case {
        const char* name;
        Placements order;
        std::string fluid;
        std::string unread;
    };
    // An amount in ml, L or c.c., or a cc behind a double blank, is named as unread and stops the
    // note being used. The named text ends at the unit: "1500ML/DAY" is named "1500ML". An order's
    // own cc in a later field still wins, as "1200CC" does after "1500 ml". A word holding an L, a
    // small cc such as 60 behind a double blank, and a rate in ml leave the note to give 1200.
    const Case cases[] = {
        {"ml", {{8, {33, "1500 ml"}}}, "", "1500 ml"},
        {"mL after a double blank", {{8, {33, "1500  mL"}}}, "", "1500  mL"},
        {"ML run on to the number and a rate", {{8, {15, "1500ML/DAY"}}}, "", "1500ML"},
        {"litres with a decimal point", {{8, {51, "FR 1.5 L"}}}, "", "1.5 L"},
        {"litres in the last field", {{8, {70, "2L DAILY"}}}, "", "2L"},
        {"c.c.", {{8, {33, "1500 c.c."}}}, "", "1500 c.c."},
        {"c.c without its last point", {{8, {33, "1500 C.C"}}}, "", "1500 C.C"},
        {"a cc behind a double blank", {{8, {33, "1500  cc"}}}, "", "1500  cc"},
        {"a cc behind a double blank later in the field", {{8, {15, "NAS  1500CC F"}}}, "", "1500CC"},
        {"a cc behind a double blank in the tube-feeding text", {{20, {10, "JEVITY  1500 cc DAILY"}}}, "",
         "1500 cc"},
        {"the order's own cc comes first", {{8, {15, "1500 ml"}}, {8, {33, "1200CC"}}}, "1200", ""},
        {"a word with an L is no unit", {{8, {15, "SMALL PORTION"}}, {8, {33, "2 LB WT LOSS"}}}, "1200", ""},
        {"a small cc behind a double blank is no allowance", {{21, {10, "FREE WATER  60 cc Q4H"}}}, "1200", ""},
        {"a rate in ml in the tube-feeding text", {{20, {10, "JEVITY 1.2 @ 60 ml/hr"}}}, "1200", ""},
        {"no amount in the order", {{8, {33, "NO FR"}}}, "1200", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's order is copied before the note is inserted, so the shared table stays
        // unchanged; being a multimap, Placements keeps both entries when they share a line.
        Placements record = c.order;
        record.insert(kOldNote);
        FluidState s;
        readResident(s, linesOf(record));
        EXPECT_EQ(s.FluidAmt, c.fluid);
        EXPECT_EQ(s.FluidAmtUnread, c.unread);
    }
}

// The room is six columns and the name 25, both padded with blanks. "112-A" becomes "112-A ", and
// a 26-letter name is cut to its first 25 letters. Control bytes in either field read as blanks,
// so "1\x01" "2" gives "1 2   ".
TEST(Getres, RoomAndName) {
    struct Case {
        const char* name;
        Placements record;
        std::string room;
        std::string resName;
    };
    const Case cases[] = {
        {"as stored", {{2, {5, "112-A"}}, {2, {15, "Eleanor Whitfield"}}}, "112-A ",
         "Eleanor Whitfield" + std::string(8, ' ')},
        {"one leading blank is dropped, three added", {{2, {15, "  Ann Lee"}}}, "      ",
         " Ann Lee" + std::string(19, ' ')},
        {"a name filling its 25 columns", {{2, {15, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}}}, "      ",
         "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"control bytes become blanks", {{2, {5, "1\x01" "2"}}, {2, {15, "Ann\tLee"}}}, "1 2   ",
         "Ann Lee" + std::string(18, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidState s;
        readResident(s, linesOf(c.record));
        EXPECT_EQ(s.ResRoom, c.room);
        EXPECT_EQ(s.ResName, c.resName);
    }
}

// The setup file names resident 10234, and setfac loads it into s.setup before each test; getres
// takes the resident id from there to find the record file.
class GetresFile : public ::testing::Test {
protected:
    void SetUp() override {
        st.write(test::kSetupPath, test::setupFile("10234"));
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
    }
    test::FixtureStation st;
    FluidState s;
};

TEST_F(GetresFile, ReadsTheResidentsRecordFile) {
    st.write(test::recordPath("10234"), test::standardRecord());
    EXPECT_EQ(getres(s), ResidentRead::Read);
    EXPECT_EQ(s.ResFile, "c:\\qmt\\resdata\\data4\\10234.~4");
    EXPECT_EQ(s.ResRoom, "112-A ");
    EXPECT_EQ(s.FluidAmt, "1500");
}

TEST_F(GetresFile, ShortRecordReadsItsMissingLinesAsBlanks) {
    // Eight lines only: the diet order is there, the nourishment lines are not.
    st.write(test::recordPath("10234"), test::recordFile({{2, {15, "Ann Lee"}}, {8, {15, "NAS"}}}, 8));
    EXPECT_EQ(getres(s), ResidentRead::Read);
    EXPECT_EQ(s.DietText, " NAS ");
    EXPECT_EQ(s.FluidAmt, "");
}

TEST_F(GetresFile, MissingRecord) {
    // With no record file, getres reports Missing and leaves the name and the diet text as 30
    // blanks each rather than empty.
    EXPECT_EQ(getres(s), ResidentRead::Missing);
    EXPECT_EQ(s.ResName, std::string(30, ' '));
    EXPECT_EQ(s.DietText, std::string(30, ' '));
}

// carebook names the resident it starts the worksheet for; record 1 of the
// shared setup file may name another by the time the worksheet starts.
TEST(ResidentStartedFor, ARecord1NamingAnotherResidentIsRefused) {
    FluidState s;
    s.setup.ResId = "10105";
    s.setup.setupPath = "c:\\qmt\\setup\\F.VKT";
    struct Case {
        const char* name;
        std::optional<std::string> startedFor;
        std::string box;  // empty: the worksheet opens
    };
    const Case kCases[] = {
        {"started on its own", std::nullopt, ""},
        {"started for the resident record 1 names", "10105", ""},
        {"record 1 moved on to another resident", "10234",
         "Worksheet for Resident 10234 NOT Opened: c:\\qmt\\setup\\F.VKT now names Resident 10105 (another "
         "station sharing it changed residents).  Start it again from the Bedfolio."},
        {"an id that is only longer", "101050",
         "Worksheet for Resident 101050 NOT Opened: c:\\qmt\\setup\\F.VKT now names Resident 10105 (another "
         "station sharing it changed residents).  Start it again from the Bedfolio."},
        {"seven digits", "1010500",
         "Worksheet for Resident 1010500 NOT Opened: c:\\qmt\\setup\\F.VKT now names Resident 10105 (another "
         "station sharing it changed residents).  Start it again from the Bedfolio."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(residentMismatch(s, c.startedFor), c.box);
    }
}

// A value handed over that names no resident is refused for what it is,
// whatever record 1 names: it is no resident another station moved to.
TEST(ResidentStartedFor, AValueThatIsNoResidentIdIsRefusedAsSuch) {
    FluidState s;
    s.setup.ResId = "10105";
    s.setup.setupPath = "c:\\qmt\\setup\\F.VKT";
    struct Case {
        const char* name;
        std::string startedFor;
        std::string shown;  // the value as the box names it
    };
    const Case kCases[] = {
        {"empty", "", ""},
        {"letters", "abcde", "abcde"},
        {"letters and digits", "10105x", "10105x"},
        {"a path", "..\\..\\x", "..\\..\\x"},
        {"a path of the host", "../10105", "../10105"},
        {"a blank before", " 10105", " 10105"},
        {"a blank after", "10105 ", "10105 "},
        {"blanks only", "   ", "   "},
        {"eight digits", "10105000", "10105000"},
        {"control bytes show as blanks", std::string("10\x1b[2J"), "10 [2J"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(residentMismatch(s, c.startedFor),
                  "Worksheet NOT Opened: the resident handed over by the Bedfolio, \"" + c.shown +
                      "\", is not a valid resident id.  Start it again from the Bedfolio.");
    }
    // Record 1 naming the same invalid value does not make it match; the value is refused before
    // any comparison.
    s.setup.ResId = "abcde";
    EXPECT_NE(residentMismatch(s, std::string("abcde")), "") << "nor when record 1 names the same";
}

}  // namespace
}  // namespace ltc::fluid
