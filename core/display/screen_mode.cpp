#include "core/display/screen_mode.h"

#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objGlobal);

void objGlobal::on_create() {
    Instance::on_create();
    persistent = true;
    visible = false;
    depth = -10000;
}

void objGlobal::on_begin_step() {
    Game& g = game_of(*this);
    variable_remask_all(g.global, world->rng);
}

void screen_mode_refresh(Game& g) {
    Globals& G = g.global;
    G.screen_width = g.world.view.width;
    G.screen_height = g.world.view.height;
    g.platform.set_screen_mode(G.screen_mode, g.world.view.width, g.world.view.height);
    if (!g.world.first<objGlobal>()) g.world.create<objGlobal>(0, 0);
}

}  // namespace zk
