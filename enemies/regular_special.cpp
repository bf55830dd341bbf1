// The regular enemies with steps of their own: those whose volley is still a
// pattern-table row but whose timing is their own (objEn2, 22, 23, 26, 42),
// and those whose attack is not a plain volley at all.
#include <cmath>
#include <utility>
#include "engine/core/det_math.h"

#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "enemies/regular.h"
#include "engine/core/world.h"
#include "physics/effects.h"
#include "stage/cores.h"
#include "stage/warnings.h"
#include "stage/water.h"

namespace zk {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Degrees, counter-clockwise with y down, from (x1, y1) to (x2, y2).
double direction_to(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    const double d = zk::det::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}

// A ring of `n` spinners showing sprEnMis2 around `e`'s shot point, spawned
// at (x + 24, y + 24), turning 1 degree a frame counter-clockwise and growing
// by `grow` px a frame until they have left the room.
void spinner_ring(objEnP& e, int n, double grow) {
    for (int i = 0; i < n; ++i) {
        auto* s = missile_spawn<objEnmis_spin>(*e.world, e.x + 24, e.y + 24, 0, 0);
        s->set_look("sprEnMis2");
        s->dir = 360.0 / n * i;
        s->p = e.id;
        s->center = RegularEnemy::kShotX;
        s->dirpp = 1;
        s->dislimit = 999;
        s->dispp = grow;
    }
}

}  // namespace

// [SECTION] objEn2: the shared volley

void objEn2::enemy_timer(int n) {
    if (n != 0) return;
    // Those made after this one still count this frame's timer down, so they
    // restart one frame higher to fire with it next time too.
    world->with<objEn2>([&](objEn2& e) {
        e.fire_volley();
        e.timer[0] = e.interval() + (e.id > id ? 1 : 0);
    });
}

// [SECTION] objEn22: the freeze
// A stopped missile has no direction left, so the freeze keeps each one's
// direction beside its id; the thaw looks it up in the records of every
// objEn22 of the room, as any of them may thaw what another stopped.

void objEn22::enemy_timer(int n) {
    if (n == 0) {
        // What was stopped goes on at the speed it kept; a missile never
        // stopped kept none, so it stops now.
        world->with<objEnmis>([&](objEnmis& m) { m.motion_set(frozen_direction(m), m.spd); });
        fire_volley();
        timer_start(1, kFreezeAfter);
    } else if (n == 1) {
        std::vector<int> ids;
        std::vector<double> dirs;
        world->with<objEnmis>([&](objEnmis& m) {
            ids.push_back(m.id);
            dirs.push_back(m.speed() > 0 ? m.direction() : frozen_direction(m));
            m.spd = m.speed();
            m.hspeed = 0;
            m.vspeed = 0;
        });
        frozen = std::move(ids);
        frozen_dir = std::move(dirs);
        timer[0] = kThawAfter;
    }
}

double objEn22::frozen_direction(const objEnmis& m) const {
    double found = m.direction();
    bool known = false;
    world->with<objEn22>([&](objEn22& e) {
        for (size_t i = 0; !known && i < e.frozen.size(); ++i)
            if (e.frozen[i] == m.id) {
                found = e.frozen_dir[i];
                known = true;
            }
    });
    return found;
}

// [SECTION] objEn23: two streams

void objEn23::on_create() {
    PatternEnemy::on_create();
    timer[1] = kFirstVolley;
}

void objEn23::enemy_timer(int n) {
    if (n == 0) {
        PatternEnemy::enemy_timer(0);
    } else if (n == 1) {
        shoot(kind_of<objEnmis_nonpass>(), kAimedSpeed, aim_at_hero(global_of(*this), x, y));
        timer[1] = kAimedEvery;
    }
}

// [SECTION] objEn26: the speed-up

void objEn26::enemy_timer(int n) {
    if (n == 0) {
        fire_volley();
        timer_start(1, kDartAfter);
    } else if (n == 1) {
        world->with<objEnmis>([](objEnmis& m) { m.set_speed(kDartSpeed); });
        timer[0] = kNextAfter;
    }
}

// [SECTION] objEn42: the arms
// Two arms of 16 spinners each on opposite sides, spinner i stopping its
// growth at 10·i px: a bar about 150 px long on each side that turns
// clockwise forever.

