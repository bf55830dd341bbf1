// What play puts into a room beside the HUD: the pause button and the floor
// banner when a game starts, the room light and a gauge for every boss when
// a room starts. Each is a role a play kind fills; while no kind plays one,
// nothing of it is made.
#include <vector>

#include "enemies/enemy_base.h"
#include "engine/core/world.h"
#include "play/hud/hud.h"

namespace zk {

void objUI::spawn_game_entities() {
    World& w = *world;
    const Globals& gl = global_of(*this);
    if (const Kind* button = role_kind<RolePauseButton>()) {
        const double bx = w.view.width - 10 - gl.screen_padding_right;
        const double by = 10 + gl.screen_padding_top;
        if (Instance* b = w.create_kind(button, bx, by)) b->depth = depth;
    }
    // The banner names the floor; the tutorial (floor id 1) and floors
    // without a name have none.
    const int f = gl.floor_current;
    if (f >= 0 && f < int(gl.floor_id.size()) && gl.floor_id[size_t(f)] != 1 &&
        f < int(gl.floor_name_index.size()) && gl.floor_name_index[size_t(f)] >= 0) {
        if (const Kind* banner = role_kind<RoleFloorBanner>()) {
            if (Instance* b = w.create_kind(banner, 0, 0)) b->depth = depth;
        }
    }
}

void objUI::spawn_room_entities() {
    World& w = *world;
    if (const Kind* light = role_kind<RoleRoomLight>()) {
        if (!w.exists(light)) {
            if (Instance* l = w.create_kind(light, 0, 0)) l->depth = -80;
        }
    }
    const Kind* gauge = role_kind<RoleBossGauge>();
    if (!gauge) return;
    std::vector<Instance*> bosses;
    w.with<objEnP>([&](objEnP& e) {
        if (e.is_boss != objEnP::kRegular) bosses.push_back(&e);
    });
    for (Instance* boss : bosses) {
        if (Instance* gi = w.create_kind(gauge, boss->x, boss->y)) {
            gi->depth = depth;
            // The gauge follows its boss when it answers.
            GaugeTarget target{boss->id};
            w.send(*gi, target);
        }
    }
}

}  // namespace zk
