// Real pixels of the preview picture: 15 twips a pixel, text by the top-left
// corner of its cell, filled boxes with both corners, pictures stretched.
#include "platform/gui/print/PreviewSurface.h"

#include "PictureBytes.h"

#include <QColor>

#include <gtest/gtest.h>

namespace ltc {
namespace {

bool isPaper(QRgb px) { return px == qRgb(255, 255, 255); }

// Rows holding any pixel other than paper between columns x0 and x1.
std::vector<int> inkRows(const QImage& img, int x0, int x1) {
    std::vector<int> rows;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x <= x1 && x < img.width(); ++x)
            if (!isPaper(img.pixel(x, y))) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(PreviewSurface, PageIsFifteenTwipsAPixel) {
    PreviewSurface s(16340, 11520);
    EXPECT_EQ(s.image().width(), 1089);
    EXPECT_EQ(s.image().height(), 768);
    s.fillBox(0, 0, 1500, 1500, Rgb{0, 0, 64});
    s.setSize(15840, 12240);
    // Sizing the page again keeps the drawing it still shows.
    EXPECT_EQ(s.image().pixel(50, 50), qRgb(0, 0, 64));
    EXPECT_EQ(s.image().pixel(1055, 815), qRgb(255, 255, 255));
    EXPECT_EQ(s.image().width(), 1056);
    EXPECT_EQ(s.image().height(), 816);
    EXPECT_EQ(s.scaleWidth(), 15840);
    EXPECT_EQ(s.scaleHeight(), 12240);
}

TEST(PreviewSurface, FilledBoxCoversBothCornerPixels) {
    PreviewSurface s(16340, 11520);
    const Rgb band{210, 250, 250};
    s.fillBox(1500, 1500, 3000, 3000, band);
    const QImage& img = s.image();
    const QRgb in = qRgb(210, 250, 250);
    EXPECT_EQ(img.pixel(100, 100), in);
    EXPECT_EQ(img.pixel(200, 200), in);
    EXPECT_EQ(img.pixel(150, 200), in);
    EXPECT_TRUE(isPaper(img.pixel(99, 150)));
    EXPECT_TRUE(isPaper(img.pixel(201, 150)));
    EXPECT_TRUE(isPaper(img.pixel(150, 99)));
    EXPECT_TRUE(isPaper(img.pixel(150, 201)));
    // Corners given the other way round cover the same pixels.
    PreviewSurface t(16340, 11520);
    t.fillBox(3000, 3000, 1500, 1500, band);
    EXPECT_EQ(t.image(), img);
}

TEST(PreviewSurface, TextHangsFromItsTopLeftCorner) {
    PreviewSurface s(16340, 11520);
    s.setFontName("Times New Roman");
    s.setFontSize(12);
    s.setFontBold(true);
    s.textAt(1500, 4500, "LUNCH ALTERNATES");
    std::vector<int> rows = inkRows(s.image(), 0, s.image().width() - 1);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 300);
    EXPECT_LE(rows.front(), 305);
    // The ink starts at the left edge of the cell, not before it.
    int firstCol = s.image().width();
    for (int y : rows)
        for (int x = 0; x < s.image().width(); ++x)
            if (!isPaper(s.image().pixel(x, y))) firstCol = std::min(firstCol, x);
    EXPECT_GE(firstCol, 100);
    EXPECT_LE(firstCol, 103);
}

TEST(PreviewSurface, TextTakesTheInkColour) {
    PreviewSurface s(3000, 3000);
    s.setForeColor(Rgb{0, 0, 64});
    s.setFontName("Times New Roman");
    s.setFontSize(24);
    s.textAt(0, 0, "\xDB");  // a full block: solid ink
    bool dark = false;
    for (int y = 0; y < s.image().height() && !dark; ++y)
        for (int x = 0; x < s.image().width(); ++x)
            if (s.image().pixel(x, y) == qRgb(0, 0, 64)) dark = true;
    EXPECT_TRUE(dark);
}

TEST(PreviewSurface, LineWidthIsInPixelsOfA600DpiDevice) {
    struct Case {
        int drawWidth;
        int rows;  // rows a horizontal line covers at 96 dpi
    };
    const Case kCases[] = {{1, 1}, {2, 1}, {20, 3}, {30, 5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.drawWidth);
        PreviewSurface s(3000, 3000);
        s.setDrawWidth(c.drawWidth);
        s.line(300, 1500, 2700, 1500);
        EXPECT_EQ(inkRows(s.image(), 100, 100).size(), std::size_t(c.rows));
    }
}

TEST(PreviewSurface, BoxIsAnOutline) {
    PreviewSurface s(3000, 3000);
    s.box(300, 300, 2700, 2700);
    const QImage& img = s.image();
    EXPECT_FALSE(isPaper(img.pixel(20, 100)));
    EXPECT_FALSE(isPaper(img.pixel(180, 100)));
    EXPECT_FALSE(isPaper(img.pixel(100, 20)));
    EXPECT_FALSE(isPaper(img.pixel(100, 180)));
    EXPECT_TRUE(isPaper(img.pixel(100, 100)));
}

TEST(PreviewSurface, PicturesStretchIntoTheirBox) {
    PreviewSurface s(16340, 11520);
    EXPECT_TRUE(s.picture(test::solidPicture("BMP", QColor(255, 0, 0), 2, 2), 1500, 1500, 1500, 750));
    const QImage& img = s.image();
    EXPECT_EQ(img.pixel(100, 100), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(199, 149), qRgb(255, 0, 0));
    EXPECT_TRUE(isPaper(img.pixel(200, 120)));
    EXPECT_TRUE(isPaper(img.pixel(150, 150)));

    EXPECT_TRUE(s.picture(test::redGif(), 0, 0, 150, 150));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));

    const QImage before = s.image();
    EXPECT_FALSE(s.picture("not a picture", 3000, 3000, 1500, 1500));
    EXPECT_EQ(s.image(), before);
}

