// The run of "&Print" over days and sets on the recording surface: headers,
// prefixes, page ends, the message, the fallbacks and failed jobs.
#include <gtest/gtest.h>

#include "PictureBytes.h"
#include "ScriptedMenuHost.h"
#include "SheetFixtures.h"
#include "menu/print/Signature.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;

// Drives the text-sheet print against a recording surface and reads the drawn calls back: a header
// text at x 10, y 150, sheet lines from y 450 in steps of 140, prefix cells, message lines at x
// 100 and signature calls. Sheet bundles a fixture station, a sheet state, a RecordingSurface,
// scripted dialogs and a TextSheetRange, then calls printTextSheets with the fixed kClock and the
// printer name "PDF". A page end shows up as one more recorded document, so the tests count pages
// by documents. The Command1_Click tests go through PrintingHost, whose KeptSurface hands its
// documents to the host when destroyed.
const DateTime kClock{2026, 12, 1, 9, 41, 37};  // time digit 7

// The expected first text call of a sheet for one day and set; its date part matches kClock, which
// Sheet passes to the print, while the Command1_Click runs take the date from Text22 instead.
std::string headerOf(int day, int set) {
    return "       Maple Grove Menu Spread Sheet for Menu Day:" + std::to_string(day) + "     Set:" +
           std::to_string(set) + "    as of 12-01-26   * = House Items";
}

// Ten 132-byte records built by record(); MessageAfterALowSetAndThePageEnd expects only seven of
// them on the page, each passed through padCut to 130 characters.
std::string messageText() {
    std::string t;
    for (int i = 1; i <= 10; ++i) t += record("MESSAGE LINE " + std::to_string(i), 132);
    return t;
}

// Fixture for one printTextSheets run; each TEST builds its own, so no files, state or recorded
// pages carry over between cases.
struct Sheet {
    FixtureStation fs;
    MenuState st = sheetState();
    RecordingSurface surface;
    ScriptedDialogs dlg{"mealplot"};
    TextSheetRange range;

    // Writes the day file of day d, set s under facility fac with kind letter kind;
    // FacilityOneStandsInForAMissingDay passes "1" and 'F' to place files away from the defaults.
    void day(int d, int set, const std::map<int, std::string>& lines, const std::string& fac = "4",
             char kind = 'T') {
        fs.write(dayPath(fac, d, set, kind), dayText(lines));
    }
    // Every test asserts true here, including runs where some day files are missing.
    bool print() { return printTextSheets(st, surface, range, kClock, dlg, "PDF"); }
    const std::vector<RecordedDocument>& docs() const { return surface.documents(); }
};

// A page that only continues a set is expected to lack this call.
bool hasHeader(const RecordedDocument& d) {
    for (const auto& c : d.calls)
        if (c.kind == CallKind::Text && c.x1 == 10 && c.y1 == 150) return true;
    return false;
}

// Range fields are given in the order first day, last day, To Set, house filter, serving sizes, as
// the other tests set them; here day 3, set 1 only.
TEST(TextSheetRun, HeaderLinesAndSheetFont) {
    Sheet s;
    s.range = {3, 3, 1, false, false};
    s.day(3, 1, items(3));
    ASSERT_TRUE(s.print());
    ASSERT_EQ(s.docs().size(), 1u);
    const RecordedDocument& d = s.docs()[0];
    EXPECT_EQ(d.orientation, Orientation::Landscape);
    EXPECT_EQ(d.end, DocumentEnd::Ended);
    ASSERT_FALSE(d.calls.empty());
    EXPECT_EQ(d.calls[0].bytes, headerOf(3, 1));
    EXPECT_EQ(d.calls[0].x1, 10);
    // sheetLines gives the item lines without the header call, so three items give three lines.
    const auto lines = sheetLines(d);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i stands at 450 + 140 * i: 450, 590 and 730 for the three items.
        EXPECT_EQ(lines[i]->y1, 450 + 140 * double(i));
        EXPECT_EQ(lines[i]->font, (FontState{"SVGC", 8, false, false, false}));
        // Eight bytes into each line the name cell begins with a blank, so bytes 8-14 read " ITEM
        // 1" and so on.
        EXPECT_EQ(lines[i]->bytes.substr(8, 7), " ITEM " + std::to_string(i + 1));
    }
}

