/*
 * Drives four bosses' fights as chains of timers: each branch of a boss_timer makes its attack and
 * then starts the timer or timers that come next, so a branch that started none would break the
 * chain. Counters and angles kept as fields carry a series from one firing to the next, and are
 * put back when it ends so that the next cycle begins alike. The draw methods only read those
 * fields and timers to show a warning ahead of the attack. Shots leave either a point on the boss,
 * which moves with it, or fixed room coordinates.
 */
#include "enemies/bosses_9_12.h"

#include "core/camera.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/det_math.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "physics/effects.h"
#include "stage/hazards.h"
#include "stage/warnings.h"

namespace zk {

ZK_KIND(objBoss9F, objEnP);
ZK_KIND(objBoss9FA, objEnP);
ZK_KIND(objBoss10F, objEnP);
ZK_KIND(objBoss10FA, objEnP);
ZK_KIND(objBoss11F, objEnP);
ZK_KIND(objBoss11FA, objEnP);
ZK_KIND(objBoss12F, objEnP);
ZK_KIND(objBoss12FA, objEnP);

namespace {
constexpr const char* kPlainLook = "sprEnMis2";
constexpr int kPuffDepth = -5;

// A dust puff where a bullet comes out of the wall or the ceiling.
void puff(World& w, double px, double py) {
    // The depth is set only when create gives back an instance; without one the bullet simply
    // comes without its puff.
    if (Instance* d = w.create<objDust2>(px, py)) d->depth = kPuffDepth;
}
}  // namespace

// [SECTION] The Gargoyle

void GargoyleBoss::on_create() {
    BossBase::on_create();
    attack_type = 0;
    dir = 0;
}

// Timers 0 and 1 lead in and are not started again here; from then on 2 and 3 start each other,
// gathering a ring and flinging it.
void GargoyleBoss::boss_timer(int n) {
    if (n == 0) {
        sound("sndBoss2FAtk2");
        attack_type = 1;
        timer_start(1, 90);
    } else if (n == 1) {
        attack_type = 0;
        sound("sndBoss2FAtk1");
        // Its own timer stopped, the floor laser never narrows: the floor
        // stays deadly until the fall clears the room.
        laser_spawn(*world, kFloorX, kFloorY, kFloorUnits, -1, 90);
        timer_start(2, 60);
    } else if (n == 2) {
        sound_at_boss("sndCharge");
        for (int k = 0; k < kRingShots; ++k)
            shoot_plain(mx(), my(), kRingSpeed, dir + 60.0 * k);
        // The turn runs 0, 10, ... 60 and then starts over. The shots stand 60 degrees apart, so a
        // turn of 60 covers the same six directions as a turn of 0.
        dir += 10;
        if (dir > 60) dir = 0;
        timer_start(3, 90);
    } else if (n == 3) {
        sound_at_boss("sndBeam");
        // Only the speed changes: each missile is given its own direction back. This goes to the
        // room's objEnmis missiles at large, not just the last ring, which by now has drifted 90
        // frames at 0.5, or 45 px.
        world->with<objEnmis>([](objEnmis& m) { m.motion_set(m.direction(), kFlungSpeed); });
        timer_start(2, 60);
    }
}

void GargoyleBoss::on_draw(Renderer& r) {
    BossBase::on_draw(r);
    // attack_type is 1 just between timers 0 and 1, so the fade is asked for timer 1, the one that
    // ends in the laser.
    if (attack_type == 1) {
        const Area a[] = {kFloorWarning};
        draw_areas(r, a, telegraph_fade(1));
    }
}

// [SECTION] The Golem

namespace {
// The Golem keeps a pointer to its steps, not a copy, so these must outlive it; at namespace scope
// they do.
constexpr GolemSteps kGolemStory = {false, 130, 190};
constexpr GolemSteps kGolemChallenge = {true, 70, 310};
}  // namespace

objBoss10F::objBoss10F() : GolemBoss("objBoss10F", kGolemStory) {}
objBoss10FA::objBoss10FA() : GolemBoss("objBoss10FA", kGolemChallenge) {}

void GolemBoss::on_create() {
    BossBase::on_create();
    attack_type = 0;
    dir = kFanFirst;
}

void GolemBoss::boss_timer(int n) {
    World& w = *world;
    const GolemSteps& s = *steps_;
    if (n == 0) {
        sound_at_boss("sndHeavyShot");
        shoot_plain(mx(), my(), 2, dir);
        // The mirror is left to right: 70 pairs with 110. The last shot, at -90, pairs with 270,
        // which is also straight down, so those two fly together.
        if (s.mirrored) shoot_plain(mx(), my(), 2, 180 - dir);
        dir -= kFanStep;
        // Tested after the step: the shot at -70 leaves -90 and the fan goes on; the shot at -90
        // leaves -110 and it ends, nine shots in all.
        if (dir > kFanEnd) {
            timer_start(0, kFanGap);
        } else {
            dir = kFanFirst;
            timer_start(1, 90);
        }
    } else if (n == 1) {
        attack_type += 1;
        // Counted before the test, so counts 1 to 19 each drop a rock and the twentieth firing
        // only resets the count and goes back to the fan.
        if (attack_type < kRocksUpTo) {
            sound("sndEarthquake");
            screen_shake(game_of(*this), kShake);
            const double rx = s.rock_left + w.rng.irandom_range(0, s.rock_span);
            shoot_plain(rx, kRockY, kRockFall, 270);
            puff(w, rx, kRockY);
            timer_start(1, kRockGap);
        } else {
            attack_type = 0;
            timer_start(0, 60);
        }
    }
}

// [SECTION] The Naga

void NagaBoss::on_create() {
    BossBase::on_create();
    attack_type = attack_type2 = attack_type3 = 0;
    dir = 0;
    linemove = linemove2 = 0;
    // Comes last because it reads the counters set above and timer 0 to place the lines for the
    // first wait.
    slide_lines();
}

// Higher a means lower rows and columns nearer the middle: a = 0 gives y 100 and x 110 and 310, a
// = 6 gives y 340 and x 200 and 220, so the columns never cross.
void NagaBoss::grid_volley(int a) {
    World& w = *world;
    sound("sndEarthquake");
    const double row = kRowTop + kRowStep * a;
    const double left = kColumnLeftX + kColumnStep * a, right = kColumnRightX - kColumnStep * a;
    shoot_plain(kRowLeftX, row, kRowSpeed, 0);
    puff(w, kRowLeftX, row);
    shoot_plain(kRowRightX, row, kRowSpeed, 180);
    puff(w, kRowRightX, row);
    shoot_plain(left, kFloorY, kColumnSpeed, 90);
    puff(w, left, kFloorY);
    shoot_plain(right, kFloorY, kColumnSpeed, 90);
    puff(w, right, kFloorY);
}

void NagaBoss::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        grid_volley(attack_type);
        attack_type += 1;
        if (attack_type < kClosingVolleys) {
            timer_start(0, gap_);
        } else {
            // attack_type is left at 6, one past the last closing volley, so the opening starts a
            // line further in and then counts down to 0.
            attack_type3 = 1;
            timer_start(1, gap_);
        }
    } else if (n == 1) {
        grid_volley(attack_type);
        attack_type -= 1;
        if (attack_type >= 0) {
            timer_start(1, gap_);
        } else {
            attack_type = 0;
            attack_type3 = 0;
            timer_start(2, 180);
        }
    } else if (n == 2) {
        sound_at_boss("sndSpinShot");
        const double turn = attack_type2 % 2 == 0 ? -1 : 1;
        spinner_ring_spawn(w, mx(), my(), mx(), my(), kRingSpinners, dir, kPlainLook, turn);
        dir += 10;
        attack_type2 += 1;
        if (attack_type2 < kRings) {
            timer_start(2, gap_);
        } else {
            dir = 0;
            attack_type2 = 0;
            timer_start(3, 100);
        }
    } else if (n == 3) {
        // A wait of its own, because lines show whenever timer 0 runs: they stay hidden through
        // timer 3 and appear for these 90 frames.
        timer_start(0, 90);
    }
}

