#pragma once
// What play asks of the camera from any layer: a shake, and camera sights,
// the temporary targets that draw the view (a falling boss spawns one). The
// HUD (play/hud) owns the camera and answers the shake; sights pull it by
// answering the HUD's aim every frame.
#include <algorithm>

#include "core/messages.h"
#include "engine/core/instance.h"

namespace zk {

class Game;

// Raises the shake strength to `size` px; a smaller request while a stronger
// shake runs changes nothing. Nothing happens without a HUD.
void screen_shake(Game& g, double size);

// Asked while the room is drawn: how many px the drawn view stands off the
// view of the game's state. The HUD answers with the part of its shake the
// player's shake strength takes away (0 at full strength); nothing else
// moves the drawn view.
struct ViewDrawShift {
    int dx = 0, dy = 0;  // px
};

// The room's music becomes `sound`, looped at priority 100, and the HUD
// keeps it as the playing track. Nothing happens without a HUD.
void room_music_change(Game& g, const char* sound);

// Where the camera wants to be this frame. The HUD fills in the hero's
// target, then broadcasts it: every kind that draws the view answers in
// creation order (the rising spikes and their stop lines, sights, the hero's
// falling body, the orb's pick-up).
struct CameraAim {
    double target_x = 0, target_y = 0;  // px, the camera centre's target
    double push_x = 0;                  // px, the lead in the steering direction
    // The living hero, if there is one this frame.
    bool has_hero = false;
    double hero_y = 0;  // px, his y
    // px the target keeps above a rising spike: the spikes never fill the
    // bottom of the view (the HUD sets it from the view's height).
    double bottom_margin = 140;

    // A rising spike at `y`: while the hero lives, the target sinks no lower
    // than bottom_margin above it.
    void limit_below(double y) {
        if (has_hero) target_y = std::min(target_y, y - bottom_margin);
    }
    // A rising spikes' stop line at `y`, with its own `is_over` flag: once the
    // hero has climbed more than 20 px above the line it is over for good,
    // and from then on the view keeps above it as above a spike 16 px higher.
    void stop_line(double y, bool& is_over) {
        if (has_hero && !is_over && hero_y < y - 20) is_over = true;
        if (is_over) limit_below(y - 16);
    }
    // Draws the target toward (sx, sy) by `follow` (0..1); the lead goes.
    void pull(double sx, double sy, double follow) {
        target_x += (sx - target_x) * follow;
        target_y += (sy - target_y) * follow;
        push_x = 0;
    }
    // Puts the target on (sx, sy); the lead goes.
    void hold(double sx, double sy) {
        target_x = sx;
        target_y = sy;
        push_x = 0;
    }
};

// A temporary camera target. Its pull grows from 0.1 by 0.075 a frame to 1;
// it goes when timer 0 fires (120 frames unless the spawner sets another
// time, or switches the timer off to keep it).
class objCameraSight : public Instance {
    ZK_KIND_BODY(objCameraSight)
  public:
    static constexpr int kLifeTimer = 0;
    double follow = 0.1;

    static void describe(KindSetup<objCameraSight>& k);
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override {}
    void on_camera_aim(CameraAim& aim) { aim.pull(x, y, follow); }
    ZK_FIELDS(objCameraSight, follow);
};

}  // namespace zk
