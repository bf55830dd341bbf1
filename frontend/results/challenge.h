#pragma once
// [SECTION] The Challenge's result
// objGameOverChallenge ends a Challenge run (the hero fell, or the ending
// after the last boss): it takes the score counter's score, adds the best
// combo's bonus (its square) and 2000 for every door taken, enters the total
// into the local table of the ten best with the date, saves the profile and
// posts it to the leaderboard. Its rows are then counted up one after
// another with a tick; a confirm press ends a wait or a count, and once all
// is shown (and 40 frames more) it brings up Retry and Exit.
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "state/globals.h"

namespace zk {

class objGameOverChallenge : public Instance {
    ZK_KIND_BODY(objGameOverChallenge)
  public:
    static constexpr int kRows = 3;
    static constexpr int kDelay = 30;        // frames each row waits
    static constexpr int kIgnoreInput = 40;  // frames after the last row
    static constexpr int kDoorBonus = 2000;
    // The left Shift key's guide lines: px above and below the view's centre,
    // px long (the rows' width).
    static constexpr double kGuideLineOffset = 50, kGuideLineLength = 160;

    std::vector<int> total = std::vector<int>(kRows, 0);  // score, max combo bonus, floor bonus
    std::vector<int> display = std::vector<int>(kRows, 0);
    std::vector<int> delay = std::vector<int>(kRows, kDelay);
    int ignore_input = kIgnoreInput;
    int is_beeping = 0;
    double draw_x = 0;  // view px, half the view's width

    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    // The first row not yet shown in full, kRows when all are.
    int current_row() const;
    // A confirm press (its keys are read in the step).
    void confirm();
    int result() const { return total[0] + total[1] + total[2]; }
    ZK_FIELDS(objGameOverChallenge, total, display, delay, ignore_input, is_beeping, draw_x);

  private:
    void set_beep(bool on);
};

// Enters a result into the local table (best first, at most ten; an equal
// score goes after the older entries). True when it was kept.
bool local_scores_insert(Globals& g, int score, double date);

// The platform's "YYYY-MM-DD HH:MM" as an OLE Automation date (days since
// 1899-12-30, the time of day as the fraction); 0 for a text it cannot read.
double ole_date_from_local(const std::string& text);

}  // namespace zk
