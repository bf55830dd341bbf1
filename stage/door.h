#pragma once
// The door: frame 0 closed, frame 1 open. It starts open when no plain core
// is lit at its creation (a room creates its cores before its door), opens
// later only when told to, and never closes again.
#include "core/messages.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayer;

class objDoor : public Instance {
    ZK_KIND_BODY(objDoor)
  public:
    static void describe(KindSetup<objDoor>& k);
    void on_create() override;
    bool is_open() const { return int(image_index) == 1; }
    void open() { image_index = 1; }
    // The room is cleared: it opens.
    void on_room_cleared(RoomCleared&) { open(); }
    // The hero landing on it takes it while it is open.
    void touch_hero(objPlayer& hero);

    // The door guide arrow the HUD draws while the door is open.
    int arrow_show = 0;
    int arrow_attach = 0;
    double arrow_x = 0, arrow_y = 0;  // px
    double arrow_angle = 0;           // degrees
    double arrow_animate = 0;         // 0..1 cycle
    double arrow_animate_delta = 0;   // 0..1
    ZK_FIELDS(objDoor, arrow_show, arrow_attach, arrow_x, arrow_y, arrow_angle, arrow_animate,
              arrow_animate_delta);
};

}  // namespace zk
