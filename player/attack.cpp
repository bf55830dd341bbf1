#include "player/attack.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "player/spawn.h"

namespace zk {

ZK_KIND_ROOT(objPlAtk);

void objPlAtk::on_create() {
    const Sprite& beam = sprite_named(*this, "sprPlAtk");
    set_sprite(&beam);
    image_speed = 0;
    image_alpha = 1;
    image_yscale = 4;
    // Every enemy answers: it tells the beam where it stands, then takes the
    // hit. The beam ends up aimed at the last one.
    world->broadcast(BeamHit{*this});
    image_yscale = 4;
}

void objPlAtk::reach(double cx, double cy, const Sprite* pieces) {
    World& w = *world;
    const Sprite* s = sprite();
    const double unit = s && s->width > 0 ? s->width : 48;
    const double dx = cx - x, dy = cy - y;
    const double angle = zk::det::atan2(-dy, dx) * 180.0 / M_PI;
    image_angle = angle < 0 ? angle + 360 : angle;
    image_xscale = zk::det::hypot(dx, dy) / unit;
    // Dust sprayed back toward the core.
    for (int i = 0; i < 5; ++i) {
        // Each draw in a statement of its own, last argument first (the order
        // of a call's arguments differs between compilers).
        const double dy0 = w.rng.random_range(-10, 10);
        const double dx0 = w.rng.random_range(-10, 10);
        auto* d = w.create<objDust2>(cx + dx0, cy + dy0);
        d->depth = -5;
        const double speed = w.rng.random_range(1.75, 3);
        const double turn = w.rng.random_range(-100, 100);
        d->motion_set(image_angle - 180 + turn, speed);
    }
    if (!pieces) return;
    for (int i = 0; i < 2; ++i) {
        const double py = w.rng.random_range(-5, 5);
        const double px = w.rng.random_range(-5, 5);
        auto* p = w.create<objPiece>(cx + px, cy + py);
        p->depth = 102;
        p->set_sprite(pieces);
        p->image_index = w.rng.irandom_range(0, std::max(0, pieces->frame_count() - 1));
        p->image_xscale *= 0.8;
        p->image_yscale *= 0.8;
        p->hsp = w.rng.random_range(-2, 2);
        p->vsp = w.rng.random_range(-2.5, -1.25);
    }
}

void objPlAtk::on_step() {
    image_alpha -= 0.01;
    image_yscale *= 0.875;
    if (image_alpha <= 0 || image_yscale < 0.01) destroy();
}

void objPlAtk::on_draw(Renderer& r) {
    const Sprite* s = sprite();
    if (!s) return;
    const double h = image_yscale;
    r.set_blend(BlendMode::Add);
    r.draw_sprite_ext(*s, 0, x, y, image_xscale, h, image_angle, Colour::hex(image_blend),
                      0.25 * image_alpha * h * h);
    r.draw_sprite_ext(*s, 1, x, y, image_xscale, h, image_angle, Colour::hex(image_blend),
                      0.5 * image_alpha);
    r.set_blend(BlendMode::Normal);
}

}  // namespace zk