bool NagaBoss::lines_showing() const {
    return (timer[0] > 0 && attack_type < kClosingVolleys) || (timer[1] > 0 && attack_type >= 0);
}

// After the timers (and at creation, for the first wait), so a line drawn in
// the frame its wait begins already stands where it slides from; it slides
// while more than 60 frames are left and then rests where the next bullets
// will come from.
void NagaBoss::enemy_end_step() {
    slide_lines();
}

void NagaBoss::slide_lines() {
    // Once t is 60 or less the offsets keep their last values, which holds the lines still.
    if (!lines_showing()) return;
    const double m = attack_type3 == 0 ? 1 : -1;
    const double t = attack_type3 == 0 ? timer[0] : timer[1];
    if (t > kLineSlide) {
        // Closing with t = 120 gives 80 px, and line_row_y takes that from row a + 1, landing on
        // row a - 1, the last one fired. Near t = 60 it is about 40 px, landing on row a, the next
        // to fire. A 90 frame gap starts at 60 px, halfway between the two. Opening flips the sign
        // and runs the same way upward.
        linemove = t / kLineSlide * kRowStep * m;
        linemove2 = t / kLineSlide * kColumnStep * m;
    }
}

double NagaBoss::line_row_y() const {
    return kRowTop + kRowStep * line_index() - linemove;
}