void objEn42::on_create() {
    PatternEnemy::on_create();
    for (int arm = 0; arm < 2; ++arm)
        for (int i = 0; i < kArmSpinners; ++i) {
            auto* s = missile_spawn<objEnmis_spin>(*world, shot_x(), shot_y(), 0, 0);
            s->set_look("sprEnMis2");
            s->p = id;
            s->center = kShotX;
            s->dir = 180.0 * arm;
            s->dislimit = 10.0 * i;
            s->dispp = 2;
            s->dirpp = -0.5;
            s->destroyable = 0;
        }
}

// [SECTION] objEn12: bursts of four

void objEn12::on_create() {
    RegularEnemy::on_create();
    dir = 0;
    alm = 80;
    shot = 0;
}

void objEn12::enemy_timer(int n) {
    if (n != 0) return;
    const Kind* kind = shot == 0 ? kind_of<objEnmis>() : kind_of<objEnmis_nonpass>();
    shoot(kind, kSpeed, aim());
    sound("sndShot");
    shot += 1;
    if (shot < kBurst) {
        timer[0] = kBurstSpacing;
    } else {
        shot = 0;
        timer[0] = alm;
    }
}

// [SECTION] objEn17: the cores fire

void objEn17::on_create() {
    RegularEnemy::on_create();
    delay = 0;
}

void objEn17::enemy_timer(int n) {
    World& w = *world;
    if (n == 0) {
        if (delay < kSparkles) {
            delay += 1;
            static const double offsets[3] = {5, 10, 15};
            w.with<objCore>([&](objCore& c) {
                const double sx = c.x + offsets[w.rng.below(3)];
                const double sy = c.y + offsets[w.rng.below(3)];
                if (auto* t = w.create<objTwinkle>(sx, sy)) {
                    t->depth = -5;
                    t->vspeed = -1;
                }
            });
            timer[0] = kSparkleSpacing;
        } else {
            delay = 0;
            timer_start(1, kVolleyAfter);
        }
    } else if (n == 1) {
        // Every core fires at the room's first enemy, aimed from its corner.
        const objEnP* target = w.first<objEnP>();
        const double tx = target->x + kShotX, ty = target->y + kShotY;
        w.with<objCore>([&](objCore& c) {
            const Kind* kind = c.lit() ? kind_of<objEnmis_nonpass>() : kind_of<objEnmis>();
            shoot(kind, c.x + 10, c.y + 10, kSpeed, direction_to(c.x, c.y, tx, ty));
        });
        sound("sndShot");
        timer[0] = kRest;
    }
}

// [SECTION] objEn19 and objEn21: spinner rings

void objEn19::on_create() {
    RegularEnemy::on_create();
    dir = 0;
}

void objEn19::enemy_timer(int n) {
    if (n != 0) return;
    spinner_ring(*this, 6, 1.5);
    sound("sndShot");
    timer[0] = 120;
}

void objEn21::on_create() {
    RegularEnemy::on_create();
    dir = 0;
}

void objEn21::enemy_timer(int n) {
    if (n != 0) return;
    spinner_ring(*this, 4, 2);
    sound("sndShot");
    timer[0] = 120;
}

// [SECTION] objEn28: lobbed at random

void objEn28::on_create() {
    RegularEnemy::on_create();
    dir = 0;
}

void objEn28::enemy_timer(int n) {
    if (n != 0) return;
    Rng& rng = world->rng;
    for (int i = 0; i < 4; ++i) {
        const double angle = 60 + rng.irandom_range(0, 60);
        const double speed = 4 + rng.irandom_range(0, 4);
        shoot(kind_of<objEnmis_friction>(), speed, angle)->gravity = 0.25;
    }
    sound("sndShot");
    timer[0] = 110;
}

// [SECTION] objEn32: the charged line
// Aim 60 frames (a charge ball at the shot point), fire and let the line
// stand 90 frames, rest 40.

void objEn32::on_create() {
    RegularEnemy::on_create();
    dir = 0;
    lockon = 1;
}