TEST(PreviewSurface, ClearGoesBackToThePaper) {
    PreviewSurface s(3000, 3000, Rgb{240, 240, 240});
    s.fillBox(0, 0, 1500, 1500, Rgb{0, 0, 0});
    s.setCurrentX(500);
    s.clear();
    EXPECT_EQ(s.image().pixel(50, 50), qRgb(240, 240, 240));
    EXPECT_EQ(s.currentX(), 0);
}

TEST(PreviewSurface, WidthsAreMeasuredInTheFaceThatDraws) {
    PreviewSurface s(3000, 3000);
    s.setFontSize(10);
    s.setFontName("SVGC");  // fixed pitch
    EXPECT_DOUBLE_EQ(s.textWidth("WWWW"), s.textWidth("iiii"));
    EXPECT_NEAR(s.textWidth(std::string(10, 'x')), 10 * s.textWidth("x"), 1);
    s.setFontName("Times New Roman");
    EXPECT_GT(s.textWidth("WWWW"), 1.5 * s.textWidth("iiii"));
    const double regular = s.textWidth("Maple Grove Care Center");
    s.setFontBold(true);
    EXPECT_GT(s.textWidth("Maple Grove Care Center"), regular);
    s.setFontSize(10);
    const double h10 = s.textHeight("");
    s.setFontSize(20);
    EXPECT_NEAR(s.textHeight("any text"), 2 * h10, 30);
}

}  // namespace
}  // namespace ltc

namespace ltc {
namespace {

// The widest lines of the printouts drawn in a narrowed fixed face end inside
// their page: the spread sheet's 164 characters of the sheet face at 8 points
// inside its frame of 15140 twips, the item list's 183 characters at 7 points
// inside a portrait page's 11520; other fixed faces keep their width.
TEST(PreviewSurface, NarrowedFacesFitTheirWidestLines) {
    struct Case { const char* face; double points; int chars; double limit; double scale; };
    const Case kCases[] = {
        {"SVGC", 8, 164, 15140, 0.93},
        {"MonoG", 7, 183, 11520, 0.72},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.face);
        PreviewSurface s(16000, 12240);
        s.setFontSize(c.points);
        s.setFontName("Mono2");
        const double substitute = s.textWidth(std::string(c.chars, 'W'));
        s.setFontName(c.face);
        const double sheet = s.textWidth(std::string(c.chars, 'W'));
        EXPECT_GT(substitute, c.limit);
        EXPECT_LT(sheet, c.limit);
        EXPECT_NEAR(sheet, c.scale * substitute, 1);
        // What is drawn ends where it is measured to end.
        s.textAt(0, 100, std::string(c.chars, 'W'));
        const QImage& img = s.image();
        const int measuredEnd = int(sheet * img.width() / 16000.0);
        int inkEnd = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height() / 4; ++y)
                if (qGray(img.pixel(x, y)) < 128) inkEnd = x;
        EXPECT_LE(inkEnd, measuredEnd + 2);
        EXPECT_GT(inkEnd, measuredEnd - 20);
    }
}

}  // namespace
}  // namespace ltc

namespace ltc {
namespace {

// The last dark pixel of the picture's top quarter, by column.
int inkEnd(const QImage& img) {
    int end = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height() / 4; ++y)
            if (qGray(img.pixel(x, y)) < 128) end = x;
    return end;
}

// A text fitted into its room paints what its fit says: the smaller size and
// the narrow cut in their own widths, a cut text only its start; the ink
// stays inside the room in every face.
TEST(PreviewSurface, AFittedTextPaintsInsideItsRoom) {
    for (const char* face : {"Times New Roman", "CB8", "SVGC"}) {
        for (double room : {3000.0, 1500.0, 600.0}) {
            SCOPED_TRACE(std::string(face) + " in " + std::to_string(int(room)));
            PreviewSurface s(6000, 3000);
            s.setFontName(face);
            s.setFontSize(12);
            s.setFontBold(true);
            const std::string text = "Wednesday  12-31-26";
            const TextFit fit = s.textIn(300, 100, text, 300 + room);
            FontState drawn = s.font();
            drawn.size = fit.size;
            drawn.narrow = fit.narrow;
            const double width = s.textWidthIn(drawn, std::string_view(text).substr(0, fit.length));
            EXPECT_LE(300 + width, 300 + room);
            const int end = inkEnd(s.image());
            EXPECT_LE(end, int((300 + room) / PreviewSurface::kTwipsPerPixel) + 1);
            EXPECT_GT(end, int((300 + width) / PreviewSurface::kTwipsPerPixel) - 4);
            // The picture keeps the call that made it.
            ASSERT_EQ(s.drawing().size(), 1u);
            EXPECT_EQ(s.drawing()[0].fit, fit);
            s.clear();
            EXPECT_TRUE(s.drawing().empty());
        }
    }
}

}  // namespace
}  // namespace ltc
