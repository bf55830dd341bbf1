/*
 * Ends play as soon as either instance is created, waits on a single timer, then moves on and
 * destroys itself: objGameOver to the pop-up, objGameOverPerfect straight to a new start of the
 * floor.
 */
#include "play/results/game_over.h"

#include <algorithm>

#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/messages.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace zk {

ZK_KIND_ROOT(objGameOver);
ZK_KIND_ROOT(objGameOverPerfect);
ZK_KIND_PLAYS(objGameOver, RoleGameOver);
ZK_KIND_PLAYS(objGameOverPerfect, RoleGameOverPerfect);

void objGameOver::on_create() {
    game_over(game_of(*this));
    animate = 0;
    timer[0] = kDelay;
}

void objGameOver::on_step() {
    // Reaches 1 in five steps and is held there, so the flash amount 1 - animate in on_draw never
    // drops below 0.
    animate = std::min(1.0, animate + 0.2);
}

void objGameOver::on_timer(int n) {
    if (n != 0) return;
    Game& g = game_of(*this);
    const Kind* popup = role_kind<RoleGameOverPopup>();
    // A role without a kind and a failed creation both give null and take the fallback.
    if (Instance* p = popup ? world->create_kind(popup, 0, 0) : nullptr) {
        p->depth = depth;
    } else {
        // Without the pop-up the only way on is the same floor again.
        g.log("game over: no pop-up to put up; the floor starts again");
        game_start(g);
    }
    destroy();
}

void objGameOver::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    // The flash: the white mixed into the picture falls from 1 to 0.
    r.set_shader(&g.shaFlash);
    r.draw_sprite_ext(g.sprites.get("sprGameOver"), 0, v.x + v.width / 2.0, v.y + v.height / 2.0, 1,
                      1, 0, kWhite, 1 - animate);
    r.reset_shader();
}

void objGameOverPerfect::on_create() {
    // Nothing is drawn, but the timer still runs.
    visible = false;
    game_over(game_of(*this));
    timer[0] = kDelay;
}

void objGameOverPerfect::on_timer(int n) {
    if (n != 0) return;
    game_start(game_of(*this), kFadeNextDoor);
    destroy();
}

}  // namespace zk
