// The journal line of every kind of drawing call, as end-to-end tests read it.
#include "platform/print/PrintJournal.h"

#include <gtest/gtest.h>

namespace ltc {
namespace {

// Builds a call of the given kind and corners with a default font that has bold and underline set
// but not italic. Unless a case replaces the font, every journal line below shows the three flags
// as 1, 0, 1. Pen, colours and decoding keep what recordedCall gives them, which the line case
// shows as width=1 color=0,0,0.
RecordedCall call(CallKind kind, double x1, double y1, double x2, double y2, std::string bytes = {}) {
    RecordedCall c = recordedCall(kind, x1, y1, x2, y2);
    c.bytes = std::move(bytes);
    c.font = FontState{"Times New Roman", 24, true, false, true};
    return c;
}

TEST(PrintJournal, OneLinePerKindOfCall) {
    // The bytes mix printable ASCII with a tab, a backslash, and bytes above 126 and below 32; the
    // expected line shows which of them the journal escapes.
    RecordedCall sheet = call(CallKind::Text, 0, 450, 0, 0, "\xB3 BEEF\t\\ \xC4\xC4\x7F\x1F~");
    sheet.font = FontState{"SVGC", 8, false, false, false};
    // Half a twip and a quarter point check that fractions survive in both the coordinates and the
    // size.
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
    // Same as sig except that decoded is left at its default, which the journal writes as not
    // decoded.
    RecordedCall badSig = call(CallKind::Picture, 11550, 0, 1600, 350);

    struct Case {
        const char* name;
        RecordedCall call;
        std::string line;
    };
    // Each line is tab-separated: kind, then coordinates joined by commas, font name, size, and
    // bold, italic and underline as 0 or 1. After these come the text's bytes, or the shape's pen,
    // colour or decoding; a clear has an empty coordinate field.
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

// What a test reads back from a virtual printer's journal is the call the
// journal was written from, as far as the journal keeps it.
TEST(PrintJournal, LinesReadBackIntoTheirCalls) {
    // The fourth and fifth lines carry the ninth field that only texts may have: the size a textIn
    // fit drew at, and for the narrow cut how many bytes were kept. Every line must come back
    // unchanged through journalLine.
    const std::string kLines[] = {
        "text\t0,450\tSVGC\t8\t0\t0\t0\t\\xB3 BEEF\\x09\\ \\xC4\\xC4\\x7F\\x1F~",
        "text\t21,11240.5\tCB8\t9.75\t0\t1\t0\tMech Soft",
        "text\t0,0\tTimes New Roman\t24\t1\t0\t1\t",
        "text\t6700,430\tCB8\t11\t1\t0\t0\tWednesday  12-31-26\tdrawn=9.5",
        "text\t600,3000\tTimes New Roman\t18\t1\t0\t0\tDiet: NPO\tdrawn=12.5 narrow cut=7",
        "box\t72,672,11428,14328\tTimes New Roman\t24\t1\t0\t1\twidth=20 color=192,192,192",
        "line\t400,3800,11100,3800\tTimes New Roman\t24\t1\t0\t1\twidth=1 color=0,0,0",
        "fill\t400,600,15480,950\tTimes New Roman\t24\t1\t0\t1\tcolor=210,250,250",
        "picture\t11550,0,1600,350\tTimes New Roman\t24\t1\t0\t1\tdecoded",
        "picture\t11550,0,1600,350\tTimes New Roman\t24\t1\t0\t1\tnot decoded",
        "clear\t\tTimes New Roman\t24\t1\t0\t1\t",
    };
    for (const auto& line : kLines) {
        SCOPED_TRACE(line);
        const auto call = parseJournalLine(line);
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(journalLine(*call), line);
    }
    // kLines[4] was already asserted to parse in the loop above. Its cut=7 keeps the first seven
    // bytes of "Diet: NPO", and the drawn font is the recorded bold 18-point face at 12.5 points
    // in the narrow cut.
    const auto cut = parseJournalLine(kLines[4]);
    EXPECT_EQ(drawnBytes(*cut), "Diet: N");
    EXPECT_EQ(drawnFont(*cut), (FontState{"Times New Roman", 12.5, true, false, false, true}));
    // Reading back undoes the escapes: \x09 becomes a tab again, and the lone backslash, which is
    // never escaped, stays a single byte.
    EXPECT_EQ(parseJournalLine(kLines[0])->bytes, "\xB3 BEEF\t\\ \xC4\xC4\x7F\x1F~");

    // Each line breaks exactly one rule of the format, so parsing must give no value at all rather
    // than a partly filled call.
    const char* const kNotJournal[] = {
        "",
        "text\t0,450\tSVGC\t8\t0\t0\t0",                        // a field short
        "word\t0,450\tSVGC\t8\t0\t0\t0\tA",                      // no such kind
        "text\t0\tSVGC\t8\t0\t0\t0\tA",                          // one coordinate
        "text\t0,450\tSVGC\t8\t2\t0\t0\tA",                      // bold neither 0 nor 1
        "text\t0,450\tSVGC\t8\t0\t0\t0\tA\tdrawn=x",             // no size drawn
        "text\t0,450\tSVGC\t8\t0\t0\t0\tABC\tdrawn=7 cut=4",     // cut past the text
        "line\t0,0,1,1\tSVGC\t8\t0\t0\t0\tcolor=0,0,0",           // no width
        "fill\t0,0,1,1\tSVGC\t8\t0\t0\t0\tcolor=0,0,300",         // no colour
        "box\t0,0,1,1\tSVGC\t8\t0\t0\t0\twidth=1 color=0,0,0\tmore",  // only texts have a ninth
    };
    for (const char* line : kNotJournal) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(parseJournalLine(line).has_value());
    }
}

// Whole numbers are written without a decimal point and fractions with only the digits they need,
// so 0.1 is written as "0.1" and a journal line reads back as written.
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
