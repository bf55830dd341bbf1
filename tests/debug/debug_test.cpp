// The debug tools in a debug game, in process: each of objDebug's keys by
// its effect on the game state, the bare freeze, the room light's colour
// editor worked with the mouse, and the screenshot tool's folders and files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "platform/headless/headless_platform.h"

#if ZK_DEBUG_TOOLS
#include "play/debug/debug_overlay.h"
#include "play/debug/screenshots.h"
#include "play/lighting/room_light.h"
#include "player/player.h"
#include "stage/cores.h"
#include "state/protected/variables.h"
#endif

namespace zk {
namespace {

namespace fs = std::filesystem;

#if !ZK_DEBUG_TOOLS

TEST(DebugTools, ThisBuildHasNone) {
    // Built without the debug tools: the release checks (release_check_test)
    // are what this folder tests here.
    SUCCEED();
}

#else

// A fresh folder under the system's temp folder, removed with the test.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/zk-debug-test-XXXXXX";
        const char* d = mkdtemp(tmpl);
        path = d ? d : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

class DebugGame : public ::testing::Test {
  protected:
    void make(bool debug, const std::string& save_dir = "") {
        HeadlessConfig c;
        c.seed = 5;
        c.save_dir = save_dir;
        platform = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.seed = 5;
        o.debug_build = debug;
        game = std::make_unique<Game>(*platform, o);
        game->start();
        for (int f = 0; f < 600 && !game->booted(); ++f)
            step();
        ASSERT_TRUE(game->booted()) << "the game did not boot in 600 frames";
    }
    void SetUp() override { make(true); }

