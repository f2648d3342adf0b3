// How one stored menu line's seven diet columns are rewritten from the
// candidates (the item and its alternates) by the heading's diet profiles
// and portion flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestFixtures.h"
#include "menu/core/Respread.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using test::itemListText;

// This byte is placed at every column boundary of headings and stored lines, and the tests check
// that spreading leaves it there.
const char kSep = char(179);

// An item record: portion 2-5, serving 7-10, name 12-36, alternates 38-52,
// profile flags in column 52 + 2p for each allowed profile.
std::string itemRecord(const std::string& portion, const std::string& name, std::vector<int> alts,
                       const std::string& profiles, char flag = 'X') {
    std::string r(200, ' ');
    setField(r, 2, 4, portion);
    setField(r, 7, 4, "4OZ");
    setField(r, 12, 25, name);
    // The alternates sit 4 columns apart, at columns 38, 42, 46 and 50, each 3 wide.
    for (std::size_t k = 0; k < alts.size(); ++k) setField(r, 38 + 4 * static_cast<int>(k), 3, std::to_string(alts[k]));
    for (char p : profiles) {
        int n = p >= 'a' ? p - 'a' + 10 : p - '0';  // "1".."9", "a".."j" = 10..19
        // This is the 0-based index of 1-based column 52 + 2n. For example profile 'a' gives n =
        // 10 and a flag in column 72.
        r[static_cast<std::size_t>(52 + 2 * n - 1)] = flag;
    }
    return r + "\r\n";
}

std::string headingOf(const std::vector<std::string>& profiles, const std::vector<std::string>& flags) {
    std::string l(224, ' ');
    // The separators fall at 1-based columns 14, 44, …, 224 and bound seven diet columns of 30
    // characters each.
    for (int c = 0; c < 8; ++c) l[static_cast<std::size_t>(13 + 30 * c)] = kSep;
    for (int c = 0; c < 7; ++c) {
        // In diet column c the profile is in columns 19-21 + 30c and the portion flag in columns
        // 41-43 + 30c.
        setField(l, 19 + 30 * c, 3, profiles[static_cast<std::size_t>(c)]);
        setField(l, 41 + 30 * c, 3, flags[static_cast<std::size_t>(c)]);
    }
    return l + "\r\n";
}

// A stored line whose every column holds item 99 and the text "OLD TEXT".
std::string storedLine() {
    std::string l(224, ' ');
    l[1] = 'L';
    setField(l, 6, 8, "ENTREE");
    // Each diet column is laid out as: separator at 14 + 30c, item number at 15-17, mark at 18,
    // and text at 19-43.
    for (int c = 0; c < 8; ++c) l[static_cast<std::size_t>(13 + 30 * c)] = kSep;
    for (int c = 0; c < 7; ++c) {
        setField(l, 15 + 30 * c, 3, "99");
        l[static_cast<std::size_t>(17 + 30 * c)] = '*';
        setField(l, 19 + 30 * c, 25, "OLD TEXT");
    }
    return l + "\r\n";
}

// Item 7 regular (profiles 1, 2) with alternates 8 (pureed, 5) and 9
// (renal, 7 and 5); 10 is a mechanical soft that allows 6 but is no alternate.
ItemList fixtureList() {
    return ItemList::fromBytes(itemListText({
        itemRecord("1 C", "BEEF STEW", {8, 9}, "12"),
        itemRecord("4OZ", "PUREED BEEF STEW", {}, "5"),
        itemRecord("3/4C", "LOW SODIUM BEEF STEW WITH HERBS", {}, "75"),
        itemRecord("1 C", "GROUND BEEF STEW", {}, "6"),
    }));
}

struct ColumnCase {
    const char* name;
    std::string profile, flag;
    std::string number, text;  // expected fields of that column (column 1 unless said)
    int column = 1;
    bool message = false;
};

