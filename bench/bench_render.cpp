// How fast the software renderer draws the things a frame is made of: small
// and enemy-sized sprites (plain, additive, turned), a full view copy, and a
// line of text. Times are per draw, in nanoseconds.
#include <benchmark/benchmark.h>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace {

using namespace zk;

constexpr int kViewW = 288, kViewH = 360;

// A sprite with a soft edge and holes, like real art (so normal blending
// goes through its partly transparent branch as well).
Sprite make_sprite(int size) {
    Sprite s;
    s.name = "sprBench";
    s.width = s.height = size;
    s.xorigin = s.yorigin = size / 2;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.at(x, y);
            int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
            int d2 = dx * dx + dy * dy, r2 = size * size;
            p[0] = uint8_t(x * 255 / size), p[1] = uint8_t(y * 255 / size), p[2] = 180;
            p[3] = d2 < r2 * 3 / 4 ? 255 : (d2 < r2 ? 128 : 0);
        }
    s.frames.push_back(std::move(img));
    return s;
}

struct Scene {
    Surface view{kViewW, kViewH};
    Renderer r{&view};
    Scene() { view.clear(Colour(40, 40, 60)); }
};

void BM_Sprite(benchmark::State& state, int size, BlendMode mode, double angle, double scale) {
    Scene sc;
    Sprite spr = make_sprite(size);
    sc.r.set_blend(mode);
    int i = 0;
    for (auto _ : state) {
        // Walk over the view so the cache sees a real frame's spread.
        double x = 30 + (i * 37) % 220, y = 30 + (i * 53) % 300;
        sc.r.draw_sprite_ext(spr, 0, x, y, scale, scale, angle, kWhite, 1);
        ++i;
    }
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}

BENCHMARK_CAPTURE(BM_Sprite, 16_normal, 16, BlendMode::Normal, 0.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 16_additive, 16, BlendMode::Add, 0.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 16_normal_turned, 16, BlendMode::Normal, 33.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 16_additive_turned, 16, BlendMode::Add, 33.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 40_normal, 40, BlendMode::Normal, 0.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 40_additive, 40, BlendMode::Add, 0.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 40_normal_turned, 40, BlendMode::Normal, 33.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 40_additive_turned, 40, BlendMode::Add, 33.0, 1.0)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Sprite, 40_normal_scaled_1_5, 40, BlendMode::Normal, 0.0, 1.5)
    ->Unit(benchmark::kNanosecond);

void BM_TintedSprite40(benchmark::State& state) {
    Scene sc;
    Sprite spr = make_sprite(40);
    for (auto _ : state)
        sc.r.draw_sprite_ext(spr, 0, 100, 100, 1, 1, 0, Colour(255, 144, 144), 0.8);
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_TintedSprite40)->Unit(benchmark::kNanosecond);

// The whole view: the water's copy of the room and presenting the picture.
void BM_ViewSurfaceCopy(benchmark::State& state) {
    Surface a(kViewW, kViewH), b(kViewW, kViewH);
    a.clear(Colour(10, 20, 30));
    for (auto _ : state) {
        b.copy_from(a, 0, 0);
        benchmark::DoNotOptimize(b.image().rgba.data());
    }
}
BENCHMARK(BM_ViewSurfaceCopy)->Unit(benchmark::kNanosecond);

void BM_ViewSurfaceDrawNormal(benchmark::State& state) {
    Scene sc;
    Surface layer(kViewW, kViewH);
    layer.clear(Colour(10, 20, 30), 1.0);
    for (auto _ : state)
        sc.r.draw_surface(layer, 0, 0);
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_ViewSurfaceDrawNormal)->Unit(benchmark::kNanosecond);

// The room light's last step: the quarter-size map scaled by 4, smooth,
// subtracted from the whole view.
void BM_LightMapSubtract(benchmark::State& state) {
    Scene sc;
    Surface map(kViewW / 4, kViewH / 4);
    map.clear(Colour(90, 80, 60));
    sc.r.set_blend(BlendMode::Subtract);
    sc.r.set_bilinear(true);
    for (auto _ : state)
        sc.r.draw_surface_ext(map, 0, 0, 4, 4, 0, kWhite, 1);
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_LightMapSubtract)->Unit(benchmark::kNanosecond);

void BM_WaterWave(benchmark::State& state) {
    Scene sc;
    Surface water(kViewW, kViewH);
    water.clear(Colour(30, 60, 120));
    Shader wave = Shader::wave();
    wave.set_uniform(wave.uniform_handle("u_fColorWave"), 0.2f);
    wave.set_uniform(wave.uniform_handle("u_vPower"), 0.012f, 0.009f);
    int time = wave.uniform_handle("u_fTime");
    sc.r.set_shader(&wave);
    float t = 0;
    for (auto _ : state) {
        wave.set_uniform(time, t += 0.008f);
        sc.r.draw_surface_part(water, 0, 200, kViewW, kViewH - 200, 0, 200);
    }
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_WaterWave)->Unit(benchmark::kNanosecond);

// A full-view shade (a backdrop or the letterbox bars' gradient), and a
// 40 x 40 sprite with corner colours.
void BM_ViewGradientRectangle(benchmark::State& state) {
    Scene sc;
    CornerColours cc{
        {Colour(40, 60, 110), Colour(40, 60, 110), Colour(70, 40, 90), Colour(70, 40, 90)}};
    for (auto _ : state)
        sc.r.draw_rectangle_colour(0, 0, kViewW - 1, kViewH - 1, cc, false);
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_ViewGradientRectangle)->Unit(benchmark::kNanosecond);

void BM_GradientSprite40(benchmark::State& state) {
    Scene sc;
    Sprite spr = make_sprite(40);
    CornerColours cc{{kWhite, kWhite, Colour(183, 195, 201), Colour(183, 195, 201)}};
    for (auto _ : state)
        sc.r.draw_sprite_general(spr, 0, 0, 0, 40, 40, 100, 100, 1, 1, 0, cc, 1);
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_GradientSprite40)->Unit(benchmark::kNanosecond);

// A 30-character line in a small proportional strip font.
void BM_Text30(benchmark::State& state) {
    Scene sc;
    Sprite strip;
    strip.name = "sprFontBench";
    std::string chars;
    for (int c = 32; c <= 95; ++c)
        chars.push_back(char(c));
    for (int c = 'a'; c <= 'z'; ++c)
        chars.push_back(char(c));
    for (size_t i = 0; i < chars.size(); ++i) {
        Image f(6, 9);
        for (int y = 1; y < 8; ++y)
            for (int x = 0; x < 3 + int(i % 3); ++x)
                if ((x + y + int(i)) % 3 != 0) f.at(x, y)[0] = f.at(x, y)[3] = 255;
        strip.frames.push_back(std::move(f));
    }
    strip.width = 6, strip.height = 9;
    Font font = Font::from_sprite(strip, chars, 3);
    sc.r.set_font(&font);
    sc.r.set_halign(HAlign::Centre);
    sc.r.set_valign(VAlign::Middle);
    const std::string text = "Press Z to start - Floor 13F!!";  // 30 characters
    for (auto _ : state)
        sc.r.draw_text(144, 180, text);
    benchmark::DoNotOptimize(sc.view.image().rgba.data());
}
BENCHMARK(BM_Text30)->Unit(benchmark::kNanosecond);

}  // namespace
