// The graphical spread sheet on the recording surface: the fixed elements by
// margins and printer kind, the layouts, the meal rows with their prefixes,
// serving sizes and fitting, the message; loadPv's day, week and file; the
// print run's jobs.
#include <gtest/gtest.h>

#include "PictureBytes.h"

#include "ScriptedMenuHost.h"
#include "SheetFixtures.h"
#include "menu/print/SpreadSheet.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;

// The seconds end in 7, so a signature picture under this clock falls back to jmr1 when there is
// no jmr7, as TopLineTextsEndBeforeTheirNeighbours relies on.
const DateTime kClock{2026, 12, 1, 9, 41, 37};

// Measures a text by its characters before the trailing blanks, so a cell's
// fit can be set by the length of its item text.
class TrimmedSurface : public RecordingSurface {
protected:
    // Width is trimmed length × size × 10, times 0.87 when narrow. "SPRING MENU   " trims to 11
    // characters, and at 24 points that is 11 × 240 = 2640 twips.
    double measureWidth(const FontState& font, std::string_view bytes) override {
        return double(trimRight(bytes).size()) * font.size * 10 * (font.narrow ? 0.87 : 1);
    }
};

// Diet names go at column 21 with width 21, one per given name. Columns past the list stay blank,
// which lets a test leave a diet's heading empty.
std::string headingLine(const std::vector<std::string>& names) {
    std::string l = blankRecord();
    l.replace(1, 2, "ML");
    for (std::size_t c = 0; c < names.size(); ++c) setField(l, 21 + 30 * int(c), 21, names[c]);
    return l;
}
// Seven names fill every diet column of the standard layout.
const std::vector<std::string> kDiets = {"REGULAR", "MECH SOFT", "PUREE", "NCS", "LOW NA", "RENAL", "DIAB"};

struct Page {
    FixtureStation fs;
    MenuState st = sheetState();
    TrimmedSurface surface;
    std::map<int, std::string> lines{{2, headingLine(kDiets)}};

    Page() {
        st.Boxes.Form8.Text1 = "0";
        st.Boxes.Form8.Text2 = "0";
        st.PvWeek = 1;
        st.PvDayName = "Sunday";
    }
    // The reference points into the surface's document list and lives as long as the Page.
    const RecordedDocument& draw() {
        DrawForm(st, surface, dayText(lines), kClock);
        return surface.documents().back();
    }
};

std::vector<const RecordedCall*> callsOf(const RecordedDocument& d, CallKind kind) {
    std::vector<const RecordedCall*> out;
    for (const auto& c : d.calls)
        if (c.kind == kind) out.push_back(&c);
    return out;
}
// Coordinates are matched exactly, so a cell moved by even one twip is not found.
const RecordedCall* textAt(const RecordedDocument& d, double x, double y) {
    for (const auto& c : d.calls)
        if (c.kind == CallKind::Text && c.x1 == x && c.y1 == y) return &c;
    return nullptr;
}
std::string cell(const RecordedDocument& d, double x, double y) {
    const RecordedCall* c = textAt(d, x, y);
    return c ? c->bytes : "<none>";
}

