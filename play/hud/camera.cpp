// The HUD's camera: the target follows the hero through a dead zone and
// leads the way he is steered, whatever draws the view pulls the target
// (sights, the fallen hero, the rising spikes' limit), the centre eases
// after the target, and the shake is added on top. The rules work on the
// controller's fields alone, so they are tested without a world.
#include <algorithm>
#include <cmath>

#include "core/display/comfort.h"
#include "core/input/input.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "play/hud/hud.h"
#include "play/hud/hud_layout.h"
#include "play/hud/hud_math.h"
#include "player/player.h"

namespace zk {

namespace {

// The camera leads the way the hero is steered: right minus left, touch
// zones included, exactly as he reads them.
int steer_direction(const Instance& ui) {
    return int(input_right(ui)) - int(input_left(ui));
}

}  // namespace

void objUI::target_follow_hero(HeroSight& hero, int steer) {
    const double h = view_sight_y / 2;
    if (hero.top < view_target_y - h + kVerticalOffset) {
        view_target_y = hero.top + h - kVerticalOffset;
    } else if (hero.bottom > view_target_y + h + kVerticalOffset) {
        view_target_y = hero.bottom - h - kVerticalOffset;
    } else if (hero.last_floor_y >= -1000) {
        // A new landing: settle on it, once.
        view_target_y = hero.last_floor_y - h - kVerticalOffset;
        hero.last_floor_y = -10000;
    }
    view_target_x = hero.centre_x;
    push_x = std::clamp(push_x + 3.0 * steer, -push_x_max, push_x_max);
}

void objUI::target_pull(double sx, double sy, double follow) {
    view_target_x += (sx - view_target_x) * follow;
    view_target_y += (sy - view_target_y) * follow;
    push_x = 0;
}

void objUI::follow_step() {
    view_current_x += (view_target_x + push_x - view_current_x) / 10;
    view_current_y +=
        std::clamp((view_target_y - view_current_y) / 10, -kMaxVerticalStep, kMaxVerticalStep);
    push_x -= std::clamp(push_x * 0.925, -1.0, 1.0);
}

void objUI::shake_update(Rng& rng, double& shake_x, double& shake_y) {
    shake_x = shake_size * 0.5 * hud::dcos(shake_step);
    shake_y = -shake_size * hud::dsin(shake_step);
    if (shake_size < 0.01) {
        shake_size = 0;
    } else {
        shake_step += rng.random_range(120, 190);
        shake_size *= 0.9;
    }
    if (shake_step > 360) shake_step -= 360;
}

void objUI::compute_target() {
    World& w = *world;
    CameraAim aim;
    if (objPlayer* hero = w.first<objPlayer>()) {
        HeroSight s;
        s.top = hero->bbox_top();
        s.bottom = hero->bbox_bottom();
        s.centre_x = hero->x + (hero->sprite() ? hero->sprite()->width / 2.0 : 0.0);
        s.last_floor_y = hero->last_floor_y;
        target_follow_hero(s, steer_direction(*this));
        hero->last_floor_y = s.last_floor_y;
        aim.has_hero = true;
        aim.hero_y = hero->y;
    }
    // Whatever draws the view answers in turn, in creation order: the rising
    // spikes and their stop lines, sights, the hero's falling body, the
    // orb's pick-up.
    aim.target_x = view_target_x;
    aim.target_y = view_target_y;
    aim.push_x = push_x;
    aim.bottom_margin = std::min(140.0, w.view.height / 2.0 - 40);
    w.broadcast(aim);
    view_target_x = aim.target_x;
    view_target_y = aim.target_y;
    push_x = aim.push_x;
}

void objUI::place_view(double shake_x, double shake_y) {
    View& v = world->view;
    const double touch = ease_quart_in_out(virtual_key_alpha) * kTouchDrop;
    shake_placed_x = shake_x;
    shake_placed_y = shake_y;
    v.x = std::round(view_current_x - v.width / 2.0 + shake_x);
    v.y = std::round(view_current_y - v.height / 2.0 + shake_y + touch);
}

void objUI::on_view_draw_shift(ViewDrawShift& m) {
    const double s = comfort_shake(game_of(*this));
    if (s >= 1) return;
    // The corner place_view put the view at, and the one it would have with
    // the shake at the player's strength.
    const View& v = world->view;
    const double touch = ease_quart_in_out(virtual_key_alpha) * kTouchDrop;
    const double full_x = std::round(view_current_x - v.width / 2.0 + shake_placed_x);
    const double full_y = std::round(view_current_y - v.height / 2.0 + shake_placed_y + touch);
    const double soft_x = std::round(view_current_x - v.width / 2.0 + s * shake_placed_x);
    const double soft_y = std::round(view_current_y - v.height / 2.0 + s * shake_placed_y + touch);
    m.dx = int(soft_x - full_x);
    m.dy = int(soft_y - full_y);
}

}  // namespace zk
