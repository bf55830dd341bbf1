// Where the picture lands in the window, and how window points come back to
// display pixels.
#include <gtest/gtest.h>

#include "platform/shared/presentation.h"

namespace zk {
namespace {

struct PlaceCase {
    int out_w, out_h;
    PictureRect want;
};

TEST(PlacePicture, ViewSizedPictureOnCommonDisplays) {
    const PlaceCase cases[] = {
        // Exactly the view: drawn 1:1.
        {288, 360, {0, 0, 288, 360, 1}},
        // A landscape monitor: three times, bars at both sides.
        {1920, 1080, {528, 0, 864, 1080, 3}},
        // A portrait monitor: three times, bars above and below as well.
        {1080, 1920, {108, 420, 864, 1080, 3}},
        // Smaller than the view on one side: shrunk to fit, never cut.
        {300, 300, {30, 0, 240, 300, 0}},
        {100, 100, {10, 0, 80, 100, 0}},
        // 4K: six times.
        {3840, 2160, {1056, 0, 1728, 2160, 6}},
        // A whole multiple in one direction only takes the smaller.
        {576, 1000, {0, 140, 576, 720, 2}},
        // Narrow and very short: the height decides.
        {1000, 20, {492, 0, 16, 20, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
        EXPECT_EQ(place_picture(288, 360, c.out_w, c.out_h), c.want);
    }
}

TEST(PlacePicture, NeverEmptyForAnOutputOfOnePixel) {
    const PictureRect r = place_picture(288, 360, 1, 1);
    EXPECT_EQ(r, (PictureRect{0, 0, 1, 1, 0}));
    // Very thin outputs still get a picture at least one pixel wide.
    EXPECT_EQ(place_picture(288, 360, 1, 500).w, 1);
    EXPECT_EQ(place_picture(288, 360, 500, 1).h, 1);
}

TEST(PlacePicture, NothingForAMinimisedWindowOrAnEmptyPicture) {
    EXPECT_TRUE(place_picture(288, 360, 0, 0).empty());
    EXPECT_TRUE(place_picture(288, 360, 640, 0).empty());
    EXPECT_TRUE(place_picture(0, 360, 640, 480).empty());
    EXPECT_TRUE(place_picture(288, -1, 640, 480).empty());
}

TEST(PlacePicture, ADisplayPictureOfTheWindowsSizeIsShownOneToOne) {
    EXPECT_EQ(place_picture(1920, 1080, 1920, 1080), (PictureRect{0, 0, 1920, 1080, 1}));
    // A high-DPI window has twice the pixels.
    EXPECT_EQ(place_picture(576, 720, 1152, 1440), (PictureRect{0, 0, 1152, 1440, 2}));
}

TEST(FitView, MatchesTheGamesOwnLayout) {
    // 1920 x 1080 full screen: 864 x 1080 at x = 528.
    FitRect f = fit_view(288, 360, 1920, 1080);
    EXPECT_DOUBLE_EQ(f.scale, 3.0);
    EXPECT_DOUBLE_EQ(f.x, 528);
    EXPECT_DOUBLE_EQ(f.y, 0);
    // A 1920 x 1200 display scales by 10/3 and rounds the left edge.
    f = fit_view(288, 360, 1920, 1200);
    EXPECT_DOUBLE_EQ(f.scale, 1200.0 / 360);
    EXPECT_DOUBLE_EQ(f.x, 480);
    // A phone-shaped view fills its display.
    f = fit_view(240, 426, 1080, 1917);
    EXPECT_DOUBLE_EQ(f.scale, 4.5);
    EXPECT_DOUBLE_EQ(f.x, 0);
}

TEST(PixelMapping, DisplayPictureCornersMapBack) {
    // A 1920 x 1080 display picture in a 3840 x 2160 high-DPI output.
    const PictureRect r = place_picture(1920, 1080, 3840, 2160);
    const PixelMapping m = mapping_for_display(r, 1920, 1080);
    EXPECT_DOUBLE_EQ(m.to_display_x(0), 0);
    EXPECT_DOUBLE_EQ(m.to_display_x(3840), 1920);
    EXPECT_DOUBLE_EQ(m.to_display_y(1080), 540);
    // The same picture in a taller output is letterboxed at the top.
    const PictureRect t = place_picture(1920, 1080, 1920, 1280);
    const PixelMapping mt = mapping_for_display(t, 1920, 1080);
    EXPECT_DOUBLE_EQ(mt.to_display_y(100), 0);
    EXPECT_DOUBLE_EQ(mt.to_display_y(1180), 1080);
}

TEST(PixelMapping, ABareViewLandsWhereTheGameExpectsIt) {
    // The game believes in a 1920 x 1200 full screen (view at x 480, scale
    // 10/3); the platform shows the view three times at (528, 60).
    const PictureRect r = place_picture(288, 360, 1920, 1200);
    ASSERT_EQ(r, (PictureRect{528, 60, 864, 1080, 3}));
    const PixelMapping m = mapping_for_view(r, 288, 360, 1920, 1200);
    const double s = 1200.0 / 360;
    // The view's top-left and bottom-right corners, and a pixel in between,
    // come back as the display pixels the game converts to those points.
    struct P {
        double out_x, out_y, view_x, view_y;
    } points[] = {{528, 60, 0, 0}, {528 + 864, 60 + 1080, 288, 360}, {528 + 30, 60 + 300, 10, 100}};
    for (const P& p : points) {
        const double dx = m.to_display_x(p.out_x), dy = m.to_display_y(p.out_y);
        EXPECT_NEAR((dx - 480) / s, p.view_x, 1e-9);
        EXPECT_NEAR(dy / s, p.view_y, 1e-9);
    }
}

TEST(WindowFactor, ClampedToTheDisplay) {
    struct C {
        int asked, disp_w, disp_h, want;
    } cases[] = {
        {2, 1920, 1080, 2},                                          // (1080 - 48) / 360 = 2
        {3, 1920, 1080, 2},                                          // too tall
        {5, 3840, 2160, 5},                                          // (2160 - 48) / 360 = 5
        {9, 3840, 2160, 5},  {2, 1280, 1024, 2}, {3, 640, 2000, 2},  // too wide: 640 / 288 = 2
        {4, 320, 240, 1},    // even the smallest window does not fit: 1
        {0, 1920, 1080, 1},  // window modes start at 1
        {-3, 1920, 1080, 1},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " on " + std::to_string(c.disp_w) + "x" +
                     std::to_string(c.disp_h));
        EXPECT_EQ(fit_window_factor(c.asked, 288, 360, c.disp_w, c.disp_h), c.want);
    }
}

}  // namespace
}  // namespace zk
