#include "enemies/bosses_5_8.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "physics/effects.h"
#include "stage/cores.h"
#include "stage/hazards.h"
#include "stage/warnings.h"
#include "state/globals.h"

namespace zk {

ZK_KIND(objBoss5F, objEnP);
ZK_KIND(objBoss5FA, objEnP);
ZK_KIND(objBoss6F, objEnP);
ZK_KIND(objBoss6FA, objEnP);
ZK_KIND(objBoss7F, objEnP);
ZK_KIND(objBoss7FA, objEnP);
ZK_KIND(objBoss8F, objEnP);
ZK_KIND(objBoss8FA, objEnP);

namespace {
constexpr const char* kOrb = "sprBossMis1";
constexpr const char* kHeavy = "sprBossMis2";
constexpr const char* kSplitting = "sprBossMis3";
constexpr const char* kWallLook = "sprEnMis";
constexpr const char* kPlainLook = "sprEnMis2";
constexpr int kPuffDepth = -5;
}  // namespace

// [SECTION] The Griffon
// Each spoke step adds one bullet to each of three spokes, the outermost
// first: the step's bullets grow 15 px a frame until they pass its limit, so
// the thirteen steps leave bullets at 195, 180, ..., 15 px from the hub.

void GriffonBoss::on_create() {
    BossBase::on_create();
    dist = 200;
    distlength = -1;
    attack_timer = 0;
    attack_target = 1;
}

void GriffonBoss::griffon_timer(int n) {
    World& w = *world;
    if (n == 3) {
        sound("sndBoss2FAtk2");
        timer_start(0, 30);
    } else if (n == 0) {
        dist -= 15;
        distlength += 1;
        spoke_step_spawn(w, mx(), my(), kHubX, kHubY, kPuffDepth, kHeavy, kSpokeGrowth, dist);
        sound("sndBoss4FAtk1");
        if (distlength < kSpokeSteps - 1) {
            timer_start(0, kSpokeStepGap);
        } else {
            timer_start(1, kSpokesDoneAt);
            timer_start(2, kSpokesDoneAt);
        }
    } else if (n == 1) {
        w.with<objEnmis_spin>([&](objEnmis_spin& s) { s.dirpp = spoke_turn(); });
    } else if (n == 2) {
        shoot_plain(mx(), my(), 0, 0)->set_look(kOrb);
        sound_at_boss("sndCharge");
        timer_start(4, 60);
    }
}

void objBoss5F::boss_timer(int n) {
    if (n != 4) {
        griffon_timer(n);
        return;
    }
    each_missile_showing(kOrb, [](objEnmis& m) { m.vanish(); });
    sound_at_boss("sndChargeShot");
    shoot_plain(mx(), my(), 2, aim_from(mx(), my()));
    timer_start(2, 120);
}

void objBoss5FA::on_create() {
    GriffonBoss::on_create();
    attack_type2 = 0;
}

void objBoss5FA::boss_timer(int n) {
    if (n != 4) {
        griffon_timer(n);
        return;
    }
    if (attack_type2 == 0) each_missile_showing(kOrb, [](objEnmis& m) { m.vanish(); });
    if (attack_type2 < kShotsPerCharge) {
        sound_at_boss("sndChargeShot");
        shoot_plain(mx(), my(), 2.5, aim_from(mx(), my()));
        attack_type2 += 1;
        timer_start(4, 15);
    } else {
        attack_type2 = 0;
        timer_start(2, 120);
    }
}

// [SECTION] The Cerberus

void CerberusBoss::on_create() {
    BossBase::on_create();
    attack_type = attack_type2 = attack_type3 = attack_type4 = 0;
    stopped.clear();
    stopped_dir.clear();
}

double CerberusBoss::heading(const objEnmis& m) const {
    if (m.speed() > 0) return m.direction();
    for (size_t i = 0; i < stopped.size(); ++i)
        if (stopped[i] == int(m.id)) return stopped_dir[i];
    return m.direction();
}

void CerberusBoss::stop(objEnmis& m) {
    if (m.speed() > 0) {
        const double d = m.direction();
        bool known = false;
        for (size_t i = 0; i < stopped.size(); ++i)
            if (stopped[i] == int(m.id)) {
                stopped_dir[i] = d;
                known = true;
            }
        if (!known) {
            stopped.push_back(int(m.id));
            stopped_dir.push_back(d);
        }
    }
    m.hspeed = 0;
    m.vspeed = 0;
}

void CerberusBoss::go(objEnmis& m, double speed) {
    m.motion_set(heading(m), speed);
}

void CerberusBoss::burst() {
    sound("sndBlast");
    world->with<objEnmis>([&](objEnmis& m) {
        if (!m.has_look(kWallLook)) go(m, 5);
    });
    // Nothing is left standing to remember.
    stopped.clear();
    stopped_dir.clear();
}

// The story Cerberus: four series of a slow ring, five aimed wall-stopped
// shots and the burst; then the band: ten pairs laid out sideways that stop
// as a line, split into a rising and a sinking line, and six heavy shots.

void objBoss6F::boss_timer(int n) {
    World& w = *world;
    if (n == 0) {
        sound_at_boss("sndCharge");
        for (int i = 0; i < 8; ++i)
            shoot_plain(mx(), my(), 0.3, 45.0 * i);
        timer_start(1, 30);
    } else if (n == 1) {
        attack_type += 1;
        if (attack_type <= 5) {
            sound_at_boss("sndChargeShot");
            shoot(kind_of<objEnmis_nonpass>(), mx(), my(), 3, aim_from(mx(), my()));
            timer_start(1, 30);
        } else {
            timer_start(2, 5);
        }
    } else if (n == 2) {
        burst();
        attack_type = 0;
        attack_type2 += 1;
        if (attack_type2 <= 3) {
            timer_start(0, 60);
        } else {
            attack_type2 = 0;
            timer_start(3, 120);
        }
    } else if (n == 3) {
        sound("sndBoss2FAtk2");
        attack_type3 = 1;
        timer_start(4, 120);
    } else if (n == 4) {
        sound_at_boss("sndRapidShot");
        for (double d : {0.0, 180.0})
            shoot_plain(mx(), my(), 4, d)->destroyable = 0;
        if (count_on(attack_type3, 10)) {
            timer_start(4, 10);
        } else {
            attack_type3 = 0;
            w.with<objEnmis>([](objEnmis& m) {
                m.hspeed = 0;
                m.vspeed = 0;
            });
            timer_start(5, 60);
        }
    } else if (n == 5) {
        // Every missile rises and leaves a sinking copy of itself behind;
        // the copies, made in this loop, are not split again.
        std::vector<objEnmis*> all;
        w.with<objEnmis>([&](objEnmis& m) { all.push_back(&m); });
        for (objEnmis* m : all) {
            m->vspeed = -0.5;
            objEnmis* c = shoot_plain(m->x, m->y, 0, 0);
            c->set_sprite(m->sprite());
            c->destroyable = 0;
            c->hspeed = 0;
            c->vspeed = 0.5;
        }
        timer_start(6, 30);
    } else if (n == 6) {
        sound_at_boss("sndHeavyShot");
        // The shot leaves a pixel to the left of where it is aimed from.
        shoot_plain(x + kMuzzleX - 1, my(), 2, aim_from(mx(), my()));
        if (count_on(attack_type4, 5)) {
            timer_start(6, 60);
        } else {
            attack_type4 = 0;
            timer_start(0, 90);
        }
    }
}

void objBoss6F::on_clear_all() {
    attack_type3 = 0;
}

void objBoss6F::on_draw(Renderer& r) {
    CerberusBoss::on_draw(r);
    if (attack_type3 == 1) {
        const Area band[] = {kBand};
        draw_areas(r, band, telegraph_fade(4));
    }
}

// The Challenge Cerberus: three series of a fast ring that freezes and moves
// on in turn with aimed shots and three more rings between, then the burst;
// five splitting shots; the room swept clean.

void objBoss6FA::boss_timer(int n) {
    if (n == 0) {
        sound_at_boss("sndCharge");
        for (int i = 0; i < 8; ++i)
            shoot_plain(mx(), my(), 2, 45.0 * i);
        timer_start(1, 40);
    } else if (n == 1) {
        attack_type += 1;
        if (attack_type <= 7) {
            sound_at_boss("sndChargeShot");
            if (attack_type % 2 == 1) {
                each_missile_showing(kPlainLook, [&](objEnmis& m) { stop(m); });
                shoot(kind_of<objEnmis_nonpass>(), mx(), my(), 3, aim_from(mx(), my()));
            } else {
                each_missile_showing(kPlainLook, [&](objEnmis& m) { go(m, 2); });
                for (int i = 0; i < 8; ++i)
                    shoot_plain(mx(), my(), 2, 45.0 * i + 5.0 * attack_type);
            }
            timer_start(1, 50);
        } else {
            timer_start(2, 50);
        }
    } else if (n == 2) {
        burst();
        attack_type = 0;
        attack_type2 += 1;
        if (attack_type2 < 3) {
            timer_start(0, 60);
        } else {
            attack_type2 = 0;
            timer_start(6, 120);
        }
    } else if (n == 6) {
        sound_at_boss("sndOrbShot");
        shoot(kind_of<objEnmis_nonpass>(), mx(), my(), 2, aim_from(mx(), my()))
            ->set_look(kSplitting);
        if (count_on(attack_type4, 4)) {
            timer_start(6, 90);
        } else {
            attack_type4 = 0;
            timer_start(7, 150);
        }
    } else if (n == 7) {
        remove_all_missiles();
        stopped.clear();
        stopped_dir.clear();
        timer_start(0, 30);
    }
}

// [SECTION] The Medusa

namespace {
// clang-format off
constexpr MedusaSteps kMedusaStory = {
    10, 100, 200,   // columns: 10 long, lasting 100, warned 200 high
    4, 30,          // four volleys, the next 30 after the last shot
    3, 20, false,   // three single aimed shots 20 apart
    10, 9, 30,      // the spiral: 10 degrees, nine volleys 30 apart
};
constexpr MedusaSteps kMedusaChallenge = {
    14, 240, 280,
    3, 60,
    3, 80, true,    // three rings of twelve 80 apart
    15, 7, 40,
};
// clang-format on
constexpr int kRingShots = 12;
constexpr double kRingSpacing = 30;  // degrees
}  // namespace

objBoss7F::objBoss7F() : MedusaBoss("objBoss7F", kMedusaStory) {}
objBoss7FA::objBoss7FA() : MedusaBoss("objBoss7FA", kMedusaChallenge) {}

void MedusaBoss::on_create() {
    BossBase::on_create();
    attack_type = attack_type2 = attack_type3 = 0;
    targ_x = {0, 0, 0};
    dir = 30;
    dir_add_amount = 10;
    dircount = 0;
}

void MedusaBoss::boss_timer(int n) {
    World& w = *world;
    const MedusaSteps& s = *steps_;
    if (n == 0) {
        timer[5] = -1;
        attack_type = 1;
        sound("sndBoss2FAtk2");
        std::vector<int> cells(kColumns);
        for (int i = 0; i < kColumns; ++i)
            cells[size_t(i)] = i;
        array_shuffle(cells, w.rng);
        for (int i = 0; i < 3; ++i)
            targ_x[size_t(i)] = int(kColumnLeft) + 20 * cells[size_t(i)];
        timer_start(1, 60);
    } else if (n == 1) {
        attack_type = 0;
        sound("sndBoss2FAtk1");
        for (int tx : targ_x)
            laser_spawn(w, tx + 10, kColumnTop, s.column_units, s.column_lasts);
        timer_start(2, 60);
    } else if (n == 2) {
        attack_type2 += 1;
        if (attack_type2 <= s.follow_ups) {
            sound_at_boss("sndOrbShot");
            const double at = aim_from(mx(), my());
            if (!s.rings) {
                shoot_plain(mx(), my(), 2, at);
            } else {
                shoot_plain(mx(), my(), 2, at);
                for (int i = 1; i < kRingShots; ++i)
                    shoot(kind_of<objEnmis_nonpass>(), mx(), my(), 2, at + kRingSpacing * i);
            }
            timer_start(2, s.follow_gap);
        } else {
            attack_type3 += 1;
            attack_type2 = 0;
            if (attack_type3 == s.volleys)
                timer_start(3, 60);
            else
                timer_start(0, s.next_volley);
        }
    } else if (n == 3) {
        sound("sndBoss2FAtk2");
        attack_type = 2;
        attack_type3 = 0;
        timer_start(4, 60);
    } else if (n == 4) {
        sound("sndBoss2FAtk1");
        floor_lasers();
        dir = 0;
        dircount = 0;
        timer_start(5, 30);
        attack_type = 0;
        timer_start(0, 540);
    } else if (n == 5) {
        if (dircount == 0)
            dir_add_amount =
                global_of(*this).player_x < x + kMuzzleX ? s.spiral_step : -s.spiral_step;
        for (double a : {30.0, 150.0, 270.0})
            shoot_plain(mx(), my(), 1.5, a + dir);
        dir += dir_add_amount;
        sound_at_boss("sndShot");
        dircount += 1;
        if (dircount < s.spiral_volleys) timer_start(5, s.spiral_gap);
    }
}

void MedusaBoss::on_draw(Renderer& r) {
    BossBase::on_draw(r);
    if (attack_type == 1) {
        const double fade = telegraph_fade(1);
        for (int tx : targ_x) {
            const Area a[] = {{double(tx), kColumnTop, 20, steps_->column_h}};
            draw_areas(r, a, fade);
        }
    } else if (attack_type == 2) {
        draw_floor_warning(r, telegraph_fade(4));
    }
}

// The story floor: one laser across the arena that climbs a quarter pixel a
// frame, 90 px over its life, driving the hero up the tiers.
void objBoss7F::floor_lasers() {
    if (objLaser* l = laser_spawn(*world, 80, 270, 15, kFloorLasts, 90)) l->vspeed = -kRise;
}

void objBoss7F::draw_floor_warning(Renderer& r, double fade) const {
    const Area a[] = {kFloorWarning};
    draw_areas(r, a, fade);
}

void objBoss7F::on_clear_all() {
    attack_type = 0;
}

// The Challenge floor: eight still lasers over the top and the bottom of the
// arena; only the middle band between them is safe.
namespace {
constexpr double kChallengeFloorYs[] = {90, 110, 130, 150, 290, 310, 330, 350};
}

void objBoss7FA::floor_lasers() {
    for (double ly : kChallengeFloorYs)
        laser_spawn(*world, 80, ly, 15, kFloorLasts, 90);
}

void objBoss7FA::draw_floor_warning(Renderer& r, double fade) const {
    const Area a[] = {{80, 80, 300, 80}, {80, 280, 300, 80}};
    draw_areas(r, a, fade);
}

// [SECTION] The Hydra

namespace {
// clang-format off
constexpr HydraSteps kHydraStory = {
    2, 60,          // pairs alternate 0/180 and 90/270, every 60
    false, 120,     // an aimed pair every 120
    90, 90, 60,     // lock-on 90, orb flight 90, 60 to the next
    false,
};
constexpr HydraSteps kHydraChallenge = {
    4, 50,          // the pair turns 45 degrees each time, every 50
    true, 60,       // a pair and a single shot in turn, every 60
    60, 80, 30,
    true,
};
// clang-format on
}  // namespace

objBoss8F::objBoss8F() : HydraBoss("objBoss8F", kHydraStory) {}
objBoss8FA::objBoss8FA() : HydraBoss("objBoss8FA", kHydraChallenge) {}

void HydraBoss::on_create() {
    BossBase::on_create();
    attack_type = 0;
    attack_type3 = 0;
    dir = 0;
    dir2 = 0;
    lockon = 0;
}

void HydraBoss::boss_timer(int n) {
    World& w = *world;
    const HydraSteps& s = *steps_;
    if (n == 0) {
        sound_at_boss("sndChargeShot");
        const double first = s.pair_turns == 2 ? 90.0 * attack_type : 45.0 * attack_type;
        shoot_plain(mx(), my(), 2, first);
        shoot_plain(mx(), my(), 2, first + 180);
        attack_type = (attack_type + 1) % s.pair_turns;
        timer_start(0, s.pair_gap);
    } else if (n == 1) {
        sound_at_boss("sndChargeShot");
        dir = aim_from(mx(), my());
        if (s.single_between && attack_type3 == 1) {
            shoot_plain(mx(), my(), 1, dir);
        } else {
            shoot_plain(mx(), my(), 1, dir + 30);
            shoot_plain(mx(), my(), 1, dir - 30);
        }
        if (s.single_between) attack_type3 = 1 - attack_type3;
        timer_start(1, s.aimed_gap);
    } else if (n == 2) {
        lockon = 1;
        sound_at_boss("sndCharge");
        dir2 = aim_from(mx(), my());
        timer_start(3, s.lock_on);
    } else if (n == 3) {
        lockon = 0;
        remove_all_missiles();
        objEnmis* orb = shoot_plain(mx(), my(), 3.9, dir2);
        orb->set_look(kOrb);
        orb->friction = 0.065;
        orb->destroyable = 0;
        sound_at_boss("sndOrbShot");
        timer_start(4, s.orb_flight);
    } else if (n == 4) {
        std::vector<objEnmis*> all;
        w.with<objEnmis>([&](objEnmis& m) { all.push_back(&m); });
        for (objEnmis* m : all) {
            sound_at(m->x, m->y, "sndShot");
            for (int k = 0; k < 4; ++k) {
                auto* sp = missile_spawn<objEnmis_spin>(w, m->x, m->y, 0, 0);
                sp->set_look(kPlainLook);
                sp->px = m->x;
                sp->py = m->y;
                sp->center = 0;
                sp->dir = 90.0 * k;
                sp->dispp = 2;
                sp->dirpp = 1;
                sp->dislimit = 999;
            }
            m->vanish();
        }
        timer_start(2, s.next_lock_on);
    } else if (n == 5) {
        lockon = 0;
        if (s.sound_first) sound_at_boss("sndShot");
        for (int k = 0; k < 8; ++k)
            shoot_plain(mx(), my(), 1, dir + 45.0 * k);
        if (!s.sound_first) sound_at_boss("sndShot");
        dir += 5;
        if (dir >= 45) dir = 0;
        timer_start(5, 90);
    }
}

void HydraBoss::phase_change() {
    World& w = *world;
    spawn_spray(w, kind_of<objDust3>(), 1, centre_x(), centre_y(), 5, 2.5, 3.25, kPuffDepth);
    w.with<objEnmis>([&](objEnmis& m) {
        if (Instance* d = w.create<objDust2>(m.x, m.y)) d->depth = kPuffDepth;
        m.vanish();
    });
}

void HydraBoss::on_colour_set(CoreColour colour) {
    World& w = *world;
    if (fallen) return;
    if (colour == CoreColour::Yellow) {
        phase_change();
        timer[0] = -1;
        timer_start(1, 60);
    } else if (colour == CoreColour::Blue) {
        phase_change();
        timer[1] = -1;
        timer_start(2, 60);
    } else if (colour == CoreColour::Red) {
        phase_change();
        timer[2] = timer[3] = timer[4] = -1;
        lockon = 0;
        timer_start(5, 60);
        std::vector<objColorCoreP*> coloured;
        w.with<objColorCoreP>([&](objColorCoreP& c) { coloured.push_back(&c); });
        for (objColorCoreP* c : coloured) {
            if (Instance* d = w.create<objDust2>(c->x + 10, c->y + 10)) d->depth = kPuffDepth;
            c->destroy();
        }
        // The plain cores come out: those resting on a trigger (buried in
        // the floor) jump out of it and climb, turning back at the walls.
        w.with<objCore>([&](objCore& c) {
            if (c.kind != kind_of<objCore>()) return;
            c.visible = true;
            if (w.place_meeting(c, c.x, c.y, kind_of<objCoreTrigger>())) {
                c.y -= kRisingCoreLift;
                c.vspeed = -kRisingCoreSpeed;
            }
        });
    }
}

void HydraBoss::on_clear_all() {
    // The lock-on line goes with the fight, not with the defeated look.
    lockon = 0;
}

void HydraBoss::on_draw(Renderer& r) {
    BossBase::on_draw(r);
    if (showing_alive() && lockon == 1) draw_warning_line(r, *this, mx(), my(), true, dir2);
}

}  // namespace zk
