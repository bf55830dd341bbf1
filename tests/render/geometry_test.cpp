// Where pixels land: turns, mirrors, scales, corner colours, the transform
// and target stacks, clipping at the surface's edges, shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/renderer.h"
#include "test_util.h"

namespace zk {
namespace {

using test::coded_image;
using test::solid_image;
using test::sprite_of;

constexpr Rgba kClear{0, 0, 0, 0};

// The source pixel (x, y) that landed at a target pixel, from coded_image.
std::pair<int, int> source_of(const Surface& s, int x, int y) {
    Rgba p = s.get_pixel(x, y);
    EXPECT_EQ(p.a, 255) << "nothing drawn at " << x << "," << y;
    return {p.r / 16, p.g / 16};
}

struct TurnCase {
    double angle, xscale, yscale;
    // Where source pixel (sx, sy) of a 4 x 3 sprite with origin (1, 1) drawn
    // at (10, 10) must land.
    std::pair<int, int> (*place)(int sx, int sy);
};

class SpritePlacement : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SpritePlacement, EverySourcePixelLandsExactlyOnce) {
    const TurnCase& c = GetParam();
    Surface target(24, 24);
    Renderer r(&target);
    Sprite spr = sprite_of({coded_image(4, 3)}, 1, 1);
    r.draw_sprite_ext(spr, 0, 10, 10, c.xscale, c.yscale, c.angle, kWhite, 1);
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.a != 0; }), 12);
    for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            auto [tx, ty] = c.place(sx, sy);
            EXPECT_EQ(source_of(target, tx, ty), std::make_pair(sx, sy))
                << "source " << sx << "," << sy << " angle " << c.angle;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, SpritePlacement,
    ::testing::Values(
        // Plain: the origin pixel sits at (10, 10).
        TurnCase{0, 1, 1, [](int x, int y) { return std::make_pair(9 + x, 9 + y); }},
        // A quarter turn counter-clockwise: right becomes up.
        TurnCase{90, 1, 1, [](int x, int y) { return std::make_pair(9 + y, 10 - x); }},
        TurnCase{180, 1, 1, [](int x, int y) { return std::make_pair(10 - x, 10 - y); }},
        TurnCase{270, 1, 1, [](int x, int y) { return std::make_pair(10 - y, 9 + x); }},
        TurnCase{-90, 1, 1, [](int x, int y) { return std::make_pair(10 - y, 9 + x); }},
        // Mirrors about the origin.
        TurnCase{0, -1, 1, [](int x, int y) { return std::make_pair(10 - x, 9 + y); }},
        TurnCase{0, 1, -1, [](int x, int y) { return std::make_pair(9 + x, 10 - y); }}));

TEST(RendererGeometry, EveryPixelMatchesTheExactInverseMapping) {
    // Random placements against a plain double-precision reference: a pixel
    // is covered when its centre maps inside the sprite, and shows the texel
    // it maps to. Centres within a hair of a texel edge could go either way
    // and are not judged.
    uint32_t seed = 7;
    auto rnd = [&seed](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * (seed >> 8) / double(1 << 24);
    };
    Sprite spr = sprite_of({coded_image(5, 4)}, 2, 1);
    int judged = 0;
    for (int round = 0; round < 300; ++round) {
        double x = rnd(5, 35), y = rnd(5, 35), xs = rnd(-3, 3), ys = rnd(-3, 3);
        double angle = round % 4 == 0 ? 90 * int(rnd(0, 4)) : rnd(-360, 360);
        if (std::fabs(xs) < 0.2 || std::fabs(ys) < 0.2) continue;
        Surface target(40, 40);
        Renderer r(&target);
        r.set_blend(BlendMode::Replace);
        r.draw_sprite_ext(spr, 0, x, y, xs, ys, angle, kWhite, 1);
        Affine inv = Affine::translation(-2, -1)
                         .then(Affine::scaling(xs, ys))
                         .then(Affine::rotation(angle))
                         .then(Affine::translation(x, y))
                         .inverse();
        for (int py = 0; py < 40; ++py)
            for (int px = 0; px < 40; ++px) {
                Point uv = inv.apply(px + 0.5, py + 0.5);
                auto near_edge = [](double t) { return std::fabs(t - std::round(t)) < 1e-6; };
                if (near_edge(uv.x) || near_edge(uv.y)) continue;
                ++judged;
                bool inside = uv.x >= 0 && uv.x < 5 && uv.y >= 0 && uv.y < 4;
                Rgba got = target.get_pixel(px, py);
                if (!inside) {
                    ASSERT_EQ(got.a, 0) << "round " << round << " pixel " << px << "," << py;
                    continue;
                }
                ASSERT_EQ(got.a, 255) << "round " << round << " pixel " << px << "," << py;
                ASSERT_EQ(got.r / 16, int(std::floor(uv.x))) << "round " << round;
                ASSERT_EQ(got.g / 16, int(std::floor(uv.y))) << "round " << round;
            }
    }
    EXPECT_GT(judged, 300 * 1000);
}

