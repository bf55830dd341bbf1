#pragma once
// Enemy missiles: everything thrown at the hero. One family, objEnmis and
// three kinds derived from it; every step that acts on missiles acts on all
// four. A missile hurts the hero through his small hit box, and the
// clear-all removes it.
//
// The look (sprite) is part of a missile's state: several rules test it
// (a wall-stopped missile showing sprEnMis2 passes walls, sprBossMis3 bursts
// into six at a wall, bosses remove missiles by look).
#include "engine/core/instance.h"
#include "player/player.h"

namespace zk {

// The plain missile: it passes through every solid.
class objEnmis : public Instance {
    ZK_KIND_BODY(objEnmis)
  public:
    double flash = 1;     // spawn flash, falls by 0.125 per frame
    int out = 0;          // 1 once the missile has left the room; it then fades out
    double spd = 0;       // a spare speed slot (a freeze keeps the speed here)
    int destroyable = 1;  // 1: removed when it hurts the hero
    static void describe(KindSetup<objEnmis>& k);
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    // It hit the hero: a destroyable missile stops and goes.
    void on_hit_hero(MissileHitHero&);
    // Removes the missile, leaving its vanish effect.
    void vanish() { destroy(); }
    ZK_FIELDS(objEnmis, flash, out, spd, destroyable);
};

// The wall-stopped missile: removed when it touches a solid (one-way floors
// excepted), unless it shows sprEnMis2.
class objEnmis_nonpass : public objEnmis {
    ZK_KIND_BODY(objEnmis_nonpass)
  public:
    void on_create() override;
};

// The lobbed missile: its horizontal speed decays and its fall is capped.
class objEnmis_friction : public objEnmis {
    ZK_KIND_BODY(objEnmis_friction)
  public:
    void on_create() override;
};

// The spinner: circles a centre (a fixed point, or an instance) instead of
// flying; it has no speed of its own.
class objEnmis_spin : public objEnmis {
    ZK_KIND_BODY(objEnmis_spin)
  public:
    InstanceId p = kNoone;  // the instance it circles while px is -1
    double px = -1, py = -1;  // px, a fixed centre; px -1: circle p
    double center = 0;        // px, added to both coordinates of the centre
    double dis = 0;           // px, the current radius
    double dispp = 3;         // px/frame the radius grows
    double dislimit = 48;     // px, the radius stops growing once past this
    double dir = 0;           // degrees, the current angle
    double dirpp = 2;         // degrees/frame, positive counter-clockwise
    int select = 0;           // a mark spawners use to pick spinners out
    void on_create() override;
    ZK_FIELDS(objEnmis_spin, p, px, py, center, dis, dispp, dislimit, dir, dirpp, select);
};

// Removes every enemy missile (each leaves its vanish effect).
void missiles_remove_all(World& w);

}  // namespace zk
