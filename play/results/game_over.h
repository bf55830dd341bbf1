#pragma once
// [SECTION] Game over
// The Normal-mode game over. It ends play in the room at once (the HUD fades,
// the pause button stops answering), shows its picture in a white flash over
// the view, and after 150 frames hands over to the pop-up with Retry and
// Exit (a kind of the screens above, reached through RoleGameOverPopup).
#include "engine/core/instance.h"

namespace zk {

// The Retry and Exit pop-up of a finished game (Normal mode, the Challenge).
ZK_ROLE(RoleGameOverPopup);

class objGameOver : public Instance {
    ZK_KIND_BODY(objGameOver)
  public:
    static constexpr int kDelay = 150;  // frames before the pop-up

    double animate = 0;  // 0..1, +0.2 per frame: the white flash of its appearance

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objGameOver, animate);
};

// The Perfect-mode game over: the same floor starts again by itself, through
// the band, with nothing shown of its own.
class objGameOverPerfect : public Instance {
    ZK_KIND_BODY(objGameOverPerfect)
  public:
    static constexpr int kDelay = 100;  // frames

    void on_create() override;
    void on_timer(int n) override;
};

}  // namespace zk
