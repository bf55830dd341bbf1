// Prepared sprites (runs of opaque and mixed pixels, premultiplied once)
// must draw the same bytes as the plain path, and the premultiplied values
// must come back to the file's straight pixels exactly. The view's late
// clear must leave the same picture as a clear at the start of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/blend_rows.h"
#include "engine/render/renderer.h"
#include "engine/rng.h"
#include "test_util.h"

namespace zk {
namespace {

// A picture with every kind of pixel: clear gaps of all lengths, opaque
// stretches short and long, soft edges.
Image mixed_picture(int w, int h, Rng& rng) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        // Each stretch draws one length and one kind, and x < w cuts the last one at the row's
        // end. Two neighbouring stretches may draw the same kind, so a run in the finished row can
        // be longer than twelve pixels.
        while (x < w) {
            int len = 1 + int(rng.random(12));
            int kind = int(rng.random(3));
            for (int i = 0; i < len && x < w; ++i, ++x) {
                uint8_t* p = img.at(x, y);
                // Colour bytes are random even where alpha turns out 0, so a path that lets a
                // clear pixel's colour through changes the picture instead of passing by luck.
                p[0] = uint8_t(rng.random(256)), p[1] = uint8_t(rng.random(256));
                p[2] = uint8_t(rng.random(256));
                p[3] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(1 + rng.random(254));
            }
        }
    }
    return img;
}

// One sprite size, blend mode and target to compare on. The two flags with defaults come last so
// that the plain cases can leave them out.
struct RunsCase {
    const char* name;
    int w, h;
    BlendMode mode;
    bool opaque_target;
    bool clipped = false;  // a clip rectangle inside the target as well
    bool soft = false;     // a soft-edged disc (like real art) instead of random runs
};

// A disc with an opaque middle and a soft rim, clear corners.
Image soft_picture(int w, int h) {
    Image img(w, h);
    // The rim is 40% of the radius but at least one pixel, which also keeps the division below
    // away from zero. For 40 x 40 the radius is 20 and the rim 8: opaque out to distance 12, and
    // at distance 16 the alpha is (20 - 16) / 8 = 0.5, stored as 128.
    const double cx = w * 0.5, cy = h * 0.5, r = std::min(w, h) * 0.5, rim = std::max(1.0, r * 0.4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double a = d <= r - rim ? 1.0 : d >= r ? 0.0 : (r - d) / rim;
            // The cast wraps the red ramp once x * 7 passes 255: column 37 gives 259, stored as 3.
            // The colours need only vary from pixel to pixel.
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 5), p[2] = 180, p[3] = uint8_t(a * 255 + 0.5);
        }
    return img;
}

// Every kernel level the processor has: 0 plain loops, 1 SSE2, 2 AVX2.
std::vector<int> kernel_levels() {
    // The level is shared state outside this function, so it is put back after probing. A level
    // counts as present when reading it back after setting it gives the same number.
    const int saved = detail::runs_kernel_level();
    std::vector<int> levels;
    for (int level = 0; level <= 2; ++level) {
        detail::set_runs_kernel_level(level);
        if (detail::runs_kernel_level() == level) levels.push_back(level);
    }
    detail::set_runs_kernel_level(saved);
    return levels;
}

class PreparedSprites : public ::testing::TestWithParam<RunsCase> {};