// A rule line with counts, then a BEV line, then items: the first item shows
// the prefix, the next three blanks; hidden lines still set the prefixes.
TEST(TextSheetRun, PortionPrefixesWithAndWithoutHouseFilter) {
    // The same day file printed without and with the house filter: the unstarred line appears only
    // without it, which moves the "(1)" prefix from NOT STARRED to FIRST.
    for (bool house : {false, true}) {
        SCOPED_TRACE(house ? "house items only" : "all items");
        Sheet s;
        s.range = {1, 1, 1, house, false};
        s.day(1, 1,
              {{4, singleRuleRecord({"12", "", "", "", "", "", "3"})},
               {5, itemRecord("ENTREE", "7", {"NOT STARRED"}, false)},
               {6, itemRecord("BEVERAGE", "7", {"COFFEE"}, true)},
               {7, itemRecord("ENTREE", "7", {"FIRST"}, true)},
               {8, itemRecord("ENTREE", "7", {"SECOND"}, true)},
               {9, singleRuleRecord({"2"})},
               {10, itemRecord("ENTREE", "7", {"AFTER RULE"}, true)}});
        ASSERT_TRUE(s.print());
        ASSERT_EQ(s.docs().size(), 1u);
        std::vector<std::string> cell1, cell7;
        for (const auto* l : sheetLines(s.docs()[0])) {
            // Cell 1 is 22 characters from byte 8 and cell 7 is 21 characters from byte 141;
            // trailing blanks are trimmed so only prefix and name are compared.
            cell1.push_back(trimRight(l->bytes.substr(8, 22)));
            cell7.push_back(trimRight(l->bytes.substr(141, 21)));
        }
        // Without the filter the unstarred item comes first and takes the prefix.
        std::vector<std::string> expect1 = house ? std::vector<std::string>{" COFFEE", " (1)FIRST", "    SECOND", " (2)AFTER RULE"}
                                                 : std::vector<std::string>{" (1)NOT STARRED", " COFFEE", "    FIRST", "    SECOND", " (2)AFTER RULE"};
        EXPECT_EQ(cell1, expect1);
        // Cell 7 carries "(3)", from the rule's seventh count, on the same line that took the
        // cell-1 prefix: index 1 (FIRST) with the filter, since COFFEE is printed first, index 0
        // (NOT STARRED) without.
        EXPECT_EQ(cell7[house ? 1 : 0], " (3)" + std::string(house ? "FIRST" : "NOT STARRED"));
    }
}

// A hundred lines in one set overflow the page: 79 lines fit without the house filter and 75 with
// it, so the second document holds the remaining 21 or 25.
TEST(TextSheetRun, SetEndsPageAfterItsOwnLineCount) {
    for (bool house : {false, true}) {
        SCOPED_TRACE(house ? "75th line with the house filter" : "79th line");
        Sheet s;
        s.range = {1, 1, 1, house, false};
        s.day(1, 1, items(100, 4, true));
        ASSERT_TRUE(s.print());
        ASSERT_EQ(s.docs().size(), 2u);
        const auto first = sheetLines(s.docs()[0]);
        const auto second = sheetLines(s.docs()[1]);
        const std::size_t perPage = house ? 75 : 79;
        ASSERT_EQ(first.size(), perPage);
        // The last line of the first page is at 450 + 140 * (perPage - 1): 11370 for 79 lines,
        // 10810 for 75.
        EXPECT_EQ(first.back()->y1, 450 + 140 * double(perPage - 1));
        ASSERT_EQ(second.size(), 100 - perPage);
        // The overflow page starts again at 450, and the check below finds no header on it.
        EXPECT_EQ(second.front()->y1, 450);
        EXPECT_TRUE(hasHeader(s.docs()[0]));
        EXPECT_FALSE(hasHeader(s.docs()[1]));
    }
}

