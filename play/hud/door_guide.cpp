// The door guide: an arrow that circles the hero pointing at the open door
// while the door is far, and sits bouncing on it once he or the view comes
// near. Its rules are pure functions on the door's DoorArrow; objUI applies
// them to every door each frame and draws the result.
#include "play/hud/door_guide.h"
#include "engine/core/det_math.h"

#include <cmath>

#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "play/hud/hud.h"
#include "play/hud/hud_math.h"
#include "player/player.h"

namespace zk {

using hud::lengthdir_x;
using hud::lengthdir_y;
using hud::point_direction;

namespace {
const Colour kArrowShadow(36, 53, 87);
}  // namespace

double angle_difference(double to, double from) {
    double d = std::fmod(to - from, 360.0);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

void door_arrow_update(DoorArrow& a, double door_x, double door_y, double view_cx, double view_cy,
                       double hero_x, double hero_y) {
    // The view distance stretches x a third, so the arrow lets go sooner
    // when the door is off to the side of the narrow view.
    const double d_view = zk::det::hypot(door_x * 1.333 - view_cx * 1.333, door_y + 2 - view_cy);
    const double d_hero = zk::det::hypot(door_x - hero_x, door_y + 2 - hero_y);
    a.animate += 0.03;
    if (a.animate > 1) a.animate -= 1;
    if (d_view >= 140)
        a.attach = 0;
    else if (d_hero <= 96 || d_view <= 96)
        a.attach = 1;
    if (a.attach) {
        const double tx = door_x, ty = door_y - 17;
        if (a.show) {
            a.angle += angle_difference(270, a.angle) * 0.175;
            a.x += (tx - a.x) * 0.175;
            a.y += (ty - a.y) * 0.175;
        } else {
            a.angle = 270;
            a.x = tx;
            a.y = ty;
        }
        a.animate_delta += (1 - a.animate_delta) * 0.2;
    } else {
        a.angle = point_direction(hero_x, hero_y, door_x, door_y + 2);
        a.x = hero_x + lengthdir_x(32, a.angle);
        a.y = hero_y + lengthdir_y(32, a.angle);
        a.animate_delta = 0;
    }
    a.show = 1;
}

void door_arrow_pose(const DoorArrow& a, double& draw_x, double& draw_y, double& draw_angle) {
    const double bounce = zk::det::pow(std::abs(0.5 - a.animate) * 2, 2) * 6 * a.animate_delta;
    draw_x = std::round(a.x - lengthdir_x(bounce, a.angle));
    draw_y = std::round(a.y - lengthdir_y(bounce, a.angle));
    // The sprite points down; it turns in steps of 11.25 degrees so the
    // half-scale arrow keeps crisp pixels.
    draw_angle = std::round((a.angle + 90) / 11.25) * 11.25;
}

void objUI::door_guide() {
    World& w = *world;
    const Globals& gl = global_of(*this);
    const bool hero = w.first<objPlayer>() != nullptr;
    const double cx = w.view.x + w.view.width / 2.0;
    const double cy = w.view.y + w.view.height / 2.0;
    w.with<objDoor>([&](objDoor& door) {
        if (!hero || !door.is_open()) {
            door.arrow.show = 0;
            return;
        }
        // The hero's position is the one he publishes, the middle of his body.
        door_arrow_update(door.arrow, door.x, door.y, cx, cy, gl.player_x, gl.player_y);
    });
}

void objUI::draw_door_arrows(Renderer& r) {
    // At full opacity whatever the HUD's.
    const Sprite& guide = game_of(*this).sprites.get("sprDoorGuide");
    world->with<objDoor>([&](objDoor& door) {
        if (!door.arrow.show) return;
        double dx, dy, da;
        door_arrow_pose(door.arrow, dx, dy, da);
        r.draw_sprite_ext(guide, 0, dx + 1, dy + 1, 0.5, 0.5, da, kArrowShadow, 1);
        r.draw_sprite_ext(guide, 0, dx, dy, 0.5, 0.5, da, kWhite, 1);
    });
}

}  // namespace zk
