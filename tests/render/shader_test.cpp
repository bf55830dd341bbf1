// The wave and magic effects: parameters by handle, what they leave alone
// and what they change.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "test_util.h"

namespace zk {
namespace {

// A picture with detail everywhere, so that any shift of sampling shows.
Image stripes(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t((x * 37) & 255), p[1] = uint8_t((y * 53) & 255);
            p[2] = uint8_t(((x + y) * 11) & 255), p[3] = 255;
        }
    return img;
}

uint64_t draw_with(const Shader* shader, const Image& img, double x = 0, double y = 0) {
    Surface target(img.w + 8, img.h + 8);
    target.clear(kBlack);
    Renderer r(&target);
    r.set_shader(shader);
    r.draw_image(img, 0, 0, img.w, img.h, Affine::translation(4 + x, 4 + y), CornerColours{}, 1);
    return image_hash(target.image());
}

TEST(Shaders, HandlesAreLookedUpByNameAndBadOnesIgnored) {
    Shader wave = Shader::wave();
    int time = wave.uniform_handle("u_fTime");
    int colour = wave.uniform_handle("u_fColorWave");
    int power = wave.uniform_handle("u_vPower");
    EXPECT_GE(time, 0);
    EXPECT_NE(time, colour);
    EXPECT_NE(colour, power);
    EXPECT_EQ(wave.uniform_handle("u_fTme"), -1);
    wave.set_uniform(power, 0.012f, 0.009f);
    EXPECT_EQ(wave.uniform(power)[1], 0.009f);
    wave.set_uniform(-1, 5.0f);  // reported, changes nothing
    wave.set_uniform(99, 5.0f);
    EXPECT_EQ(wave.uniform(time)[0], 0.0f);
    EXPECT_TRUE(wave.set_uniform("u_fTime", 0.5f));
    EXPECT_EQ(wave.uniform(time)[0], 0.5f);
    EXPECT_EQ(Shader::magic().uniform_handle("u_fTime"), 0);
    EXPECT_EQ(Shader::flash().uniform_handle("u_fTime"), -1);
    ASSERT_TRUE(Shader::by_name("shaWave"));
    EXPECT_EQ(Shader::by_name("shaWave")->effect(), ShaderEffect::Wave);
    EXPECT_FALSE(Shader::by_name("shaBlur"));
}

TEST(Shaders, WaveWithoutPowerLeavesThePictureAlone) {
    Image img = stripes(40, 24);
    Shader wave = Shader::wave();
    wave.set_uniform(wave.uniform_handle("u_fTime"), 0.37f);
    EXPECT_EQ(draw_with(&wave, img), draw_with(nullptr, img));
}

TEST(Shaders, WaveRipplesMoveWithTimeAndRepeatEachUnit) {
    Image img = stripes(64, 32);
    Shader wave = Shader::wave();
    int time = wave.uniform_handle("u_fTime"), power = wave.uniform_handle("u_vPower");
    wave.set_uniform(power, 0.05f, 0.05f);
    wave.set_uniform(time, 0.25f);
    uint64_t a = draw_with(&wave, img);
    EXPECT_NE(a, draw_with(nullptr, img));
    wave.set_uniform(time, 0.5f);
    uint64_t b = draw_with(&wave, img);
    EXPECT_NE(a, b);
    wave.set_uniform(time, 1.25f);  // the water's time wraps at 1 without a jump
    EXPECT_EQ(draw_with(&wave, img), a);
    // The colour ripple changes colours but not where the picture samples:
    // on a plain grey picture only the colour wave shows.
    Image grey = test::solid_image(32, 32, {128, 128, 128, 255});
    wave.set_uniform(wave.uniform_handle("u_fColorWave"), 0.0f);
    EXPECT_EQ(draw_with(&wave, grey), draw_with(nullptr, grey));
    wave.set_uniform(wave.uniform_handle("u_fColorWave"), 1.0f);
    EXPECT_NE(draw_with(&wave, grey), draw_with(nullptr, grey));
}

TEST(Shaders, WaveKeepsThePictureInsideItsOwnBox) {
    // Sampling is clamped to the picture: no pixel outside the drawn box, no
    // hole inside it.
    Image img = test::solid_image(30, 20, {255, 255, 255, 255});
    Shader wave = Shader::wave();
    wave.set_uniform(wave.uniform_handle("u_vPower"), 0.05f, 0.05f);
    wave.set_uniform(wave.uniform_handle("u_fTime"), 0.3f);
    Surface target(50, 40);
    Renderer r(&target);
    r.set_shader(&wave);
    r.draw_image(img, 0, 0, 30, 20, Affine::translation(10, 10), CornerColours{}, 1);
    EXPECT_EQ(test::changed_box(target, {0, 0, 0, 0}), (PixelRect{10, 10, 30, 20}));
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.a == 255; }), 600);
}

TEST(Shaders, MagicBrightensInAMovingPatternAndKeepsTransparency) {
    Image img = test::solid_image(48, 48, {100, 100, 100, 255});
    img.at(0, 0)[3] = 0;
    Shader magic = Shader::magic();
    int time = magic.uniform_handle("u_fTime");
    Surface target(48, 48);
    Renderer r(&target);
    r.set_shader(&magic);
    auto draw = [&](float t) {
        magic.set_uniform(time, t);
        target.clear_rgba({0, 0, 0, 0});
        r.draw_image(img, 0, 0, 48, 48, Affine(), CornerColours{}, 1);
        return image_hash(target.image());
    };
    uint64_t a = draw(1.0f);
    int brighter = test::count_pixels(target, [](Rgba p) { return p.r > 100; });
    int darker = test::count_pixels(target, [](Rgba p) { return p.a == 255 && p.r < 100; });
    EXPECT_GT(brighter, 100);
    EXPECT_GT(darker, 100);  // a glow needs contrast: some places dim between pulses
    EXPECT_EQ(target.get_pixel(0, 0).a, 0);
    EXPECT_NE(draw(1.5f), a);
    // The game wraps the time at 360 pi: the look does not jump there (up to
    // rounding of the float time).
    float wrap = float(360 * 3.14159265358979);
    draw(wrap - 0.1f);
    Image before = target.image();
    draw(-0.1f);
    int worst = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(before.rgba[i]) - int(target.image().rgba[i])));
    EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace zk
