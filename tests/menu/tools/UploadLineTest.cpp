// The text upload's pieces without a run: the upload file's path, the
// rewriting of a text of any shape into records of 80, the records as the run
// reads them, the classification of a line against a small smart file, and
// the placing of a line into a fixture day.
#include <gtest/gtest.h>

#include <optional>

#include "MenuTestFixtures.h"
#include "UploadFixtures.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using namespace test;

// A record as the rewriting writes it: the text blank-padded or cut to 80 characters and ended by
// CR LF, 82 bytes in all, so "Peas" gives Peas, 76 blanks, CR LF.
std::string rec80(const std::string& text) { return padCut(text, 80) + "\r\n"; }

// Only a colon followed by a backslash marks a drive path, and such a path is upper-cased whole.
// Any other box text is upper-cased and joined to the menu data folder, whose own letters stay as
// they are. The box is cut at its first blank, so a leading blank leaves the folder alone.
TEST(UploadFile, PathFromTheFromFileBox) {
    MenuState st = menuStationState();
    struct Case { const char* what; const char* text3; const char* path; };
    const Case kCases[] = {
        {"a name lies in the menu data folder, upper-cased", "vendor.txt", "c:\\qmt\\menu\\VENDOR.TXT"},
        {"a drive path stands as it is", "d:\\up\\fall.txt", "D:\\UP\\FALL.TXT"},
        {"cut before the first blank", "c:\\up\\fall menu.txt   ", "C:\\UP\\FALL"},
        {"a leading blank gives an empty name", " vendor.txt", "c:\\qmt\\menu\\"},
        {"an empty box", "", "c:\\qmt\\menu\\"},
        {"a colon without the backslash is a name", "d:fall.txt", "c:\\qmt\\menu\\D:FALL.TXT"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(uploadPath(st, c.text3), c.path);
    }
}

TEST(UploadFile, NormalisedIntoRecordsOf80) {
    struct Case { const char* what; std::string raw; std::vector<std::string> records; };
    // Fields end at a comma or a line end, and a quote opens a field that runs to the closing
    // quote, commas included. A kept field has at least 3 characters and is not 3 ending in a
    // blank. It loses at most two trailing control characters.
    const std::vector<Case> kCases = {
        {"two dish names on a line become two records", "Baked Chicken,Mashed Potatoes\r\n",
         {"Baked Chicken", "Mashed Potatoes"}},
        {"a quoted field keeps its comma and loses its quotes", "\"Chicken, Baked\",Peas\r\n",
         {"Chicken, Baked", "Peas"}},
        {"what follows a closing quote is dropped", "\"Ham\" slice,Corn\r\n", {"Ham", "Corn"}},
        {"blanks before a field are skipped", "   Green Beans,    Rice\r\n", {"Green Beans", "Rice"}},
        {"fields under 3 characters are dropped", "ab,Corn,x,,\r\n", {"Corn"}},
        {"a field of 3 that ends in a blank is dropped", "ab ,Pie\r\n", {"Pie"}},
        {"two trailing control characters go, a third stays", "Rice\x01\x02\x03\r\n", {"Rice\x01"}},
        {"lines ended by LF alone or CR alone", "Peas\nCorn\rBeets", {"Peas", "Corn", "Beets"}},
        {"a field longer than 80 is cut", std::string(90, 'A') + "\r\n", {std::string(80, 'A')}},
        {"an empty file gives no record", "", {}},
        {"blank lines give no record", "\r\n   \r\nSoup\r\n", {"Soup"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string want;
        // An empty record list expects an empty result, as for the empty file and for the blank
        // lines.
        for (const auto& r : c.records) want += rec80(r);
        EXPECT_EQ(normalizeUpload(c.raw), want);
    }
}

// The rewriting fed piece by piece, as the run reads a file, makes what it
// makes of the whole text, wherever the pieces end: inside a quoted field,
// between a CR and its LF, inside a field too long for its record.
TEST(UploadFile, NormalisedPieceByPieceAsFromTheWholeText) {
    // Each text mixes the cases above. The third puts fields of 81 to 84 and 300 characters around
    // control characters and blanks, so piece ends fall inside over-long fields. The fourth ends
    // with no closing quote and no line end.
    const std::vector<std::string> texts = {
        "Baked Chicken,Mashed Potatoes\r\n\"Chicken, Baked\",Peas\r\n\"Ham\" slice,Corn\r\n",
        "   Green Beans,    Rice\r\nab,Corn,x,,\r\nab ,Pie\r\nRice\x01\x02\x03\r\nPeas\nCorn\rBeets",
        std::string(81, 'A') + "\x01\x02," + std::string(82, 'B') + " \x03\r\n" + std::string(83, 'C') + "  ," +
            std::string(84, 'D') + "\x01\r\n" + std::string(3, 'E') + "\x01\r\n" + std::string(300, 'F'),
        "\"unclosed quote, still a field\r\nlast\x02",
    };
    for (const auto& t : texts) {
        const std::string whole = normalizeUpload(t);
        // Pieces of 1 split every CR LF pair and every quoted field. Pieces of 64 keep the short
        // lines whole but still cut the long fields of the third text.
        for (std::size_t size : {1u, 2u, 3u, 7u, 64u}) {
            SCOPED_TRACE(size);
            UploadNormalizer n;
            for (std::size_t at = 0; at < t.size(); at += size) n.feed(std::string_view(t).substr(at, size));
            // finish must follow the last piece: it ends the final field, such as "Beets" or
            // "last", that no line end closes.
            n.finish();
            EXPECT_EQ(n.records(), whole);
        }
    }
    // A field of 85 characters ending in two blanks is kept and cut to its first 80; the blank
    // rule that drops "ab " does not reach it.
    EXPECT_EQ(normalizeUpload(std::string(83, 'C') + "  "), rec80(std::string(80, 'C')));
    // The length test counts what is left once the control characters go: "AB\x01" leaves 2 and is
    // dropped, while "ABC\x01" leaves 3 and is kept.
    EXPECT_EQ(normalizeUpload("AB\x01"), "") << "three characters, one of them a control";
    EXPECT_EQ(normalizeUpload("ABC\x01"), rec80("ABC"));
    EXPECT_EQ(normalizeUpload("ABCD\x01\x02"), rec80("ABCD"));
    // The blank before the two controls is not a control, so it stays in the record.
    EXPECT_EQ(normalizeUpload("ABCD \x02\x03"), rec80("ABCD ")) << "only two are dropped";
}

// uploadRecord reads record n from a fixed slot of 82 bytes starting at (n - 1) * 82. It gives
// nothing when the slot lacks its CR LF, when the end of the text cuts the slot short, or when n
// is 0.
TEST(UploadFile, RecordsAsTheRunReadsThem) {
    const std::string good = rec80("Orange Juice");
    // Record 3 is 81 bytes and a lone LF, still 82 in all, so record 4 begins at byte 246 and
    // reads whole; the trailing "short" is a fifth slot of only 5 bytes.
    const std::string text = good + rec80(std::string("Tab\there ") + char(179) + char(196) + "\x7f" + "\xe9") +
                             padCut("Damaged", 81) + "\n" + good + "short";
    struct Case { const char* what; long n; std::optional<std::string> line; };
    // Tab, 179, 196, 127 and 233 each become one blank, so "Tab\there " and the four other bytes
    // make "Tab here" followed by five blanks.
    const std::vector<Case> kCases = {
        {"a whole record", 1, padCut("Orange Juice", 80)},
        {"bytes outside 32-126 become blanks", 2, padCut("Tab here     ", 80)},
        {"a record without CR LF ends the upload", 3, std::nullopt},
        {"a record after the damaged one is whole", 4, padCut("Orange Juice", 80)},
        {"a part record at the end", 5, std::nullopt},
        {"record 0", 0, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(uploadRecord(text, c.n), c.line);
    }
}

// ---- classification ----

std::string classifySmart() {
    std::vector<std::string> e = {
        smartEntry("EGGS", "EGGS", "B", "11", "15"),
        smartEntry("JUICE", "JUICE", "", "4", "9"),
        smartEntry("CREAM_", "DESSERT", "LS", "62", "63"),
        smartEntry("ROLL", "BREADS", "L", "58", "60"),
        smartEntry("DAY", "NEXT"),
        smartEntry("MENU FOR", "SKIP"),
        smartEntry("NOTHING", "DESSERT", "L", "0", "0"),
        smartEntry("NOTHING", "DESSERT", "L", "62", "63"),
        smartEntry("HAM  SLICE", "ENTREE", "", "48", "50"),
        smartEntry("SUPPER ENT", "ENTREE", "", "88", "90"),
        smartEntry("alt meat", "ALT MT", "L", "79", "79"),
        smartEntry("ALT VEG", "alt mg", "l", "80", "80"),
        smartEntry("SOUP", "APPETIZR", "LS", "48", "100"),
    };
    // Five empty entries lie between two keywords here and six further down. The search reads past
    // a run of five but stops at six, so AFTERSIX is never reached.
    for (int i = 0; i < 5; ++i) e.push_back(smartEntry(""));
    e.push_back(smartEntry("AFTERFIVE", "STARCH", "L", "52", "53"));
    for (int i = 0; i < 6; ++i) e.push_back(smartEntry(""));
    e.push_back(smartEntry("AFTERSIX", "STARCH", "L", "52", "53"));
    return smartText(e);
}

TEST(UploadClassify, LinesAgainstASmartFile) {
    const std::string smart = classifySmart();
    using K = Classification;
    struct Case {
        const char* what;
        const char* line;
        long rec;
        int upLine;
        const char* meal;
        K::Kind kind;
        int first = 0, last = 0;
        const char* prefix = "";
    };
    const Case kCases[] = {
        {"a keyword in any case, its meal and line", "Scrambled eggs", 25, 4, "B", K::Place, 11, 15},
        {"a meal the entry does not list", "Scrambled eggs", 25, 4, "L", K::NotHandled},
        {"juice applies at every meal", "Orange Juice", 25, 10, "S", K::Place, 4, 9},
        {"even juice needs the line test", "Orange Juice", 25, 90, "S", K::NotHandled},
        {"a keyword ending in _ needs the blank after it", "Ice cream sundae", 25, 60, "L", K::Place, 62, 63},
        {"without the blank it does not match", "Creamed corn", 25, 60, "L", K::NotHandled},
        {"a keyword matches inside a longer word", "Enrollment lunch", 25, 60, "L", K::Place, 58, 60},
        {"15 lines away passes the line test", "Dinner roll", 25, 43, "L", K::Place, 58, 60},
        {"16 lines away fails it", "Dinner roll", 25, 42, "L", K::NotHandled},
        {"NEXT in record 20 is dropped", "DAY 2", 20, 60, "L", K::Dropped},
        {"NEXT from record 21 starts the next day", "DAY 2", 21, 60, "L", K::NextDay},
        {"SKIP drops the line", "Weekly menu for Maple Grove", 30, 60, "L", K::Dropped},
        {"an entry of lines 0 and 0 is passed over", "Nothing special", 25, 60, "L", K::Place, 62, 63},
        {"the keyword is cut at its double blank", "Baked ham and beans", 25, 60, "S", K::Place, 48, 50},
        {"an entree 28 lines off fails the line test", "Supper entree", 25, 60, "L", K::NotHandled},
        {"an entree near its lines passes at any meal", "Supper entree", 25, 80, "B", K::Place, 88, 90},
        {"ALT MT puts Alt Mt: first", "Alt meat loaf", 25, 70, "L", K::Place, 79, 79, "Alt Mt:"},
        {"ALT MG puts Alt Vg: first", "Alt veg peas", 25, 70, "L", K::Place, 80, 80, "Alt Vg:"},
        {"the first line alone decides the line test", "Tomato soup", 25, 40, "S", K::Place, 48, 100},
        {"five empty entries do not end the list", "Afterfive potatoes", 25, 50, "L", K::Place, 52, 53},
        {"six empty entries end it", "Aftersix potatoes", 25, 50, "L", K::NotHandled},
        {"no keyword at all", "Chef's choice", 25, 50, "L", K::NotHandled},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Lines arrive padded to 80, as uploadRecord reads them. rec is the record number that
        // decides NEXT, upLine the grid line the test compares against, and meal the meal letter.
        const Classification got = classifyLine(padCut(c.line, 80), smart, c.rec, c.upLine, c.meal);
        EXPECT_EQ(got.kind, c.kind);
        // A range and a prefix come only with a placement, so the other kinds are judged by kind
        // alone.
        if (c.kind == K::Place) {
            EXPECT_EQ(got.first, c.first);
            EXPECT_EQ(got.last, c.last);
            EXPECT_EQ(got.prefix, c.prefix);
        }
    }
}

// With no smart file text no keyword can match, so even a line that would place waits for a
// button.
TEST(UploadClassify, NoSmartFileLeavesEveryLineWaiting) {
    EXPECT_EQ(classifyLine(padCut("Scrambled eggs", 80), "", 25, 4, "B").kind, Classification::NotHandled);
}

// ---- placing ----

struct PlaceRig {
    // A grid holding the template day, in lines of 226 characters with the item in columns 19-43,
    // at offset 18 and 25 wide.
    MenuState st = menuStationState();
    ScriptedMenuHost host;
    std::string day = menuTemplate();
    PlaceRig() {
        host.model.setText(day);
        host.model.setVisibleRows(26);
    }
    std::string lineOf(int n) const { return host.model.text().substr(std::size_t(n - 1) * 226, 224); }
    // fill writes into the kept day text as well, so a later setText from day keeps the earlier
    // fills.
    void fill(int n, const std::string& item) {
        day.replace(std::size_t(n - 1) * 226 + 18, item.size(), item);
        host.model.setText(day);
    }
    int caretLine() const { return host.model.SelStart() / 226 + 1; }
    int caretCol() const { return host.model.SelStart() % 226 + 1; }
};

TEST(UploadPlace, IntoTheFirstFreeLineOfTheRange) {
    struct Case {
        const char* what;
        std::vector<int> filled;  // lines holding an item already
        int first, last;
        std::string prefix, text, text8;
        int caretLine;            // before; for a placement without a range
        int placedLine;           // 0: nothing placed
        std::string item;         // columns 19-43 of the placed line
        int caretAfter;           // the caret's line afterwards (at column 19)
    };
    // Thirty characters: with the 7-character prefix only the first 18 fit the 25 item columns.
    const std::string thirty = "Roast Turkey With Cornbread Dr";
    const std::vector<Case> kCases = {
        {"the first line of the range", {}, 48, 50, "", "Baked Chicken", "", 10, 48, "Baked Chicken", 49},
        {"a filled line is passed over", {37}, 37, 39, "", "Coffee", "", 10, 38, "Coffee", 39},
        {"a prefix cuts the text to fit", {}, 79, 79, "Alt Mt:", thirty, "", 10, 79, "Alt Mt:" + thirty.substr(0, 18),
         80},
        {"no range: the caret line; the caret skips the rule below", {}, 0, 0, "", "Toast", "", 44, 44, "Toast", 46},
        {"a range past 128 is the caret line", {}, 129, 129, "", "Toast", "", 20, 20, "Toast", 21},
        {"an empty text takes Text8", {}, 11, 15, "", "", "Fried Egg", 10, 11, "Fried Egg", 12},
        {"line ends and separators in the text become blanks", {}, 20, 25, "",
         std::string("Peas\r\nCorn") + char(179) + "Beets", "", 10, 20, "Peas  Corn Beets", 21},
        {"a full range places nothing", {48, 49, 50}, 48, 50, "", "Baked Chicken", "", 10, 0, "", 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        PlaceRig r;
        for (int n : c.filled) r.fill(n, "Already There");
        const std::string before = r.host.model.text();
        // The caret starts at column 19 of caretLine, the item's first column.
        r.host.model.setSelStart((c.caretLine - 1) * 226 + 18);
        r.st.PutFirst = c.first;
        r.st.PutLast = c.last;
        r.st.PutPrefix = c.prefix;
        r.st.PutText = c.text;
        r.st.Boxes.Form5.Text8 = c.text8;
        // UpState and Dirty start at 0, so a placement shows by setting both to 1.
        r.st.UpState = 0;
        r.st.Dirty = 0;

        EXPECT_EQ(placeUploadLine(r.st, r.host), c.placedLine != 0);
        std::string want = before;
        // The expected text: only the 25 item columns of the placed line change, blank-padded.
        if (c.placedLine) want.replace(std::size_t(c.placedLine - 1) * 226 + 18, 25, padCut(c.item, 25));
        EXPECT_EQ(r.host.model.text(), want);  // only columns 19-43 of one line change
        EXPECT_EQ(r.st.MenuText, r.host.model.text());
        EXPECT_EQ(r.caretLine(), c.caretAfter);
        EXPECT_EQ(r.caretCol(), 19);
        EXPECT_EQ(r.st.UpState, c.placedLine ? 1 : 0);
        EXPECT_EQ(r.st.Dirty, c.placedLine ? 1 : 0);
        if (c.placedLine) {
            EXPECT_EQ(r.st.UpLine, c.placedLine);
        }
        // The pending placement is gone either way.
        EXPECT_EQ(r.st.PutFirst, 0);
        EXPECT_EQ(r.st.PutLast, 0);
        EXPECT_EQ(r.st.PutText, "");
        EXPECT_EQ(r.st.PutPrefix, "");
    }
}

TEST(UploadPlace, NoLinePast130IsLookedAt) {
    PlaceRig r;
    r.fill(128, "Cookie");
    // A grid that holds more than a day's 130 lines, the extra ones free.
    r.host.model.setText(r.day + linesOf(5, 226, [](int) { return std::string(); }));
    r.st.PutFirst = 128;
    r.st.PutLast = 400;
    r.st.PutText = "Crackers";
    EXPECT_FALSE(placeUploadLine(r.st, r.host));
    EXPECT_EQ(r.host.model.text().find("Crackers"), std::string::npos);
}

TEST(UploadPlace, MealOfTheFilledLineInCapitals) {
    PlaceRig r;
    r.day[std::size_t(49) * 226 + 1] = 'l';  // line 50
    r.host.model.setText(r.day);
    r.fill(48, "Soup");
    r.fill(49, "Stew");
    r.st.PutFirst = 48;
    r.st.PutLast = 50;
    r.st.PutText = "Roll";
    r.st.UpMeal = "B";
    ASSERT_TRUE(placeUploadLine(r.st, r.host));
    EXPECT_EQ(r.st.UpLine, 50);
    EXPECT_EQ(r.st.UpMeal, "L");
}

TEST(UploadPlace, PutTwiceFillsTheFollowingLine) {
    PlaceRig r;
    r.host.model.setSelStart(19 * 226 + 18);  // line 20
    r.st.Boxes.Form5.Text8 = "Oatmeal";
    ASSERT_TRUE(placeUploadLine(r.st, r.host));
    ASSERT_TRUE(placeUploadLine(r.st, r.host));
    EXPECT_EQ(r.lineOf(20).substr(18, 7), "Oatmeal");
    EXPECT_EQ(r.lineOf(21).substr(18, 7), "Oatmeal");
    EXPECT_EQ(r.caretLine(), 22);
}

}  // namespace
}  // namespace ltc::menu
