// The display menus on the recording surface: pages of seven existing days,
// the heading, the blocks and their fitting, the shifts, the dates, the
// discarded last page and refused jobs.
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureBytes.h"
#include "ScriptedMenuHost.h"
#include "SheetFixtures.h"
#include "menu/print/DisplayMenus.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;

const DateTime kClock{2026, 12, 1, 9, 41, 37};  // time digit 7
// The fill colour of the four heading bands checked in PageHeading.
constexpr Rgb kBand{210, 250, 250};

// The header line of a day: the diet names at their columns.
std::string dietHeader(const std::string& name) {
    // A blank record holding seven 15-character diet names, "<name> 1" to "<name> 7", at columns
    // 25, 54, 85 and so on up to 204. PrFancy prints the chosen column's name at the page foot.
    std::string l = blankRecord();
    const int cols[7] = {25, 54, 85, 114, 144, 174, 204};
    for (int c = 0; c < 7; ++c) setField(l, cols[c], 15, name + " " + std::to_string(c + 1));
    return l;
}

struct CountingHost : ScriptedMenuHost {
    using ScriptedMenuHost::ScriptedMenuHost;
    int paints = 0;
    // Counts repaints during printing; SevenExistingDaysAPage expects exactly one per page.
    void repaintWhilePrinting() override { ++paints; }
};

// Facility 4, set 1, the page frame "&Print" sets, days written one by one.
struct Display {
    FixtureStation fs;
    MenuState st = sheetState();
    CountingHost host{"mealplot", {}, &st};
    RecordingSurface surface;
    Display() {
        // The template stemp1.4 is an empty day. The frame from 200,400 to 15140,11240 is the page
        // every position below is measured against, and the range is days 1 to 7 unless a test
        // sets another.
        host.clock = kClock;
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");
        fs.write(kMenu + "\\stemp1.4", dayText({}));
        st.Caption = "Menu Planning Program";
        st.PrnName = "PDF";
        st.PgLeft = 200;
        st.PgTop = 400;
        st.PgRight = 15140;
        st.PgBottom = 11240;
        range(1, 7);
    }
    void range(int from, int to) {
        // Text3 holds the first day of the range and Text4 the last.
        st.Boxes.Form1.Text3 = std::to_string(from);
        st.Boxes.Form1.Text4 = std::to_string(to);
    }
    // A day whose breakfast holds "DAY <d>" (none when empty) and the lines given.
    void day(int d, bool withItem = true, std::map<int, std::string> lines = {}, const std::string& fac = "4") {
        lines[2] = dietHeader("DIET" + std::to_string(d));
        if (withItem && !lines.count(4)) lines[4] = itemRecord("ENTREE", "1", {"DAY " + std::to_string(d)});
        // The day file of facility fac, day d, set 1.
        fs.write(dayPath(fac, d, 1), dayText(lines));
    }
    void days(int from, int to) {
        for (int d = from; d <= to; ++d) day(d);
    }
    void run() { PrFancy(st, host, surface); }
    const std::vector<RecordedDocument>& docs() const { return surface.documents(); }
    std::vector<const RecordedDocument*> printed() const {
        std::vector<const RecordedDocument*> out;
        // Only documents that ended count as printed; discarded ones are left out.
        for (const auto& d : docs())
            if (d.end == DocumentEnd::Ended) out.push_back(&d);
        return out;
    }
};

// The column (1-7) each "DAY n" item of a page stands in, by day.
std::map<int, int> dayColumns(const RecordedDocument& d, int left = 200) {
    std::map<int, int> out;
    for (const auto& c : d.calls)
        if (c.kind == CallKind::Text && c.bytes.rfind("DAY ", 0) == 0)
            out[std::stoi(c.bytes.substr(4))] = int(c.x1 - left - 50) / 2140 + 1;
    return out;
}

std::vector<const RecordedCall*> itemTexts(const RecordedDocument& d, int fromY = 400 + 530) {
    std::vector<const RecordedCall*> out;
    for (const auto& c : d.calls)
        if (c.kind == CallKind::Text && c.y1 >= fromY && !c.font.bold && c.y1 < 11240) out.push_back(&c);
    return out;
}

// The title the heading draws, "Maple Grove Menu for Week n"; the week advances by one each page.
std::string title(int week) { return "Maple Grove Menu for Week " + std::to_string(week); }

