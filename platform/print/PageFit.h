#pragma once
// A page laid out wider (or taller) than the printer's printable area comes
// out whole: the printer draws it smaller, by one factor across and down
// about the printable corner, so its coordinates keep their relations and the
// ink that ran past the right or bottom edge ends at it. A page whose ink
// ends inside the area is drawn as laid out.
//
// The graphical spread sheet is the page this is for: its frame runs
// 10.77 in from the printable corner, where a laser printer's sheet has
// 10.5 in, so its last column would be lost. So is a kitchen sheet whose
// last set began low on the page.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/print/RecordingSurface.h"

namespace ltc {

// Where ink ends to the right and below, twips.
struct InkReach {
    double right = 0, bottom = 0;
};

// How the device that draws measures its texts, twips: of a font, the
// widest advance any byte has in it and the height of its line; of a text,
// its advance (what a text takes at most as laid out) and where the ink of
// its glyphs ends, from the top-left corner of its cell (a slanted or
// overhanging glyph reaches past its advance; a line without descenders
// ends above its foot). Each is asked only where the one before cannot tell
// that the text keeps inside the area.
struct FontReach {
    double widestByte = 0, lineHeight = 0;
};
struct InkMeasure {
    std::function<FontReach(const FontState&)> font;
    std::function<double(const FontState&, std::string_view)> width;
    std::function<InkReach(const FontState&, std::string_view)> glyphs;
};

// The factor the page of the calls is drawn at so that its ink ends inside
// an area of width x height twips from the printable corner: exactly 1 when
// it does already. A text's ink is its glyphs up to its last byte that is not
// a blank (an underline reaches under its blanks too), in the font it was
// drawn in; a line or an outline reaches half its pen past its ends; a filled
// box and a picture to their far corners. Ink left of or above the corner is
// where the page's margins put it and is not pulled in.
double fitScale(const std::vector<RecordedCall>& calls, double width, double height, const InkMeasure& measure);

}  // namespace ltc
