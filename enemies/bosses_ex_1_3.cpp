#include "enemies/bosses_ex_1_3.h"

#include <cmath>

#include "core/camera.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "physics/effects.h"

namespace zk {

ZK_KIND(objBossEX1, objEnP);
ZK_KIND(objBossEX2, objEnP);
ZK_KIND(objBossEX3, objEnP);

namespace {
constexpr const char* kChargeLook = "sprBossMis1";
constexpr const char* kHeavyLook = "sprBossMis2";
constexpr int kPuffDepth = -5;
constexpr int kSpokeDepth = -5;
}  // namespace

// [SECTION] The Idol

void objBossEX1::on_create() {
    ExtraBossBase::on_create();
    attack_type = 0;
    dir = 0;
}

void objBossEX1::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        show_frame(kFrameRest);
        dir = aim_from(cx(), cy());
        shoot_plain(cx(), cy(), kAimedSpeed, dir);
        sound_at_boss("sndShot");
        if (count_on(attack_type, kAimedShots - 1)) {
            timer_start(0, kAimedGap);
        } else {
            attack_type = 0;
            timer_start(1, kPhaseGap);
        }
    } else if (n == 1) {
        // The idol shows its quake from the first rock until the pairs
        // begin: the last rocks are still falling in that wait.
        show_frame(kFrameQuake);
        attack_type += 1;
        if (attack_type < kRocksUpTo) {
            sound("sndEarthquake");
            screen_shake(game_of(*this), kShake);
            const double rx = kRockLeft + w.rng.irandom_range(0, kRockSpan);
            shoot_plain(rx, kRockY, kRockFall, 270);
            if (Instance* d = w.create<objDust2>(rx, kRockY)) d->depth = kPuffDepth;
            timer_start(1, kRockGap);
        } else {
            dir = 0;
            attack_type = 0;
            timer_start(2, kPhaseGap);
        }
    } else if (n == 2) {
        show_frame(kFrameRest);
        shoot_plain(cx(), cy(), kPairSpeed, dir);
        shoot_plain(cx(), cy(), kPairSpeed, dir + 180);
        dir += kPairTurn;
        sound_at_boss("sndShot");
        if (dir > kPairsEnd) {
            dir = 0;
            timer_start(0, kPhaseGap);
        } else {
            timer_start(2, kPairGap);
        }
    }
}

// [SECTION] The Rafflesia

void objBossEX2::on_create() {
    ExtraBossBase::on_create();
    attack_type = 0;
    dir = 0;
}

void objBossEX2::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        show_frame(kFrameSpray);
        for (int i = 0; i < kSprayShots; ++i) {
            // One draw a statement: the angle first, then the speed.
            const double angle = kSprayAngle + w.rng.irandom_range(0, kSprayAngleSpan);
            const double speed = kSpraySpeed + w.rng.irandom_range(0, kSpraySpeedSpan);
            if (objEnmis* m = shoot(kind_of<objEnmis_friction>(), cx(), cy(), speed, angle))
                m->gravity = kSprayGravity;
        }
        sound_at_boss("sndShot");
        if (count_on(attack_type, kSprays - 1)) {
            timer_start(0, kSprayGap);
        } else {
            attack_type = 0;
            timer_start(1, kPhaseGap);
        }
    } else if (n == 1) {
        show_frame(kFrameAimed);
        shoot_plain(cx(), cy(), kAimedSpeed, aim_from(cx(), cy()));
        sound_at_boss("sndShot");
        if (count_on(attack_type, kAimedShots - 1)) {
            timer_start(1, kAimedGap);
        } else {
            attack_type = 0;
            dir = 0;
            timer_start(2, kPhaseGap);
        }
    } else if (n == 2) {
        show_frame(kFrameCross);
        for (double a : {0.0, 90.0, 180.0, 270.0})
            shoot_plain(cx(), cy(), kCrossSpeed, dir + a);
        sound_at_boss("sndShot");
        dir += kCrossTurn;
        if (dir > kCrossesEnd) {
            dir = 0;
            timer_start(0, kPhaseGap);
        } else {
            timer_start(2, kCrossGap);
        }
    }
}

// [SECTION] The Axeman
// Each spoke step adds one bullet to each of three spokes, the outermost
// first: the step's bullets grow 10 px a frame until they reach its limit, so
// the twenty steps leave bullets at 190, 180, ..., 10 px from the hub and the
// last one on the hub itself.

void objBossEX3::on_create() {
    ExtraBossBase::on_create();
    dist = kFirstDist;
    distlength = -1;
    attack_timer = 0;
    attack_target = 1;
}

void objBossEX3::on_wheel_key(StateKeyQuery& q) {
    q.add(hp);
    q.add(wheel_phase());
}

int objBossEX3::wheel_phase() {
    int phase = 0;
    bool found = false;
    world->with<objEnmis_spin>([&](objEnmis_spin& s) {
        if (found || !s.has_look(kHeavyLook)) return;
        found = true;
        if (s.dirpp == 0) return;
        // The spokes started at 90, 210 and 330: a third of a turn brings
        // the wheel back to its shape.
        double turn = std::fmod(s.dir - 90, 120.0);
        if (turn < 0) turn += 120;
        phase = 1 + int(turn / kWheelStep) % int(120 / kWheelStep);
    });
    return phase;
}

void objBossEX3::boss_timer(int n) {
    World& w = *world;
    if (n == 3) {
        sound("sndBoss2FAtk2");
        timer_start(0, 30);
    } else if (n == 0) {
        dist -= kSpokeGrowth;
        distlength += 1;
        spoke_step_spawn(w, cx(), cy(), kHubX, kHubY, kSpokeDepth, kHeavyLook, kSpokeGrowth, dist);
        sound("sndBoss4FAtk1");
        if (distlength < kSpokeSteps - 1) {
            timer_start(0, kSpokeStepGap);
        } else {
            timer_start(1, kSpokesDoneAt);
            timer_start(2, kSpokesDoneAt);
        }
    } else if (n == 1) {
        w.with<objEnmis_spin>([](objEnmis_spin& s) { s.dirpp = kTurn; });
    } else if (n == 2) {
        if (objEnmis* ball = shoot_plain(cx(), cy(), 0, 0)) ball->set_look(kChargeLook);
        sound_at_boss("sndCharge");
        timer_start(4, kChargeTime);
    } else if (n == 4) {
        each_missile_showing(kChargeLook, [](objEnmis& m) { m.vanish(); });
        sound_at_boss("sndChargeShot");
        shoot_plain(cx(), cy(), kShotSpeed, aim_from(cx(), cy()));
        timer_start(2, kChargeGap);
    }
}

}  // namespace zk