// The cases show the frame at 390 + left and 580 + top, its right edge at 15510 + left less 600 on
// printer kind 1, and its bottom at 9620 + top. The band ends 30 short of the frame. A left margin
// of -200 moves the meal letters to x 0 and makes them 7 points and not bold.
TEST(SpreadSheetPage, FixedElementsFollowMarginsAndPrinterKind) {
    struct Case {
        const char* left;
        const char* top;
        int prnKind;
        double frameL, frameT, frameR, frameB, bandR, lettersX, lettersSize;
    };
    const Case cases[] = {
        {"0", "0", 0, 390, 580, 15510, 9620, 15480, 150, 12},
        {"0", "300", 0, 390, 880, 15510, 9920, 15480, 150, 12},
        {"-200", "0", 0, 190, 580, 15310, 9620, 15280, 0, 7},
        {"0", "0", 1, 390, 580, 14910, 9620, 14880, 150, 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.left) + "/" + k.top + " kind " + std::to_string(k.prnKind));
        Page p;
        p.st.Boxes.Form8.Text1 = k.left;
        p.st.Boxes.Form8.Text2 = k.top;
        p.st.Boxes.Form8.Text3 = "SPRING MENU   ";
        p.st.PrnKind = k.prnKind;
        const RecordedDocument& d = p.draw();
        // The top margin moves the rules, band, week line and letters, but not the column lines'
        // lower ends or the lower area.
        const int top = std::stoi(k.top);

        const auto boxes = callsOf(d, CallKind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->drawWidth, 2);
        EXPECT_EQ(std::vector<double>({boxes[0]->x1, boxes[0]->y1, boxes[0]->x2, boxes[0]->y2}),
                  std::vector<double>({k.frameL, k.frameT, k.frameR, k.frameB}));
        const auto lines = callsOf(d, CallKind::Line);
        ASSERT_EQ(lines.size(), 10u);  // seven column lines, three rules
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(lines[std::size_t(c)]->x1, k.frameL + 2150 * c);
            EXPECT_EQ(lines[std::size_t(c)]->y1, k.frameT);
            EXPECT_EQ(lines[std::size_t(c)]->y2, 11840 - 2230);  // the top margin does not move the ends
            EXPECT_EQ(lines[std::size_t(c)]->drawWidth, 1);
        }
        const int rules[3] = {950, 3500, 6500};
        for (int r = 0; r < 3; ++r) EXPECT_EQ(lines[std::size_t(7 + r)]->y1, top + rules[r]);
        const auto band = callsOf(d, CallKind::FillBox);
        ASSERT_EQ(band.size(), 1u);
        EXPECT_EQ(band[0]->x1, k.frameL + 10);
        EXPECT_EQ(band[0]->y1, top + 600);
        EXPECT_EQ(band[0]->x2, k.bandR);
        EXPECT_EQ(band[0]->fillColor, kHeadingBand);

        const RecordedCall* title = d.findText("SPRING MENU");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->y1, 0);
        EXPECT_TRUE(title->font.italic && title->font.bold);
        EXPECT_EQ(title->font.size, 24);
        // 11 characters at 24 points measure 2640 twips.
        EXPECT_EQ(title->x1, p.st.PgLeft + (p.st.PgRight - 2640) / 2 - 300);
        const RecordedCall* week = d.findText("WEEK:   1  Sunday");
        ASSERT_NE(week, nullptr);
        EXPECT_EQ(week->y1, top + 320);
        const RecordedCall* b = d.findText("B");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x1, k.lettersX);
        EXPECT_EQ(b->y1, top + 1000);
        EXPECT_EQ(b->font.size, k.lettersSize);
        EXPECT_EQ(b->font.bold, k.lettersSize == 12);
        const RecordedCall* lunch = d.findText("LUNCH ALTERNATES");
        ASSERT_NE(lunch, nullptr);
        EXPECT_EQ(lunch->x1, p.st.PgLeft + 7200);
        // The alternates are underlined in CB8. The text at PgLeft + 12000 on row 11840 - 1300 is
        // checked to be plain.
        EXPECT_EQ(lunch->y1, 11840 - 2200);  // the lower area ignores the top margin
        EXPECT_TRUE(lunch->font.underline);
        EXPECT_EQ(lunch->font.name, "CB8");
        ASSERT_NE(textAt(d, p.st.PgLeft + 12000, 11840 - 1300), nullptr);
        EXPECT_FALSE(textAt(d, p.st.PgLeft + 12000, 11840 - 1300)->font.underline);
    }
}

TEST(SpreadSheetPage, VersionOneHasSixColumnsOnSetOneOnly) {
    for (const char* set : {"1", "2"}) {
        Page p;
        p.st.PrVer = 1;
        p.st.SetText = set;
        const auto lines = callsOf(p.draw(), CallKind::Line);
        const bool brite = std::string(set) == "1";
        ASSERT_EQ(lines.size(), brite ? 9u : 10u) << set;
        EXPECT_EQ(lines[1]->x1 - lines[0]->x1, brite ? 2430 : 2150);
    }
}

// In printer mode the page is landscape, starts with an empty text call and is left open for the
// run. Its last call is transparent, and SigPv reads 1 after the draw.
TEST(SpreadSheetPage, PrinterPageIsLandscapeWithTransparentText) {
    Page p;
    p.st.PvMode = 0;
    const RecordedDocument& d = p.draw();
    EXPECT_EQ(d.orientation, Orientation::Landscape);
    ASSERT_FALSE(d.calls.empty());
    EXPECT_EQ(d.calls[0].bytes, "");  // the page start
    EXPECT_EQ(d.end, DocumentEnd::LeftOpen);  // the run ends the job
    EXPECT_TRUE(d.calls.back().transparent);
    EXPECT_EQ(p.st.SigPv, 1);
}

