// The stage emitters in their fixture rooms: guns, the laser gun and its
// laser, turrets and lightning, with the clear-all and the blue set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/audio/audio_emitter.h"
#include "core/messages.h"
#include "enemies/emitters.h"
#include "enemies/missiles.h"
#include "physics/effects.h"
#include "stage/hazards.h"
#include "stage/warnings.h"
#include "tests/enemies/fixture.h"

namespace zk {
namespace {

using test::EnemyRoomTest;

// Missiles made since the last call, by id.
class EmitterTest : public EnemyRoomTest {
  protected:
    // The visit takes in kinds derived from objEnmis, so wall-stopped shots count as well as plain
    // ones. Each call also marks what it finds as seen, which is why some tests call it and drop
    // the result: whatever the next call returns was made after that point.
    std::vector<objEnmis*> new_missiles() {
        std::vector<objEnmis*> out;
        w().with<objEnmis>([&](objEnmis& m) {
            if (seen_.insert(m.id).second) out.push_back(&m);
        });
        return out;
    }
    // Holds ids rather than pointers, since a missile may be destroyed between two calls.
    // GoogleTest builds a new fixture object for each test, so the set starts empty every time.
    std::set<InstanceId> seen_;
};

// [SECTION] Guns

struct ShotCase {
    const char* name;
    // Index into the entities of the gun room file. The test keeps that one entity, so in the
    // world it is placed entity 0 whatever this number is.
    int entity;
    int first_shot;            // frame
    // A function rather than a stored pointer, so the kind is looked up when the test body runs
    // and not while the parameter table is being built.
    const Kind* (*kind)();     // of every shot
    // Must be listed in ascending order, because the test sorts the measured directions before it
    // compares them. A shot 20 degrees below the horizontal is written 340, not -20.
    std::vector<double> dirs;  // sorted, degrees
    int shot_sounds;
};
// GoogleTest uses this to print the parameter of a failing case; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& o, const ShotCase& c) {
    return o << c.name;
}

class GunShot : public EmitterTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(GunShot, FiresItsVolleyFromItsCentre) {
    const ShotCase& c = GetParam();
    enter(keep(fixture("gun"), {c.entity}));
    auto* gun = placed_as<objGun>(0);
    ASSERT_NE(gun, nullptr);
    // Stops one frame short, so the volley has to come exactly on first_shot: for a first shot on
    // frame 10, nothing after 9 frames and everything after the tenth.
    frames(c.first_shot - 1);
    EXPECT_TRUE(new_missiles().empty());
    frames(1);
    std::vector<objEnmis*> shots = new_missiles();
    ASSERT_EQ(shots.size(), c.dirs.size());
    std::vector<double> dirs;
    for (objEnmis* m : shots) {
        EXPECT_EQ(m->kind, c.kind());
        EXPECT_NEAR(m->speed(), gun->spd, 1e-9);
        EXPECT_EQ(m->depth, -10);
        // Rounded to whole degrees so that the vector can be compared exactly with the table.
        dirs.push_back(std::round(m->direction()));
    }
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, c.dirs);
    // Counted over the volley and not per missile: the three-way gun makes three shots and one
    // sound.
    EXPECT_EQ(sounds_named("sndShot"), c.shot_sounds);
    // The shot animation plays once at half speed and settles on frame 0.
    EXPECT_GT(gun->image_index, 0);
    // The timer was set to the full interval on the frame of the shot, so after 12 more frames it
    // has counted down by exactly 12.
    frames(12);
    EXPECT_EQ(gun->image_index, 0);
    EXPECT_EQ(gun->image_speed, 0);
    EXPECT_EQ(gun->timer[0], gun->interval - 12);
}

