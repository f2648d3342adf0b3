// The page forms and the three kinds of table, byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "EmailPagesFixture.h"
#include "platform/core/HtmlText.h"

namespace ltc::menu::test {
namespace {

// Every attribute value in the expected pages is written between double quotes, so the builders
// below splice this in rather than escape quotes in each literal.
const std::string Q = "\"";

// An expected header cell: light cyan, with a width in pixels. The cases show the width as the raw
// field length times 20, e.g. a 3-character field gives 60 and a 25-character one 500.
std::string th(const std::string& text, int width) {
    return "<th bgcolor=#e0ffff width=" + Q + std::to_string(width) + Q + ">\r\n<font size=" + Q + "2" + Q +
           ">\r\n" + text + "</th>\r\n";
}
// An expected data cell of an analysis table. When highlighted, it takes the same cyan background
// as a header cell.
std::string td(const std::string& text, bool highlighted = false) {
    return std::string(highlighted ? "<td bgcolor=#e0ffff>" : "<td>") + "\r\n<font size=" + Q + "2" + Q + ">\r\n" +
           text + "</td>\r\n";
}
// A data cell of a day's table, which does not wrap.
std::string menuTd(const std::string& text, bool highlighted = false) {
    // Like td, but with nowrap, the form the menu day table uses for every data cell.
    return std::string(highlighted ? "<td bgcolor=#e0ffff nowrap>" : "<td nowrap>") + "\r\n<font size=" + Q + "2" +
           Q + ">\r\n" + text + "</td>\r\n";
}
// Each line in a menu cell ends with this break, so a group of lines stacks inside one cell. A
// blank analysis field is written as this break in place of its text.
const std::string BR = "<br />\r\n";

// The fixture's fields as a page cell holds them: its bytes above 127 are
// those of line 50 and the single rule.
std::string escaped(const std::string& s) {
    // Builds the expected escaped form of a fixture field independently of appendEscaped. Only the
    // three markup characters and the three high bytes the fixture holds are mapped.
    std::string out;
    for (char c : s) {
        switch ((unsigned char)c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case 130: out += "&#xE9;"; break;
        case 138: out += "&#xE8;"; break;
        case 196: out += "&#x2500;"; break;
        default:
            // Any other high byte records a failure but is still appended, so the comparison that
            // follows still shows where the page differs.
            EXPECT_LT((unsigned char)c, 128) << "a byte the fixture was not expected to hold";
            out += c;
        }
    }
    return out;
}

// A stop check that never stops, so each table is written to its end and the call returns true.
StopCheck never() {
    return [](bool) { return false; };
}

// The characters of columns col1 .. col1 + width - 1 of line n of a text of
// lines of len characters.
std::string col(const std::string& text, int len, int n, int col1, int width) {
    return text.substr(std::size_t((n - 1) * len + col1 - 1), std::size_t(width));
}

// The page frame and page end must match the stations' bytes exactly, including CR LF line ends.
TEST(EmailPageForms, FrameAndEndAsTheStationsWriteThem) {
    EXPECT_EQ(emailPageFrame(),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\r\n"
              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
              "<HTML>\r\n<HEAD>\r\n"
              "<!-- This is an HTML Page (Web Page) Email.  If you can read this comment, then your Email Reader "
              "does not Support HTML pages.  You must copy this Email to an Internet Browser such as Internet "
              "Explorer.  -->");
    std::string page;
    // appendPageEnd appends to the string it is given, so it starts from an empty page here.
    appendPageEnd(page);
    EXPECT_EQ(page, "</BODY>\r\n</HTML>\r\n");
}

TEST(EmailPageForms, CellsWidthsAndEscaping) {
    std::string out;
    // The width follows the raw length: "No." is 3 characters, giving 3 * 20 = 60.
    appendHeaderCell(out, "No.");
    EXPECT_EQ(out, "<th bgcolor=#e0ffff width=\"60\">\r\n<font size=\"2\">\r\nNo.</th>\r\n");
    out.clear();
    appendHeaderCell(out, std::string(25, ' '));
    EXPECT_EQ(out, th(std::string(25, ' '), 500));
    out.clear();
    // The width is taken before escaping: "A&<>" is 4 bytes, giving 80, not the length of its
    // escaped form.
    appendHeaderCell(out, "A&<>");
    EXPECT_EQ(out, th("A&amp;&lt;&gt;", 80));

    out.clear();
    // The caller writes the cell text between openDataCell and closeDataCell. The flag chooses the
    // highlighted form.
    openDataCell(out, false);
    out += "x";
    closeDataCell(out);
    EXPECT_EQ(out, "<td>\r\n<font size=\"2\">\r\nx</td>\r\n");
    out.clear();
    openDataCell(out, true);
    closeDataCell(out);
    EXPECT_EQ(out, "<td bgcolor=#e0ffff>\r\n<font size=\"2\">\r\n</td>\r\n");

    struct Case {
        const char* name;
        std::string text, escaped;
    };
    // Strings holding a NUL are built with an explicit length, since a plain literal would end at
    // the NUL. A literal is split before a following hex letter such as 'b', which would otherwise
    // be read into the \x escape.
    const Case cases[] = {
        {"plain text and blanks stay", "  Baked  Cod ", "  Baked  Cod "},
        {"a byte above 127 as its character's reference", std::string("Cr") + char(138) + "me", "Cr&#xE8;me"},
        {"the rules and the bar as box lines", std::string("\xC4\xCD\xB3\xDA\xBF", 5),
         "&#x2500;&#x2550;&#x2502;&#x250C;&#x2510;"},
        {"the first and last bytes above 127", std::string("\x80\xFF", 2), "&#xC7;&#xA0;"},
        {"degrees, a half, a Greek letter", std::string("98.6\xF8 \xAB \xE0", 9), "98.6&#xB0; &#xBD; &#x3B1;"},
        {"tab, CR and LF of a running text stay", "a\tb\r\nc", "a\tb\r\nc"},
        {"other control bytes as blanks", std::string("a\x00\x01\x1B\x7F" "b", 6), "a    b"},
        {"the three markup characters", "a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"an entity is not taken as one", "&amp;", "&amp;amp;"},
        {"quotes stay: no attribute holds a text", "\"x\" 'y'", "\"x\" 'y'"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the failing case, since all cases share one loop.
        SCOPED_TRACE(c.name);
        std::string e;
        appendEscaped(e, c.text);
        EXPECT_EQ(e, c.escaped);
    }

    // A file's bytes in a cell: the control bytes as blanks, as the upload
    // writes them, so none ends a line of the page or reaches the browser.
    out.clear();
    // Unlike appendEscaped, a cell turns tab, CR and LF into blanks as well. The 8 input bytes
    // give "A  B   &lt;" and width 8 * 20 = 160.
    appendHeaderCell(out, std::string("A\x01\tB\r\n\x7f<", 8));
    EXPECT_EQ(out, th("A  B   &lt;", 160));
    out.clear();
    bool highlighted = false;
    // The flag persists across cells of a row, so it is declared by the caller. The 5 bytes become
    // "1", two blanks, "3" and a blank.
    appendAnalysisCell(out, std::string("1\x00\x1b" "3\n", 5), highlighted);
    EXPECT_EQ(out, td("1  3 "));
    std::string day = menuDay(1, 1);
    day.replace(std::size_t(3 * 226 + 18), 8, std::string("Tea\r\n\x07\x00s", 8));
    std::string page;
    ASSERT_TRUE(appendMenuTable(page, day, "Title", never()));
    // The four control bytes come out as four blanks between "Tea" and "s".
    EXPECT_NE(page.find("Tea    s"), std::string::npos);
    // Only the page's own line ends may be below 32; no byte from the file may leave a control
    // character in the page.
    for (char c : page) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 32 || c == '\r' || c == '\n') << int(b);
    }
    // The CR planted after "Tea" must not survive as a CR.
    EXPECT_EQ(page.find("Tea\r"), std::string::npos);
}

TEST(EmailPageForms, AnalysisCellTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::string cells;
    };
    // A five-character rule, as the fixture puts in an analysis value field.
    const std::string rule5(5, kRule);
    // appendAnalysisCell looks at a field's second character for a rule. Once a rule is seen, that
    // cell and every later cell of the row are highlighted, which is why "2    " after the rule is
    // highlighted too.
    const Case cases[] = {
        {"values plain", {"Fat  ", " 12.5"}, td("Fat  ") + td(" 12.5")},
        {"a field of blanks is a line break, not an empty cell", {"     ", "1    "}, td(BR) + td("1    ")},
        {"a rule highlights its cell and the rest of the row", {"1    ", rule5, "2    ", "     "},
         td("1    ") + td(BR, true) + td("2    ", true) + td(BR, true)},
        {"only the second character counts", {std::string(1, kRule) + "    ", "x" + std::string(1, kRule) + "   "},
         td("&#x2500;    ") + td(BR, true)},
        {"markup in a value is text", {"<b>  "}, td("&lt;b&gt;  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // Reset per case, because a rule sets this flag for the rest of its row.
        bool highlighted = false;
        for (const auto& f : c.fields) appendAnalysisCell(out, f, highlighted);
        EXPECT_EQ(out, c.cells);
    }
}

// The row groups of a menu day, written as the stations list them.
std::vector<std::pair<int, int>> menuGroups() {
    // Each word is a group of menu lines shown in one table row, "a-b" or a single line "a". Lines
    // absent from the list, such as 1-3, 10 and 16, give no row.
    std::vector<std::pair<int, int>> g;
    std::istringstream in(
        "4-9 11-15 17-18 20-25 27-32 34-35 37-44 "
        "46 48-50 52-53 55-56 58-60 62-63 65-67 69-81 "
        "83 85-86 88-90 92-93 95-96 98-100 102-103 105-107 109-121 "
        "123 125-128");
    for (std::string w; in >> w;) {
        // With no dash, find returns npos; substr(0, npos) then takes the whole word, and the
        // group is (a, a), e.g. "46" gives (46, 46).
        const auto dash = w.find('-');
        const int a = std::stoi(w.substr(0, dash));
        g.push_back({a, dash == std::string::npos ? a : std::stoi(w.substr(dash + 1))});
    }
    return g;
}

// The 16 fields of a menu line: (column, width).
std::vector<std::pair<int, int>> menuFields() {
    // Meal letter (column 2, width 3) and category (column 6, width 8), then each of the 7 diets'
    // item number and text. For diet 2 (c = 1) these are columns 45 and 49.
    std::vector<std::pair<int, int>> f = {{2, 3}, {6, 8}};
    for (int c = 0; c < 7; ++c) {
        f.push_back({15 + 30 * c, 3});
        f.push_back({19 + 30 * c, 25});
    }
    return f;
}

TEST(EmailMenuPage, TableOfADayByteForByte) {
    const std::string day = menuDay(7, 2);
    std::string table;
    // The caption is passed already escaped and must appear as given, so appendMenuTable writes it
    // without escaping it again.
    ASSERT_TRUE(appendMenuTable(table, day, "Maple &amp; Oak Menu Day 7       Set 2", never()));

    std::string want = "<table border=\"1\" width=\"1200\" cellspacing=\"0\" style=\"max-width:100%\"><small>\r\n"
                       "<caption align=\"left\">Maple &amp; Oak Menu Day 7       Set 2</caption>\r\n"
                       "<tr>";
    for (auto [c, w] : menuFields()) want += th(escaped(col(day, 226, 2, c, w)), w * 20);
    want += "</tr>\r\n";
    for (auto [first, last] : menuGroups()) {
        want += "<tr>\r\n";
        for (auto [c, w] : menuFields()) {
            std::string text;
            // A group's cell holds each of its lines' field, every one followed by a break.
            for (int n = first; n <= last; ++n) text += escaped(col(day, 226, n, c, w)) + BR;
            // Only a group of a single line is highlighted.
            want += menuTd(text, first == last);
        }
        want += "</tr>\r\n";
    }
    want += "</table>\r\n<br />\r\n<br />\r\n";
    EXPECT_EQ(table, want);

    // The same, spelt out for a few cells: the header, the lunch heading row
    // (highlighted), the markup and the byte above 127 of lines 49 and 50.
    EXPECT_NE(table.find("<tr>" + th("B *", 60) + th("DIETS   ", 160) + th("1  ", 60) +
                         th("Diet 1                   ", 500)),
              std::string::npos);
    EXPECT_NE(table.find("<tr>\r\n" + menuTd("L *" + BR, true) + menuTd("CAT46   " + BR, true)), std::string::npos);
    EXPECT_NE(table.find(menuTd("L48C1 d7s2               " + BR + "Mac &amp; Cheese &lt;b&gt;bold&lt;/b&gt; " + BR +
                            "Cr&#xE8;me &gt; Brul&#xE9;e           " + BR)),
              std::string::npos);
    // No markup from the file may reach the page as markup.
    EXPECT_EQ(table.find("<b>"), std::string::npos);
}

// Missing lines read as blank fields rather than ending the table early.
TEST(EmailMenuPage, ShortDayFileReadsBlanks) {
    // Two lines only: the header row is there, the rows hold blanks.
    const std::string day = menuDay(1, 1).substr(0, 2 * 226);
    std::string table;
    ASSERT_TRUE(appendMenuTable(table, day, "T", never()));
    EXPECT_NE(table.find(th("B *", 60)), std::string::npos);
    EXPECT_NE(table.find("<tr>\r\n" + menuTd(std::string(3, ' ') + BR + std::string(3, ' ') + BR +
                                         std::string(3, ' ') + BR + std::string(3, ' ') + BR +
                                         std::string(3, ' ') + BR + std::string(3, ' ') + BR)),
              std::string::npos);
}

TEST(EmailMenuPage, DrawnLinesFillTheirCellAndWidenNoColumn) {
    // Line 46 is a row of its own: each cell holds the field and one break.
    const std::string H = "&#x2500;", D = "&#x2550;";
    // The wrapper a drawn field gets. Its zero width with min-width 100% lets the lines fill the
    // cell without widening the column.
    const std::string drawn =
        "<span style=\"display:inline-block;width:0;min-width:100%;height:1em;overflow:hidden;vertical-align:top\">";
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += s;
        return out;
    };
    struct Case {
        const char* name;
        int col1, width;
        std::string field, cell;
    };
    const std::string rule25(25, kRule);
    const Case cases[] = {
        {"the meal letter's rule", 2, 3, std::string(3, kRule), drawn + H + H + H + "</span>"},
        {"the category's rule", 6, 8, std::string(8, kRule), drawn + times(H, 8) + "</span>"},
        {"an item number's rule", 15, 3, std::string(3, kRule), drawn + H + H + H + "</span>"},
        {"an item text's rule", 19, 25, rule25, drawn + times(H, 25) + "</span>"},
        {"double and single lines with a bar and blanks between", 49, 25,
         std::string(5, char(205)) + " " + kBar + " " + std::string(5, kRule),
         drawn + times(D, 5) + " &#x2502; " + times(H, 5) + std::string(12, ' ') + "</span>"},
        {"corners and a junction", 79, 25, std::string("\xDA\xC4\xC5\xC4\xBF", 5),
         drawn + "&#x250C;" + H + "&#x253C;" + H + "&#x2510;" + std::string(20, ' ') + "</span>"},
        {"shades and blocks", 109, 25, std::string("\xB0\xB1\xDB", 3),
         drawn + "&#x2591;&#x2592;&#x2588;" + std::string(22, ' ') + "</span>"},
        {"a rule with a count in it is drawn more than written", 139, 25,
         std::string(3, kRule) + "2   " + std::string(18, kRule), drawn + times(H, 3) + "2   " + times(H, 18) + "</span>"},
        {"a heading as much written as drawn is a text", 169, 25, "Soups " + std::string(5, kRule),
         "Soups " + times(H, 5) + std::string(14, ' ')},
        {"single box characters between letters are a text", 199, 25,
         std::string("x") + kRule + "y" + kRule + "z&" + char(138), "x" + H + "y" + H + "z&amp;&#xE8;" + std::string(18, ' ')},
    };
    std::string day = menuDay(1, 1);
    std::string line46(224, ' ');
    for (const Case& c : cases) setField(line46, c.col1, c.width, c.field);
    day.replace(std::size_t(45 * 226), 224, line46);
    // Diet 1 of lines 48-50, after line 46's many drawn lines: a rule, a
    // double rule and the rule again, each in its own form.
    setField(day, 47 * 226 + 19, 25, rule25);
    setField(day, 48 * 226 + 19, 25, std::string(25, char(205)));
    setField(day, 49 * 226 + 19, 25, rule25);
    std::string table;
    ASSERT_TRUE(appendMenuTable(table, day, "T", never()));
    // In the three-line group 48-50, each drawn line gets its own wrapper and break, and the cell
    // is not highlighted.
    EXPECT_NE(table.find(menuTd(cases[3].cell + BR + drawn + times(D, 25) + "</span>" + BR + cases[3].cell + BR)),
              std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each field of the single-line group 46 is one highlighted cell with one break.
        const std::string cell = menuTd(c.cell + BR, true);
        EXPECT_NE(table.find(cell), std::string::npos) << cell;
    }
    // The whole row, the blank item numbers of diets 2-7 in their places.
    std::string want = "<tr>\r\n";
    for (int k = 0; k < 4; ++k) want += menuTd(cases[k].cell + BR, true);
    for (int k = 4; k < 10; ++k) want += menuTd("   " + BR, true) + menuTd(cases[k].cell + BR, true);
    EXPECT_NE(table.find(want + "</tr>\r\n"), std::string::npos);
}

// The stop check is called once per data cell, with true only on the first call. The table stops
// when the check returns true.
TEST(EmailMenuPage, StopIsAskedBeforeEveryDataCell) {
    const std::string day = menuDay(1, 1);
    std::vector<bool> asked;
    std::string table;
    EXPECT_TRUE(appendMenuTable(table, day, "T", [&](bool first) {
        asked.push_back(first);
        return false;
    }));
    // One call for each of the 16 fields in each group's row.
    ASSERT_EQ(asked.size(), menuGroups().size() * 16);
    EXPECT_TRUE(asked.front());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), true), 1);

    // Stopped at the third cell: two cells are in, the table is left open.
    int n = 0;
    table.clear();
    // The third call returns true, so the table stops before the third cell is written. It returns
    // false and leaves the table unclosed.
    EXPECT_FALSE(appendMenuTable(table, day, "T", [&](bool) { return ++n == 3; }));
    std::size_t cells = 0;
    for (std::size_t at = table.find("<td"); at != std::string::npos; at = table.find("<td", at + 1)) ++cells;
    EXPECT_EQ(cells, 2u);
    EXPECT_EQ(table.find("</table>"), std::string::npos);
}

