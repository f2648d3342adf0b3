#include "platform/gui/Fonts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FontTable.h"

namespace ltc {

namespace {
QString fromView(std::string_view text) { return QString::fromLatin1(text.data(), int(text.size())); }
}  // namespace

QString fontFamilyFor(std::string_view face) {
    if (auto s = fontSubstitute(face)) return fromView(s->family);
    // A control without a face of its own draws in the sans family.
    if (face.find_first_not_of(' ') == std::string_view::npos) return QStringLiteral("DejaVu Sans");
    return fromView(face).trimmed();
}

QFont fontFor(std::string_view face, double points, bool bold) {
    QFont font(fontFamilyFor(face));
    if (points > 0) font.setPointSizeF(points);
    font.setBold(bold);
    if (font.family() == fixedPitchFamily()) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return font;
}

QString fixedPitchFamily() { return fromView(kFixedPitchFamily); }

FittedSize fitToRoom(const QFont& tableFont, double dpi, const std::function<double(const QFont&)>& width,
                     const std::function<double(const QFont&)>& room) {
    const double points = tableFont.pointSizeF();
    if (points <= 0 || width(tableFont) <= room(tableFont)) return {points, false};
    const int lastStep = int(std::lround(points * 0.3 / 0.5));
    QFont f = tableFont;
    auto sized = [&f, points](int step) -> const QFont& {
        f.setPointSizeF(points - 0.5 * step);
        return f;
    };
    // Each size tried loads a font of its own, so sizes are first judged by
    // the width at the table's size, which grows with the whole pixels the
    // face is drawn at; only sizes near the edge are measured.
    auto pixels = [dpi](double pt) { return std::max(1.0, std::round(pt * dpi / 72)); };
    auto fits = [&](int step) {
        const QFont& at = sized(step);
        return width(at) <= room(at);
    };
    for (int narrow = 0; narrow < 2; ++narrow) {
        if (narrow) f.setStretch(QFont::SemiCondensed);
        const int firstStep = narrow ? 0 : 1;
        const double roomHere = room(sized(0));
        const double perPixel = width(sized(0)) / pixels(points);
        auto guess = [&](int step) { return perPixel * pixels(points - 0.5 * step); };
        int k = firstStep;
        while (k < lastStep && guess(k) > roomHere) ++k;
        if (fits(k)) {
            while (k > firstStep && guess(k - 1) <= roomHere * 1.02 && fits(k - 1)) --k;
        } else {
            while (k < lastStep && !fits(k + 1)) ++k;
            if (++k > lastStep) continue;
        }
        return {points - 0.5 * k, narrow == 1};
    }
    return {points - 0.5 * lastStep, true};
}

QFont fontAtSize(const QFont& tableFont, FittedSize size) {
    QFont f = tableFont;
    f.setPointSizeF(size.points);
    if (size.narrow) f.setStretch(QFont::SemiCondensed);
    return f;
}

}  // namespace ltc
