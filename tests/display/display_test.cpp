// The view and the picture for a table of displays, the screen modes, the
// phone's safe-area paddings, pointers in room coordinates at the picture's
// corners, and how the desktop fills a window by the player's scaling.
#include <gtest/gtest.h>

#include <memory>

#include "core/display/letterbox.h"
#include "core/display/screen_mode.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl2/picture_scaling.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

// Runs view_layout_for alone, with no game or platform. The expected numbers read in ViewLayout's
// order: view width and height in game pixels, then the picture's x, y, width and height in
// display pixels.
TEST(Display, ViewAndPictureForEachDisplay) {
    struct Case {
        const char* name;
        int w, h;
        ViewLayout want;
    };
    // For 1920 x 1080 the height decides: 1080 / 360 = 3, so the picture is 288 * 3 = 864 wide and
    // starts at (1920 - 864) / 2 = 528. Displays narrower than 4:5 get a taller, narrower view
    // instead and are filled: 1080 x 2520 is 216 x 504 five times over. A zero or negative side
    // keeps the 288 x 360 view with an empty picture. At 1 x 1 the picture is 0.8 wide, yet its x
    // is 0 and not 0.1.
    const Case cases[] = {
        {"1920 x 1080", 1920, 1080, {288, 360, 528, 0, 864, 1080}},
        {"2560 x 1080 (ultrawide)", 2560, 1080, {288, 360, 848, 0, 864, 1080}},
        {"7680 x 4320 (8K)", 7680, 4320, {288, 360, 2112, 0, 3456, 4320}},
        {"288 x 360 (4:5)", 288, 360, {288, 360, 0, 0, 288, 360}},
        {"576 x 720 (window X2)", 576, 720, {288, 360, 0, 0, 576, 720}},
        {"1080 x 1920 (9:16 phone)", 1080, 1920, {240, 426, 0, 0, 1080, 1920}},
        {"1125 x 2436 (long phone)", 1125, 2436, {228, 494, 0, 0, 1125, 2436}},
        {"1080 x 2520 (9:21)", 1080, 2520, {216, 504, 0, 0, 1080, 2520}},
        {"1 x 1", 1, 1, {288, 360, 0, 0, 0.8, 1}},
        {"1 x 2 (tiny and tall)", 1, 2, {1, 2, 0, 0, 1, 2}},
        {"0 x 0 (minimised)", 0, 0, {288, 360, 0, 0, 0, 0}},
        {"-5 x 100", -5, 100, {288, 360, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ViewLayout l = view_layout_for(c.w, c.h);
        EXPECT_EQ(l.view_width, c.want.view_width) << c.name;
        EXPECT_EQ(l.view_height, c.want.view_height) << c.name;
        EXPECT_DOUBLE_EQ(l.draw_x, c.want.draw_x) << c.name;
        EXPECT_DOUBLE_EQ(l.draw_y, c.want.draw_y) << c.name;
        EXPECT_DOUBLE_EQ(l.draw_width, c.want.draw_width) << c.name;
        EXPECT_DOUBLE_EQ(l.draw_height, c.want.draw_height) << c.name;
        // The picture never leaves the display.
        EXPECT_GE(l.draw_x, 0) << c.name;
        // The max matters for the -5 x 100 row: its empty picture ends at 0, which would fail
        // against a limit of -5 + 0.5.
        EXPECT_LE(l.draw_x + l.draw_width, std::max(c.w, 0) + 0.5) << c.name;
    }
    // adjust brings a size to a multiple of its second argument. 241 lies midway between 240 and
    // 242 and must go up, so rounding halves to even (120.5 to 120) would break this.
    EXPECT_EQ(adjust(241, 2), 242);
    EXPECT_EQ(adjust(239.9, 2), 240);
}

// A booted game on a headless display of the given runtime and size. A gtest ASSERT cannot be used
// in a constructor, so the boot's result is kept in booted and a test has to check it before
// reading anything else.
struct DisplayGame {
    DisplayGame(int runtime, int w, int h, SafeArea safe = {}) {
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.display_width = w;
        c.display_height = h;
        platform = std::make_unique<HeadlessPlatform>(c);
        // Set before the game is made, so the boot itself sees the insets: the padding test reads
        // its values straight after booting, without a screen_mode_refresh.
        platform->set_safe_area(safe);
        game = std::make_unique<Game>(*platform, GameOptions{});
        booted = test::boot(*game);
    }
    objGlobal* global() { return game->world.first<objGlobal>(); }
    // Declared before game because members are destroyed in reverse order: the game goes first,
    // then the platform it was built on.
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    bool booted = false;
};

// Writing global.screen_mode does not by itself resize anything here; screen_mode_refresh applies
// it. Mode 0 takes the whole display, and on the desktop mode N is a window of N times 288 x 360,
// so mode 2 gives 576 x 720. On the Switch row 720 / 360 = 2 makes the picture 576 wide, starting
// at (1280 - 576) / 2 = 352.
TEST(Display, ScreenModesSetTheScreenSizeAndTheView) {
    struct Case {
        const char* name;
        int runtime, display_w, display_h, mode;
        int screen_w, screen_h, view_w, view_h;
        double draw_x, draw_w;
    };
    const Case cases[] = {
        {"desktop full screen", kRuntimeDesktop, 1920, 1080, 0, 1920, 1080, 288, 360, 528, 864},
        {"desktop window X2", kRuntimeDesktop, 1920, 1080, 2, 576, 720, 288, 360, 0, 576},
        {"desktop window X1", kRuntimeDesktop, 1920, 1080, 1, 288, 360, 288, 360, 0, 288},
        {"phone 1080 x 1920", kRuntimePhone, 1080, 1920, 0, 1080, 1920, 240, 426, 0, 1080},
        {"Switch 1280 x 720", kRuntimeSwitch, 1280, 720, 0, 1280, 720, 288, 360, 352, 576},
        {"phones have no window modes", kRuntimePhone, 1080, 1920, 3, 1080, 1920, 240, 426, 0,
         1080},
    };
    for (const Case& c : cases) {
        DisplayGame h(c.runtime, c.display_w, c.display_h);
        ASSERT_TRUE(h.booted) << c.name;
        h.game->global.screen_mode = c.mode;
        screen_mode_refresh(*h.game);
        const Globals& G = h.game->global;
        EXPECT_EQ(G.screen_width, c.screen_w) << c.name;
        EXPECT_EQ(G.screen_height, c.screen_h) << c.name;
        EXPECT_EQ(h.game->world.view.width, c.view_w) << c.name;
        EXPECT_EQ(h.game->world.view.height, c.view_h) << c.name;
        EXPECT_DOUBLE_EQ(h.global()->draw_x, c.draw_x) << c.name;
        EXPECT_DOUBLE_EQ(h.global()->draw_width, c.draw_w) << c.name;
        // Outside the desktop the platform must stay at mode 0 even when the global asks for 3.
        EXPECT_EQ(h.platform->screen_mode(), c.runtime == kRuntimeDesktop ? c.mode : 0) << c.name;
        // The next frame draws at the new view size.
        h.game->frame({});
        EXPECT_EQ(h.game->view_surface.width(), c.view_w) << c.name;
    }
}

TEST(Display, SafeAreaInsetsBecomePaddingsOnPhonesOnly) {
    struct Case {
        int runtime;
        SafeArea safe;
        int left, right, top, bottom;
    };
    // Insets are in display pixels, ordered left, right, top, bottom. Sideways the scale is 1080 /
    // 240 = 4.5, so 90 becomes 20 and leaves 10 past the margin. At the bottom 102 is about 22.6,
    // leaving 12.6, rounded to 13. Smaller insets stop at 0 instead of going negative. The last
    // row has the same display and notch as the first, so only the runtime differs.
    const Case cases[] = {
        // 1920 / 426 display px a view px: 132 px of notch is 29.3 view px,
        // 19 past the HUD's own 10.
        {kRuntimePhone, {0, 0, 132, 0}, 0, 0, 19, 0},
        {kRuntimePhone, {90, 90, 0, 102}, 10, 10, 0, 13},
        {kRuntimePhone, {20, 0, 30, 40}, 0, 0, 0, 0},  // inside the HUD's margin
        {kRuntimeDesktop, {0, 0, 132, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DisplayGame h(c.runtime, 1080, 1920, c.safe);
        ASSERT_TRUE(h.booted);
        const Globals& G = h.game->global;
        EXPECT_EQ(G.screen_padding_left, c.left);
        EXPECT_EQ(G.screen_padding_right, c.right);
        EXPECT_EQ(G.screen_padding_top, c.top);
        EXPECT_EQ(G.screen_padding_bottom, c.bottom);
    }
}

TEST(Display, PointersInRoomCoordinatesAtThePicturesCorners) {
    DisplayGame h(kRuntimeDesktop, 1920, 1080);
    ASSERT_TRUE(h.booted);
    struct Case {
        float mx, my;
        double rx, ry;
    };
    // A pointer maps as (pixel - picture's corner) / 3: 960 gives (960 - 528) / 3 = 144. Nothing
    // is clamped, so pixel 0 gives -528 / 3 = -176.
    const Case cases[] = {
        {528, 0, 0, 0},               // top-left corner of the picture
        {528 + 864, 1080, 288, 360},  // bottom-right
        {960, 540, 144, 180},         // the middle
        {0, 0, -176, 0},              // on the left bar: left of the view
    };
    for (const Case& c : cases) {
        InputFrame f;
        f.mouse_x = c.mx;
        f.mouse_y = c.my;
        // The mouse and the first touch are put at the same point, so devices 0 and 1 must agree.
        f.touches[0] = {true, c.mx, c.my};
        h.game->frame(f);
        // Room coordinates are view pixels plus the view's own corner, read after the frame
        // because that frame may move the view.
        const double vx = h.game->world.view.x, vy = h.game->world.view.y;
        EXPECT_NEAR(device_mouse_real_x(*h.game, 0), c.rx + vx, 1e-9) << c.mx;
        EXPECT_NEAR(device_mouse_real_y(*h.game, 0), c.ry + vy, 1e-9) << c.my;
        EXPECT_NEAR(device_mouse_real_x(*h.game, 1), c.rx + vx, 1e-9) << c.mx;
    }
    // A device number without a pointer gives plain 0, not a converted position.
    EXPECT_EQ(device_mouse_real_x(*h.game, 9), 0);
}

// The game is never started, so there is no objGlobal to hold the picture's rectangle; the calls
// must cope and return 0.
TEST(Display, WithoutObjGlobalPointersAreAtZero) {
    HeadlessPlatform p(HeadlessConfig{});
    Game g(p, GameOptions{});
    EXPECT_EQ(device_mouse_real_x(g, 0), 0);
    EXPECT_EQ(device_mouse_real_y(g, 0), 0);
}

TEST(Display, ScalingFillsTheWindowByThePlayersChoice) {
    struct Case {
        const char* name;
        int mode, out_w, out_h;
        ScaledRect want;
    };
    // Mode 0 takes the largest whole factor that fits: in 1000 x 1000 that is 2, giving 576 x 720
    // at (212, 140). Below factor 1 it shrinks as fit does: 200 / 360 * 288 = 160. Mode 1 uses the
    // smaller ratio: 300 / 288 * 360 = 375 high, its y of 312.5 cut to 312. Mode 2 ignores the
    // shape. Results are whole pixels, so 1 x 1 gives a width of 1, not 0.8.
    const Case cases[] = {
        {"integer 1920 x 1080", 0, 1920, 1080, {528, 0, 864, 1080}},
        {"integer 1000 x 1000", 0, 1000, 1000, {212, 140, 576, 720}},
        {"fit 1000 x 1000", 1, 1000, 1000, {100, 0, 800, 1000}},
        {"fit 1920 x 1080", 1, 1920, 1080, {528, 0, 864, 1080}},
        {"stretch 1920 x 1080", 2, 1920, 1080, {0, 0, 1920, 1080}},
        {"integer exact X2", 0, 576, 720, {0, 0, 576, 720}},
        {"integer in a smaller window shrinks", 0, 200, 200, {20, 0, 160, 200}},
        {"fit a tall window", 1, 300, 1000, {0, 312, 300, 375}},
        {"integer 8K", 0, 7680, 4320, {2112, 0, 3456, 4320}},
        {"a 1 x 1 window", 0, 1, 1, {0, 0, 1, 1}},
        {"a minimised window", 1, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scale_picture(c.mode, 288, 360, c.out_w, c.out_h), c.want) << c.name;
}

// The preference is handed over by screen_mode_refresh. The literal 2 ties kScalingStretch to the
// mode number scale_picture takes for stretching.
TEST(Display, TheScalingPreferenceReachesThePlatform) {
    DisplayGame h(kRuntimeDesktop, 1920, 1080);
    ASSERT_TRUE(h.booted);
    EXPECT_EQ(h.platform->scaling(), 0);
    h.game->preferences.scaling = kScalingStretch;
    screen_mode_refresh(*h.game);
    EXPECT_EQ(h.platform->scaling(), 2);
}

TEST(Letterbox, TheBarsAreTheCentredPartOfTheArtDarkenedTowardsThePicture) {
    Sprite art;
    art.name = "sprLetterboxBackground";
    for (int f = 0; f < 2; ++f) {
        Image frame(256, 256);
        for (size_t i = 0; i < frame.rgba.size(); ++i)
            frame.rgba[i] = 255;
        art.frames.push_back(frame);
    }
    struct Case {
        double w, h;
        int want_w, want_h;
    };
    // w and h are one bar's size on the display. The result is the largest part of the 256 x 256
    // art with that shape: 528 / 1080 * 256 = 125.2, so 125 x 256, while the wide 1080 x 540 is
    // limited by width to 256 x 128.
    const Case cases[] = {{528, 1080, 125, 256}, {848, 1080, 201, 256}, {1080, 540, 256, 128}};
    for (const Case& c : cases) {
        const LetterboxBars bars = letterbox_bars(&art, c.w, c.h);
        ASSERT_EQ(bars.left.w, c.want_w) << c.w;
        ASSERT_EQ(bars.left.h, c.want_h) << c.w;
        ASSERT_EQ(bars.right.w, c.want_w) << c.w;
        // Grey 128 at the display's edge, 48 at the picture's: white art
        // shows the greys themselves.
        EXPECT_NEAR(bars.left.at(0, 0)[0], 128, 1);
        EXPECT_NEAR(bars.left.at(c.want_w - 1, 0)[0], 48, 1);
        // The right bar mirrors the left: its dark edge is at x 0, where it meets the picture.
        EXPECT_NEAR(bars.right.at(0, 0)[0], 48, 1);
        EXPECT_NEAR(bars.right.at(c.want_w - 1, 0)[0], 128, 1);
        EXPECT_EQ(bars.left.at(0, 0)[3], 255);
    }
    // A bar without width, or missing art, gives empty images.
    EXPECT_TRUE(letterbox_bars(&art, 0, 1080).left.empty());
    EXPECT_TRUE(letterbox_bars(nullptr, 528, 1080).left.empty());
}

TEST(Letterbox, TheGameHandsItsBarsToThePlatformWhereThereAreAny) {
    DisplayGame wide(kRuntimeDesktop, 1920, 1080);
    ASSERT_TRUE(wide.booted);
    EXPECT_EQ(wide.platform->letterbox_left().w, 125);
    EXPECT_EQ(wide.platform->letterbox_right().w, 125);
    wide.game->global.screen_mode = 2;  // a 576 x 720 window: no bars
    screen_mode_refresh(*wide.game);
    // The boot had already handed over bars 125 wide, so the refresh has to replace them with
    // empty ones.
    EXPECT_TRUE(wide.platform->letterbox_left().empty());
    DisplayGame phone(kRuntimePhone, 1080, 1920);
    ASSERT_TRUE(phone.booted);
    EXPECT_TRUE(phone.platform->letterbox_left().empty());
}

}  // namespace
}  // namespace zk