TEST(RendererGeometry, ScaledSpriteFillsWithoutGaps) {
    Surface target(40, 40);
    Renderer r(&target);
    Sprite spr = sprite_of({coded_image(3, 2)});
    r.draw_sprite_ext(spr, 0, 5, 7, 3, 2, 0, kWhite, 1);
    EXPECT_EQ(test::changed_box(target, kClear), (PixelRect{5, 7, 9, 4}));
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.a != 0; }), 36);
    EXPECT_EQ(source_of(target, 13, 10), std::make_pair(2, 1));
    EXPECT_EQ(source_of(target, 8, 8), std::make_pair(1, 0));
}

TEST(RendererGeometry, TurnedSpriteHasNoHoles) {
    // 30 degrees: every pixel inside the turned square's inner circle is covered.
    Surface target(64, 64);
    Renderer r(&target);
    Sprite spr = sprite_of({solid_image(20, 20, {255, 255, 255, 255})}, 10, 10);
    r.draw_sprite_ext(spr, 0, 32, 32, 1, 1, 30, kWhite, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            double d2 = dx * dx + dy * dy;
            if (d2 < 9.5 * 9.5) {
                EXPECT_EQ(target.get_pixel(x, y).a, 255) << x << "," << y;
            } else if (d2 > 14.2 * 14.2) {
                EXPECT_EQ(target.get_pixel(x, y).a, 0) << x << "," << y;
            }
        }
    // Area is kept: a turned 20 x 20 square covers about 400 pixels.
    int n = test::count_pixels(target, [](Rgba p) { return p.a != 0; });
    EXPECT_NEAR(n, 400, 12);
}

TEST(RendererGeometry, TintIsTheSameWhicheverWayThePictureIsPlaced) {
    // Unturned copies, mirrors, quarter turns, free turns, scales and smooth
    // sampling each have their own loop; a tinted one-colour sprite must come
    // out as the same colour from all of them.
    Sprite spr = sprite_of({solid_image(6, 5, {200, 120, 40, 255})}, 3, 2);
    const Rgba want{157, 24, 16, 191};  // 200 x 200/255, 120 x 50/255, 40 x 100/255; alpha 0.75
    struct Case {
        double xs, ys, angle;
        bool bilinear;
    } cases[] = {{1, 1, 0, false},  {-1, 1, 0, false},  {1, -1, 180, false},
                 {1, 1, 90, false}, {2, 3, 270, false}, {1.5, 1.5, 17, false},
                 {1, 1, 0, true},   {3, 3, 0, true},    {-2, 2, 45, true}};
    for (const Case& c : cases) {
        Surface target(40, 40);
        Renderer r(&target);
        r.set_bilinear(c.bilinear);
        r.set_blend(BlendMode::Replace);  // see the source pixel itself
        r.draw_sprite_ext(spr, 0, 20, 20, c.xs, c.ys, c.angle, Colour(200, 50, 100), 0.75);
        int covered = test::count_pixels(target, [](Rgba p) { return p.a != 0; });
        int right = test::count_pixels(target, [&](Rgba p) { return p == want; });
        EXPECT_GT(covered, 0);
        EXPECT_EQ(right, covered) << c.xs << " " << c.ys << " " << c.angle << " " << c.bilinear;
        EXPECT_NEAR(covered, 30 * std::fabs(c.xs * c.ys), 30 * std::fabs(c.xs * c.ys) * 0.1 + 4);
    }
}

