// Blend modes, tint, opacity and the flash effect on known inputs.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "test_util.h"

namespace zk {
namespace {

using test::solid_image;
using test::sprite_of;

// One row of the blend table: a single source pixel drawn over a uniform background, and the exact
// bytes expected afterwards.
struct BlendCase {
    const char* name;
    BlendMode mode;
    Rgba dst;
    Rgba src;      // the sprite's pixel
    double alpha;  // the draw's opacity
    // Compared for equality with no tolerance, so it also pins down the rounding.
    Rgba want;
};

// Adds nothing to the base class; it only ties the BlendCase parameter to the TEST_P body.
class BlendModes : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendModes, OnePixelOverKnownBackground) {
    const BlendCase& c = GetParam();
    // Three pixels wide with the draw at x 1, which leaves a neighbour on each side to show a draw
    // that spills over.
    Surface target(3, 1);
    target.clear_rgba(c.dst);
    Renderer r(&target);
    r.set_blend(c.mode);
    Sprite spr = sprite_of({solid_image(1, 1, c.src)});
    // Unit scale, no turn and a white tint leave the blend mode and the opacity as the only
    // influences on the result.
    r.draw_sprite_ext(spr, 0, 1, 0, 1, 1, 0, kWhite, c.alpha);
    EXPECT_EQ(target.get_pixel(1, 0), c.want) << c.name;
    // The neighbours are untouched.
    EXPECT_EQ(target.get_pixel(0, 0), c.dst);
    EXPECT_EQ(target.get_pixel(2, 0), c.dst);
}

// Half over half: the alpha is 128 + 128 * 127 / 255, about 192, and the background's share of it
// is about 64. Red is then 255 * 128 / 192 = 170 and blue 255 * 64 / 192 = 85, because colour is
// stored unmultiplied and must be divided by the resulting alpha. Subtract scales the background,
// 100 * (1 - 128 / 255) = 50, whereas SubtractClamp takes the source away and stops at zero, 100 -
// 150 giving 0. Opacity weakens the source first, so Add at 0.5 gives 10 + 200 * 0.5 = 110.
INSTANTIATE_TEST_SUITE_P(Renderer, BlendModes,
                         ::testing::Values(BlendCase{"normal opaque",
                                                     BlendMode::Normal,
                                                     {10, 20, 30, 255},
                                                     {200, 100, 50, 255},
                                                     1,
                                                     {200, 100, 50, 255}},
                                           BlendCase{"normal half by opacity",
                                                     BlendMode::Normal,
                                                     {0, 0, 0, 255},
                                                     {200, 100, 50, 255},
                                                     0.5,
                                                     {100, 50, 25, 255}},
                                           BlendCase{"normal half by texel alpha",
                                                     BlendMode::Normal,
                                                     {100, 100, 100, 255},
                                                     {200, 0, 100, 128},
                                                     1,
                                                     {150, 50, 100, 255}},
                                           BlendCase{"normal onto clear keeps straight colour",
                                                     BlendMode::Normal,
                                                     {0, 0, 0, 0},
                                                     {200, 100, 50, 128},
                                                     1,
                                                     {200, 100, 50, 128}},
                                           BlendCase{"normal half over half",
                                                     BlendMode::Normal,
                                                     {0, 0, 255, 128},
                                                     {255, 0, 0, 128},
                                                     1,
                                                     {170, 0, 85, 192}},
                                           BlendCase{"add clamps",
                                                     BlendMode::Add,
                                                     {200, 100, 0, 255},
                                                     {100, 100, 100, 255},
                                                     1,
                                                     {255, 200, 100, 255}},
                                           BlendCase{"add scaled by opacity",
                                                     BlendMode::Add,
                                                     {10, 10, 10, 255},
                                                     {200, 100, 0, 255},
                                                     0.5,
                                                     {110, 60, 10, 255}},
                                           BlendCase{"subtract multiplies by the inverse",
                                                     BlendMode::Subtract,
                                                     {200, 100, 50, 255},
                                                     {255, 128, 0, 255},
                                                     1,
                                                     {0, 50, 50, 255}},
                                           BlendCase{"subtract at half opacity",
                                                     BlendMode::Subtract,
                                                     {200, 200, 200, 255},
                                                     {255, 255, 255, 255},
                                                     0.5,
                                                     {100, 100, 100, 255}},
                                           BlendCase{"subtract clamp takes away",
                                                     BlendMode::SubtractClamp,
                                                     {200, 100, 50, 255},
                                                     {100, 150, 25, 255},
                                                     1,
                                                     {100, 0, 25, 255}},
                                           BlendCase{"replace writes alpha too",
                                                     BlendMode::Replace,
                                                     {1, 2, 3, 255},
                                                     {9, 8, 7, 0},
                                                     1,
                                                     {9, 8, 7, 0}},
                                           BlendCase{"transparent texel leaves normal alone",
                                                     BlendMode::Normal,
                                                     {1, 2, 3, 255},
                                                     {255, 255, 255, 0},
                                                     1,
                                                     {1, 2, 3, 255}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so "add clamps" becomes "add_clamps".
                             // Two rows whose names differ only in punctuation would collide.
                             std::string n = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char& ch : n)
                                 if (!isalnum(uint8_t(ch))) ch = '_';
                             return n;
                         });

TEST(RendererBlend, TintMultipliesAndGlobalColourDrivesShapes) {
    Surface target(2, 1);
    target.clear(kBlack);
    Renderer r(&target);
    Sprite spr = sprite_of({solid_image(1, 1, {200, 100, 255, 255})});
    // Each channel is multiplied by the tint over 255: 200 * 128 / 255 = 100, 100 * 255 / 255 =
    // 100 and 255 * 0 = 0.
    r.draw_sprite_ext(spr, 0, 0, 0, 1, 1, 0, Colour(128, 255, 0), 1);
    EXPECT_EQ(target.get_pixel(0, 0), (Rgba{100, 100, 0, 255}));
    // Shapes take no colour argument; they use the renderer's current colour and alpha, which must
    // therefore be set before the draw.
    r.set_colour(Colour(10, 20, 30));
    r.set_alpha(1);
    r.draw_point(1, 0);
    EXPECT_EQ(target.get_pixel(1, 0), (Rgba{10, 20, 30, 255}));
}

TEST(RendererBlend, CustomFactorsInvertThePicture) {
    // The title overlay's trick: white drawn with (inverse destination, zero)
    // turns every pixel into its inverse.
    Surface target(1, 1);
    target.clear_rgba({10, 100, 250, 255});
    Renderer r(&target);
    // The first pair weighs source and destination colour, the second pair their alpha. White
    // times (255 - destination) plus nothing gives 245, 155 and 5 from 10, 100 and 250, while the
    // alpha pair (zero, one) keeps the target's 255.
    r.set_blend_factors(BlendFactor::InvDestColour, BlendFactor::Zero, BlendFactor::Zero,
                        BlendFactor::One);
    r.set_colour(kWhite);
    // Both corners are inclusive, so a rectangle from (0, 0) to (0, 0) covers one pixel.
    r.draw_rectangle(0, 0, 0, 0, false);
    EXPECT_EQ(target.get_pixel(0, 0), (Rgba{245, 155, 5, 255}));
    // (src alpha, inverse src alpha) is ordinary blending on an opaque target.
    r.set_blend_factors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::Zero,
                        BlendFactor::One);
    // Continues from the inverted pixel, so the order of the two halves matters. Black at half
    // opacity adds nothing and halves what is there: 245, 155 and 5 are expected as 122, 77 and 2,
    // not rounded up, which makes this sensitive to any change in rounding.
    r.set_alpha(0.5);
    r.set_colour(kBlack);
    r.draw_rectangle(0, 0, 0, 0, false);
    EXPECT_EQ(target.get_pixel(0, 0), (Rgba{122, 77, 2, 255}));
}

