/*
 * Draws an instance as the current frame of its sprite, placed, scaled, turned and tinted by its
 * own fields, unless a kind draws otherwise.
 */
#include "engine/core/instance.h"
#include "engine/render/colour.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace zk {

void Instance::on_draw(Renderer& r) {
    draw_self(r);
}

void Instance::draw_self(Renderer& r) {
    // Without a sprite, or with one that has no frames, nothing is drawn.
    if (!sprite_ || sprite_->frames.empty()) return;
    r.draw_sprite_ext(*sprite_, image_index, x.get(), y.get(), image_xscale.get(),
                      image_yscale.get(), image_angle.get(), Colour::hex(image_blend), image_alpha);
}

}  // namespace zk
