// The room light: the ambient colour each room gets, the light map it
// paints (lit where the lights are, the ambient colour elsewhere), and the
// picture of a dark room: bright under the hero, dark in a far corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/colour.h"
#include "engine/render/surface.h"
#include "play/lighting/room_light.h"
#include "player/player.h"
#include "stage/cores.h"
#include "water_game.h"

namespace zk {
namespace {

// [SECTION] The ambient colour

struct AmbientCase {
    const char* name;
    const char* room;
    int tileset;  // 0: a room without tile art
    int hue, saturation, value;
};

class LightAmbient : public ::testing::TestWithParam<AmbientCase> {};

TEST_P(LightAmbient, ComesFromTheRoomAndItsTileSet) {
    const AmbientCase& c = GetParam();
    EXPECT_EQ(objRoomLight::ambient_for(c.room, c.tileset),
              colour_hsv(c.hue, c.saturation, c.value));
}

INSTANTIATE_TEST_SUITE_P(Light, LightAmbient,
                         ::testing::Values(AmbientCase{"DarkestRoom", "rmE01", 1, 160, 128, 64},
                                           AmbientCase{"RedRoom", "rmE12", 4, 0, 96, 192},
                                           AmbientCase{"Set1", "rm1FStage01", 1, 140, 66, 236},
                                           AmbientCase{"Set2", "rm2FStage01", 2, 220, 66, 236},
                                           AmbientCase{"Set3", "rmA", 3, 140, 66, 236},
                                           AmbientCase{"Set4", "rmA", 4, 180, 66, 236},
                                           AmbientCase{"Set5", "rmA", 5, 0, 66, 236},
                                           AmbientCase{"Set6", "rmA", 6, 20, 66, 236},
                                           AmbientCase{"Set7", "rmA", 7, 220, 66, 236},
                                           AmbientCase{"Set8", "rmA", 8, 20, 66, 236},
                                           AmbientCase{"Set9", "rmA", 9, 160, 66, 236},
                                           AmbientCase{"Set10", "rmA", 10, 160, 66, 236},
                                           AmbientCase{"Set11", "rmA", 11, 0, 66, 236},
                                           AmbientCase{"Set12", "rmA", 12, 120, 66, 236},
                                           AmbientCase{"Set13", "rmA", 13, 180, 66, 236},
                                           AmbientCase{"AnotherSet", "rmA", 14, 160, 66, 236},
                                           AmbientCase{"NoTileArt", "rmA", 0, 160, 66, 236}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LightAmbientDarkest, TheDarkestRoomIsDarkerThanAnyOther) {
    auto value = [](Colour c) { return std::max({c.r, c.g, c.b}); };
    const int darkest = value(objRoomLight::ambient_for("rmE01", 1));
    for (int set = 0; set <= 14; ++set)
        EXPECT_GT(value(objRoomLight::ambient_for("rmA", set)), 2 * darkest) << set;
    EXPECT_GT(value(objRoomLight::ambient_for("rmE12", 1)), 2 * darkest);
}

// [SECTION] The light map and the picture

class LightRoom : public WaterGame {
  protected:
    objRoomLight* light() { return first<objRoomLight>(); }
    // The picture as the player sees it, with the light shown or hidden.
    Image picture(bool lit) {
        objRoomLight* l = light();
        if (l) l->visible = lit;
        game.draw();
        if (l) l->visible = true;
        return game.view_surface.image();
    }
    // A room point in the view's pixels; false when it is out of view.
    bool in_view(double rx, double ry, int& vx, int& vy) const {
        vx = int(std::floor(rx - game.world.view.x));
        vy = int(std::floor(ry - game.world.view.y));
        return vx >= 0 && vy >= 0 && vx < game.world.view.width && vy < game.world.view.height;
    }
    static int brightness(const Image& img, int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.w) + size_t(x)) * 4];
        return p[0] + p[1] + p[2];
    }
    // The mean brightness of the 5 x 5 pixels round a view point.
    static double patch(const Image& img, int x, int y) {
        double sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                sum += brightness(img, x + dx, y + dy);
        return sum / 25;
    }
    // The top left of the room's inside as far as the view shows it, 12 px
    // in: far from every light of the dark room (its torches are low on the
    // left wall, the watcher in the middle).
    double corner_x() const { return std::max(20.0, game.world.view.x) + 12; }
    double corner_y() const { return std::max(20.0, game.world.view.y) + 12; }
    // The light map's pixel over a room point (the map is inverted once drawn).
    Rgba map_at(double rx, double ry) {
        const objRoomLight* l = light();
        return l->map().get_pixel(int(std::floor((rx - game.world.view.x) / l->level)),
                                  int(std::floor((ry - game.world.view.y) / l->level)));
    }
};

