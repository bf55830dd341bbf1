// The rooftop's sky lies behind the room and moves slower than the camera:
// the far sky a fifth as fast, so a climb of 100 px moves it 20 px down the
// view, and the tile layer leaves the room's empty cells open for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/room.h"
#include "platform/headless/headless_platform.h"
#include "stage/sky_backdrop.h"
#include "stage/tile_layer.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

struct SkyRoom {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game g{platform, GameOptions{}};

    Image view_at(double cam_y) {
        g.world.view.x = 0;
        g.world.view.y = cam_y;
        g.draw();
        return g.view_surface.image();
    }
};

TEST(SkyBackdrop, TheFarSkyMovesAFifthAsFastAsTheCamera) {
    SkyRoom s;
    ASSERT_TRUE(test::boot(s.g));
    RoomDef d;
    d.name = "rmSkyTest";
    d.width = 288;
    d.height = 2000;
    s.g.world.start_room_def(d);
    s.g.world.create<objSkyBackdrop>(0, 0);
    const Sprite* sky = s.g.sprites.find("sprSkyBackdrop13");
    ASSERT_NE(sky, nullptr);
    // At these heights the far towers are below the view: only the far sky shows.
    const Image a = s.view_at(1000), b = s.view_at(900);
    const int shift = int((1000 - 900) * objSkyBackdrop::kFarScroll);
    ASSERT_EQ(shift, 20);
    int same = 0, moved = 0;
    for (int y = 60; y < 300; ++y) {
        same += std::memcmp(a.at(0, y), b.at(0, y), size_t(a.w) * 4) == 0;
        moved += std::memcmp(a.at(0, y), b.at(0, y + shift), size_t(a.w) * 4) == 0;
    }
    EXPECT_EQ(moved, 240) << "the sky did not move 20 px for a 100-px climb";
    EXPECT_LT(same, 240) << "the sky stood still with the camera";
}

TEST(SkyBackdrop, TheTileLayerLeavesTheSkyOpenOnlyWhereABackdropStands) {
    for (bool with_sky : {false, true}) {
        SkyRoom s;
        ASSERT_TRUE(test::boot(s.g));
        std::vector<std::string> errors;
        RoomDef d = parse_room(std::string("[terrain]") + test::kClosedBox, "rmSkyBox",
                               &s.g.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        if (with_sky) d.entities.push_back({"objSkyBackdrop", 0, 0, {}, 0});
        s.g.world.start_room_def(d);
        const objTileLayer* tiles = s.g.world.first<objTileLayer>();
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->opaque(), !with_sky) << (with_sky ? "with" : "without") << " the sky";
    }
}

}  // namespace
}  // namespace zk