TEST(RendererGeometry, SmoothSamplingBlendsNeighboursAndKeepsColourAtClearEdges) {
    // Two texels, red and blue, scaled by 4: the middle columns mix, the outer
    // ones keep their texel's colour.
    Image two(2, 1);
    uint8_t* a = two.at(0, 0);
    uint8_t* b = two.at(1, 0);
    a[0] = 255, a[3] = 255;
    b[2] = 255, b[3] = 255;
    Surface target(8, 4);
    Renderer r(&target);
    r.set_bilinear(true);
    r.draw_image(two, 0, 0, 2, 1, Affine::scaling(4, 4), CornerColours{}, 1);
    EXPECT_EQ(target.get_pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(target.get_pixel(7, 3), (Rgba{0, 0, 255, 255}));
    // Pixel 4's centre samples 0.625 of the way from the red texel's centre
    // to the blue one's.
    Rgba mid = target.get_pixel(4, 1);
    EXPECT_NEAR(mid.r, 96, 1);
    EXPECT_NEAR(mid.b, 159, 1);
    EXPECT_EQ(target.get_pixel(3, 1), (Rgba{mid.b, 0, mid.r, 255}));  // and the mirror of it
    // A clear texel (whose colour bytes mean nothing) next to an opaque red
    // one: the edge fades in alpha but stays red.
    b[0] = 0, b[1] = 255, b[2] = 0, b[3] = 0;
    target.clear_rgba({0, 0, 0, 0});
    r.set_blend(BlendMode::Replace);
    r.draw_image(two, 0, 0, 2, 1, Affine::scaling(4, 4), CornerColours{}, 1);
    Rgba edge = target.get_pixel(4, 0);
    EXPECT_EQ(edge.r, 255);
    EXPECT_EQ(edge.g, 0);
    EXPECT_NEAR(edge.a, 96, 1);
}

TEST(RendererGeometry, FrameNumbersWrapBothWays) {
    Surface target(1, 1);
    Renderer r(&target);
    Sprite spr = sprite_of({solid_image(1, 1, {10, 0, 0, 255}), solid_image(1, 1, {20, 0, 0, 255}),
                            solid_image(1, 1, {30, 0, 0, 255})});
    struct {
        double frame;
        uint8_t red;
    } cases[] = {{0, 10}, {1.99, 20}, {3, 10}, {5.5, 30}, {-1, 30}, {-0.25, 30}, {-3, 10}};
    for (auto c : cases) {
        r.draw_sprite(spr, c.frame, 0, 0);
        EXPECT_EQ(target.get_pixel(0, 0).r, c.red) << "frame " << c.frame;
    }
}

TEST(RendererGeometry, CornerColoursAreExactAtCornersAndAveragedInTheMiddle) {
    Surface target(5, 5);
    Renderer r(&target);
    Sprite spr = sprite_of({solid_image(5, 5, {255, 255, 255, 255})});
    CornerColours cc{
        {Colour(255, 0, 0), Colour(0, 255, 0), Colour(0, 0, 255), Colour(255, 255, 255)}};
    r.draw_sprite_general(spr, 0, 0, 0, 5, 5, 0, 0, 1, 1, 0, cc, 1);
    EXPECT_EQ(target.get_pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(target.get_pixel(4, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(target.get_pixel(4, 4), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(target.get_pixel(0, 4), (Rgba{255, 255, 255, 255}));
    // (255 + 0 + 0 + 255) / 4 = 127.5, (0 + 255 + 0 + 255) / 4 = 127.5, ...
    EXPECT_EQ(target.get_pixel(2, 2), (Rgba{128, 128, 128, 255}));
    // Halfway along the top edge: the average of its two corners.
    EXPECT_EQ(target.get_pixel(2, 0), (Rgba{128, 128, 0, 255}));

    // Rectangles take the same corners.
    Surface rect(5, 5);
    Renderer rr(&rect);
    rr.draw_rectangle_colour(0, 0, 4, 4, cc, false);
    EXPECT_EQ(image_hash(rect.image()), image_hash(target.image()));
}

TEST(RendererGeometry, TransformStackComposesInOrderAndPops) {
    Surface target(30, 30);
    Renderer r(&target);
    Sprite spr = sprite_of({coded_image(2, 1)});
    r.transform_push();
    // Turn about the origin first, then move: the usual push, turn, move, draw, pop.
    r.transform_add_rotation(90);
    r.transform_add_translation(10, 10);
    r.draw_sprite(spr, 0, 0, 0);
    // Source (0, 0) covers (10, 9); source (1, 0) is one more pixel up.
    EXPECT_EQ(source_of(target, 10, 9), std::make_pair(0, 0));
    EXPECT_EQ(source_of(target, 10, 8), std::make_pair(1, 0));
    r.transform_push();
    r.transform_add_scaling(2, 2);  // after the translation: scales the position too
    r.draw_sprite(spr, 0, 0, 0);
    EXPECT_EQ(source_of(target, 20, 19), std::make_pair(0, 0));
    r.transform_pop();
    EXPECT_EQ(r.transform(), Affine::rotation(90).then(Affine::translation(10, 10)));
    r.transform_pop();
    EXPECT_EQ(r.transform(), Affine());
    EXPECT_EQ(r.transform_depth(), 0u);
}

TEST(RendererGeometry, TargetStackRestoresTargetClipAndCamera) {
    Surface view(8, 8), light(4, 4);
    Renderer r(&view);
    r.set_camera(100, 50);
    r.set_clip({0, 0, 4, 8});
    r.push_target(light);
    EXPECT_EQ(r.target(), &light);
    EXPECT_EQ(r.clip(), light.bounds());
    r.set_colour(kRed);
    r.draw_rectangle(1, 1, 2, 2, false);  // surfaces draw in their own pixels
    EXPECT_EQ(light.get_pixel(1, 1), (Rgba{255, 0, 0, 255}));
    r.pop_target();
    EXPECT_EQ(r.target(), &view);
    EXPECT_EQ(r.clip(), (PixelRect{0, 0, 4, 8}));
    EXPECT_EQ(r.camera().x, 100);
    // Back on the view: room coordinates less the camera, inside the clip.
    r.draw_rectangle(102, 51, 106, 51, false);
    EXPECT_EQ(test::changed_box(view, kClear), (PixelRect{2, 1, 2, 1}));
    // Drawing the surface onto the view.
    r.reset_clip();
    r.set_camera(0, 0);
    r.draw_surface(light, 4, 4);
    EXPECT_EQ(view.get_pixel(5, 5), (Rgba{255, 0, 0, 255}));
}

TEST(RendererGeometry, SurfaceCopyIsRawAndClipped) {
    Surface src(4, 4), dst(4, 4);
    src.assign(coded_image(4, 4));
    src.set_pixel(1, 1, {1, 2, 3, 0});  // a clear pixel still replaces what is there
    dst.clear_rgba({9, 9, 9, 255});
    dst.copy_from(src, 1, 1, 10, 10, 2, 2);  // asks for more than there is
    EXPECT_EQ(dst.get_pixel(2, 2), (Rgba{1, 2, 3, 0}));
    EXPECT_EQ(dst.get_pixel(3, 3), src.get_pixel(2, 2));
    EXPECT_EQ(dst.get_pixel(1, 1), (Rgba{9, 9, 9, 255}));
    dst.copy_from(src, 0, 0, 4, 4, -3, -3);  // negative destination
    EXPECT_EQ(dst.get_pixel(0, 0), src.get_pixel(3, 3));
    // Overlapping copy within one surface moves the block intact.
    Surface s(4, 1);
    s.assign(coded_image(4, 1));
    s.copy_from(s, 0, 0, 3, 1, 1, 0);
    EXPECT_EQ(s.get_pixel(1, 0).r, 0);
    EXPECT_EQ(s.get_pixel(2, 0).r, 16);
    EXPECT_EQ(s.get_pixel(3, 0).r, 32);
}

TEST(RendererGeometry, DrawsAtTheEdgesAndFarAwayStayInBounds) {
    // Each draw must touch only what lies on the surface: sanitizer builds
    // catch any stray write, and the pixel counts catch miscounted clipping.
    Surface target(16, 16);
    Renderer r(&target);
    Sprite big = sprite_of({solid_image(200, 200, {255, 255, 255, 255})}, 100, 100);
    Sprite small = sprite_of({solid_image(8, 8, {255, 255, 255, 255})});
    auto opaque = [&] { return test::count_pixels(target, [](Rgba p) { return p.a != 0; }); };
    r.draw_sprite(small, 0, -4, -4);
    EXPECT_EQ(opaque(), 16);
    target.clear_rgba(kClear);
    r.draw_sprite(small, 0, 12, 14);
    EXPECT_EQ(opaque(), 8);
    target.clear_rgba(kClear);
    r.draw_sprite_ext(big, 0, 8, 8, 1, 1, 33, kWhite, 1);
    EXPECT_EQ(opaque(), 256);
    target.clear_rgba(kClear);
    const double far = 1e12, inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    r.draw_sprite(small, 0, far, -far);
    r.draw_sprite(small, 0, nan, 0);
    r.draw_sprite_ext(small, 0, 0, 0, inf, 1, 0, kWhite, 1);
    r.draw_sprite_ext(small, 0, 0, 0, 1e-300, 1e-300, 45, kWhite, 1);
    r.draw_sprite_ext(big, 0, 0, 0, 1e7, 1e7, 10, kWhite, 1);  // covers everything
    EXPECT_EQ(opaque(), 256);
    target.clear_rgba(kClear);
    r.draw_sprite_part(small, 0, -5, -5, 100, 100, 0, 0);  // part larger than the frame
    EXPECT_EQ(opaque(), 64);
    target.clear_rgba(kClear);
    r.draw_triangle(-1e9, -1e9, 1e9, 0, 0, 1e9, false);
    EXPECT_EQ(opaque(), 256);
    target.clear_rgba(kClear);
    r.draw_circle(8, 8, 1e6, false);
    EXPECT_EQ(opaque(), 256);
    target.clear_rgba(kClear);
    r.draw_line_width(-1e8, 3, 1e8, 3, 1);
    EXPECT_EQ(opaque(), 16);
}

TEST(RendererGeometry, RectanglesAreInclusiveAndOutlinesOneDeep) {
    Surface target(10, 10);
    Renderer r(&target);
    r.draw_rectangle(2, 3, 5, 7, false);
    EXPECT_EQ(test::changed_box(target, kClear), (PixelRect{2, 3, 4, 5}));
    target.clear_rgba(kClear);
    r.set_blend(BlendMode::Add);  // an additive outline must not double its corners
    r.set_colour(Colour(100, 100, 100));
    r.draw_rectangle(2, 3, 5, 7, true);
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.r == 100; }), 14);
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.r > 100; }), 0);
    EXPECT_EQ(target.get_pixel(3, 4).a, 0);
}

