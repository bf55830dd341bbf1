#include "player/attack.h"

#include <cmath>

#include "core/game.h"
#include "core/handlers.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "player/spawn.h"

namespace zk {

ZK_KIND_ROOT(objPlAtk);

namespace {

constexpr int kExtraBoss = 2;  // enemy class of the extra-stage bosses
constexpr int kStoryBoss = 1;

// The centre of an enemy's sprite frame, where the beam meets it.
void enemy_centre(const Instance& e, double& cx, double& cy) {
    cx = e.x;
    cy = e.y;
    if (const Sprite* s = e.sprite()) {
        cx = e.x - s->xorigin + s->width / 2.0;
        cy = e.y - s->yorigin + s->height / 2.0;
    }
}

}  // namespace

void objPlAtk::on_create() {
    World& w = *world;
    const Sprite& beam = sprite_named(*this, "sprPlAtk");
    set_sprite(&beam);
    image_speed = 0;
    image_alpha = 1;
    image_yscale = 4;
    const Kind* enemies = find_kind("objEnP");
    if (!enemies) return;
    const double unit = beam.width > 0 ? beam.width : 48;
    w.with(enemies, [&](Instance& e) {
        double cx, cy;
        enemy_centre(e, cx, cy);
        const double dx = cx - x, dy = cy - y;
        const double angle = std::atan2(-dy, dx) * 180.0 / M_PI;
        image_angle = angle < 0 ? angle + 360 : angle;
        image_xscale = std::hypot(dx, dy) / unit;
        // Dust sprayed back toward the core.
        for (int i = 0; i < 5; ++i) {
            Instance* d = spawn_named(w, "objDust2", cx + w.rng.random_range(-10, 10),
                                      cy + w.rng.random_range(-10, 10), -5);
            if (d)
                d->motion_set(image_angle - 180 + w.rng.random_range(-100, 100),
                              w.rng.random_range(1.75, 3));
        }
        const int cls = int(get_number_field(e, "is_boss"));
        if (cls != kExtraBoss && !is_kind(e, "objBoss13F")) {
            const Sprite& bit = sprite_named(
                *this, cls == kStoryBoss ? "sprEnemyParticleBlack" : "sprEnemyParticle");
            for (int i = 0; i < 2; ++i) {
                Instance* p = spawn_named(w, "objPiece", cx + w.rng.random_range(-5, 5),
                                          cy + w.rng.random_range(-5, 5), 102);
                if (!p) break;
                p->set_sprite(&bit);
                p->image_index = w.rng.irandom_range(0, std::max(0, bit.frame_count() - 1));
                p->image_xscale *= 0.8;
                p->image_yscale *= 0.8;
                set_number_field(*p, "hsp", w.rng.random_range(-2, 2));
                set_number_field(*p, "vsp", w.rng.random_range(-2.5, -1.25));
            }
        }
        e.on_handler(kHandlerHit);
    });
    image_yscale = 4;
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
