// The dated sections as lists, on a record and template built here: every
// section closed by its bottom border (196 in column 3), the weights heading
// on lines 73-74 and a label on line 75, and entries on the entry lines.
#include "record/core/Blocks.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"
#include "platform/core/VbKeys.h"
#include "record/core/Caret.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"

namespace ltc::record {
namespace {

using namespace test;

// Tests how the record's dated sections are edited. GetBlk maps a line to its block, and ScrollBlk
// shifts a full block up by five lines. InsLn and DelLn move one line inside a block, the risk
// table's answer columns change on a move, and Findbl puts the caret and dates on a section's
// first free line. Each Blocks test loads a record built from the shared template plus bottom
// borders, then drives the code through ScriptedRecordHost. It compares the editor text line by
// line with the loaded text, and uses textsSet, Dirty and the scripted boxes to see whether
// anything was written or refused.
const char kHoriz = char(196);
const char kVert = char(179);

// Adds each block's bottom border: the line becomes a row of 196 with the bar kept in column 1.
// This closes the weights, labs, skin, vital signs, bowel movements and meals blocks one line
// below their last line.
std::vector<std::string> tmplLines() {
    auto l = templateLines();
    for (int n : {127, 151, 331, 395, 459, 725}) l[std::size_t(n - 1)] = put(std::string(80, kHoriz), 1, kBar);
    l[73] = put(l[73], 2, std::string(8, kHoriz) + " " + std::string(8, kHoriz));  // line 74 underlines the heading
    return l;
}
// Built once for the whole run. load, the expected lines and the state's template copies all read
// this same text.
const std::string& tmpl() {
    static const std::string t = fixedLines(tmplLines(), 80);
    return t;
}

// Overwrites v.size() bytes in place starting at line1, col1, so the record keeps its length. The
// position comes from recordOffset, the same function the code under test uses.
void set(std::string& text, int line1, int col1, const std::string& v) {
    text.replace(std::size_t(recordOffset(line1, col1)), v.size(), v);
}
// One numbered line of a record text, so lines can be compared one by one before and after a move.
std::string line(const std::string& text, int n) { return recordLine(text, n); }
// Different text for each line number, so a moved entry shows which line it came from.
std::string entry(int n) { return "entry of line " + std::to_string(n); }

// start is the line GetBlk reports as the block's start and may lie on a heading above entry, the
// first line holding entries. end is the block's last line.
struct Section {
    int start, end, entry;
};
const Section kSections[] = {{8, 13, 8},       {27, 32, 28},    {74, 126, 75},   {130, 150, 131},
                             {264, 330, 266},  {334, 394, 335}, {398, 458, 398}, {598, 724, 599}};

// Every entry line dated and filled, except each block's last line, which
// stays free so that an insert may push it out.
std::string filledRecord() {
    std::string r = tmpl();
    for (const Section& b : kSections)
        for (int n = b.entry; n < b.end; ++n) {
            // The diet and care plan blocks get no date. The other blocks get 12-01-26 in columns
            // 2-9 ahead of the entry at column 11.
            if (b.start != 8 && b.start != 27) set(r, n, 2, "12-01-26");
            set(r, n, 11, entry(n));
        }
    set(r, 130, 11, "lab heading field");  // the labs' own field on its heading line
    return r;
}

class Blocks : public ::testing::Test {
protected:
    // Every Blocks test starts from the filled record. A test reloads through load when it needs
    // different text.
    void SetUp() override { load(filledRecord()); }
    void load(const std::string& text) {
        s.VisLines = 18;
        s.TmplText = tmpl();
        s.WgtHeadTmpl = tmpl().substr(std::size_t(recordOffset(73, 1)), 162);
        s.WgtLabelTmpl = tmpl().substr(std::size_t(recordOffset(75, 32)), 49);
        s.setup.StationStr[1] = "06-14-02";
        host.setEditorText(text);
        // Reset after loading, so textsSet counts only the writes made by the code under test.
        host.textsSet = 0;
        before = text;
    }
    // Selects the single character at line1, col1. Every call in these tests starts from a caret
    // of this form.
    void caretAt(int line1, int col1) {
        host.setSelStart(int(recordOffset(line1, col1)));
        host.setSelLength(1);
    }
    const std::string& text() const { return host.editorText(); }
    RecordState s;
    ScriptedRecordHost host{18};
    std::string before;
};

// ---- GetBlk ----

TEST(GetBlk, CaretLinesToBlocks) {
    struct Case {
        long line, start, end;
    };
    // A heading line above the entries still belongs to its block: 6 and 14 map to the diet block
    // 8-13, 74 to the weights 74-126, and 265 to the skin 264-330.
    const Case cases[] = {{6, 8, 13},      {14, 8, 13},     {28, 27, 32},    {74, 74, 126},   {126, 74, 126},
                          {130, 130, 150}, {265, 264, 330}, {335, 334, 394}, {398, 398, 458}, {599, 598, 724},
                          {724, 598, 724}};
    for (const Case& c : cases) {
        RecordState s;
        ASSERT_TRUE(GetBlk(s, c.line)) << c.line;
        EXPECT_EQ(s.BlkStart, c.start) << c.line;
        EXPECT_EQ(s.BlkEnd, c.end) << c.line;
    }
    // These lines return false and leave BlkStart at the -7 sentinel. They include bottom borders,
    // and also 27, 264, 334 and 598, which GetBlk reports as starts for the lines below them.
    for (long outside : {5L, 15L, 27L, 33L, 73L, 127L, 151L, 264L, 331L, 334L, 397L, 459L, 598L, 725L}) {
        RecordState s;
        s.BlkStart = s.BlkEnd = -7;
        EXPECT_FALSE(GetBlk(s, outside)) << outside;
        EXPECT_EQ(s.BlkStart, -7) << outside;
    }
}

// ---- ScrollBlk ----

TEST_F(Blocks, ScrollOnEachBlocksLastLine) {
    for (const Section& b : kSections) {
        if (b.start == 8 || b.start == 27) continue;  // never scrolled: their last lines are no Enter row
        // Each block is tried with its last line dated and undated. Only a dated last line makes
        // ScrollBlk act.
        for (bool datedLast : {true, false}) {
            SCOPED_TRACE(std::to_string(b.end) + (datedLast ? " dated" : " undated"));
            // The block's last line, left free by filledRecord, gets an entry here so the block is
            // full.
            std::string r = filledRecord();
            set(r, b.end, 11, entry(b.end));
            if (datedLast) set(r, b.end, 2, "12-09-26");
            load(r);
            s.Dirty = 0;
            caretAt(b.end, 14);
            rfline(s, host);
            ScrollBlk(s, host);
            // Undated last line: not a byte changes, nothing is written and Dirty stays 0.
            if (!datedLast) {
                EXPECT_EQ(text(), r);
                EXPECT_EQ(host.textsSet, 0);
                EXPECT_EQ(s.Dirty, 0);
                continue;
            }
            EXPECT_EQ(host.textsSet, 1);
            EXPECT_EQ(s.Dirty, 1);
            EXPECT_FALSE(host.model.frozen());
            // Heading lines above the first entry line are untouched by the scroll.
            for (int n = 1; n < b.entry; ++n) ASSERT_EQ(line(text(), n), line(r, n)) << "heading line " << n;
            for (int n = b.entry; n <= b.end - 5; ++n) {
                std::string want = line(r, n + 5);
                if (n == 75) want.replace(31, 49, s.WgtLabelTmpl);
                ASSERT_EQ(line(text(), n), want) << n;
            }
            for (int k = 1; k <= 5; ++k)
                ASSERT_EQ(line(text(), b.end - 5 + k), line(tmpl(), b.entry + k)) << b.end - 5 + k;
            for (int n = b.end + 1; n <= 831; ++n) ASSERT_EQ(line(text(), n), line(r, n)) << n;
        }
    }
}

TEST_F(Blocks, ScrollRepairsBoxesBelowTheFirstLine) {
    std::string r = filledRecord();
    set(r, 330, 2, "12-09-26");
    set(r, 271, 40, std::string(1, kHoriz) + "\xc1\xc5\xc3\xb4");  // becomes line 266, the first
    set(r, 272, 40, std::string(1, kHoriz) + "\xc1\xc5\xc3\xb4");  // becomes line 267
    load(r);
    caretAt(330, 14);
    rfline(s, host);
    ScrollBlk(s, host);
    EXPECT_EQ(recordField(text(), 266, 40, 5), std::string(1, kHoriz) + "\xc1\xc5\xc3\xb4");
    EXPECT_EQ(recordField(text(), 267, 40, 5), std::string("  ") + kVert + kVert + "\xb4");
}

// Enter on a full weights block's last line through the key map: the block
// scrolls and the caret stays on the same line and column, now blank.
TEST_F(Blocks, EnterOnTheLastWeightLineScrollsAndKeepsTheCaret) {
    std::string r = filledRecord();
    set(r, 126, 2, "12-09-26");
    set(r, 126, 11, "150");
    load(r);
    caretAt(126, 11);
    s.CurLine = 126;
    s.RowsAbove = 10;  // the anchor of the first load
    int key = vbKeyReturn, shift = 0;
    KeyDown(s, host, key, shift);
    EXPECT_EQ(line(text(), 121), line(r, 126));
    EXPECT_EQ(line(text(), 126), line(tmpl(), 80));
    EXPECT_EQ(host.selStart(), recordOffset(126, 11));
}

// ---- InsLn and DelLn ----

struct LineCase {
    const char* name;
    int line;
    int blockEnd;  // 0: nothing happens
};

// An insert turns the caret's line into its template line and moves the lines down one as far as
// the block's end. The old last line falls out.
TEST_F(Blocks, InsertALine) {
    const LineCase cases[] = {
        {"diet order line: the order moves into the history", 8, 13},
        {"diet history", 10, 13},
        {"care plan, first entry line", 28, 32},
        {"first weight line", 75, 126},
        {"weight line", 100, 126},
        {"first lab line", 131, 150},
        {"skin", 300, 330},
        {"first vital signs line", 335, 394},
        {"bowel movements, the block's first line", 398, 458},
        {"meals, next to last line", 723, 724},
        {"above the diet order", 6, 0},
        {"above the diet order", 7, 0},
        {"below the diet history", 14, 0},
        {"care plan heading", 27, 0},
        {"weights heading", 74, 0},
        {"labs heading", 130, 0},
        {"skin heading", 265, 0},
        {"outside every block", 200, 0},
        {"above the risk table", 151, 0},
        {"below the risk table", 168, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(filledRecord());
        s.Dirty = 0;
        // Set to 42 so the test can see InsLn reset it to 0, which happens even when the insert is
        // refused.
        s.RowsAbove = 42;
        caretAt(c.line, 30);
        InsLn(s, host);
        EXPECT_EQ(s.RowsAbove, 0);
        if (c.blockEnd == 0) {
            EXPECT_EQ(text(), before);
            EXPECT_EQ(host.textsSet, 0);
            EXPECT_EQ(s.Dirty, 0);
            continue;
        }
        EXPECT_EQ(host.textsSet, 1);
        EXPECT_EQ(s.Dirty, 1);
        // The caret's line becomes blank like its template line. Lines above the caret and below
        // the block end are kept.
        EXPECT_EQ(line(text(), c.line), line(tmpl(), c.line));
        for (int n = c.line + 1; n <= c.blockEnd; ++n) ASSERT_EQ(line(text(), n), line(before, n - 1)) << n;
        for (int n = 1; n < c.line; ++n) ASSERT_EQ(line(text(), n), line(before, n)) << n;
        for (int n = c.blockEnd + 1; n <= 831; ++n) ASSERT_EQ(line(text(), n), line(before, n)) << n;
        EXPECT_EQ(host.selStart(), recordOffset(c.line, 30));
        EXPECT_EQ(host.model.SelLength(), 1);
    }
}

// A delete moves the lines below up one as far as the block's end, and the end gets the caret
// line's template line. The first lines of the diet and bowel movements blocks refuse a delete,
// though both accept an insert.
TEST_F(Blocks, DeleteALine) {
    const LineCase cases[] = {
        {"diet history", 10, 13},
        {"care plan, first entry line", 28, 32},
        {"first weight line", 75, 126},
        {"weight line", 100, 126},
        {"first lab line", 131, 150},
        {"skin", 266, 330},
        {"vital signs", 335, 394},
        {"bowel movements", 420, 458},
        {"meals, next to last line", 723, 724},
        {"diet order: the block's first line", 8, 0},
        {"bowel movements' first line", 398, 0},
        {"above the diet order", 6, 0},
        {"below the diet history", 14, 0},
        {"weights heading", 74, 0},
        {"labs heading", 130, 0},
        {"skin heading", 265, 0},
        {"outside every block", 200, 0},
        {"below the risk table", 167, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(filledRecord());
        s.Dirty = 0;
        caretAt(c.line, 30);
        DelLn(s, host);
        // CurLine becomes the caret's line whether or not the delete happens.
        EXPECT_EQ(s.CurLine, c.line);
        if (c.blockEnd == 0) {
            EXPECT_EQ(text(), before);
            EXPECT_EQ(host.textsSet, 0);
            EXPECT_EQ(s.Dirty, 0);
            continue;
        }
        EXPECT_EQ(host.textsSet, 1);
        EXPECT_EQ(s.Dirty, 1);
        for (int n = c.line; n < c.blockEnd; ++n) {
            std::string want = line(before, n + 1);
            if (n == 75) want.replace(31, 49, s.WgtLabelTmpl);
            ASSERT_EQ(line(text(), n), want) << n;
        }
        EXPECT_EQ(line(text(), c.blockEnd), line(tmpl(), c.line));
        for (int n = 1; n < c.line; ++n) ASSERT_EQ(line(text(), n), line(before, n)) << n;
        for (int n = c.blockEnd + 1; n <= 831; ++n) ASSERT_EQ(line(text(), n), line(before, n)) << n;
        EXPECT_EQ(host.selStart(), recordOffset(c.line, 30));
    }
}

// Any line move puts the weights heading and the first weight line's labels
// back as the template has them, whatever block moved.
TEST_F(Blocks, WeightsHeadingAndLabelRestored) {
    struct Case {
        const char* name;
        void (*op)(RecordState&, RecordHost&);
        int line;
    };
    const Case cases[] = {{"insert in the labs", InsLn, 140}, {"delete in the skin", DelLn, 280},
                          {"insert in the weights", InsLn, 90}, {"delete the first weight", DelLn, 75}};
    // The heading, its underline and the labels are scribbled over first. A pass then shows that
    // even a move in the labs or skin rewrote them from WgtHeadTmpl and WgtLabelTmpl.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string r = filledRecord();
        set(r, 73, 2, "scribbled over the heading");
        set(r, 74, 2, "and its underline");
        set(r, 75, 32, "and the labels");
        load(r);
        caretAt(c.line, 12);
        c.op(s, host);
        EXPECT_EQ(text().substr(std::size_t(recordOffset(73, 1)), 162), s.WgtHeadTmpl);
        EXPECT_EQ(recordField(text(), 75, 32, 49), s.WgtLabelTmpl);
    }
}

TEST_F(Blocks, BoxRepairsInTheWeightsOnly) {
    const std::string boxes = std::string(1, kHoriz) + "\xc1\xc5\xc3\xb4";  // 196 193 197 195 180
    struct Case {
        const char* name;
        void (*op)(RecordState&, RecordHost&);
        int caret, from, to;
        std::string want;
    };
    const std::string bars = std::string("  ") + kVert + kVert;
    // The box string sits at column 40 of line from and is read from line to after the move. In
    // the weights, an insert turns 180 into a bar as well, while a delete keeps 180. In the labs
    // the string stays as it was.
    const Case cases[] = {
        {"insert in the weights: 180 too", InsLn, 90, 100, 101, bars + kVert},
        {"delete in the weights: 180 stays", DelLn, 90, 100, 99, bars + "\xb4"},
        {"insert in the labs: no repair", InsLn, 135, 140, 141, boxes},
        {"delete in the labs: no repair", DelLn, 135, 140, 139, boxes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string r = filledRecord();
        set(r, c.from, 40, boxes);
        load(r);
        caretAt(c.caret, 12);
        c.op(s, host);
        EXPECT_EQ(recordField(text(), c.to, 40, 5), c.want);
    }
}

// An insert never pushes an entry out of its block.
TEST_F(Blocks, InsertIntoAFullBlockIsRefused) {
    struct Case {
        const char* name;
        int last, col;
        std::string text;
    };
    // Each case puts on the block's last line something that counts as an entry, even a trend
    // beside an undated weight line or one byte in the diet history's date column.
    const Case cases[] = {{"a weight on the last line", 126, 11, "150"},
                          {"a trend beside an undated weight line", 126, 60, "-2.5"},
                          {"a lab", 150, 11, "ALB 3.1"},
                          {"the diet history's last line, its date column only", 13, 5, "x"},
                          {"the care plan's last line", 32, 11, "review"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string r = filledRecord();
        set(r, c.last, c.col, c.text);
        load(r);
        s.Dirty = 0;
        const std::size_t boxes = host.boxes.shown().size();
        // The caret is three lines above the full block's end. The insert is refused with one
        // kSectionFull box, and the text stays exactly as loaded.
        caretAt(c.last - 3, 12);
        InsLn(s, host);
        EXPECT_EQ(text(), r);
        EXPECT_EQ(host.textsSet, 0);
        EXPECT_EQ(s.Dirty, 0);
        ASSERT_EQ(host.boxes.shown().size(), boxes + 1);
        EXPECT_EQ(host.boxes.shown().back().text, kSectionFull);
    }
    // A date alone on the last line is no entry: it goes.
    std::string r = filledRecord();
    set(r, 150, 2, "12-09-26");
    load(r);
    const std::size_t boxes = host.boxes.shown().size();
    caretAt(140, 12);
    InsLn(s, host);
    EXPECT_EQ(line(text(), 150), line(r, 149));
    EXPECT_EQ(host.boxes.shown().size(), boxes);
}

// The risk table: 11 22 33 44 in its four answer columns (newest first).
TEST_F(Blocks, RiskColumns) {
    std::string r = filledRecord();
    // Puts the four two-character answer columns at column 69 on every table line from 152 to 166.
    for (int n = 152; n <= 166; ++n) set(r, n, 69, "11 22 33 44");
    struct Case {
        const char* name;
        void (*op)(RecordState&, RecordHost&);
        int caret;
        std::string answers, month, day, year;
    };
    const Case cases[] = {
        {"insert on line 160", InsLn, 160, "   11 22 44", "06 11 22 44", "14 11 22 44", "02 11 22 44"},
        {"insert on line 152", InsLn, 152, "   11 22 44", "06 11 22 44", "14 11 22 44", "02 11 22 44"},
        {"insert on line 167", InsLn, 167, "   11 22 44", "06 11 22 44", "14 11 22 44", "02 11 22 44"},
        {"delete on line 160", DelLn, 160, "22 33 44   ", "22 33 44   ", "22 33 44   ", "22 33 44   "},
        {"delete on line 166", DelLn, 166, "22 33 44   ", "22 33 44   ", "22 33 44   ", "22 33 44   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(r);
        s.Dirty = 0;
        host.model.setFirstVisibleLine(140);
        caretAt(c.caret, 69);
        c.op(s, host);
        EXPECT_EQ(s.Dirty, 1);
        EXPECT_EQ(host.textsSet, 1);
        EXPECT_EQ(recordField(text(), 152, 69, 11), c.month);
        EXPECT_EQ(recordField(text(), 153, 69, 11), c.day);
        EXPECT_EQ(recordField(text(), 154, 69, 11), c.year);
        for (int n = 156; n <= 166; ++n)
            ASSERT_EQ(recordField(text(), n, 69, 11), n == 165 ? "11 22 33 44" : c.answers) << n;
        EXPECT_EQ(recordField(text(), 155, 69, 11), "11 22 33 44");
        // Nothing else of those lines, nor any other line.
        std::string rest = text(), was = r;
        // Columns 69-79 of the table lines are blanked in both texts, so any other difference
        // fails the comparison.
        for (int n = 152; n <= 166; ++n) {
            rest.replace(std::size_t(recordOffset(n, 69)), 11, 11, ' ');
            was.replace(std::size_t(recordOffset(n, 69)), 11, 11, ' ');
        }
        EXPECT_EQ(rest, was);
        EXPECT_EQ(host.selStart(), recordOffset(c.caret, 69));
    }
    // The view after a new column shows the table from line 150.
    load(r);
    // The view is not kept here as it is for other moves. After the new column, the first visible
    // line plus one is 150.
    host.model.setFirstVisibleLine(150);
    caretAt(160, 69);
    InsLn(s, host);
    EXPECT_EQ(host.firstVisibleLine() + 1, 150);
}

// The view comes back as it was: the same first line, the caret on its line.
TEST_F(Blocks, ViewAndCaretKeptAcrossAMove) {
    for (auto op : {InsLn, DelLn}) {
        load(filledRecord());
        host.model.setFirstVisibleLine(90);
        caretAt(100, 17);
        op(s, host);
        EXPECT_EQ(host.firstVisibleLine(), 90);
        EXPECT_EQ(host.selStart(), recordOffset(100, 17));
        EXPECT_EQ(host.model.SelLength(), 1);
        EXPECT_GT(host.focused, 0);
        EXPECT_FALSE(host.model.frozen());
    }
}

TEST_F(Blocks, ReadOnlyRecordKeepsEveryByte) {
    std::string r = filledRecord();
    set(r, 126, 2, "12-09-26");
    load(r);
    s.ReadOnly = true;
    s.setup.StationStr[2] = "12-12-26";
    const struct {
        const char* name;
        std::function<void()> act;
    } acts[] = {
        {"scroll", [&] { caretAt(126, 11); rfline(s, host); ScrollBlk(s, host); }},
        {"insert", [&] { caretAt(100, 11); InsLn(s, host); }},
        {"delete", [&] { caretAt(100, 11); DelLn(s, host); }},
        {"risk insert", [&] { caretAt(160, 69); InsLn(s, host); }},
        {"risk delete", [&] { caretAt(160, 69); DelLn(s, host); }},
        {"button insert", [&] { caretAt(100, 11); Command50_Click(s, host); }},
        {"button delete", [&] { caretAt(100, 11); Command51_Click(s, host); }},
    };
    // The actions run one after another on the same loaded text, with no reload between them.
    for (const auto& a : acts) {
        SCOPED_TRACE(a.name);
        a.act();
        EXPECT_EQ(text(), r);
        EXPECT_EQ(s.Dirty, 0);
    }
}

TEST_F(Blocks, GreenButtonsPutTheCaretBack) {
    struct Case {
        const char* name;
        void (*click)(RecordState&, RecordHost&);
        int lineNow, oldLine;
    };
    for (const Case& c : {Case{"Ctrl-Insert", Command50_Click, 301, 300}, Case{"Ctrl-Delete", Command51_Click, 300, 301}}) {
        SCOPED_TRACE(c.name);
        load(filledRecord());
        host.model.setFirstVisibleLine(290);
        caretAt(300, 20);
        c.click(s, host);
        EXPECT_EQ(line(text(), c.lineNow), line(before, c.oldLine));
        EXPECT_EQ(host.selStart(), recordOffset(300, 20));
        EXPECT_EQ(s.CurLine, 300);
        EXPECT_EQ(host.label1, "300");
        EXPECT_EQ(host.firstVisibleLine(), 290);
    }
}

// The line keys through the key map.
TEST_F(Blocks, LineKeys) {
    struct Case {
        const char* name;
        int key, shift, lineNow, oldLine;
    };
    const Case cases[] = {
        {"Ctrl+Insert", vbKeyInsert, vbCtrlMask, 301, 300},
        {"Ctrl+I", vbKeyI, vbCtrlMask, 301, 300},
        {"Ctrl+Delete", vbKeyDelete, vbCtrlMask, 300, 301},
        {"Ctrl+D", vbKeyD, vbCtrlMask, 300, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(filledRecord());
        caretAt(300, 20);
        int key = c.key, shift = c.shift;
        KeyDown(s, host, key, shift);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(shift, 0);
        EXPECT_EQ(s.LoadState, kCaretPlaced);
        EXPECT_EQ(line(text(), c.lineNow), line(before, c.oldLine));
    }
    // Delete with Shift or Alt takes no line out.
    for (int shift : {vbShiftMask, vbAltMask, vbCtrlMask | vbShiftMask}) {
        load(filledRecord());
        caretAt(300, 20);
        int key = vbKeyDelete, sh = shift;
        KeyDown(s, host, key, sh);
        EXPECT_EQ(text(), before) << shift;
    }
}

// ---- Findbl ----

class FindBlank : public Blocks {
protected:
    // Station strings 2-5 get distinct dates, so each test can tell which string a section's free
    // line receives.
    void SetUp() override {
        s.setup.StationStr[2] = "02-02-26";
        s.setup.StationStr[3] = "03-03-26";
        s.setup.StationStr[4] = "04-04-26";
        s.setup.StationStr[5] = "05-05-26";
        load(emptyEntries());
    }
    // Entries on the first lines of each section up to (not including) `free`.
    static std::string emptyEntries() { return tmpl(); }
    // Fills lines secStart to free-1 with the date 11-30-26 and an entry (140 for the weights), so
    // free is the section's first blank line.
    static std::string filledTo(int secStart, int free) {
        std::string r = tmpl();
        for (int n = secStart; n < free; ++n) {
            set(r, n, 2, "11-30-26");
            set(r, n, 11, secStart == 75 ? "140" : entry(n));
        }
        return r;
    }
    // Findbl searches from SecStart, so each call sets it first.
    void find(long secStart) {
        s.SecStart = secStart;
        Findbl(s, host);
    }
};

TEST_F(FindBlank, EntryDateOfEachSection) {
    struct Case {
        long secStart;
        int free;
        std::string date;
    };
    // Weights take station string 2, labs 3, vital signs and meals 4, and skin 5. Bowel movements
    // get no date, so the caret stays in column 2.
    const Case cases[] = {{75, 80, "02-02-26"}, {131, 134, "03-03-26"}, {266, 300, "05-05-26"},
                          {335, 340, "04-04-26"}, {599, 650, "04-04-26"}, {398, 400, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secStart);
        const std::string r = filledTo(int(c.secStart), c.free);
        load(r);
        s.FoundPos = -1;
        host.focused = 0;
        find(c.secStart);
        // FoundPos is the offset of the free line's column 2, and label1 holds the line number
        // padded to three characters.
        EXPECT_EQ(s.FoundPos, recordOffset(c.free, 2));
        EXPECT_EQ(s.CurLine, c.free);
        EXPECT_EQ(host.label1, padCut(std::to_string(c.free), 3));
        std::string want = r;
        if (!c.date.empty()) set(want, c.free, 2, c.date);
        // For the weights, Findbl also dates the three lines after the free one with strings 3, 4
        // and 5.
        if (c.secStart == 75) {
            set(want, 81, 2, "03-03-26");
            set(want, 82, 2, "04-04-26");
            set(want, 83, 2, "05-05-26");
        }
        EXPECT_EQ(text(), want);
        EXPECT_EQ(host.selStart(), recordOffset(c.free, c.date.empty() ? 2 : 11));
        EXPECT_EQ(host.model.SelLength(), 1);
        EXPECT_FALSE(host.model.frozen());
        EXPECT_EQ(host.focused, 1);
        EXPECT_EQ(host.textsSet, 1);
        // Lines under the entry come into view.
        EXPECT_GE(host.firstVisibleLine() + host.model.visibleRows(), c.free + 11);
        // The dates Findbl writes do not set Dirty.
        EXPECT_EQ(s.Dirty, 0);
    }
}

TEST_F(FindBlank, WeightDatesGoOntoFreeLinesOnly) {
    struct Case {
        const char* name;
        int free;
        std::vector<std::pair<int, std::string>> weighed;  // a weight below a gap
        std::vector<std::pair<int, std::string>> dates;    // line -> columns 2-9 afterwards
    };
    const Case cases[] = {
        {"a weight two lines below the gap keeps its date", 80, {{82, "11-15-26"}},
         {{80, "02-02-26"}, {81, "03-03-26"}, {82, "11-15-26"}, {83, "05-05-26"}}},
        {"near the end: nothing past line 126", 124, {},
         {{124, "02-02-26"}, {125, "03-03-26"}, {126, "04-04-26"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string r = filledTo(75, c.free);
        for (const auto& [n, date] : c.weighed) {
            set(r, n, 2, date);
            set(r, n, 11, "138");
        }
        load(r);
        find(75);
        for (const auto& [n, date] : c.dates) EXPECT_EQ(recordField(text(), n, 2, 8), date) << n;
        EXPECT_EQ(line(text(), 127), line(tmpl(), 127));
        EXPECT_EQ(s.CurLine, c.free);
    }
}

TEST_F(FindBlank, FullSection) {
    struct Case {
        const char* name;
        long secStart;
        bool firstDated;
        int caretCol;
    };
    for (const Case& c : {Case{"weights, first line dated", 75, true, 11}, Case{"weights, first line undated", 75, false, 2},
                          Case{"labs", 131, true, 11}}) {
        SCOPED_TRACE(c.name);
        // Every entry line is filled. Findbl shows kSectionFull and leaves FoundPos and the text
        // alone. The caret goes to the section's first line: column 11 when that line is dated,
        // column 2 when it shows the template's blank date.
        std::string r = filledTo(int(c.secStart), c.secStart == 75 ? 127 : 151);
        if (!c.firstDated) set(r, int(c.secStart), 2, "  -  -  ");
        load(r);
        const std::size_t boxes = host.boxes.shown().size();
        s.FoundPos = -1;
        find(c.secStart);
        ASSERT_EQ(host.boxes.shown().size(), boxes + 1);
        EXPECT_EQ(host.boxes.shown().back().text, kSectionFull);
        EXPECT_EQ(s.FoundPos, -1);
        EXPECT_EQ(text(), r);
        EXPECT_EQ(s.CurLine, c.secStart);
        EXPECT_EQ(host.selStart(), recordOffset(int(c.secStart), c.caretCol));
    }
}

TEST_F(FindBlank, TwiceFindsTheSameLine) {
    load(filledTo(266, 270));
    find(266);
    find(266);
    EXPECT_EQ(recordField(text(), 270, 2, 8), "05-05-26");
    EXPECT_EQ(line(text(), 271), line(tmpl(), 271));
    EXPECT_EQ(host.selStart(), recordOffset(270, 11));
}

TEST_F(FindBlank, BlankStationStringWritesNoDate) {
    s.setup.StationStr[3] = "  -  -  ";
    load(filledTo(131, 135));
    find(131);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(host.selStart(), recordOffset(135, 2));
}

// The skin code entry's form: the editor stays frozen and the focus where it is.
TEST_F(FindBlank, QuietForm) {
    load(filledTo(266, 300));
    // With kFindBlankQuietly the editor is left frozen, no focus is given, and LoadState stays
    // set. The date is still written and the caret placed in column 11.
    s.LoadState = kFindBlankQuietly;
    host.focused = 0;
    s.FoundPos = 0;
    find(266);
    EXPECT_TRUE(host.model.frozen());
    EXPECT_EQ(host.focused, 0);
    EXPECT_EQ(s.FoundPos, recordOffset(300, 2));
    EXPECT_EQ(recordField(text(), 300, 2, 8), "05-05-26");
    EXPECT_EQ(host.selStart(), recordOffset(300, 11));
    EXPECT_EQ(s.LoadState, kFindBlankQuietly);
}

TEST_F(FindBlank, ReadOnlyMovesTheCaretOnly) {
    load(filledTo(131, 135));
    s.ReadOnly = true;
    find(131);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(s.CurLine, 135);
    EXPECT_EQ(host.selStart(), recordOffset(135, 2));
}

}  // namespace
}  // namespace ltc::record
