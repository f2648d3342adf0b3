// The font names of the printouts reach installed families, so measured widths
// are those of the faces that draw.
#include "platform/gui/print/PrintFonts.h"
#include "platform/gui/print/SurfacePainting.h"

#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace ltc {
namespace {

TEST(PrintFonts, NamesOfThePrintoutsMapToInstalledFamilies) {
    struct Case {
        const char* name;
        const char* family;
        bool fixed;
    };
    const Case kCases[] = {
        {"MonoG", "DejaVu Sans Mono", true},
        {"Mono2", "DejaVu Sans Mono", true},
        {"SVGC", "DejaVu Sans Mono", true},
        {"svgc", "DejaVu Sans Mono", true},
        {"Times New Roman", "Liberation Serif", false},
        {"TIMES NEW ROMAN", "Liberation Serif", false},
        {"MS Sans Serif", "DejaVu Sans", false},
        {"CB2", "DejaVu Sans", false},
        {"CB8", "DejaVu Sans", false},
        {"CB10", "DejaVu Sans", false},
        {"cb11", "DejaVu Sans", false},
        {"Thin", "DejaVu Sans", false},
        {"Thin1", "DejaVu Sans", false},
        {"Temp Installer Font", "DejaVu Sans", false},
    };
    QImage device(10, 10, QImage::Format_RGB32);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printFontFamily(c.name), c.family);
        EXPECT_EQ(printFontFixedPitch(c.name), c.fixed);
        // The family is installed: the font that draws is the one named.
        QFontInfo info(surfaceFont(FontState{c.name, 10, false, false, false}, &device, 96));
        EXPECT_EQ(info.family().toStdString(), c.family);
    }
    EXPECT_EQ(printFontFamily("Liberation Sans"), "Liberation Sans");
    EXPECT_EQ(printFontFamily("Thin2"), "Thin2");
}

TEST(PrintFonts, BytesShowThroughTheCodePage) {
    // Separators and single and double rules of the menu files draw as box lines.
    EXPECT_EQ(surfaceText("\xB3\xC4\xCD A~"), QString::fromUtf8("\u2502\u2500\u2550 A~"));
    EXPECT_EQ(surfaceText("\x9B\xE1"), QString::fromUtf8("\u00A2\u00DF"));
}

}  // namespace
}  // namespace ltc
