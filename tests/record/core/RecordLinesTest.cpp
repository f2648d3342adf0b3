/*
 * Checks the fixed layout of a record and the readers over it: each of the 831 lines is 80
 * characters plus CR LF, 82 bytes, so recordOffset(line, column) is (line - 1) * 82 + column - 1.
 * Reads outside the text come back as blanks, and checkRecordShape names the first line that
 * breaks the layout.
 */
#include "record/core/RecordLines.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"

namespace ltc::record {
namespace {

using namespace test;

TEST(RecordLines, PositionsOfTheLineMap) {
    EXPECT_EQ(recordOffset(1, 1), 0);
    EXPECT_EQ(recordOffset(2, 5), 86);     // character 87
    EXPECT_EQ(recordOffset(72, 9), 5830);  // character 5831
    EXPECT_EQ(recordOffset(831, 80), 68139);
    const std::string rec = standardRecord();
    EXPECT_EQ(rec.substr(68140, 2), "\r\n");
    EXPECT_EQ(roomBed(rec), "112-A ");
    EXPECT_EQ(residentName(rec), "Eleanor Whitfield        ");
    EXPECT_EQ(ibwRangeLow(rec), "115");
    EXPECT_EQ(dietOrderPart(rec, 3), "RESTRICTION   ");
    EXPECT_EQ(riskAnswer(rec, 157), "N");
}

TEST(RecordLines, ReadsPastTheEndAsBlanks) {
    EXPECT_EQ(recordLine("", 1), std::string(82, ' '));
    EXPECT_EQ(recordField("abc", 1, 2, 4), "bc  ");
    EXPECT_EQ(recordField(standardRecord(), 900, 1, 5), "     ");
    EXPECT_EQ(recordField("abc", 0, 1, 2), "  ");
    EXPECT_EQ(recordField("abc", 1, 81, 5), "     ");  // past the line
    EXPECT_EQ(dietOrderPart("x", 5), "");
}

// A record that stops at a line boundary is EndsEarly with its last whole line (0 when empty), and
// any line whose 80 characters or CR LF are off is BadLine with that line. More than 831 lines
// still passes the record check, but a template must be exactly 831.
TEST(RecordShape, LinesOneTo831) {
    const std::string good = standardRecord();
    std::string lfOnly = good;
    lfOnly.erase(std::size_t(recordOffset(400, 81)), 1);  // line 400 ends in LF alone
    std::string crInside = good;
    crInside[std::size_t(recordOffset(12, 40))] = '\r';
    std::string lfInside = good;
    lfInside[std::size_t(recordOffset(700, 80))] = '\n';
    std::string shortLine = good;
    shortLine.erase(std::size_t(recordOffset(5, 1)), 3);
    struct Case {
        const char* name;
        std::string text;
        ShapeFault::Kind kind;
        int line;
        bool templateOk;
    };
    const Case cases[] = {
        {"831 lines", good, ShapeFault::None, 0, true},
        {"832 lines: what follows is kept", good + std::string(80, 'x') + "\r\n", ShapeFault::None, 0, false},
        {"830 lines", good.substr(0, 830 * 82), ShapeFault::EndsEarly, 830, false},
        {"empty", "", ShapeFault::EndsEarly, 0, false},
        {"last line cut", good.substr(0, good.size() - 30), ShapeFault::BadLine, 831, false},
        {"last line without CR LF", good.substr(0, good.size() - 2), ShapeFault::BadLine, 831, false},
        {"a line ending in LF alone", lfOnly, ShapeFault::BadLine, 400, false},
        {"a CR inside a line", crInside, ShapeFault::BadLine, 12, false},
        {"an LF at a line's last column", lfInside, ShapeFault::BadLine, 700, false},
        {"a short line", shortLine, ShapeFault::BadLine, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapeFault f = checkRecordShape(c.text);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(templateShapeOk(c.text), c.templateOk);
    }
}

TEST(RecordShape, DamagedMessages) {
    const std::string path = "c:\\qmt\\resdata\\data4\\10234.~4";
    EXPECT_EQ(damagedMessage(path, {ShapeFault::EndsEarly, 830}),
              "c:\\qmt\\resdata\\data4\\10234.~4 is damaged: it ends at line 830 of 831.  Will Open for Read & Print Only.");
    EXPECT_EQ(damagedMessage(path, {ShapeFault::BadLine, 12}),
              "c:\\qmt\\resdata\\data4\\10234.~4 is damaged: line 12 is not 80 characters and CR LF.  Will Open for "
              "Read & Print Only.");
}

}  // namespace
}  // namespace ltc::record
