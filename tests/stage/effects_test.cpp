// Short-lived effects in a hand-built room: the broken pieces' rebounds and
// fading, the rings, the flash and the dust puffs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game.h"
#include "engine/core/room.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

class EffectsTest : public ::testing::Test {
  protected:
    EffectsTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 9, false}) {}

    void enter(const std::string& terrain) {
        std::vector<std::string> errors;
        RoomDef d = parse_room("[terrain]\n" + terrain + "\n[entities]\n", "rmEffectsTest",
                               &game.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors[0];
        game.world.start_room_def(d);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step_game(game);
    }
    bool exists(InstanceId id) { return game.world.find(id) != nullptr; }

    HeadlessPlatform platform;
    Game game;
};

// Six rows of air over a floor whose top is at y 120.
constexpr const char* kFloorRoom =
    "#......#\n#......#\n#......#\n#......#\n#......#\n#......#\n########";

TEST_F(EffectsTest, RestingPieceFadesByItsLandingsAndGoesAfter38Frames) {
    enter(kFloorRoom);
    objPiece* p = game.world.create<objPiece>(80, 0);
    ASSERT_NE(p, nullptr);
    // Put it at rest on the floor: it lands on every frame from now on.
    p->y = 120 - (p->bbox_bottom() + 1 - p->y);
    const InstanceId id = p->id;
    frames(37);
    ASSERT_TRUE(exists(id));
    EXPECT_NEAR(p->image_alpha, 1.5 - 37 * 0.04, 1e-9);
    frames(1);
    EXPECT_FALSE(exists(id));
}

TEST_F(EffectsTest, PieceComesBackOffAWallAtThreeQuartersOfItsSpeed) {
    enter(kFloorRoom);
    objPiece* p = game.world.create<objPiece>(120, 60);
    p->hsp = 4;
    p->vsp = 0;
    bool stopped = false;
    for (int i = 0; i < 40 && !stopped; ++i) {
        frames(1);
        stopped = p->hsp < 0;
    }
    ASSERT_TRUE(stopped);
    // Bounced off the right wall before it ever reached the floor.
    EXPECT_DOUBLE_EQ(p->hsp, -3);
}

TEST_F(EffectsTest, TintedRingKeepsItsTintAndGoesAfter20Frames) {
    enter(kFloorRoom);
    objCircleOn* ring = game.world.create<objCircleOn>(50, 50);
    EXPECT_EQ(ring->image_blend, 0x20BB20u);
    ring->image_blend = 0x2060CF;
    const InstanceId id = ring->id;
    frames(19);
    ASSERT_TRUE(exists(id));
    EXPECT_EQ(ring->image_blend, 0x2060CFu);
    frames(1);
    EXPECT_FALSE(exists(id));
}

TEST_F(EffectsTest, FlashLastsTwoFramesAndDustSlowsAfterItsMove) {
    enter(kFloorRoom);
    const InstanceId flash = game.world.create<objFlash>(0, 0)->id;
    objDust* d = game.world.create<objDust>(60, 60);
    d->hspeed = 2;
    frames(1);
    EXPECT_TRUE(exists(flash));
    EXPECT_DOUBLE_EQ(double(d->x), 62);
    EXPECT_DOUBLE_EQ(d->hspeed, 2 * 0.925);
    frames(1);
    EXPECT_FALSE(exists(flash));
}

}  // namespace
}  // namespace zk
