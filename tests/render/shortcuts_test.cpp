// The short ways the rasteriser takes must leave the bytes of the long way:
// smooth sampling of a one-colour light (alpha mixed alone), the rows of an
// unturned scaled picture or of a one-way shade that repeat the row before,
// and pictures drawn row by row as they are made (Renderer::draw_rows).
// Each is checked against the same drawing done without the shortcut: an
// unprepared copy of the sprite, one clipped row at a time, or the picture
// made whole and drawn as a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/blend_rows.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/rng.h"
#include "test_util.h"

namespace zk {
namespace {

// A soft disc in one colour, like the room light's sprLight; the clear
// pixels carry stray colours that no sampling may show.
Image one_colour_light(int w, int h, Rgba colour) {
    // For the middle patch the sides should be at least 6: below 4 its loops start at a negative
    // row or column, and at 4 or 5 its corners fall on clear pixels whose stray colours would then
    // become opaque.
    Image img(w, h);
    // Seeding from the size makes the stray colours the same on each run: 32 x 32 seeds with 256.
    Rng rng(uint64_t(w * 7 + h));
    // The radius is half the shorter side, so on an oblong picture the disc stays round and the
    // ends beyond it are clear.
    const double cx = w * 0.5, cy = h * 0.5, r = std::min(w, h) * 0.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            // Distances run from pixel centres, in units of the radius, so 1 is the rim. On a side
            // of 32, pixel (16, 16) lies hypot(0.5, 0.5) / 16, about 0.044, from the middle.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            // The test on d comes first because pow of a negative base with the power 1.4 gives
            // NaN. Even next to the centre the curve stops short of opaque: d = 0.044 gives 239,
            // which is why the middle is set to 255 by hand afterwards.
            const int a = d >= 1 ? 0 : int(std::lround(255 * std::pow(1 - d, 1.4)));
            // The rounded alpha is tested, not d: at d = 0.99 the pixel is inside the rim, but 255
            // * 0.01^1.4 is about 0.4 and rounds to 0, so it counts as clear and gets a stray
            // colour too.
            if (a == 0) {
                p[0] = uint8_t(rng.random(256)), p[1] = uint8_t(rng.random(256));
                p[2] = uint8_t(rng.random(256)), p[3] = 0;
                continue;
            }
            // The alpha of the colour passed in is not used; the falloff alone decides it.
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = uint8_t(a);
        }
    // An opaque middle too, where the four texels' alpha is 255.
    for (int y = h / 2 - 2; y < h / 2 + 2; ++y)
        for (int x = w / 2 - 2; x < w / 2 + 2; ++x)
            img.at(x, y)[3] = 255;
    // The middle patch changed alpha only, so those pixels keep the light's colour and the picture
    // still has one colour wherever it is not clear.
    return img;
}

// The generator is the caller's and moves on with each byte, so two calls in a row give different
// pictures. Alpha bytes are drawn even when they are then overwritten with 255, which leaves the
// generator in the same state whether opaque is set or not.
Image random_background(int w, int h, bool opaque, Rng& rng) {
    Image img(w, h);
    for (size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = uint8_t(rng.random(256));
    if (opaque)
        for (size_t i = 3; i < img.rgba.size(); i += 4)
            img.rgba[i] = 255;
    return img;
}

// [SECTION] One-colour lights

struct LightCase {
    // Serves both as the test's name suffix and in the failure message. GoogleTest wants it unique
    // within the suite and made of letters, digits and underscores.
    const char* name;
    BlendMode mode;
    double xscale, yscale, angle;
    Colour tint;
    double alpha;
    bool flash = false;
    // False gives a background whose alpha is random as well, so the blend of the target's own
    // alpha is compared too.
    bool opaque_target = true;
};

// Holds no state of its own; it only ties the LightCase parameter to the tests.
class OneColourLights : public ::testing::TestWithParam<LightCase> {};

// Draws the same light through two renderers that differ only in whether the sprite's runs match
// its frames, and asks for equal bytes after each draw.
TEST_P(OneColourLights, SampleSmoothlyAsEveryOtherPicture) {
    const LightCase& c = GetParam();
    Sprite prepared = test::sprite_of({one_colour_light(32, 32, {255, 255, 255, 255})}, 16, 16);
    prepare_sprite(prepared);
    // Without this check a light that was not recognised would take the long way on both sides,
    // and the comparison would pass while testing nothing.
    ASSERT_TRUE(prepared.runs[0].one_colour) << "the light is not seen as one colour";
    Sprite plain = prepared;  // its runs do not match its frames: the long way
    // The other half of that guard: if the copy's runs did match, both sides would take the
    // shortcut and agree even when it is wrong.
    ASSERT_FALSE(plain.runs[0].matches(plain.frames[0]));
    Rng rng(17);
    Surface a, b;
    const Image back = random_background(72, 90, c.opaque_target, rng);
    // Both surfaces must start from the same bytes, since the draws blend with what is already
    // there.
    a.assign(back), b.assign(back);
    Renderer ra(&a), rb(&b);
    Shader flash = Shader::flash();
    // Every setting goes to both renderers here, so that the sprite is the only difference left
    // between them.
    for (Renderer* r : {&ra, &rb}) {
        r->set_blend(c.mode);
        r->set_bilinear(true);
        if (c.flash) r->set_shader(&flash);
    }
    // The draws pile up on the same two surfaces, so later ones also blend over the results of
    // earlier ones, not just over the first background.
    for (int k = 0; k < 40; ++k) {
        // About -14 to 86 on a target 72 wide, and below about -14 to 106 on one 90 high, so some
        // draws are cut by an edge or miss altogether. The thousandths vary the weights of the
        // smooth sampling.
        const double x = rng.random(100) - 14 + rng.random(1000) / 1000.0;
        const double y = rng.random(120) - 14 + rng.random(1000) / 1000.0;
        ra.draw_sprite_ext(prepared, 0, x, y, c.xscale, c.yscale, c.angle, c.tint, c.alpha);
        rb.draw_sprite_ext(plain, 0, x, y, c.xscale, c.yscale, c.angle, c.tint, c.alpha);
        // An ASSERT, not an EXPECT: once the surfaces differ, each later draw would most likely
        // fail as well. Stopping here names the first draw that went wrong.
        ASSERT_EQ(image_hash(a.image()), image_hash(b.image())) << c.name << " draw " << k;
    }
}

// The two trailing flags are flash, then opaque_target, so "false, false" means no flash on a
// target with random alpha. The scales both shrink and stretch the 32-pixel light: 0.625 makes it
// 20 pixels wide, and the turned beam is 70.4 by 12.8 before its rotation.
INSTANTIATE_TEST_SUITE_P(
    Renderer, OneColourLights,
    ::testing::Values(
        LightCase{"missile_in_the_map", BlendMode::Add, 0.625, 0.625, 0, Colour::hex(0xB0B0B0), 1},
        LightCase{"faded_missile", BlendMode::Add, 0.625, 0.625, 0, Colour::hex(0xB0B0B0), 0.4},
        LightCase{"hero_in_the_map", BlendMode::Add, 1, 1, 0, Colour::hex(0x808080), 1},
        LightCase{"white_enemy_light", BlendMode::Add, 1.5, 1.5, 0, kWhite, 1},
        LightCase{"mirrored", BlendMode::Add, -1.25, 0.75, 0, Colour::hex(0xFF9090), 1},
        LightCase{"beam_turned", BlendMode::Add, 2.2, 0.4, 33, Colour::hex(0xFF4040), 0.8},
        LightCase{"quarter_turn", BlendMode::Add, 1.5, 1.5, 90, Colour::hex(0x6090C0), 1},
        LightCase{"normal_on_a_clear_target", BlendMode::Normal, 0.7, 0.9, 10,
                  Colour::hex(0x20BB20), 0.9, false, false},
        LightCase{"subtract", BlendMode::Subtract, 1.3, 1.3, 0, Colour::hex(0x804080), 1},
        LightCase{"replace_keeps_clear_texels_black", BlendMode::Replace, 0.8, 0.8, 0, kWhite, 1,
                  false, false},
        LightCase{"replace_turned", BlendMode::Replace, 0.8, 1.1, 21, Colour::hex(0x102840), 0.7,
                  false, false},
        LightCase{"flashed", BlendMode::Add, 0.625, 0.625, 0, Colour::hex(0xB0B0B0), 0.5, true},
        LightCase{"flashed_turned_replace", BlendMode::Replace, 1.1, 0.9, 45, kWhite, 0.6, true,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the detection itself, from both sides: stray colours under clear pixels must not spoil
// it, while one visible pixel that differs must.
TEST(OneColourLights, APictureOfTwoColoursIsNotOne) {
    Image img = one_colour_light(16, 16, {200, 100, 50, 255});
    Sprite one = test::sprite_of({img});
    prepare_sprite(one);
    // The corners of this picture hold random colours at alpha 0, so a true result shows that
    // clear pixels are left out of the comparison.
    EXPECT_TRUE(one.runs[0].one_colour);
    EXPECT_EQ(one.runs[0].colour[0], 200);
    EXPECT_EQ(one.runs[0].colour[2], 50);
    // The pixel has to be a visible one for the change to count: its centre is 4.53 from the
    // middle, d is 0.57 and its alpha 79. Green goes from 100 to 101, the smallest step there is.
    img.at(8, 3)[1] = 101;  // one drawn pixel off by a step
    Sprite two = test::sprite_of({img});
    prepare_sprite(two);
    EXPECT_FALSE(two.runs[0].one_colour);
}

// [SECTION] Rows that repeat

// The same drawing, once whole and once one clipped row at a time (no row
// can then take the one before it).
template <class Draw>
void expect_row_by_row_same(const char* name, BlendMode mode, bool opaque, Draw draw) {
    // A fixed seed gives each case the same background for the same opaque flag, so a failure can
    // be repeated.
    Rng rng(5);
    Surface a, b;
    const Image back = random_background(120, 100, opaque, rng);
    a.assign(back), b.assign(back);
    Renderer ra(&a), rb(&b);
    // Only the blend mode is set here. Any other state has to be set by the draw callback itself,
    // and it must not touch the clip, which the loop below relies on.
    ra.set_blend(mode), rb.set_blend(mode);
    draw(ra);
    // The callback runs once on the first surface and 100 times on the second, so it must draw the
    // same thing each time. The clips do not overlap, so every row is still blended just once; a
    // second blend would change translucent and added pixels.
    for (int y = 0; y < b.height(); ++y) {
        rb.set_clip({0, y, b.width(), 1});
        draw(rb);
    }
    // Comparing after the last row covers the whole surface, including the pixels that the draw
    // should have left alone.
    EXPECT_EQ(image_hash(a.image()), image_hash(b.image())) << name;
}

// There is no angle here because a source row repeats along target rows only while the picture is
// unturned.
struct ScaledCase {
    const char* name;
    BlendMode mode;
    double xscale, yscale;
    Colour tint;
    double alpha;
    double x, y;
};

// Carries the ScaledCase parameter and nothing else.
class ScaledPictures : public ::testing::TestWithParam<ScaledCase> {};

// Stretching makes several target rows sample one source row. At a scale of 4, each of the 21
// source rows covers 4 target rows; at 3.05 they cover 64.05 rows together, so most cover 3 and
// now and then one covers 4, and a repeat must stop at the right row.
TEST_P(ScaledPictures, RowsFromOneSourceRowAreTheSameRow) {
    const ScaledCase& c = GetParam();
    Rng rng(3);
    // The picture's alpha is random, so a row mixes translucent pixels of many strengths.
    Sprite spr = test::sprite_of({random_background(24, 21, false, rng)}, 12, 10);
    // Both drawings use this same prepared sprite, so here the clip is the only difference, unlike
    // in the light tests.
    prepare_sprite(spr);
    expect_row_by_row_same(c.name, c.mode, true, [&](Renderer& r) {
        r.draw_sprite_ext(spr, 0, c.x, c.y, c.xscale, c.yscale, 0, c.tint, c.alpha);
    });
}

// Negative scales mirror the picture, and a negative yscale walks the source rows backwards. At a
// scale of 5 the picture is 120 x 105, taller than the target, so its first visible row is not its
// first source row.
INSTANTIATE_TEST_SUITE_P(
    Renderer, ScaledPictures,
    ::testing::Values(
        ScaledCase{"enemy_glow", BlendMode::Add, 4, 4, Colour::hex(0x400000), 1, 60.5, 50.25},
        ScaledCase{"torch_glow", BlendMode::Add, 3.05, 3.05, Colour::hex(0x281400), 0.95, 40.3,
                   47.7},
        ScaledCase{"untinted", BlendMode::Add, 2.5, 3, kWhite, 1, 61, 49},
        ScaledCase{"mirrored", BlendMode::Normal, -4, 2, kWhite, 1, 70.2, 52.6},
        ScaledCase{"upside_down_tinted", BlendMode::Normal, 2, -3, Colour::hex(0x80FF40), 0.5, 50,
                   55.5},
        ScaledCase{"off_the_top_left", BlendMode::Add, 5, 5, Colour::hex(0x2060CF), 0.3, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShadeCase {
    const char* name;
    BlendMode mode;
    // Clockwise from the top left, the order in which CornerColours is filled below. The test
    // takes the opacity from tl alone, so all four alphas of a case should be equal.
    Rgba tl, tr, br, bl;
    // On the 120 x 100 target, 119 and 99 are the last column and row.
    double x1, y1, x2, y2;
};

// Carries the ShadeCase parameter and nothing else.
class Shades : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(Shades, RowsOfOneColourOrOfTheSameColoursAreFilledOnce) {
    const ShadeCase& c = GetParam();
    // Drops the alpha, which goes to the renderer through set_alpha instead.
    auto col = [](Rgba p) { return Colour(p.r, p.g, p.b); };
    // The corners' opacities are the draw's; one opacity for all keeps
    // make_corners' uniform alpha.
    const CornerColours cc{{col(c.tl), col(c.tr), col(c.br), col(c.bl)}};
    // Cases with full opacity get an opaque background, the others one with random alpha.
    expect_row_by_row_same(c.name, c.mode, c.tl.a == 255, [&](Renderer& r) {
        // An alpha of 140 becomes about 0.549. Setting it again on each of the row passes is
        // harmless, because it replaces the value and does not multiply it.
        r.set_alpha(c.tl.a / 255.0);
        r.draw_rectangle_colour(c.x1, c.y1, c.x2, c.y2, cc, false);
    });
}

// Equal colours along the top and along the bottom make each row one colour; equal colours down
// each side make all rows alike. four_corners has neither, so its rows must not be taken from one
// another. The cases that start at -5 or -20 begin off the target, so the shade has to be right at
// the edge and not restart there.
INSTANTIATE_TEST_SUITE_P(Renderer, Shades,
                         ::testing::Values(ShadeCase{"top_to_bottom",
                                                     BlendMode::Normal,
                                                     {40, 60, 110, 255},
                                                     {40, 60, 110, 255},
                                                     {70, 40, 90, 255},
                                                     {70, 40, 90, 255},
                                                     0,
                                                     0,
                                                     119,
                                                     99},
                                           ShadeCase{"top_to_bottom_translucent",
                                                     BlendMode::Normal,
                                                     {40, 60, 110, 140},
                                                     {40, 60, 110, 140},
                                                     {70, 40, 90, 140},
                                                     {70, 40, 90, 140},
                                                     10,
                                                     7,
                                                     101,
                                                     88},
                                           ShadeCase{"top_to_bottom_added",
                                                     BlendMode::Add,
                                                     {10, 0, 30, 255},
                                                     {10, 0, 30, 255},
                                                     {0, 90, 20, 255},
                                                     {0, 90, 20, 255},
                                                     -5,
                                                     -3,
                                                     130,
                                                     60},
                                           ShadeCase{"left_to_right",
                                                     BlendMode::Normal,
                                                     {200, 10, 10, 255},
                                                     {10, 200, 10, 255},
                                                     {10, 200, 10, 255},
                                                     {200, 10, 10, 255},
                                                     3,
                                                     2,
                                                     110,
                                                     97},
                                           ShadeCase{"left_to_right_off_the_edge",
                                                     BlendMode::Add,
                                                     {50, 10, 10, 200},
                                                     {10, 80, 10, 200},
                                                     {10, 80, 10, 200},
                                                     {50, 10, 10, 200},
                                                     -20,
                                                     30,
                                                     140,
                                                     50},
                                           ShadeCase{"four_corners",
                                                     BlendMode::Normal,
                                                     {200, 10, 10, 255},
                                                     {10, 200, 10, 255},
                                                     {10, 10, 200, 255},
                                                     {90, 90, 90, 255},
                                                     0,
                                                     0,
                                                     119,
                                                     99},
                                           ShadeCase{"one_row",
                                                     BlendMode::Normal,
                                                     {200, 10, 10, 255},
                                                     {200, 10, 10, 255},
                                                     {10, 10, 200, 255},
                                                     {10, 10, 200, 255},
                                                     5,
                                                     40,
                                                     100,
                                                     40}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Pictures made row by row

struct RowsCase {
    // Used for the test's name suffix and for the failure message, as in the other case tables.
    const char* name;
    BlendMode mode;
    // The position before the camera is taken off: with the camera at (3.25, 1.75), the case at
    // 3.25, 1.75 lands exactly on the target's corner.
    double x, y;
    bool clipped = false;
    bool opaque_target = true;
    // Turns on smooth sampling, which suits a plain copy of rows only where the picture lands on
    // whole pixels.
    bool smooth = false;
};

// Carries the RowsCase parameter; the plain TEST further down uses the same suite name with a
// fixture of its own kind.
class RowsAsTheyAreMade : public ::testing::TestWithParam<RowsCase> {};

// The context handed through draw_rows to rows_of. It borrows the image, which must outlive the
// draw.
struct Picture {
    const Image* img;
    int calls = 0;
};
// Stands in for code that makes a picture as it is drawn: it supplies n pixels of one row,
// starting at column first. It checks no bounds, so the renderer must ask only for spans inside
// the picture.
void rows_of(void* context, int row, int first, int n, uint8_t* out) {
    Picture& p = *static_cast<Picture*>(context);
    // Counts requests, not whole rows, so a row fetched in two pieces would count twice and show
    // up in the tests' limits.
    ++p.calls;
    // Four bytes a pixel; the copy relies on the pixels of a row lying next to each other in the
    // image.
    std::memcpy(out, p.img->at(first, row), size_t(n) * 4);
}

// One renderer asks for the rows one at a time through rows_of, the other draws the finished
// surface; the targets must end up equal.
TEST_P(RowsAsTheyAreMade, DrawWhatTheWholePictureWouldDraw) {
    const RowsCase& c = GetParam();
    Rng rng(11);
    Surface picture;
    // The picture is opaque even where the target is not.
    picture.assign(random_background(50, 40, true, rng));
    Surface a, b;
    const Image back = random_background(80, 60, c.opaque_target, rng);
    a.assign(back), b.assign(back);
    Renderer ra(&a), rb(&b);
    for (Renderer* r : {&ra, &rb}) {
        r->set_blend(c.mode);
        r->set_bilinear(c.smooth);
        r->set_camera(3.25, 1.75);  // the base target's camera applies to both
        // Leaves columns 9 to 58 and rows 4 to 44. The clipped case at (10, 20) lands at (6.75,
        // 18.25), so it loses columns on the left and rows at the bottom.
        if (c.clipped) r->set_clip({9, 4, 50, 41});
    }
    Picture p{&picture.image()};
    // True means that the draw was dealt with, not that pixels changed: the case at x = 500 lies
    // wholly off the target and must still return true.
    ASSERT_TRUE(ra.draw_rows(50, 40, c.x, c.y, &rows_of, &p));
    rb.draw_surface(picture, c.x, c.y);
    EXPECT_EQ(image_hash(a.image()), image_hash(b.image())) << c.name;
    // The picture has 40 rows, so 40 is one request for each. Fewer is fine, since rows cut off by
    // the clip or the target need not be made.
    EXPECT_LE(p.calls, 40) << "a row made more than once";
}

// The trailing flags are clipped, opaque_target and smooth, in that order. subtract_moved_and_cut
// lands at (37.25, -12): its first 12 rows are above the target and its right side runs past
// column 79.
INSTANTIATE_TEST_SUITE_P(
    Renderer, RowsAsTheyAreMade,
    ::testing::Values(RowsCase{"subtract", BlendMode::Subtract, 3.25, 1.75},
                      RowsCase{"subtract_moved_and_cut", BlendMode::Subtract, 40.5, -10.25},
                      RowsCase{"subtract_clipped", BlendMode::Subtract, 10, 20, true},
                      RowsCase{"normal_clear_target", BlendMode::Normal, 5, 5, false, false},
                      RowsCase{"add", BlendMode::Add, -20.5, 30.5},
                      RowsCase{"subtract_clamp", BlendMode::SubtractClamp, 0, 0, true},
                      RowsCase{"smooth_at_whole_pixels", BlendMode::Subtract, 3.25, 1.75, false,
                               true, true},
                      RowsCase{"outside", BlendMode::Subtract, 500, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusals: for each setting draw_rows must return false, leave the target alone and ask for
// no row, so that a caller can fall back on drawing the whole picture without anything being drawn
// twice.
TEST(RowsAsTheyAreMade, AreLeftToTheWholePictureWhereTheDrawIsNoCopyOfRows) {
    Surface target(40, 40);
    Rng rng(2);
    const Image img = random_background(10, 10, true, rng);
    Picture p{&img};
    struct Setting {
        const char* name;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*apply)(Renderer&);
    };
    const Setting settings[] = {{"turned", [](Renderer& q) { q.transform_add_rotation(10); }},
                                {"scaled", [](Renderer& q) { q.transform_add_scaling(2, 2); }},
                                {"smooth_at_a_fraction",
                                 [](Renderer& q) {
                                     // Smooth sampling alone is not the reason to refuse, as
                                     // smooth_at_whole_pixels is accepted. The camera at 0.5 puts
                                     // the picture at 3.5, where each target pixel would mix two
                                     // source columns.
                                     q.set_bilinear(true);
                                     q.set_camera(0.5, 0);
                                 }},
                                {"faded", [](Renderer& q) { q.set_alpha(0.5); }},
                                {"replace", [](Renderer& q) { q.set_blend(BlendMode::Replace); }},
                                {"shaded", [](Renderer& q) {
                                     // The renderer is given a pointer and uses it after this
                                     // lambda has returned, so the shader must outlive the call; a
                                     // plain local would leave the pointer dangling.
                                     static const Shader wave = Shader::wave();
                                     q.set_shader(&wave);
                                 }}};
    for (const Setting& s : settings) {
        // A new renderer for each setting keeps the settings from adding up, so each refusal has a
        // single cause.
        Renderer q(&target);
        // Subtract is a mode that draw_rows accepts in the cases above, so the refusal comes from
        // the setting. It is set before apply so that "replace" can override it.
        q.set_blend(BlendMode::Subtract);
        s.apply(q);
        // Taken anew on each pass, so the check does not depend on what the target held at first.
        const uint64_t before = image_hash(target.image());
        EXPECT_FALSE(q.draw_rows(10, 10, 4, 4, &rows_of, &p)) << s.name;
        EXPECT_EQ(image_hash(target.image()), before) << s.name << ": drew something";
    }
    // The count runs over all the settings: the decision to refuse has to come before the first
    // row is requested.
    EXPECT_EQ(p.calls, 0);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// [SECTION] Row kernels

// Every kernel level the processor has: 0 plain loops, 1 SSE2, 2 AVX2.
std::vector<int> kernel_levels() {
    // The level is shared state outside any renderer, so probing it must put it back.
    const int saved = detail::runs_kernel_level();
    std::vector<int> levels;
    for (int level = 0; level <= 2; ++level) {
        detail::set_runs_kernel_level(level);
        // Reading the level back is the probe: one that the processor cannot run does not stay as
        // set, and is left out of the list.
        if (detail::runs_kernel_level() == level) levels.push_back(level);
    }
    detail::set_runs_kernel_level(saved);
#if defined(__SSE2__)
    // Level 0 and level 1 make two. Without this check, a build whose SSE2 kernels were switched
    // off would compare the plain loops with themselves and pass.
    EXPECT_GE(levels.size(), 2u) << "the SSE2 kernels are not in use";
#endif
    return levels;
}

// Source rows with runs of opaque, clear and mixed pixels, so that the
// kernels' groups of four meet each kind whole and mixed.
Image kernel_source(int w, Rng& rng) {
    // One row is enough, as the kernels work along a row.
    Image img(w, 1);
    for (int x = 0; x < w; ++x) {
        uint8_t* p = img.at(x, 0);
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(rng.random(256));
        // Runs of eight pixels: 0 to 7 opaque, 8 to 15 clear, 16 to 23 of random alpha, then
        // opaque again from 24. Each run holds two whole groups of four.
        const int run = (x / 8) % 3;
        p[3] = run == 0 ? 255 : run == 1 ? 0 : uint8_t(rng.random(256));
    }
    return img;
}

// For each level, mode and kind of background, blends a row in one call and again pixel by pixel
// with the plain loops, and wants the same bytes.
TEST(RowKernels, BlendFourAtATimeAsOneByOne) {
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Subtract,
                               BlendMode::SubtractClamp, BlendMode::Replace};
    const BlendFactor factors[4] = {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha,
                                    BlendFactor::One, BlendFactor::InvSrcAlpha};
    Rng rng(23);
    for (int level : kernel_levels())
        for (BlendMode mode : modes)
            for (bool opaque : {true, false}) {
                // 203 is 50 groups of four and 3 pixels over, so the kernels also have to finish a
                // row that is not a multiple of their width.
                const Image src = kernel_source(203, rng);
                const Image back = random_background(203, 1, opaque, rng);
                Image whole = back, single = back;
                // Set again on every pass, because the reference below drops the level to 0.
                detail::set_runs_kernel_level(level);
                detail::blend_row(mode, factors, whole.at(0, 0), src.at(0, 0), 203);
                detail::set_runs_kernel_level(0);
                // One pixel per call leaves no group to form, so each result depends on that pixel
                // alone.
                for (int x = 0; x < 203; ++x)
                    detail::blend_row(mode, factors, single.at(x, 0), src.at(x, 0), 1);
                EXPECT_EQ(whole.rgba, single.rgba)
                    << "level " << level << " mode " << int(mode) << " opaque " << opaque;
            }
    // The last reference pass left the plain loops in force; without this, later tests in the same
    // run would use them as well.
    detail::set_runs_kernel_level(2);  // the best the processor has
}

// Compares one long call with calls of a single byte, which are too short for any group of
// sixteen, so the level need not be lowered for the reference.
TEST(RowKernels, MixSixteenBytesAtATimeAsOneByOne) {
    Rng rng(31);
    // 77 pixels are 308 bytes: 19 groups of sixteen and 4 bytes left for the tail.
    const Image a = random_background(77, 1, false, rng), b = random_background(77, 1, false, rng);
    // The weights include both ends, 0 and 256. The latter does not fit in a byte, so a kernel
    // that narrowed its weight to eight bits would treat it as 0 and fail here.
    for (int level : kernel_levels())
        for (int w : {0, 1, 32, 100, 160, 255, 256}) {
            std::vector<uint8_t> whole(a.rgba.size()), single(a.rgba.size());
            detail::set_runs_kernel_level(level);
            mix_rows(whole.data(), a.rgba.data(), b.rgba.data(), w, whole.size());
            for (size_t i = 0; i < single.size(); ++i)
                mix_rows(&single[i], &a.rgba[i], &b.rgba[i], w, 1);
            EXPECT_EQ(whole, single) << "level " << level << " weight " << w;
        }
    detail::set_runs_kernel_level(2);
}

// Clears surfaces of different sizes, from a single pixel to 288 x 360, and counts the pixels that
// have exactly the colour asked for.
TEST(RowKernels, AClearedSurfaceIsThatColourEverywhere) {
    for (const PixelRect size :
         {PixelRect{0, 0, 1, 1}, PixelRect{0, 0, 288, 360}, PixelRect{0, 0, 7, 3}}) {
        // Only w and h of the PixelRect are used; it serves as a pair of sizes.
        Surface s(size.w, size.h);
        s.clear_rgba({12, 34, 56, 255});
        // The surface has to know that it is opaque from the clear alone, since its alpha was 255
        // and nothing has been drawn since.
        EXPECT_TRUE(s.known_opaque());
        EXPECT_EQ(test::count_pixels(s,
                                     [](Rgba p) {
                                         return p == Rgba{12, 34, 56, 255};
                                     }),
                  size.w * size.h);
    }
}

}  // namespace
}  // namespace zk
