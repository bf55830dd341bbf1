#include "enemies/bosses_ex_4_6.h"

#include <algorithm>

#include "enemies/missiles.h"
#include "enemies/spinner_rooms.h"
#include "engine/core/det_math.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "stage/hazards.h"

namespace zk {

ZK_KIND(objBossEX4, objEnP);
ZK_KIND(objBossEX5, objEnP);
ZK_KIND(objBossEX6, objEnP);

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr const char* kPlainLook = "sprEnMis2";
constexpr int kPuffDepth = -5;

// A dust puff where a bullet comes out of the wall or the floor.
void puff(World& w, double px, double py) {
    if (Instance* d = w.create<objDust2>(px, py)) d->depth = kPuffDepth;
}
}  // namespace

// [SECTION] The Batgirl

void objBossEX4::on_create() {
    BossBase::on_create();
    attack_type = 0;
    dir = 0;
    warning_area = kNextLeft;
}

// Six spinners round her, opening out of the room as they turn. The room
// rings hang on placed things and never break on the hero; hers do, as any
// boss's bullet does.
void objBossEX4::ring() {
    World& w = *world;
    InstanceId newest = kNoone;
    w.with<objEnmis_spin>([&](objEnmis_spin& s) { newest = std::max(newest, s.id); });
    const SpinnerRing r = {kRingSpinners, 0,          kRingSpacing, kRingGrowth,
                           kRingTurn,     kRingLimit, kRingCentre};
    spinner_ring_add(w, *this, r);
    w.with<objEnmis_spin>([&](objEnmis_spin& s) {
        if (s.id > newest) s.destroyable = 1;
    });
}

// Five lasers over the warned block: each laser is drawn round its x, so
// they stand at the middle of the block's five cells and cover exactly the
// area the warning showed.
void objBossEX4::block() {
    World& w = *world;
    const double left = warning_area == kWarnLeft ? kLeftBlockX : kRightBlockX;
    const double cell = kBlockWidth / kBlockLasers;
    for (int i = 0; i < kBlockLasers; ++i)
        laser_spawn(w, left + cell * i + cell / 2, kBlockTop, kLaserUnits, kLaserBurns);
    w.with<objLaser>([](objLaser& l) { l.timer_start(0, kLaserBurns); });
}

void objBossEX4::boss_timer(int n) {
    if (n == 0) {
        show_frame(kFrameRing);
        ring();
        sound_at_boss("sndShot");
        if (count_on(attack_type, kRingsUpTo)) {
            timer_start(0, kRingGap);
        } else {
            dir = 0;
            attack_type = 0;
            timer_start(1, 240);
        }
    } else if (n == 1) {
        show_frame(kFrameSummon);
        sound("sndBoss2FAtk2");
        if (warning_area == kNextLeft) warning_area = kWarnLeft;
        if (warning_area == kNextRight) warning_area = kWarnRight;
        attack_type = 0;
        timer_start(2, 120);
        timer_start(3, 120);
    } else if (n == 2) {
        show_frame(kFrameRest);
        sound("sndBoss2FAtk1");
        if (warning_area == kWarnLeft || warning_area == kWarnRight) block();
        timer_start(0, 480);
        warning_area += 2;
    } else if (n == 3) {
        show_frame(kFrameRest);
        const double sx = x + kShotX, sy = y + kShotY;
        shoot_plain(sx, sy, kShotSpeed, aim_from(sx, sy));
        sound_at_boss("sndShot");
        if (count_on(attack_type, kShotsUpTo))
            timer_start(3, kShotGap);
        else
            attack_type = 0;
    }
}

BossBase::Area objBossEX4::warning() const {
    const double left = warning_area == kWarnRight ? kRightBlockX : kLeftBlockX;
    return {left, kBlockTop, kBlockWidth, kBlockHeight};
}

double objBossEX4::warning_fade() const {
    if (warning_area != kWarnLeft && warning_area != kWarnRight) return 0;
    return telegraph_fade(2);
}

void objBossEX4::on_draw(Renderer& r) {
    BossBase::on_draw(r);
    const Area a[] = {warning()};
    draw_areas(r, a, warning_fade());
}

// [SECTION] The Angel

void objBossEX5::on_create() {
    BossBase::on_create();
    attack_type = 0;
    dir = 0;
    turned_at = -1;
    hspeed = kCruise;
}

// She turns only from a solid ahead of her, once a frame: a wall she has
// sunk into while dashing is behind her once she has turned, and must not
// turn her again while she slows down and works her way out of it.
void objBossEX5::touch_solid(objSolidParent& solid) {
    if (hspeed == 0) return;
    const int now = int(world->frame_number());
    if (turned_at == now) return;
    const Box b = solid.box();
    const double solid_mid = (b.left + b.right + 1) / 2.0;
    const bool ahead = hspeed > 0 ? solid_mid > x : solid_mid < x;
    if (!ahead) return;
    turned_at = now;
    hspeed = -hspeed;
    image_xscale = -image_xscale;
}

