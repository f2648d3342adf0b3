#pragma once
// The suite's one colour: red, green and blue, 0-255 each. The windows, the
// grids and the printouts all write colours as the colour value &HBBGGRR
// (red in the low byte, so 255 is red and 16448210 is 210, 250, 250);
// fromVb and vb convert between the two.
#include <cstdint>

namespace ltc {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    static constexpr Rgb fromVb(uint32_t value) {
        return Rgb{int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
    }
    constexpr uint32_t vb() const {
        return uint32_t(red & 255) | (uint32_t(green & 255) << 8) | (uint32_t(blue & 255) << 16);
    }
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb vbRGB(int r, int g, int b) { return Rgb{r & 255, g & 255, b & 255}; }
inline constexpr Rgb vbBlack{0, 0, 0};
inline constexpr Rgb vbRed{255, 0, 0};
inline constexpr Rgb vbWhite{255, 255, 255};

}  // namespace ltc
