#pragma once
// The windows' measures: twips (15 a pixel at 96 dpi), character units of
// 120 x 240 twips, and the suite's colours as Qt draws them.
#include <QColor>
#include <QRect>
#include <cmath>
#include <optional>

#include "platform/core/Colour.h"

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

// A colour of a control table: a colour, or none for the control's own.
using TableColor = std::optional<Rgb>;
inline constexpr TableColor NoColor{};

inline QColor toQColor(Rgb c) { return QColor(c.red, c.green, c.blue); }
inline QColor toQColor(TableColor c) { return c ? toQColor(*c) : QColor(); }
inline Rgb rgbOf(const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; }

}  // namespace ltc