TEST(PrFancy, SevenExistingDaysAPage) {
    struct Case {
        const char* name;
        int from, to;
        std::vector<int> existing;
        std::vector<std::map<int, int>> pages;  // day -> column
    };
    // Existing days fill columns 1 to 7 in day order, skipping days without a file, and the next
    // existing day opens a new page.
    const Case kCases[] = {
        {"seven days, one page", 1, 7, {1, 2, 3, 4, 5, 6, 7},
         {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}}},
        {"eight days: the eighth on Sunday of the next week", 1, 8, {1, 2, 3, 4, 5, 6, 7, 8},
         {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}, {{8, 1}}}},
        {"fourteen days, two pages", 1, 14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}},
          {{8, 1}, {9, 2}, {10, 3}, {11, 4}, {12, 5}, {13, 6}, {14, 7}}}},
        {"missing days take no column", 1, 11, {1, 2, 4, 5, 6, 8, 9, 11},
         {{{1, 1}, {2, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {9, 7}}, {{11, 1}}}},
        {"the range starts where Text3 says", 5, 6, {1, 5, 6, 7}, {{{5, 1}, {6, 2}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Display t;
        t.range(c.from, c.to);
        for (int d : c.existing) t.day(d);
        t.run();
        ASSERT_EQ(t.docs().size(), c.pages.size());
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const RecordedDocument& d = t.docs()[p];
            EXPECT_EQ(d.end, DocumentEnd::Ended);
            EXPECT_EQ(d.orientation, Orientation::Landscape);
            EXPECT_EQ(dayColumns(d), c.pages[p]);
            EXPECT_NE(d.findText(title(int(p) + 1)), nullptr);
            // The diet name at the foot is the one of the day read last when
            // the heading was drawn.
            const int first = p == 0 ? c.pages[0].begin()->first : c.pages[p - 1].rbegin()->first;
            const RecordedCall* foot = d.findText(padCut("DIET" + std::to_string(first) + " 1", 15));
            ASSERT_NE(foot, nullptr);
            EXPECT_EQ(foot->x1, 200);
            EXPECT_EQ(foot->y1, 11240);
        }
        EXPECT_EQ(t.host.paints, int(c.pages.size()));  // once a page
        // DayFrom and DayTo keep the range as read from Text3 and Text4.
        EXPECT_EQ(t.st.DayFrom, c.from);
        EXPECT_EQ(t.st.DayTo, c.to);
    }
}

TEST(PrFancy, PagesWithoutItems) {
    {
        SCOPED_TRACE("seven empty days followed by more: the page still prints");
        Display t;
        t.range(1, 8);
        // Seven days with no items, then day 8. Page 1 still prints, empty, because more days
        // follow it.
        for (int d = 1; d <= 7; ++d) t.day(d, false);
        t.day(8);
        t.run();
        ASSERT_EQ(t.printed().size(), 2u);
        EXPECT_TRUE(dayColumns(*t.printed()[0]).empty());
        EXPECT_NE(t.printed()[0]->findText(title(1)), nullptr);
        EXPECT_EQ(dayColumns(*t.printed()[1]), (std::map<int, int>{{8, 1}}));
    }
    {
        // Page two holds only the itemless days 8 and 9 and is the last page. It is begun and
        // drawn with its title, then discarded.
        SCOPED_TRACE("a last page without an item is thrown away");
        Display t;
        t.range(1, 9);
        t.days(1, 7);
        t.day(8, false);
        t.day(9, false);
        t.run();
        ASSERT_EQ(t.docs().size(), 2u);
        EXPECT_EQ(t.docs()[0].end, DocumentEnd::Ended);
        EXPECT_EQ(t.docs()[1].end, DocumentEnd::Discarded);
        EXPECT_NE(t.docs()[1].findText(title(2)), nullptr);
    }
    {
        SCOPED_TRACE("no day file at all: nothing reaches the printer");
        // No day file exists for the range, so no document is begun and the caption ends as it
        // started.
        Display t;
        t.range(1, 7);
        t.run();
        EXPECT_TRUE(t.printed().empty());
        EXPECT_FALSE(t.surface.documentOpen());
        EXPECT_EQ(t.st.Caption, "Menu Planning Program");
    }
}

TEST(PrFancy, FacilityOneStandsInForAMissingDay) {
    Display t;
    t.range(1, 2);
    // Day 1 exists only for facility 1 and day 2 only for facility 4. Both take a column, and
    // PvFile ends as the last day read, facility 4's day 2.
    t.day(1, true, {}, "1");
    t.day(2);
    t.st.FFFlag = 0;
    t.run();
    ASSERT_EQ(t.printed().size(), 1u);
    EXPECT_EQ(dayColumns(*t.printed()[0]), (std::map<int, int>{{1, 1}, {2, 2}}));
    EXPECT_EQ(t.st.PvFile, dayPath("4", 2, 1));
}

TEST(PrFancy, PageHeading) {
    Display t;
    // Day 1 is written before Text12 is set and days 2 to 8 after. Page 1 is titled week 9 and
    // page 2 week 10.
    t.days(1, 1);
    t.st.Boxes.Form1.Text12 = "9";
    t.range(1, 8);
    t.days(2, 8);
    t.run();
    ASSERT_EQ(t.printed().size(), 2u);
    const RecordedDocument& d = *t.printed()[0];
    ASSERT_FALSE(d.calls.empty());
    EXPECT_EQ(d.calls[0].bytes, "");  // the page start
    const RecordedCall* tt = d.findText(title(9));
    ASSERT_NE(tt, nullptr);
    // 27 characters at 18 points are 4860 twips wide.
    EXPECT_EQ(tt->x1, (15840 - 4860) / 2 - 150);
    // The title sits at y 20, above the frame top at 400.
    EXPECT_EQ(tt->y1, 20);
    EXPECT_EQ(tt->font, (FontState{"CB8", 18, true}));
    EXPECT_TRUE(tt->transparent);
    EXPECT_NE(t.printed()[1]->findText(title(10)), nullptr);

    std::vector<RecordedCall> frame, bands, lines;
    for (const auto& c : d.calls) {
        if (c.kind == CallKind::Box) frame.push_back(c);
        if (c.kind == CallKind::FillBox) bands.push_back(c);
        if (c.kind == CallKind::Line) lines.push_back(c);
    }
    // One frame of width 10, ending 50 twips inside the page's right and bottom: 15140 becomes
    // 15090 and 11240 becomes 11190.
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ((std::vector<double>{frame[0].x1, frame[0].y1, frame[0].x2, frame[0].y2}),
              (std::vector<double>{200, 400, 15090, 11190}));
    EXPECT_EQ(frame[0].drawWidth, 10);
    // Four bands, each 20 twips inside the frame sides: the weekday band from 400 to 700, then one
    // 170-high band at the top of each meal.
    ASSERT_EQ(bands.size(), 4u);
    const double bandTops[4] = {400, 700, 3950, 7550}, bandBottoms[4] = {700, 870, 4120, 7720};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[std::size_t(i)].fillColor, kBand);
        EXPECT_EQ((std::vector<double>{bands[std::size_t(i)].x1, bands[std::size_t(i)].y1,
                                       bands[std::size_t(i)].x2, bands[std::size_t(i)].y2}),
                  (std::vector<double>{220, bandTops[i], 15070, bandBottoms[i]}));
    }
    // Thirteen lines of width 2. The 4th to 10th are the seven column lines, 2140 apart from the
    // frame's left edge.
    ASSERT_EQ(lines.size(), 3u + 7u + 3u);
    for (const auto& l : lines) EXPECT_EQ(l.drawWidth, 2);
    for (int c = 0; c < 7; ++c) {
        const RecordedCall& l = lines[std::size_t(3 + c)];
        EXPECT_EQ((std::vector<double>{l.x1, l.y1, l.x2, l.y2}),
                  (std::vector<double>{200.0 + 2140 * c, 400, 200.0 + 2140 * c, 11190}));
    }
    struct Label { const char* text; double x, y; };
    // Each meal label is drawn once per column, 2140 apart, with its y 30 above its band's top.
    for (const Label& l : {Label{"Breakfast", 920, 670}, Label{"Lunch", 1035, 3920}, Label{"Supper", 975, 7520}}) {
        std::vector<double> xs;
        for (const auto& c : d.calls)
            if (c.kind == CallKind::Text && c.bytes == l.text) {
                xs.push_back(c.x1);
                EXPECT_EQ(c.y1, l.y);
                EXPECT_EQ(c.font, (FontState{"CB8", 8, true}));
            }
        ASSERT_EQ(xs.size(), 7u) << l.text;
        for (int c = 0; c < 7; ++c) EXPECT_EQ(xs[std::size_t(c)], l.x + 2140 * c) << l.text;
    }
    const char* names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The x of each weekday name as drawn. The names are not a steady 2140 apart: Wednesday's x is
    // 7140, not 7340.
    const double plainX[7] = {920, 3060, 5200, 7140, 9380, 11620, 13660};
    for (int c = 0; c < 7; ++c) {
        const RecordedCall* h = d.findText(names[c]);
        ASSERT_NE(h, nullptr) << names[c];
        EXPECT_EQ(h->x1, plainX[c]);
        EXPECT_EQ(h->y1, 430);
        EXPECT_EQ(h->font.size, 11);
    }
}

