/*
 * Drives four bosses, each in a story and a Challenge form, as chains of timers: boss_timer runs
 * the step of the timer that went off and starts the timers of the steps that follow. attack_type
 * carries the place in the cycle between steps and often tells on_draw which warning to show.
 * Steps hand missiles over by sprite: one sets a look, and a later one finds the missiles with
 * that look to burst, drop or remove them. Warnings and the attacks they announce are paired room
 * coordinates, so they must change together.
 */
#include "enemies/bosses_1_4.h"

#include <cmath>

#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "physics/effects.h"
#include "stage/hazards.h"
#include "stage/warnings.h"

namespace zk {

ZK_KIND(objBoss1F, objEnP);
ZK_KIND(objBoss1FA, objEnP);
ZK_KIND(objBoss2F, objEnP);
ZK_KIND(objBoss2FA, objEnP);
ZK_KIND(objBoss3F, objEnP);
ZK_KIND(objBoss3FA, objEnP);
ZK_KIND(objBoss4F, objEnP);
ZK_KIND(objBoss4FA, objEnP);

namespace {
// Looks double as tags for each_missile_showing, so giving a missile another look also changes
// which later step acts on it.
constexpr const char* kOrb = "sprBossMis1";
constexpr const char* kHeavy = "sprBossMis2";
constexpr const char* kPlainLook = "sprEnMis2";
}  // namespace

// [SECTION] The Fairy
// A cycle: orbs thrown at the hero that stop and burst into wall-stopped
// shots, then aimed volleys; the counter runs on from the last orb into the
// volleys, so the story Fairy throws four orbs and fires five volleys (1, 2,
// 1, 2, 1 shots), the Challenge Fairy five orbs and four volleys (3, 2, 3, 2).

namespace {
// clang-format off
constexpr FairySteps kFairyStory = {
    120, 3, 3, 60,
    2, {-20, 20, 0},
    1, {0, 0, 0},
};
constexpr FairySteps kFairyChallenge = {
    100, 6, 4, 30,
    3, {-30, 30, 0},
    2, {-15, 15, 0},
};
// clang-format on
constexpr int kFairyLastVolley = 7;  // the volleys end with attack_type 7
}  // namespace

objBoss1F::objBoss1F() : FairyBoss("objBoss1F", kFairyStory) {}
objBoss1FA::objBoss1FA() : FairyBoss("objBoss1FA", kFairyChallenge) {}

void FairyBoss::on_create() {
    BossBase::on_create();
    attack_type = 0;
}

void FairyBoss::boss_timer(int n) {
    const FairySteps& s = *steps_;
    const double mx = x + kMuzzleX, my = y + kMuzzleY;
    World& w = *world;
    if (n == 0) {
        objEnmis* orb = shoot_plain(mx, my, 3.9, aim_from(mx, my));
        orb->set_look(kOrb);
        // 3.9 px a frame less 0.065 each frame is zero after 60 frames, some 117 px out. Cutting
        // hspeed makes sideways throws slower and shorter still.
        orb->friction = 0.065;
        orb->hspeed *= 0.8;
        orb->destroyable = 0;
        sound_at_boss("sndOrbShot");
        timer_start(2, s.burst_at);
    } else if (n == 2) {
        each_missile_showing(kOrb, [&](objEnmis& m) {
            for (int k = 0; k < s.burst_count; ++k)
                missile_spawn<objEnmis_nonpass>(w, m.x, m.y, 2, 360.0 * k / s.burst_count);
            sound_at(m.x, m.y, "sndBurst");
            m.vanish();
        });
        if (count_on(attack_type, s.orbs_while))
            timer_start(0, s.next_orb);
        else
            timer_start(3, 120);
    } else if (n == 3) {
        const double at = aim_from(mx, my);
        // The counter's parity picks the pattern. It arrives from the orbs at 3 in the story, so
        // the volleys run 3 to 7, odd first; the Challenge arrives at 4 and starts on an even one.
        // Only the first count entries of an offset table are read.
        const bool even = attack_type % 2 == 0;
        const int count = even ? s.even_count : s.odd_count;
        const double* offsets = even ? s.even_offsets : s.odd_offsets;
        for (int i = 0; i < count; ++i)
            shoot_plain(mx, my, 2, at + offsets[i]);
        sound_at_boss("sndBurst");
        if (count_on(attack_type, kFairyLastVolley)) {
            timer_start(3, 90);
        } else {
            // Without the reset the counter would stay at 7, past the orb limit, and the next
            // round would throw a single orb before returning to the volleys.
            attack_type = 0;
            timer_start(0, 90);
        }
    }
}

// [SECTION] The Mermaid

void MermaidBoss::flood() {
    water_target(kFloodY);
}

void MermaidBoss::drain() {
    water_target_start();
}

void MermaidBoss::side_shot() {
    World& w = *world;
    const bool from_left = w.rng.below(2) == 0;
    const double sy = kSideTop + w.rng.irandom_range(0, kSideSpread);
    objEnmis* m = from_left ? shoot_plain(kSideLeftX, sy, kSideSpeed, 0)
                            : shoot_plain(kSideRightX, sy, kSideSpeed, 180);
    m->image_alpha = 0;
}

// The story Mermaid: four strung-out volleys, then a roar, the flood with its
// warning and eight side shots while the room is under water.

namespace {
// clang-format off
constexpr BossBase::Area kFloodWarning[] = {
    {60, 130, 260, 50}, {40, 180, 300, 100}, {40, 280, 120, 20}, {220, 280, 120, 20},
    {60, 300, 80, 20},  {240, 300, 80, 20},  {100, 320, 40, 20}, {240, 320, 40, 20},
};
// clang-format on
constexpr int kMermaidFallWarning = 30;  // frames of warning left once it falls
}  // namespace

void objBoss2F::on_create() {
    MermaidBoss::on_create();
    attack_type = 0;
    warning_value = 0;
}

// Counted down before the timers, so a warning started at 180 shows for 180
// frames: from the roar to 90 frames after the flood has risen.
void objBoss2F::enemy_begin_step() {
    if (warning_value > 0) warning_value -= 1;
}

void objBoss2F::boss_timer(int n) {
    if (n == 0) {
        sound_at_boss("sndVolley");
        const double at = aim_from(mx(), my());
        // One aim serves all five, so the speeds alone string them out: after 60 frames neighbours
        // are 0.5 * 60 = 30 px apart.
        for (double speed : {1.75, 2.25, 2.75, 3.25, 3.75})
            shoot_plain(mx(), my(), speed, at);
        if (count_on(attack_type, 3))
            timer_start(0, 140);
        else
            timer_start(1, 140);
    } else if (n == 1) {
        sound_at_boss("sndRoar");
        timer_start(2, 90);
        warning_value = kWarningFrames;
    } else if (n == 2) {
        flood();
        timer_start(4, 150);
    } else if (n == 4) {
        side_shot();
        // attack_type comes in at 3 from the volleys, so the count runs 3 to 10, which gives the
        // eight shots. The drain waits for the last of them, and the reset to 0 gives the next
        // cycle its four volleys back.
        if (count_on(attack_type, kSideShotsUpTo)) {
            timer_start(4, 45);
        } else {
            drain();
            attack_type = 0;
            timer_start(0, 180);
        }
    }
}

void objBoss2F::on_clear_all() {
    // The flood's warning fades out with the blasts instead of at once.
    if (warning_value > kMermaidFallWarning) warning_value = kMermaidFallWarning;
}

// Drains here too, as the blast can come while the cycle's own drain is still ahead. The warning
// is only ever shortened: 120 frames left become 30, 12 stay 12.
void objBoss2F::on_blast() {
    drain();
    if (warning_value > kMermaidFallWarning) warning_value = kMermaidFallWarning;
}

void objBoss2F::on_draw(Renderer& r) {
    MermaidBoss::on_draw(r);
    if (warning_value > 0) draw_areas(r, kFloodWarning, warning_value);
}

// The Challenge Mermaid: the flood comes first with aimed triples and the
// side shots; then a charged line with a ring, four times, each ring turned
// 10 degrees further. Its side-shot counter starts at 0 the first time (eleven
// shots) and runs on from the beams' 3 every later flood (eight).

void objBoss2FA::on_create() {
    MermaidBoss::on_create();
    attack_type = 0;
    attack_type2 = 0;
    lockon = 0;
    dir = 0;
}

void objBoss2FA::boss_timer(int n) {
    if (n == 3) {
        flood();
        // Two chains start here and run side by side: side shots on timer 5, counted by
        // attack_type, and aimed triples on timer 4, counted by attack_type2. The triples fire at
        // counts 0 to 4, five in all.
        timer_start(5, 150);
        timer_start(4, 90);
    } else if (n == 4) {
        sound_at_boss("sndVolley");
        const double at = aim_from(mx(), my());
        for (double speed : {1.75, 2.1, 2.45})
            shoot_plain(mx(), my(), speed, at);
        if (count_on(attack_type2, 4))
            timer_start(4, 140);
        else
            attack_type2 = 0;
    } else if (n == 5) {
        side_shot();
        if (count_on(attack_type, kSideShotsUpTo)) {
            timer_start(5, 45);
        } else {
            drain();
            attack_type = 0;
            // Timer 6 comes 50 frames before timer 0. It clears the missiles and shows a line that
            // follows the hero (lockon 1); timer 0 then freezes that aim. Between beams, 90 and
            // 140 keep the same lead.
            timer_start(6, 130);
            timer_start(0, 180);
        }
    } else if (n == 6) {
        remove_all_missiles();
        if (attack_type < 4) lockon = 1;
    } else if (n == 0) {
        lockon = 2;
        // The aim is fixed 60 frames before the beam, and on_draw uses this stored dir while
        // lockon is 2, so the line on screen is the path the shots will take. The still orb at the
        // muzzle lasts until timer 1 clears the missiles.
        dir = aim_from(mx(), my());
        shoot_plain(mx(), my(), 0, dir)->set_look(kOrb);
        sound_at_boss("sndCharge");
        timer_start(1, 60);
    } else if (n == 1) {
        // This has to come before the new shots are fired, or it would take them too.
        remove_all_missiles();
        lockon = 0;
        // Speed and friction grow by the same factor, so every shot stops after 1.3 / 0.025 = 52
        // frames, the first about 34 px out and each next about 34 px further. The line stands
        // until timer 6 or 7 clears it.
        for (int j = 0; j < kLineShots; ++j)
            shoot_plain(mx(), my(), 1.3 * (j + 1), dir)->friction = 0.025 * (j + 1);
        for (int i = 0; i < 8; ++i)
            shoot_plain(mx(), my(), 2, 45.0 * i + 10.0 * attack_type);
        sound_at_boss("sndBeam");
        if (count_on(attack_type, 3)) {
            timer_start(6, 90);
            timer_start(0, 140);
        } else {
            timer_start(7, 90);
            timer_start(3, 140);
        }
    } else if (n == 7) {
        remove_all_missiles();
    }
}

void objBoss2FA::on_clear_all() {
    lockon = 0;
}

void objBoss2FA::on_draw(Renderer& r) {
    MermaidBoss::on_draw(r);
    if (!showing_alive()) return;
    if (lockon == 1)
        draw_warning_line(r, *this, mx(), my(), true, aim_from(mx(), my()));
    else if (lockon == 2)
        draw_warning_line(r, *this, mx(), my(), true, dir);
}

// [SECTION] The Minotaur

namespace {
// Top edges of five 60 px bands that together cover y 40 to 340. A wall's three rows lie 10, 30
// and 50 px into its band, so 100 gives rows at 110, 130 and 150. draw_row_warning tests for 40
// and 280 by value.
constexpr int kRowHeights[] = {40, 100, 160, 220, 280};
constexpr int kRows = 3;
constexpr double kRowGap = 20;    // px between the rows of a wall
constexpr double kRowFirst = 10;  // px from attack_y to the first row
constexpr double kRowFriction = 0.025;
// The drop lines start under the ceiling; the corner bullets hang over the
// arena's stepped corners.
struct DropLine {
    double x, y;
};
constexpr DropLine kSevenLines[] = {{70, 60},  {130, 40}, {190, 40}, {250, 40},
                                    {310, 40}, {370, 40}, {430, 60}};
constexpr DropLine kSixLines[] = {{100, 40}, {160, 40}, {220, 40}, {280, 40}, {340, 40}, {400, 40}};
}  // namespace

void MinotaurBoss::pick_row() {
    attack_y = kRowHeights[world->rng.below(5)];
}

// Builds a standing wall. Speed and friction both scale with j + 1, so a row's shots stop
// together, evenly spaced: the story's step of 1 stops after 40 frames with about 20 px between
// shots, the Challenge's 1.4 after 56 with about 39 px. toggle2 flips on each call, so the walls
// come from alternate sides.
void MinotaurBoss::fire_rows(int count, double speed_step) {
    sound("sndBoss2FAtk1");
    const bool left = toggle2 == 0;
    toggle2 = left ? 1 : 0;
    const double sx = left ? kRowLeftX : kRowRightX;
    const double direction = left ? 0 : 180;
    for (int row = 0; row < kRows; ++row) {
        const double ry = attack_y + kRowFirst + kRowGap * row;
        for (int j = 0; j < count; ++j) {
            objEnmis* m = shoot_plain(sx, ry, speed_step * (j + 1), direction);
            m->set_look(kHeavy);
            m->friction = kRowFriction * (j + 1);
        }
    }
}

// Hangs seven bullets at x 70 to 430 or six at 100 to 400, by turns; the six hang midway between
// the places of the seven. toggle is 0 when the seven are due and -30 when the six are. A null
// look keeps the sprite from shoot_plain, which objBoss3F finds again as kPlainLook.
void MinotaurBoss::hang_set(const char* look) {
    sound("sndBulletFloat");
    World& w = *world;
    const bool seven = toggle == 0;
    const int n = seven ? 7 : 6;
    const double first = seven ? 70 : 100;
    for (int i = 0; i < n; ++i) {
        const double hx = first + 60.0 * i;
        objEnmis* m = shoot_plain(hx, kHangY, 0, 270);
        m->hspeed = 0;
        // objBoss3FA finds its hung orbs by comparing vspeed with kHangDrift exactly, so the value
        // must go in unchanged.
        m->vspeed = kHangDrift;
        if (look) m->set_look(look);
        if (Instance* d = w.create<objDust2>(hx, kHangY)) d->depth = -5;
    }
    toggle = seven ? -30 : 0;
}

void MinotaurBoss::draw_row_warning(Renderer& r, double fade) const {
    const double y0 = attack_y;
    if (attack_y == 40) {
        const Area a[] = {{80, 40, 340, 20}, {60, 60, 380, 40}};
        draw_areas(r, a, fade);
    } else if (attack_y == 280) {
        const Area a[] = {{80, 300, 340, 40}, {60, 280, 380, 20}};
        draw_areas(r, a, fade);
    } else {
        const Area a[] = {{60, y0, 380, 60}};
        draw_areas(r, a, fade);
    }
}

void MinotaurBoss::draw_drop_lines(Renderer& r) const {
    // The set just hung: toggle has already switched to the other one.
    if (toggle == -30) {
        for (const DropLine& l : kSevenLines)
            draw_warning_line(r, *this, l.x, l.y, true, 270);
    } else {
        for (const DropLine& l : kSixLines)
            draw_warning_line(r, *this, l.x, l.y, true, 270);
    }
}

// The story Minotaur: a 325-frame cycle of a warned wall of bullets from the
// side whose turn it is, then a hanging set that drops.

void objBoss3F::on_create() {
    MinotaurBoss::on_create();
    attack_type = 0;
    attack_y = 0;
    toggle = 0;
    toggle2 = 0;
}

void objBoss3F::boss_timer(int n) {
    if (n == 0) {
        attack_type = 1;
        sound("sndBoss2FAtk2");
        pick_row();
        timer_start(1, 90);
    } else if (n == 1) {
        attack_type = 0;
        fire_rows(20, 1);
        timer_start(2, 25);
    } else if (n == 2) {
        hang_set(nullptr);
        timer_start(3, 70);
    } else if (n == 3) {
        sound("sndBoss1FAtk2");
        // The wall carries kHeavy, so only the hung bullets drop; timer 4 then removes the wall by
        // its own look.
        each_missile_showing(kPlainLook, [](objEnmis& m) { m.motion_set(270, 4); });
        timer_start(4, 60);
    } else if (n == 4) {
        each_missile_showing(kHeavy, [](objEnmis& m) { m.vanish(); });
        timer_start(0, 80);
    }
}

void objBoss3F::on_clear_all() {
    attack_type = 0;
}

void objBoss3F::on_draw(Renderer& r) {
    MinotaurBoss::on_draw(r);
    if (attack_type == 1) draw_row_warning(r, telegraph_fade(1));
    // Timer 3 is started as the set is hung and runs out as it drops, so its count serves as the
    // flag for the lines.
    if (timer[3] > 0) draw_drop_lines(r);
}

// The Challenge Minotaur: the hanging set comes with the warning and bursts
// into falling columns as the shorter, faster rows fly; a slow ring from its
// axe then speeds up. 320 frames a cycle.

void objBoss3FA::on_create() {
    MinotaurBoss::on_create();
    attack_type = 0;
    attack_y = 0;
    toggle = 0;
    toggle2 = 0;
    dir = 0;
}

void objBoss3FA::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        attack_type = 1;
        sound("sndBoss2FAtk2");
        pick_row();
        hang_set(kOrb);
        // Timers 1 and 3 go off on the same frame, so the rows fly as the orbs burst. Timers 4 and
        // 6 also meet, at frame 240, but act on different looks, so their order does not matter.
        timer_start(1, 120);
        timer_start(3, 120);
        timer_start(5, 180);
    } else if (n == 1) {
        attack_type = 0;
        fire_rows(10, 1.4);
    } else if (n == 3) {
        each_missile_showing(kOrb, [&](objEnmis& m) {
            if (m.vspeed != kHangDrift) return;
            // The five shots stop together after 1.75 / 0.025 = 70 frames, about 61 px apart, and
            // leave a standing column some 306 px long. Timer 4 removes it together with the rows.
            for (int i = 0; i < 5; ++i) {
                objEnmis* c = missile_spawn<objEnmis>(w, m.x, m.y, 1.75 * (i + 1), 270);
                c->set_look(kHeavy);
                c->friction = 0.025 * (i + 1);
            }
            m.vanish();
        });
        timer_start(4, 120);
    } else if (n == 5) {
        for (int k = 0; k < 8; ++k)
            shoot_plain(x + kRingX, y + kRingY, 0.5, dir + 45.0 * k);
        dir += 10;
        if (dir > 90) dir = 0;
        sound_at_boss("sndShot");
        timer_start(6, 60);
    } else if (n == 6) {
        sound_at_boss("sndVolley");
        // Only the ring has the plain look here, as the hung set was given kOrb. It has crept
        // about 30 px in 60 frames at 0.5 and now flies at 5.
        each_missile_showing(kPlainLook, [](objEnmis& m) { m.set_speed(5); });
    } else if (n == 4) {
        each_missile_showing(kHeavy, [](objEnmis& m) { m.vanish(); });
        timer_start(0, 80);
    }
}

