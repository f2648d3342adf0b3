// The font names of the printouts reach installed families, so measured widths
// are those of the faces that draw.
#include "platform/gui/print/PrintFonts.h"
#include "platform/gui/print/SurfacePainting.h"

#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

#include "platform/core/FontTable.h"

namespace ltc {
namespace {

// The table itself is tested with the core; here only that each family it
// names is installed and is the font a surface draws in, and that a name
// outside the table is asked for as it stands.
TEST(PrintFonts, TheTablesFamiliesAreInstalled) {
    QImage device(10, 10, QImage::Format_RGB32);
    for (const char* face : {"MonoG", "Times New Roman", "MS Sans Serif"}) {
        SCOPED_TRACE(face);
        const auto substitute = fontSubstitute(face);
        ASSERT_TRUE(substitute.has_value());
        EXPECT_EQ(printFontFamily(face), substitute->family);
        QFontInfo info(surfaceFont(FontState{face, 10, false, false, false}, &device, 96));
        // A family installed from two foundries is named with its foundry.
        EXPECT_EQ(info.family().section(QStringLiteral(" ["), 0, 0).toStdString(), substitute->family);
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