INSTANTIATE_TEST_SUITE_P(
    Emitters, GunShot,
    ::testing::Values(
        ShotCase{"OneWallStoppedShot", 0, 10, [] { return kind_of<objEnmis_nonpass>(); }, {0}, 1},
        ShotCase{"ThreeWayPlainShots", 1, 20, [] { return kind_of<objEnmis>(); }, {0, 20, 340}, 1},
        ShotCase{"SilentGunDown", 2, 15, [] { return kind_of<objEnmis_nonpass>(); }, {270}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The timer runs on while the gun is off and comes to rest at -1, the idle value, without a shot.
// Setting `on` does not start it again, so a gun switched on must be given a timer too. Once the
// timer is set to 3 the gun fires on the third frame and rearms itself, giving one more shot in
// the next interval.
TEST_F(EmitterTest, GunFoundOffLetsItsTimerLapseUntilItIsRestarted) {
    enter(keep(fixture("gun"), {5}));
    auto* gun = placed_as<objGun>(0);
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->on, 0);
    frames(10);
    EXPECT_EQ(gun->timer[0], -1);
    gun->on = 1;
    frames(300);
    EXPECT_TRUE(new_missiles().empty()) << "switched on again, it fired without its timer";
    gun->timer[0] = 3;
    frames(3);
    EXPECT_EQ(new_missiles().size(), 1u);
    frames(gun->interval);
    EXPECT_EQ(new_missiles().size(), 1u);
}

TEST_F(EmitterTest, ClearAllStopsAndSwitchesOffEveryGun) {
    enter(keep(fixture("gun"), {0, 2, 3, 4}));
    // Placed entities are numbered by their position in the kept list, not by their index in the
    // room file: entity 2, the moving gun, stands second in the list and so is placed 1.
    auto* moving = placed_as<objGun>(1);
    ASSERT_NE(moving, nullptr);
    frames(20);
    // This call also marks the missiles already in flight as seen, so the empty result at the end
    // speaks only of shots made after the clear-all.
    EXPECT_FALSE(new_missiles().empty());
    EXPECT_NE(moving->hspeed, 0);
    // The handlers act during the broadcast itself: the guns are checked straight after it, with
    // no frame in between.
    w().broadcast(RoomCleared{});
    for (objGun* g : all<objGun>()) {
        EXPECT_EQ(g->on, 0);
        EXPECT_EQ(g->speed(), 0);
    }
    const double x = moving->x;
    frames(300);
    EXPECT_TRUE(new_missiles().empty());
    EXPECT_EQ(moving->x, x);
}

TEST_F(EmitterTest, MovingGunTurnsBackAtItsMarkers) {
    enter(keep(fixture("gun"), {2, 3, 4}));
    auto* gun = placed_as<objGun>(0);
    ASSERT_NE(gun, nullptr);
    double lo = gun->x, hi = gun->x;
    int turns = 0;
    double h = gun->hspeed;
    // At 1 px a frame the gun covers 600 px, and the markers are 180 px apart, so even from the
    // far end it has to turn by frames 180, 360 and 540 at the latest: three turns at least.
    for (int f = 0; f < 600; ++f) {
        frames(1);
        lo = std::min<double>(lo, gun->x);
        hi = std::max<double>(hi, gun->x);
        if (gun->hspeed != h) ++turns;
        h = gun->hspeed;
    }
    // Markers at x 60 and 240, 20 px wide: the gun's cell turns on touching.
    EXPECT_GE(turns, 3);
    // Allows one marker width beyond each marker, so the gun must stay between x 40 and 260.
    EXPECT_GE(lo, 60 - 20);
    EXPECT_LE(hi, 240 + 20);
    EXPECT_EQ(std::fabs(h), 1);
}

// [SECTION] Laser gun

constexpr int kWarnLeft = objLaserGun::kWarnFrames - 1;

// The whole cycle in frames from the start of the room: travel until 60, warn until 119, then the
// laser widens for ten frames, stands at full width, and starts to narrow at 239, one frame after
// the gun has moved off. It is gone by 250.
TEST_F(EmitterTest, LaserGunWarnsFiresAndTravelsOn) {
    enter(keep(fixture("laser_gun"), {0}));
    auto* gun = placed_as<objLaserGun>(0);
    ASSERT_NE(gun, nullptr);
    frames(59);
    EXPECT_EQ(gun->attack_type, 0);
    // Kept with its sign, so that the check at frame 238 shows the gun going on in the direction
    // it had before the stop and not just at the same rate.
    const double speed = gun->hspeed;  // it may have turned at a wall by now
    EXPECT_EQ(std::fabs(speed), 1.5);
    frames(1);  // 60: stop and warn
    EXPECT_EQ(gun->attack_type, 1);
    EXPECT_EQ(gun->speed(), 0);
    EXPECT_TRUE(all<objLaser>().empty());
    // A timer started by a lower-numbered one counts its first frame in the
    // same frame: the laser comes 59 frames after the stop.
    EXPECT_EQ(gun->timer[1], kWarnLeft);
    frames(58);
    EXPECT_EQ(gun->attack_type, 1);
    EXPECT_TRUE(all<objLaser>().empty());
    frames(1);  // 119: the laser
    EXPECT_EQ(gun->attack_type, 0);
    std::vector<objLaser*> lasers = all<objLaser>();
    ASSERT_EQ(lasers.size(), 1u);
    objLaser* l = lasers[0];
    EXPECT_EQ(l->x, gun->x + 10);
    EXPECT_EQ(l->y, gun->y);
    EXPECT_EQ(l->image_yscale, gun->laser_scale);
    EXPECT_EQ(l->image_angle, 0);
    // The beam is 20 px long for each unit of scale, measured down from the gun: a scale of 5
    // would reach 100 px below it.
    EXPECT_NEAR(l->end_y(), gun->y + 20 * gun->laser_scale, 1e-9);
    // Harmless (half opaque) while it widens, opaque at full width.
    frames(5);
    EXPECT_LT(l->image_alpha, 0.9);
    frames(5);
    EXPECT_EQ(l->image_xscale, 1);
    EXPECT_EQ(l->image_alpha, 1);
    EXPECT_EQ(gun->speed(), 0);
    frames(109);  // 238: the laser narrows, the gun travels on
    EXPECT_NEAR(gun->hspeed, speed, 1e-9);
    // The laser, made in the middle of the timers, counts from the next frame.
    EXPECT_EQ(l->scaleon, 0);
    frames(1);
    EXPECT_EQ(l->scaleon, 1);
    EXPECT_LT(l->image_xscale, 1);
    frames(11);
    EXPECT_TRUE(all<objLaser>().empty());
    // Timer 0 was set to the full interval on frame 238, after its own turn had passed, so it lost
    // nothing that frame. By frame 250 it has counted 12.
    EXPECT_EQ(gun->timer[0], gun->interval - 12);
}

TEST_F(EmitterTest, ClearAllHidesTheWarningStopsTheLaserGunAndRemovesLasers) {
    enter(keep(fixture("laser_gun"), {0}));
    auto* gun = placed_as<objLaserGun>(0);
    ASSERT_NE(gun, nullptr);
    // The gun is still warning at frame 70 and its own laser is not due until 119, so one is made
    // by hand to give the clear-all a laser to remove.
    laser_spawn(w(), 50, 20, 5, 200);
    frames(70);
    ASSERT_EQ(gun->attack_type, 1);
    w().broadcast(RoomCleared{});
    EXPECT_EQ(gun->attack_type, 0);
    EXPECT_EQ(gun->speed(), 0);
    for (int t = 0; t <= 2; ++t)
        EXPECT_EQ(gun->timer[t], -1) << "timer " << t;
    EXPECT_TRUE(all<objLaser>().empty());
    // Far beyond frame 119, when the interrupted warning would have ended in a laser, so a timer
    // left running would show here.
    frames(400);
    EXPECT_TRUE(all<objLaser>().empty());
    EXPECT_EQ(gun->speed(), 0);
}

// [SECTION] Turrets

TEST_F(EmitterTest, TurretLocksAimsFiresAndTravels) {
    // The steps fall on fixed frames: lock on at 20, fix the angle at 49, fire at 78, travel on at
    // 107. Each step is 29 frames after the last and not 30, because the new timer already loses
    // one in the frame that starts it.
    enter(keep(fixture("turret"), {0, 1}));
    auto* t = placed_as<objTurret>(1);
    ASSERT_NE(t, nullptr);
    t->vspeed = 0.5;  // so that its stored travel shows
    frames(20);       // its timer 0 was set to 20
    EXPECT_EQ(t->lockon, objTurret::kLockFollow);
    // Each step starts the next timer, which counts its first frame at once.
    EXPECT_EQ(t->timer[1], objTurret::kStepFrames - 1);
    EXPECT_EQ(t->image_speed, 0);
    EXPECT_EQ(t->speed(), 0);
    EXPECT_NEAR(t->spd, 0.5, 1e-9);
    double angle = -1;
    EXPECT_TRUE(t->aim_line(angle));
    frames(29);
    EXPECT_EQ(t->lockon, objTurret::kLockFixed);
    EXPECT_EQ(t->timer[2], objTurret::kStepFrames - 1);
    const double aimed = t->dir;
    // The wide tolerance only shows that the turret points roughly at the hero. The strict check
    // is the later one, that the shot leaves at the angle fixed here.
    EXPECT_NEAR(aimed, aim_at_hero(game.global, t->x + 10, t->y + 10), 40);
    EXPECT_TRUE(new_missiles().empty());
    frames(28);
    EXPECT_TRUE(new_missiles().empty());
    frames(1);
    EXPECT_EQ(t->lockon, objTurret::kLockNone);
    EXPECT_FALSE(t->aim_line(angle));
    std::vector<objEnmis*> shots = new_missiles();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->kind, kind_of<objEnmis_nonpass>());
    EXPECT_NEAR(shots[0]->speed(), t->misspd, 1e-9);
    EXPECT_NEAR(shots[0]->direction(), aimed, 1e-6);
    frames(28);
    EXPECT_EQ(t->speed(), 0);
    frames(1);
    EXPECT_EQ(t->image_speed, objTurret::kAnimation);
    EXPECT_NEAR(t->vspeed, 0.5, 1e-9);
    EXPECT_EQ(t->timer[0], objTurret::kTravelFrames);  // timer 0 had its turn this frame
}

struct TailCase {
    const char* name;
    int entity;
    // True for the turret whose shots pass walls: its line shows a tail beyond the shelf, since
    // the shot will go on there too.
    bool tail;
};
std::ostream& operator<<(std::ostream& o, const TailCase& c) {
    return o << c.name;
}
class TurretLine : public EmitterTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(TurretLine, EndsAtTheShelfAndShowsATailOnlyForPassingShots) {
    const TailCase& c = GetParam();
    enter(keep(fixture("turret"), {c.entity}));
    auto* t = placed_as<objTurret>(0);
    ASSERT_NE(t, nullptr);
    // Aimed at the middle of the shelf (x 60 to 239, its top at y 180).
    t->lockon = objTurret::kLockFixed;
    // Angles run counter-clockwise while y grows downwards, so the vertical difference is negated.
    // From a centre straight above the target this gives -90, straight down. The lock state and
    // angle are set by hand, so no frames need to run.
    t->dir = std::atan2(-(190 - t->centre_y()), 150 - t->centre_x()) * 180 / 3.14159265358979323846;
    double angle = 0;
    ASSERT_TRUE(t->aim_line(angle));
    EXPECT_EQ(angle, t->dir);
    const WarningLinePlan p =
        warning_line_plan(*t, t->centre_x(), t->centre_y(), t->aim_line_tail(), angle);
    // The drop to the shelf's top divided by the sine of the downward angle gives the length along
    // the slanted line: a drop of 100 px at -30 degrees makes 200 px. The angle is negative here,
    // hence the sign change.
    const double to_shelf = (180 - t->centre_y()) / std::sin(-angle * 3.14159265358979323846 / 180);
    EXPECT_NEAR(p.line, to_shelf, 1.5);
    EXPECT_EQ(p.has_tail(), c.tail);
    if (c.tail) {
        EXPECT_EQ(p.tail_from, p.line);
        EXPECT_EQ(p.tail_to, p.line + kWarningTailLength);
    }
}

INSTANTIATE_TEST_SUITE_P(Emitters, TurretLine,
                         ::testing::Values(TailCase{"WallStoppedShotsNoTail", 1, false},
                                           TailCase{"PlainShotsTail", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmitterTest, WarningLineIsCappedAt2048) {
    RoomDef d = keep(fixture("turret"), {1});
    // The room is made wide and its terrain removed so that neither can be what ends the line
    // before the cap does.
    d.width = 4000;
    d.terrain.clear();
    enter(d);
    auto* t = placed_as<objTurret>(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(warning_line_length(*t, t->centre_x(), t->centre_y(), 0), 2048);
}

TEST_F(EmitterTest, ClearAllShutsTurretsDownForGood) {
    enter(keep(fixture("turret"), {0, 1, 3}));
    auto* t = placed_as<objTurret>(1);
    auto* dormant = placed_as<objTurret>(2);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(dormant, nullptr);
    // Five frames after the lock at frame 20, so the clear-all catches one turret in the middle of
    // aiming and the other dormant.
    frames(25);
    ASSERT_EQ(t->lockon, objTurret::kLockFollow);
    w().broadcast(RoomCleared{});
    for (objTurret* x : {t, dormant}) {
        EXPECT_EQ(x->status, objTurret::kDestroyed);
        EXPECT_EQ(x->lockon, objTurret::kLockShutDown);
        EXPECT_EQ(x->speed(), 0);
        EXPECT_EQ(x->image_speed, 0);
        for (int n = 0; n <= 3; ++n)
            EXPECT_EQ(x->timer[n], -1);
    }
    // One puff of dust for each turret, the dormant one included.
    EXPECT_EQ(all<objDust2>().size(), 2u);
    // The blue set finds no dormant turret to wake.
    w().broadcast(ColourSetCleared{CoreColour::Blue});
    EXPECT_EQ(dormant->status, objTurret::kDestroyed);
    EXPECT_TRUE(all<objCircleOn>().empty());
    new_missiles();
    frames(400);
    EXPECT_TRUE(new_missiles().empty());
}

struct WakeCase {
    const char* name;
    CoreColour colour;
    bool wakes;
};
std::ostream& operator<<(std::ostream& o, const WakeCase& c) {
    return o << c.name;
}
class TurretWake : public EmitterTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(TurretWake, OnlyTheBlueSetWakesADormantTurret) {
    const WakeCase& c = GetParam();
    enter(keep(fixture("turret"), {0, 3}));
    auto* t = placed_as<objTurret>(1);
    ASSERT_NE(t, nullptr);
    // Long enough to tell the two states apart: an active turret whose timer starts at 20 fires at
    // frame 78.
    frames(200);
    EXPECT_TRUE(new_missiles().empty()) << "a dormant turret fired";
    w().broadcast(ColourSetCleared{c.colour});
    if (!c.wakes) {
        EXPECT_EQ(t->status, objTurret::kDormant);
        EXPECT_TRUE(all<objCircleOn>().empty());
        return;
    }
    EXPECT_EQ(t->status, objTurret::kActive);
    EXPECT_EQ(t->vspeed, 1);
    EXPECT_EQ(t->timer[0], 100);
    EXPECT_EQ(t->image_speed, objTurret::kAnimation);
    std::vector<objCircleOn*> rings = all<objCircleOn>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->x, t->x + 10);
    EXPECT_EQ(rings[0]->y, t->y + 10);
    EXPECT_EQ(rings[0]->depth, -6);
    // Waking sets timer 0 to 100, and the two aiming steps add 29 frames each, so the shot comes
    // at frame 158. The run ends before a second one.
    frames(160);
    EXPECT_EQ(new_missiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Emitters, TurretWake,
                         ::testing::Values(WakeCase{"Blue", CoreColour::Blue, true},
                                           WakeCase{"Yellow", CoreColour::Yellow, false},
                                           WakeCase{"Red", CoreColour::Red, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Lightning

TEST_F(EmitterTest, LightningTogglesEveryNinetyFramesFadingTenAndItsHumFollows) {
    enter(keep(fixture("lightning"), {0}));
    auto* l = placed_as<objLightning>(0);
    ASSERT_NE(l, nullptr);
    auto* hum = w().find_as<objAudioEmitter>(l->hum);
    ASSERT_NE(hum, nullptr) << "no hum";
    EXPECT_EQ(sounds_named("sndLightning"), 1);
    frames(1);
    EXPECT_EQ(l->is_showing, 1);
    EXPECT_EQ(l->image_alpha, 1);
    EXPECT_NEAR(hum->volume, 0.4, 1e-9);
    ASSERT_FALSE(l->bolt_sizes.empty());
    frames(88);
    EXPECT_EQ(l->is_showing, 1);
    frames(1);  // 90: hides
    EXPECT_EQ(l->is_showing, 0);
    EXPECT_EQ(hum->volume, 0);
    // Hiding turns the hum down to nothing but keeps its voice playing, so showing again only has
    // to raise the volume.
    EXPECT_TRUE(game.audio.is_playing(hum->voice()));
    EXPECT_LE(game.audio.mixer().gain(hum->voice()), 0.0f);
    std::vector<double> fade;
    for (int f = 0; f < 10; ++f) {
        // Read before the step, so the first entry belongs to frame 90 itself, where a tenth is
        // already gone: 0.9 there, 0.1 on frame 98 and 0 from 99 on.
        fade.push_back(l->image_alpha);
        frames(1);
    }
    EXPECT_NEAR(fade[0], 0.9, 1e-9);
    EXPECT_NEAR(fade[8], 0.1, 1e-9);
    EXPECT_EQ(l->image_alpha, 0);
    frames(80);  // 180: shows again
    EXPECT_EQ(l->is_showing, 1);
    EXPECT_NEAR(hum->volume, 0.4, 1e-9);
    frames(10);
    EXPECT_EQ(l->image_alpha, 1);
}

TEST_F(EmitterTest, LightningSwitchedOffByItsRoomIsSilentFromTheStart) {
    enter(keep(fixture("lightning"), {1}));
    auto* l = placed_as<objLightning>(0);
    ASSERT_NE(l, nullptr);
    auto* hum = w().find_as<objAudioEmitter>(l->hum);
    ASSERT_NE(hum, nullptr);
    frames(1);
    EXPECT_EQ(hum->volume, 0);
    // Eleven frames in all, longer than the ten-frame fade, so the bolt must be invisible by now
    // whatever opacity it started with.
    frames(10);
    EXPECT_EQ(l->image_alpha, 0);
}

TEST_F(EmitterTest, ClearAllRemovesLightningAndItsHum) {
    enter(keep(fixture("lightning"), {0}));
    auto* l = placed_as<objLightning>(0);
    ASSERT_NE(l, nullptr);
    // The id and the voice are copied out before the broadcast, because it destroys both the
    // lightning and its hum, and their pointers must not be used afterwards.
    const InstanceId hum = l->hum;
    auto* e = w().find_as<objAudioEmitter>(hum);
    ASSERT_NE(e, nullptr);
    const VoiceId voice = e->voice();
    frames(5);
    w().broadcast(RoomCleared{});
    EXPECT_EQ(w().count<objLightning>(), 0);
    EXPECT_EQ(w().find(hum), nullptr);
    EXPECT_FALSE(game.audio.is_playing(voice));
}

TEST_F(EmitterTest, LightningBoltFollowsTheSeedAndSpansItsWidth) {
    enter(keep(fixture("lightning"), {0}));
    auto* l = placed_as<objLightning>(0);
    ASSERT_NE(l, nullptr);
    frames(3);
    ASSERT_EQ(int(l->bolt_sizes.size()), l->line_count);
    // The bolts lie one after another in a flat list of x, y pairs, and bolt_sizes gives the
    // points in each. For a first bolt of 4 points the x values are at 0, 2, 4 and 6, the y values
    // at 1, 3, 5 and 7, and the next bolt starts at 8. Each bolt runs from x 8 to the full width,
    // and its points after the first stray at most 7 px up or down.
    size_t at = 0;
    for (int n : l->bolt_sizes) {
        EXPECT_EQ(l->bolt[at], 8);
        EXPECT_EQ(l->bolt[at + 2 * size_t(n) - 2], l->width_px());
        for (int k = 1; k < n; ++k)
            EXPECT_LE(std::fabs(l->bolt[at + 2 * size_t(k) + 1]), 7);
        at += 2 * size_t(n);
    }
    EXPECT_GE(l->alpha, 0.5);
    EXPECT_LE(l->alpha, 1);
}

}  // namespace
}  // namespace zk