void objBoss3FA::on_draw(Renderer& r) {
    MinotaurBoss::on_draw(r);
    if (hp <= 0) return;
    if (attack_type == 1) draw_row_warning(r, telegraph_fade(1));
    if (timer[3] > 0) draw_drop_lines(r);
}

// [SECTION] The Sphinx

namespace {
// Start and length of one laser; a unit covers 20 px. Each laser runs down the middle of a 20 px
// strip of the matching block: {50, 160, 4} fills {40, 160, 20, 80}, since 4 * 20 = 80. Right
// mirrors left about x 200, bottom mirrors top about y 200, and top is left with x and y swapped.
// fire_lasers reads eight entries, so each table needs eight.
struct LaserAt {
    double x, y, units;
};
// clang-format off
constexpr LaserAt kLeftLasers[] = {
    {50, 160, 4}, {70, 140, 6}, {90, 80, 12}, {110, 80, 12},
    {130, 80, 12}, {150, 60, 14}, {170, 40, 16}, {190, 40, 16},
};
constexpr LaserAt kRightLasers[] = {
    {350, 160, 4}, {330, 140, 6}, {310, 80, 12}, {290, 80, 12},
    {270, 80, 12}, {250, 60, 14}, {230, 40, 16}, {210, 40, 16},
};
constexpr LaserAt kTopLasers[] = {
    {160, 50, 4}, {140, 70, 6}, {80, 90, 12}, {80, 110, 12},
    {80, 130, 12}, {60, 150, 14}, {40, 170, 16}, {40, 190, 16},
};
constexpr LaserAt kBottomLasers[] = {
    {160, 350, 4}, {140, 330, 6}, {80, 310, 12}, {80, 290, 12},
    {80, 270, 12}, {60, 250, 14}, {40, 230, 16}, {40, 210, 16},
};
constexpr BossBase::Area kLeftBlock[] = {
    {40, 160, 20, 80}, {60, 140, 20, 120}, {80, 80, 60, 240}, {140, 60, 20, 280}, {160, 40, 40, 320},
};
constexpr BossBase::Area kRightBlock[] = {
    {200, 40, 40, 320}, {240, 60, 20, 280}, {260, 80, 60, 240}, {320, 140, 20, 120}, {340, 160, 20, 80},
};
constexpr BossBase::Area kTopBlock[] = {
    {160, 40, 80, 20}, {140, 60, 120, 20}, {80, 80, 240, 60}, {60, 140, 280, 20}, {40, 160, 320, 40},
};
constexpr BossBase::Area kBottomBlock[] = {
    {40, 200, 320, 40}, {60, 240, 280, 20}, {80, 260, 240, 60}, {140, 320, 120, 20}, {160, 340, 80, 20},
};
// clang-format on
constexpr double kOrbitLimit = 100;  // px, the orbs' radius
constexpr double kOrbitTurn = 1.5;   // degrees/frame
}  // namespace