TEST(AnalDayPage, TableOfADayByteForByte) {
    const std::string file = dailyAnalysis(2, 1);
    std::string table;
    ASSERT_TRUE(appendDailyTable(table, file, "Maple Grove Nutritional Analysis for Menu Day 2       Set 1", never()));

    // Splits line n into its label (columns 1-23) and 16 values of width 5 at 25 + 6k. Each line
    // is 140 characters plus CR LF, hence 142.
    auto line = [&](int n) {
        std::vector<std::string> f = {col(file, 142, n, 1, 23)};
        for (int k = 0; k < 16; ++k) f.push_back(col(file, 142, n, 25 + 6 * k, 5));
        return f;
    };
    // Unlike the day table, this one has no cellspacing and no <small>.
    std::string want = "<table border=\"1\" width=\"1200\" style=\"max-width:100%\">\r\n"
                       "<caption align=\"left\">Maple Grove Nutritional Analysis for Menu Day 2       Set 1</caption>\r\n"
                       "<tr>\r\n";
    // Header widths are 23 * 20 = 460 for the label and 5 * 20 = 100 for each value.
    want += th(padCut("Nutrient", 23), 460);
    for (int k = 1; k <= 16; ++k) want += th(padCut("V" + std::to_string(k), 5), 100);
    want += "</tr>\r\n";
    // Line 2: values.
    want += "<tr>\r\n" + td(padCut("Calories d2s1", 23));
    for (int k = 0; k < 16; ++k) want += td(padCut(std::to_string(20 + k), 5));
    want += "</tr>\r\n";
    // Line 3: a rule across the line highlights the whole row.
    want += "<tr>\r\n";
    // The rule line gives a label cell and 16 value cells, all highlighted breaks.
    for (int k = 0; k < 17; ++k) want += td(BR, true);
    want += "</tr>\r\n";
    // Line 4: markup in the label, a blank value, a rule in the fifth value.
    want += "<tr>\r\n" + td(escaped(padCut("Fat & <i>Sat</i>", 23))) + td("30   ") + td(BR) + td("32   ") +
            td("33   ") + td(BR, true);
    // After the rule in the fifth value, values 35 to 45 (seed 3, k = 5..15) stay highlighted.
    for (int k = 5; k < 16; ++k) want += td(padCut(std::to_string(30 + k), 5), true);
    want += "</tr>\r\n";
    // Line 5 is blank in columns 2-21 and gives no row; line 6 does; the
    // file ends there and lines 7-100 give none.
    want += "<tr>\r\n" + td(padCut("Protein", 23));
    for (int k = 0; k < 16; ++k) want += td(padCut(std::to_string(50 + k), 5));
    want += "</tr>\r\n";
    want += "</table>\r\n<br />\r\n<br />\r\n";
    EXPECT_EQ(table, want);
    EXPECT_EQ(line(5)[1], "40   ");  // the left-out line does hold values
}

