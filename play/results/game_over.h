#pragma once
// [SECTION] Game over
// The Normal-mode game over. It ends play in the room at once (the HUD fades,
// the pause button stops answering) and, once the hero's fall has been seen,
// starts the same floor again.
#include "engine/core/instance.h"

namespace zk {

class objGameOver : public Instance {
    ZK_KIND_BODY(objGameOver)
  public:
    static constexpr int kDelay = 150;  // frames before the floor starts again

    double animate = 0;  // 0..1, +0.2 per frame: the white flash of its appearance

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    ZK_FIELDS(objGameOver, animate);
};

// The Perfect-mode game over: the same floor starts again by itself, through
// the quick panels, with nothing shown of its own.
class objGameOverPerfect : public Instance {
    ZK_KIND_BODY(objGameOverPerfect)
  public:
    static constexpr int kDelay = 100;  // frames

    void on_create() override;
    void on_timer(int n) override;
};

}  // namespace zk
