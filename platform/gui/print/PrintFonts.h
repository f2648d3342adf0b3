#pragma once
// The installed family that stands for a font name of the printouts:
// MonoG, Mono2, SVGC -> DejaVu Sans Mono; Times New Roman -> Liberation Serif
// (same metrics); MS Sans Serif, CB2, CB8, CB10, cb11, Thin, Thin1 and
// Temp Installer Font -> DejaVu Sans. Names are matched without regard to case;
// any other name is passed on as it stands.
#include <string>
#include <string_view>

namespace ltc {

std::string printFontFamily(std::string_view fontName);
// True for the faces that print at a fixed pitch (the sheet and worksheet fonts).
bool printFontFixedPitch(std::string_view fontName);

}  // namespace ltc
