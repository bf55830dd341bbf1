#pragma once
// [SECTION] The rooftop's night sky
// objSkyBackdrop: placed in a room under the open sky, it is drawn behind
// everything and moves slower than the room as the camera travels: the far
// stars and the moon at a fifth of the camera's movement, the castle's other
// towers at half of it, so they sink away below as the hero climbs. Where
// one stands, the painted tile layer leaves its empty cells open instead of
// covering them with back tiles.
#include "engine/core/instance.h"

namespace zk {

class objSkyBackdrop : public Instance {
    ZK_KIND_BODY(objSkyBackdrop)
  public:
    static constexpr int kDepth = 10000;       // behind the tile layer and all
    static constexpr double kFarScroll = 0.2;  // of the camera's movement
    static constexpr double kNearScroll = 0.5;

    void on_create() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objSkyBackdrop);
};

}  // namespace zk
