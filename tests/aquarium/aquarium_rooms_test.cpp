// The aquarium's rooms as their files and set-up make them: the wandering
// core of rm11FStage14 starts in one of twelve columns with a heading of its
// own, drawn from the game's generator; the six cores sealed in the blue
// tanks of rm11FStage08 start hidden and are shown when the blue valves
// crack the glass.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "platform/headless/headless_platform.h"
#include "player/player.h"
#include "stage/aquarium_rooms.h"
#include "stage/cores.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

class AquariumRoomTest : public ::testing::Test {
  protected:
    AquariumRoomTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 11, false}) {}

    // The room as the game reads it, entered with the generator seeded.
    void enter(const std::string& room, uint64_t seed) {
        const RoomDef d = test::game_room(game, room);
        game.global.reset_to_boot_defaults(game.world.rng);
        game.world.rng.seed_with(seed);
        game.world.start_room_def(d);
    }

    HeadlessPlatform platform;
    Game game;
};

// [SECTION] rm11FStage14: the wandering core

struct WandererStart {
    double x, hspeed;
    bool operator<(const WandererStart& o) const {
        return x < o.x || (x == o.x && hspeed < o.hspeed);
    }
};

TEST_F(AquariumRoomTest, WanderingCoreStartsInOneOfTwelveColumnsHeadingEitherWay) {
    const RoomDef file = test::game_room(game, kWandererRoom);
    ASSERT_GT(file.entities.size(), size_t(kWandererPlaced));
    const PlacedEntity& placed = file.entities[size_t(kWandererPlaced)];
    ASSERT_EQ(placed.kind, "objCore") << "the room's first placed entity is the wandering core";

    std::set<double> columns;
    std::set<double> headings;
    constexpr int kSeeds = 400;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        enter(kWandererRoom, seed);
        Instance* fish = game.world.placed_entity(kWandererPlaced);
        ASSERT_NE(fish, nullptr);
        ASSERT_NE(dynamic_cast<objCore*>(fish), nullptr);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const double column = (fish->x - 100) / 20;
        EXPECT_GE(fish->x, 100);
        EXPECT_LE(fish->x, 320);
        EXPECT_EQ(column, std::floor(column)) << "x " << fish->x << " is off the columns";
        EXPECT_TRUE(fish->hspeed == 1 || fish->hspeed == -1) << "hspeed " << fish->hspeed;
        EXPECT_EQ(fish->vspeed, 0);
        EXPECT_EQ(fish->y, placed.y) << "the set-up leaves its depth in the tank alone";
        columns.insert(fish->x);
        headings.insert(fish->hspeed);
    }
    EXPECT_EQ(headings, (std::set<double>{-1, 1})) << "both headings occur";
    EXPECT_EQ(columns.size(), 12u) << "every column occurs";
    EXPECT_EQ(*columns.begin(), 100);
    EXPECT_EQ(*columns.rbegin(), 320);
}

TEST_F(AquariumRoomTest, WanderingCoreStartIsTheSeedsAndItSwimsByItsHeading) {
    // The same seed gives the same start, so a replay plays the same room.
    std::vector<WandererStart> first, again;
    for (uint64_t seed : {3u, 17u, 99u, 1234u}) {
        enter(kWandererRoom, seed);
        const Instance* f = game.world.placed_entity(kWandererPlaced);
        ASSERT_NE(f, nullptr);
        first.push_back({f->x, f->hspeed});
    }
    for (uint64_t seed : {3u, 17u, 99u, 1234u}) {
        enter(kWandererRoom, seed);
        const Instance* f = game.world.placed_entity(kWandererPlaced);
        ASSERT_NE(f, nullptr);
        again.push_back({f->x, f->hspeed});
    }
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].hspeed, again[i].hspeed);
    }
    EXPECT_EQ(std::set<WandererStart>(first.begin(), first.end()).size() > 1, true)
        << "four seeds all gave one start";

    // The heading is the core's velocity: away from the walls it moves by
    // it on the next frame.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        enter(kWandererRoom, seed);
        Instance* fish = game.world.placed_entity(kWandererPlaced);
        ASSERT_NE(fish, nullptr);
        if (fish->x < 140 || fish->x > 280) continue;
        const double x0 = fish->x, h = fish->hspeed;
        step_game(game);
        fish = game.world.placed_entity(kWandererPlaced);
        ASSERT_NE(fish, nullptr);
        EXPECT_DOUBLE_EQ(fish->x, x0 + h) << "seed " << seed;
    }
}

// [SECTION] rm11FStage08: the sealed tanks

TEST_F(AquariumRoomTest, SealedTanksHideSixCoresThatTheBlueValvesShow) {
    enter("rm11FStage08", 8);
    World& w = game.world;
    std::vector<InstanceId> hidden;
    for (InstanceId id : w.placed()) {
        const Instance* e = w.find(id);
        ASSERT_NE(e, nullptr);
        if (e->visible) continue;
        hidden.push_back(id);
        const auto* core = dynamic_cast<const objCore*>(e);
        ASSERT_NE(core, nullptr) << "only cores are hidden";
        EXPECT_TRUE(core->lit());
        // Each sleeps in a tank: a blue pane covers its centre, so the hero
        // cannot touch it before the glass cracks.
        bool sealed = false;
        w.with<objBlueWall>([&](objBlueWall& pane) {
            if (pane.box().contains(core->centre_x(), core->y + 10)) sealed = true;
        });
        EXPECT_TRUE(sealed) << "the core at " << core->x << " " << core->y << " lies in no tank";
    }
    ASSERT_EQ(hidden.size(), 6u);
    ASSERT_GT(w.count<objBlueCore>(), 0);

    objPlayer* hero = w.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    std::vector<objBlueCore*> valves;
    w.with<objBlueCore>([&](objBlueCore& c) { valves.push_back(&c); });
    for (size_t i = 0; i < valves.size(); ++i) {
        valves[i]->strike(*hero);
        if (i + 1 < valves.size()) {
            // One valve of two cracks nothing.
            for (InstanceId id : hidden)
                EXPECT_FALSE(w.find(id)->visible);
        }
    }
    step_game(game);
    EXPECT_EQ(w.count<objBlueWall>(), 0) << "every pane cracked";
    for (InstanceId id : hidden) {
        const Instance* e = w.find(id);
        ASSERT_NE(e, nullptr) << "a sealed core was lost with its tank";
        EXPECT_TRUE(e->visible) << "the core at " << e->x << " " << e->y << " is still hidden";
    }
}

}  // namespace
}  // namespace zk
