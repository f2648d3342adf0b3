#pragma once
// The windows' measures: twips (15 a pixel at 96 dpi), character units of
// 120 x 240 twips, and colours as the windows give them, either as a VB
// colour value &HBBGGRR or as an RGB triple.
#include <QColor>
#include <QRect>
#include <cmath>
#include <cstdint>

#include "platform/core/FixedEditModel.h"  // vbRGB, vbBlack, vbRed

namespace ltc {

inline constexpr int twipsPerPixel = 15;
inline constexpr int cellWidthTwips = 120;
inline constexpr int cellHeightTwips = 240;

inline int twipsToPixels(double twips) { return int(std::lround(twips / twipsPerPixel)); }
inline int pixelsToTwips(double pixels) { return int(std::lround(pixels * twipsPerPixel)); }
// Character units (cells) to twips: 79 cells wide, 18.5 cells high.
inline int cellsToTwipsX(double cells) { return int(std::lround(cells * cellWidthTwips)); }
inline int cellsToTwipsY(double cells) { return int(std::lround(cells * cellHeightTwips)); }
inline double twipsToCellsX(double twips) { return twips / cellWidthTwips; }
inline double twipsToCellsY(double twips) { return twips / cellHeightTwips; }
// A control's rectangle given in twips, in pixels.
inline QRect twipsRect(int x, int y, int width, int height) {
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

// A colour of a control table: unset (the control's own), a VB value or RGB.
struct Color {
    int32_t vb = -1;  // &HBBGGRR, -1 = unset
    constexpr bool isSet() const { return vb >= 0; }
    static constexpr Color fromVb(uint32_t value) { return Color{int32_t(value & 0xFFFFFF)}; }
    static constexpr Color rgb(int r, int g, int b) { return Color{int32_t(vbRGB(r, g, b))}; }
    constexpr bool operator==(const Color&) const = default;
};
inline constexpr Color NoColor{};

inline QColor toQColor(uint32_t vbColor) {
    return QColor(int(vbColor & 255), int((vbColor >> 8) & 255), int((vbColor >> 16) & 255));
}
inline QColor toQColor(Color c) { return c.isSet() ? toQColor(uint32_t(c.vb)) : QColor(); }
inline uint32_t toVbColor(const QColor& c) { return vbRGB(c.red(), c.green(), c.blue()); }

}  // namespace ltc