TEST(PrFancy, FontsAfterTheSignature) {
    // A signature switches the heading, foot and item faces from CB8 to Times New Roman and drops
    // the bold of the heading and foot. Items stay at 10 points either way.
    for (bool signed_ : {false, true}) {
        SCOPED_TRACE(signed_ ? "signed" : "no signature");
        Display t;
        t.days(1, 1);
        t.range(1, 1);
        if (signed_) {
            t.st.SigOK = 1;
            t.st.SigInit = "jmr";
            t.st.SigInfo = "RD 4471";
            t.st.Setup.StationStr[1] = "12-24-26";
            t.fs.write("c:\\qmt\\slot12\\SIG\\jmr1.bmp", ltc::test::solidPicture("BMP", Qt::blue));
        }
        t.run();
        ASSERT_EQ(t.printed().size(), 1u);
        const RecordedDocument& d = *t.printed()[0];
        const std::string face = signed_ ? "Times New Roman" : "CB8";
        const RecordedCall* sunday = d.findText("Sunday");
        ASSERT_NE(sunday, nullptr);
        EXPECT_EQ(sunday->font, (FontState{face, 11, !signed_}));
        const RecordedCall* foot = d.findText(padCut("DIET1 1", 15));
        ASSERT_NE(foot, nullptr);
        EXPECT_EQ(foot->font, (FontState{face, 11, !signed_}));
        const RecordedCall* item = d.findText("DAY 1");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->font, (FontState{face, 10, false}));
        if (signed_) {
            // When signed, the station date and SigInfo print together, and the host's signature
            // step runs once.
            EXPECT_NE(d.findText("12-24-26  RD 4471"), nullptr);
            EXPECT_EQ(t.host.count("signature"), 1);
        }
    }
}

