// Our sprite drawing beside pixman's compositing of the same pictures at the
// same places, in one process, so the ratio holds whatever the machine is
// doing. Each case draws the same list of random positions with both, in
// alternating batches, and reports the time per blit of each and
// ratio = ours / pixman (below 1: we are faster).
//
// Cases: soft-edged 16 x 16 and 40 x 40 sprites, normal blending against
// PIXMAN_OP_OVER and additive against PIXMAN_OP_ADD (premultiplied
// a8r8g8b8); a 2 x 2 sprite (the fixed cost of a call); a sprite turned by
// 33 degrees and scaled by 1.5 (pixman with a transform and nearest
// sampling); and a full view of opaque tiles (the room's tile layer, which
// the game draws as a copy when it is opaque; pixman is given it as
// x8r8g8b8, so it knows as much).
//
// Built only when pkg-config finds pixman-1 (scripts/packages/bench.txt).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite_bank.h"

namespace {

using namespace zk;

constexpr int kViewW = 288, kViewH = 360;
constexpr int kPositions = 4096;
constexpr int kBatch = 512;

// A sprite like real art: an opaque middle, a soft (partly transparent)
// rim a few pixels wide, clear corners.
Image soft_picture(int size) {
    Image img(size, size);
    double r = size * 0.5, rim = std::max(1.0, size * 0.18);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.at(x, y);
            double dx = x + 0.5 - r, dy = y + 0.5 - r, d = std::sqrt(dx * dx + dy * dy);
            double a = d <= r - rim ? 1.0 : d >= r ? 0.0 : (r - d) / rim;
            p[0] = uint8_t(x * 255 / size), p[1] = uint8_t(y * 255 / size), p[2] = 180;
            p[3] = uint8_t(std::lround(a * 255));
            if (size <= 2) p[3] = uint8_t(x == y ? 255 : 128);
        }
    return img;
}

Sprite soft_sprite(int size) {
    Sprite s;
    s.name = "sprBenchSoft";
    s.width = s.height = size;
    s.frames.push_back(soft_picture(size));
    prepare_sprite(s);
    return s;
}

// The same picture as pixman wants it: premultiplied, one 32-bit word per
// pixel, alpha in the top byte.
struct PixmanPicture {
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;
    PixmanPicture(const Image& img, bool opaque) : bits(size_t(img.w) * img.h) {
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const uint8_t* p = img.at(x, y);
                uint32_t a = opaque ? 255 : p[3];
                auto pm = [&](uint32_t c) { return (c * a + 127) / 255; };
                bits[size_t(y) * img.w + x] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
            }
        image = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, img.w, img.h,
                                         bits.data(), img.w * 4);
    }
    ~PixmanPicture() { pixman_image_unref(image); }
    PixmanPicture(const PixmanPicture&) = delete;
    PixmanPicture& operator=(const PixmanPicture&) = delete;
};

struct Position {
    int x, y;
};

// Random places over the view, some of them cut by its edges.
std::vector<Position> positions(int size) {
    std::vector<Position> out(kPositions);
    uint32_t s = 12345u + uint32_t(size);
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (Position& p : out) {
        p.x = int(next() % uint32_t(kViewW + size)) - size / 2;
        p.y = int(next() % uint32_t(kViewH + size)) - size / 2;
    }
    return out;
}

enum class Case { Blit, TurnedScaled, Tiles };

// Runs `ours` and `theirs` over the positions in alternating batches and
// reports both times per blit and their ratio.
template <class Ours, class Theirs>
void side_by_side(benchmark::State& state, Ours ours, Theirs theirs) {
    using clock = std::chrono::steady_clock;
    double ours_ns = 0, theirs_ns = 0;
    int64_t blits = 0, k = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int i = 0; i < kBatch; ++i)
            ours(int((k + i) % kPositions));
        auto t1 = clock::now();
        for (int i = 0; i < kBatch; ++i)
            theirs(int((k + i) % kPositions));
        auto t2 = clock::now();
        ours_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        theirs_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
        k += kBatch, blits += kBatch;
    }
    state.counters["ours_ns"] = ours_ns / double(blits);
    state.counters["pixman_ns"] = theirs_ns / double(blits);
    state.counters["ratio"] = theirs_ns > 0 ? ours_ns / theirs_ns : 0;
    state.SetItemsProcessed(blits);
}

