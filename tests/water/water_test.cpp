// The water: its surface following its target at its rate, the messages that
// move the target, the hero's softer jump in it and his splash, the drops'
// and bubbles' short lives, and which points it covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "player/player.h"
#include "stage/water.h"
#include "water_game.h"

namespace zk {
namespace {

// Builds one objWater entity line, placed at x 0 and ending in a newline so that it can be joined
// to other lines. The height is cut to whole pixels; `extra` carries further key=value settings,
// as in "objWater 0 200 walk_speed=4.000000".
std::string water_line(double y, const std::string& extra = "") {
    return "objWater 0 " + std::to_string(int(y)) + (extra.empty() ? "" : " " + extra) + "\n";
}

// [SECTION] The surface follows its target

struct LevelCase {
    const char* name;
    // Heights are room y values, so a smaller target means higher water. `walk` is the most
    // `current_y` may move in one frame, in pixels.
    double start, target, walk;
    const char* sound;  // played once when the target is set; null: none
};

// WaterGame already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WaterLevel : public WaterGame, public ::testing::WithParamInterface<LevelCase> {};

// Two values are followed: `current_y` walks to the target in equal steps, and `surface()` eases
// after `current_y`. In Drains7At4 `current_y` goes from 150 to 154, then stops at 157 instead of
// stepping on to 158.
TEST_P(WaterLevel, WalksAtItsRateAndTheSurfaceEasesAfterIt) {
    const LevelCase& c = GetParam();
    enter_text(open_room(17, true), water_line(c.start, "walk_speed=" + std::to_string(c.walk)));
    objWater* w = first<objWater>();
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->surface(), c.start);
    EXPECT_DOUBLE_EQ(double(w->x), 0);
    w->target_y = c.target;