// Frames until the next flip. The square makes the flips quicken as the count falls: with the
// story's spread 27 and top 19, 18 left gives 27 frames, 9 left gives 9 and 0 left gives 3. top
// must not be 0.
int feint_interval(int count, double spread, double top) {
    const double q = double(count) / top;
    return int(std::lround(3 + spread * q * q));
}

// Runs once per expiry of timer t. The first call, known by first_type, draws the count and the
// side and moves attack_type on to shown_type, which on_draw looks for. Each call with count left
// flips the side and restarts t; the one that finds 0 starts the closing timer instead. A count of
// 16 means 16 flips and a 17th call to end.
void SphinxBoss::feint_step(int t, int first_type, int shown_type, int count_lo, double spread,
                            double top, int then, int then_at) {
    World& w = *world;
    if (attack_type == first_type) {
        attack_type = shown_type;
        attack_timer = w.rng.irandom_range(count_lo, count_lo + 3);
        attack_target = w.rng.below(2) == 0 ? 1 : -1;
    }
    if (attack_timer > 0) {
        sound("sndBoss2FAtk4");
        attack_timer -= 1;
        attack_target = -attack_target;
        timer_start(t, feint_interval(attack_timer, spread, top));
    } else {
        // No flip here: the side last shown is the side fire_lasers will hit.
        sound("sndBoss2FAtk6");
        attack_timer = -1;
        timer_start(then, then_at);
    }
}

