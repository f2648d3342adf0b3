#pragma once
// The font names of the windows and prints mapped to installed families:
// MonoG, Mono2, SVGC to DejaVu Sans Mono; Times New Roman to Liberation
// Serif; MS Sans Serif, CB2, CB8, CB10, cb11, Thin, Thin1 and Temp Installer
// Font to DejaVu Sans. Names are matched without regard to case; an unknown
// name stands for itself (the font system substitutes as it can).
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