// Draws one picture through two renderers onto equal targets, one sprite with usable runs and one
// without, and compares the surfaces after each draw. The whole comparison repeats at each kernel
// level found.
TEST_P(PreparedSprites, DrawTheSameBytesAsThePlainPath) {
    const RunsCase& c = GetParam();
    const std::vector<int> levels = kernel_levels();
#if defined(__SSE2__)
    // Level 0 alone would give one entry, and the loop below would then pass without having run a
    // vector kernel.
    ASSERT_GE(levels.size(), 2u) << "the SSE2 kernels are not in use";
#endif
    const int saved = detail::runs_kernel_level();
    for (int level : levels) {
        detail::set_runs_kernel_level(level);
        // Seeding from the size inside the loop gives each level the same picture, backdrop and
        // positions, so a mismatch at one level alone points at that level's kernel.
        Rng rng(uint64_t(c.w * 131 + c.h));
        Sprite prepared =
            test::sprite_of({c.soft ? soft_picture(c.w, c.h) : mixed_picture(c.w, c.h, rng)});
        prepare_sprite(prepared);
        // The two asserts below guard the test's premise. If both sprites matched, or neither did,
        // both renderers would go the same way and equal hashes would prove nothing.
        Sprite plain = prepared;  // a copy: its runs do not match its frames
        ASSERT_FALSE(plain.runs[0].matches(plain.frames[0]));
        ASSERT_TRUE(prepared.runs[0].matches(prepared.frames[0]));
        Surface a(96, 48), b(96, 48);
        // The backdrop has clear and soft pixels of its own, so target alpha matters in the blend.
        // The opaque cases then raise each fourth byte, the alpha, to 255.
        Image back = mixed_picture(96, 48, rng);
        if (c.opaque_target)
            for (size_t i = 3; i < back.rgba.size(); i += 4)
                back.rgba[i] = 255;
        a.assign(back);
        b.assign(back);
        Renderer ra(&a), rb(&b);
        ra.set_blend(c.mode), rb.set_blend(c.mode);
        // The clip covers columns 7 to 67 and rows 5 to 37. The 70-wide cases are wider than its
        // 61 columns, so one draw can be cut on both sides.
        if (c.clipped) ra.set_clip({7, 5, 61, 33}), rb.set_clip({7, 5, 61, 33});
        // Draws pile up without a clear in between, so later ones blend over earlier results. For
        // a 16-wide sprite x runs from -16, wholly off the left edge, to 95, where one column
        // still shows.
        for (int k = 0; k < 60; ++k) {
            // Inside, and cut by every edge.
            double x = double(int(rng.random(96 + c.w)) - c.w),
                   y = double(int(rng.random(48 + c.h)) - c.h);
            ra.draw_sprite_ext(prepared, 0, x, y, 1, 1, 0, kWhite, 1);
            rb.draw_sprite_ext(plain, 0, x, y, 1, 1, 0, kWhite, 1);
            // Hashing after each draw names the first one that differs. This image() is the
            // writable one, which makes a surface forget that it is opaque, so from the second
            // draw on the targets here are not known to be opaque; OpaqueTargets tests that state.
            ASSERT_EQ(image_hash(a.image()), image_hash(b.image()))
                << c.name << " kernel level " << level << " draw " << k;
        }
    }
    detail::set_runs_kernel_level(saved);
}

