/*
 * Plays out what the player sees after a hit, a death and a clear. Each instance sets its sprite
 * on creation, advances its own state in its step and only reads that state when drawing. The
 * overlay and the standing figure destroy themselves once their alpha falls below zero, while the
 * body never ends itself. The body's speeds are not set on creation: objPlayer::hurt fills them in
 * afterwards.
 */
#include "player/aftermath.h"

#include <cmath>

#include "core/display/comfort.h"
#include "core/game.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "player/spawn.h"

namespace zk {

ZK_KIND_ROOT(objPlayerHurtEffect);
ZK_KIND_ROOT(objPlayerDead);
ZK_KIND_ROOT(objPlayerStand);
ZK_KIND_PLAYS(objPlayerStand, RolePlayerStand);

namespace {

const Sprite& skin(const Instance& i, const std::string& name, const char* fallback) {
    return sprite_named(i, name.empty() ? fallback : name);
}

}  // namespace

// [SECTION] Hurt overlay

void objPlayerHurtEffect::on_create() {
    set_sprite(&sprite_named(*this, "sprPlayerHurtEffect"));
    image_speed = 0;
    image_alpha = 1;
    world->create<objFlash>(0, 0)->depth = -83;
}

void objPlayerHurtEffect::on_step() {
    image_alpha -= 0.05;
    if (image_alpha < 0) destroy();
}

void objPlayerHurtEffect::on_draw(Renderer& r) {
    const Sprite* s = sprite();
    if (!s) return;
    const View& v = world->view;
    r.set_blend(BlendMode::Add);
    // The comfort factor scales only what is drawn, so the overlay lasts equally long at any
    // setting.
    r.draw_sprite_stretched_ext(*s, 0, v.x, v.y, v.width, v.height, Colour::hex(image_blend),
                                image_alpha * comfort_flash(game_of(*this)));
    r.set_blend(BlendMode::Normal);
}

// [SECTION] Dead body

void objPlayerDead::describe(KindSetup<objPlayerDead>& k) {
    k.answer<CameraAim>(&objPlayerDead::on_camera_aim);
}

void objPlayerDead::on_create() {
    set_sprite(&skin(*this, global_of(*this).player_skin_dead, "sprPlayerDead"));
    image_speed = 0;
    image_index = 0;
}

void objPlayerDead::on_step() {
    if (!entity_move_horizontal(*this, hsp)) hsp = -hsp * kWallRebound;
    // Read before the gravity step can change vsp, so the rebound uses the incoming speed: 4
    // px/frame becomes -0.74.
    const double falling = vsp;
    if (entity_gravity_step(*this, vsp)) {
        vsp = -std::fabs(falling) * kFloorRebound;
        hsp *= kFloorFriction;
        image_index = 1;  // lying
    }
    if (vsp >= 1.25) image_index = 0;  // tumbling again
    // He faces against his flight; at 0.25 or slower the last facing is kept.
    if (std::fabs(hsp) > 0.25) xscale = hsp > 0 ? -1 : 1;
}

void objPlayerDead::on_draw(Renderer& r) {
    if (const Sprite* s = sprite())
        r.draw_sprite_ext(*s, image_index, x, y, xscale, 1, 0, Colour::hex(image_blend),
                          image_alpha);
}

// [SECTION] Standing hero

void objPlayerStand::on_create() {
    set_sprite(&skin(*this, global_of(*this).player_skin_stand, "sprPlayerStand"));
    image_speed = 0;
    image_index = 0;
    timer[0] = kStandFrames;
}

void objPlayerStand::on_timer(int n) {
    if (n != 0) return;
    set_sprite(&skin(*this, global_of(*this).player_skin_walk, "sprPlayerWalk"));
    image_index = 0;
    image_speed = 0.1;
    fade = 1;
}

void objPlayerStand::on_step() {
    if (fade != 1) return;
    if (blend < 1) {
        // Clamped to exactly 1, so the alpha fade starts on the next step, after about 50 steps of
        // darkening.
        blend = blend + 0.02 >= 1 ? 1 : blend + 0.02;
        // One grey byte is copied into all three channels, so 0x80 gives 0x808080.
        image_blend = Colour::grey(1 - blend).r * 0x010101u;
        return;
    }
    image_alpha -= 0.05;
    if (image_alpha < 0) destroy();
}

void objPlayerStand::on_draw(Renderer& r) {
    // Placed like the hero: his centre line is x + 10.
    const Sprite* s = sprite();
    if (!s) return;
    // Cancels the sprite's own origin: with width 32 and origin 10, dx is x + 4, which puts the
    // middle at x + 10.
    const double dx = x + 10 + (s->xorigin - s->width / 2.0);
    r.draw_sprite_ext(*s, image_index, dx, y, 1, 1, 0, Colour::hex(image_blend), image_alpha);
}

}  // namespace zk
