#include "enemies/regular.h"

#include "core/game.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"

namespace zk {

ZK_KIND(objEn0, objEnP);

void objEn0::on_create() {
    objEnP::on_create();
    set_sprite(&game_of(*this).sprites.get("sprEn0"));
    show_frame(0);
}

}  // namespace zk

namespace zk {

void objEn0::on_draw(Renderer& r) {
    const Sprite& idle = game_of(*this).sprites.get("sprEn0Idle");
    if (int(image_index) != 0 || flash > 0) {
        objEnP::on_draw(r);
        return;
    }
    // The loop runs with the room's clock, an eighth of a frame per frame.
    double frame = double(world->frame_number()) * 0.125;
    r.draw_sprite_ext(idle, frame, x, y, image_xscale, image_yscale, image_angle,
                      Colour::hex(image_blend), image_alpha);
}

}  // namespace zk