TEST(SpreadSheetPage, MessageStopsAtItsFirstShortLine) {
    struct Case {
        std::string message;
        std::vector<std::string> drawn;
    };
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += std::string(130, char('A' + i)) + "\r\n";
    std::vector<std::string> tenLines;
    for (int i = 0; i < 10; ++i) tenLines.push_back(std::string(130, char('A' + i)));
    const Case cases[] = {
        {"ABC\r\nDE\r\nFGHI\r\n", {"ABC"}},
        {"FIRST\r\nSECOND", {"FIRST"}},  // no line end after the last text
        {"\r\nLATER\r\n", {}},
        {ten, tenLines},
    };
    for (const Case& k : cases) {
        Page p;
        p.st.Boxes.Form1.Text5 = k.message;
        const RecordedDocument& d = p.draw();
        std::vector<std::string> drawn;
        for (const auto& c : d.calls)
            if (c.kind == CallKind::Text && c.x1 == p.st.PgLeft && c.y1 >= 11840 - 2200) {
                EXPECT_EQ(c.y1, 11840 - 2200 + 150 * double(drawn.size()));
                EXPECT_EQ(c.font.size, 8);
                drawn.push_back(c.bytes);
            }
        EXPECT_EQ(drawn, k.drawn);
    }
}

// Rows of the standard layout: column c at x 350 + kX[c].
constexpr double kX[7] = {140, 2270, 4430, 6540, 8680, 10930, 13070};
// This is the left of column c's item cell in the standard layout. Heading names sit 200 further
// right on y 650, and item rows start at y 970, 200 apart.
double colX(int c) { return 350 + kX[c]; }

// Heading names are padded or cut to 21 characters, bold, in Times New Roman.
TEST(SpreadSheetRows, HeadingRowIsBoldAndShifted) {
    Page p;
    const RecordedDocument& d = p.draw();
    const RecordedCall* c = textAt(d, colX(0) + 200, 650);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bytes, padCut("REGULAR", 21));
    EXPECT_TRUE(c->font.bold);
    EXPECT_EQ(c->font.name, "Times New Roman");
    EXPECT_EQ(cell(d, colX(6) + 200, 650), padCut("DIAB", 21));
}

TEST(SpreadSheetRows, PrefixesAcrossRuleStarredBeverageAndBlankLines) {
    Page p;
    p.lines[2] = headingLine({"REGULAR", "", "PUREE"});
    p.lines[10] = singleRuleRecord({"2", "2", "12", "1"});
    p.lines[11] = itemRecord("Beverage", "", {"COFFEE"}, true, 'B');
    p.lines[12] = itemRecord("ENTREE", "", {"EGGS"}, true, 'B');
    p.lines[13] = itemRecord("ENTREE", "", {""}, true, 'B');  // blank: no row
    p.lines[14] = itemRecord("ENTREE", "", {"TOAST"}, true, 'B');
    p.lines[15] = itemRecord("ENTREE", "", {"NOT HOUSE"}, false, 'B');
    const RecordedDocument& d = p.draw();
    const std::string coffee = padCut("COFFEE", 25), eggs = padCut("EGGS", 25), toast = padCut("TOAST", 25);
    // Row 1, the beverage: no prefixes at all.
    EXPECT_EQ(cell(d, colX(0), 970), coffee);
    EXPECT_EQ(cell(d, colX(2), 970), coffee);
    // Row 2: the counts, since the beverage left texts of four characters
    // and more in every column; 1 gives none.
    EXPECT_EQ(cell(d, colX(0), 1170), "(2)" + eggs);
    EXPECT_EQ(cell(d, colX(1), 1170), "(2)" + eggs);
    EXPECT_EQ(cell(d, colX(2), 1170), "(1)" + eggs);
    EXPECT_EQ(cell(d, colX(3), 1170), eggs);
    // The blank line still carries the used prefixes' five blanks, so it is
    // a row; after it the texts are blank and the next row has no prefix.
    EXPECT_EQ(cell(d, colX(0), 1370), std::string(30, ' '));
    EXPECT_EQ(cell(d, colX(3), 1370), std::string(25, ' '));
    EXPECT_EQ(cell(d, colX(0), 1570), toast);
    EXPECT_EQ(cell(d, colX(0), 1770), "<none>");
}

