/*
 * Creates, animates, draws and removes short-lived visual effects. spawn_spray scatters instances
 * of a given kind and gives them motion; each kind's on_create then picks its sprite and starting
 * look. Removal comes from a fade, a timer or the end of the animation, depending on the kind.
 * Broken pieces move through the collision routines of physics/movement instead of hspeed and
 * vspeed. Random values come from the world's shared generator, so adding, dropping or reordering
 * a draw changes what later draws return.
 */
#include "physics/effects.h"

#include <cmath>

#include "core/display/comfort.h"
#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/movement.h"

namespace zk {

ZK_KIND_ROOT(objCircleOn);
ZK_KIND_ROOT(objFlash);
ZK_KIND_ROOT(objAnimOnce);
ZK_KIND(objTwinkle, objAnimOnce);
ZK_KIND(objDustP, objAnimOnce);
ZK_KIND(objDust, objDustP);
ZK_KIND(objDust2, objDustP);
ZK_KIND(objDust3, objDust2);
ZK_KIND(objEnemyMissileEffect, objAnimOnce);
ZK_KIND(objLightPiece, objDustP);
ZK_KIND_ROOT(objPiece);

namespace {
const Sprite* spr(const Instance& i, const char* name) {
    return &game_of(i).sprites.get(name);
}
}  // namespace

void spawn_spray(World& w, const Kind* kind, int n, double cx, double cy, double spread,
                 double smin, double smax, int depth) {
    for (int i = 0; i < n; ++i) {
        double px = cx + w.rng.random_range(-spread, spread);
        double py = cy + w.rng.random_range(-spread, spread);
        Instance* e = w.create_kind(kind, px, py);
        // A failed creation has used its two position draws but skips the speed and direction
        // draws.
        if (!e) continue;
        e->depth = depth;
        // Drawn last argument first, in statements of their own: the order of
        // a call's arguments is the compiler's to choose, and the browser
        // build's compiler chooses the other way.
        const double speed = w.rng.random_range(smin, smax);
        const double dir = w.rng.random(360);
        e->motion_set(dir, speed);
    }
}

// [SECTION] Rings and flashes

void objCircleOn::on_create() {
    set_sprite(spr(*this, "sprCircleOn"));
    image_xscale = 1.5;
    image_yscale = 1.5;
    image_alpha = 0.5;
    image_blend = 0x20BB20;
    image_speed = 0;
}

void objCircleOn::on_step() {
    // From 0.5 at 0.025 a step, the ring lasts about 20 steps.
    image_alpha -= 0.025;
    if (image_alpha < 0) destroy();
}

void objCircleOn::on_draw(Renderer& r) {
    r.set_blend(BlendMode::Add);
    draw_self(r);
    // Put back so that whatever is drawn next is not additive too.
    r.set_blend(BlendMode::Normal);
}

void objFlash::on_create() {
    set_sprite(spr(*this, "sprPanelBase"));
    timer[0] = 2;
}

void objFlash::on_timer(int n) {
    if (n == 0) destroy();
}

void objFlash::on_draw(Renderer& r) {
    const View& v = world->view;
    // Reduced flashes dim it for the player who asked (the picture only).
    r.draw_sprite_stretched_ext(*sprite(), 0, v.x - 8, v.y - 8, v.width + 16, v.height + 16, kWhite,
                                image_alpha * comfort_flash(game_of(*this)));
}

// [SECTION] Sparkles, dust and glows

void objTwinkle::on_create() {
    set_sprite(spr(*this, "sprTwinkle"));
    image_speed = 0.5;
    static const double scales[4] = {1, 0.8, 0.6, 0.4};
    double s = scales[world->rng.below(4)];
    image_xscale = s;
    image_yscale = s;
}

void objDustP::on_end_step() {
    // Slows after this frame's move.
    hspeed *= decay;
    // At 0.925 a puff is down to half its speed after about nine frames.
    vspeed *= decay;
}

void objDust::on_create() {
    set_sprite(spr(*this, "sprDust"));
    image_speed = 1.0 / 3.0;
    decay = 0.925;
}

void objDust2::on_create() {
    set_sprite(spr(*this, "sprDust2"));
    // Random pace and starting frame keep the puffs of one spray from animating in step.
    image_speed = world->rng.random_range(0.25, 0.35);
    image_index = world->rng.random(1.5);
    decay = 0.935;
}

void objDust3::on_create() {
    // The base runs first for its random pace and 0.935 decay; run last, it would put sprDust2
    // back.
    objDust2::on_create();
    set_sprite(spr(*this, "sprDust3"));
}

void objEnemyMissileEffect::on_create() {
    set_sprite(spr(*this, "sprEnemyMissileEffect"));
    image_speed = 0.5;
}

void objEnemyMissileEffect::set_missile_look(const Sprite* look) {
    const Sprite* vanish = nullptr;
    if (look) vanish = game_of(*this).sprites.find(look->name + "Vanish");
    set_sprite(vanish ? vanish : spr(*this, "sprEnemyMissileEffect"));
    // Restarts the animation, since the look may be changed after creation.
    image_index = 0;
}

void objLightPiece::on_create() {
    set_sprite(spr(*this, "sprLightPiece"));
    image_speed = 0.5;
    decay = 0.925;
    int frames = frame_count();
    // Starts within roughly the first four fifths, so some animation is left before its end
    // destroys the spark: 10 frames give an upper bound of 8.
    image_index = world->rng.irandom_range(0, int(std::floor(0.8 * frames)));
}

// [SECTION] Broken pieces

void objPiece::on_create() {
    set_sprite(spr(*this, "sprEnemyParticle"));
    image_speed = 0.15;
    double s = world->rng.random_range(0.5, 1);
    image_xscale = s;
    image_yscale = s;
    // Above 1 on purpose: on_draw caps it at 1, so the piece stays opaque until the first 0.5 has
    // worn off.
    image_alpha = 1.5;
}

void objPiece::on_step() {
    if (!piece_move_horizontal(*this, hsp)) hsp = -hsp * 0.75;
    // Kept because piece_gravity_step zeroes vsp on contact. A landing at 4 px/frame rebounds at
    // -1.1.
    double before = vsp;
    // True for landings only; a bumped head returns null and takes the slow fade below. Touching
    // ground on every frame, a piece would go in about 38 frames.
    if (piece_gravity_step(*this, vsp)) {
        vsp = -std::abs(before) * 0.275;
        hsp *= 0.8;
        image_speed *= 0.9;
        image_alpha -= 0.04;
    } else {
        // Even a piece that never lands is gone after about 750 frames.
        image_alpha -= 0.002;
    }
    if (image_alpha <= 0) destroy();
}

void objPiece::on_draw(Renderer& r) {
    if (!sprite()) return;
    r.draw_sprite_ext(*sprite(), image_index, x, y, image_xscale, image_yscale, image_angle,
                      Colour::hex(image_blend), std::min(1.0, image_alpha));
}

}  // namespace zk