// Ink width of a text as the recording surface drew it (trailing blanks
// take no room).
double drawnWidth(const RecordedCall& c) {
    const FontState f = drawnFont(c);
    // Width is trimmed length times size times 10, times 0.87 for a narrow face. "BACON" at 10
    // points is 500.
    return double(trimRight(drawnBytes(c)).size()) * f.size * 10 * (f.narrow ? 0.87 : 1);
}

TEST(PrFancy, TextsKeepToTheirColumnsAndTheTitleToTheSignature) {
    struct Case {
        const char* name;
        bool signed_;
        const char* shift;  // Text17
        const char* facName;
        double titleRight, titleSize;
    };
    // Unsigned, the title may reach the page width of 15840. Signed, it must end kRoomAir before
    // left plus 11400, and the long name shrinks to 17 points, or to 17.5 with the 60 shift.
    const Case kCases[] = {
        {"no signature: the title has the page", false, "", "Saint Bartholomew Nursing Ctr", 15840, 18},
        {"the title ends before the picture, drawn smaller", true, "", "Saint Bartholomew Nursing Ctr",
         200 + 11400 - kRoomAir, 17},
        {"a short title keeps its size", true, "", "Maple Grove", 200 + 11400 - kRoomAir, 18},
        // (Not further than the headings' X is from their column lines:
        // the headings stay where they are.)
        {"the columns and the picture move with the sideways shift", true, "60", "Saint Bartholomew Nursing Ctr",
         260 + 11400 - kRoomAir, 17.5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Display t;
        t.range(1, 7);
        t.st.Setup.FacName = c.facName;
        t.st.Boxes.Form1.Text14 = "12-28-26";  // the widest dates: "Wednesday  12-31-26"
        t.st.Boxes.Form1.Text17 = c.shift;
        if (c.signed_) {
            t.st.SigOK = 1;
            t.st.SigInit = "jmr";
            t.fs.write("c:\\qmt\\slot12\\SIG\\jmr1.bmp", ltc::test::solidPicture("BMP", Qt::blue));
        }
        for (int d = 1; d <= 7; ++d)
            t.day(d, false, {{4, itemRecord("ENTREE", "1", {"WWWWWWWWWWWWWWWWWWWWWWWWW"}, false, 'B')}});
        t.run();
        ASSERT_EQ(t.printed().size(), 1u);
        const RecordedDocument& d = *t.printed()[0];
        const double L = t.st.PgLeft;

        const RecordedCall* tt = d.findText(std::string(c.facName) + " Menu for Week 1");
        ASSERT_NE(tt, nullptr);
        // fit records the right edge and the size the title was fitted to.
        ASSERT_TRUE(tt->fit.has_value());
        EXPECT_EQ(tt->fit->right, c.titleRight);
        EXPECT_EQ(tt->fit->size, c.titleSize);
        EXPECT_EQ(tt->font.size, 18);  // the journal keeps the heading's size
        EXPECT_LE(tt->x1 + drawnWidth(*tt), c.titleRight);

        // Every heading, label and item of column c ends before its next
        // column line (Saturday's before the frame's right edge).
        int checked = 0;
        for (const auto& call : d.calls) {
            // Skips the title and anything outside the page rows, which also drops the foot at
            // PgBottom.
            if (call.kind != CallKind::Text || &call == tt || call.y1 >= t.st.PgBottom || call.y1 < t.st.PgTop) continue;
            int col = 1;
            while (col < 7 && call.x1 >= L + 2140 * col) ++col;
            // The right bound is kRoomAir before the next column line, or, for Saturday, before
            // the frame's right edge at 15090.
            const double right = col < 7 ? L + 2140 * col - kRoomAir : 15140 - 50 - kRoomAir;
            SCOPED_TRACE(call.bytes);
            ASSERT_TRUE(call.fit.has_value());
            EXPECT_EQ(call.fit->right, right);
            EXPECT_LE(call.x1 + drawnWidth(call), right);
            ++checked;
        }
        EXPECT_EQ(checked, 7 * 3 + 7 + 7);  // labels, headings, items
        // 19 characters at 11 points are 2090 twips: more than its column
        // leaves it from X 6700 (less with a shift of 60, which just fits).
        const RecordedCall* wed = d.findText("Wednesday  12-31-26");
        ASSERT_NE(wed, nullptr);
        EXPECT_EQ(wed->fit->size, *c.shift ? 11 : 10.5);
    }
}

TEST(PrFancy, BlocksRowsAndFilters) {
    // Breakfast: an item, a rule line, a blank item, an unstarred item, a
    // starred one. Lunch gets 27 items; supper one; the records between the
    // meals are never printed.
    std::map<int, std::string> lines;
    lines[4] = itemRecord("ENTREE", "1", {"EGGS"}, false, 'B');
    lines[5] = singleRuleRecord();
    setField(lines[5], 19, 25, "RULE TEXT");
    lines[6] = itemRecord("ENTREE", "1", {""}, true, 'B');
    lines[7] = itemRecord("ENTREE", "1", {"TOAST"}, true, 'B');
    lines[46] = itemRecord("ENTREE", "1", {"BETWEEN"}, true);
    for (int i = 0; i < 27; ++i) lines[48 + i] = itemRecord("ENTREE", "1", {"L" + std::to_string(i + 1)}, i % 2 == 0);
    lines[85] = itemRecord("ENTREE", "1", {"SOUP"}, true, 'S');
    lines[122] = itemRecord("ENTREE", "1", {"NIGHT"}, true);
    struct Case { const char* name; int house; int step; std::vector<std::string> breakfast; };
    // Check1 0 prints every item, 165 twips apart. Check1 1 prints only starred items, 195 apart.
    // The blank item and the rule line take no row in either case.
    for (const Case& c : {Case{"all lines", 0, 165, {"EGGS", "TOAST"}}, Case{"house items", 1, 195, {"TOAST"}}}) {
        SCOPED_TRACE(c.name);
        Display t;
        t.range(1, 1);
        t.day(1, false, lines);
        t.st.Boxes.Form1.Check1 = c.house;
        t.run();
        ASSERT_EQ(t.printed().size(), 1u);
        const RecordedDocument& d = *t.printed()[0];
        std::map<std::string, double> y;
        for (const auto* i : itemTexts(d)) y[i->bytes] = i->y1;
        for (std::size_t r = 0; r < c.breakfast.size(); ++r) EXPECT_EQ(y[c.breakfast[r]], 930 + double(r) * c.step);
        EXPECT_FALSE(y.count("RULE TEXT") || y.count("BETWEEN") || y.count("NIGHT"));
        // Supper's first row is at page top 400 plus 7380, and lunch's at 400 plus 3780.
        EXPECT_EQ(y["SOUP"], 400 + 7380);
        EXPECT_EQ(y["L1"], 400 + 3780);
        if (c.house) {
            // The 14 starred lunch items, one row each.
            EXPECT_EQ(y["L27"], 400 + 3780 + 13.0 * c.step);
            EXPECT_EQ(y.count("L2"), 0u);
        } else {
            // Row 25 shows the last of the 27 items; the 25th and 26th are gone.
            EXPECT_EQ(y["L24"], 400 + 3780 + 23.0 * c.step);
            EXPECT_EQ(y["L27"], 400 + 3780 + 24.0 * c.step);
            EXPECT_EQ(y.count("L25") + y.count("L26"), 0u);
        }
    }
}

// A face of its own width: perChar twips a character per point (the
// recording rule is 10).
struct WideSurface : RecordingSurface {
    explicit WideSurface(double perChar) : perChar_(perChar) {}
    // Width is bytes times size times perChar. perChar 10 matches the recording rule; 11 and 14
    // make a wider face.
    double measureWidth(const FontState& font, std::string_view bytes) override {
        return double(bytes.size()) * font.size * perChar_;
    }
    double perChar_;
};

// An item cell, its column, the face width, and the text and size fitItem must return.
struct Fit { const char* cell; int column; double perChar; const char* text; double size; };
// The cases show the rule. A cell is cut at its first double blank unless it begins with blanks.
// Column 1 leaves 2100 twips and column 7 leaves 2010. A text too wide steps down to 9, then 8
// points; at 8 a text still too wide is cut to 23 characters, then to 21 whatever its width.
const Fit kFits[] = {
    {"BACON                    ", 1, 10, "BACON", 10},
    {"TWENTY-ONE CHARACTERS  X", 1, 10, "TWENTY-ONE CHARACTERS", 10},  // 2100: fits
    {"TWENTY-TWO  CHARACTERS X", 1, 10, "TWENTY-TWO", 10},             // cut before measuring
    {"TWENTY-TWO CHARACTERS!   ", 1, 10, "TWENTY-TWO CHARACTERS!", 9},
    {"TWENTY-THREE CHARACTERS", 1, 10, "TWENTY-THREE CHARACTERS", 9},   // 2070
    {"TWENTY-THREE CHARACTERS", 7, 10, "TWENTY-THREE CHARACTERS", 8},   // 2070 > 2010
    {"TWENTY-ONE CHARACTERS+", 7, 10, "TWENTY-ONE CHARACTERS+", 9},     // 1980
    {"TWENTY-FOUR CHARACTERS!! ", 1, 10, "TWENTY-FOUR CHARACTERS!! ", 8},
    {"  STARTS WITH TWO BLANKS ", 1, 10, "  STARTS WITH TWO BLANKS ", 8},  // printed uncut
    // Faces too wide for 8 points: 23 characters, then 21 whatever their width.
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 11, "ABCDEFGHIJKLMNOPQRSTUVW", 8},  // 2024
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", 7, 11, "ABCDEFGHIJKLMNOPQRSTU", 8},    // 2024 > 2010
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 14, "ABCDEFGHIJKLMNOPQRSTU", 8},    // 2352, still too wide
};