void objEn32::enemy_timer(int n) {
    if (n == 0) {
        lockon = 2;
        dir = aim();
        shoot(kind_of<objEnmis>(), 0, dir)->set_look("sprBossMis1");
        sound("sndCharge");
        timer_start(1, 60);
    } else if (n == 1) {
        missiles_remove_all(*world);
        lockon = 0;
        // Bullet j is faster and slows harder: all of them stop after 52
        // frames, spread along the line.
        for (int j = 0; j < kLineBullets; ++j)
            shoot(kind_of<objEnmis>(), 1.3 * (j + 1), dir)->friction = 0.025 * (j + 1);
        sound("sndBeam");
        timer_start(2, 90);
    } else if (n == 2) {
        missiles_remove_all(*world);
        lockon = 1;
        timer[0] = 40;
    }
}

void objEn32::on_draw(Renderer& r) {
    RegularEnemy::on_draw(r);
    // Its warning line, with the tail of a shot that passes walls: toward the
    // hero while it takes aim, along the locked line until it fires.
    if (int(image_index) != kFrameAlive) return;
    if (lockon == 1)
        draw_warning_line(r, *this, shot_x(), shot_y(), true, aim());
    else if (lockon == 2)
        draw_warning_line(r, *this, shot_x(), shot_y(), true, dir);
}

// [SECTION] objEn33: the clean slate

void objEn33::on_create() {
    RegularEnemy::on_create();
    dir = 0;
}

void objEn33::enemy_timer(int n) {
    if (n != 0) return;
    World& w = *world;
    w.with<objEnmis>([&](objEnmis& m) {
        w.create<objDust2>(m.x, m.y);
        m.vanish();
    });
    const double at = aim();
    for (double speed : {1.0, 2.0, 3.0})
        shoot(kind_of<objEnmis>(), speed, at);
    sound("sndShot");
    timer[0] = 120;
}

// [SECTION] objEn34: the turning V

void objEn34::on_create() {
    RegularEnemy::on_create();
    dir = 0;
}

void objEn34::enemy_timer(int n) {
    if (n != 0) return;
    // Every objEn34 of the room throws its V by the first one's turn.
    const double d = world->first<objEn34>()->dir;
    for (double angle : {30 + d, 150 - d})
        shoot(kind_of<objEnmis_friction>(), 4, angle)->gravity = 0.2;
    sound("sndShot");
    dir += 10;
    if (dir > 120) dir = 0;
    timer[0] = 90;
}

// [SECTION] objEn35: the stream and the water

void objEn35::on_create() {
    RegularEnemy::on_create();
    dir = 0;
    rev = 0;
    notwhip = 0;
    timer[1] = kStreamStart;
}

void objEn35::enemy_timer(int n) {
    if (n == 0) {
        world->broadcast(WaterLevelToggle{});
        timer[0] = kWaterEvery;
    } else if (n == 1) {
        // Without its stream the timer is not restarted: it never starts again.
        if (notwhip != 0) return;
        shoot(kind_of<objEnmis_nonpass>(), kSpeed, dir);
        regular_sweep(dir, rev, kStep);
        sound("sndShot");
        timer[1] = kStreamSpacing;
    }
}

// [SECTION] objEn37: the bursting orb

void objEn37::on_create() {
    RegularEnemy::on_create();
    dir = 0;
}

void objEn37::enemy_timer(int n) {
    World& w = *world;
    if (n == 0) {
        objEnmis* orb = shoot(kind_of<objEnmis>(), 3.9, aim());
        orb->set_look("sprBossMis1");
        orb->friction = 0.065;
        orb->hspeed *= 0.8;
        orb->destroyable = 0;
        sound("sndOrbShot");
        timer_start(1, 110);
    } else if (n == 1) {
        // Every orb of the room bursts, whoever threw it.
        w.with<objEnmis>([&](objEnmis& m) {
            if (!m.has_look("sprBossMis1")) return;
            for (int k = 0; k < 3; ++k)
                missile_spawn<objEnmis>(w, m.x, m.y, 2, 120.0 * k);
            audio_play_sound_at_position(game_of(*this), m.x, m.y, "sndBurst", false, 1.0, false);
            m.vanish();
        });
        timer[0] = 60;
    }
}

}  // namespace zk