// Two short starred sets share one page: only one header is drawn, but the signature picture and
// text are drawn once for each set.
TEST(TextSheetRun, ShortSetsShareAPageWithOneHeaderAndTheSignatureAgain) {
    Sheet s;
    s.st.SigOK = 1;
    s.st.SigInit = "jmr";
    s.st.SigInfo = "RD 4471";
    s.st.PgLeft = 200;
    s.st.PgRight = 15140;
    // The run records the picture it used in SigPicture, and the last assertion expects exactly
    // this path.
    s.fs.write("c:\\qmt\\slot12\\SIG\\jmr7.bmp", ltc::test::solidPicture("BMP", Qt::blue));
    s.range = {1, 1, 2, true, false};
    s.day(1, 1, items(10, 4, true));
    s.day(1, 2, items(10, 4, true));
    ASSERT_TRUE(s.print());
    ASSERT_EQ(s.docs().size(), 1u);
    const RecordedDocument& d = s.docs()[0];
    const auto lines = sheetLines(d);
    ASSERT_EQ(lines.size(), 20u);
    // Set 1's ten lines use counters 0-9, and set 2's first line is at counter 12, y 2130.
    EXPECT_EQ(lines[10]->y1, 450 + 140 * 12.0);
    int headers = 0, pictures = 0, signatures = 0;
    for (const auto& c : d.calls) {
        // Headers are counted by y alone, so any text call at y 150 counts.
        if (c.kind == CallKind::Text && c.y1 == 150) ++headers;
        if (c.kind == CallKind::Picture && c.x1 == 11600 && c.y1 == 0) ++pictures;
        // The signature text is the sheet date, two blanks and SigInfo, drawn at x 13240, y 50.
        if (c.kind == CallKind::Text && c.bytes == "12-01-26  RD 4471" && c.x1 == 13240 && c.y1 == 50) ++signatures;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(signatures, 2);
    EXPECT_EQ(s.st.SigPicture, "c:\\qmt\\slot12\\SIG\\jmr7.bmp");
}

// Set 1 ends low on the page and set 2 follows with one line. With spmes.4 present, seven message
// lines follow set 1 once it has at least 36 lines, and at 38 lines the page also ends, so set 2
// moves to a new page.
TEST(TextSheetRun, MessageAfterALowSetAndThePageEnd) {
    struct Case { const char* name; int lines; bool message; bool pageEnds; };
    const Case kCases[] = {
        {"35 lines: no message", 35, false, false},
        {"36 lines: message, page goes on", 36, true, false},
        {"37 lines: message, page goes on", 37, true, false},
        {"38 lines: message and page end", 38, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.fs.write(kMenu + "\\spmes.4", messageText());
        s.range = {1, 1, 2, false, false};
        s.day(1, 1, items(c.lines));
        s.day(1, 2, items(1));
        ASSERT_TRUE(s.print());
        ASSERT_EQ(s.docs().size(), c.pageEnds ? 2u : 1u);
        // Set 1's message lines stand below the place after its last line.
        std::vector<std::string> message;
        for (const auto& call : s.docs()[0].calls)
            if (call.kind == CallKind::Text && call.x1 == 100) {
                // Turns a call's y back into a message row: rows are 130 apart, beginning one row
                // below 450 + 140 * lines. With 36 lines the base is 5490 and rows 1-7 fall at
                // 5620 through 6400; only whole indexes 1-7 count, so other calls at x 100 are
                // ignored.
                const double i = (call.y1 - (450 + 140 * c.lines)) / 130;
                if (i >= 1 && i <= 7 && i == double(int(i))) message.push_back(call.bytes);
            }
        ASSERT_EQ(message.size(), c.message ? 7u : 0u);
        for (std::size_t i = 0; i < message.size(); ++i)
            EXPECT_EQ(message[i], padCut("MESSAGE LINE " + std::to_string(i + 1), 130));
        const auto& last = s.docs().back();
        const auto set2 = sheetLines(last).back();
        // When the page goes on, set 2's line sits at counter lines + 2 (5770 for 36 lines); after
        // a page end it is at 730 on the new page, which carries no header.
        EXPECT_EQ(set2->y1, c.pageEnds ? 730 : 450 + 140 * double(c.lines + 2));
        EXPECT_FALSE(c.pageEnds && hasHeader(last));
    }
    // Without a message file there are no message lines.
    Sheet s;
    s.range = {1, 1, 1, false, false};
    s.day(1, 1, items(36));
    ASSERT_TRUE(s.print());
    for (const auto& call : s.docs()[0].calls) EXPECT_NE(call.x1, 100);
}

// Days 1-2 with To Set 1: set 2 of day 1 is skipped, and each day gets its own document opened by
// its own header.
TEST(TextSheetRun, ToSetAndDayEndEndThePage) {
    Sheet s;
    s.range = {1, 2, 1, false, false};
    s.day(1, 1, items(2));
    s.day(1, 2, items(2));  // past To Set: not printed
    s.day(2, 1, items(2));
    ASSERT_TRUE(s.print());
    ASSERT_EQ(s.docs().size(), 2u);
    EXPECT_EQ(s.docs()[0].calls[0].bytes, headerOf(1, 1));
    EXPECT_EQ(s.docs()[1].calls[0].bytes, headerOf(2, 1));

    // The last set's day file missing: the day's page still ends before the
    // next day's header.
    Sheet t;
    // The same files with To Set 3: day 1 prints sets 1 and 2, four lines, and finds no set 3; day
    // 2 still opens a new document.
    t.range = {1, 2, 3, false, false};
    t.day(1, 1, items(2));
    t.day(1, 2, items(2));
    t.day(2, 1, items(2));
    ASSERT_TRUE(t.print());
    ASSERT_EQ(t.docs().size(), 2u);
    EXPECT_EQ(sheetLines(t.docs()[0]).size(), 4u);
    EXPECT_EQ(t.docs()[1].calls[0].bytes, headerOf(2, 1));
}

// Set 1 is found under facility "4", set 2 exists only under facility "1" and prints from there,
// and set 3 exists only with the other kind letter and prints nothing, so two lines result. The
// kind letter follows FFFlag: 'F' when it is set, 'T' otherwise.
TEST(TextSheetRun, FacilityOneStandsInForAMissingDay) {
    for (int ff : {0, 1}) {
        SCOPED_TRACE(ff ? "finger foods" : "regular");
        Sheet s;
        s.st.FFFlag = ff;
        const char kind = ff ? 'F' : 'T';
        s.range = {1, 1, 3, false, false};
        s.day(1, 1, {{4, itemRecord("ENTREE", "7", {"OWN"})}}, "4", kind);
        s.day(1, 2, {{4, itemRecord("ENTREE", "7", {"HOUSE MENU"})}}, "1", kind);
        s.day(1, 3, {{4, itemRecord("ENTREE", "7", {"OTHER KIND"})}}, "4", ff ? 'T' : 'F');
        ASSERT_TRUE(s.print());
        ASSERT_EQ(s.docs().size(), 1u);
        const auto lines = sheetLines(s.docs()[0]);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(trimRight(lines[0]->bytes.substr(8, 22)), " OWN");
        EXPECT_EQ(trimRight(lines[1]->bytes.substr(8, 22)), " HOUSE MENU");
    }
}

// 30 + 79 lines exceed one page, so set 2 is split rather than moved whole: the rest of it starts
// the second page at y 450 without a header, and no call on either page lies below 11650.
TEST(TextSheetRun, SetBeginningLowGoesOverThePageBeforeTheBottom) {
    Sheet s;
    s.range = {1, 1, 2, false, false};
    s.day(1, 1, items(30));
    s.day(1, 2, items(79));
    ASSERT_TRUE(s.print());
    ASSERT_EQ(s.docs().size(), 2u);
    const auto first = sheetLines(s.docs()[0]);
    const auto second = sheetLines(s.docs()[1]);
    // Set 2 begins at counter 32: 49 of its lines fit above 11650.
    ASSERT_EQ(first.size(), 30u + 49u);
    EXPECT_EQ(first[30]->y1, 450 + 140 * 32.0);
    // Counter 80 is the last line slot: 450 + 140 * 80 = 11650.
    EXPECT_EQ(first.back()->y1, 11650);
    ASSERT_EQ(second.size(), 30u);
    EXPECT_EQ(second.front()->y1, 450);
    EXPECT_FALSE(hasHeader(s.docs()[1]));
    for (const auto& d : s.docs())
        for (const auto& c : d.calls) EXPECT_LE(c.y1, 11650);
}

// The fifth range field turns serving sizes on: the heading record gets the " SvSz Sc#" column
// head, and the CEREAL item with code "7" takes "1/2C" from the CEREAL.ML list written under
// kMenu, which widens the line to 164 bytes.
TEST(TextSheetRun, ServingSizesOnThePrintedLines) {
    Sheet s;
    s.fs.write(kMenu + "\\CEREAL.ML", servingList({{7, "1/2C"}}));
    s.range = {1, 1, 1, false, true};
    s.day(1, 1, {{3, headingRecord()}, {4, itemRecord("CEREAL", "7", {"OATMEAL"})}});
    ASSERT_TRUE(s.print());
    const auto lines = sheetLines(s.docs()[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->bytes.substr(0, 9), " SvSz Sc#");
    EXPECT_EQ(lines[1]->bytes.substr(0, 9), " 1/2C #8 ");
    EXPECT_EQ(lines[1]->bytes.size(), 164u);
}

// textSheetRange reads Text3 as the first day, Text4 as the last day and Text6 as To Set, dropping
// blanks first, so " 1 2" reads as 12. A first day outside 1-999 becomes 1; a last day that is
// blank, below the first or above 999 becomes the first day; a To Set of 0, 5 or letters becomes
// 2, while 1 through 4 are kept.
TEST(TextSheetRange, BoxesAndTheirFallbacks) {
    struct Case { const char* name; std::string t3, t4, t6; int from, to, setTo; };
    const Case kCases[] = {
        {"as typed", "5", "9", "3", 5, 9, 3},
        {"blanks ignored", " 1 2", "1 4", " 4", 12, 14, 4},
        {"first day 0 is 1", "0", "3", "1", 1, 3, 1},
        {"first day 1000 is 1", "1000", "", "2", 1, 1, 2},
        {"last day below the first is the first", "7", "3", "2", 7, 7, 2},
        {"last day above 999 is the first", "7", "1000", "2", 7, 7, 2},
        {"To Set 0 is 2", "1", "1", "0", 1, 1, 2},
        {"To Set 5 is 2", "1", "1", "5", 1, 1, 2},
        {"To Set of letters is 2", "1", "1", "x", 1, 1, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MenuState st;
        st.Boxes.Form1.Text3 = c.t3;
        st.Boxes.Form1.Text4 = c.t4;
        st.Boxes.Form1.Text6 = c.t6;
        const TextSheetRange r = textSheetRange(st);
        EXPECT_EQ(r.DayFrom, c.from);
        EXPECT_EQ(r.DayTo, c.to);
        EXPECT_EQ(r.SetTo, c.setTo);
    }
}

// ---- the click ----

struct KeptSurface : RecordingSurface {
    explicit KeptSurface(std::vector<RecordedDocument>& out) : out_(out) {}
    // Copies the recorded documents into the vector it was given, so the pages outlive the surface
    // once Command1_Click drops it.
    ~KeptSurface() override { out_ = documents(); }
    // Refers to PrintingHost::docs, so the host must outlive every surface it hands out.
    std::vector<RecordedDocument>& out_;
};

// The scripted window with a printer whose pages the test keeps.
struct PrintingHost : ScriptedMenuHost {
    using ScriptedMenuHost::ScriptedMenuHost;
    // Filled when a surface is destroyed; each later surface's destructor replaces what an earlier
    // one left rather than adding to it.
    std::vector<RecordedDocument> docs;
    int paints = 0;
    // With printer false, surfaceForCurrent returns null; fail and unreachable are handed to each
    // new surface through failJobs and unreachable.
    bool printer = true, fail = false, unreachable = false;
    std::unique_ptr<PrintSurface> surfaceForCurrent() override {
        // Logged before the null check, so count("surface") shows a request even when no printer
        // is returned.
        calls.push_back("surface");
        if (!printer) return nullptr;
        auto s = std::make_unique<KeptSurface>(docs);
        s->failJobs(fail);
        s->unreachable(unreachable);
        return s;
    }
    // Counts the calls instead of painting.
    void repaintWhilePrinting() override { ++paints; }
};

// Days 1 and 2 of set 1 on a station whose boxes print them, To Set 1, on
// the printer "PDF".
struct Click {
    FixtureStation fs;
    MenuState st = sheetState();
    PrintingHost host{"mealplot", {}, &st};
    // Sets the host clock to kClock, makes the setup folder exist through a .keep file, writes an
    // empty template stemp1.4 and two-item files for days 1 and 2 of set 1, and fills the boxes
    // with days 1-2, To Set 1 and the sheet date in Text22.
    Click() {
        host.clock = kClock;
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");
        fs.write(kMenu + "\\stemp1.4", dayText({}));
        for (int d = 1; d <= 2; ++d) fs.write(dayPath("4", d, 1), dayText(items(2)));
        st.Printers = {"PDF"};
        st.Caption = "Menu Planning Program";
        st.Boxes.Form1.Text3 = "1";
        st.Boxes.Form1.Text4 = "2";
        st.Boxes.Form1.Text6 = "1";
        st.Boxes.Form1.Text22 = "12-24-26";
    }
    // The captions the host was asked to show, in order, taken from call-log entries that begin
    // with "caption ".
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.rfind("caption ", 0) == 0) out.push_back(c.substr(8));
        return out;
    }
};

// A full click with a printer: no dialog, the progress caption, then the program caption back, and
// last the caption of the day reload.
TEST(Command1Click, PrintsTheRangeUnderTheProgressCaption) {
    Click c;
    Command1_Click(c.st, c.host);
    EXPECT_TRUE(c.host.dlg.shown().empty());
    const auto captions = c.captions();
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[0], " Printing ..........");
    EXPECT_EQ(captions[1], "Menu Planning Program");
    EXPECT_EQ(captions.back(), " Menu for Menu Day:1   Set:1   " + dayPath("4", 1, 1));  // loadfil
    ASSERT_EQ(c.host.docs.size(), 2u);
    // Text22's date, not kClock's, goes into the header, and it is also kept in StationStr[1].
    EXPECT_EQ(c.host.docs[0].calls[0].bytes.find("as of 12-24-26") != std::string::npos, true);
    EXPECT_EQ(c.st.Setup.StationStr[1], "12-24-26");
    EXPECT_EQ(c.host.paints, 2 * 122);  // once per record read
    // The page frame the run leaves in state: left 200, top 400, right 15140, bottom 11240.
    EXPECT_EQ((std::vector<int>{c.st.PgLeft, c.st.PgTop, c.st.PgRight, c.st.PgBottom}),
              (std::vector<int>{200, 400, 15140, 11240}));
    EXPECT_EQ(c.st.SigPv, 0);
    // The range read from the boxes stays in state after the run.
    EXPECT_EQ((std::vector<int>{c.st.DayFrom, c.st.DayTo, c.st.SetTo}), (std::vector<int>{1, 2, 1}));
    // The boxes were stored before the print.
    EXPECT_EQ(field(c.fs.read("c:\\qmt\\prog\\setup\\MenuSet.4"), 55, 6), "1  2  ");
}

// Check4 switches the click to the display menus: DispFlag is set, days 1 and 2 share one
// landscape page under the week title, and the progress caption is the display one with 49 dots.
TEST(Command1Click, DisplayFlagPrintsTheDisplayMenus) {
    Click c;
    c.st.Boxes.Form1.Check4 = 1;
    c.st.Boxes.Form1.Text17 = "30";
    Command1_Click(c.st, c.host);
    EXPECT_EQ(c.st.DispFlag, 1);
    // Days 1 and 2 on one landscape page under the week's title.
    ASSERT_EQ(c.host.docs.size(), 1u);
    EXPECT_EQ(c.host.docs[0].orientation, Orientation::Landscape);
    EXPECT_NE(c.host.docs[0].findText("Maple Grove Menu for Week 1"), nullptr);
    const auto captions = c.captions();
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[0], " Printing Display Menus " + std::string(49, '.'));
    EXPECT_EQ(captions[1], "Menu Planning Program");
    EXPECT_EQ(c.st.GridDay, "1");  // loadfil ran
    // The frame "&Print" set, shifted sideways.
    EXPECT_EQ((std::vector<int>{c.st.PgLeft, c.st.PgTop, c.st.PgRight, c.st.PgBottom}),
              (std::vector<int>{230, 400, 15140, 11240}));
    EXPECT_EQ(c.host.paints, 1);  // once a page
}