// No beverage comes first here. Column 2, whose heading name is blank, gets no count, unlike in
// the previous test. Rows after the first carry five blanks where a count was used.
TEST(SpreadSheetRows, BlankDietNameAndCountOnFirstRowOnly) {
    Page p;
    p.lines[2] = headingLine({"REGULAR", "", "PUREE"});
    p.lines[10] = singleRuleRecord({"2", "2", "12"});
    for (int n = 11; n <= 13; ++n) p.lines[n] = itemRecord("ENTREE", "", {"ITEM" + std::to_string(n)}, true, 'B');
    const RecordedDocument& d = p.draw();
    EXPECT_EQ(cell(d, colX(0), 970), "(2)" + padCut("ITEM11", 25));
    EXPECT_EQ(cell(d, colX(1), 970), padCut("ITEM11", 25));  // the heading's name is blank
    EXPECT_EQ(cell(d, colX(2), 970), "(1)" + padCut("ITEM11", 25));
    EXPECT_EQ(cell(d, colX(0), 1170), "     " + padCut("ITEM12", 25));
    EXPECT_EQ(cell(d, colX(2), 1370), "     " + padCut("ITEM13", 25));
}

TEST(SpreadSheetRows, FourteenthRowIsNotDrawnAndLunchStartsAtItsPlace) {
    Page p;
    p.lines[4] = itemRecord("ENTREE", "", {""}, true, 'B');  // blank, no prefixes: no row
    for (int i = 0; i < 14; ++i) p.lines[5 + i] = itemRecord("ENTREE", "", {"B" + std::to_string(i + 1)}, true, 'B');
    p.lines[50] = itemRecord("ENTREE", "", {"LUNCH ONE"}, true, 'L');
    const RecordedDocument& d = p.draw();
    EXPECT_EQ(cell(d, colX(0), 970 + 200 * 12), padCut("B13", 25));
    EXPECT_EQ(d.findText(padCut("B14", 25)), nullptr);
    EXPECT_EQ(cell(d, colX(0), 3600), padCut("LUNCH ONE", 25));
}

// On set 1 with NonCalc, the column's item number picks a record of "<category>.ML" under kMenu.
// Its four-character size and a blank go before the text. A record past the list's end gives five
// blanks. A category that is not a plain name is not looked up, even though "..\Entr.ML" exists
// with "9 OZ". A category with no file gets no size.
TEST(SpreadSheetRows, ServingSizesOnSetOneWithNonCalc) {
    struct Case {
        const char* set;
        const char* category;
        const char* itemNo;
        std::string expected;
    };
    const std::string text = padCut("ROAST BEEF", 25);
    const Case cases[] = {
        {"1", "Entree", "25", "3 OZ " + text},
        {"2", "Entree", "25", text},
        {"1", "Entree", "900", "     " + text},  // past the list's end: a blank record
        {"1", "Entree", "", text},               // no item number
        {"1", "..\\Entr", "25", text},            // not a plain name: no list
        {"1", "Starch", "25", text},             // no list file
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.set) + " " + k.category + " " + k.itemNo);
        Page p;
        // servingList writes 200-character records, with the size at 7 (width 4) and the item text
        // at 12, for each line up to the highest item given.
        p.fs.write(kMenu + "\\Entree.ML", servingList({{25, "3 OZ"}}));
        p.fs.write(kMenu + "\\..\\Entr.ML", servingList({{25, "9 OZ"}}));
        p.st.SetText = k.set;
        p.st.NonCalc = 1;
        std::string l = itemRecord(k.category, "", {"ROAST BEEF"}, true, 'B');
        // The item number goes into column 3's field, the one read for the cell at colX(2).
        setField(l, 15 + 30 * 2, 3, k.itemNo);
        p.lines[4] = l;
        EXPECT_EQ(cell(p.draw(), colX(2), 970), k.expected);
    }
}

TEST(SpreadSheetRows, CellsFitByLayout) {
    struct Case {
        int prVer;
        int chars;
        double size;
    };
    // Standard cells keep 10 points for 21 W's and drop to 8 for 22. Version 1's wider cells keep
    // 10 points up to 24 and drop to 8 at 25.
    const Case cases[] = {{0, 21, 10}, {0, 22, 8}, {1, 24, 10}, {1, 25, 8}};
    for (const Case& k : cases) {
        Page p;
        p.st.PrVer = k.prVer;
        p.lines[4] = itemRecord("ENTREE", "", {std::string(std::size_t(k.chars), 'W')}, true, 'B');
        const RecordedCall* c = textAt(p.draw(), colX(0), 970);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->font.size, k.size) << k.prVer << " " << k.chars;
    }
}

