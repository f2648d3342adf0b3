// The surface's own rules, seen through the recording surface: font state
// kept until changed, the current position, and where documents begin and end.
#include "platform/print/RecordingSurface.h"

#include "PeakMemory.h"
#include "PictureBytes.h"
#include "support/FixtureStation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ltc {
namespace {

// Each text records the whole font state as it stands when drawn, and setters only change that
// state. Bold set before the first text is still on for the second, and underline turned on for
// the second is off again by the third.
TEST(RecordingSurface, FontPropertiesStayUntilChanged) {
    RecordingSurface s;
    s.setFontName("Times New Roman");
    s.setFontSize(24);
    s.setFontBold(true);
    s.textAt(100, 200, "Maple Grove");
    s.setFontUnderline(true);
    s.textAt(1000, 4000, "Total From Dietary");
    s.setFontUnderline(false);
    s.setFontSize(12);
    s.setFontBold(false);
    s.setFontItalic(true);
    s.textAt(600, 7800, "note");

    ASSERT_EQ(s.documents().size(), 1u);
    const auto& calls = s.documents()[0].calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].font, (FontState{"Times New Roman", 24, true, false, false}));
    EXPECT_EQ(calls[1].font, (FontState{"Times New Roman", 24, true, false, true}));
    EXPECT_EQ(calls[2].font, (FontState{"Times New Roman", 12, false, true, false}));
    EXPECT_EQ(calls[1].x1, 1000);
    EXPECT_EQ(calls[1].y1, 4000);
}

// At 11 points a line is 220 twips high. print draws at the current position, then moves to X 0
// and one line down, so the second print lands at (0, 190 + 220) = (0, 410).
TEST(RecordingSurface, PrintMovesToTheNextLineAndLinesMoveToTheirEnd) {
    RecordingSurface s;
    s.setFontSize(11);  // a line is 220 twips high by the recording rule
    s.setCurrentX(750);
    s.setCurrentY(190);
    s.print("line 1");
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.currentY(), 190 + 220);
    s.print("next");
    const auto& calls = s.documents()[0].calls;
    EXPECT_EQ(calls[1].x1, 0);
    EXPECT_EQ(calls[1].y1, 410);

    // A line leaves the position at its end point and a box at its second corner; clear returns it
    // to the page's top-left corner.
    s.line(400, 3800, 11100, 3800);
    EXPECT_EQ(s.currentX(), 11100);
    EXPECT_EQ(s.currentY(), 3800);
    s.box(10, 20, 30, 40);
    EXPECT_EQ(s.currentX(), 30);
    EXPECT_EQ(s.currentY(), 40);
    s.clear();
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.currentY(), 0);
}

// Each CR, LF or CR LF pair inside a text ends a line: the part before it is drawn, and the rest
// starts at X 0 one line down. After the last part the position moves down one more line, as print
// does. So the first text gives two calls, the second being an empty one at 410, and the second
// text gives three calls, ending at 1000 + 3 * 220 = 1660.
TEST(RecordingSurface, LineBreaksInsideATextMoveDownInsteadOfPrinting) {
    RecordingSurface s;
    s.setFontSize(11);  // 220 twips a line
    s.textAt(750, 190, "worksheet line 1      \r\n");
    EXPECT_EQ(s.currentY(), 190 + 2 * 220);
    s.textAt(600, 1000, "first\rsecond\nthird");
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.currentY(), 1000 + 3 * 220);

    const auto& calls = s.documents()[0].calls;
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].bytes, "worksheet line 1      ");
    EXPECT_EQ(calls[1].bytes, "");
    EXPECT_EQ(calls[1].y1, 410);
    EXPECT_EQ(calls[2].x1, 600);
    EXPECT_EQ(calls[3].bytes, "second");
    EXPECT_EQ(calls[3].x1, 0);
    EXPECT_EQ(calls[3].y1, 1220);
    EXPECT_EQ(calls[4].y1, 1440);

    // Over several lines, the width is that of the widest line (four bytes at 110 twips each) and
    // the height is one line height per line.
    EXPECT_EQ(s.textWidth("ab\r\nabcd\r\nabc"), 4 * 110);
    EXPECT_EQ(s.textHeight("ab\r\nabcd"), 2 * 220);
}

