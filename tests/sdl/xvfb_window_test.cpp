// The game's window on a real X server: Xvfb with a 1920 x 1080 screen, the
// game booted on the SDL platform and the screen read back with xwd, as a
// player would see it. Full screen shows the 288 x 360 view at three times
// its size in the middle, every view pixel a 3 x 3 block of one colour, the
// letterbox art in the 528-pixel bars; a window of twice the view, then the
// same window resized by hand, keep whole-pixel blocks.
//
// The test starts Xvfb itself (through xvfb-run) and runs again inside it;
// without xvfb-run it fails, as a test that cannot run must.
#include <gtest/gtest.h>

#if __has_include(<SDL.h>)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/display/screen_mode.h"
#include "core/game.h"
#include "platform/sdl2/sdl_include.h"
#include "platform/sdl2/sdl_platform.h"

// The X window behind SDL's, to read it back.
#include <SDL_syswm.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInside = "ZK_INSIDE_XVFB";

// The X screen as xwd writes it: 32-bit pixels, either byte order.
struct Screen {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[size_t(y) * w + x]; }
};

// `window` 0: the whole screen; else that X window alone (a window of
// another depth than the screen's reads as nothing useful from the root).
bool read_screen(Screen& s, std::string& why, unsigned long window = 0) {
    const std::string path = testing::TempDir() + "/zk-xvfb-screen.xwd";
    const std::string what = window ? "-id " + std::to_string(window) : std::string("-root");
    if (std::system(("xwd " + what + " -silent > " + path).c_str()) != 0) {
        why = "xwd failed";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](size_t i) {
        return uint32_t(d[i * 4]) << 24 | uint32_t(d[i * 4 + 1]) << 16 |
               uint32_t(d[i * 4 + 2]) << 8 | d[i * 4 + 3];
    };
    if (d.size() < 100) {
        why = "short xwd file";
        return false;
    }
    const uint32_t header = u32(0), bpp = u32(11), line = u32(12), ncolors = u32(19);
    const uint32_t byte_order = u32(7);
    s.w = int(u32(4));
    s.h = int(u32(5));
    // A 24-bit visual still keeps four bytes a pixel on the screen.
    if ((bpp != 32 && bpp != 24) || s.w <= 0 || line / uint32_t(s.w) != 4 ||
        d.size() < header + ncolors * 12 + size_t(line) * s.h) {
        why = "unexpected xwd layout: " + std::to_string(bpp) + " bits, " +
              std::to_string(d.size()) + " bytes for " + std::to_string(s.w) + "x" +
              std::to_string(s.h);
        return false;
    }
    const uint8_t* px = d.data() + header + ncolors * 12;
    s.rgb.resize(size_t(s.w) * s.h);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const uint8_t* p = px + size_t(y) * line + size_t(x) * 4;
            // LSB first: B G R X; MSB first: X R G B.
            s.rgb[size_t(y) * s.w + x] = byte_order == 0
                                             ? uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]
                                             : uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        }
    return true;
}

uint32_t view_rgb(const Image& v, int x, int y) {
    const uint8_t* p = v.at(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The view drawn at (ox, oy) on the screen, `k` screen pixels a view pixel:
// how many view pixels' blocks differ from the view.
int blocks_off(const Screen& s, const Image& v, int ox, int oy, int k) {
    int off = 0;
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x) {
            const uint32_t want = view_rgb(v, x, y);
            bool ok = true;
            for (int j = 0; j < k && ok; ++j)
                for (int i = 0; i < k && ok; ++i)
                    ok = s.at(ox + x * k + i, oy + y * k + j) == want;
            if (!ok) ++off;
        }
    return off;
}

// Where on the screen the view shows whole at `k` pixels a view pixel
// (without a window manager the window's place is the server's choice).
bool find_view(const Screen& s, const Image& v, int k, int& ox, int& oy) {
    const int w = v.w * k, h = v.h * k;
    for (oy = 0; oy + h <= s.h; ++oy)
        for (ox = 0; ox + w <= s.w; ++ox) {
            if (s.at(ox, oy) != view_rgb(v, 0, 0) ||
                s.at(ox + w - 1, oy + h - 1) != view_rgb(v, v.w - 1, v.h - 1) ||
                s.at(ox + w / 2, oy + h / 2) != view_rgb(v, v.w / 2, v.h / 2))
                continue;
            if (blocks_off(s, v, ox, oy, k) == 0) return true;
        }
    return false;
}

class XvfbGame {
  public:
    explicit XvfbGame(const std::string& dir) {
        SdlConfig c;
        c.save_dir = dir;
        c.open_audio = false;
        c.vsync = false;
        platform = std::make_unique<SdlPlatform>(c);
        if (!platform->ok()) return;
        game = std::make_unique<Game>(*platform, GameOptions{});
        game->start();
    }
    // Frames as the desktop loop runs them: events, the frame, the picture.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform->pump_events();
            step_game(*game);
            platform->present_view(game->view_surface.image());
        }
        SDL_Delay(200);  // the X server shows what was presented
        platform->pump_events();
        platform->present_view(game->view_surface.image());
        SDL_Delay(100);
    }
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Game> game;
};