// Portion flag 1 writes the 4-wide portion, a blank and then the name, as in "1 C  BEEF STEW".
// With the long name, "3/4C" + " " + "LOW SODIUM BEEF STEW" comes to exactly 25 characters.
TEST(SpreadColumns, EachColumnByProfileAndPortionFlag) {
    const ColumnCase kCases[] = {
        {"regular profile takes the item itself", "1", "0", "7", "BEEF STEW"},
        {"pureed profile takes the first alternate it allows", "5", "0", "8", "PUREED BEEF STEW"},
        {"renal profile: the second alternate", "7", "0", "9", "LOW SODIUM BEEF STEW WITH"},
        {"portion flag above 0: portion, blank, name cut to 25", "1", "1", "7", "1 C  BEEF STEW"},
        {"a long name keeps 20 characters behind the portion", "7", "2", "9", "3/4C LOW SODIUM BEEF STEW"},
        {"portion flag below 0: number set, text kept", "1", "-1", "7", "OLD TEXT"},
        {"no entry allowed: number and text blanked", "6", "0", "", ""},
        {"no entry allowed, flag below 0: text kept", "6", "-1", "", "OLD TEXT"},
        {"profile 0: text blanked, number kept", "0", "0", "99", ""},
        {"blank profile reads as 0", "", "", "99", ""},
        {"profile 20: blanked without a message", "20", "0", "99", ""},
        {"profile 21: message, then blanked", "21", "0", "99", "", 1, true},
        {"negative profile: blanked", "-3", "0", "99", ""},
        {"column 7 keeps number and text without a diet", "0", "0", "99", "OLD TEXT", 7},
        {"column 7 with profile 21 keeps them too, after the message", "21", "0", "99", "OLD TEXT", 7, true},
        {"column 7 with a diet is spread like the others", "5", "0", "8", "PUREED BEEF STEW", 7},
        {"column 4 is laid out 90 columns on", "2", "0", "7", "BEEF STEW", 4},
    };
    const ItemList list = fixtureList();
    // The candidates for item 7 are built once and shared by every case, since spreadColumns only
    // reads them.
    const SpreadCandidates cands = spreadCandidates(list, 7);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The other columns get profile "0" and flag "0", so only the column under test receives
        // the case's values.
        std::vector<std::string> profiles(7, "0"), flags(7, "0");
        profiles[static_cast<std::size_t>(c.column - 1)] = c.profile;
        flags[static_cast<std::size_t>(c.column - 1)] = c.flag;
        std::vector<int> messages;
        const std::string before = storedLine();
        // The callback records each column that raises a message. The tests expect at most one,
        // for profile 21.
        const std::string after = spreadColumns(headingOf(profiles, flags), before, cands,
                                                [&](int col) { messages.push_back(col); });
        const int off = 30 * (c.column - 1);
        EXPECT_EQ(field(after, 15 + off, 3), padCut(c.number, 3));
        EXPECT_EQ(field(after, 19 + off, 25), padCut(c.text, 25));
        EXPECT_EQ(field(after, 18 + off, 1), "*") << "the mark ahead of the text is never written";
        EXPECT_EQ(messages, c.message ? std::vector<int>{c.column} : std::vector<int>{});
        // Nothing outside the diet columns' fields moves.
        EXPECT_EQ(after.substr(0, 14), before.substr(0, 14));
        EXPECT_EQ(after.substr(224), "\r\n");
        for (int k = 0; k < 8; ++k) EXPECT_EQ(after[static_cast<std::size_t>(13 + 30 * k)], kSep);
    }
}

