/*
 * Turns a page's recorded draw calls into inks, walls and pictures, then checks each ink against
 * them and against every later ink, returning one message per crossing. Text calls become inks:
 * across from the end of their leading blanks to their last non-blank byte, down over their
 * capitals' band. Vertical lines and both sides of box outlines become walls over the height they
 * span, joined by the page's two edges. Decoded pictures become blocks. Every width and band comes
 * from the caller's LayoutMeasure.
 */
#include "PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ltc::test {

namespace {

struct Span {
    double low = 0, high = 0;
    // Strict comparisons: spans that only touch, one's high equal to the other's low, do not
    // overlap.
    bool overlaps(const Span& o) const { return low < o.high && o.low < high; }
};

struct Ink {
    const RecordedCall* call;
    Span across, band;
};

struct Wall {
    std::string what;
    double x, halfPen;
    Span down;
};

struct Block {
    std::string what;
    Span across, down;
};

// Pens are in pixels of a 600 dpi device.
double halfPenTwips(int pixels) { return double(std::max(pixels, 1)) * 1440.0 / 600.0 / 2.0; }

// Replaces each byte outside printable ASCII 32–126 with '.' so a fault message stays readable.
std::string shown(std::string_view bytes) {
    std::string out;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += (b >= 32 && b <= 126) ? ch : '.';
    }
    return out;
}

// Rounds to the nearest whole twip for messages, e.g. 14.6 becomes "15".
std::string number(double v) {
    std::ostringstream s;
    s << std::lround(v);
    return s.str();
}

}  // namespace

std::vector<std::string> layoutFaults(const LayoutPage& page, const LayoutMeasure& measure) {
    std::vector<Ink> inks;
    // The page edges have zero half-pen and an unbounded height, so they bound every text at any
    // y.
    std::vector<Wall> walls{{"the page's left edge", 0, 0, {-1e9, 1e9}},
                            {"the page's right edge", page.width, 0, {-1e9, 1e9}}};
    std::vector<Block> pictures;
    for (const RecordedCall& c : page.calls) {
        switch (c.kind) {
        case CallKind::Text: {
            const std::string_view bytes = drawnBytes(c);
            const std::size_t first = bytes.find_first_not_of(' ');
            // A text that is empty or all blanks has no ink and is skipped.
            if (first == std::string_view::npos) break;
            const std::size_t last = bytes.find_last_not_of(' ');
            const FontState font = drawnFont(c);
            // Example: for "  AB", first is 2, so the two blanks are measured and the ink starts
            // after them; right measures through the last non-blank byte.
            const double left = c.x1 + measure.width(font, bytes.substr(0, first));
            const double right = c.x1 + measure.width(font, bytes.substr(0, last + 1));
            const LayoutMeasure::Band caps = measure.capitals(font);
            inks.push_back({&c, {left, right}, {c.y1 + caps.top, c.y1 + caps.baseline}});
            break;
        }
        case CallKind::Line:
            // Only vertical lines become walls; horizontal or slanted lines bound nothing.
            if (c.x1 == c.x2)
                walls.push_back({"the line at x " + number(c.x1), c.x1, halfPenTwips(c.drawWidth),
                                 {std::min(c.y1, c.y2), std::max(c.y1, c.y2)}});
            break;
        case CallKind::Box: {
            const Span down{std::min(c.y1, c.y2), std::max(c.y1, c.y2)};
            walls.push_back({"the box's edge at x " + number(c.x1), c.x1, halfPenTwips(c.drawWidth), down});
            walls.push_back({"the box's edge at x " + number(c.x2), c.x2, halfPenTwips(c.drawWidth), down});
            break;
        }
        case CallKind::Picture:
            // A picture that could not be decoded leaves its box empty.
            if (!c.decoded) break;
            // x2 and y2 are added to the corner as the picture's width and height.
            pictures.push_back({"the picture at " + number(c.x1) + "," + number(c.y1),
                                {c.x1, c.x1 + c.x2},
                                {c.y1, c.y1 + c.y2}});
            break;
        case CallKind::FillBox:
        case CallKind::Clear:
            break;
        }
    }

    std::vector<std::string> faults;
    auto fault = [&](const Ink& i, const std::string& what, double by) {
        faults.push_back(page.name + ": \"" + shown(drawnBytes(*i.call)) + "\" at " + number(i.call->x1) + "," +
                         number(i.call->y1) + " crosses " + what + " by " + number(by) + " twips");
    };
    for (const Ink& i : inks) {
        for (const Wall& w : walls) {
            // A wall bounds a text only where the text's capitals band shares some height with it.
            if (!i.band.overlaps(w.down)) continue;
            const Span pen{w.x - w.halfPen, w.x + w.halfPen};
            // A text wholly beyond the page's edge is no crossing of a line
            // but is off the paper all the same.
            if (w.halfPen == 0 && (w.x == 0 ? i.across.low < 0 : i.across.high > w.x)) {
                fault(i, w.what, w.x == 0 ? -i.across.low : i.across.high - w.x);
            } else if (w.halfPen > 0 && i.across.low < pen.high && pen.low < i.across.high) {
                // The depth is the smaller overlap from either side, e.g. ink 100–200 over pen
                // 190–195 gives min(10, 95) = 10.
                fault(i, w.what, std::min(i.across.high - pen.low, pen.high - i.across.low));
            }
        }
        for (const Block& p : pictures)
            if (i.band.overlaps(p.down) && i.across.overlaps(p.across))
                fault(i, p.what, std::min(i.across.high - p.across.low, p.across.high - i.across.low));
    }
    // Each pair of texts is checked once and reported under the one drawn first.
    for (std::size_t a = 0; a < inks.size(); ++a)
        for (std::size_t b = a + 1; b < inks.size(); ++b) {
            const Ink &i = inks[a], &j = inks[b];
            if (i.band.overlaps(j.band) && i.across.overlaps(j.across))
                fault(i, "\"" + shown(drawnBytes(*j.call)) + "\" at " + number(j.call->x1) + "," + number(j.call->y1),
                      std::min(i.across.high - j.across.low, j.across.high - i.across.low));
        }
    return faults;
}

}  // namespace ltc::test
