/*
 * Turns a control's face name into an installed family through the substitution table, builds the
 * control's QFont, and shrinks a table font to fit a room. fitToRoom drives fitSize with closures
 * that build each candidate size through fontAtSize, so measuring and drawing use one rule.
 */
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
    // A size of zero or less keeps QFont's default size.
    if (points > 0) font.setPointSizeF(points);
    font.setBold(bold);
    // Only the grid's family gets the monospace hint, so the font system picks fixed-pitch glyphs
    // for it.
    if (font.family() == fixedPitchFamily()) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return font;
}

QString fixedPitchFamily() { return fromView(kFixedPitchFamily); }

FittedSize fitToRoom(const QFont& tableFont, double dpi, const std::function<double(const QFont&)>& width,
                     const std::function<double(const QFont&)>& room) {
    // Each size fitSize tries is measured in the same font that would be drawn.
    auto sized = [&tableFont](double points, bool narrow) { return fontAtSize(tableFont, {points, narrow}); };
    return fitSize(
        tableFont.pointSizeF(), dpi, [&](double points, bool narrow) { return width(sized(points, narrow)); },
        [&](double points, bool narrow) { return room(sized(points, narrow)); });
}

QFont fontAtSize(const QFont& tableFont, FittedSize size) {
    QFont f = tableFont;
    f.setPointSizeF(size.points);
    // The narrow cut is the same family drawn semi-condensed.
    if (size.narrow) f.setStretch(QFont::SemiCondensed);
    return f;
}

}  // namespace ltc