// Widths such as 2, 3, 9, 23 and 37 leave odd pixels over for loops that work in groups. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Renderer, PreparedSprites,
    ::testing::Values(
        RunsCase{"normal_16_opaque", 16, 16, BlendMode::Normal, true},
        RunsCase{"normal_16_clear_target", 16, 16, BlendMode::Normal, false},
        RunsCase{"add_16_opaque", 16, 16, BlendMode::Add, true},
        RunsCase{"add_16_clear_target", 16, 16, BlendMode::Add, false},
        RunsCase{"normal_odd_opaque", 37, 5, BlendMode::Normal, true},
        RunsCase{"add_odd_clear_target", 37, 5, BlendMode::Add, false},
        RunsCase{"normal_2", 2, 2, BlendMode::Normal, true},
        RunsCase{"add_3", 3, 7, BlendMode::Add, true},
        RunsCase{"normal_wide_clipped", 70, 9, BlendMode::Normal, true, true},
        RunsCase{"add_wide_clipped_clear_target", 70, 9, BlendMode::Add, false, true},
        RunsCase{"normal_soft_40", 40, 40, BlendMode::Normal, true, false, true},
        RunsCase{"add_soft_40_clear_target", 40, 40, BlendMode::Add, false, false, true},
        RunsCase{"normal_soft_23_clipped", 23, 19, BlendMode::Normal, false, true, true},
        RunsCase{"add_soft_9", 9, 9, BlendMode::Add, true, false, true},
        RunsCase{"subtract_not_prepared_path", 16, 16, BlendMode::Subtract, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A target filled with an opaque colour is known to be opaque, and the blits
// then skip testing its alpha: the bytes must still be the plain path's, and
// every way of making a pixel less than opaque must make the target forget.
struct ForgetCase {
    const char* name;
    bool still_opaque;  // known_opaque() after the action
    // A plain function pointer, so the lambdas in the cases cannot capture anything. Those that
    // need a sprite keep it as a static local, built on the first call and reused after that.
    void (*act)(Surface&, Renderer&);
};

// The left six columns are clear and the right six have alpha 128. With no opaque pixel in it,
// writing this picture raw lowers the target's alpha wherever it lands.
Image half_clear_picture() {
    Image img(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(20 * x), p[1] = uint8_t(20 * y), p[2] = 90;
            p[3] = x < 6 ? 0 : 128;
        }
    return img;
}

class OpaqueTargets : public ::testing::TestWithParam<ForgetCase> {};

TEST_P(OpaqueTargets, ForgetOpacityWhenAPixelMayNoLongerBeOpaque) {
    const ForgetCase& c = GetParam();
    const int saved = detail::runs_kernel_level();
    for (int level : kernel_levels()) {
        detail::set_runs_kernel_level(level);
        Rng rng(77);
        Sprite prepared = test::sprite_of({soft_picture(24, 24)});
        prepare_sprite(prepared);
        Sprite plain = prepared;
        Surface a(64, 40), b(64, 40);
        a.clear_rgba({30, 40, 60, 255});
        b.clear_rgba({30, 40, 60, 255});
        // Without this the cases that expect false could pass on a target that was not known to be
        // opaque in the first place.
        ASSERT_TRUE(a.known_opaque());
        Renderer ra(&a), rb(&b);
        // Both surfaces get the action, so they hold the same pixels when the comparison of the
        // two drawing paths starts.
        c.act(a, ra);
        c.act(b, rb);
        EXPECT_EQ(a.known_opaque(), c.still_opaque) << c.name;
        // The action may have left another blend mode or custom factors set, so the mode is chosen
        // again before drawing. The Normal round draws over what the Add round left.
        for (BlendMode mode : {BlendMode::Add, BlendMode::Normal}) {
            ra.set_blend(mode), rb.set_blend(mode);
            for (int k = 0; k < 20; ++k) {
                const double x = double(int(rng.random(88)) - 24),
                             y = double(int(rng.random(64)) - 24);
                ra.draw_sprite_ext(prepared, 0, x, y, 1, 1, 0, kWhite, 1);
                rb.draw_sprite_ext(plain, 0, x, y, 1, 1, 0, kWhite, 1);
            }
            // as_const picks the read-only image(). The writable one would make the surfaces
            // forget their opacity after the Add round, and the Normal round would no longer test
            // the known-opaque path.
            ASSERT_EQ(image_hash(std::as_const(a).image()), image_hash(std::as_const(b).image()))
                << c.name << " kernel level " << level;
        }
    }
    detail::set_runs_kernel_level(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, OpaqueTargets,
    ::testing::Values(
        ForgetCase{"nothing_done", true, [](Surface&, Renderer&) {}},
        ForgetCase{"pixels_handed_out", false,
                   [](Surface& s, Renderer&) {
                       // The surface cannot see writes made through this reference, so handing it
                       // out must already count as losing opacity.
                       Image& img = s.image();
                       for (int x = 0; x < 64; ++x)
                           img.at(x, 20)[3] = 0;
                   }},
        ForgetCase{"set_pixel_clear", false,
                   [](Surface& s, Renderer&) {
                       for (int x = 0; x < 64; ++x)
                           s.set_pixel(x, 10, {0, 0, 0, 0});
                   }},
        ForgetCase{"set_pixel_opaque", true,
                   [](Surface& s, Renderer&) {
                       s.set_pixel(3, 3, {1, 2, 3, 255});
                   }},
        ForgetCase{"cleared_half_clear", false,
                   [](Surface& s, Renderer&) { s.clear(kWhite, 0.5); }},
        ForgetCase{"replace_blend_draw", false,
                   [](Surface&, Renderer& r) {
                       static Sprite spr = test::sprite_of({half_clear_picture()});
                       r.set_blend(BlendMode::Replace);
                       // Copies start at rows 0, 12, 24 and 36, the last one cut by the bottom
                       // edge. Replace stores alphas 0 and 128 as they are.
                       for (int y = 0; y < 40; y += 12)
                           r.draw_sprite_ext(spr, 0, 20, y, 1, 1, 0, kWhite, 1);
                   }},
        ForgetCase{"custom_factors_draw", false,
                   [](Surface&, Renderer& r) {
                       static Sprite spr = test::sprite_of({half_clear_picture()});
                       // One side is dropped by the zero factor and the other is scaled by a
                       // source alpha of 0 or 128, so no touched pixel can keep alpha 255.
                       r.set_blend_factors(BlendFactor::Zero, BlendFactor::SrcAlpha);
                       r.draw_sprite_ext(spr, 0, 10, 10, 1, 1, 0, kWhite, 1);
                   }},
        ForgetCase{"copied_from_a_clear_surface", false,
                   [](Surface& s, Renderer&) {
                       // A new surface starts clear and copy_from is a raw copy, so alpha 0 lands
                       // on the 30 x 30 block at (5, 5).
                       Surface clear(30, 30);
                       s.copy_from(clear, 5, 5);
                   }},
        ForgetCase{"normal_add_and_subtract_draws", true,
                   [](Surface&, Renderer& r) {
                       static Sprite spr = test::sprite_of({half_clear_picture()});
                       // These modes must leave an opaque target's alpha at 255 even with soft
                       // source pixels, a stretch, a turn and a draw alpha of 0.7.
                       for (BlendMode m : {BlendMode::Normal, BlendMode::Add, BlendMode::Subtract})
                           r.set_blend(m), r.draw_sprite_ext(spr, 0, 7, 7, 1.5, 1, 20, kWhite, 0.7);
                       r.draw_rectangle(2, 2, 30, 9, false);
                   }},
        ForgetCase{"an_opaque_layer_copied_over_it", true,
                   [](Surface&, Renderer& r) {
                       // The layer has the target's exact size, so Replace swaps the whole picture
                       // for opaque pixels and the knowledge still holds.
                       Surface layer(64, 40);
                       layer.clear_rgba({200, 100, 50, 255});
                       r.set_blend(BlendMode::Replace);
                       r.draw_surface(layer, 0, 0);
                       r.set_blend(BlendMode::Normal);
                   }},
        ForgetCase{"a_half_clear_layer_copied_over_it", false,
                   [](Surface&, Renderer& r) {
                       Surface layer(64, 40);
                       layer.clear_rgba({200, 100, 50, 100});
                       r.set_blend(BlendMode::Replace);
                       r.draw_surface(layer, 0, 0);
                       r.set_blend(BlendMode::Normal);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpaqueTargets, AClearSurfaceBecomesOpaqueOnlyWhenAnOpaqueLayerCoversItWhole) {
    // small has the full height but 20 of the 40 columns, so opaque content alone is not enough:
    // coverage has to count too.
    Surface view(40, 30), layer(40, 30), small(20, 30);
    layer.clear_rgba({9, 9, 9, 255});
    small.clear_rgba({9, 9, 9, 255});
    Renderer r(&view);
    r.set_blend(BlendMode::Replace);
    r.draw_surface(small, 0, 0);
    EXPECT_FALSE(view.known_opaque()) << "half the view is still clear";
    r.draw_surface(layer, 0, 0);
    EXPECT_TRUE(view.known_opaque());
    // Checks the claim against the stored alpha bytes, since a wrong "opaque" would let blits skip
    // a test they need.
    for (size_t i = 3; i < std::as_const(view).image().rgba.size(); i += 4)
        ASSERT_EQ(std::as_const(view).image().rgba[i], 255);
}

TEST(PreparedSprites, PremultipliedPixelsComeBackToTheFilesPixels) {
    Rng rng(5);
    Image img = mixed_picture(40, 9, rng);
    FrameRuns fr = make_frame_runs(img);
    ASSERT_TRUE(fr.matches(img));
    // Row y owns the runs from row_first[y] up to but not including row_first[y + 1]. The extra
    // entry closes the last row.
    ASSERT_EQ(fr.row_first.size(), size_t(img.h) + 1);
    std::vector<int> covered(size_t(img.w) * img.h, 0);
    for (int y = 0; y < img.h; ++y) {
        for (uint32_t r = fr.row_first[size_t(y)]; r < fr.row_first[size_t(y) + 1]; ++r) {
            const FrameRuns::Run& run = fr.runs[r];
            ASSERT_LT(run.x0, run.x1);
            for (int x = run.x0; x < run.x1; ++x) {
                ++covered[size_t(y) * img.w + x];
                const uint8_t* p = img.at(x, y);
                // kOpaque stands in place of an offset: such a run has no entries in over to look
                // up, so its alpha is all there is to check.
                if (run.mixed == FrameRuns::kOpaque) {
                    EXPECT_EQ(p[3], 255) << x << "," << y;
                    continue;
                }
                // mixed is the index in over, counted in pixels, of the run's first pixel, with
                // four values to a pixel. With mixed 10, the run's third pixel starts at (10 + 2)
                // * 4 = 48.
                const size_t k = (run.mixed + size_t(x - run.x0)) * 4;
                // The fourth value is what the target keeps, 255 less alpha: alpha 200 is stored
                // as 55.
                const int a = 255 - fr.over[k + 3];
                EXPECT_EQ(a, p[3]);
                for (int c = 0; c < 3; ++c) {
                    // The product is kept whole, not divided by 255, which is why the way back is
                    // exact: 77 * 200 = 15400, and 15400 / 200 = 77. Rounded to bytes, 77 at alpha
                    // 3 would become 1 and come back as 85.
                    EXPECT_EQ(fr.over[k + c], p[c] * a);
                    // A mixed run may contain clear pixels, for which there is nothing to divide
                    // by.
                    if (a > 0) {
                        EXPECT_EQ(fr.over[k + c] / a, p[c]);
                    }  // back to straight
                }
            }
        }
    }
    // The additive form: every pixel premultiplied, alpha 0 (the target's
    // alpha is left to its own step), each row's span holding its drawn pixels.
    ASSERT_EQ(fr.add.size(), size_t(img.w) * img.h * 4);
    ASSERT_EQ(fr.add_span.size(), size_t(img.h));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = img.at(x, y);
            const uint8_t* q = &fr.add[(size_t(y) * img.w + x) * 4];
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(q[c], detail::div255(p[c] * p[3])) << x << "," << y;
            EXPECT_EQ(q[3], 0);
            // The span is half-open and there is one per row, so it can stretch over clear gaps.
            // Those add nothing, because their premultiplied colour is 0.
            const FrameRuns::Span& sp = fr.add_span[size_t(y)];
            if (p[3] != 0) {
                EXPECT_LE(sp.x0, x);
                EXPECT_GT(sp.x1, x);
            }
        }
    // Every drawn pixel is in exactly one run; clear ones at most one.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // A drawn pixel in no run would go missing, and one in two runs would be blended
            // twice. A clear pixel changes nothing, so a run may take it in or leave it out.
            const int n = covered[size_t(y) * img.w + x];
            if (img.at(x, y)[3] != 0)
                EXPECT_EQ(n, 1) << x << "," << y;
            else
                EXPECT_LE(n, 1) << x << "," << y;
        }
}

TEST(PreparedSprites, ChangedFramesAreDrawnThePlainWay) {
    Sprite s = test::sprite_of({test::solid_image(4, 4, {10, 20, 30, 255})});
    prepare_sprite(s);
    // The new frame keeps the colour and changes the width from 4 to 5, so runs made for the old
    // frame would have the wrong extent. matches() has to turn them down.
    s.frames[0] = test::solid_image(5, 4, {10, 20, 30, 255});
    EXPECT_FALSE(s.runs[0].matches(s.frames[0]));
}

TEST(LateClear, FillsBeforeTheFirstDrawingAndAtTheEnd) {
    Surface view(8, 8);
    view.clear_rgba({1, 2, 3, 255});
    Renderer r(&view);
    r.clear_base_later(Colour(10, 9, 20));
    EXPECT_EQ(view.get_pixel(0, 0), (Rgba{1, 2, 3, 255}));  // not yet
    Sprite dot = test::sprite_of({test::solid_image(1, 1, {200, 0, 0, 255})});
    // The dot leaves (0, 0) alone, so the new colour there comes from the pending fill. The dot
    // surviving at (2, 2) shows that the fill went in before it, not after.
    r.draw_sprite(dot, 0, 2, 2);
    EXPECT_EQ(view.get_pixel(0, 0), (Rgba{10, 9, 20, 255}));
    EXPECT_EQ(view.get_pixel(2, 2), (Rgba{200, 0, 0, 255}));

    // Clearing the surface directly to another colour makes the second fill visible; otherwise the
    // pixels would still hold the first one.
    view.clear_rgba({1, 2, 3, 255});
    r.clear_base_later(Colour(10, 9, 20));
    r.finish_base_clear();  // nothing drawn: the fill still happens
    EXPECT_EQ(view.get_pixel(7, 7), (Rgba{10, 9, 20, 255}));
}

TEST(LateClear, IsSkippedOnlyUnderALayerThatReplacesTheWholeView) {
    Surface layer(12, 12);
    layer.clear_rgba({50, 60, 70, 255});
    for (int covers = 0; covers < 2; ++covers) {
        Surface view(8, 8);
        view.clear_rgba({1, 2, 3, 255});
        Renderer r(&view);
        r.clear_base_later(Colour(10, 9, 20));
        r.set_blend(BlendMode::Replace);
        // At x = -2 the 12-wide layer spans columns -2 to 9 and hides the 8-wide view. At x = 3 it
        // leaves columns 0 to 2 bare, so the fill is still needed there.
        r.draw_surface(layer, covers ? -2 : 3, 0);
        r.set_blend(BlendMode::Normal);
        // With a draw already made, this call must not fill again, or the layer's colour at (5, 5)
        // would be lost in both rounds.
        r.finish_base_clear();
        EXPECT_EQ(view.get_pixel(5, 5), (Rgba{50, 60, 70, 255}));
        // Uncovered pixels still take the fill.
        if (!covers) {
            EXPECT_EQ(view.get_pixel(0, 0), (Rgba{10, 9, 20, 255}));
        }
    }
}

}  // namespace
}  // namespace zk