// At 24 points each byte is 240 twips wide, blanks included. An empty text is zero wide but still
// one line (480 twips) high.
TEST(RecordingSurface, TextMeasuresByThePlainRule) {
    RecordingSurface s;
    s.setFontSize(24);
    EXPECT_EQ(s.textWidth("Maple Grove Care Center"), 23 * 240);
    EXPECT_EQ(s.textHeight(""), 480);
    s.setFontSize(8);
    EXPECT_EQ(s.textWidth(std::string(163, ' ')), 163 * 80);
    EXPECT_EQ(s.textWidth(""), 0);
    // Measuring is no output.
    EXPECT_TRUE(s.documents().empty());
}

// Bytes outside printable ASCII reach the call unchanged, with no conversion to another character
// set.
TEST(RecordingSurface, BytesAreKeptRaw) {
    RecordingSurface s;
    const std::string rule = "\xC4\xC4\xB3\xCD\xCD  end \xFF";
    s.textAt(0, 450, rule);
    EXPECT_EQ(s.documents()[0].calls[0].bytes, rule);
}

// Setting the font, page, pen or position, measuring, and clearing open no document; a clear made
// outside one is only counted.
TEST(RecordingSurface, DocumentsOpenAtTheFirstOutputOnly) {
    RecordingSurface s;
    s.setFontName("SVGC");
    s.setFontSize(8);
    s.setOrientation(Orientation::Landscape);
    s.setPaperSize(PaperSize::Letter);
    s.setDrawWidth(2);
    s.setCurrentX(10);
    (void)s.textWidth("x");
    s.clear();
    EXPECT_FALSE(s.documentOpen());
    EXPECT_TRUE(s.documents().empty());
    EXPECT_EQ(s.clearsOutsideDocuments(), 1);
    // endDoc and killDoc without a document do nothing.
    EXPECT_TRUE(s.endDoc().ok);
    s.killDoc();
    EXPECT_TRUE(s.documents().empty());

    // Each kind of output opens the document, an empty text included.
    struct Case {
        const char* name;
        void (*draw)(PrintSurface&);
    };
    // Every kind of drawing call opens a document and records exactly one call. The document stays
    // LeftOpen until endDoc or killDoc closes it.
    const Case kCases[] = {
        {"empty text", [](PrintSurface& p) { p.print(""); }},
        {"text", [](PrintSurface& p) { p.textAt(1, 2, "x"); }},
        {"line", [](PrintSurface& p) { p.line(1, 2, 3, 4); }},
        {"box", [](PrintSurface& p) { p.box(1, 2, 3, 4); }},
        {"filled box", [](PrintSurface& p) { p.fillBox(1, 2, 3, 4, Rgb{1, 2, 3}); }},
        {"picture that cannot be decoded", [](PrintSurface& p) { (void)p.picture("junk", 1, 2, 3, 4); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingSurface r;
        c.draw(r);
        EXPECT_TRUE(r.documentOpen());
        ASSERT_EQ(r.documents().size(), 1u);
        EXPECT_EQ(r.documents()[0].calls.size(), 1u);
        EXPECT_EQ(r.documents()[0].end, DocumentEnd::LeftOpen);
    }
}

// endDoc closes the document as Ended and puts the position back at 0,0, and killDoc closes it as
// Discarded. The next output opens a fresh document, so these three texts give three documents,
// each with its own end.
TEST(RecordingSurface, EndDiscardAndLeftOpenAreKeptPerDocument) {
    RecordingSurface s;
    s.textAt(0, 0, "page 1");
    s.line(0, 0, 15000, 11000);
    EXPECT_TRUE(s.endDoc().ok);
    EXPECT_FALSE(s.documentOpen());
    // The next page starts at its top-left corner.
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.currentY(), 0);
    s.textAt(0, 0, "page 2");
    s.killDoc();
    s.textAt(0, 0, "page 3");

    const auto& d = s.documents();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].end, DocumentEnd::Ended);
    EXPECT_EQ(d[0].texts(), (std::vector<std::string>{"page 1"}));
    EXPECT_EQ(d[0].calls.size(), 2u);
    EXPECT_EQ(d[1].end, DocumentEnd::Discarded);
    EXPECT_EQ(d[2].end, DocumentEnd::LeftOpen);
    EXPECT_NE(d[2].findText("page 3"), nullptr);
    EXPECT_EQ(d[2].findText("page 1"), nullptr);
}

