// The journal line of every kind of drawing call, as end-to-end tests read it.
#include "platform/print/PrintJournal.h"

#include <gtest/gtest.h>

namespace ltc {
namespace {

RecordedCall call(CallKind kind, double x1, double y1, double x2, double y2, std::string bytes = {}) {
    RecordedCall c = recordedCall(kind, x1, y1, x2, y2);
    c.bytes = std::move(bytes);
    c.font = FontState{"Times New Roman", 24, true, false, true};
    return c;
}

TEST(PrintJournal, OneLinePerKindOfCall) {
    RecordedCall sheet = call(CallKind::Text, 0, 450, 0, 0, "\xB3 BEEF\t\\ \xC4\xC4\x7F\x1F~");
    sheet.font = FontState{"SVGC", 8, false, false, false};
    RecordedCall dietName = call(CallKind::Text, 21, 11240.5, 0, 0, "Mech Soft");
    dietName.font = FontState{"CB8", 9.75, false, true, false};
    RecordedCall border = call(CallKind::Box, 72, 672, 11428, 14328);
    border.drawWidth = 20;
    border.foreColor = Rgb{192, 192, 192};
    RecordedCall rule = call(CallKind::Line, 400, 3800, 11100, 3800);
    RecordedCall band = call(CallKind::FillBox, 400, 600, 15480, 950);
    band.fillColor = Rgb{210, 250, 250};
    RecordedCall sig = call(CallKind::Picture, 11550, 0, 1600, 350);
    sig.decoded = true;
    RecordedCall badSig = call(CallKind::Picture, 11550, 0, 1600, 350);

    struct Case {
        const char* name;
        RecordedCall call;
        std::string line;
    };
    const Case kCases[] = {
        {"text: bytes outside 32-126 as \\xHH, backslash as it stands", sheet,
         "text\t0,450\tSVGC\t8\t0\t0\t0\t\\xB3 BEEF\\x09\\ \\xC4\\xC4\\x7F\\x1F~"},
        {"fractions of twips and points", dietName,
         "text\t21,11240.5\tCB8\t9.75\t0\t1\t0\tMech Soft"},
        {"empty page-start text", call(CallKind::Text, 0, 0, 0, 0),
         "text\t0,0\tTimes New Roman\t24\t1\t0\t1\t"},
        {"box with its pen", border,
         "box\t72,672,11428,14328\tTimes New Roman\t24\t1\t0\t1\twidth=20 color=192,192,192"},
        {"line", rule, "line\t400,3800,11100,3800\tTimes New Roman\t24\t1\t0\t1\twidth=1 color=0,0,0"},
        {"filled box with its colour", band,
         "fill\t400,600,15480,950\tTimes New Roman\t24\t1\t0\t1\tcolor=210,250,250"},
        {"picture", sig, "picture\t11550,0,1600,350\tTimes New Roman\t24\t1\t0\t1\tdecoded"},
        {"picture that cannot be decoded", badSig,
         "picture\t11550,0,1600,350\tTimes New Roman\t24\t1\t0\t1\tnot decoded"},
        {"clear", call(CallKind::Clear, 0, 0, 0, 0), "clear\t\tTimes New Roman\t24\t1\t0\t1\t"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(journalLine(c.call), c.line);
    }
}

TEST(PrintJournal, NumbersWithoutNeedlessDigits) {
    EXPECT_EQ(journalNumber(0), "0");
    EXPECT_EQ(journalNumber(-200), "-200");
    EXPECT_EQ(journalNumber(14440), "14440");
    EXPECT_EQ(journalNumber(9.75), "9.75");
    EXPECT_EQ(journalNumber(8.25), "8.25");
    EXPECT_EQ(journalNumber(0.1), "0.1");
}

}  // namespace
}  // namespace ltc
