// How much smaller a page is drawn to fit a printer's printable area: not at
// all while its ink ends inside it, else by the one factor that brings the
// ink furthest past an edge back to it.
#include "platform/print/PageFit.h"

#include "PictureBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace ltc {
namespace {

// A landscape letter sheet's printable area inside quarter-inch margins.
constexpr double kWidth = 15120, kHeight = 11520;

// Measured as the recording surface lays texts out (a byte is half its point
// size times 20 twips wide, 87 in a hundred of that in the narrow cut; a line
// its point size times 20 high), with glyphs that end at the advance and, but
// for the descenders of g, j, p, q and y, four fifths of the way down the
// line.
double advance(const FontState& f, std::string_view b) { return double(b.size()) * f.size * 10 * (f.narrow ? 0.87 : 1); }
const InkMeasure kMeasure{[](const FontState& f) { return FontReach{advance(f, "M"), f.size * 20}; }, advance,
                          [](const FontState& f, std::string_view b) {
                              const bool descends = b.find_first_of("gjpqy") != std::string_view::npos;
                              return InkReach{advance(f, b), f.size * (descends ? 20 : 16)};
                          }};

TEST(PageFit, APageIsDrawnSmallerOnlyAsFarAsItsInkRunsPastTheArea) {
    struct Case {
        const char* name;
        std::function<void(RecordingSurface&)> draw;
        double scale;
    };
    const Case cases[] = {
        {"a frame inside the area", [](RecordingSurface& s) { s.setDrawWidth(2); s.box(390, 580, 15000, 9620); }, 1},
        {"the graphical sheet's frame, 390 twips past the right edge",
         [](RecordingSurface& s) { s.setDrawWidth(2); s.box(390, 580, 15510, 9620); }, 15120 / 15512.4},
        {"a line past the bottom edge", [](RecordingSurface& s) { s.line(1000, 0, 1000, 12000); }, 11520 / 12001.2},
        {"wider and taller: the tighter factor",
         [](RecordingSurface& s) { s.box(0, 0, 30240, 12000); }, 15120 / 30241.2},
        {"a line within half a twip of the edge", [](RecordingSurface& s) { s.line(15118.5, 0, 15118.5, 100); }, 1},
        {"ink left of and above the corner stays where the margins put it",
         [](RecordingSurface& s) { s.box(-500, -300, 15000, 9000); }, 1},
        {"a filled box to its far corner",
         [](RecordingSurface& s) { s.fillBox(0, 0, 16000, 100, Rgb{210, 250, 250}); }, 15120 / 16000.0},
        {"trailing blanks past the edge leave no ink",
         [](RecordingSurface& s) { s.setFontSize(8); s.textAt(14000, 100, "ABC" + std::string(200, ' ')); }, 1},
        {"underlined blanks are ink",
         [](RecordingSurface& s) {
             s.setFontSize(8);
             s.setFontUnderline(true);
             s.textAt(14000, 100, "AB" + std::string(100, ' '));
         },
         15120 / 22160.0},
        {"a text past the right edge",
         [](RecordingSurface& s) { s.setFontSize(10); s.textAt(15000, 100, "ABCD"); }, 15120 / 15400.0},
        {"a text whose glyphs end at the edge, though its slant might reach past it",
         [](RecordingSurface& s) { s.setFontSize(10); s.textAt(14720, 100, "ABCD"); }, 1},
        {"a line whose foot lies past the bottom edge but not its ink",
         [](RecordingSurface& s) { s.setFontSize(10); s.textAt(0, 11350, "ITEM 79"); }, 1},
        {"descenders past the bottom edge",
         [](RecordingSurface& s) { s.setFontSize(10); s.textAt(0, 11350, "Gravy"); }, 11520 / 11550.0},
        {"a text fitted into its room reaches only as far as it was drawn",
         [](RecordingSurface& s) { s.setFontSize(10); s.textIn(14000, 100, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 15100); }, 1},
        {"a picture that could not be decoded leaves its box empty",
         [](RecordingSurface& s) { s.picture("not a picture", 14000, 100, 2000, 1000); }, 1},
        {"a picture past the right edge",
         [](RecordingSurface& s) { s.picture(test::solidPicture("BMP", Qt::black), 14000, 100, 2240, 1000); },
         15120 / 16240.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface s;
        c.draw(s);
        ASSERT_EQ(s.documents().size(), 1u);
        EXPECT_DOUBLE_EQ(fitScale(s.documents()[0].calls, kWidth, kHeight, kMeasure), c.scale);
    }
}

}  // namespace
}  // namespace ltc
