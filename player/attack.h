#pragma once
// [SECTION] The beam
// Every plain core the hero strikes spawns an objPlAtk at its centre. At its
// creation the beam runs the hit handler of every enemy in the room, spraying
// dust back toward the core and knocking pieces off each one; it is drawn
// once, aimed at the last enemy handled, and fades over 45 frames.
#include "engine/core/instance.h"

namespace zk {

class objPlAtk : public Instance {
    ZK_KIND_BODY(objPlAtk)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
};

}  // namespace zk
