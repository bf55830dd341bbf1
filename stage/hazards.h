#pragma once
// Hazards: things that hurt the hero by touching him. Each declares the
// contact itself and calls his hazard rule (player/player.h), which spares
// him while the hazard's opacity is below 0.9 or he is invincible.
#include "core/messages.h"
#include "engine/core/instance.h"
#include "stage/tile_layer.h"

namespace zk {

class objPlayer;
struct Sprite;

// [SECTION] Lasers
// A beam that widens, stays and narrows away. It runs from its position in
// the direction angle - 90 (straight down at angle 0), 20 px per unit of its
// length scale (image_yscale); its width scale (image_xscale) grows from 0
// to 1 over 10 frames, holds until timer 0 fires, then falls back to 0 and
// the laser goes. It is opaque, and harmful, only at full width.
class objLaser : public Instance {
    ZK_KIND_BODY(objLaser)
  public:
    // Just in front of the room's tile art (one opaque picture of the back
    // wall and the terrain), behind everything else.
    static constexpr int kDefaultDepth = objTileLayer::kDepth - 1;
    static constexpr int kDefaultLasts = 120;  // frames at full width
    static constexpr double kWidthStep = 0.1;  // width scale per frame
    static constexpr double kUnit = 20;        // px per unit of length

    int scaleon = 0;  // 1 once it narrows away
    int is_showing = 1;
    // The cap drawn at the far end; none when the art has no cap.
    const Sprite* bottomindex = nullptr;

    static void describe(KindSetup<objLaser>& k);
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    void touch_hero(objPlayer& hero);
    void on_room_cleared(RoomCleared&) { destroy(); }

    // The beam's length in px and its far end.
    double length_px() const { return kUnit * image_yscale; }
    double end_x() const;
    double end_y() const;

    ZK_FIELDS(objLaser, scaleon, is_showing, bottomindex);
};

// A laser at (x, y), `units` x 20 px long, turned by `angle` (0 points down),
// at full width for `lasts` frames before it narrows away.
objLaser* laser_spawn(World& w, double x, double y, double units, int lasts, double angle = 0,
                      int depth = objLaser::kDefaultDepth);

}  // namespace zk