    void enter(const std::string& name) {
        const std::string path =
            std::string(ZK_SOURCE_DIR) + "/tests/water/rooms/" + name + ".room";
        std::vector<std::string> errors;
        RoomDef def;
        ASSERT_TRUE(game->rooms->load_file(path, def, errors)) << "cannot read " << path;
        ASSERT_TRUE(errors.empty()) << errors.front();
        game->world.start_room_def(def);
    }
    void step() { game->frame(input); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    // One frame with the key down, one with it up again.
    void press(Key k) {
        input.keys[size_t(k)] = true;
        step();
        input.keys[size_t(k)] = false;
        step();
    }
    // The mouse over a view pixel (the headless display is 1920 x 1080, the
    // 288 x 360 view fitted into it three times over, 528 px from the left).
    void mouse_at_view(double vx, double vy, bool held) {
        input.mouse_x = float(528 + vx * 3);
        input.mouse_y = float(vy * 3);
        input.mouse_left = held;
    }
    objDebug* debug() { return game->world.first<objDebug>(); }
    objRoomLight* light() { return game->world.first<objRoomLight>(); }
    objPlayer* hero() { return game->world.first<objPlayer>(); }
    int hp() { return variable_get(game->global, game->global.current_hp); }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    InputFrame input{};
};

// [SECTION] objDebug itself

TEST_F(DebugGame, BootMakesTheOverlayForTheWholeRun) {
    ASSERT_EQ(game->world.count<objDebug>(), 1);
    EXPECT_TRUE(debug()->persistent);
    EXPECT_EQ(debug()->depth, -10000);
    enter("rmE01");
    frames(3);
    EXPECT_EQ(game->world.count<objDebug>(), 1) << "it lives on through room changes";
}

TEST_F(DebugGame, AGameThatIsNotADebugGameHasNoOverlay) {
    make(false);
    EXPECT_EQ(game->world.count<objDebug>(), 0);
    enter("rmE01");
    frames(2);
    const int lit = cores_lit(game->world);
    const bool shown = light()->visible;
    press(Key::F3);
    press(Key::F4);
    EXPECT_EQ(cores_lit(game->world), lit);
    EXPECT_EQ(light()->visible, shown);
}

TEST(DebugOverlay, KeyListAsDrawn) {
    const std::vector<std::string> want = {
        "F1: Unlock all stage",           "F2: Recovery (Ingame)",     "F3: Clear cores (Ingame)",
        "F4: Room light toggle (Ingame)", "F5: Pause/Resume (Ingame)", "F9: Screenshot save"};
    EXPECT_EQ(objDebug::key_lines(), want);
}

TEST(DebugOverlay, ColourInHexLeavesLeadingZeroBytesOut) {
    EXPECT_EQ(objDebug::colour_hex(0), "00");
    EXPECT_EQ(objDebug::colour_hex(0x0000FF), "FF");
    EXPECT_EQ(objDebug::colour_hex(0x001B2C), "1B2C");
    EXPECT_EQ(objDebug::colour_hex(0x0A1B2C), "0A1B2C");
    EXPECT_EQ(objDebug::colour_hex(0xFFFFFF), "FFFFFF");
}

TEST(DebugOverlay, HueOfTheRoomLightsColours) {
    for (int hue : {0, 20, 128, 140, 160, 220}) {
        const Colour c = colour_hsv(hue, 66, 236);
        const int back = objDebug::hue_of((c.r << 16) | (c.g << 8) | c.b);
        EXPECT_NEAR(back, hue, 2) << hue;
    }
}

// [SECTION] The keys

TEST_F(DebugGame, F1ClearsEveryFloorPerfectlyFindsTheSecretAndSaves) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    make(true, dir.path.string());
    ASSERT_FALSE(game->global.floor_id.empty());
    press(Key::F1);
    for (int id : game->global.floor_id)
        EXPECT_EQ(game->global.stage_map[id], 2) << "floor " << id;
    EXPECT_EQ(game->global.is_find_secret, 1);
    // A restart reads it all back from the saved profile.
    const size_t floors = game->global.floor_id.size();
    make(false, dir.path.string());
    ASSERT_EQ(game->global.floor_id.size(), floors);
    for (int id : game->global.floor_id) {
        auto it = game->global.stage_map.find(id);
        ASSERT_NE(it, game->global.stage_map.end()) << "floor " << id << " not saved";
        EXPECT_EQ(it->second, 2) << "floor " << id;
    }
    EXPECT_EQ(game->global.is_find_secret, 1);
}

TEST_F(DebugGame, F2RefillsTheHitPoints) {
    enter("rmE01");
    frames(2);
    Globals& G = game->global;
    variable_set(G, game->world.rng, G.current_hp, 1);
    ASSERT_LT(1, variable_get(G, G.max_hp));
    press(Key::F2);
    EXPECT_EQ(hp(), variable_get(G, G.max_hp));
}

TEST_F(DebugGame, F3StrikesEveryCore) {
    enter("rmE01");
    frames(2);
    ASSERT_GT(cores_lit(game->world), 0);
    int coloured = 0;
    game->world.with<objColorCoreP>([&](objColorCoreP& c) { coloured += c.lit(); });
    ASSERT_GT(coloured, 0) << "rmE01 has a blue core";
    press(Key::F3);
    EXPECT_EQ(cores_lit(game->world), 0);
    coloured = 0;
    game->world.with<objColorCoreP>([&](objColorCoreP& c) { coloured += c.lit(); });
    EXPECT_EQ(coloured, 0);
}

TEST_F(DebugGame, F4TogglesTheRoomLight) {
    enter("rmE01");
    frames(2);
    ASSERT_TRUE(light());
    ASSERT_TRUE(light()->visible);
    press(Key::F4);
    EXPECT_FALSE(light()->visible);
    press(Key::F4);
    EXPECT_TRUE(light()->visible);
}

TEST_F(DebugGame, F5FreezesPlayWithoutAPauseScreenAndLetsItGo) {
    enter("rmE01");
    frames(10);
    ASSERT_TRUE(hero());
    const InstanceId hero_id = hero()->id;
    const size_t before = game->world.all_instances().size();
    press(Key::F5);
    ASSERT_EQ(debug()->freeze_on, 1);
    Instance* h = game->world.find_any(hero_id);
    ASSERT_TRUE(h);
    const double y = h->y.get();
    const Image still = game->view_surface.image();
    // Every held instance as it stands: place, animation and timers. (Their
    // end steps run, as under the pause holder, so speeds may be set anew.)
    auto held = [&] {
        std::vector<double> v;
        for (int id : debug()->frozen) {
            const Instance* i = game->world.find_any(id);
            if (!i) continue;
            v.insert(v.end(), {double(id), i->x.get(), i->y.get(), i->image_index});
            for (int t : i->timer)
                v.push_back(t);
        }
        return v;
    };
    ASSERT_GT(debug()->frozen.size(), 5u) << "the room's instances are held";
    const std::vector<double> at_freeze = held();
    frames(20);
    EXPECT_EQ(h->y.get(), y) << "the hero moved while frozen";
    EXPECT_FALSE(h->active()) << "held still between frames";
    const std::vector<double> later = held();
    ASSERT_EQ(later.size(), at_freeze.size());
    for (size_t k = 0; k < later.size(); ++k) {
        const size_t row = k - k % (4 + kTimerCount);
        const Instance* i = game->world.find_any(InstanceId(at_freeze[row]));
        EXPECT_EQ(later[k], at_freeze[k])
            << (i ? i->kind->name : "?") << " changed while held (value " << k - row << ")";
    }
    // Nothing was made for it: no pause screen, no holder.
    EXPECT_EQ(game->world.all_instances().size(), before);
    // And the room is still drawn: the frozen picture is not the bare night.
    int bright = 0;
    for (size_t i = 0; i < still.rgba.size(); i += 4)
        bright += still.rgba[i] + still.rgba[i + 1] + still.rgba[i + 2] > 200;
    EXPECT_GT(bright, 100) << "frozen instances are not drawn";

    press(Key::F5);
    EXPECT_EQ(debug()->freeze_on, 0);
    EXPECT_TRUE(h->active());
    frames(20);
    EXPECT_NE(h->y.get(), y) << "the hero did not move again after the second F5";
}

TEST_F(DebugGame, F6HidesAndShowsTheOverlay) {
    enter("rmE01");
    frames(2);
    const Image shown = game->view_surface.image();
    press(Key::F6);
    EXPECT_EQ(debug()->overlay_shown, 0);
    EXPECT_EQ(debug()->editor_shown, 0);
    // The key list's corner differs without the overlay.
    const Image hidden = game->view_surface.image();
    int differ = 0;
    for (int y = 8; y < 70; ++y)
        for (int x = 8; x < 100; ++x)
            differ += shown.at(x, y)[2] != hidden.at(x, y)[2];
    EXPECT_GT(differ, 50);
    press(Key::F6);
    EXPECT_EQ(debug()->overlay_shown, 1);
}

// [SECTION] The colour editor

TEST_F(DebugGame, EditorBarsSetTheRoomLightsColour) {
    enter("rmE01");
    frames(2);
    ASSERT_TRUE(light());
    const int dark = light()->ambient_color;
    EXPECT_EQ(debug()->editor_shown, 1);
    EXPECT_EQ(debug()->editor_hue, objDebug::hue_of(dark));

    // Hovering changes nothing.
    mouse_at_view(80, 84 + 7, false);
    frames(2);
    EXPECT_EQ(debug()->editor_hovered, 0);
    EXPECT_EQ(light()->ambient_color, dark);

    // Held halfway along the hue bar: hue 128 at the usual saturation and value.
    mouse_at_view(8 + 72, 84 + 7, true);
    step();
    Colour want = colour_hsv(128, 66, 236);
    EXPECT_EQ(debug()->editor_hue, 128);
    EXPECT_EQ(light()->ambient_color, (want.r << 16) | (want.g << 8) | want.b);

    // Held left of the saturation bar's start: no saturation, a grey.
    mouse_at_view(2, 100 + 7, true);
    step();
    EXPECT_EQ(debug()->editor_hovered, 1);
    EXPECT_EQ(debug()->editor_saturation, 0);
    const Colour grey = Colour::hex(uint32_t(light()->ambient_color));
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_EQ(grey.r, 236);

    // The value bar's far end, past the bar but inside the hover area: full value.
    mouse_at_view(160, 116 + 7, true);
    step();
    EXPECT_EQ(debug()->editor_value, 255);

    // Outside the hover area nothing is hovered and nothing changes.
    const int now = light()->ambient_color;
    mouse_at_view(200, 116 + 7, true);
    step();
    EXPECT_EQ(debug()->editor_hovered, -1);
    EXPECT_EQ(light()->ambient_color, now);
}

TEST_F(DebugGame, EditorOnlyWhereARoomLightIs) {
    // The boot rooms have no room light: the key list only.
    frames(2);
    ASSERT_FALSE(light());
    EXPECT_EQ(debug()->editor_shown, 0);
    const Image pic = game->view_surface.image();
    // Light blue key list pixels at the top left, none in the bars' rows.
    int key_pixels = 0, bar_pixels = 0;
    for (int y = 8; y < 70; ++y)
        for (int x = 8; x < 150; ++x)
            key_pixels += pic.at(x, y)[2] > 200 && pic.at(x, y)[0] > 150;
    for (int y = 84; y < 150; ++y)
        for (int x = 8; x < 150; ++x)
            bar_pixels += pic.at(x, y)[0] > 90;
    EXPECT_GT(key_pixels, 50);
    EXPECT_EQ(bar_pixels, 0);
}

// [SECTION] Screenshots

bool png_size(const fs::path& p, int& w, int& h) {
    std::ifstream f(p, std::ios::binary);
    unsigned char b[24];
    if (!f.read(reinterpret_cast<char*>(b), 24)) return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

TEST(Screenshots, ViewSizesOfTheStoreSizes) {
    int w = 0, h = 0;
    screenshot_view_size(1080, 1920, w, h);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 426);
    screenshot_view_size(1440, 1800, w, h);  // 4:5
    EXPECT_EQ(w, 288);
    EXPECT_EQ(h, 360);
    screenshot_view_size(1920, 1080, w, h);  // wider than 4:5
    EXPECT_EQ(w, 288);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(screenshot_folder_name(0), "1125x2436_iPhoneX");
    EXPECT_EQ(screenshot_folder_name(7), "1080x1728_Standard-16-10-1080p");
}

TEST_F(DebugGame, F9WritesEverySizeAndTwoCapturesNumberOnward) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    screenshot_set_folder(*game, dir.path.string());
    enter("rmE01");
    frames(5);
    for (int capture = 1; capture <= 2; ++capture) {
        press(Key::F9);
        ASSERT_TRUE(screenshot_running(*game));
        EXPECT_TRUE(fs::exists(dir.path / "screenshot.index"));
        EXPECT_TRUE(fs::exists(dir.path / "screenshot.status"));
        frames(10);
        ASSERT_FALSE(screenshot_running(*game)) << "capture " << capture << " did not end";
        EXPECT_FALSE(fs::exists(dir.path / "screenshot.index"));
        EXPECT_FALSE(fs::exists(dir.path / "screenshot.status"));
        EXPECT_EQ(screenshot_last_number(*game), capture);
        for (int i = 0; i < kScreenshotSizes; ++i) {
            const fs::path file =
                dir.path / screenshot_folder_name(i) / (std::to_string(capture) + ".png");
            int w = 0, h = 0;
            ASSERT_TRUE(png_size(file, w, h)) << file;
            EXPECT_EQ(w, kScreenshotSize[i].width) << file;
            EXPECT_EQ(h, kScreenshotSize[i].height) << file;
        }
    }
    EXPECT_EQ(game->world.view.width, 288);
    EXPECT_EQ(game->world.view.height, 360);
}

TEST_F(DebugGame, ACaptureShowsTheNextFrameAndPlayGoesOnFromIt) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    screenshot_set_folder(*game, dir.path.string());
    enter("rmE01");
    frames(30);
    // Without a capture: the hero one frame after the F9 frame.
    GameSnapshot start;
    game->save_state(start);
    input.keys[size_t(Key::F9)] = true;
    step();
    input.keys[size_t(Key::F9)] = false;
    ASSERT_TRUE(screenshot_running(*game));
    // Eight capture frames, each from the same moment.
    frames(8);
    ASSERT_FALSE(screenshot_running(*game));
    const double with_capture = hero()->y.get();

    game->load_state(start);
    input.keys[size_t(Key::F6)] = true;  // any other key: the same frames, no capture
    step();
    input.keys[size_t(Key::F6)] = false;
    step();
    EXPECT_EQ(hero()->y.get(), with_capture);
}

#endif

}  // namespace
}  // namespace zk