TEST(RendererGeometry, LinesCoverBothEndsAndTheirWidth) {
    Surface target(12, 12);
    Renderer r(&target);
    r.draw_line(1, 2, 8, 2);
    EXPECT_EQ(test::changed_box(target, kClear), (PixelRect{1, 2, 8, 1}));
    target.clear_rgba(kClear);
    r.draw_line_width(5, 1, 5, 9, 3);
    EXPECT_EQ(test::changed_box(target, kClear), (PixelRect{4, 1, 3, 9}));
    target.clear_rgba(kClear);
    r.draw_line_width_colour(0, 0, 10, 0, 1, kBlack, kWhite);
    EXPECT_EQ(target.get_pixel(0, 0).r, 0);
    EXPECT_EQ(target.get_pixel(10, 0).r, 255);
    EXPECT_EQ(target.get_pixel(5, 0).r, 128);
}

TEST(RendererGeometry, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    // An additive fan (the orb's rays) must not show its seams.
    Surface target(20, 20);
    target.clear(kBlack);
    Renderer r(&target);
    r.set_blend(BlendMode::Add);
    r.set_colour(Colour(50, 50, 50));
    r.draw_triangle(2, 2, 18, 2, 18, 18, false);
    r.draw_triangle(2, 2, 18, 18, 2, 18, false);
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.r == 50; }), 256);
    EXPECT_EQ(test::count_pixels(target, [](Rgba p) { return p.r > 50; }), 0);
    // Vertex colours are exact near their corners and blend between.
    Surface t2(21, 21);
    Renderer r2(&t2);
    r2.draw_triangle_colour(0, 0, 21, 0, 0, 21, kRed, kGreen, kBlue, false);
    EXPECT_GT(t2.get_pixel(0, 0).r, 240);
    EXPECT_GT(t2.get_pixel(19, 0).g, 220);
    EXPECT_GT(t2.get_pixel(0, 19).b, 220);
}

TEST(RendererGeometry, CirclesAreSymmetricAndOutlinesAreRings) {
    Surface target(20, 20);
    Renderer r(&target);
    r.draw_circle(10, 10, 4, false);
    EXPECT_EQ(test::changed_box(target, kClear), (PixelRect{6, 6, 8, 8}));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(target.get_pixel(x, y), target.get_pixel(19 - x, y));
    int filled = test::count_pixels(target, [](Rgba p) { return p.a != 0; });
    target.clear_rgba(kClear);
    r.draw_circle(10, 10, 4, true);
    int ring = test::count_pixels(target, [](Rgba p) { return p.a != 0; });
    EXPECT_EQ(target.get_pixel(10, 10).a, 0);
    EXPECT_GT(ring, 16);
    EXPECT_LT(ring, filled);
}

}  // namespace
}  // namespace zk
