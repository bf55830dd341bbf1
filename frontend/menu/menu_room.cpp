// rmMenu's set-up: the backdrop always, then the screen the player is owed.
// After the title (and after a game left from it) the title screen; back
// from a stage started in stage select, that screen; back from the
// tutorial started in the settings, the settings with the focus on it.
#include "core/game.h"
#include "engine/core/world.h"
#include "frontend/menu/screens.h"
#include "frontend/menu/title.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

namespace {

constexpr int kOverlayDepth = -1, kScreenDepth = -2, kTitleDepth = 0;

void menu_room_setup(World& w) {
    Game& g = *static_cast<Game*>(w.owner);
    auto* backdrop = w.create<objTitleBackground>(0, 0);
    const int state = g.global.last_menu_state;
    if (state == 1 || state == 2) {
        // Straight back to a screen: the scene is in place and dimmed at once.
        if (backdrop) backdrop->animate = 1;
        if (auto* o = w.create<objTitleOverlay>(0, 0)) o->depth = kOverlayDepth;
        if (state == 1)
            open_stage_select(w, kScreenDepth);
        else
            open_settings(w, kScreenDepth, !ui_is_phone(g.global));
        return;
    }
    if (auto* t = w.create<objTitle>(0, 0)) t->depth = kTitleDepth;
}

[[maybe_unused]] const bool kMenuRoomRegistered = [] {
    RoomScriptRegistry::global().add("rmMenu", menu_room_setup);
    return true;
}();

}  // namespace

}  // namespace zk