// The display path without a printer: one dialog, and the grid day is still loaded afterwards.
TEST(Command1Click, DisplayMenusWithoutAPrinter) {
    Click c;
    c.st.Boxes.Form1.Check4 = 1;
    c.host.printer = false;
    Command1_Click(c.st, c.host);
    EXPECT_EQ(c.host.dlg.texts().size(), 1u);
    EXPECT_EQ(c.st.GridDay, "1");
}

// With NetPrn set, the click saves the boxes and the sheet date but asks for no surface and shows
// no caption or dialog.
TEST(Command1Click, NetPrnPrintsNothingAfterTheSaves) {
    Click c;
    c.st.NetPrn = 1;
    Command1_Click(c.st, c.host);
    EXPECT_EQ(c.host.count("surface"), 0);
    EXPECT_TRUE(c.captions().empty());
    EXPECT_TRUE(c.host.dlg.shown().empty());
    EXPECT_TRUE(c.fs.exists("c:\\qmt\\prog\\setup\\MenuSet.4"));
    EXPECT_EQ(c.st.Setup.StationStr[1], "12-24-26");
}

// The first sheet's job fails: one message naming the printer, only day 1's document, then the
// same restore steps as a good run.
TEST(Command1Click, FailedJobIsToldOnceAndStopsTheRun) {
    Click c;
    c.host.fail = true;
    Command1_Click(c.st, c.host);
    EXPECT_EQ(c.host.dlg.texts(), std::vector<std::string>{"Printing failed on PDF."});
    EXPECT_EQ(c.host.docs.size(), 1u);  // day 2 was never drawn
    const auto captions = c.captions();
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[1], "Menu Planning Program");
    EXPECT_EQ(c.st.GridDay, "1");  // loadfil ran
}

