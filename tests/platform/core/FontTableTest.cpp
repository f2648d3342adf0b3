// The font names of the windows and printouts and the families that draw them.
#include <gtest/gtest.h>

#include "platform/core/FontTable.h"

using namespace ltc;

TEST(FontTable, FacesMapToInstalledFamilies) {
    struct Case {
        const char* face;
        const char* family;  // nullptr: outside the table
        bool fixed;
    };
    const Case cases[] = {
        {"MonoG", "DejaVu Sans Mono", true},
        {"Mono2", "DejaVu Sans Mono", true},
        {"SVGC", "DejaVu Sans Mono", true},
        {"Times New Roman", "Liberation Serif", false},
        {"MS Sans Serif", "Nimbus Sans Narrow", false},
        {"CB2", "Nimbus Sans Narrow", false},
        {"CB8", "Nimbus Sans Narrow", false},
        {"CB10", "DejaVu Sans", false},
        {"cb11", "Liberation Sans", false},
        {"Thin", "Nimbus Sans Narrow", false},
        {"Thin1", "DejaVu Sans", false},
        {"Temp Installer Font", "DejaVu Sans", false},
        // Case and blanks around the name do not matter; blanks inside do.
        {"svgc", "DejaVu Sans Mono", true},
        {"TIMES NEW ROMAN", "Liberation Serif", false},
        {"CB11", "Liberation Sans", false},
        {"  MonoG  ", "DejaVu Sans Mono", true},
        {" thin1", "DejaVu Sans", false},
        {"TimesNew Roman", nullptr, false},
        // Near names are other fonts.
        {"Thin2", nullptr, false},
        {"Mono", nullptr, false},
        {"MonoG2", nullptr, false},
        {"Liberation Sans", nullptr, false},
        {"", nullptr, false},
        {"   ", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.face + "'");
        const auto s = fontSubstitute(c.face);
        if (!c.family) {
            EXPECT_FALSE(s.has_value());
            continue;
        }
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->family, c.family);
        EXPECT_EQ(s->fixedPitch, c.fixed);
        // The grids' family is the one the fixed-pitch faces draw in.
        EXPECT_EQ(s->family == kFixedPitchFamily, c.fixed);
    }
}
