// The wall routines against hand-built rooms: walls, one-way floors and a
// mover with the hero's box (20 x 30, feet at y).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "tests/player/stand_ins.h"

namespace zk {

class tstMover : public Instance {
    ZK_KIND_BODY(tstMover)
  public:
    double vsp = 0;
    void on_create() override { set_mask_box(0, -30, 19, -1); }
};
ZK_KIND_ROOT(tstMover);

// A marker with a one-pixel box, for the point and ray queries.
class tstMark : public Instance {
    ZK_KIND_BODY(tstMark)
  public:
    void on_create() override { set_mask_box(0, 0, 9, 9); }
};
ZK_KIND_ROOT(tstMark);

namespace {

class Movement : public ::testing::Test {
  protected:
    World w{1};
    // A wall cell run of `cells` cells with its top-left at (x, y).
    Instance* wall(double x, double y, int cells = 1) {
        return w.create_kind(kind_of<objWall>(), x, y, nullptr, cells);
    }
    // A one-way floor run; its box loses 4 px at each end.
    Instance* floor(double x, double y, int cells = 1) {
        return w.create_kind(kind_of<objFloor>(), x, y, nullptr, cells);
    }
    tstMover* mover(double x, double y, double vsp = 0) {
        auto* m = w.create<tstMover>(x, y);
        m->vsp = vsp;
        return m;
    }
    Instance* fall(tstMover* m) { return entity_gravity_step(*m, m->vsp); }
};

TEST_F(Movement, RestingMoverLandsOnEveryFrame) {
    Instance* f = floor(100, 200, 3);
    tstMover* m = mover(110, 200);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fall(m), f) << "frame " << i;
        EXPECT_EQ(double(m->y), 200);
        EXPECT_EQ(m->vsp, 0);
    }
}

TEST_F(Movement, OneWayFloorCarriesOnlyFromAboveOnFrameZero) {
    struct Case {
        const char* what;
        double y, vsp;
        int frame;
        bool lands;
        double y_after;
    };
    const Case cases[] = {
        // Falling from 2 px above: snapped, then stepped down until touching.
        {"falling onto it", 198, 3, 0, true, 200},
        // Rising through it from below and from inside: never stopped.
        {"rising from below", 250, -3, 0, false, 247},
        {"rising from inside", 215, -3, 0, false, 212},
        // Feet already below its top: falls through even while falling.
        {"falling from inside", 203, 2, 0, false, 205},
        // Any frame but 0 lets everything pass.
        {"frame 1 while falling", 198, 3, 1, false, 201},
        {"frame 1 while resting", 200, 0, 1, false, 200},
    };
    for (const Case& c : cases) {
        World fresh{1};
        Instance* f = fresh.create_kind(kind_of<objFloor>(), 100, 200, nullptr, 3);
        f->image_index = c.frame;
        auto* m = fresh.create<tstMover>(110, c.y);
        m->vsp = c.vsp;
        Instance* got = entity_gravity_step(*m, m->vsp);
        EXPECT_EQ(got, c.lands ? f : nullptr) << c.what;
        EXPECT_DOUBLE_EQ(double(m->y), c.y_after) << c.what;
        if (c.lands) {
            EXPECT_EQ(m->vsp, 0) << c.what;
        }
    }
}

TEST_F(Movement, FastFallSnapsThenStepsDownToTheFloor) {
    // 6 px/frame with the floor 3 px below the feet (rows 197..199 free).
    Instance* f = floor(100, 200, 3);
    tstMover* m = mover(110, 197.4, 6);
    EXPECT_EQ(fall(m), f);
    EXPECT_DOUBLE_EQ(double(m->y), 200);
    EXPECT_EQ(m->vsp, 0);
}

TEST_F(Movement, ApproachTakesAtMostTheGivenSteps) {
    Instance* f = wall(100, 300);
    tstMover* m = mover(100, 200);
    // 7 steps toward a wall 100 px away: exactly 7 px, no more.
    move_contact_instance(*m, *f, 0, 1, 7);
    EXPECT_DOUBLE_EQ(double(m->y), 207);
    // Steps stop before the first overlap.
    move_contact_instance(*m, *f, 0, 1, 500);
    EXPECT_DOUBLE_EQ(double(m->y), 300);
    EXPECT_LT(m->bbox_bottom(), f->bbox_top());
}

