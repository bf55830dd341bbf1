#pragma once
// The Challenge's score counter: spawned invisible by game_start for the
// Challenge, it lives on through the rooms of the run. Its score, combo
// bonus and best combo are protected slots, taken when it is created and
// freed when it goes, so the next run reuses them.
#include "engine/core/instance.h"

namespace zk {

class objUIScoreCounter : public Instance {
    ZK_KIND_BODY(objUIScoreCounter)

  public:
    // Slot indices in the protected store (-1 until created).
    int total_score = -1;  // points so far
    int bonus = -1;        // the current combo bonus
    int max_bonus = -1;    // the highest combo bonus of the run

    int display_score = 0;   // the number shown, counting toward total_score
    int bonus_enabled = 0;   // 1 while a combo runs
    int combo_frame = 0;     // frames the combo is held at full value
    int combo_decrease = 3;  // frames until the next point of decay
    double last_x = 0;       // px, centre of the core struck last (set by the core)
    double last_y = 0;

    void on_create() override;
    void on_destroy() override;
    // A core was struck at (cx, cy), its centre.
    void report_strike(double cx, double cy) {
        last_x = cx;
        last_y = cy;
    }
    // The hero took a hit.
    void report_hit() {}
    // The first three are slot numbers: their values are read with
    // variable_get, never from the dump.
    ZK_FIELDS(objUIScoreCounter, total_score, bonus, max_bonus, display_score, bonus_enabled,
              combo_frame, combo_decrease, last_x, last_y);
};

}  // namespace zk