TEST(FitItem, SizesAndCuts) {
    for (const auto& c : kFits) {
        SCOPED_TRACE(std::string(c.cell) + " in column " + std::to_string(c.column));
        WideSurface s(c.perChar);
        // fitItem also leaves the surface's font size at the size it chose.
        EXPECT_EQ(fitItem(s, c.cell, c.column), (FittedItem{c.text, c.size}));
        EXPECT_EQ(s.fontSize(), c.size);
    }
}

TEST(DisplayItemText, PortionsKeepTheirNames) {
    struct Case {
        const char* name;
        std::string cell;  // the 25-character item field
        bool portioned;    // the column's heading asks for portions
        std::string text;
    };
    // Without portions an item is cut at its first double blank. With portions, a non-blank
    // portion of up to three characters, followed by blanks at characters 4 and 5, keeps its name
    // with trailing blanks dropped. A full four-character field, or a non-blank fifth character,
    // falls back to the cut, and a text beginning with blanks is kept as it stands.
    const Case kCases[] = {
        {"a short portion keeps its name", padCut("4oz  Orange Juice", 25), true, "4oz  Orange Juice"},
        {"a portion of two characters", padCut("1c   Tossed Salad", 25), true, "1c   Tossed Salad"},
        {"a portion of one character", padCut("2    Sausage Links", 25), true, "2    Sausage Links"},
        {"a double blank in the name stays", padCut("4oz  Orange  Juice", 25), true, "4oz  Orange  Juice"},
        {"a full portion field is cut as before", padCut("1/2c Peas  and Carrots", 25), true, "1/2c Peas"},
        {"four characters before the double blank are no portion", padCut("Milk  2%", 25), true, "Milk"},
        {"no blank at character 5", padCut("1c  xRice", 25), true, "1c"},
        {"a portion without a name", padCut("4oz", 25), true, "4oz"},
        {"no portion: the text begins with blanks", padCut("     Toast", 25), true, padCut("     Toast", 25)},
        {"a column without portions cuts as before", padCut("4oz  Orange Juice", 25), false, "4oz"},
        {"a plain name", padCut("Baked Cod", 25), false, "Baked Cod"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayItemText(c.cell, c.portioned), c.text);
    }
}