TEST_F(Movement, HigherTopWinsWhateverTheOrderFound) {
    for (bool wall_first : {true, false}) {
        World fresh{1};
        Instance *a = nullptr, *b = nullptr;
        // A one-way floor with its top at 200 and a wall with its top at 203,
        // both within the probe of a mover falling at 6 px/frame from 197.
        if (wall_first) b = fresh.create_kind(kind_of<objWall>(), 100, 203, nullptr, 3);
        a = fresh.create_kind(kind_of<objFloor>(), 100, 200, nullptr, 3);
        if (!wall_first) b = fresh.create_kind(kind_of<objWall>(), 100, 203, nullptr, 3);
        auto* m = fresh.create<tstMover>(110, 197);
        m->vsp = 6;
        EXPECT_EQ(entity_gravity_step(*m, m->vsp), a) << "wall first " << wall_first;
        EXPECT_DOUBLE_EQ(double(m->y), 200);
        (void)b;
    }
}

TEST_F(Movement, HeadBumpStopsWithoutLanding) {
    wall(100, 100, 3);                  // ceiling rows 100..119
    tstMover* m = mover(110, 152, -4);  // top row 122
    EXPECT_EQ(fall(m), nullptr);
    EXPECT_DOUBLE_EQ(double(m->y), 150);  // top row 120, touching the ceiling
    EXPECT_EQ(m->vsp, 0);
    // Gravity resumes on the next frame.
    EXPECT_EQ(fall(m), nullptr);
    EXPECT_DOUBLE_EQ(double(m->y), 150);
    EXPECT_DOUBLE_EQ(m->vsp, kGravity);
}

TEST_F(Movement, FallSpeedIsCappedRiseIsNot) {
    tstMover* m = mover(110, -5000, -20);
    double top_speed = -1e9;
    for (int i = 0; i < 400; ++i) {
        fall(m);
        top_speed = std::max(top_speed, m->vsp);
        ASSERT_LE(m->vsp, kTerminalSpeed);
    }
    EXPECT_EQ(top_speed, kTerminalSpeed);
    tstMover* r = mover(150, 0, -30);
    fall(r);
    EXPECT_DOUBLE_EQ(r->vsp, -30 + kGravity);
}

TEST_F(Movement, HorizontalMoves) {
    // dx 0: true and nothing moves, even inside a wall.
    wall(100, 180, 2);
    tstMover* inside = mover(105, 200);
    EXPECT_TRUE(entity_move_horizontal(*inside, 0));
    EXPECT_DOUBLE_EQ(double(inside->x), 105);

    // One-way floors never block sideways.
    floor(300, 200, 2);
    tstMover* walker = mover(270, 210);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(entity_move_horizontal(*walker, 2.5));
    EXPECT_DOUBLE_EQ(double(walker->x), 370);

    // A wall stops the move; x steps up to it keeping its fraction.
    wall(600, 200, 1);
    tstMover* runner = mover(578.3, 230);
    EXPECT_FALSE(entity_move_horizontal(*runner, 2.5));
    EXPECT_NEAR(double(runner->x), 580.3, 1e-9);
    EXPECT_EQ(runner->bbox_right(), 599);
    // Leftward too.
    tstMover* back = mover(622.2, 230);
    EXPECT_FALSE(entity_move_horizontal(*back, -2.5));
    EXPECT_NEAR(double(back->x), 620.2, 1e-9);
}

TEST_F(Movement, PiecesTreatOneWayFloorsAsSolid) {
    floor(100, 200, 3);
    tstMover* p = mover(110, 250, -3);  // rising into it from below
    EXPECT_EQ(piece_gravity_step(*p, p->vsp), nullptr);
    EXPECT_EQ(p->vsp, 0);
    EXPECT_GT(p->bbox_top(), 219);
    // ... and from the side.
    tstMover* s = mover(80, 225);
    EXPECT_FALSE(piece_move_horizontal(*s, 5));
    EXPECT_TRUE(piece_move_horizontal(*s, 0));
}

