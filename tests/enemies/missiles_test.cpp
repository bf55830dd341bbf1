// The four missile kinds in the fixture rooms: the wall rule, the splitting
// shot, leaving the room, the hero's hit, the lobbed fall and the spinner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/missiles.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "player/player.h"
#include "tests/enemies/fixture.h"

namespace zk {
namespace {

using test::EnemyRoomTest;

// [SECTION] The wall rule

struct WallCase {
    const char* name;
    const char* room;
    int entity;
    // For a survivor this is the full run; for a missile that should go it is a deadline, and the
    // loop ends as soon as it is gone.
    int frames;
    bool survives;
    // Survivors: how far they got (px, 0: not checked). Removed ones: where
    // they must have gone (last seen short of `before_x` and past `after_y`)
    // and the vanish look they leave.
    double past_x, past_y;
    // As with the two fields above, 0 leaves the bound unchecked.
    double before_x, after_y;
    // Sprite name of the single effect expected. Survivors must leave no effect at all, so theirs
    // is not read.
    const char* vanish;
};

std::ostream& operator<<(std::ostream& o, const WallCase& c) {
    return o << c.name;
}

class WallRule : public EnemyRoomTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallRule, WhereEachMissileGoes) {
    const WallCase& c = GetParam();
    enter(keep(fixture(c.room), {c.entity}));
    Instance* m = placed(0);
    ASSERT_NE(m, nullptr);
    // The pointer is no good once the missile is destroyed, so it is looked up by id after every
    // frame.
    const InstanceId id = m->id;
    double last_x = m->x, last_y = m->y;
    int gone_at = -1;
    std::vector<std::string> effects_at_removal;
    for (int f = 1; f <= c.frames && gone_at < 0; ++f) {
        frames(1);
        if (Instance* now = w().find(id)) {
            // Updated only while the missile lives, so after the loop these hold the last place it
            // was seen, one frame before it went.
            last_x = now->x;
            last_y = now->y;
            continue;
        }
        gone_at = f;
        // Collected on the very frame of the removal, so the check does not depend on how long an
        // effect lasts.
        for (auto* e : all<objEnemyMissileEffect>())
            effects_at_removal.push_back(look(*e));
    }
    if (c.survives) {
        EXPECT_EQ(gone_at, -1) << "removed on frame " << gone_at << " at " << last_x << ", "
                               << last_y;
        if (c.past_x) {
            EXPECT_GT(last_x, c.past_x);
        }
        if (c.past_y) {
            EXPECT_GT(last_y, c.past_y);
        }
        EXPECT_TRUE(all<objEnemyMissileEffect>().empty());
        return;
    }
    ASSERT_GT(gone_at, 0) << "still flying after " << c.frames << " frames";
    if (c.before_x) {
        EXPECT_LT(last_x, c.before_x);
    }
    if (c.after_y) {
        EXPECT_GT(last_y, c.after_y);
    }
    // Compares the whole list, so a second effect fails the test just as a wrong look does.
    EXPECT_EQ(effects_at_removal, std::vector<std::string>{c.vanish});
}

// The bounds follow from the terrain: 160 is just past the wall's last column at 159, 200 is below
// the one-way floor at 180, and 300 lies between that floor and the ground at 340, so a shot
// stopped by the floor would fail. The last case is of the wall-stopped room too, yet it passes
// the wall because of the look it shows.
INSTANTIATE_TEST_SUITE_P(
    Missiles, WallRule,
    ::testing::Values(
        // The wall column spans x 140 to 159 at y 100 to 139; the one-way
        // floor is at y 180; the ground at y 340.
        WallCase{"PlainCrossesAWall", "missile_plain", 0, 80, true, 160, 0, 0, 0, ""},
        WallCase{"PlainCrossesAOneWayFloor", "missile_plain", 1, 40, true, 0, 200, 0, 0, ""},
        WallCase{"WallStoppedGoesAtTheFirstWall", "missile_nonpass", 0, 80, false, 0, 0, 140, 0,
                 "sprEnMisVanish"},
        WallCase{"WallStoppedPassesAOneWayFloorAndGoesAtTheGround", "missile_nonpass", 1, 120,
                 false, 0, 0, 0, 300, "sprEnMisVanish"},
        WallCase{"WallStoppedShowingThePlainLookPassesWalls", "missile_nonpass", 2, 80, true, 160,
                 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyRoomTest, SplittingShotLeavesSixPlainMissilesAtAWall) {
    enter(keep(fixture("missile_nonpass"), {3}));
    auto* shot = placed_as<objEnmis_nonpass>(0);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(look(*shot), "sprBossMis3");
    const InstanceId id = shot->id;
    double bx = 0, by = 0;
    int f = 0;
    for (; f < 60 && w().find(id); ++f) {
        // Read before the step, since the shot can no longer be asked once it has burst. When the
        // loop ends, bx and by hold its position at the start of the frame in which it went.
        bx = w().find(id)->x;
        by = w().find(id)->y;
        frames(1);
    }
    ASSERT_EQ(w().find(id), nullptr) << "the splitting shot never met the wall";
    // Counts only the plain kind, so a wall-stopped missile would not be taken for a piece.
    std::vector<objEnmis*> pieces = exactly<objEnmis>();
    ASSERT_EQ(pieces.size(), 6u);
    std::vector<double> dirs;
    for (objEnmis* p : pieces) {
        EXPECT_NEAR(p->speed(), 2, 1e-9);
        EXPECT_EQ(look(*p), "sprEnMis2");
        EXPECT_EQ(p->depth, objEnmis::kDepth);
        // Born where the shot burst (it stood still there) and moved once.
        EXPECT_NEAR(std::hypot(p->x - bx - 3, p->y - by), 2, 3.0 + 1e-9);
        dirs.push_back(std::round(p->direction()));
    }
    std::sort(dirs.begin(), dirs.end());
    // Six pieces spread evenly over the circle, 60 degrees apart, starting at 0.
    EXPECT_EQ(dirs, (std::vector<double>{0, 60, 120, 180, 240, 300}));
    EXPECT_EQ(sounds_named("sndBurst"), 1);
    std::vector<std::string> fx;
    for (auto* e : all<objEnemyMissileEffect>())
        fx.push_back(look(*e));
    EXPECT_EQ(fx, std::vector<std::string>{"sprBossMis3Vanish"});
}

TEST_F(EnemyRoomTest, AMissileThatLeavesTheRoomFadesFiftyFramesAndLeavesNoEffect) {
    enter(keep(fixture("missile_plain"), {2}));
    auto* m = placed_as<objEnmis>(0);
    ASSERT_NE(m, nullptr);
    const InstanceId id = m->id;
    int out_at = -1;
    for (int f = 1; f <= 60 && out_at < 0; ++f) {
        frames(1);
        ASSERT_NE(w().find(id), nullptr);
        // The flag marks that the missile has left the room and begun to fade. It is still an
        // instance and goes on flying, which is why the lookup must succeed on every frame up to
        // here.
        if (static_cast<objEnmis*>(w().find(id))->out == 1) out_at = f;
    }
    ASSERT_GT(out_at, 0) << "it never noticed it had left the room";
    // Its box (y - 5 to y + 4) lies wholly above the room from y -5 on.
    EXPECT_LT(w().find(id)->bbox_bottom(), 0);
    // Shows that leaving was noticed promptly: y may be no further than -8, 3 px past the point
    // where the box is wholly outside. At -7 the check passes, at -9 it fails.
    EXPECT_GE(w().find(id)->y + 3, -5);
    int gone_after = -1;
    double alpha = w().find(id)->image_alpha;
    for (int f = 1; f <= 60 && gone_after < 0; ++f) {
        frames(1);
        // Unlike a missile stopped by a wall, one that fades outside the room leaves no vanish
        // effect, neither during the fade nor on its last frame.
        EXPECT_TRUE(all<objEnemyMissileEffect>().empty()) << "frame " << f << " after leaving";
        if (Instance* now = w().find(id)) {
            EXPECT_NEAR(now->image_alpha, alpha - 0.02, 1e-9);
            alpha = now->image_alpha;
            EXPECT_GT(now->speed(), 0) << "it fades while it flies";
        } else {
            gone_after = f;
        }
    }
    // A loss of 0.02 a frame uses up full opacity in 50 frames; one frame either way is allowed.
    EXPECT_GE(gone_after, 49);
    EXPECT_LE(gone_after, 51);
}

TEST_F(EnemyRoomTest, AMissileSpawnedTransparentFadesInOverTwentyFrames) {
    // Keeping no entities empties the room but leaves its size and terrain, so the test can place
    // just what it needs.
    RoomDef d = keep(fixture("missile_plain"), {});
    add(d, "objEnmis", 100, 250, {{"alpha", "0"}});
    enter(d);
    Instance* m = placed(0);
    ASSERT_NE(m, nullptr);
    frames(10);
    EXPECT_NEAR(m->image_alpha, 0.5, 1e-9);
    frames(10);
    EXPECT_NEAR(m->image_alpha, 1, 1e-9);
    frames(5);
    // The opacity grew by 0.05 a frame and must now be held at exactly 1 instead of climbing on.
    EXPECT_EQ(m->image_alpha, 1);
}

// [SECTION] The hero's hit

struct HitCase {
    const char* name;
    int destroyable;
    // With the waits described in the test, the first hit falls near frame 105 and the second near
    // 255. A third would need about 405, beyond the 380 frames run, so a missile that stays gives
    // exactly two.
    int hits;       // hits taken in the frames run
    bool survives;  // the missile is still there at the end
};

std::ostream& operator<<(std::ostream& o, const HitCase& c) {
    return o << c.name;
}

class HeroHit : public EnemyRoomTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HeroHit, DestroyableDecidesWhetherTheMissileStays) {
    const HitCase& c = GetParam();
    RoomDef d = keep(fixture("missile_plain"), {});
    add(d, "objPlayer", 130, 320);
    add(d, "objEnmis", 0, 0, {{"destroyable", std::to_string(c.destroyable)}});
    enter(d);
    objPlayer* hero = placed_as<objPlayer>(0);
    ASSERT_NE(hero, nullptr);
    const InstanceId missile = placed(1)->id;
    std::vector<int> hit_frames;
    int hits = game.global.hit_count;
    // The missile hangs on the hero's middle wherever he jumps; he is hurt
    // once his start-of-room invincibility (105 frames) ends, and again each
    // time the invincibility of a hit (150 frames) ends.
    for (int f = 1; f <= 380; ++f) {
        if (Instance* m = w().find(missile)) {
            // Moved before the step, so that it overlaps the hero during the frame. Once the
            // missile is gone the lookup fails and the loop merely goes on counting hits.
            m->x = hero->x + 10;
            m->y = hero->y - 15;
        }
        frames(1);
        if (game.global.hit_count != hits) {
            hits = game.global.hit_count;
            hit_frames.push_back(f);
        }
    }
    EXPECT_EQ(int(hit_frames.size()), c.hits);
    if (hit_frames.size() >= 2) {
        // The gap between two hits can't be shorter than the invincibility the first one gives.
        EXPECT_GE(hit_frames[1] - hit_frames[0], objPlayer::kInvinHit);
    }
    EXPECT_EQ(w().find(missile) != nullptr, c.survives);
}

INSTANTIATE_TEST_SUITE_P(Missiles, HeroHit,
                         ::testing::Values(HitCase{"DestroyableGoesAfterOneHit", 1, 1, false},
                                           HitCase{"IndestructibleStaysAndHitsAgain", 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] The lobbed missile

TEST_F(EnemyRoomTest, LobbedMissileSlowsSidewaysFallsNoFasterThanSixAndPassesWalls) {
    enter(keep(fixture("missile_lobbed"), {0}));
    auto* m = placed_as<objEnmis_friction>(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(look(*m), "sprEnMis2");
    const InstanceId id = m->id;
    double h = m->hspeed;
    bool reached_cap = false, inside_ground = false;
    for (int f = 1; f <= 100; ++f) {
        // The fall is measured as the distance really moved in the frame, so the cap is tested on
        // the motion itself and not on a speed field.
        const double y0 = w().find(id)->y;
        frames(1);
        Instance* now = w().find(id);
        ASSERT_NE(now, nullptr) << "removed on frame " << f;
        // The expected sideways speed is worked out alongside, losing 2 percent each frame: a
        // speed of 2 would be 1.96 after one frame and 1.9208 after two.
        h *= 0.98;
        EXPECT_NEAR(now->hspeed, h, 1e-9) << "frame " << f;
        EXPECT_LE(now->y - y0, 6 + 1e-9) << "frame " << f;
        // Without this the cap check would also pass for a missile that never got up to 6 px a
        // frame.
        reached_cap |= std::fabs(now->y - y0 - 6) < 1e-9;
        // The band is 10 px high and the missile falls at most 6 px a frame, so it cannot jump
        // over the band unseen.
        inside_ground |= now->y > 345 && now->y < 355;
    }
    EXPECT_TRUE(reached_cap);
    EXPECT_TRUE(inside_ground) << "it should fall through the ground like a plain missile";
}

// [SECTION] The spinner

struct SpinCase {
    const char* name;
    // Starting angle and the change per frame, both in degrees; a negative change turns clockwise.
    double dir, dirpp;
    std::vector<double> dirs;  // after each frame
};

std::ostream& operator<<(std::ostream& o, const SpinCase& c) {
    return o << c.name;
}

class SpinnerAngle : public EnemyRoomTest, public ::testing::WithParamInterface<SpinCase> {};

// The angle is reset to 0 and the excess is dropped: 358 plus 3 gives 0, not 1. Only going beyond
// the full turn counts, so 357 plus 3 stays at 360 and the next step, 363, becomes 0. The same
// holds below -360.
TEST_P(SpinnerAngle, PassingAFullTurnJumpsToZero) {
    const SpinCase& c = GetParam();
    RoomDef d = keep(fixture("missile_spin"), {0});
    d.entities[0].settings.push_back({"dir", std::to_string(c.dir)});
    d.entities[0].settings.push_back({"dirpp", std::to_string(c.dirpp)});
    enter(d);
    auto* s = placed_as<objEnmis_spin>(0);
    ASSERT_NE(s, nullptr);
    for (size_t i = 0; i < c.dirs.size(); ++i) {
        frames(1);
        EXPECT_DOUBLE_EQ(s->dir, c.dirs[i]) << "frame " << i + 1;
        const double a = s->dir * 3.14159265358979323846 / 180;
        // The spinner circles the point 150, 240. The radius is read afresh each frame because it
        // may still be growing, and the sine is subtracted because y grows downwards.
        EXPECT_NEAR(s->x, 150 + s->dis * std::cos(a), 1e-9);
        EXPECT_NEAR(s->y, 240 - s->dis * std::sin(a), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Missiles, SpinnerAngle,
                         ::testing::Values(SpinCase{"CounterClockwisePast360", 358, 3, {0, 3, 6}},
                                           SpinCase{"ClockwisePastMinus360", -358, -3, {0, -3}},
                                           SpinCase{"Exactly360Stays", 357, 3, {360, 0}},
                                           SpinCase{"Below360Goes On", 300, 5, {305, 310}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the space in the last case has to go.
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

TEST_F(EnemyRoomTest, SpinnerRadiusGrowsByItsStepUntilPastItsLimit) {
    RoomDef d = keep(fixture("missile_spin"), {0});
    // A limit that is not a multiple of the 3 px step, so that the overshoot shows.
    d.entities[0].settings.push_back({"dislimit", "10"});
    enter(d);
    auto* s = placed_as<objEnmis_spin>(0);
    ASSERT_NE(s, nullptr);
    std::vector<double> radii;
    for (int f = 0; f < 6; ++f) {
        frames(1);
        radii.push_back(s->dis);
    }
    // 3 a frame; once at 9 (below 10) it grows once more, to 12, and stops.
    EXPECT_EQ(radii, (std::vector<double>{3, 6, 9, 12, 12, 12}));
    EXPECT_NEAR(std::hypot(s->x - 150, s->y - 240), 12, 1e-9);
}

TEST_F(EnemyRoomTest, SpinnerFollowsItsCentreAndKeepsTheLastCentreWhenItGoes) {
    RoomDef d = keep(fixture("missile_spin"), {});
    add(d, "objReverseMarker", 100, 200, {{"hspeed", "1"}});
    // The centre setting is added to both x and y, so the spinner circles the point 10 px right of
    // and below the instance it follows.
    add(d, "objEnmis_spin", 100, 200, {{"center", "10"}, {"dislimit", "6"}});
    enter(d);
    Instance* centre = placed(0);
    auto* s = placed_as<objEnmis_spin>(1);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(s, nullptr);
    // Set after the room is entered, because the id exists only once the centre has been placed.
    s->p = centre->id;
    frames(5);
    // Read in its step, before the centre's move of this frame.
    EXPECT_NEAR(std::hypot(s->x - (centre->x - 1 + 10), s->y - (centre->y + 10)), s->dis, 1e-9);
    const double cx = centre->x + 10, cy = centre->y + 10;  // what it reads next
    // This frame lets the spinner read the centre at cx, cy for the last time. With the centre
    // destroyed it has to go on circling that point at its full radius of 6, even though the
    // centre had moved another pixel by then.
    frames(1);
    centre->destroy();
    frames(30);
    ASSERT_NE(w().find(s->id), nullptr);
    EXPECT_NEAR(std::hypot(s->x - cx, s->y - cy), 6, 1e-9);
}

TEST_F(EnemyRoomTest, SpawnerHelpers) {
    enter(keep(fixture("missile_plain"), {}));
    auto* m = missile_spawn<objEnmis_nonpass>(w(), 50, 60, 3, 90);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->depth, -10);
    EXPECT_NEAR(m->hspeed, 0, 1e-9);
    // Direction 90 is straight up, so a speed of 3 becomes a vertical speed of -3.
    EXPECT_NEAR(m->vspeed, -3, 1e-9);
    EXPECT_EQ(look(*m), "sprEnMis");
    // A kind that is not a missile is refused with a null result.
    EXPECT_EQ(missile_spawn(w(), kind_of<objReverseMarker>(), 0, 0, 1, 0), nullptr);
    EXPECT_EQ(missile_kind_for_type(46), kind_of<objEnmis_nonpass>());
    EXPECT_EQ(missile_kind_for_type(48), kind_of<objEnmis>());
    // The aim is taken from the global hero position, so no hero has to be in the room. From 50,
    // 60 to 110, 0 is 60 right and 60 up: 45 degrees. Angles below the horizontal come out as 315
    // and 270, not as negative numbers.
    game.global.player_x = 110;
    game.global.player_y = 0;
    EXPECT_NEAR(aim_at_hero(game.global, 50, 60), 45, 1e-9);  // up and right, y down
    game.global.player_y = 120;
    EXPECT_NEAR(aim_at_hero(game.global, 50, 60), 315, 1e-9);
    game.global.player_x = 50;
    EXPECT_NEAR(aim_at_hero(game.global, 50, 60), 270, 1e-9);
}

}  // namespace
}  // namespace zk