void objBossEX5::boss_timer(int n) {
    if (n == 0 || n == 1) {
        // The spirals: counter-clockwise on timer 0, clockwise on timer 1.
        show_frame(kFrameFire);
        shoot_plain(cx(), cy(), kSpiralSpeed, n == 0 ? dir : 360 - dir);
        dir += kSpiralStep;
        sound_at_boss("sndShot");
        if (dir <= 360) {
            timer_start(n, kSpiralGap);
            return;
        }
        attack_type += 1;
        dir = 0;
        show_frame(kFrameRest);
        if (n == 0) {
            timer_start(1, 60);
        } else if (attack_type > kSpiralsAbove) {
            attack_type = 0;
            timer_start(2, 120);
        } else {
            timer_start(0, 60);
        }
    } else if (n == 2) {
        show_frame(kFrameVolley);
        for (int k = 0; k < 4; ++k)
            shoot_plain(cx(), cy(), kVolleySpeed, dir + 90.0 * k);
        dir += kVolleyStep;
        if (dir > kVolleyStep) dir = 0;
        sound_at_boss("sndShot");
        attack_type += 1;
        if (attack_type > kVolleysAbove) {
            // Nine volleys leave the turn at 45: the next spirals start
            // from 0 again, nineteen shots round the full circle.
            show_frame(kFrameRest);
            attack_type = 0;
            dir = 0;
            timer_start(3, 120);
        } else {
            timer_start(2, kVolleyGap);
        }
    } else if (n == 3) {
        show_frame(kFrameHalt);
        hspeed = 0;
        timer_start(4, 60);
        sound("sndBoss2FAtk2");
    } else if (n == 4) {
        show_frame(kFrameFire);
        hspeed = kDash;
        sound_at_boss("sndShot");
        shoot(kind_of<objEnmis_nonpass>(), cx(), cy(), kBombSpeed, 270);
        timer_start(5, kBombGap);
        timer_start(6, kDashLasts);
    } else if (n == 5) {
        sound_at_boss("sndShot");
        shoot(kind_of<objEnmis_nonpass>(), cx(), cy(), kBombSpeed, 270);
        timer_start(5, kBombGap);
    } else if (n == 6) {
        show_frame(kFrameRest);
        timer[5] = -1;
        // Still heading right (no rebound, or two) she cruises on to the
        // right; after one rebound, to the left.
        hspeed = hspeed == kDash ? kCruise : -kCruise;
        timer_start(0, 60);
    }
}

// Once fallen she stops where she vanished.
void objBossEX5::on_clear_all() {
    hspeed = 0;
}

// [SECTION] The Death Knight

void objBossEX6::on_create() {
    BossBase::on_create();
    attack_type = attack_type2 = 0;
    dir = 0;
}

void objBossEX6::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        sound("sndEarthquake");
        const double row = kRowTop + kRowStep * attack_type;
        shoot_plain(kRowLeftX, row, kRowSpeed, 0);
        puff(w, kRowLeftX, row);
        shoot_plain(kRowRightX, row, kRowSpeed, 180);
        puff(w, kRowRightX, row);
        attack_type += 1;
        if (attack_type < kVolleys) {
            timer_start(0, kVolleyGap);
        } else {
            attack_type = 0;
            timer_start(1, kVolleyGap);
        }
    } else if (n == 1) {
        sound("sndEarthquake");
        const double left = kColumnLeftX + kColumnStep * attack_type;
        const double right = kColumnRightX - kColumnStep * attack_type;
        shoot_plain(left, kFloorY, kColumnSpeed, 90);
        puff(w, left, kFloorY);
        shoot_plain(right, kFloorY, kColumnSpeed, 90);
        puff(w, right, kFloorY);
        attack_type += 1;
        if (attack_type < kVolleys) {
            timer_start(1, kVolleyGap);
        } else {
            attack_type = 0;
            timer_start(2, 180);
        }
    } else if (n == 2) {
        sound_at_boss("sndSpinShot");
        const double turn = attack_type2 % 2 == 0 ? -1 : 1;
        spinner_ring_spawn(w, x + kHiltX, y + kHiltY, x + kHeartX, y + kHeartY, kRingSpinners, dir,
                           kPlainLook, turn);
        dir += 10;
        attack_type2 += 1;
        if (attack_type2 < kRings) {
            timer_start(2, kRingGap);
        } else {
            dir = 0;
            attack_type2 = 0;
            timer_start(3, 100);
        }
    } else if (n == 3) {
        remove_all_missiles();
        sound("sndDragonBlastCharge");
        // Still bullets pointing outward; the release sends each along the
        // way it points.
        for (int i = 0; i < kChargedShots; ++i) {
            const double a = 10.0 * i;
            const double r = a * kPi / 180.0;
            auto* m =
                missile_spawn<objEnmis_nonpass>(w, x + kHeartX + kChargedRadius * det::cos(r),
                                                y + kHeartY - kChargedRadius * det::sin(r), 0, 0);
            if (m) m->image_angle = a;
        }
        timer_start(4, 120);
    } else if (n == 4) {
        sound("sndDragonBlast");
        w.with<objEnmis_nonpass>(
            [](objEnmis_nonpass& m) { m.motion_set(m.image_angle, kChargedSpeed); });
        dir = 0;
        timer_start(0, 120);
    }
}

}  // namespace zk
