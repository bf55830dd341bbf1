#pragma once
// Regular enemies: stationary creatures that fall together with the room.
#include "enemies/enemy_base.h"

namespace zk {

// Never attacks: serves rooms whose door needs an enemy to open.
class objEn0 : public objEnP {
    ZK_KIND_BODY(objEn0)
public:
    void on_create() override;
    // While alive it idles on its own loop; defeated it shows frame 1.
    void on_draw(Renderer& r) override;
};

}  // namespace zk
