#pragma once
// objAchievementToast: the desktop's own word that an achievement was
// unlocked, a small card with the achievement's icon and name that slides
// down from the top of the view, stays a while and slides back. Unlocks
// that come while one shows wait their turn in the same card. It lives on
// through room changes (the unlock may come with the door) and goes when
// its list is done. Drawn on the display layer, over everything.
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class Game;

class objAchievementToast : public Instance {
    ZK_KIND_BODY(objAchievementToast)
  public:
    static constexpr int kDepth = -1000;
    static constexpr int kSlide = 15;  // frames in and out
    static constexpr int kShow = 180;  // frames each achievement shows, slides included
    static constexpr double kWidth = 168, kHeight = 36;  // px
    static constexpr double kIcon = 24;                  // px, the icon's cell

    std::vector<int> queue;  // achievement numbers, the one showing first
    int time = 0;            // frames the first has shown

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override {}
    void on_draw_display(Renderer& r) override;
    // How far down the card is, 0 (hidden above the view) to 1.
    double drop() const;

    ZK_FIELDS(objAchievementToast, queue, time);
};

// Shows achievement n (1..15): a new card, or the next turn in the one
// showing.
void achievement_toast_show(Game& g, int n);

}  // namespace zk
