#include "platform/core/FitSize.h"

#include <algorithm>
#include <cmath>

namespace ltc {

FittedSize fitSize(double points, double dpi, const SizedMeasure& width, const SizedMeasure& room) {
    if (points <= 0 || width(points, false) <= room(points, false)) return {points, false, true};
    const int lastStep = int(std::lround(points * 0.3 / 0.5));
    auto at = [points](int step) { return points - 0.5 * step; };
    // A device may load a font of its own for each size tried, so sizes are
    // first judged by the width at the table's size, which grows with the
    // whole pixels the face is drawn at; only sizes near the edge are measured.
    auto pixels = [dpi](double pt) { return std::max(1.0, std::round(pt * dpi / 72)); };
    for (int narrow = 0; narrow < 2; ++narrow) {
        const bool n = narrow == 1;
        auto fits = [&](int step) { return width(at(step), n) <= room(at(step), n); };
        const int firstStep = n ? 0 : 1;
        const double roomHere = room(points, n);
        const double perPixel = width(points, n) / pixels(points);
        auto guess = [&](int step) { return perPixel * pixels(at(step)); };
        int k = firstStep;
        while (k < lastStep && guess(k) > roomHere) ++k;
        if (fits(k)) {
            while (k > firstStep && guess(k - 1) <= roomHere * 1.02 && fits(k - 1)) --k;
        } else {
            while (k < lastStep && !fits(k + 1)) ++k;
            if (++k > lastStep) continue;
        }
        return {at(k), n, true};
    }
    return {at(lastStep), true, false};
}

}  // namespace ltc
