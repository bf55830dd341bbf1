#pragma once
// Enemy missiles: everything thrown at the hero. The missile family hurts
// the hero, and the clear-all handler removes it.
#include "engine/core/instance.h"
#include "player/player.h"

namespace zk {

class objEnmis : public Instance {
    ZK_KIND_BODY(objEnmis)
  public:
    double flash = 1;     // spawn flash, falls by 0.125 per frame
    int out = 0;          // 1 once the missile has left the room
    double spd = 0;       // a spare speed slot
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

// Removes every enemy missile (each leaves its vanish effect).
void missiles_remove_all(World& w);

}  // namespace zk