// attack_target 1 means left or top, -1 right or bottom. The block drawing below reads it the same
// way, and the two must agree or the lasers would strike outside the warning.
void SphinxBoss::fire_lasers(bool horizontal, int lasts) {
    World& w = *world;
    const LaserAt* set = horizontal ? (attack_target == 1 ? kTopLasers : kBottomLasers)
                                    : (attack_target == 1 ? kLeftLasers : kRightLasers);
    for (int i = 0; i < 8; ++i)
        laser_spawn(w, set[i].x, set[i].y, set[i].units, lasts, horizontal ? 90 : 0);
}

void SphinxBoss::draw_vertical_block(Renderer& r, double fade) const {
    if (attack_target == 1)
        draw_areas(r, kLeftBlock, fade);
    else
        draw_areas(r, kRightBlock, fade);
}

void SphinxBoss::draw_horizontal_block(Renderer& r, double fade) const {
    if (attack_target == 1)
        draw_areas(r, kTopBlock, fade);
    else
        draw_areas(r, kBottomBlock, fade);
}

// The story Sphinx: three orbit passes (three orbs round its face, the
// chosen one fades away, the other two burst), then the feint and the lasers.

void objBoss4F::on_create() {
    SphinxBoss::on_create();
    attack_type = 0;
    attack_timer = 0;
    attack_target = 1;
}

