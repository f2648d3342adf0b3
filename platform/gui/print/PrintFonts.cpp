#include "platform/gui/print/PrintFonts.h"

#include "platform/core/FontTable.h"

namespace ltc {

std::string printFontFamily(std::string_view fontName) {
    if (auto s = fontSubstitute(fontName)) return std::string(s->family);
    return std::string(fontName);
}

bool printFontFixedPitch(std::string_view fontName) {
    auto s = fontSubstitute(fontName);
    return s && s->fixedPitch;
}

}  // namespace ltc