TEST(PrFancy, TheHeadingOfEachMealSaysWhetherItsItemsCarryPortions) {
    // Diet column 1: breakfast's heading (line 2) asks for portions, lunch's
    // (line 46) does not, supper's (line 83) does.
    Display t;
    t.range(1, 1);
    // Sets the 3-character portions flag at field 41 of a heading record: "  1" asks for portions,
    // "  0" does not.
    auto heading = [](std::string l, const std::string& flag) {
        setField(l, 41, 3, flag);
        return l;
    };
    const std::string juice = "4oz  Orange Juice";
    std::map<int, std::string> lines;
    lines[4] = itemRecord("JUICE", "7", {juice}, false, 'B');
    lines[46] = heading(blankRecord(), "  0");
    lines[48] = itemRecord("JUICE", "7", {juice});
    lines[83] = heading(blankRecord(), "  1");
    lines[85] = itemRecord("JUICE", "7", {juice}, false, 'S');
    t.day(1, false, lines);
    std::string day = t.fs.read(dayPath("4", 1, 1));
    day.replace(226 + 40, 3, "  1");  // line 2, diet column 1
    t.fs.write(dayPath("4", 1, 1), day);
    t.run();
    ASSERT_EQ(t.printed().size(), 1u);
    std::map<int, std::string> byRow;
    for (const auto* c : itemTexts(*t.printed()[0])) byRow[int(c->y1)] = c->bytes;
    // Breakfast and supper keep the juice's name, while lunch, whose heading says 0, cuts it to
    // "4oz". Rows 930, 4180 and 7780 are each meal's first row.
    EXPECT_EQ(byRow, (std::map<int, std::string>{{930, juice}, {4180, "4oz"}, {7780, juice}}));
}