TEST_F(Movement, PlaceArrayListsEachOverlapOnce) {
    Instance* a = wall(100, 200);
    Instance* b = floor(120, 200);
    tstMover* m = mover(105, 230);
    auto both = instance_place_array(*m, 105, 230, kind_of<objSolidParent>());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], a);
    EXPECT_EQ(both[1], b);
    auto none = instance_place_array(*m, 105, 100, kind_of<objSolidParent>());
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], nullptr);
}

TEST_F(Movement, PositionTopPicksLowestDepthThenOldest) {
    auto* older = w.create<tstMark>(100, 100);
    auto* newer = w.create<tstMark>(102, 102);
    older->depth = 0;
    newer->depth = -5;
    EXPECT_EQ(instance_position_top(w, 105, 105, kind_of<tstMark>()), newer);
    older->depth = -10;
    EXPECT_EQ(instance_position_top(w, 105, 105, kind_of<tstMark>()), older);
    newer->depth = -10;
    EXPECT_EQ(instance_position_top(w, 105, 105, kind_of<tstMark>()), older);
    EXPECT_EQ(instance_position_top(w, 500, 500, kind_of<tstMark>()), nullptr);
}

TEST_F(Movement, RaycastDistance) {
    auto* caster = w.create<tstMark>(0, 0);
    // Nothing along the ray: the maximum, unchanged.
    EXPECT_EQ(raycast_distance(*caster, 5, 5, kind_of<objSolidParent>(), 0, 2048), 2048);
    // A wall whose left edge is 700 px to the right of the origin.
    wall(705, -5, 1);
    double d = raycast_distance(*caster, 5, 5, kind_of<objSolidParent>(), 0, 2048);
    EXPECT_NEAR(d, 700, 1);
    // Straight up (90 degrees): y falls.
    wall(-5, -405, 1);
    EXPECT_NEAR(raycast_distance(*caster, 5, 5, kind_of<objSolidParent>(), 90, 2048), 390, 1);
    // An entity at the origin.
    wall(1000, 1000);
    EXPECT_LT(raycast_distance(*caster, 1010, 1010, kind_of<objSolidParent>(), 45, 2048), 1);
}

TEST_F(Movement, InViewUpTo100PixelsOutside) {
    w.view.x = 40;
    w.view.y = 60;
    auto* m = w.create<tstMark>(0, 0);
    struct Case {
        double x, y;
        bool in;
    } cases[] = {
        {-60, 100, true}, {-60.5, 100, false},  // 100 px left of the view's left
        {428, 100, true}, {428.5, 100, false},  // right: 40 + 288 + 100
        {100, -40, true}, {100, -40.5, false},  // top
        {100, 520, true}, {100, 520.5, false},  // bottom: 60 + 360 + 100
    };
    for (const Case& c : cases) {
        m->x = c.x;
        m->y = c.y;
        EXPECT_EQ(is_in_view(*m), c.in) << c.x << ", " << c.y;
    }
}

TEST_F(Movement, RisingFloorLiftsTheMoverAnywhere) {
    StandIns stand_ins;
    Instance* r = w.create<tstRisingFloor>(600, 300);
    tstMover* m = mover(20, 310);  // far to the left, feet 10 px below its top
    EXPECT_EQ(fall(m), nullptr);
    EXPECT_EQ(m->bbox_bottom(), r->bbox_top());
    // A mover above it is left alone.
    tstMover* above = mover(40, 200);
    fall(above);
    EXPECT_DOUBLE_EQ(double(above->y), 200);
}

TEST_F(Movement, WaterSlowsTheFallButNotTheCap) {
    StandIns stand_ins;
    auto* water = w.create<tstWater>(0, 100);
    water->set_mask_box(0, 0, 287, 999);
    tstMover* m = mover(110, 150, 1);
    fall(m);
    EXPECT_DOUBLE_EQ(m->vsp, 1 + kGravityWater);
    for (int i = 0; i < 200; ++i) {
        fall(m);
        ASSERT_LE(m->vsp, kTerminalSpeed);
    }
    EXPECT_EQ(m->vsp, kTerminalSpeed);
    // Judged where the mover stood before its move: from just above the
    // surface it still falls with the full pull.
    tstMover* dry = mover(150, 99, 3);
    fall(dry);
    EXPECT_DOUBLE_EQ(dry->vsp, 3 + kGravity);
}

}  // namespace
}  // namespace zk