// In version 1 a VEGETABL row gets " _____" blanks at 350 + 1860 and 350 + 6750, while DESSERT
// rows and the heading get none. The last diet column moves to 350 + 10930 + 1400.
TEST(SpreadSheetRows, VersionOneFillInBlanksAndJetColumnSeven) {
    Page p;
    p.st.PrVer = 1;
    p.lines[4] = itemRecord("VEGETABL", "", {"PEAS"}, true, 'B');
    p.lines[5] = itemRecord("DESSERT", "", {"PIE"}, true, 'B');
    const RecordedDocument& d = p.draw();
    EXPECT_EQ(cell(d, 350 + 10930 + 280 * 5, 970), padCut("PEAS", 25));
    EXPECT_EQ(cell(d, 350 + 1860, 970), " _____");
    EXPECT_EQ(cell(d, 350 + 6750, 970), " _____");
    EXPECT_EQ(textAt(d, 350 + 1860, 1170), nullptr);  // not a fill-in category
    EXPECT_EQ(textAt(d, 350 + 1860, 650), nullptr);   // the heading row has none
    EXPECT_EQ(d.findText(padCut("DIAB", 21)), nullptr);  // six columns

    // On printer kind 1 the seventh column's cell starts at 350 + 12980 instead of 350 + 13070 and
    // is drawn at 8 points.
    Page jet;
    jet.st.PrnKind = 1;
    jet.lines[4] = itemRecord("ENTREE", "", {"HAM"}, true, 'B');
    const RecordedCall* c = textAt(jet.draw(), 350 + 12980, 970);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->font.size, 8);
}

// Each cell's room ends kRoomAir before the next column line, and the last before the frame. In
// version 1 with fill-in blanks, columns 1 and 3 end at their blanks' starts, 1860 and 6750. The
// blanks run to the column lines at 2470 and 7330 and are recorded after the row's cells.
TEST(SpreadSheetRows, CellsEndAtTheirColumnLineOrFillInBlank) {
    struct Case {
        const char* name;
        int prVer;
        const char* category;
        double rights[7];  // from PgLeft, where each cell's room ends; 0: no cell
        double fillInRights[2];
    };
    const double frame = 15810 - 650 - kRoomAir;
    const Case kCases[] = {
        {"standard layout: the next column line", 0, "DESSERT",
         {2190 - kRoomAir, 4340 - kRoomAir, 6490 - kRoomAir, 8640 - kRoomAir, 10790 - kRoomAir, 12940 - kRoomAir,
          frame},
         {0, 0}},
        {"version 1: six columns", 1, "DESSERT",
         {2470 - kRoomAir, 4900 - kRoomAir, 7330 - kRoomAir, 9760 - kRoomAir, 12190 - kRoomAir, frame, 0},
         {0, 0}},
        {"version 1 with fill-in blanks: columns 1 and 3 end where they begin", 1, "VEGETABL",
         {1860 - kRoomAir, 4900 - kRoomAir, 6750 - kRoomAir, 9760 - kRoomAir, 12190 - kRoomAir, frame, 0},
         {2470 - kRoomAir, 7330 - kRoomAir}},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        Page p;
        p.st.PrVer = k.prVer;
        p.lines[4] = itemRecord(k.category, "", {std::string(25, 'W')}, true, 'B');
        const RecordedDocument& d = p.draw();
        std::vector<const RecordedCall*> row;
        for (const auto& c : d.calls)
            if (c.kind == CallKind::Text && c.y1 == 970) row.push_back(&c);
        std::size_t i = 0;
        for (double right : k.rights) {
            if (right == 0) continue;
            ASSERT_LT(i, row.size());
            ASSERT_TRUE(row[i]->fit.has_value());
            EXPECT_EQ(row[i]->fit->right, 350 + right) << i;
            // The drawn text, measured the same way TrimmedSurface measures, must end inside its
            // room.
            EXPECT_LE(row[i]->x1 + drawnFont(*row[i]).size * 10 * (drawnFont(*row[i]).narrow ? 0.87 : 1) *
                                       double(trimRight(drawnBytes(*row[i])).size()),
                      350 + right)
                << i;
            ++i;
        }
        for (double right : k.fillInRights) {
            if (right == 0) continue;
            ASSERT_LT(i, row.size());
            EXPECT_EQ(row[i]->bytes, " _____");
            EXPECT_EQ(row[i]->fit->right, 350 + right);
            ++i;
        }
        EXPECT_EQ(i, row.size());
    }
}