// The kitchen run of days 1-7, sets 1-3 (a sheet a set) to a printer that
// cannot be reached: asked once, at the first sheet, whether it is to stay in
// the queue. Yes sends every sheet after it there to wait with it, unasked;
// No takes the first out of the queue and the run stops at it.
TEST(Command1Click, APrinterThatCannotBeReachedIsAskedAboutOnceAndTheAnswerHoldsForTheRun) {
    struct Case {
        const char* answer;
        std::size_t sheets;
        QueueFate fate;
    };
    // Yes: 7 days by 3 sets gives 21 sheets, each left waiting in the queue; No: only the first
    // sheet, cancelled.
    const Case cases[] = {{"Yes", 21, QueueFate::Waiting}, {"No", 1, QueueFate::Cancelled}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        Click c;
        // Forty-item files for days 1-7 of sets 1-3, with the boxes widened to day 7 and To Set 3.
        for (int d = 1; d <= 7; ++d)
            for (int s = 1; s <= 3; ++s) c.fs.write(dayPath("4", d, s), dayText(items(40)));
        c.st.Boxes.Form1.Text4 = "7";
        c.st.Boxes.Form1.Text6 = "3";
        c.host.unreachable = true;
        c.host.dlg.addAnswer(k.answer);
        Command1_Click(c.st, c.host);
        // Exactly one Yes/No box for the whole run, whatever the answer.
        ASSERT_EQ(c.host.dlg.shown().size(), 1u);
        EXPECT_EQ(c.host.dlg.shown()[0].kind, BoxKind::YesNo);
        EXPECT_EQ(c.host.dlg.shown()[0].text,
                  "Printing failed on PDF.\nThe printer does not answer.\n"
                  "Leave the job in the queue to print when the printer answers?");
        ASSERT_EQ(c.host.docs.size(), k.sheets);
        for (const auto& d : c.host.docs) {
            EXPECT_EQ(d.end, DocumentEnd::Ended);
            EXPECT_EQ(d.queued, k.fate);
        }
        // Each day's first sheet carries its heading: day 7's is the third last.
        EXPECT_NE(c.host.docs[k.sheets == 21 ? 18 : 0].calls[0].bytes.find(k.sheets == 21 ? "Menu Day:7     Set:1"
                                                                                           : "Menu Day:1     Set:1"),
                  std::string::npos);
        EXPECT_EQ(c.captions().at(1), "Menu Planning Program");
        EXPECT_EQ(c.st.GridDay, "1");  // loadfil ran
    }
}

