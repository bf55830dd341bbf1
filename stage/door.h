#pragma once
// The door: frame 0 closed, frame 1 open. It starts open when no plain core
// is lit at its creation (a room creates its cores before its door), opens
// later only when told to, and never closes again.
#include "core/messages.h"
#include "core/state_key.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayer;

// The guide arrow that points the hero to an open door, as the door keeps it
// (play/hud/door_guide.h has its rules).
struct DoorArrow {
    int show = 0;
    int attach = 0;
    double x = 0, y = 0;       // px
    double angle = 0;          // degrees
    double animate = 0;        // 0..1 cycle
    double animate_delta = 0;  // 0..1, how far the attached bounce has opened
};

namespace detail {
// A door's arrow is dumped and set as seven fields named after the member:
// arrow_show, arrow_attach, arrow_x, arrow_y, arrow_angle, arrow_animate,
// arrow_animate_delta.
void visit_field(FieldVisitor& v, const char* name, DoorArrow& a);
}  // namespace detail

class objDoor : public Instance {
    ZK_KIND_BODY(objDoor)
  public:
    static void describe(KindSetup<objDoor>& k);
    void on_create() override;
    bool is_open() const { return int(image_index) == 1; }
    void open() { image_index = 1; }
    // The room is cleared: it opens.
    void on_room_cleared(RoomCleared&) { open(); }
    // For a search over moments of play: whether it is open.
    void on_state_key(StateKeyQuery& q) { q.add(is_open()); }
    // The hero landing on it takes it while it is open.
    void touch_hero(objPlayer& hero);

    // The door guide arrow the HUD moves and draws while the door is open.
    DoorArrow arrow;
    ZK_FIELDS(objDoor, arrow);
};

}  // namespace zk