// With "Dietitian:" on its line, the title ends at 10400 - kRoomAir. "Dietitian:" ends at the
// picture (11200 - kRoomAir) when signed, or at the frame otherwise. A top margin of 600 moves
// "Dietitian:" away, so the title runs to the picture or the frame.
TEST(SpreadSheetPage, TopLineTextsEndBeforeTheirNeighbours) {
    struct Case {
        const char* name;
        bool signed_;
        const char* top;
        double titleRight, dietitianRight;  // from PgLeft (350)
        bool titleSmaller;
    };
    const double frame = 15810 - 650 - kRoomAir;
    const Case kCases[] = {
        {"the title ends before \"Dietitian:\", which ends before the picture", true, "0", 10400 - kRoomAir,
         11200 - kRoomAir, true},
        {"without a signature \"Dietitian:\" has the band to the frame's edge", false, "0", 10400 - kRoomAir, frame,
         true},
        {"a top margin takes \"Dietitian:\" off the title's line: the picture ends it", true, "600",
         11200 - kRoomAir, frame, true},
        {"and without a signature the frame's edge, where the title fits", false, "600", frame, frame, false},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        Page p;
        p.st.PgLeft = 350;  // as loadPv leaves it before the drawing
        p.st.Boxes.Form8.Text2 = k.top;
        p.st.Boxes.Form8.Text3 = "WINTER CYCLE MENU OF THE MAPLE GROVE CARE CENTER";
        p.st.Setup.StationStr[1] = "12-01-26";
        if (k.signed_) {
            p.st.SigOK = 1;
            p.st.SigInit = "jmr";
            // Only jmr1.bmp exists, so under kClock's digit 7 the search falls back to it.
            p.fs.write("c:\\qmt\\slot12\\SIG\\jmr1.bmp", ltc::test::solidPicture("BMP", Qt::blue));
        }
        const RecordedDocument& d = p.draw();
        const RecordedCall* title = d.findText("WINTER CYCLE MENU OF THE MAPLE GROVE CARE CENTER");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->fit->right, 350 + k.titleRight);
        // 48 characters: wider than the room at 24 points, never moved.
        EXPECT_EQ(title->x1, 350 + (15810 - 48 * 240) / 2 - 300);
        EXPECT_EQ(title->fit->size < 24, k.titleSmaller);
        EXPECT_LE(title->x1 + double(title->fit->length) * title->fit->size * 10 * (title->fit->narrow ? 0.87 : 1),
                  title->fit->right);
        const RecordedCall* dietitian = d.findText("Dietitian:");
        ASSERT_NE(dietitian, nullptr);
        EXPECT_EQ(dietitian->fit->right, 350 + k.dietitianRight);
        // The week line's room ends at 10400 - kRoomAir in every case.
        EXPECT_EQ(d.findText("WEEK:   1  Sunday")->fit->right, 350 + 10400 - kRoomAir);
    }
}

TEST(SpreadSheetPage, MessageBesideTheAlternates) {
    Page p;
    p.st.Boxes.Form1.Text5 = std::string(130, 'M') + "\r\n";
    const RecordedDocument& d = p.draw();
    const RecordedCall* m = d.findText(std::string(130, 'M'));
    ASSERT_NE(m, nullptr);
    // At 5.5 points the 130 characters measure 130 × 55 = 7150 twips. At 6 points they would need
    // 7800.
    EXPECT_EQ(m->fit->right, 350 + 7200 - kRoomAir);
    // 130 characters in the 7170 twips to the alternates: 5.5 points.
    EXPECT_EQ(*m->fit, (TextFit{5.5, false, 130, 350 + 7200 - kRoomAir}));
    // Lunch alternates end at PgLeft + 12000 and supper alternates at the frame's edge, each
    // kRoomAir short.
    EXPECT_EQ(d.findText("LUNCH ALTERNATES")->fit->right, 350 + 12000 - kRoomAir);
    EXPECT_EQ(d.findText("SUPPER ALTERNATES")->fit->right, 350 + 15810 - 650 - kRoomAir);
}

// ---- loadPv ----

struct Preview {
    FixtureStation fs;
    MenuState st = sheetState();
    ScriptedMenuHost host{"mealplot"};
    RecordingSurface surface;

    // An empty file under c:\qmt\prog\setup makes that folder exist in the fixture station.
    Preview() { fs.write("c:\\qmt\\prog\\setup\\.keep", ""); }
    // Form8.Text4 is the day and Text5 the start day. loadPv reads both from the state it is
    // given.
    PvOutcome load(const std::string& day, const std::string& start = "") {
        st.Boxes.Form8.Text4 = day;
        st.Boxes.Form8.Text5 = start;
        return loadPv(st, host, surface);
    }
};