TEST(RendererBlend, RoomLightDarkensByTheMap) {
    // The room light: ambient map inverted, then drawn with subtractive
    // blending, leaves room x map.
    Surface room(2, 1), map(2, 1);
    room.clear_rgba({200, 200, 200, 255});
    map.set_pixel(0, 0, {128, 255, 64, 255});
    map.set_pixel(1, 0, {255, 255, 255, 255});
    // Changes the map in place, so it must run exactly once before the draw; a second call would
    // restore the original map and turn light into dark.
    map.invert_rgb();
    Renderer r(&room);
    r.set_blend(BlendMode::Subtract);
    r.draw_surface(map, 0, 0);
    // The inverted map holds 127, 0 and 191, so subtracting leaves 200 * 128 / 255 = 100, 200 *
    // 255 / 255 = 200 and 200 * 64 / 255 = 50.
    EXPECT_EQ(room.get_pixel(0, 0), (Rgba{100, 200, 50, 255}));
    // White in the map inverts to black, which subtracts nothing, so a fully lit pixel keeps its
    // colour.
    EXPECT_EQ(room.get_pixel(1, 0), (Rgba{200, 200, 200, 255}));
}

TEST(RendererBlend, FlashMixesTowardWhiteAndKeepsTransparency) {
    Image img = solid_image(2, 1, {40, 80, 120, 255});
    img.at(1, 0)[3] = 0;  // a transparent pixel must stay transparent when flashed
    Sprite spr = sprite_of({img});
    // Declared outside the loop because each renderer is handed its address, so it has to outlive
    // them all.
    Shader flash = Shader::flash();
    struct Case {
        double amount;
        Rgba want;
    } cases[] = {{0, {40, 80, 120, 255}}, {1, {255, 255, 255, 255}}, {0.5, {148, 168, 188, 255}}};
    // Each amount gets its own target and renderer, so no state carries over from the previous
    // one. At 0.5 red is 40 + (255 - 40) * 0.5 = 147.5, expected as 148.
    for (const Case& c : cases) {
        Surface target(2, 1);
        target.clear_rgba({0, 0, 0, 255});
        Renderer r(&target);
        r.set_shader(&flash);
        // With the flash effect set, the opacity argument carries the flash amount instead. That
        // is why amount 0 still draws the sprite in full in its own colours rather than hiding it.
        r.draw_sprite_ext(spr, 0, 0, 0, 1, 1, 0, kWhite, c.amount);
        EXPECT_EQ(target.get_pixel(0, 0), c.want) << "amount " << c.amount;
        EXPECT_EQ(target.get_pixel(1, 0), (Rgba{0, 0, 0, 255})) << "amount " << c.amount;
        // Turned draws take the same path through the effect.
        target.clear_rgba({0, 0, 0, 255});
        // A quarter turn about (0, 1) swings the sprite upwards, so its opaque first pixel lands
        // on (0, 0) and the transparent one falls above the target.
        r.draw_sprite_ext(spr, 0, 0, 1, 1, 1, 90, kWhite, c.amount);
        EXPECT_EQ(target.get_pixel(0, 0), c.want) << "turned, amount " << c.amount;
    }
}

}  // namespace
}  // namespace zk
