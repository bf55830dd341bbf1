// Terrain that does something, in hand-built rooms: flip floors on their
// schedule, travelling floors and their spawners, markers and triggers, the
// hero riding them, and the rising floor's push, crush and swallowing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/messages.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "stage/cores.h"
#include "stage/terrain_moving.h"
#include "tests/terrain/fixture.h"

namespace zk {
namespace {

class Terrain : public TerrainGame {};

// The box with a run of five flip floors at row 13 (y 260), x 100 to 199.
const char* kFlipRow = R"(
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#....fffff....#
#.............#
#.............#
#.............#
###############
)";
constexpr const char* kFlipLegend = "f objFlipFloor merge=1";
constexpr double kFlipTop = 260;

// [SECTION] Flip floors

TEST_F(Terrain, FlipFloorIsNarrowedLikeEveryOneWayFloor) {
    enter("", kFlipRow, kFlipLegend);
    objFlipFloor* f = nth<objFlipFloor>(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->is<objFloor>());
    EXPECT_EQ(f->bbox_left(), 104);
    EXPECT_EQ(f->bbox_right(), 195);
    EXPECT_EQ(f->bbox_top(), 260);
    // The plank alone: missiles meet what they see.
    EXPECT_EQ(f->bbox_bottom(), 267);
}

TEST_F(Terrain, FlipFloorFlipsOnItsSchedule) {
    struct Case {
        const char* what;
        const char* settings;  // of a placed flip floor
        int frames;
        bool solid;
    };
    const Case cases[] = {
        // Left alone it starts passable, turns solid after 180 frames, and
        // so on for the whole room.
        {"alone, at once", "", 0, false},
        {"alone, frame 179", "", 179, false},
        {"alone, frame 180", "", 180, true},
        {"alone, frame 359", "", 359, true},
        {"alone, frame 360", "", 360, false},
        {"alone, frame 540", "", 540, true},
        // The other group of a room: shown solid, first flip at 90.
        {"set, at once", "frame=0 timer0=90", 0, true},
        {"set, frame 89", "frame=0 timer0=90", 89, true},
        {"set, frame 90", "frame=0 timer0=90", 90, false},
        {"set, frame 270", "frame=0 timer0=90", 270, true},
        // A flip floor whose timer the room switches off keeps its frame.
        {"held solid", "frame=0 timer0=-1", 1000, true},
    };
    for (const Case& c : cases) {
        enter(std::string("objFlipFloor 100 100 ") + c.settings + "\n");
        objFlipFloor* f = nth<objFlipFloor>(0);
        ASSERT_NE(f, nullptr) << c.what;
        run(c.frames);
        EXPECT_EQ(f->solid(), c.solid) << c.what;
        EXPECT_EQ(one_way_floor_solid(*f), c.solid) << c.what;
    }
}

TEST_F(Terrain, HeroLandsOnAFlipFloorOnlyWhileItIsSolid) {
    // He bounces from the box floor (340) through the flip floor (260): a
    // landing on it must fall in a solid phase, and every solid phase
    // catches him at least once.
    enter("objPlayer 140 340\n", kFlipRow, kFlipLegend);
    std::vector<int> solid_catches(5, 0);
    for (int f = 1; f <= 720; ++f) {
        run(1);
        objPlayer* p = hero();
        ASSERT_NE(p, nullptr);
        if (p->floor_frame != 1) continue;
        const bool solid_now = (f / 180) % 2 == 1;
        // On the frame of a landing his feet are on what he landed on.
        if (p->y == kFlipTop) {
            EXPECT_TRUE(solid_now) << "landed on the passable flip floor at frame " << f;
            ++solid_catches[size_t(f / 180)];
        } else {
            EXPECT_EQ(double(p->y), kBoxFloorTop) << "frame " << f;
        }
    }
    EXPECT_EQ(solid_catches[0], 0);
    EXPECT_GT(solid_catches[1], 0);
    EXPECT_EQ(solid_catches[2], 0);
    EXPECT_GT(solid_catches[3], 0);
}

// [SECTION] Travelling floors

TEST_F(Terrain, SpawnerSendsFloorsWithItsVelocityEveryDelay) {
    struct Case {
        const char* settings;
        double hsp, vsp;  // px/frame expected of every floor
    };
    const Case cases[] = {
        {"hsp=1 spd=1", 1, 0},
        {"vsp=0.7 hsp=-0.7", -0.7, 0.7},
        // The speed set first never decides: the floor's velocity is then
        // (hsp, vsp).
        {"spd=3", 0, 0},
    };
    for (const Case& c : cases) {
        enter(std::string("objMovingFloorCreater 120 100 timer0=1 delay=100 ") + c.settings + "\n");
        run(1);
        ASSERT_EQ(w().count<objMovingFloor>(), 1) << c.settings;
        objMovingFloor* f = nth<objMovingFloor>(0);
        // It starts faded out and comes in over 20 frames.
        EXPECT_NEAR(f->image_alpha, 0.05, 1e-9) << c.settings;
        EXPECT_EQ(f->hspeed, c.hsp) << c.settings;
        EXPECT_EQ(f->vspeed, c.vsp) << c.settings;
        // On the spawner's spot, narrowed: 4 px in.
        const double x0 = 124, y0 = 100;
        EXPECT_NEAR(f->x, x0 + c.hsp, 1e-9) << c.settings;
        run(19);
        EXPECT_DOUBLE_EQ(f->image_alpha, 1) << c.settings;
        EXPECT_NEAR(f->x, x0 + 20 * c.hsp, 1e-9) << c.settings;
        EXPECT_NEAR(f->y, y0 + 20 * c.vsp, 1e-9) << c.settings;
        // The next one comes `delay` frames after the first.
        run(80);
        EXPECT_EQ(w().count<objMovingFloor>(), 1) << c.settings;
        run(1);
        EXPECT_EQ(w().count<objMovingFloor>(), 2) << c.settings;
    }
}

TEST_F(Terrain, SpawnerFirstSendsAfterItsCreationDelay) {
    enter("objMovingFloorCreater 120 100 hsp=1\n");
    run(59);
    EXPECT_EQ(w().count<objMovingFloor>(), 0);
    run(1);
    EXPECT_EQ(w().count<objMovingFloor>(), 1);
    EXPECT_EQ(nth<objMovingFloor>(0)->depth, nth<objMovingFloorCreater>(0)->depth);
}

TEST_F(Terrain, TravellingFloorIsATwoCellOneWayFloor) {
    enter("objMovingFloor 100 100\n");
    objMovingFloor* f = nth<objMovingFloor>(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(is_one_way_floor(*f));
    EXPECT_EQ(f->bbox_left(), 104);
    EXPECT_EQ(f->bbox_right(), 135);
    EXPECT_EQ(f->bbox_top(), 100);
    EXPECT_EQ(f->bbox_bottom(), 108);
    EXPECT_EQ(f->isDestroy, 0);
}

// Row 5 (y 100) of the box: reversal markers at columns 2 and 11; the
// floor runs between them. Column 1 of the row is wall.
const char* kMarkerRow = R"(
#.............#
#.............#
#.............#
#.............#
#.............#
##x........x..#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
###############
)";
constexpr const char* kMarkerLegend = "x objReverseMarker";

TEST_F(Terrain, TravellingFloorTurnsAtMarkersAndMovingAtWalls) {
    struct Case {
        const char* what;
        const char* entities;
        bool turns;     // its velocity flips at least twice in 600 frames
        double lo, hi;  // px, the least and greatest x it reaches (within 2)
    };
    const Case cases[] = {
        // Between the markers (boxes 40..59 and 220..239) its box, 32 px
        // from x, turns on touching either.
        {"between markers", "objMovingFloor 100 100 hspeed=1.5\n", true, 59, 189},
        // Against the walls of row 3 it turns too, while it moves.
        {"between walls", "objMovingFloor 100 60 hspeed=-1\n", true, 19, 249},
        // Across two rows of wall cells it meets two walls at once, and
        // still turns only once.
        {"between walls, across two rows", "objMovingFloor 100 75 hspeed=-1\n", true, 19, 249},
        // At rest on a wall it stays put.
        {"at rest on a wall", "objMovingFloor 20 100\n", false, 24, 24},
    };
    for (const Case& c : cases) {
        enter(c.entities, kMarkerRow, kMarkerLegend);
        objMovingFloor* f = nth<objMovingFloor>(0);
        ASSERT_NE(f, nullptr) << c.what;
        int turns = 0;
        double last = f->hspeed, lo = f->x, hi = f->x;
        for (int i = 0; i < 600; ++i) {
            run(1);
            if ((f->hspeed > 0) != (last > 0) && f->hspeed != 0) ++turns;
            last = f->hspeed;
            lo = std::min(lo, double(f->x));
            hi = std::max(hi, double(f->x));
        }
        EXPECT_EQ(turns >= 2, c.turns) << c.what << ": " << turns << " turns";
        EXPECT_NEAR(lo, c.lo, 2) << c.what;
        EXPECT_NEAR(hi, c.hi, 2) << c.what;
        EXPECT_EQ(w().count<objMovingFloor>(), 1) << c.what;
    }
}

TEST_F(Terrain, EndMarkerFadesTheFloorOutWhileItMoves) {
    enter("objMovingFloor 100 100 hspeed=1\nobjEndMarker 160 100\n");
    objMovingFloor* f = nth<objMovingFloor>(0);
    // Its box (104..135) reaches the marker (160) after 25 frames.
    run(24);
    EXPECT_EQ(f->isDestroy, 0);
    run(1);
    EXPECT_EQ(f->isDestroy, 1);
    const double x_then = f->x;
    // It fades over 20 frames, moving on and still carrying meanwhile.
    run(19);
    ASSERT_EQ(w().count<objMovingFloor>(), 1);
    EXPECT_NEAR(f->image_alpha, 0.05, 1e-9);
    EXPECT_NEAR(f->x, x_then + 19, 1e-9);
    EXPECT_TRUE(is_one_way_floor(*f));
    run(1);
    EXPECT_EQ(w().count<objMovingFloor>(), 0);
}

TEST_F(Terrain, TriggerStartsTheFloorResting) {
    struct Case {
        const char* trigger;  // settings of the trigger under the floor
        double hsp, vsp;      // the floor's velocity once the set is cleared
    };
    const Case cases[] = {
        {"trigger=0 action=0 spd=-1.5", 0, -1.5},
        {"trigger=0 action=1 spd=2", 2, 0},
    };
    for (const Case& c : cases) {
        enter(std::string("objCoreTrigger 100 100 ") + c.trigger + "\nobjMovingFloor 100 100\n");
        objMovingFloor* f = nth<objMovingFloor>(0);
        run(30);
        EXPECT_FALSE(f->moving()) << c.trigger;
        EXPECT_NEAR(f->x, 104, 1e-9) << c.trigger;
        // The blue set is cleared between two frames.
        w().broadcast(ColourSetCleared{CoreColour::Blue});
        run(1);
        EXPECT_EQ(w().count<objCoreTrigger>(), 0) << c.trigger;
        EXPECT_EQ(f->hspeed, c.hsp) << c.trigger;
        EXPECT_EQ(f->vspeed, c.vsp) << c.trigger;
        EXPECT_NEAR(f->x, 104, 1e-9) << "it moves from the next frame: " << c.trigger;
        run(1);
        EXPECT_NEAR(f->x, 104 + c.hsp, 1e-9) << c.trigger;
        EXPECT_NEAR(f->y, 100 + c.vsp, 1e-9) << c.trigger;
    }
}

// A hall 15 cells wide whose bottom is far below; markers turn the floors.
std::string pit_room(const std::string& rows) {
    std::string t = rows;
    for (int i = 0; i < 30; ++i)
        t += "#.............#\n";
    return t + "###############\n";
}

TEST_F(Terrain, HeroRidesATravellingFloorThroughItsTurns) {
    struct Case {
        const char* what;
        std::string terrain;
        const char* floor;
        bool steer;  // he keeps his centre over the floor's
    };
    const Case cases[] = {
        {"across, between two markers",
         pit_room("#.............#\n#.............#\n#.............#\n#.............#\n"
                  "#.............#\n#.............#\n#.............#\n#.............#\n"
                  "#.............#\n#.............#\n#x...........x#\n"),
         "objMovingFloor 120 200 hspeed=0.5\n", true},
        {"up and down, between two markers",
         pit_room("#.............#\n#.............#\n#.............#\n#.............#\n"
                  "#......x......#\n#.............#\n#.............#\n#.............#\n"
                  "#.............#\n#.............#\n#.............#\n#.............#\n"
                  "#.............#\n#.............#\n#.............#\n#......x......#\n"),
         "objMovingFloor 120 200 vspeed=-0.5\n", false},
    };
    for (const Case& c : cases) {
        enter(std::string(c.floor) + "objPlayer 130 200\n", c.terrain, "x objReverseMarker");
        objMovingFloor* f = nth<objMovingFloor>(0);
        ASSERT_NE(f, nullptr) << c.what;
        int landings = 0, turns = 0;
        double lowest = -1e9, highest = 1e9;
        double last_h = f->hspeed, last_v = f->vspeed;
        for (int i = 0; i < 1500; ++i) {
            InputFrame in;
            objPlayer* p = hero();
            ASSERT_NE(p, nullptr) << c.what;
            if (c.steer) {
                const double mid = f->bbox_left() + 16, centre = p->x + 10;
                in.keys[int(Key::Right)] = centre < mid - 2;
                in.keys[int(Key::Left)] = centre > mid + 2;
            }
            run(1, in);
            if ((f->hspeed > 0) != (last_h > 0) || (f->vspeed > 0) != (last_v > 0)) ++turns;
            last_h = f->hspeed;
            last_v = f->vspeed;
            if (p->floor_frame != 1) continue;
            ++landings;
            // Every landing is on the floor, wherever it has got to.
            EXPECT_NEAR(p->y, f->bbox_top(), 1) << c.what << ", frame " << i;
            EXPECT_GE(p->x + 10, f->bbox_left() - 10) << c.what << ", frame " << i;
            EXPECT_LE(p->x + 10, f->bbox_right() + 10) << c.what << ", frame " << i;
            lowest = std::max(lowest, double(p->y));
            highest = std::min(highest, double(p->y));
        }
        EXPECT_GE(landings, 15) << c.what;
        EXPECT_GE(turns, 2) << c.what;
        if (!c.steer) {
            EXPECT_GT(lowest - highest, 100) << c.what;
        }
    }
}

// [SECTION] The rising floor

TEST_F(Terrain, RisingFloorPlaysItsRoleAndIsAWall) {
    EXPECT_EQ(rising_floor_kind(), kind_of<objBottomWall>());
    EXPECT_TRUE(kind_of<objBottomWall>()->is_a(wall_kinds()));
    EXPECT_FALSE(kind_of<objBottomWall>()->is_a(one_way_floors()));
}

TEST_F(Terrain, RisingFloorLiftsTheHeroWhereverItIs) {
    struct Case {
        const char* what;
        double floor_x;  // px; placed floors span the room from 0
        double top;      // px, the floor's top
        int bottom;      // his bottom row after one frame
        bool lands;      // on the rising floor
    };
    const Case cases[] = {
        // Lifted level with its top, then it is a landing like any other.
        {"under him, its top above his feet", 0, 300, 300, true},
        // Lifted just the same, though he cannot stand on it.
        {"far to the right, as narrow as a cell", 2000, 300, 300, false},
        {"just below his feet", 0, 341, 339, false},
        {"below him", 0, 345, 339, false},
    };
    for (const Case& c : cases) {
        enter("objPlayer 140 340\n");
        objPlayer* p = hero();
        auto* floor = w().create<objBottomWall>(0, 0);
        floor->place(c.top);
        if (c.floor_x != 0) {
            floor->x = c.floor_x;
            floor->image_xscale = 1;
        }
        run(1);
        ASSERT_EQ(hero(), p) << c.what;
        EXPECT_EQ(p->bbox_bottom(), c.bottom) << c.what;
        EXPECT_EQ(p->floor_frame == 1 && p->bbox_bottom() == int(c.top), c.lands) << c.what;
        if (c.lands) {
            EXPECT_EQ(p->vsp, objPlayer::kJumpSpeed) << c.what;
        }
    }
}

TEST_F(Terrain, RisingFloorCrushesTheHeroUnderAWall) {
    struct Case {
        int gap;  // px from the wall's bottom row up to his top row, once lifted
        bool crushed;
    };
    const Case cases[] = {{1, true}, {4, true}, {5, false}, {30, false}};
    for (const Case& c : cases) {
        enter("objPlayer 140 200\n");
        objPlayer* p = hero();
        p->invin = 200;  // crushing ignores invincibility
        auto* floor = w().create<objBottomWall>(0, 0);
        floor->place(190);
        // Lifted, his feet are on row 190 and his top is row 161.
        const int hero_top = 190 - 29;
        w().create<objWall>(140, hero_top - c.gap - 19);
        run(1);
        EXPECT_EQ(hero() == nullptr, c.crushed) << "gap " << c.gap;
        if (c.crushed) {
            EXPECT_EQ(hp(), 0) << "gap " << c.gap;
        }
        if (!c.crushed) {
            ASSERT_NE(hero(), nullptr);
            EXPECT_EQ(p->floor_frame, 1) << "gap " << c.gap;
            EXPECT_EQ(p->bbox_bottom(), 190) << "gap " << c.gap;
        }
    }
}

TEST_F(Terrain, RisingFloorSwallowsTheCoresItReaches) {
    enter("objCore 100 250\nobjCore 200 100\nobjBlueCore 160 300\n");
    const int puffs = w().count<objDust3>();
    auto* floor = w().create<objBottomWall>(0, 0);
    floor->place(280);
    run(1);
    // The blue core below its top goes; the plain core at 250..269 is still
    // above it.
    EXPECT_EQ(w().count<objCoreP>(), 2);
    EXPECT_EQ(w().count<objBlueCore>(), 0);
    EXPECT_EQ(w().count<objDust3>(), puffs + 1);
    floor->place(265);
    run(1);
    EXPECT_EQ(w().count<objCore>(), 1);
    EXPECT_EQ(w().count<objDust3>(), puffs + 2);
}

TEST_F(Terrain, RisingFloorSwallowsTheStageObjectsItReaches) {
    struct Case {
        const char* entity;  // placed at (100, 300)
        double puff_dx;      // px from its position to the puff
    };
    const Case cases[] = {
        {"objFountain", 0}, {"objCore", 0},  {"objRedCore", 0},
        {"objSpring", 10},  {"objSign", 10}, {"objTorch", 0},
    };
    for (const Case& c : cases) {
        enter(std::string(c.entity) + " 100 300\n");
        Instance* it = w().placed_entity(0);
        ASSERT_NE(it, nullptr) << c.entity;
        const Kind* kind = it->kind;
        auto* floor = w().create<objBottomWall>(0, 0);
        // Its top still below the object's box: nothing happens.
        floor->place(it->bbox_bottom() + 1);
        run(1);
        ASSERT_EQ(w().count(kind), 1) << c.entity;
        floor->place(it->bbox_bottom());
        const int puffs = w().count<objDust3>();
        run(1);
        EXPECT_EQ(w().count(kind), 0) << c.entity;
        ASSERT_EQ(w().count<objDust3>(), puffs + 1) << c.entity;
        Instance* puff = w().nth(kind_of<objDust3>(), puffs);
        EXPECT_NEAR(puff->xstart, 100 + c.puff_dx, 1e-9) << c.entity;
        EXPECT_NEAR(puff->ystart, 300 + c.puff_dx, 1e-9) << c.entity;
        EXPECT_EQ(puff->depth, -5) << c.entity;
    }
}

}  // namespace
}  // namespace zk
