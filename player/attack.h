#pragma once
// [SECTION] The beam
// Every plain core the hero strikes spawns an objPlAtk at its centre. At its
// creation the beam reaches every enemy in the room (BeamHit), spraying dust
// back toward the core and knocking pieces off each one, and each enemy
// takes the hit; it is drawn once, aimed at the last enemy reached, and
// fades over 45 frames.
#include "engine/core/instance.h"

namespace zk {

class objPlAtk;

// The beam reached an enemy: sent to every enemy in the room, once per
// struck core. The enemy answers by telling the beam where it stands
// (reach), then taking the hit.
struct BeamHit {
    objPlAtk& beam;
};

class objPlAtk : public Instance {
    ZK_KIND_BODY(objPlAtk)
  public:
    void on_create() override;
    // Aims the beam at an enemy centred at (cx, cy), sprays dust there and,
    // unless `pieces` is null, knocks off two small pieces of that look.
    void reach(double cx, double cy, const Sprite* pieces);
    void on_step() override;
    void on_draw(Renderer& r) override;
};

}  // namespace zk
