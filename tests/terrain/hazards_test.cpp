// Hazards in hand-built rooms: which touches hurt the hero (the side rule of
// spikes, fading spikes), spikes on their timer, the clear-all, spiky balls,
// and the rising spikes: waiting, climbing, keeping up with the hero,
// carrying the floor, braking at their stop line and holding the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/camera.h"
#include "core/messages.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "stage/spikes.h"
#include "stage/terrain_moving.h"
#include "tests/terrain/fixture.h"

namespace zk {
namespace {

class Hazards : public TerrainGame {};

// [SECTION] Hurting the hero

TEST_F(Hazards, EachHazardHurtsFromItsOwnSides) {
    // The hero's box is x..x+19, y-30..y-1. Each case puts him so that one
    // step of his fall or rise brings him into the hazard.
    struct Case {
        const char* what;
        const char* hazard;
        double hero_y, vsp;
        int invin;
        bool hurt;
    };
    const Case cases[] = {
        // A spike pointing up (box rows 308..319) hurts a hero coming down
        // onto it, never one coming up into it or already past its foot.
        {"falling onto a spike", "objSpike 140 300", 310, 2, 0, true},
        {"rising into a spike", "objSpike 140 300", 335, -3, 0, false},
        {"falling beside a spike's foot", "objSpike 140 300", 330, 1, 0, false},
        // A spike pointing down (box rows 200..211) hurts a hero coming up.
        {"rising into a hanging spike", "objSpike2 140 200", 240, -3, 0, true},
        {"falling onto a hanging spike", "objSpike2 140 200", 205, 2, 0, false},
        // A spike that has faded below 0.9 is harmless.
        {"falling onto a fading spike", "objSpike 140 300 is_showing=0 alpha=0.85", 310, 2, 0,
         false},
        {"falling onto a spike coming out", "objSpike 140 300 alpha=0.95", 310, 2, 0, true},
        // Spiky balls and the rising spikes hurt from every side.
        {"falling onto a spiky ball", "objSpikyBall 140 290", 300, 2, 0, true},
        {"rising into a spiky ball", "objSpikyBall 140 260", 300, -3, 0, true},
        {"falling onto the rising spikes", "objBottomSpike 0 290", 305, 2, 0, true},
        {"rising into the rising spikes", "objBottomSpike 0 290", 335, -3, 0, true},
        // Invincibility spares him.
        {"invincible onto a spike", "objSpike 140 300", 310, 2, 30, false},
    };
    for (const Case& c : cases) {
        enter(std::string(c.hazard) + "\nobjPlayer 140 " + std::to_string(c.hero_y) + "\n");
        objPlayer* p = hero();
        ASSERT_NE(p, nullptr) << c.what;
        p->invin = c.invin;
        p->vsp = c.vsp;
        run(1);
        EXPECT_EQ(hp() == 4, c.hurt) << c.what << " (hit points " << hp() << ")";
    }
}

// [SECTION] Spikes on a timer

TEST_F(Hazards, SpikeGoesInAndComesOutOnItsTimer) {
    enter("objSpike 140 300 timer0=30\n");
    objSpike* s = nth<objSpike>(0);
    const int frames = s->sprite()->frame_count();
    ASSERT_GE(frames, 2);
    struct Step {
        int frame;
        int showing;
        double alpha;
    };
    // It turns on frame 30 and every 120 frames after, and fades over 10.
    const Step steps[] = {
        {29, 1, 1.0},  {30, 0, 0.9},  {31, 0, 0.8},  {35, 0, 0.4},  {39, 0, 0.0},
        {149, 0, 0.0}, {150, 1, 0.1}, {159, 1, 1.0}, {270, 0, 0.9}, {390, 1, 0.1},
    };
    int at = 0;
    for (const Step& st : steps) {
        run(st.frame - at);
        at = st.frame;
        EXPECT_EQ(s->is_showing, st.showing) << "frame " << st.frame;
        EXPECT_NEAR(s->image_alpha, st.alpha, 1e-9) << "frame " << st.frame;
    }
}

TEST_F(Hazards, SpikeWithoutATimerKeepsItsState) {
    enter("objSpike 140 300\nobjSpike 180 300 is_showing=0\n");
    run(600);
    EXPECT_EQ(nth<objSpike>(0)->is_showing, 1);
    EXPECT_DOUBLE_EQ(nth<objSpike>(0)->image_alpha, 1);
    EXPECT_EQ(nth<objSpike>(1)->is_showing, 0);
    EXPECT_DOUBLE_EQ(nth<objSpike>(1)->image_alpha, 0);
}

// [SECTION] The clear-all

TEST_F(Hazards, RoomClearedPutsSpikesAwayAndBallsOut) {
    struct Case {
        const char* entity;
        int left_after;  // instances of the kind left
        int dust;        // dust puffs it leaves
    };
    const Case cases[] = {
        {"objSpike 140 300 timer0=50", 1, 0},
        {"objSpike2 140 100 timer0=50", 1, 0},
        {"objSpikyBall 100 100 hspeed=2", 0, 1},
    };
    for (const Case& c : cases) {
        enter(std::string(c.entity) + "\n");
        Instance* it = w().placed_entity(0);
        ASSERT_NE(it, nullptr) << c.entity;
        const Kind* kind = it->kind;
        run(5);
        const int dust_before = w().count<objDust2>();
        EXPECT_EQ(w().broadcast(RoomCleared{}), 1) << c.entity;
        run(1);
        EXPECT_EQ(w().count(kind), c.left_after) << c.entity;
        EXPECT_EQ(w().count<objDust2>() - dust_before, c.dust) << c.entity;
        if (c.left_after == 0) continue;
        auto* s = static_cast<objSpike*>(w().placed_entity(0));
        // In for good: no timer brings it out again.
        EXPECT_EQ(s->is_showing, 0) << c.entity;
        EXPECT_EQ(s->timer[0], -1) << c.entity;
        run(300);
        EXPECT_EQ(s->is_showing, 0) << c.entity;
        EXPECT_DOUBLE_EQ(s->image_alpha, 0) << c.entity;
    }
}

// [SECTION] Spiky balls

TEST_F(Hazards, SpikyBallTurnsBackAtSolidsOnBothAxes) {
    struct Case {
        const char* ball;
        double lo_x, hi_x, lo_y, hi_y;  // px its position stays within
    };
    const Case cases[] = {
        // Across the box: the walls at x 0..19 and 280..299.
        {"objSpikyBall 100 100 hspeed=3", 12, 269, 100, 100},
        // Down and up between the floor (340) and nothing above: it falls
        // to the floor and comes back up past where it started.
        {"objSpikyBall 100 100 vspeed=2", 100, 100, -1000, 330},
        // Diagonally: both components turn at once.
        {"objSpikyBall 100 200 hspeed=2 vspeed=2", 12, 269, -1000, 330},
    };
    for (const Case& c : cases) {
        enter(std::string(c.ball) + "\n");
        auto* b = nth<objSpikyBall>(0);
        int turns = 0;
        double last_h = b->hspeed, last_v = b->vspeed;
        for (int i = 0; i < 400; ++i) {
            run(1);
            ASSERT_GE(b->x, c.lo_x) << c.ball;
            ASSERT_LE(b->x, c.hi_x) << c.ball;
            ASSERT_GE(b->y, c.lo_y) << c.ball;
            ASSERT_LE(b->y, c.hi_y) << c.ball;
            turns += (b->hspeed != last_h) + (b->vspeed != last_v);
            last_h = b->hspeed;
            last_v = b->vspeed;
        }
        EXPECT_GE(turns, 1) << c.ball;
        EXPECT_NEAR(b->image_speed, 0.2, 1e-12);
    }
}

// [SECTION] Rising spikes

// A shaft 15 cells wide and 60 tall, open all the way down.
std::string tall_room() {
    std::string t;
    for (int i = 0; i < 59; ++i)
        t += "#.............#\n";
    return t + "###############\n";
}

TEST_F(Hazards, RisingSpikesWaitThenGatherSpeed) {
    enter("objBottomSpike 0 1000\n", tall_room());
    // Without a hero his published point stays where it was put: 100 px
    // above the spikes' line, so they climb at their own speed.
    G().player_y = 900;
    auto* s = nth<objBottomSpike>(0);
    ASSERT_NE(s, nullptr);
    run(180);
    EXPECT_EQ(s->enabled, 1);
    EXPECT_EQ(s->vsp, 0);
    EXPECT_EQ(double(s->y), 1000);
    run(49);
    EXPECT_LT(s->vsp, objBottomSpike::kTopSpeed - 0.005);
    run(1);
    EXPECT_NEAR(s->vsp, objBottomSpike::kTopSpeed, 1e-9);
    run(100);
    EXPECT_DOUBLE_EQ(s->vsp, objBottomSpike::kTopSpeed);
}

TEST_F(Hazards, RisingSpikesClimbFasterFartherBelowTheHero) {
    struct Case {
        double below;  // px from the hero's point down to the spikes' line
        double climb;  // px in one frame at full speed
        double after;  // px below the hero's point at the end of the frame
    };
    const Case cases[] = {
        {100, 0.35, 100 - 0.35},
        {120, 0.35, 120 - 0.35},
        {220, 0.525, 220 - 0.525},
        {320, 0.7, 320 - 0.7},
        {370, 0.7, 370 - 0.7},
        // Never more than 380 px below him, however fast he has climbed.
        {600, 600 - 380, 380},
    };
    for (const Case& c : cases) {
        enter("objBottomSpike 0 1100\n", tall_room());
        G().player_y = 1100 - c.below;
        auto* s = nth<objBottomSpike>(0);
        s->enabled = 1;
        s->vsp = objBottomSpike::kTopSpeed;
        s->timer[0] = -1;
        run(1);
        EXPECT_NEAR(1100 - s->y, c.climb, 1e-9) << c.below << " px below";
        EXPECT_NEAR(s->y - G().player_y, c.after, 1e-9) << c.below << " px below";
    }
}

TEST_F(Hazards, RisingSpikesCarryTheFloorAndTheyGoTogether) {
    enter("objBottomSpike 0 1000\n", tall_room());
    G().player_y = 900;
    auto* s = nth<objBottomSpike>(0);
    auto* f = w().first<objBottomWall>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->depth, s->depth + 1);
    EXPECT_EQ(f->bbox_left(), 0);
    EXPECT_GE(f->bbox_right(), w().room_width - 1);
    run(300);
    EXPECT_LT(double(s->y), 1000);
    EXPECT_DOUBLE_EQ(double(f->y), double(s->y) + objBottomSpike::kFloorBelow);
    s->destroy();
    EXPECT_EQ(w().count<objBottomWall>(), 0);
}

TEST_F(Hazards, RisingSpikesStopForGoodAtTheirStopLine) {
    // The stop line's box is rows 600..619; the spikes' box reaches 10 px
    // below their line.
    enter("objBottomSpike 0 700\nobjBottomSpikeStop 0 600\n", tall_room());
    G().player_y = 620;
    auto* s = nth<objBottomSpike>(0);
    s->timer[0] = -1;
    s->enabled = 1;
    s->vsp = objBottomSpike::kTopSpeed;
    int touched = -1;
    for (int f = 1; f <= 1000 && touched < 0; ++f) {
        run(1);
        if (s->stop_ready) touched = f;
    }
    ASSERT_GT(touched, 0) << "the spikes never reached their stop line";
    EXPECT_EQ(s->enabled, 0);
    EXPECT_EQ(s->stop_count, objBottomSpike::kBrakeFrames);
    // 45 frames of braking, then dead still.
    double last_y = s->y;
    for (int f = 1; f <= objBottomSpike::kBrakeFrames; ++f) {
        run(1);
        EXPECT_LT(double(s->y), last_y) << "braking frame " << f;
        last_y = s->y;
        EXPECT_EQ(s->stop_ready != 0, f < objBottomSpike::kBrakeFrames) << "braking frame " << f;
    }
    EXPECT_EQ(s->vsp, 0);
    const double stopped = s->y;
    // Nothing sets them going again, the line still touching them.
    run(600);
    EXPECT_EQ(double(s->y), stopped);
    EXPECT_EQ(s->enabled, 0);
    EXPECT_EQ(s->vsp, 0);
}

TEST_F(Hazards, RisingSpikesAndTheirStopLineHoldTheView) {
    enter("objBottomSpike 0 500\nobjBottomSpikeStop 0 300\n", tall_room());
    auto* stop = nth<objBottomSpikeStop>(0);
    EXPECT_EQ(stop->depth, objBottomSpikeStop::kDepth);
    struct Case {
        const char* what;
        bool has_hero;
        double hero_y, target_y;  // px, the hero's y and the aim before the answers
        double aimed;             // px, the aim after them
        bool over;                // the stop line is over after them
    };
    // In order: the line's flag carries from one case to the next.
    const Case cases[] = {
        // Below the line: the spikes keep the view 140 px above themselves.
        {"low, wanting lower", true, 420, 900, 500 - 140, false},
        {"low, wanting higher", true, 420, 200, 200, false},
        {"no hero", false, 420, 900, 900, false},
        // Not yet 20 px above the line.
        {"at the line", true, 281, 900, 500 - 140, false},
        // Past it: over for good, and the view keeps above it.
        {"past the line", true, 279, 900, 300 - 16 - 140, true},
        {"back below it", true, 420, 900, 300 - 16 - 140, true},
    };
    for (const Case& c : cases) {
        CameraAim aim;
        aim.has_hero = c.has_hero;
        aim.hero_y = c.hero_y;
        aim.target_y = c.target_y;
        EXPECT_EQ(w().broadcast(aim), 2) << c.what;
        EXPECT_DOUBLE_EQ(aim.target_y, c.aimed) << c.what;
        EXPECT_EQ(stop->is_over, c.over) << c.what;
    }
    // Once over, its shade crosses below it in 20 frames.
    run(19);
    EXPECT_LT(stop->delta, 1);
    run(1);
    EXPECT_DOUBLE_EQ(stop->delta, 1);
}

}  // namespace
}  // namespace zk