// Letter is 12240 twips wide upright and 15840 on its side. A landscape setting made while the
// portrait document is open changes scaleWidth only after endDoc, so the first document stays
// portrait and the second is landscape, 12240 high.
TEST(RecordingSurface, OrientationTakesEffectAtTheNextDocument) {
    RecordingSurface s;
    s.setOrientation(Orientation::Portrait);
    s.print("");
    EXPECT_EQ(s.scaleWidth(), 12240);
    // Turning the page while a document is open waits for the next one.
    s.setOrientation(Orientation::Landscape);
    EXPECT_EQ(s.scaleWidth(), 12240);
    s.textAt(0, 0, "still portrait");
    EXPECT_TRUE(s.endDoc().ok);
    EXPECT_EQ(s.scaleWidth(), 15840);
    s.print("");
    EXPECT_TRUE(s.endDoc().ok);

    ASSERT_EQ(s.documents().size(), 2u);
    EXPECT_EQ(s.documents()[0].orientation, Orientation::Portrait);
    EXPECT_EQ(s.documents()[1].orientation, Orientation::Landscape);
    EXPECT_EQ(s.scaleHeight(), 12240);
}

// Transparency applies to texts drawn after it is set and is dropped when the document ends. The
// empty first print is opaque, the next text is transparent, and the first text of the next
// document is opaque again.
TEST(RecordingSurface, TransparentTextHoldsUntilTheDocumentEnds) {
    RecordingSurface s;
    s.print("");
    s.setTransparentText();
    s.textAt(0, 0, "over the band");
    EXPECT_TRUE(s.endDoc().ok);
    EXPECT_FALSE(s.transparentText());
    s.textAt(0, 0, "next page before its page start");
    const auto& d = s.documents();
    EXPECT_FALSE(d[0].calls[0].transparent);
    EXPECT_TRUE(d[0].calls[1].transparent);
    EXPECT_FALSE(d[1].calls[0].transparent);
}

// fromVb reads a Windows colour value as 0x00BBGGRR, so 16448210 = 0xFAFAD2 gives red 0xD2 = 210
// and green and blue 0xFA = 250. A draw width of 0 is recorded as 1.
TEST(RecordingSurface, LineStateAndColoursAreRecorded) {
    RecordingSurface s;
    s.setDrawWidth(20);
    s.setForeColor(Rgb::fromVb(0xC0C0C0));
    s.box(72, 672, 11428, 14328);
    s.setForeColor(Rgb{0, 0, 0});
    s.setDrawWidth(0);  // a width below one pixel draws one pixel wide
    s.line(5700, 3800, 5700, 7800);
    s.fillBox(400, 600, 15480, 950, Rgb::fromVb(16448210));

    const auto& c = s.documents()[0].calls;
    EXPECT_EQ(c[0].kind, CallKind::Box);
    EXPECT_EQ(c[0].drawWidth, 20);
    EXPECT_EQ(c[0].foreColor, (Rgb{192, 192, 192}));
    EXPECT_EQ(c[1].kind, CallKind::Line);
    EXPECT_EQ(c[1].drawWidth, 1);
    EXPECT_EQ(c[2].kind, CallKind::FillBox);
    EXPECT_EQ(c[2].fillColor, (Rgb{210, 250, 250}));
    EXPECT_EQ(c[2].x2, 15480);
}