double NagaBoss::line_column_left_x() const {
    return kColumnLeftX + kColumnStep * line_index() - linemove2;
}

double NagaBoss::line_column_right_x() const {
    // Both signs are opposite to the left column's, which keeps the two mirrored about x 210.
    return kColumnRightX - kColumnStep * line_index() + linemove2;
}

void NagaBoss::on_draw(Renderer& r) {
    BossBase::on_draw(r);
    if (!lines_showing()) return;
    const double row = line_row_y();
    const double left = line_column_left_x(), right = line_column_right_x();
    draw_warning_line(r, *this, kRowLeftX, row, true, 0);
    draw_warning_line(r, *this, kRowRightX, row, true, 180);
    draw_warning_line(r, *this, left, kFloorY, true, 90);
    draw_warning_line(r, *this, right, kFloorY, true, 90);
    draw_warning_line(r, *this, left, kCeilingY, true, 270);
    draw_warning_line(r, *this, right, kCeilingY, true, 270);
}

// [SECTION] The Kraken

void KrakenBoss::on_create() {
    BossBase::on_create();
    angle = world->rng.random(360);
    angle2 = 0;
}

void KrakenBoss::spiral() {
    sound_at_boss("sndShot");
    for (double a : {0.0, 120.0, 240.0})
        shoot_plain(mx(), my(), kSpiralSpeed, angle + a);
    // The turn swings between 51 and -39 degrees a volley, so the spiral reverses at times yet
    // gains 6 degrees a volley on average. One swing takes about 35 volleys (2 pi / 0.18).
    angle += kTurnBase + kTurnSwing * zk::det::cos(angle2);
    // Grown after its use, so the first turn is the full 51 degrees.
    angle2 += kSwingStep;
    // Restarts the timer that called it, so a boss need only start timer 1 once.
    timer_start(1, kSpiralGap);
}

// The story Kraken: the water up to y 216 once, and the spiral.
void objBoss12F::boss_timer(int n) {
    if (n == 0) {
        water_target(kFloodY);
        timer_start(1, 130);
    } else if (n == 1) {
        spiral();
    }
}

// The water goes down while it explodes.
void objBoss12F::on_blast() {
    water_target_start();
}

// The Challenge Kraken: the tide every 300 frames, the spiral and an aimed
// wall-stopped shot from its beak every 90.
void objBoss12FA::on_create() {
    KrakenBoss::on_create();
    water_toggle = 0;
}

void objBoss12FA::boss_timer(int n) {
    if (n == 0) {
        water_target(kFloodY);
        // Must match the flood just ordered: timer 3 reads it to choose the other level, and so
        // drains first.
        water_toggle = 1;
        timer_start(3, kTideGap);
        timer_start(1, 130);
        timer_start(2, 130);
    } else if (n == 1) {
        spiral();
    } else if (n == 2) {
        const double bx = x + kBeakX, by = y + kBeakY;
        // Aimed from the beak itself, not from mx() and my(), so the line to the hero starts where
        // the shot does.
        shoot(kind_of<objEnmis_nonpass>(), bx, by, 3, aim_from(bx, by));
        timer_start(2, kAimedGap);
    } else if (n == 3) {
        if (water_toggle == 1) {
            water_toggle = 0;
            water_target(kDrainY);
        } else {
            water_toggle = 1;
            water_target(kFloodY);
        }
        timer_start(3, kTideGap);
    }
}

}  // namespace zk