TEST(PrFancy, ItemsAreDrawnAsFitted) {
    // Each cell of the recording rule on a breakfast line of the day in its
    // weekday column.
    Display t;
    t.range(1, 7);
    std::map<int, std::map<int, std::string>> lines;  // by day
    std::vector<const Fit*> fits;
    for (const auto& f : kFits) {
        // Only the cases drawn at perChar 10, the width the plain RecordingSurface measures with.
        if (f.perChar != 10) continue;
        auto& day = lines[f.column];
        day[4 + int(day.size())] = itemRecord("ENTREE", "1", {f.cell}, false, 'B');
        fits.push_back(&f);
    }
    for (int d = 1; d <= 7; ++d) t.day(d, false, lines[d]);
    t.run();
    ASSERT_EQ(t.printed().size(), 1u);
    const auto items = itemTexts(*t.printed()[0]);
    ASSERT_EQ(items.size(), fits.size());
    for (std::size_t i = 0; i < fits.size(); ++i) {
        SCOPED_TRACE(fits[i]->cell);
        // The rows of each column fill from the top.
        int row = 0;
        for (std::size_t j = 0; j < i; ++j) row += fits[j]->column == fits[i]->column;
        const RecordedCall* drawn = nullptr;
        for (const auto* c : items)
            if (c->x1 == 250 + 2140 * (fits[i]->column - 1) && c->y1 == 930 + 165 * row) drawn = c;
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->bytes, fits[i]->text);
        EXPECT_EQ(drawn->font.size, fits[i]->size);
    }
}

TEST(PrFancy, ShiftsMoveTheFrameAndTheItems) {
    Display t;
    t.range(1, 1);
    t.day(1);
    t.st.Boxes.Form1.Text17 = "100.5";  // 300.5: rounded to the even 300
    // Only the leading number of Text18 is read, so the top moves from 400 to 380.
    t.st.Boxes.Form1.Text18 = "-20 twips";
    t.run();
    // The shifts move only the left and top edges; the right and bottom stay where they were.
    EXPECT_EQ(t.st.PgLeft, 300);
    EXPECT_EQ(t.st.PgTop, 380);
    EXPECT_EQ(t.st.PgRight, 15140);
    EXPECT_EQ(t.st.PgBottom, 11240);
    ASSERT_EQ(t.printed().size(), 1u);
    const RecordedDocument& d = *t.printed()[0];
    const auto box = std::find_if(d.calls.begin(), d.calls.end(), [](auto& c) { return c.kind == CallKind::Box; });
    ASSERT_NE(box, d.calls.end());
    EXPECT_EQ((std::vector<double>{box->x1, box->y1, box->x2, box->y2}), (std::vector<double>{300, 380, 15090, 11190}));
    // The title keeps its unshifted place. Labels and weekday names keep their x but follow the
    // top, while items and the foot follow both shifts.
    EXPECT_EQ(d.findText(title(1))->x1, (15840 - 4860) / 2 - 150);
    EXPECT_EQ(d.findText(title(1))->y1, 20);
    EXPECT_EQ(d.findText("Breakfast")->x1, 920);
    EXPECT_EQ(d.findText("Breakfast")->y1, 380 + 270);
    EXPECT_EQ(d.findText("Sunday")->x1, 920);
    EXPECT_EQ(d.findText("Sunday")->y1, 380 + 30);
    EXPECT_EQ(d.findText("DAY 1")->x1, 300 + 50);
    EXPECT_EQ(d.findText("DAY 1")->y1, 380 + 530);
    const RecordedCall* foot = d.findText(padCut("DIET1 1", 15));
    EXPECT_EQ(foot->x1, 300);
    EXPECT_EQ(foot->y1, 11240);
}

