#include "stage/sky_backdrop.h"

#include <cmath>

#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace zk {

ZK_KIND_ROOT(objSkyBackdrop);

void objSkyBackdrop::on_create() {
    depth = kDepth;
    image_speed = 0;
    set_sprite(game_of(*this).sprites.find("sprSkyBackdrop13"));
}

void objSkyBackdrop::on_draw(Renderer& r) {
    const Sprite* sky = sprite();
    if (!sky || sky->frame_count() < 2) return;
    const double cam_x = r.camera().x, cam_y = r.camera().y;
    const int vw = world->view.width, vh = world->view.height;
    const double w = sky->width, h = sky->height;
    if (w < 1 || h < 1) return;
    // The far layer repeats both ways; it stands still at the room's origin
    // and slides by kFarScroll of the camera's travel.
    const double fx = cam_x * (1 - kFarScroll), fy = cam_y * (1 - kFarScroll);
    const double x0 = fx + w * std::floor((cam_x - fx) / w);
    const double y0 = fy + h * std::floor((cam_y - fy) / h);
    for (double y = y0; y < cam_y + vh; y += h)
        for (double x = x0; x < cam_x + vw; x += w)
            r.draw_sprite(*sky, 0, x, y);
    // The far towers repeat across; they stand on the view's foot when the
    // camera is at the room's foot and sink at kNearScroll as it rises.
    const double room_h = world->room_height;
    const double nx = cam_x * (1 - kNearScroll);
    const double ny = cam_y * (1 - kNearScroll) + (room_h - vh) * kNearScroll + vh - h;
    if (ny >= cam_y + vh) return;
    const double n0 = nx + w * std::floor((cam_x - nx) / w);
    for (double x = n0; x < cam_x + vw; x += w)
        r.draw_sprite(*sky, 1, x, ny);
}

}  // namespace zk