// picture returns whether the bytes decode, yet records a Picture call either way. Its width and
// height are stored in x2 and y2 as given (1600 and 350), not as a far corner.
TEST(RecordingSurface, PicturesReportWhetherTheyDecode) {
    struct Case {
        const char* name;
        std::string bytes;
        bool decoded;
    };
    const Case kCases[] = {
        {"BMP", test::solidPicture("BMP", Qt::red), true},
        {"JPEG", test::solidPicture("JPG", Qt::red), true},
        {"GIF", test::redGif(), true},
        {"empty file", "", false},
        {"text, not a picture", "JFIF this is not a picture", false},
        {"JPEG cut short", test::solidPicture("JPG", Qt::red).substr(0, 20), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingSurface s;
        EXPECT_EQ(s.picture(c.bytes, 11550, 0, 1600, 350), c.decoded);
        const auto& call = s.documents()[0].calls[0];
        EXPECT_EQ(call.kind, CallKind::Picture);
        EXPECT_EQ(call.decoded, c.decoded);
        EXPECT_EQ(call.x2, 1600);
        EXPECT_EQ(call.y2, 350);
    }
}

// pictureFile looks station paths up among the fixture's files. A name differing only in case
// finds AB1.jpg, while an absent file and a path going up through .. do not. Each of the three
// attempts is still recorded as a call.
TEST(RecordingSurface, PictureFilesAreFoundByStationPath) {
    test::FixtureStation station;
    station.write("c:\\qmt\\pics\\SIG\\AB1.jpg", test::solidPicture("JPG", Qt::blue));
    RecordingSurface s;
    // Names are matched without regard to case, as on the station's drive.
    EXPECT_TRUE(s.pictureFile("c:\\QMT\\pics\\sig\\ab1.JPG", 11550, 0, 1600, 350));
    EXPECT_FALSE(s.pictureFile("c:\\qmt\\pics\\SIG\\AB2.jpg", 11550, 0, 1600, 350));
    EXPECT_FALSE(s.pictureFile("c:\\qmt\\..\\pics\\SIG\\AB1.jpg", 11550, 0, 1600, 350));
    ASSERT_EQ(s.documents()[0].calls.size(), 3u);
}

// A picture file no photograph or signature comes near in size (a copy gone
// wrong, a disk image) is not read at all: it draws as one that cannot be
// decoded, and the print's memory does not follow it.
TEST(RecordingSurface, APictureFileLargerThanAnyPictureIsNotRead) {
    test::FixtureStation station;
    const std::string path = "c:\\qmt\\pics\\SIG\\AB1.jpg";
    station.write(path, test::solidPicture("JPG", Qt::blue));
    // The file grows to one byte over kPictureFileLimit, so pictureFile must refuse it without
    // reading it.
    std::filesystem::resize_file(station.hostPath(path), kPictureFileLimit + 1);
    RecordingSurface s;
    // peakKb runs the draw and returns its peak memory in KB, or a negative value if the draw did
    // not finish; the draw must stay under 32 MB.
    const long kb = ltc::test::peakKb([&] { (void)s.pictureFile(path, 11550, 0, 1600, 350); });
    ASSERT_GE(kb, 0) << "the draw did not come to its end";
    EXPECT_LT(kb, 32 * 1024);
    EXPECT_FALSE(s.pictureFile(path, 11550, 0, 1600, 350));
    // Cut back to exactly the limit, the same file is read and drawn, so only files larger than
    // the limit are refused.
    std::filesystem::resize_file(station.hostPath(path), kPictureFileLimit);
    EXPECT_TRUE(s.pictureFile(path, 11550, 0, 1600, 350)) << "a picture up to the limit is drawn";
}

// With failJobs set, endDoc reports failure with a non-empty error, and the document is closed all
// the same.
TEST(RecordingSurface, RefusedJobIsReported) {
    RecordingSurface s;
    s.failJobs(true);
    s.textAt(0, 0, "x");
    Result r = s.endDoc();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(s.documentOpen());
}

// Windows stores red in the low byte, so 0x0000FF is pure red; 0xC0C0C0 has all three bytes equal
// and reads the same either way.
TEST(RecordingSurface, ColourValuesReadAsWindowsWritesThem) {
    EXPECT_EQ(Rgb::fromVb(16448210), (Rgb{210, 250, 250}));
    EXPECT_EQ(Rgb::fromVb(0xC0C0C0), (Rgb{192, 192, 192}));
    EXPECT_EQ(Rgb::fromVb(0x0000FF), (Rgb{255, 0, 0}));
    EXPECT_EQ(Rgb::fromVb(0), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace ltc