void check_inside() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = fs::path(testing::TempDir()) / "zk-xvfb-saves";
    fs::remove_all(dir);
    fs::create_directories(dir);
    XvfbGame x(dir.string());
    ASSERT_TRUE(x.platform->ok()) << x.platform->error();
    ASSERT_EQ(x.platform->display_width(), 1920);
    ASSERT_EQ(x.platform->display_height(), 1080);
    // Full screen, the game's first screen mode.
    x.frames(90);
    ASSERT_EQ(x.game->global.screen_mode, 0);
    Screen s;
    std::string why;
    ASSERT_TRUE(read_screen(s, why)) << why;
    ASSERT_EQ(s.w, 1920);
    ASSERT_EQ(s.h, 1080);
    const Image& view = x.game->view_surface.image();
    ASSERT_EQ(view.w, 288);
    ASSERT_EQ(view.h, 360);
    EXPECT_EQ(x.platform->last_placement(), (PictureRect{528, 0, 864, 1080, 3}));
    EXPECT_EQ(blocks_off(s, view, 528, 0, 3), 0) << "the view at x3 from x 528";
    // The bars hold the letterbox art: neither black nor one flat colour,
    // up to the picture's edge on both sides.
    for (int bx : {0, 527, 1392, 1919}) {
        EXPECT_NE(s.at(bx, 540), 0u) << "bar pixel at x " << bx;
    }
    EXPECT_NE(s.at(10, 100), s.at(500, 900)) << "the bar is art, not a flat fill";

    // A window of twice the view, then resized by hand to 1000 x 800.
    x.game->global.screen_mode = 2;
    screen_mode_refresh(*x.game);
    x.frames(10);
    int wx = 0, wy = 0;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(x.platform->window(), &wm)) << SDL_GetError();
    ASSERT_EQ(wm.subsystem, SDL_SYSWM_X11);
    const unsigned long xwin = static_cast<unsigned long>(wm.info.x11.window);
    ASSERT_TRUE(read_screen(s, why, xwin)) << why;
    EXPECT_EQ(x.platform->output_size(), (std::pair<int, int>{576, 720}));
    EXPECT_EQ(x.platform->last_placement(), (PictureRect{0, 0, 576, 720, 2}));
    EXPECT_TRUE(find_view(s, x.game->view_surface.image(), 2, wx, wy))
        << "the view at x2 filling a 576 x 720 window";

    SDL_SetWindowSize(x.platform->window(), 1000, 800);
    x.frames(10);
    ASSERT_TRUE(read_screen(s, why, xwin)) << why;
    ASSERT_EQ(x.platform->output_size(), (std::pair<int, int>{1000, 800}));
    const PictureRect r = x.platform->last_placement();
    EXPECT_EQ(r, (PictureRect{212, 40, 576, 720, 2})) << "whole pixels, centred";
    int rx = 0, ry = 0;
    EXPECT_TRUE(find_view(s, x.game->view_surface.image(), 2, rx, ry))
        << "the view whole-pixel in the resized window";
    // Black bars on both sides of the picture, inside the window.
    if (rx >= 1 && rx + 576 < s.w) {
        EXPECT_EQ(s.at(rx - 1, ry + 360), 0u);
        EXPECT_EQ(s.at(rx + 576, ry + 360), 0u);
    }
    x.game.reset();
    x.platform.reset();
    fs::remove_all(dir);
}

TEST(XvfbWindow, TheViewIsPixelExactWithItsBarsAndStaysSoWhenResized) {
    if (std::getenv(kInside)) {
        check_inside();
        return;
    }
    // Outside: run this very test again under a fresh Xvfb.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string cmd = std::string(kInside) + "=1 xvfb-run -a -s '-screen 0 1920x1080x24' " +
                            self + " --gtest_filter=XvfbWindow.* 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    const int rc = pclose(p);
    EXPECT_EQ(rc, 0) << cmd << "\n" << out;
}

}  // namespace
}  // namespace zk

#endif
