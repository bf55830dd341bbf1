#include "enemies/missiles.h"
#include "engine/core/det_math.h"

#include <cmath>
#include <string>

#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "state/globals.h"

namespace zk {

ZK_KIND_ROOT(objEnmis);
ZK_KIND_PLAYS(objEnmis, RoleEnemyMissile);
ZK_KIND(objEnmis_nonpass, objEnmis);
ZK_KIND(objEnmis_friction, objEnmis);
ZK_KIND(objEnmis_spin, objEnmis);

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeOut = 0.02;     // opacity per frame once out of the room
constexpr double kFadeIn = 0.05;      // opacity per frame while below 1
constexpr double kFlashStep = 0.125;  // spawn flash per frame
constexpr double kBurstSpeed = 2;     // px/frame, the six pieces of a splitting shot
constexpr int kBurstPieces = 6;
}  // namespace

// [SECTION] Every missile

void spoke_step_spawn(World& w, double x, double y, double hub_x, double hub_y, int depth,
                      const char* look, double growth, double limit) {
    for (double angle : {90.0, 210.0, 330.0}) {
        auto* s = missile_spawn<objEnmis_spin>(w, x, y, 0, 0);
        if (!s) continue;
        s->depth = depth;
        s->set_look(look);
        s->px = hub_x;
        s->py = hub_y;
        s->dir = angle;
        s->dispp = growth;
        s->dislimit = limit;
        s->dirpp = 0;
        s->destroyable = 0;
    }
}

void spinner_ring_spawn(World& w, double x, double y, double cx, double cy, int count, double first,
                        const char* look, double turn) {
    for (int i = 0; i < count; ++i) {
        auto* s = missile_spawn<objEnmis_spin>(w, x, y, 0, 0);
        if (!s) break;
        s->set_look(look);
        s->px = cx;
        s->py = cy;
        s->center = 0;
        s->dir = 360.0 / count * i + first;
        s->dispp = 1;
        s->dislimit = 999;
        s->dirpp = turn;
    }
}

void objEnmis::describe(KindSetup<objEnmis>& k) {
    k.answer<MissileHitHero>(&objEnmis::on_hit_hero);
}

void objEnmis::on_hit_hero(MissileHitHero&) {
    if (destroyable != 1) return;
    hspeed = 0;
    vspeed = 0;
    gravity = 0;
    destroy();
}

void objEnmis::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprEnMis2"));
    image_speed = 1.0 / 3.0;
    depth = kDepth;
}

void objEnmis::set_look(const char* name) {
    set_sprite(&game_of(*this).sprites.get(name));
}

bool objEnmis::has_look(const char* name) const {
    return sprite() && sprite()->name == name;
}

void objEnmis::on_step() {
    if (out == 1) {
        image_alpha -= kFadeOut;
        if (image_alpha < 0) {
            destroy();
            return;
        }
    } else if (image_alpha < 1) {
        image_alpha = std::min(1.0, image_alpha + kFadeIn);
    }
    flash -= kFlashStep;
    missile_step();
}

void objEnmis::on_end_step() {
    // Once its box lies wholly outside the room it fades out where it flies.
    if (out == 1) return;
    const Box b = box();
    if (b.empty()) {
        if (x < 0 || y < 0 || x >= world->room_width || y >= world->room_height) out = 1;
        return;
    }
    if (b.right < 0 || b.bottom < 0 || b.left >= world->room_width || b.top >= world->room_height)
        out = 1;
}

void objEnmis::on_destroy() {
    // A removed missile leaves its look's vanish animation where it was,
    // unless it had already faded (fading in or out): then it goes without
    // a trace.
    if (image_alpha <= 0.2) return;
    if (auto* fx = world->create<objEnemyMissileEffect>(x, y)) {
        fx->set_missile_look(sprite());
        fx->depth = depth;
        fx->hspeed = hspeed;
        fx->vspeed = vspeed;
    }
}

