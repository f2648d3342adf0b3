#pragma once
// The one table of the font names the windows and printouts ask for and the
// installed families that stand for them (the set-up installs
// fonts-dejavu-core and fonts-liberation2): MonoG, Mono2, SVGC -> DejaVu Sans
// Mono (fixed pitch); Times New Roman -> Liberation Serif (same metrics);
// MS Sans Serif, CB2, CB8, CB10, cb11, Thin, Thin1 and Temp Installer Font ->
// DejaVu Sans. No Qt here, so the window kit and the printing both use it.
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
