#include "platform/gui/print/PrintFonts.h"

#include "platform/core/FontTable.h"
#include "platform/core/StationPath.h"

namespace ltc {

std::string printFontFamily(std::string_view fontName) {
    if (auto s = fontSubstitute(fontName)) return std::string(s->family);
    return std::string(fontName);
}

bool printFontFixedPitch(std::string_view fontName) {
    auto s = fontSubstitute(fontName);
    return s && s->fixedPitch;
}

double printFontWidthScale(std::string_view fontName) {
    const std::size_t start = fontName.find_first_not_of(' ');
    if (start == std::string_view::npos) return 1.0;
    fontName = fontName.substr(start, fontName.find_last_not_of(' ') - start + 1);
    // The kitchen spread sheet's 164 characters at 8 points must end inside its
    // landscape frame; the item list's 183 characters at 7 points inside a
    // portrait page's printable width (8 inches).
    if (sameNameIgnoringCase(fontName, "SVGC")) return 0.93;
    if (sameNameIgnoringCase(fontName, "MonoG")) return 0.72;
    return 1.0;
}

}  // namespace ltc