void objEnmis::on_draw(Renderer& r) {
    if (!sprite()) return;
    if (flash <= 0) {
        draw_self(r);
        return;
    }
    // The spawn flash: a white silhouette shrinking from three times its
    // size, with the spawn star shrinking to nothing over it.
    const double s = flash * flash;
    static const Shader white = Shader::flash();
    r.set_shader(&white);
    r.draw_sprite_ext(*sprite(), image_index, x, y, image_xscale * (1 + 2 * s),
                      image_yscale * (1 + 2 * s), image_angle, kWhite, std::min(1.0, flash));
    r.reset_shader();
    r.draw_sprite_ext(game_of(*this).sprites.get("sprMissileCreate"), 0, x, y, s, s, 0, kWhite, 1);
}

// [SECTION] The wall-stopped missile

void objEnmis_nonpass::describe(KindSetup<objEnmis_nonpass>& k) {
    k.contact<objSolidParent>(&objEnmis_nonpass::touch_solid);
}

void objEnmis_nonpass::on_create() {
    objEnmis::on_create();
    set_look("sprEnMis");
}

void objEnmis_nonpass::touch_solid(Instance& solid) {
    if (!alive()) return;  // an earlier solid of this frame already stopped it
    if (has_look("sprEnMis2") || solid.is_a(one_way_floors())) return;
    hspeed = 0;
    vspeed = 0;
    gravity = 0;
    if (has_look("sprBossMis3")) {
        audio_play_sound_at_position(*this, "sndBurst", false, 1.0, false);
        for (int i = 0; i < kBurstPieces; ++i)
            missile_spawn<objEnmis>(*world, x, y, kBurstSpeed, i * 360.0 / kBurstPieces);
    }
    vanish();
}

// [SECTION] The lobbed missile
// It passes walls like the plain missile and shows the plain look, sprEnMis2:
// a lobbed shot arcs over and through the terrain, and the look tells the
// player so, as sprEnMis always means "a wall stops this one".

void objEnmis_friction::on_create() {
    objEnmis::on_create();
}

void objEnmis_friction::missile_step() {
    hspeed *= kDecay;
    if (vspeed > kMaxFall) vspeed = kMaxFall;
}

// [SECTION] The spinner
// Spinners never stop at walls, whatever their look: they are rings and arms
// whose shape is the attack, and a ring with pieces bitten out by the
// terrain would read as a fault. A spinner whose centre instance is gone
// keeps circling the last centre it read; one that never found its centre
// circles the point it was spawned at.

void objEnmis_spin::on_create() {
    objEnmis::on_create();
}

void objEnmis_spin::missile_step() {
    if (dis < dislimit) dis += dispp;
    dir += dirpp;
    if (dir > 360 || dir < -360) dir = 0;
    double cx, cy;
    if (px != -1) {
        cx = px;
        cy = py;
    } else if (Instance* c = world->find(p)) {
        last_cx = c->x;
        last_cy = c->y;
        has_last = 1;
        cx = last_cx;
        cy = last_cy;
    } else {
        if (!has_last) {
            last_cx = xstart - center;
            last_cy = ystart - center;
            has_last = 1;
        }
        cx = last_cx;
        cy = last_cy;
    }
    const double a = dir * kPi / 180.0;
    x = cx + center + dis * zk::det::cos(a);
    y = cy + center - dis * zk::det::sin(a);
}

// [SECTION] Spawning

objEnmis* missile_spawn(World& w, const Kind* kind, double x, double y, double speed,
                        double direction) {
    if (!kind || !kind->is_a(kind_of<objEnmis>())) return nullptr;
    auto* m = static_cast<objEnmis*>(w.create_kind(kind, x, y));
    if (!m) return nullptr;
    m->depth = objEnmis::kDepth;
    m->motion_set(direction, speed);
    return m;
}

double aim_at_hero(const Globals& g, double x, double y) {
    const double dx = g.player_x - x, dy = g.player_y - y;
    if (dx == 0 && dy == 0) return 0;
    double d = zk::det::atan2(-dy, dx) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}

const Kind* missile_kind_for_type(int type) {
    return type == kMissileTypeWallStopped ? kind_of<objEnmis_nonpass>() : kind_of<objEnmis>();
}

void missiles_remove_all(World& w) {
    w.with<objEnmis>([](objEnmis& m) { m.vanish(); });
}

}  // namespace zk
