#include "play/results/game_over.h"

#include <algorithm>

#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/messages.h"

namespace zk {

ZK_KIND_ROOT(objGameOver);
ZK_KIND_ROOT(objGameOverPerfect);
ZK_KIND_PLAYS(objGameOver, RoleGameOver);
ZK_KIND_PLAYS(objGameOverPerfect, RoleGameOverPerfect);

void objGameOver::on_create() {
    visible = false;  // it has no picture of its own yet
    game_over(game_of(*this));
    animate = 0;
    timer[0] = kDelay;
}

void objGameOver::on_step() {
    animate = std::min(1.0, animate + 0.2);
}

void objGameOver::on_timer(int n) {
    if (n != 0) return;
    Game& g = game_of(*this);
    // The same floor again, with a new draw of its rooms.
    game_start(g);
    destroy();
}

void objGameOverPerfect::on_create() {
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
