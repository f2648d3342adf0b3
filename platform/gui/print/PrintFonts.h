#pragma once
// The installed family that stands for a font name of the printouts, from the
// one table in platform/core/FontTable.h; any other name is passed on as it
// stands.
#include <string>
#include <string_view>

namespace ltc {

std::string printFontFamily(std::string_view fontName);
// True for the faces that print at a fixed pitch (the sheet and worksheet fonts).
bool printFontFixedPitch(std::string_view fontName);
// How much narrower than its substitute a face prints, as a factor of the
// substitute's width. The spread sheet's face is narrower than DejaVu Sans
// Mono: 164 characters at 8 points must end inside the page frame (15140
// twips) and a printer's printable width, so it prints at 0.93 of the
// substitute's width, about 90 twips a character at 8 points. 1 for every
// other face.
double printFontWidthScale(std::string_view fontName);

}  // namespace ltc
