#include "platform/print/PageFit.h"

#include <algorithm>

namespace ltc {

namespace {

// Pens are given in pixels of a 600 dpi device.
double halfPen(int pixels) { return double(std::max(pixels, 1)) * 1440.0 / 600.0 / 2.0; }

// A page's coordinates are whole twips or near them: ink within half a twip
// of the edge is at the edge, and the page keeps its size.
constexpr double kEdgeSlack = 0.5;

// How far a glyph may reach past the advance of its text: an em of the font
// (an italic capital's slant, a swash).
double overhang(const FontState& font) { return font.size * 20; }

}  // namespace

double fitScale(const std::vector<RecordedCall>& calls, double width, double height, const InkMeasure& measure) {
    InkReach reach;
    auto reachTo = [&](double x, double y) {
        reach.right = std::max(reach.right, x);
        reach.bottom = std::max(reach.bottom, y);
    };
    for (const RecordedCall& c : calls) {
        switch (c.kind) {
        case CallKind::Text: {
            const std::string_view bytes = drawnBytes(c);
            const FontState font = drawnFont(c);
            const std::size_t last = bytes.find_last_not_of(' ');
            const std::size_t inked = font.underline ? bytes.size() : last == std::string_view::npos ? 0 : last + 1;
            if (inked == 0) break;
            const std::string_view ink = bytes.substr(0, inked);
            // Most texts lie well inside the area, as far as their bytes at
            // their widest, or the room they were fitted into, can take them,
            // or else their advance; only one that may reach past its edge
            // has its glyphs looked at.
            const FontReach metrics = measure.font(font);
            const bool above = c.y1 + metrics.lineHeight <= height;
            double across = double(inked) * metrics.widestByte;
            if (c.fit && !font.underline) across = std::min(across, std::max(c.fit->right - c.x1, 0.0));
            if (above && c.x1 + across + overhang(font) <= width) break;
            if (above && c.x1 + measure.width(font, ink) + overhang(font) <= width) break;
            const InkReach glyphs = measure.glyphs(font, ink);
            reachTo(c.x1 + glyphs.right, c.y1 + glyphs.bottom);
            break;
        }
        case CallKind::Line:
        case CallKind::Box: {
            const double pen = halfPen(c.drawWidth);
            reachTo(std::max(c.x1, c.x2) + pen, std::max(c.y1, c.y2) + pen);
            break;
        }
        case CallKind::FillBox: reachTo(std::max(c.x1, c.x2), std::max(c.y1, c.y2)); break;
        case CallKind::Picture:
            // One that could not be decoded leaves its box empty.
            if (c.decoded) reachTo(c.x1 + std::max(c.x2, 0.0), c.y1 + std::max(c.y2, 0.0));
            break;
        case CallKind::Clear: break;
        }
    }
    double scale = 1;
    if (width > 0 && reach.right > width + kEdgeSlack) scale = std::min(scale, width / reach.right);
    if (height > 0 && reach.bottom > height + kEdgeSlack) scale = std::min(scale, height / reach.bottom);
    return scale;
}

}  // namespace ltc