// No printer on the sheet path: the failure message, no progress caption at all, and the day
// reload still runs.
TEST(Command1Click, NoPrinterIsToldAndTheDayLoadsAgain) {
    Click c;
    c.host.printer = false;
    Command1_Click(c.st, c.host);
    EXPECT_EQ(c.host.dlg.texts(), std::vector<std::string>{"Printing failed on PDF."});
    const auto captions = c.captions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), " Printing .........."), 0);
    EXPECT_EQ(c.st.GridDay, "1");
}

// The grid is dirty and its file sits on a drive that is not ready, so the save before printing
// fails: one message, no surface requested, and MenuSet.4 not written, so the boxes are not stored
// either.
TEST(Command1Click, UnsavedEditsStopThePrint) {
    Click c;
    c.st.DayFile = "q:\\nowhere\\M1T1.4";  // a drive that is not ready
    c.st.Dirty = 1;
    c.host.model.setText("edited");
    Command1_Click(c.st, c.host);
    ASSERT_EQ(c.host.dlg.texts().size(), 1u);
    EXPECT_NE(c.host.dlg.texts()[0].find(" could not be saved."), std::string::npos);
    EXPECT_EQ(c.host.count("surface"), 0);
    EXPECT_FALSE(c.fs.exists("c:\\qmt\\prog\\setup\\MenuSet.4"));
}

}  // namespace
}  // namespace ltc::menu