    const double d = c.target - c.start;
    // Rounded up because the last step may be a short one: 100 px at 4 takes 25 frames, 7 px at 4
    // takes 2. With no distance to go this is 0, and every frame then expects `current_y` to be at
    // the target.
    const int walk_frames = int(std::ceil(std::fabs(d) / c.walk));
    double last_y = c.start;
    for (int k = 1; k <= walk_frames + 150; ++k) {
        frames(1);
        SCOPED_TRACE("frame " + std::to_string(k));
        if (k < walk_frames) {
            // copysign gives the step the direction of the move: rising from 200 at 4, frame 3
            // expects 200 - 12 = 188.
            ASSERT_DOUBLE_EQ(w->current_y, c.start + std::copysign(c.walk * k, d));
        } else {
            ASSERT_DOUBLE_EQ(w->current_y, c.target);
        }
        if (k == 1 && d != 0) {
            // The walk comes before the easing within a frame, and the surface closes 1/25 of the
            // gap. From 200 to 100 at 4, `current_y` is 196 after the first frame and the surface
            // 200 - 4/25 = 199.84.
            ASSERT_DOUBLE_EQ(w->surface(), c.start + (w->current_y - c.start) / 25);
        }
        // Toward the target, never past it.
        ASSERT_LE(std::fabs(c.target - w->surface()), std::fabs(c.target - last_y) + 1e-9);
        // Multiplying by d makes one comparison serve both directions. With start 200 and target
        // 100, a surface at 99 would give (-101) x (-100) = 10100, over the limit of 10000.
        ASSERT_LE((w->surface() - c.start) * d, d * d + 1e-9);
        last_y = w->surface();
        // The box follows the surface down to the room's bottom.
        ASSERT_EQ(w->bbox_top(), int(std::floor(w->surface() + 0.5)));
        // Box edges are inclusive, so the last pixel row is the room's height less one: 359 for
        // these 18 rows of 20 px.
        ASSERT_GE(w->bbox_bottom(), game.world.room_height - 1);
        ASSERT_EQ(w->bbox_left(), 0);
        ASSERT_EQ(w->bbox_right(), game.world.room_width - 1);
    }
    // Easing only approaches the target, hence the tolerance. At 1/25 a frame, a lag of 100 px
    // shrinks to about 0.22 px over the 150 extra frames.
    EXPECT_NEAR(w->surface(), c.target, 0.5);
    // The null check must come first, since a std::string cannot be built from a null pointer.
    // Both sounds are counted in every case, so a rise that also played the drain sound would
    // fail.
    EXPECT_EQ(played("sndFlood"), c.sound && std::string(c.sound) == "sndFlood" ? 1 : 0);
    EXPECT_EQ(played("sndFloodDrain"), c.sound && std::string(c.sound) == "sndFloodDrain" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Water, WaterLevel,
                         ::testing::Values(LevelCase{"Rises100At4", 200, 100, 4, "sndFlood"},
                                           LevelCase{"Drains120At4", 100, 220, 4, "sndFloodDrain"},
                                           LevelCase{"Rises30At2", 200, 170, 2, "sndFlood"},
                                           LevelCase{"Drains7At4", 150, 157, 4, "sndFloodDrain"},
                                           LevelCase{"StaysAtItsOwnTarget", 200, 200, 4, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] The messages that move the target

struct TargetCase {
    const char* name;
    double target_before;
    bool toggle;  // WaterLevelToggle, else WaterTargetSet
    // The flood height carried by either message. It has no effect when `to_start` is set:
    // BossDrainsToTheStart sends 0 and still expects 200.
    double level;
    bool to_start;
    double target_after;
};

class WaterTarget : public WaterGame, public ::testing::WithParamInterface<TargetCase> {};

// No frame runs between the broadcast and the checks, so the water has to change its target while
// it handles the message.
TEST_P(WaterTarget, AnswersTheEnemyAndTheBoss) {
    const TargetCase& c = GetParam();
    enter_text(open_room(17, true), water_line(200));
    objWater* w = first<objWater>();
    ASSERT_NE(w, nullptr);
    w->target_y = c.target_before;
    int answered = 0;
    if (c.toggle)
        answered = game.world.broadcast(WaterLevelToggle{c.level});
    else
        answered = game.world.broadcast(WaterTargetSet{c.level, c.to_start});
    // The water counts as having answered even when it leaves its target alone, as in
    // ToggleLeavesAnotherTarget.
    EXPECT_EQ(answered, 1);
    EXPECT_DOUBLE_EQ(w->target_y, c.target_after);
    // The placed height must survive a flood, because it is where a later drain returns to.
    EXPECT_DOUBLE_EQ(w->start_y, 200);
}

// A toggle swaps between two heights: from the start (200) to the level, and from the level back
// to the start. A target that is neither, such as 150, stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Water, WaterTarget,
    ::testing::Values(TargetCase{"ToggleFloodsFromTheStart", 200, true, 80, false, 80},
                      TargetCase{"ToggleDrainsBackToTheStart", 80, true, 80, false, 200},
                      TargetCase{"ToggleLeavesAnotherTarget", 150, true, 80, false, 150},
                      TargetCase{"ToggleToItsOwnLevel", 200, true, 120, false, 120},
                      TargetCase{"BossFloods", 200, false, 90, false, 90},
                      TargetCase{"BossDrainsToTheStart", 90, false, 0, true, 200}),
    [](const auto& info) { return std::string(info.param.name); });

using WaterSwitch = WaterGame;

TEST_F(WaterSwitch, TheMoatJellyfishSwitchesTheWaterEvery240Frames) {
    enter_file("drowned_torches");
    objWater* w = first<objWater>();
    ASSERT_NE(w, nullptr);
    // Looked up by its registered name, so this test needs no header for the type. Without this
    // enemy in the room nothing would switch the water.
    ASSERT_NE(game.world.nth(KindRegistry::global().find("objEn35"), 0), nullptr);
    // The first switch falls on frame 50 and the second on frame 290, 240 frames later. Each is
    // pinned from both sides by checking the frame before it too.
    frames(49);
    EXPECT_DOUBLE_EQ(w->target_y, 300);
    frames(1);
    EXPECT_DOUBLE_EQ(w->target_y, 80);
    frames(239);
    EXPECT_DOUBLE_EQ(w->target_y, 80);
    frames(1);
    EXPECT_DOUBLE_EQ(w->target_y, 300);
    EXPECT_EQ(played("sndFlood"), 1);
    EXPECT_EQ(played("sndFloodDrain"), 1);
}

// [SECTION] The hero in the water

struct JumpCase {
    const char* name;
    const char* water;  // entity line, or "" for none
    double jump;
};

class WaterJump : public WaterGame, public ::testing::WithParamInterface<JumpCase> {};

// The jump needs no input: he lands on the first frame and leaves the floor with the full jump
// speed in that same frame, before any gravity is added to it.
TEST_P(WaterJump, HisJumpOffTheFloorDependsOnTheWater) {
    const JumpCase& c = GetParam();
    // He stands on the floor, whose top is at y 340.
    enter_text(open_room(17, true), std::string("objPlayer 140 340\n") + c.water);
    objPlayer* hero = first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    frames(1);
    ASSERT_EQ(hero->floor_frame, 1) << "he lands on his first frame";
    EXPECT_DOUBLE_EQ(hero->vsp, c.jump);
}

// Ties the literal speeds in the table below to the hero's constants. Negative is upward, so the
// jump in water is the weaker one.
TEST(WaterJumpSpeeds, AreTheHerosOwn) {
    EXPECT_DOUBLE_EQ(objPlayer::kJumpSpeedWater, -4.5);
    EXPECT_DOUBLE_EQ(objPlayer::kJumpSpeed, -5.5);
}

// His y is at his feet and his top is 30 px higher, so he spans 310 to 340. A surface at 340 only
// touches his feet and leaves him the dry jump.
INSTANTIATE_TEST_SUITE_P(Water, WaterJump,
                         ::testing::Values(JumpCase{"Submerged", "objWater 0 200\n", -4.5},
                                           JumpCase{"WaterOverHisHead", "objWater 0 40\n", -4.5},
                                           JumpCase{"SurfaceJustBelowHisFeet", "objWater 0 340\n",
                                                    -5.5},
                                           JumpCase{"NoWater", "", -5.5}),
                         [](const auto& info) { return std::string(info.param.name); });

using WaterSplash = WaterGame;

// Runs frame by frame until `water_status` turns from 0 to 1, checks the splash on that very
// frame, then watches the drops die out while he stays in the water.
TEST_F(WaterSplash, FallingInThrowsDropsByHisSpeedOnce) {
    enter_file("flooded");
    objPlayer* hero = first<objPlayer>();
    objWater* water = first<objWater>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(hero->water_status, 0);
    int entered_at = -1;
    for (int f = 0; f < 120 && entered_at < 0; ++f) {
        // Taken before the frame runs, because entering the water changes his speed and the splash
        // is sized by the speed he arrived with.
        const double vsp = hero->vsp;
        ASSERT_EQ(count<objWaterParticle>(), 0) << "no drops before he falls in";
        frames(1);
        if (hero->water_status == 1) {
            entered_at = f;
            const double push = std::clamp(vsp, 0.5, 6.0);
            // The count is cut to a whole number: a fall at 4 gives 2 + 5.2, so 7 drops. The clamp
            // keeps it between 2 and 9.
            EXPECT_EQ(count<objWaterParticle>(), int(2 + 1.3 * push));
            // The order matters: 4 becomes 3 and then 3.08, whereas adding gravity first would
            // give 3.06.
            EXPECT_DOUBLE_EQ(hero->vsp, vsp * 0.75 + 0.08)
                << "slowed to three quarters, then the water's gravity";
            game.world.with<objWaterParticle>([&](objWaterParticle& p) {
                EXPECT_EQ(p.depth, water->depth);
                EXPECT_LT(double(p.y), water->bbox_top()) << "thrown up from the surface";
                // The drops spread round a point 10 px right of his x, and wider for a faster
                // fall: up to 5.8 px either side at a push of 4.
                EXPECT_NEAR(double(p.x), hero->x + 10, 4 + 0.2 * push + 1 + 1e-9);
                EXPECT_EQ(p.destroyable, 0);
            });
        }
    }
    ASSERT_GE(entered_at, 0) << "he never reached the water";
    EXPECT_EQ(played("sndWaterIn"), 1);
    // Swimming on, he throws no more drops: they only ever go from now on.
    int last = count<objWaterParticle>();
    // Drops may only dwindle here, so a second splash while he is under water would break the
    // count.
    for (int f = 0; f < 120; ++f) {
        frames(1);
        ASSERT_EQ(hero->water_status, 1);
        ASSERT_LE(count<objWaterParticle>(), last);
        last = count<objWaterParticle>();
    }
    EXPECT_EQ(last, 0);
    EXPECT_EQ(played("sndWaterIn"), 1);
}

// [SECTION] Drops and bubbles

struct DropCase {
    const char* name;
    const char* water;  // entity line, or "" for none
    double x, y, vspeed;
    // With 0 no frame runs before the first lookup, which then only shows that the drop was
    // created.
    int frames_alive;  // it is gone on the frame after
};

class WaterDrop : public WaterGame, public ::testing::WithParamInterface<DropCase> {};

TEST_P(WaterDrop, GoesAtTheWaterFromItsThirdFrameAtAWallAtOnceOrFadesIn50) {
    const DropCase& c = GetParam();
    enter_text(open_room(17, true), c.water);
    auto* drop = game.world.create<objWaterParticle>(c.x, c.y);
    drop->vspeed = c.vspeed;
    // The drop is looked up by id afterwards, so its pointer is never used once it may be gone.
    const InstanceId id = drop->id;
    frames(c.frames_alive);
    ASSERT_NE(game.world.find(id), nullptr);
    frames(1);
    EXPECT_EQ(game.world.find(id), nullptr);
}

// The side walls are one 20 px column wide, so x 10 lies inside the left one. The case in the air
// has no water and ends by fading alone.
INSTANTIATE_TEST_SUITE_P(
    Water, WaterDrop,
    ::testing::Values(DropCase{"InTheWater", "objWater 0 200\n", 150, 250, 0, 1},
                      DropCase{"ThrownUpFromTheSurface", "objWater 0 200\n", 150, 201, -0.5, 1},
                      DropCase{"InTheAir", "", 150, 100, -2, 49},
                      DropCase{"InAWall", "", 10, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BubbleCase {
    const char* name;
    // Negative values put his top edge above the surface.
    int below_surface;  // px from the surface line to the hero's top edge
    bool bubbles;
};

// The TEST_F tests below share this fixture for its game only; GetParam() has a value in the
// TEST_P test alone.
class WaterBubbles : public WaterGame, public ::testing::WithParamInterface<BubbleCase> {};

TEST_P(WaterBubbles, RiseFromTheHeroOnlyWhenHisTopIsUnderTheSurface) {
    const BubbleCase& c = GetParam();
    // No floor: the only walls are the side walls, whose bubbles would start
    // inside the wall above and go at once. He holds still (frozen).
    const int hero_y = 200 + 30 + c.below_surface;
    enter_text(open_room(18, false),
               "objPlayer 140 " + std::to_string(hero_y) + " is_win=1\n" + water_line(200));
    objPlayer* hero = first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    // Confirms the 30 px between his y and his top edge that `hero_y` relies on; a different box
    // would shift every case off its boundary.
    ASSERT_EQ(hero->bbox_top(), 200 + c.below_surface);
    int seen = 0;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        // The highest count is kept because bubbles come and go, and the last frame alone might
        // show none.
        seen = std::max(seen, count<objWaterBubble>());
    }
    EXPECT_EQ(seen > 0, c.bubbles) << seen;
}

// The boundary is strict: a top edge at 200, level with the surface, gives no bubbles, while 201
// does.
INSTANTIATE_TEST_SUITE_P(Water, WaterBubbles,
                         ::testing::Values(BubbleCase{"TopAtTheSurface", 0, false},
                                           BubbleCase{"TopOnePixelUnder", 1, true},
                                           BubbleCase{"Deep", 60, true},
                                           BubbleCase{"AboveTheWater", -20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterBubbles, ABubbleThatRisesOutOfTheWaterGoesOnItsNextFrame) {
    enter_text(open_room(17, true), water_line(200));
    // The starting y is arbitrary. The next step measures how far the box top lies from y and
    // places the bubble by its edge, whatever its sprite's origin.
    auto* b = game.world.create<objWaterBubble>(150, 0);
    // Its top edge one pixel under the surface: this frame's rise takes it out.
    b->y = 201 - (b->bbox_top() - b->y);
    ASSERT_EQ(b->bbox_top(), 201);
    const InstanceId id = b->id;
    frames(1);
    ASSERT_NE(game.world.find(id), nullptr);
    EXPECT_LE(b->bbox_top(), 200);
    frames(1);
    EXPECT_EQ(game.world.find(id), nullptr);
}

// The picture frame chosen at creation sets both how common a bubble is and how fast it rises. No
// game frame runs in the loop, so the values checked are the ones given at creation.
TEST_F(WaterBubbles, SmallBubblesAreTheMostCommonAndBigOnesRiseFaster) {
    enter_text(open_room(17, true), water_line(100));
    // One counter for each picture frame from 0 to 7; a sprite with more frames would need a
    // longer vector.
    std::vector<int> by_frame(8, 0);
    for (int i = 0; i < 400; ++i) {
        auto* b = game.world.create<objWaterBubble>(150, 250);
        const int f = int(b->image_index);
        ASSERT_GE(f, 0);
        ASSERT_LT(f, b->frame_count());
        ++by_frame[size_t(f)];
        // Each picture frame shifts the speed range up by 0.2: 0.6 to 0.9 for frame 0, 1.2 to 1.5
        // for frame 3.
        EXPECT_GE(b->spd, 0.6 + 0.2 * f - 1e-9);
        EXPECT_LE(b->spd, 0.9 + 0.2 * f + 1e-9);
        EXPECT_DOUBLE_EQ(b->image_alpha, 0.5);
        b->destroy();
    }
    // Compares neighbours among the first four frames, so the counts must fall strictly from 0 to
    // 3.
    for (int f = 0; f + 1 < 4; ++f)
        EXPECT_GT(by_frame[size_t(f)], by_frame[size_t(f + 1)]) << "frame " << f;
}

// [SECTION] What the water covers

struct CoverCase {
    const char* name;
    double x, y;
    bool covered;
};

class WaterCovers : public WaterGame, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(WaterCovers, ThePointsUnderItsSurface) {
    const CoverCase& c = GetParam();
    enter_text(open_room(17, true), water_line(200));
    EXPECT_EQ(water_covers(game.world, c.x, c.y), c.covered);
}

// The surface line itself is covered, unlike the strict test for bubbles. The cover spans the
// room's full width, x 0 to 299, and reaches into the floor row, which starts at y 340.
INSTANTIATE_TEST_SUITE_P(Water, WaterCovers,
                         ::testing::Values(CoverCase{"JustAbove", 150, 199.5, false},
                                           CoverCase{"OnTheLine", 150, 200, true},
                                           CoverCase{"Deep", 20, 350, true},
                                           CoverCase{"HighUp", 150, 40, false},
                                           CoverCase{"LeftEdge", 0, 250, true},
                                           CoverCase{"RightEdge", 299, 250, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no water in the room the answer is false, even for a point low enough to be under water in
// the cases above.
TEST_F(WaterCovers, NothingIsCoveredInADryRoom) {
    enter_text(open_room(17, true), "");
    EXPECT_FALSE(water_covers(game.world, 150, 330));
}

}  // namespace
}  // namespace zk