TEST(DisplayStartDate, ChkDateFieldsAndCentury) {
    struct Case { const char* text; std::optional<CivilDate> date; };
    // Month, day and year of two digits each, joined by - or /. Years 00 to 29 are 20yy and 30 to
    // 99 are 19yy, an empty year reads as 00, and dates that do not exist, such as 02-29-01, are
    // refused.
    const Case kCases[] = {
        {"01-03-27", CivilDate{2027, 1, 3}}, {"12/28/99", CivilDate{1999, 12, 28}},
        {"02-29-00", CivilDate{2000, 2, 29}}, {"06-15-30", CivilDate{1930, 6, 15}},
        {"02-29-01", std::nullopt},           {"2-5-02", std::nullopt},
        {"13-01-27", std::nullopt},           {"", std::nullopt},
        {"01-03-", CivilDate{2000, 1, 3}},    {"01-03--1", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(displayStartDate(c.text), c.date);
    }
}

TEST(PrFancy, WeekdayHeadersWithDates) {
    struct Case {
        const char* start;
        std::vector<std::string> page1, page2;  // Sunday, Saturday of each page
    };
    // A valid start date puts "Weekday  mm-dd-yy" on each heading, one day per column, with page 2
    // continuing from the next day. The longer text moves Sunday's x from 920 to 400 and
    // Saturday's from 13660 to 13120. An invalid date leaves the plain names.
    const Case kCases[] = {
        {"01-03-27", {"Sunday  01-03-27", "Saturday  01-09-27"}, {"Sunday  01-10-27", "Saturday  01-16-27"}},
        {"12/28/99", {"Sunday  12-28-99", "Saturday  01-03-00"}, {"Sunday  01-04-00", "Saturday  01-10-00"}},
        {"02-29-00", {"Sunday  02-29-00", "Saturday  03-06-00"}, {"Sunday  03-07-00", "Saturday  03-13-00"}},
        {"02-29-01", {"Sunday", "Saturday"}, {"Sunday", "Saturday"}},
        {"2-5-02", {"Sunday", "Saturday"}, {"Sunday", "Saturday"}},
        {"", {"Sunday", "Saturday"}, {"Sunday", "Saturday"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.start);
        Display t;
        t.range(1, 8);
        t.days(1, 8);
        t.st.Boxes.Form1.Text14 = c.start;
        t.run();
        ASSERT_EQ(t.printed().size(), 2u);
        const bool dated = c.page1[0] != "Sunday";
        for (int p = 0; p < 2; ++p) {
            const auto& want = p == 0 ? c.page1 : c.page2;
            const RecordedCall* sun = t.printed()[std::size_t(p)]->findText(want[0]);
            const RecordedCall* sat = t.printed()[std::size_t(p)]->findText(want[1]);
            ASSERT_NE(sun, nullptr);
            ASSERT_NE(sat, nullptr);
            EXPECT_EQ(sun->x1, dated ? 400 : 920);
            EXPECT_EQ(sat->x1, dated ? 13120 : 13660);
        }
    }
}

TEST(DisplayMenusInput, Fallbacks) {
    struct Case { const char* t12; const char* t13; const char* t3; const char* t4; int week, diet, from, to; };
    // Text12 is the week, Text13 the diet, and Text3 and Text4 the range. A week outside 1 to 9 or
    // a diet outside 1 to 7 becomes 1, a day below 1 becomes 1, a last day before the first
    // becomes the first, and 1000 comes back as 999. Only the leading number of texts such as
    // "2.5" or "3 x" is read.
    const Case kCases[] = {
        {"1", "1", "1", "7", 1, 1, 1, 7},     {"0", "9", "0", "3", 1, 1, 1, 3},
        {"9", "7", "5", "2", 9, 7, 5, 5},     {"", "", "", "", 1, 1, 1, 1},
        {"10", "-1", "999", "1000", 1, 1, 999, 999}, {"2.5", "3 x", "4", "4", 2, 3, 4, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.t12) + "/" + c.t13 + "/" + c.t3 + "/" + c.t4);
        MenuState st;
        st.Boxes.Form1.Text12 = c.t12;
        st.Boxes.Form1.Text13 = c.t13;
        st.Boxes.Form1.Text3 = c.t3;
        st.Boxes.Form1.Text4 = c.t4;
        const DisplayMenusInput in = displayMenusInput(st);
        EXPECT_EQ((std::vector<int>{in.week, in.diet, in.DayFrom, in.DayTo}),
                  (std::vector<int>{c.week, c.diet, c.from, c.to}));
    }
}

TEST(PrFancy, DietColumnChoosesItemsAndName) {
    Display t;
    t.range(1, 1);
    t.day(1, false, {{4, itemRecord("ENTREE", "1", {"REG", "MECH", "PUREE"}, false, 'B')}});
    // Diet column 3 picks the item's third text and the header's name "DIET1 3".
    t.st.Boxes.Form1.Text13 = "3";
    t.run();
    ASSERT_EQ(t.printed().size(), 1u);
    EXPECT_NE(t.printed()[0]->findText("PUREE"), nullptr);
    EXPECT_EQ(t.printed()[0]->findText("REG"), nullptr);
    EXPECT_NE(t.printed()[0]->findText(padCut("DIET1 3", 15)), nullptr);
}

TEST(PrFancy, CaptionDuringTheRunAndTheDayLoadedAfter) {
    Display t;
    t.days(1, 2);
    t.range(1, 2);
    t.run();
    std::vector<std::string> captions;
    for (const auto& c : t.host.calls)
        if (c.rfind("caption ", 0) == 0) captions.push_back(c.substr(8));
    ASSERT_GE(captions.size(), 3u);
    // The display caption shows first, then the saved caption returns, and loadfil reloads the
    // grid's day afterwards.
    EXPECT_EQ(captions[0], kDisplayCaption);
    // The display caption is its title followed by 49 dots.
    EXPECT_EQ(std::string(kDisplayCaption), " Printing Display Menus " + std::string(49, '.'));
    EXPECT_EQ(captions[1], "Menu Planning Program");
    EXPECT_EQ(t.st.SavCap, "Menu Planning Program");
    EXPECT_EQ(t.st.GridDay, "1");  // loadfil ran
    EXPECT_TRUE(t.host.dlg.texts().empty());
}

TEST(PrFancy, ARefusedPageStopsTheRun) {
    Display t;
    t.range(1, 15);
    t.days(1, 15);
    // Every job is refused. The first page fails, one message names the printer, no second page is
    // begun, and the saved caption returns exactly once, yet the grid is still reloaded.
    t.surface.failJobs(true);
    t.run();
    EXPECT_EQ(t.host.dlg.texts(), std::vector<std::string>{"Printing failed on PDF."});
    EXPECT_EQ(t.docs().size(), 1u);  // the second page was never begun
    EXPECT_FALSE(t.surface.documentOpen());
    EXPECT_EQ(t.host.count("caption " + t.st.SavCap), 1);
    EXPECT_EQ(t.st.GridDay, "1");
}

}  // namespace
}  // namespace ltc::menu
