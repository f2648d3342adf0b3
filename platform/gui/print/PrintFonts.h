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

}  // namespace ltc
