#pragma once
// The fonts of the windows: the font names reach their installed families
// through the one table in platform/core/FontTable.h. An unknown name stands
// for itself (the font system substitutes as it can); no name at all is the
// sans family.
#include <QFont>
#include <QString>
#include <functional>
#include <string_view>

#include "platform/core/FitSize.h"

namespace ltc {

QString fontFamilyFor(std::string_view face);
// The font of a control or print: face, size in points, bold.
QFont fontFor(std::string_view face, double points, bool bold = false);
// The fixed-pitch family every grid uses.
QString fixedPitchFamily();

// The substituted faces are wider than the ones the windows were drawn for, so
// a text that must fit a box is drawn smaller: the largest size of the table's
// face, in half-point steps down to about 70% of the table's size, then the
// face's narrow cut from the table's size down, at which width(font) <=
// room(font). Nothing fits: the smallest narrow size, which shows the most.
// (The stepping is fitSize's, which the prints share.)
FittedSize fitToRoom(const QFont& tableFont, double dpi, const std::function<double(const QFont&)>& width,
                     const std::function<double(const QFont&)>& room);
// The table's font at a fitted size.
QFont fontAtSize(const QFont& tableFont, FittedSize size);

}  // namespace ltc