// The cases follow week = (day - start) / 7 + 1 with truncation toward zero, and the weekday
// counted from the remainder. A negative remainder counts back from Saturday: day 3 from 10 is -7,
// giving week 0, Sunday. Day 1 from 16 is -15, giving week -1, Saturday. A blank or 0 start gives
// week 1, Sunday for day 20.
TEST(LoadPv, WeekAndWeekdayFromTheStartDay) {
    struct Case {
        const char* day;
        const char* start;
        int week;
        const char* name;
    };
    const Case cases[] = {
        {"1", "1", 1, "Sunday"},    {"7", "1", 1, "Saturday"}, {"8", "1", 2, "Sunday"},
        {"14", "1", 2, "Saturday"}, {"15", "1", 3, "Sunday"},  {"20", "", 1, "Sunday"},
        {"20", "0", 1, "Sunday"},   {"9", "10", 1, "Saturday"},  // the day before the start
        {"3", "10", 0, "Sunday"},   {"2", "10", 0, "Saturday"},  {"1", "16", -1, "Saturday"},
    };
    for (const Case& k : cases) {
        Preview p;
        p.fs.write(dayPath("4", std::stoi(k.day), 1), dayText({}));
        ASSERT_EQ(p.load(k.day, k.start), PvOutcome::Drawn) << k.day;
        EXPECT_EQ(p.st.PvWeek, k.week) << k.day << " from " << k.start;
        EXPECT_EQ(p.st.PvDayName, k.name) << k.day << " from " << k.start;
    }
}

// FFFlag 1 chooses the 'F' day file. The margins -200 and 300 leave PgLeft 150 and PgTop 300.
// Clearing FFFlag asks for the 'T' file, which is absent: PvFile still names it and one "NOT
// FOUND." text is shown.
TEST(LoadPv, FileByFingerFoodsAndMissingFileKeepsThePicture) {
    Preview p;
    p.st.Boxes.Form8.Text1 = "-200";
    p.st.Boxes.Form8.Text2 = "300";
    p.fs.write(dayPath("4", 5, 1, 'F'), dayText({}));
    p.st.FFFlag = 1;
    ASSERT_EQ(p.load("5"), PvOutcome::Drawn);
    EXPECT_EQ(p.st.PvFile, dayPath("4", 5, 1, 'F'));
    EXPECT_EQ(p.st.PgLeft, 150);
    EXPECT_EQ(p.st.PgTop, 300);
    const std::size_t calls = p.surface.documents().back().calls.size();

    p.st.FFFlag = 0;
    EXPECT_EQ(p.load("5"), PvOutcome::Missing);
    EXPECT_EQ(p.st.PvFile, dayPath("4", 5, 1, 'T'));
    ASSERT_EQ(p.host.dlg.texts().size(), 1u);
    EXPECT_EQ(p.host.dlg.texts()[0], dayPath("4", 5, 1, 'T') + " NOT FOUND.");
    EXPECT_EQ(p.surface.documents().back().calls.size(), calls);  // nothing cleared or drawn
}

// A blank, zero, negative or too large day returns OutOfRange with no dialog and no document.
TEST(LoadPv, DayOutsideTheRangeDrawsAndSaysNothing) {
    for (const char* day : {"0", "", "1000", "-3"}) {
        Preview p;
        EXPECT_EQ(p.load(day), PvOutcome::OutOfRange) << day;
        EXPECT_TRUE(p.host.dlg.texts().empty());
        EXPECT_TRUE(p.surface.documents().empty());
    }
}

// ---- the print run ----

