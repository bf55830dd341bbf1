#pragma once
// The mode choice for a new game in an empty slot: Normal, Perfect (once 13F
// has been cleared at all) and Back.
//
//   objStoryModeSelect        the screen; `index` is the slot being started
//   objStoryModeSelectButton  a mode: its name over a divider, two lines
//                             telling what it is
#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

class objStoryModeSelect : public Instance {
    ZK_KIND_BODY(objStoryModeSelect)
  public:
    static constexpr double kWindowWidth = 216, kWindowHeight = 152;
    static constexpr double kModeWidth = 200, kModeHeight = 66;
    static constexpr double kModeStep = 70;  // px from one mode's top to the next
    static constexpr double kBackWidth = 84, kBackHeight = 30;

    int index = 0;  // the slot
    int button_normal = kNoone;
    int button_perfect = kNoone;
    int button_back = kNoone;
    int last_button = kNoone;
    int chosen = 0;  // 1 once a mode or Back was taken

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objStoryModeSelect>& k);
    void on_button_pressed(ButtonPressed& m);
    void set_depth(int d);

    double window_left() const;
    double window_top() const;

    ZK_FIELDS(objStoryModeSelect, index, button_normal, button_perfect, button_back, last_button,
              chosen);

  private:
    void start_new_game(int mode);
};

class objStoryModeSelectButton : public objCommonButton {
    ZK_KIND_BODY(objStoryModeSelectButton)
  public:
    static constexpr double kDividerY = 26, kLabelY = 15, kTextY = 44;  // px below the top
    static constexpr double kDividerInset = 16;  // the divider is the width less this

    int mode = 0;  // 0 Normal, 1 Perfect

  protected:
    void draw_content(Renderer& r) override;

  public:
    ZK_FIELDS(objStoryModeSelectButton, mode);
};

// The mode choice for `slot` at `depth`, focus on Normal (not on phones).
InstanceId open_mode_choice(World& w, int depth, int slot);

// True when Perfect mode may be chosen: 13F has been cleared at least once.
bool story_perfect_unlocked(const Globals& g);

}  // namespace zk
