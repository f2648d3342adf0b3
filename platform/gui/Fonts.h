#pragma once
// The fonts of the windows: the font names reach their installed families
// through the one table in platform/core/FontTable.h. An unknown name stands
// for itself (the font system substitutes as it can); no name at all is the
// sans family.
#include <QFont>
#include <QString>
#include <string_view>

namespace ltc {

QString fontFamilyFor(std::string_view face);
// The font of a control or print: face, size in points, bold.
QFont fontFor(std::string_view face, double points, bool bold = false);
// The fixed-pitch family every grid uses.
QString fixedPitchFamily();

}  // namespace ltc
