#pragma once
// [SECTION] Arena view
// Placed in a boss arena whose floor and boss do not both fit the view's
// height as the camera follows the hero: it holds the camera's centre on its
// own y (px, room), so the whole height of the arena shows, the floor at the
// view's foot and the boss below the gauge; left and right the camera still
// follows the hero. Invisible; it goes with its room.
#include "core/camera.h"
#include "engine/core/instance.h"

namespace zk {

class objArenaView : public Instance {
    ZK_KIND_BODY(objArenaView)
  public:
    static void describe(KindSetup<objArenaView>& k);
    void on_draw(Renderer&) override {}
    // After the hero's own aim (the HUD's target) only the height changes.
    void on_camera_aim(CameraAim& aim) { aim.target_y = y; }
};

}  // namespace zk
