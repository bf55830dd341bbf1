#include "core/game_flow/score_counter.h"

#include "core/game.h"
#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objUIScoreCounter);

void objUIScoreCounter::on_create() {
    Instance::on_create();
    persistent = true;
    visible = false;
    depth = -90;
    Game& g = game_of(*this);
    total_score = variable_create(g.global, world->rng, 0);
    bonus = variable_create(g.global, world->rng, 0);
    max_bonus = variable_create(g.global, world->rng, 0);
}

void objUIScoreCounter::on_destroy() {
    Globals& g = global_of(*this);
    for (int* slot : {&total_score, &bonus, &max_bonus}) {
        if (*slot >= 0 && g.variables.is_live(*slot)) variable_destroy(g, *slot);
        *slot = -1;
    }
}

}  // namespace zk