TEST(AnalDayPage, LinesAfterTheHundredthAreNotRead) {
    std::string file = analysisLine("Nutrient", analysisTitles());
    for (int n = 2; n <= 102; ++n) file += analysisLine("Line " + std::to_string(n), analysisValues(n));
    std::string table;
    ASSERT_TRUE(appendDailyTable(table, file, "T", never()));
    EXPECT_NE(table.find(padCut("Line 100", 23)), std::string::npos);
    EXPECT_EQ(table.find("Line 101"), std::string::npos);
}

// The stop check is asked only for the 17 header cells (label and 16 titles), not for each data
// cell.
TEST(AnalDayPage, StopIsAskedBeforeEveryHeaderCell) {
    int asked = 0;
    std::string table;
    ASSERT_TRUE(appendDailyTable(table, dailyAnalysis(1, 1), "T", [&](bool) { return ++asked, false; }));
    EXPECT_EQ(asked, 17);
    table.clear();
    // The check returns true on its second call, so the table stops during the header and no data
    // cell is written.
    EXPECT_FALSE(appendDailyTable(table, dailyAnalysis(1, 1), "T", [](bool first) { return !first; }));
    EXPECT_EQ(table.find("<td"), std::string::npos);
}

TEST(AnalSumPage, TableOfASetByteForByte) {
    const std::string file = summaryAnalysis(1, 6);
    std::string table;
    // Days 3 to 5 of a six-day file: records 4 to 6.
    ASSERT_TRUE(appendSummaryTable(table, file, "Maple Grove SUMMARY Nutritional Analysis Report", 3, 5, never()));
    std::string want = "<table border=\"1\" width=\"650\" style=\"max-width:100%\">\r\n"
                       "<caption align=\"left\">Maple Grove SUMMARY Nutritional Analysis Report</caption>\r\n"
                       "<tr>\r\n";
    // The summary's label header is fixed text; 14 characters give 280.
    want += th("N.Analysis-Day", 280);
    for (int k = 1; k <= 11; ++k) want += th(padCut("V" + std::to_string(k), 5), 100);
    want += "</tr>\r\n";
    for (int d = 3; d <= 5; ++d) {
        // Record d + 1: its columns 6-15, a dash and its columns 21-23 label the row.
        want += "<tr>\r\n" + td("Day" + std::to_string(d) + "Set1  -" + padCut(std::to_string(d), 3));
        // Record d holds the values d * 10 + k, e.g. 30 to 40 for day 3.
        for (int k = 0; k < 11; ++k) want += td(padCut(std::to_string(d * 10 + k), 5));
        want += "</tr>\r\n";
    }
    want += "</table>\r\n<br />\r\n<br />\r\n";
    EXPECT_EQ(table, want);
}

