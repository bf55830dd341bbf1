#include "enemies/missiles.h"

#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"

namespace zk {

ZK_KIND_ROOT(objEnmis);
ZK_KIND_PLAYS(objEnmis, RoleEnemyMissile);
ZK_KIND(objEnmis_nonpass, objEnmis);
ZK_KIND(objEnmis_friction, objEnmis);
ZK_KIND(objEnmis_spin, objEnmis);

void objEnmis::describe(KindSetup<objEnmis>& k) {
    k.answer<MissileHitHero>(&objEnmis::on_hit_hero);
}

void objEnmis::on_hit_hero(MissileHitHero&) {
    if (destroyable != 1) return;
    hspeed = 0;
    vspeed = 0;
    destroy();
}

void objEnmis::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprEnMis2"));
    image_speed = 1.0 / 3.0;
    depth = -10;
}

void objEnmis::on_step() {
    flash -= 0.125;
}

void objEnmis::on_destroy() {
    // A removed missile leaves its vanish glow where it was, unless it had
    // already faded (fading in or out): then it goes without a trace.
    if (image_alpha <= 0.2) return;
    if (auto* fx = world->create<objEnemyMissileEffect>(x, y)) {
        fx->depth = depth;
        fx->set_direction(direction());
        fx->set_speed(speed());
    }
}

void objEnmis_nonpass::on_create() {
    objEnmis::on_create();
    set_sprite(&game_of(*this).sprites.get("sprEnMis"));
}

void objEnmis_friction::on_create() { objEnmis::on_create(); }

void objEnmis_spin::on_create() { objEnmis::on_create(); }

void missiles_remove_all(World& w) {
    w.with<objEnmis>([](objEnmis& m) { m.vanish(); });
}

}  // namespace zk