void objBoss4F::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        const int chosen = int(w.rng.below(3));
        sound_at_boss("sndOrbShot");
        for (int i = 0; i < 3; ++i) {
            auto* s = missile_spawn<objEnmis_spin>(w, mx(), my(), 0, 0);
            s->set_look(kOrb);
            s->px = mx();
            s->py = my();
            s->dir = 120.0 * i + 30.0 * attack_type;
            s->dispp = 1;
            s->dirpp = kOrbitTurn;
            s->dislimit = kOrbitLimit;
            s->destroyable = 0;
            // Timer 2 removes the orb whose select is 0, the chosen one, and timer 3 bursts the
            // two that are left. Before that the orbs turn 1.5 * 100 = 150 degrees, until timer 1
            // stops them.
            if (i != chosen) s->select = 1;
        }
        timer_start(1, 100);
    } else if (n == 1) {
        w.with<objEnmis_spin>([](objEnmis_spin& s) { s.dirpp = 0; });
        timer_start(2, 15);
    } else if (n == 2) {
        w.with<objEnmis_spin>([&](objEnmis_spin& s) {
            if (s.select != 0) return;
            w.create<objDust3>(s.x, s.y);
            s.vanish();
        });
        timer_start(3, 30);
    } else if (n == 3) {
        w.with<objEnmis_spin>([&](objEnmis_spin& s) {
            for (int k = 0; k < 6; ++k)
                missile_spawn<objEnmis>(w, s.x, s.y, 1.75, 60.0 * k);
            sound_at(s.x, s.y, "sndBurst", 0.7);
            s.vanish();
        });
        // Passes run at attack_type 0, 1 and 2. The 2 is left standing because feint_step waits
        // for it as its first type.
        if (attack_type == 2) {
            timer_start(4, 105);
        } else {
            attack_type += 1;
            timer_start(0, 105);
        }
    } else if (n == 4) {
        feint_step(4, 2, 3, 16, 27, 19, 5, 45);
    } else if (n == 5) {
        attack_type = 0;
        sound("sndBoss2FAtk3");
        fire_lasers(false, 60);
        timer_start(0, 150);
    }
}

