#pragma once
// The layout check of a printed or previewed page, read from the calls its
// surface drew: every text must stay inside the room its place gives it.
// The rooms are taken from the page itself, not from the code that drew it:
//
// - a vertical line, and the left and right edge of a box outline, bound the
//   texts beside them over the height they span; so do the page's edges;
// - a picture is no text's room;
// - two texts on one line (their bands of ink overlap) must not overlap.
//
// A text's ink runs from the end of its leading blanks to the end of its
// last non-blank byte, measured in the font it was drawn in (the fitted size
// and cut of its room); its band is the height of its capitals, from their
// tops down to the baseline, so the rows of a sheet set closer than their
// line height (their descenders reach the next row's capitals, as on the
// printer they were made for) do not count as one line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/RecordingSurface.h"

namespace ltc::test {

struct LayoutPage {
    std::string name;                 // "display menus page 1", said in the faults
    std::vector<RecordedCall> calls;  // in the order drawn
    double width = 0, height = 0;     // the page, twips
};

// How the surface that drew the page measures, twips: the width of bytes in
// a font, and where the capitals of a text placed at y stand (top and
// baseline, below y).
struct LayoutMeasure {
    struct Band {
        double top = 0, baseline = 0;
    };
    std::function<double(const FontState&, std::string_view)> width;
    std::function<Band(const FontState&)> capitals;
};

// One line per fault: the page, the text, what it crosses and by how much.
std::vector<std::string> layoutFaults(const LayoutPage& page, const LayoutMeasure& measure);

}  // namespace ltc::test