void BM_VsPixman(benchmark::State& state, int size, BlendMode mode, Case what) {
    Surface view(kViewW, kViewH);
    view.clear(Colour(40, 40, 60));
    Renderer r(&view);
    r.set_blend(mode);
    std::vector<uint32_t> dst_bits(size_t(kViewW) * kViewH, 0xFF3C283Cu);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, dst_bits.data(), kViewW * 4);
    const pixman_op_t op = mode == BlendMode::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;

    if (what == Case::Tiles) {
        // The tile layer: a view-sized opaque picture drawn over the view.
        Surface tiles(kViewW, kViewH);
        tiles.clear(Colour(90, 70, 50));
        for (int y = 0; y < kViewH; y += 16)
            for (int x = 0; x < kViewW; ++x)
                tiles.set_pixel(x, y, {20, 20, 30, 255});
        PixmanPicture src(tiles.image(), true);
        // As objTileLayer draws an opaque layer: a copy of its rows.
        r.set_blend(BlendMode::Replace);
        side_by_side(
            state, [&](int) { r.draw_surface(tiles, 0, 0); },
            [&](int) {
                pixman_image_composite32(op, src.image, nullptr, dst, 0, 0, 0, 0, 0, 0, kViewW,
                                         kViewH);
            });
    } else {
        Sprite spr = soft_sprite(size);
        PixmanPicture src(spr.frames[0], false);
        std::vector<Position> at = positions(size);
        if (what == Case::TurnedScaled) {
            // About the picture's middle: turned by 33 degrees, scaled by 1.5.
            constexpr double kAngle = 33.0, kScale = 1.5;
            spr.xorigin = spr.yorigin = size / 2;
            const double rad = kAngle * 3.14159265358979323846 / 180.0;
            const double c = std::cos(rad), s = std::sin(rad);
            // Picture <- view: the inverse of scale, then turn (counter-clockwise
            // on screen with y down), about the origin.
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            double inv[4] = {c / kScale, -s / kScale, s / kScale, c / kScale};
            t.matrix[0][0] = pixman_double_to_fixed(inv[0]);
            t.matrix[0][1] = pixman_double_to_fixed(inv[1]);
            t.matrix[1][0] = pixman_double_to_fixed(inv[2]);
            t.matrix[1][1] = pixman_double_to_fixed(inv[3]);
            const double half = size * kScale * 0.75;  // covers the turned box
            const int box = int(std::ceil(2 * half));
            t.matrix[0][2] = pixman_double_to_fixed(size / 2.0 - (inv[0] + inv[1]) * half);
            t.matrix[1][2] = pixman_double_to_fixed(size / 2.0 - (inv[2] + inv[3]) * half);
            pixman_image_set_transform(src.image, &t);
            pixman_image_set_filter(src.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_set_repeat(src.image, PIXMAN_REPEAT_NONE);
            side_by_side(
                state,
                [&](int i) {
                    r.draw_sprite_ext(spr, 0, at[size_t(i)].x, at[size_t(i)].y, kScale, kScale,
                                      kAngle, kWhite, 1);
                },
                [&](int i) {
                    pixman_image_composite32(op, src.image, nullptr, dst, 0, 0, 0, 0,
                                             at[size_t(i)].x - int(half),
                                             at[size_t(i)].y - int(half), box, box);
                });
        } else {
            side_by_side(
                state,
                [&](int i) {
                    r.draw_sprite_ext(spr, 0, at[size_t(i)].x, at[size_t(i)].y, 1, 1, 0, kWhite, 1);
                },
                [&](int i) {
                    pixman_image_composite32(op, src.image, nullptr, dst, 0, 0, 0, 0,
                                             at[size_t(i)].x, at[size_t(i)].y, size, size);
                });
        }
    }
    benchmark::DoNotOptimize(view.image().rgba.data());
    benchmark::DoNotOptimize(dst_bits.data());
    pixman_image_unref(dst);
}

// 2,000,000 blits of each sprite case (3,907 batches of 512).
constexpr int kSpriteBatches = 3907;
BENCHMARK_CAPTURE(BM_VsPixman, 16_over, 16, BlendMode::Normal, Case::Blit)
    ->Iterations(kSpriteBatches);
BENCHMARK_CAPTURE(BM_VsPixman, 16_add, 16, BlendMode::Add, Case::Blit)->Iterations(kSpriteBatches);
BENCHMARK_CAPTURE(BM_VsPixman, 40_over, 40, BlendMode::Normal, Case::Blit)
    ->Iterations(kSpriteBatches);
BENCHMARK_CAPTURE(BM_VsPixman, 40_add, 40, BlendMode::Add, Case::Blit)->Iterations(kSpriteBatches);
BENCHMARK_CAPTURE(BM_VsPixman, 2_over_call_cost, 2, BlendMode::Normal, Case::Blit)
    ->Iterations(kSpriteBatches);
BENCHMARK_CAPTURE(BM_VsPixman, 2_add_call_cost, 2, BlendMode::Add, Case::Blit)
    ->Iterations(kSpriteBatches);
BENCHMARK_CAPTURE(BM_VsPixman, 40_over_turned_scaled, 40, BlendMode::Normal, Case::TurnedScaled)
    ->Iterations(kSpriteBatches / 4);
BENCHMARK_CAPTURE(BM_VsPixman, 40_add_turned_scaled, 40, BlendMode::Add, Case::TurnedScaled)
    ->Iterations(kSpriteBatches / 4);
BENCHMARK_CAPTURE(BM_VsPixman, view_of_tiles_over, 0, BlendMode::Normal, Case::Tiles)
    ->Iterations(8);

}  // namespace
