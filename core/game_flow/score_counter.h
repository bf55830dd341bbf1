#pragma once
// The Challenge's score counter: spawned invisible by game_start for the
// Challenge, it lives on through the rooms of the run. Its score, combo
// bonus and best combo are protected slots, taken when it is created and
// freed when it goes, so the next run reuses them.
//
// Every core struck earns 700; strikes in quick succession build a combo
// that adds 5 more each time. A combo is held at its value for 200 frames
// after a strike (while every core is struck it is held until the room
// ends), then loses a point at once and one more every 3 frames; a hit
// breaks it the same way at once. Each room starts without a combo.
#include <string>
#include <string_view>

#include "engine/core/instance.h"

namespace zk {

// The next value a counting display shows on its way from `current` to
// `target`: steps of 3579, 579, 79, 9 and 1 by how far it still is (10000,
// 1000, 100, 10, 1 or more), so every digit rolls while it counts.
int follow_integer(int current, int target);

// `pad` repeated (width - length of text) times, then the text; a text as
// long as width or longer comes back as it is.
std::string string_padding(std::string_view text, int width, std::string_view pad);

// What the counter needs to know of the layers above it: whether any core of
// the room is still lit, whether the hero is in the room, and whether the
// pause screen is open. Installed by the screens' layer; until then no core
// counts as lit, the hero as absent and the pause as closed.
struct ScoreCounterSight {
    int (*lit_cores)(World& w) = nullptr;
    bool (*hero_present)(World& w) = nullptr;
    bool (*paused)(World& w) = nullptr;
};
void score_counter_set_sight(const ScoreCounterSight& sight);

class objUIScoreCounter : public Instance {
    ZK_KIND_BODY(objUIScoreCounter)

  public:
    static constexpr int kStrikePoints = 700;
    static constexpr int kComboStep = 5;
    static constexpr int kComboHold = 200;   // frames
    static constexpr int kComboDecay = 3;    // frames a point
    static constexpr double kBelowHud = 23;  // px under the HUD's top edge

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
    void on_step() override;
    void on_room_start() override;
    void on_draw(Renderer& r) override;
    // A core was struck at (cx, cy), its centre.
    void report_strike(double cx, double cy);
    // The hero took a hit (the fatal one too).
    void report_hit();
    // The slots' values.
    int score() const;
    int bonus_value() const;
    int max_bonus_value() const;
    // The first three are slot numbers: their values are read with
    // variable_get, never from the dump.
    ZK_FIELDS(objUIScoreCounter, total_score, bonus, max_bonus, display_score, bonus_enabled,
              combo_frame, combo_decrease, last_x, last_y);

  private:
    void set_slot(int slot, int value);
};

// The rising "+n" of a combo strike.
class objUIScoreText : public Instance {
    ZK_KIND_BODY(objUIScoreText)
  public:
    static constexpr int kLife = 60;  // frames
    static constexpr int kCut = 16;   // frames an older text has left at most

    std::string caption;
    double animate = 0;  // 0..1, +0.02 a frame

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objUIScoreText, caption, animate);
};

}  // namespace zk