TEST(AnalSumPage, DaysPastTheFileGiveNoRow) {
    std::string table;
    // Days 7 to 9 lie past the file's last record and give no row.
    ASSERT_TRUE(appendSummaryTable(table, summaryAnalysis(1, 6), "T", 5, 9, never()));
    EXPECT_NE(table.find("Day5Set1"), std::string::npos);
    EXPECT_NE(table.find("Day6Set1"), std::string::npos);
    std::size_t rows = 0;
    // Counts row openings, the header included.
    for (std::size_t at = table.find("<tr>"); at != std::string::npos; at = table.find("<tr>", at + 1)) ++rows;
    EXPECT_EQ(rows, 3u);  // the header and days 5 and 6

    // A last record cut short still gives its row; the missing columns are blanks.
    std::string cut = summaryAnalysis(1, 2);
    // The last record is 142 bytes. Dropping 100 leaves its first 42 characters, so values at
    // 25-29, 31-35 and 37-41 survive and the fourth value is blank.
    cut.resize(cut.size() - 100);
    table.clear();
    ASSERT_TRUE(appendSummaryTable(table, cut, "T", 1, 2, never()));
    // The fourth value is a blank field and so comes out as a break.
    EXPECT_NE(table.find(td("Day2Set1  -2  ") + td("20   ") + td("21   ") + td("22   ") + td(BR)),
              std::string::npos);
}

