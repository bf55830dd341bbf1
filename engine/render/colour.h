#pragma once
// Colours as the game writes them: red, green and blue on 0..255, with the
// opacity kept apart (draw calls take it as a 0..1 real).
#include <cstdint>

namespace zk {

struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Colour() = default;
    constexpr Colour(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    // 0xRRGGBB, the way the art notes give colours (#3060FF).
    static constexpr Colour hex(uint32_t rrggbb) {
        return Colour(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb));
    }
    // A grey of the given level, 0 black .. 1 white.
    static Colour grey(double level);
    constexpr bool operator==(const Colour&) const = default;
};

// One pixel of a surface or image: straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 255, 0};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kYellow{255, 255, 0};
inline constexpr Colour kMagenta{255, 0, 255};
inline constexpr Colour kGrey{128, 128, 128};

// Hue, saturation and value all on 0..255 scales (the room light's ambient
// colour is given that way); out-of-range values are clamped, hue wraps.
Colour colour_hsv(double hue, double saturation, double value);

// a + (b - a) * t per channel, t clamped to 0..1, rounded.
Colour colour_merge(Colour a, Colour b, double t);

}  // namespace zk
