#pragma once
// The one table of the font names the windows and printouts ask for and the
// installed families that stand for them, each chosen by the widths of the
// texts the windows and prints draw in it against the rooms they have
// (tests/layout/FaceWidthsTest.cpp measures them and prints the figures):
// the station's narrow faces (MS Sans Serif, CB2, CB8, Thin) by Nimbus Sans
// Narrow, cb11 by Liberation Sans, the faces whose texts fit in any family
// (CB10, Thin1, Temp Installer Font) by DejaVu Sans, Times New Roman by its
// metric-compatible Liberation Serif, the fixed-pitch faces by DejaVu Sans
// Mono. The set-up installs the families (fonts-dejavu-core,
// fonts-dejavu-extra, fonts-liberation2, fonts-urw-base35). No Qt here, so
// the window kit and the printing both use it.
#include <optional>
#include <string_view>

namespace ltc {

struct FontSubstitute {
    std::string_view family;  // the installed family
    bool fixedPitch = false;  // the sheet, grid and worksheet faces
};

// The substitute for a font name, matched without regard to case and to
// blanks around it; nothing for a name outside the table.
std::optional<FontSubstitute> fontSubstitute(std::string_view face);

// The fixed-pitch family every grid and sheet draws in.
inline constexpr std::string_view kFixedPitchFamily = "DejaVu Sans Mono";

}  // namespace ltc