TEST(EmailRange, BoxesAndTheirFallbacks) {
    struct Case {
        const char* name;
        const char *t1, *t2, *t3, *t4, *t5;
        EmailRange want;
    };
    // Each case gives the five boxes as typed and the range read from them. An unreadable or
    // out-of-range box falls back, e.g. day 1000 and column 29 all give 1, while column 28 is
    // kept.
    const Case cases[] = {
        {"as typed", "3", "9", "2", "4", "7", {3, 9, 2, 4, 7}},
        {"blanks after the digits", "1  ", "7  ", "1", "3", "1", {1, 7, 1, 3, 1}},
        {"days 5 to 3 give day 5", "5", "3", "1", "1", "1", {5, 5, 1, 1, 1}},
        {"days 0 to 2 give days 1 to 2", "0", "2", "1", "1", "1", {1, 2, 1, 1, 1}},
        {"sets 3 to 9 give set 3", "1", "1", "3", "9", "1", {1, 1, 3, 3, 1}},
        {"a first set of 0 gives set 1", "1", "1", "0", "2", "1", {1, 1, 1, 2, 1}},
        {"a first set of 5 gives set 1", "1", "1", "5", "2", "1", {1, 1, 1, 2, 1}},
        {"no numbers at all", "", "x", " ", "", "", {1, 1, 1, 1, 1}},
        {"day 1000 and column 29", "1000", "1000", "1", "1", "29", {1, 1, 1, 1, 1}},
        {"column 28", "1", "1", "1", "1", "28", {1, 1, 1, 1, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state, since only Form7's boxes are read.
        MenuState st;
        // Only the menu check is set; the range does not depend on the three checks here.
        setForm7(st, c.t1, c.t2, c.t3, c.t4, c.t5, 1, 0, 0);
        const EmailRange r = emailRange(st.Boxes.Form7);
        EXPECT_EQ(r.DayFrom, c.want.DayFrom);
        EXPECT_EQ(r.DayTo, c.want.DayTo);
        EXPECT_EQ(r.SetFrom, c.want.SetFrom);
        EXPECT_EQ(r.SetTo, c.want.SetTo);
        EXPECT_EQ(r.AnalCol, c.want.AnalCol);
    }
}

TEST(EmailPageNames, PagesAndAnalysisFiles) {
    // Facility "2" names the smenu2 folder and is the analysis files' extension. All paths start
    // from slot 6 as emailState sets it.
    MenuState st = emailState();
    st.MenuFac = "2";
    EXPECT_EQ(emailMenuPagePath(st, 5, "3"), "c:\\qmt\\menu\\smenu2\\e5T3.htm");
    EXPECT_EQ(analDayPagePath(st, 123, 4, "2"), "c:\\qmt\\menu\\smenu2\\zanthe\\u123C4C2.htm");
    EXPECT_EQ(analSumPagePath(st, 7, 1, "1"), "c:\\qmt\\menu\\smenu2\\zanthe\\sm7C1C1.htm");
    EXPECT_EQ(analDayFilePath(st, 12, 4, 2), "c:\\qmt\\menu\\smenu2\\zanthe\\N12C4S2.2");
    EXPECT_EQ(analSumFilePath(st, 4, 2), "c:\\qmt\\menu\\smenu2\\zanthe\\SC4S2.2");
}

}  // namespace
}  // namespace ltc::menu::test