TEST(PreviewRun, OneJobPerDayAndSetDayByDay) {
    // Days 3 to 4 with sets up to 2 print one ended landscape document each, day by day with the
    // sets inside. Afterwards Form1.Text1, Form1.Text2 and Form8.Text4 hold the last day and set.
    Preview p;
    for (int d : {3, 4})
        for (int s : {1, 2}) {
            // Each file's heading names its own day and set, so the document order can be read
            // back.
            std::map<int, std::string> l{{2, headingLine({"D" + std::to_string(d) + "S" + std::to_string(s)})}};
            p.fs.write(dayPath("4", d, s), dayText(l));
        }
    p.st.Boxes.Form8.Text7 = "3";
    p.st.Boxes.Form8.Text8 = "4";
    p.st.Boxes.Form8.Text9 = "2";
    p.st.PvMode = 0;
    std::vector<std::string> captions;
    PreviewRunHooks hooks;
    hooks.caption = [&](const std::string& c) { captions.push_back(c); };
    ASSERT_TRUE(printPreviewRun(p.st, p.host, p.surface, hooks));
    const auto& docs = p.surface.documents();
    ASSERT_EQ(docs.size(), 4u);
    const char* order[] = {"D3S1", "D3S2", "D4S1", "D4S2"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(docs[i].findText(padCut(order[i], 21)), nullptr) << i;
        EXPECT_EQ(docs[i].orientation, Orientation::Landscape);
        EXPECT_EQ(docs[i].end, DocumentEnd::Ended);
    }
    EXPECT_EQ(captions.front(), " Printing Day:3     Set:1 ..........................................");
    EXPECT_EQ(p.st.Boxes.Form1.Text1, "4");
    EXPECT_EQ(p.st.Boxes.Form1.Text2, "2");
    EXPECT_EQ(trimRight(p.st.Boxes.Form8.Text4), "4");
}

// A start day of 0 falls back to PvDay 6. An end of 5, before the start, gives only day 6. A blank
// set runs sets 1 to 3, with 3 held by both Form1.Text2 and SetText. Set 3's missing file is
// reported once, the run goes on, and it returns true.
TEST(PreviewRun, RangeFallbacksAndMissingDayGoesOn) {
    Preview p;
    p.fs.write(dayPath("4", 6, 1), dayText({}));
    p.fs.write(dayPath("4", 6, 2), dayText({}));
    p.st.PvDay = 6;
    p.st.Boxes.Form8.Text7 = "0";  // before day 1: the preview's day
    p.st.Boxes.Form8.Text8 = "5";  // before the first: only the first
    p.st.Boxes.Form8.Text9 = "";   // none: up to the current set
    p.st.Boxes.Form1.Text2 = "3";
    p.st.SetText = "3";
    p.st.PvMode = 0;
    ASSERT_TRUE(printPreviewRun(p.st, p.host, p.surface, {}));
    EXPECT_EQ(p.surface.documents().size(), 2u);  // set 3 has no day file
    ASSERT_EQ(p.host.dlg.texts().size(), 1u);
    EXPECT_EQ(p.host.dlg.texts()[0], dayPath("4", 6, 3) + " NOT FOUND.");
}

// The first failed job shows one message naming PrnName and ends the run with false, so days 2 and
// 3 are never started.
TEST(PreviewRun, FailedJobIsReportedOnceAndStopsTheRun) {
    Preview p;
    for (int d = 1; d <= 3; ++d) p.fs.write(dayPath("4", d, 1), dayText({}));
    p.st.Boxes.Form8.Text7 = "1";
    p.st.Boxes.Form8.Text8 = "3";
    p.st.Boxes.Form8.Text9 = "1";
    p.st.PrnName = "Kitchen";
    p.st.PvMode = 0;
    p.surface.failJobs(true);
    EXPECT_FALSE(printPreviewRun(p.st, p.host, p.surface, {}));
    ASSERT_EQ(p.host.dlg.texts().size(), 1u);
    EXPECT_EQ(p.host.dlg.texts()[0], "Printing failed on Kitchen.");
    EXPECT_EQ(p.surface.documents().size(), 1u);
}

// Left in the queue of a printer that cannot be reached, the first page
// takes the rest of the run with it, asked about once.
TEST(PreviewRun, ThePagesAfterOneLeftInTheQueueWaitWithIt) {
    // One scripted "Yes" answers the only YesNo box across three pages. All three documents are
    // recorded and left Waiting, and the run returns true.
    Preview p;
    for (int d = 1; d <= 3; ++d) p.fs.write(dayPath("4", d, 1), dayText({}));
    p.st.Boxes.Form8.Text7 = "1";
    p.st.Boxes.Form8.Text8 = "3";
    p.st.Boxes.Form8.Text9 = "1";
    p.st.PvMode = 0;
    p.surface.unreachable(true);
    p.host.dlg.addAnswer("Yes");
    EXPECT_TRUE(printPreviewRun(p.st, p.host, p.surface, {}));
    ASSERT_EQ(p.host.dlg.shown().size(), 1u);
    EXPECT_EQ(p.host.dlg.shown()[0].kind, BoxKind::YesNo);
    ASSERT_EQ(p.surface.documents().size(), 3u);
    for (const auto& d : p.surface.documents()) EXPECT_EQ(d.queued, QueueFate::Waiting);
}

}  // namespace
}  // namespace ltc::menu