TEST_F(LightRoom, TheHudMakesOneLightPerRoomAndItTakesTheRoomsColour) {
    enter_file("rmE01");
    frames(2);
    ASSERT_EQ(count<objRoomLight>(), 1);
    EXPECT_EQ(light()->depth, -80);
    EXPECT_EQ(light()->ambient(), colour_hsv(160, 128, 64));
    enter_file("flooded");
    frames(2);
    ASSERT_EQ(count<objRoomLight>(), 1);
    EXPECT_EQ(light()->ambient(), colour_hsv(140, 66, 236));
}

TEST_F(LightRoom, ADarkRoomIsLitUnderTheHeroAndDarkInAFarCorner) {
    enter_file("rmE01");
    frames(30);
    objPlayer* hero = first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(light(), nullptr);
    int hx = 0, hy = 0, cx = 0, cy = 0;
    ASSERT_TRUE(in_view(hero->x + 10, hero->y - 15, hx, hy));
    ASSERT_TRUE(in_view(corner_x(), corner_y(), cx, cy));
    const Image lit = picture(true);
    const Image unlit = picture(false);
    ASSERT_GT(patch(unlit, hx, hy), 0);
    ASSERT_GT(patch(unlit, cx, cy), 0);
    const double hero_ratio = patch(lit, hx, hy) / patch(unlit, hx, hy);
    const double corner_ratio = patch(lit, cx, cy) / patch(unlit, cx, cy);
    EXPECT_GT(hero_ratio, 0.55) << "the hero stands in his own light";
    EXPECT_LT(corner_ratio, 0.32) << "the corner keeps the room's darkness";
    EXPECT_GT(hero_ratio, 2 * corner_ratio);
}

TEST_F(LightRoom, UnlitPlacesShowTheAmbientColourAndLightsAddToIt) {
    enter_file("rmE01");
    frames(30);
    objPlayer* hero = first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    game.draw();
    const Colour a = light()->ambient();
    // Inverted once drawn: 255 - (ambient + lights).
    EXPECT_EQ(map_at(corner_x(), corner_y()),
              (Rgba{uint8_t(255 - a.r), uint8_t(255 - a.g), uint8_t(255 - a.b), 255}));
    const Rgba at_hero = map_at(hero->x, hero->y - 4);
    EXPECT_LT(at_hero.r + 0, 255 - a.r - 80) << "the hero's grey light adds about half";
    EXPECT_LT(at_hero.g + 0, 255 - a.g - 80);
    EXPECT_LT(at_hero.b + 0, 255 - a.b - 80);
    EXPECT_EQ(light()->width, 72);
    EXPECT_EQ(light()->height, 90);
}

TEST_F(LightRoom, AStruckCoreGivesNoLightAndNoGlow) {
    enter_file("rmE01");
    frames(30);
    objCore* core = first<objCore>();
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(core->lit());
    game.draw();
    const Rgba lit = map_at(core->centre_x(), core->centre_y());
    const Image with_lit_core = game.view_surface.image();
    // Struck: it shows the spent core.
    core->set_sprite(&game.sprites.get("sprCoreOff"));
    ASSERT_FALSE(core->lit());
    game.draw();
    const Rgba struck = map_at(core->centre_x(), core->centre_y());
    const Image with_struck_core = game.view_surface.image();
    EXPECT_GT(struck.g, lit.g) << "its green light is gone from the map";
    // Nothing of it is left: the same map and picture as with the core
    // made invisible and its light gone.
    core->visible = false;
    game.draw();
    EXPECT_EQ(map_at(core->centre_x(), core->centre_y()), struck);
    EXPECT_NE(image_hash(with_lit_core), image_hash(with_struck_core));
}

TEST_F(LightRoom, HiddenTheRoomShowsUnlit) {
    enter_file("rmE01");
    frames(10);
    const Image hidden = picture(false);
    light()->destroy();
    game.draw();
    EXPECT_EQ(image_hash(hidden), image_hash(game.view_surface.image()));
}

TEST_F(LightRoom, TheCoreGlowPulses) {
    enter_file("rmE01");
    frames(5);
    const double before = light()->light_delta;
    frames(10);
    EXPECT_NEAR(light()->light_delta - before, 10 * objRoomLight::kPulseStep, 1e-9);
}

}  // namespace
}  // namespace zk