void objBoss4F::on_clear_all() {
    attack_type = 0;
}

void objBoss4F::on_draw(Renderer& r) {
    SphinxBoss::on_draw(r);
    if (attack_type == 3) draw_vertical_block(r, feint_fade(5));
}

// The Challenge Sphinx: faster passes whose orbs burst into growing rings,
// a shorter vertical feint and its lasers, then a horizontal feint.

void objBoss4FA::on_create() {
    SphinxBoss::on_create();
    attack_type = 0;
    attack_timer = 0;
    attack_target = 1;
}

void objBoss4FA::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        // The chosen orb is drawn as in the story but plays no part.
        (void)w.rng.below(3);
        sound_at_boss("sndOrbShot");
        for (int i = 0; i < 3; ++i) {
            auto* s = missile_spawn<objEnmis_spin>(w, mx(), my(), 0, 0);
            s->set_look(kOrb);
            s->px = mx();
            s->py = my();
            s->dir = 120.0 * i;
            s->dispp = 2;
            s->dirpp = kOrbitTurn;
            s->dislimit = kOrbitLimit;
            s->destroyable = 0;
        }
        timer_start(1, 75);
    } else if (n == 1) {
        w.with<objEnmis_spin>([](objEnmis_spin& s) { s.dirpp = 0; });
        timer_start(3, 15);
    } else if (n == 3) {
        w.with<objEnmis_spin>([&](objEnmis_spin& s) {
            // Rings from an earlier pass are objEnmis_spin as well. Any still alive vanish here
            // without bursting, while each orb leaves five shots 72 degrees apart.
            if (s.has_look(kOrb)) {
                for (int i = 0; i < 5; ++i) {
                    auto* ring = missile_spawn<objEnmis_spin>(w, s.x, s.y, 0, 0);
                    ring->set_look(kPlainLook);
                    ring->px = s.x;
                    ring->py = s.y;
                    ring->center = 0;
                    ring->dir = 72.0 * i;
                    ring->dispp = 2;
                    ring->dirpp = 1;
                    ring->dislimit = 999;
                }
                sound_at(s.x, s.y, "sndBurst");
            }
            s.vanish();
        });
        if (attack_type >= 2) {
            timer_start(4, 105);
        } else {
            attack_type += 1;
            timer_start(0, 105);
        }
    } else if (n == 4) {
        feint_step(4, 2, 3, 8, 20, 11, 5, 60);
    } else if (n == 5) {
        // 4 is the first type of the second feint. It hides the vertical block and makes the next
        // feint_step draw a new count and side; with attack_timer left at -1 and no new draw, that
        // feint would end at once.
        attack_type = 4;
        sound("sndBoss2FAtk3");
        fire_lasers(false, 45);
        timer_start(6, 100);
    } else if (n == 6) {
        feint_step(6, 4, 5, 8, 20, 11, 7, 60);
    } else if (n == 7) {
        attack_type = 0;
        sound("sndBoss2FAtk3");
        fire_lasers(true, 45);
        timer_start(0, 100);
    }
}

void objBoss4FA::on_draw(Renderer& r) {
    SphinxBoss::on_draw(r);
    if (hp <= 0) return;
    // 3 and 5 are the shown types of the two feints; timers 5 and 7 fire the lasers each one
    // announces.
    if (attack_type == 3) draw_vertical_block(r, feint_fade(5));
    if (attack_type == 5) draw_horizontal_block(r, feint_fade(7));
}

}  // namespace zk
