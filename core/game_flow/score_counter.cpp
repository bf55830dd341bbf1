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

void objUIScoreCounter::fields(FieldVisitor& v) {
    Instance::fields(v);
    // The first three are slot numbers: their values are read with
    // variable_get, never from here.
    v.field("total_score", total_score);
    v.field("bonus", bonus);
    v.field("max_bonus", max_bonus);
    v.field("display_score", display_score);
    v.field("bonus_enabled", bonus_enabled);
    v.field("combo_frame", combo_frame);
    v.field("combo_decrease", combo_decrease);
    v.field("last_x", last_x);
    v.field("last_y", last_y);
}

}  // namespace zk
