#include "platform/gui/print/PrintFonts.h"

#include "platform/core/StationPath.h"

namespace ltc {

namespace {

struct Substitute {
    const char* name;
    const char* family;
    bool fixedPitch;
};

// The faces the printouts and windows ask for, and the installed families that
// stand for them (the set-up installs fonts-dejavu-core and fonts-liberation2).
const Substitute kSubstitutes[] = {
    {"MonoG", "DejaVu Sans Mono", true},
    {"Mono2", "DejaVu Sans Mono", true},
    {"SVGC", "DejaVu Sans Mono", true},
    {"Times New Roman", "Liberation Serif", false},
    {"MS Sans Serif", "DejaVu Sans", false},
    {"CB2", "DejaVu Sans", false},
    {"CB8", "DejaVu Sans", false},
    {"CB10", "DejaVu Sans", false},
    {"cb11", "DejaVu Sans", false},
    {"Thin", "DejaVu Sans", false},
    {"Thin1", "DejaVu Sans", false},
    {"Temp Installer Font", "DejaVu Sans", false},
};

const Substitute* find(std::string_view name) {
    for (const auto& s : kSubstitutes)
        if (sameNameIgnoringCase(name, s.name)) return &s;
    return nullptr;
}

}  // namespace

std::string printFontFamily(std::string_view fontName) {
    if (const auto* s = find(fontName)) return s->family;
    return std::string(fontName);
}

bool printFontFixedPitch(std::string_view fontName) {
    const auto* s = find(fontName);
    return s && s->fixedPitch;
}

}  // namespace ltc