// Profile 3 is flagged with each mark in turn, so column 1 gets TOAST. Profile 4 is never flagged,
// so column 2's number at 45-47 is blanked. With no callback given, no message is expected.
TEST(SpreadColumns, AnyMarkAllowsOnlyABlankForbids) {
    for (char flag : {'X', '1', '.', '*', 'y'}) {
        SCOPED_TRACE(std::string(1, flag));
        const ItemList list = ItemList::fromBytes(itemListText({itemRecord("1", "TOAST", {}, "3", flag)}));
        std::vector<std::string> profiles{"3", "4", "0", "0", "0", "0", "0"};
        const std::string after =
            spreadColumns(headingOf(profiles, std::vector<std::string>(7, "0")), storedLine(),
                          spreadCandidates(list, 7), nullptr);
        EXPECT_EQ(field(after, 19, 25), padCut("TOAST", 25));
        EXPECT_EQ(field(after, 45, 3), "   ") << "profile 4 has no flag";
    }
}

// An alternate of 0 or above 810 leaves its own entry empty but keeps its place, so in {0, 811, 9,
// 999} the 9 still lands in entry 4.
TEST(SpreadCandidates, AlternatesOnlyWithinTheList) {
    struct Case {
        const char* name;
        std::vector<int> alts;
        std::vector<long> numbers;  // item numbers of entries 1-5
    };
    const Case kCases[] = {
        {"no alternates", {}, {7, 0, 0, 0, 0}},
        {"all four", {8, 9, 10, 11}, {7, 8, 9, 10, 11}},
        {"zero and above 810 are none", {0, 811, 9, 999}, {7, 0, 0, 9, 0}},
        {"810 and 1 are items", {810, 1}, {7, 810, 1, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ItemList list = ItemList::fromBytes(itemListText({itemRecord("1", "EGG", c.alts, "1")}));
        const SpreadCandidates cands = spreadCandidates(list, 7);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(cands[k].itemNo, c.numbers[k]) << k;
    }
    const ItemList list = fixtureList();
    // An item number of 0 or 811 leaves even the first entry at 0.
    EXPECT_EQ(spreadCandidates(list, 0)[0].itemNo, 0);
    EXPECT_EQ(spreadCandidates(list, 811)[0].itemNo, 0);
}

TEST(Respread, HeadingAndStructuralLines) {
    struct Case { int line; int heading; };
    for (const Case c : {Case{4, 2}, Case{45, 2}, Case{46, 46}, Case{82, 46}, Case{83, 83}, Case{122, 83},
                         Case{123, 123}, Case{130, 123}})
        EXPECT_EQ(governingHeading(c.line), c.heading) << c.line;

    std::string menu = storedLine();
    EXPECT_FALSE(structuralLine(menu, 5));
    // The heading lines count as structural whatever they hold, even the ordinary menu line.
    for (int header : {2, 46, 83, 123}) EXPECT_TRUE(structuralLine(menu, header)) << header;
    std::string rule = menu;
    rule[1] = char(196);
    EXPECT_TRUE(structuralLine(rule, 5));
    rule[1] = char(205);
    EXPECT_TRUE(structuralLine(rule, 5));
    std::string heading = menu;
    heading.replace(1, 2, "ML");
    EXPECT_TRUE(structuralLine(heading, 5));
}

// Records are 226 bytes and numbered from 1. With 442 bytes, record 2 has 216 real bytes padded
// with 10 blanks, and record 5 lies wholly past the end.
TEST(Respread, RecordsOfADayText) {
    std::string bytes(226 * 2 - 10, 'a');
    EXPECT_EQ(menuRecord(bytes, 2), std::string(216, 'a') + std::string(10, ' '));
    EXPECT_EQ(menuRecord(bytes, 5), std::string(226, ' '));
    // A record written past the end fills the gap with blanks, as a record
    // write of the file would.
    putMenuRecord(bytes, 4, "XY");
    // Writing record 4 grows the text to 904 bytes: the short tail of record 2 and all of record 3
    // are filled with blanks, and "XY" is padded with blanks to a full record.
    ASSERT_EQ(bytes.size(), 226u * 4);
    EXPECT_EQ(bytes.substr(226 * 2 - 10, 10 + 226), std::string(10 + 226, ' '));
    EXPECT_EQ(bytes.substr(226 * 3, 3), "XY ");
}

}  // namespace
}  // namespace ltc::menu
