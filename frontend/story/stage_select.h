#pragma once
// Stage select: every floor cleared so far, the extra stages earned by
// perfect clears and the secret floor once found, in rows of five, each
// playable without a save slot. Left with Back for the story-mode screen.
#include <vector>

#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

class objStoryModeStageSelect : public Instance {
    ZK_KIND_BODY(objStoryModeStageSelect)
  public:
    static constexpr int kColumns = 5;
    static constexpr double kWindowWidth = 222, kWindowStartHeight = 12;
    static constexpr double kRowHeight = 34, kColumnWidth = 42;
    static constexpr double kStageWidth = 38, kStageHeight = 30;
    static constexpr double kBackWidth = 84, kBackHeight = 30, kBackGap = 6;
    static constexpr Colour kDisabledTint{64, 64, 64};

    int cell_x = 0, cell_y = 0;  // where the next entry goes
    std::vector<int> buttons;    // the stage buttons in the order added
    std::vector<int> stage_ids;  // the floor id of each, same order
    int button_back = kNoone;
    double draw_left = 0;     // view px
    double draw_begin_y = 0;  // view px, the window's top
    double draw_height = kWindowStartHeight;
    int last_button = kNoone;
    int chosen = 0;  // 1 once a stage or Back was taken

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objStoryModeStageSelect>& k);
    void on_button_pressed(ButtonPressed& m);
    void set_depth(int d);

    // Adds one entry in the next cell; a new row grows the window by one row
    // and moves it up by half a row so the grid stays centred.
    void stage_select_add(int stage_id, bool enabled);
    // The entry showing `stage_id`, kNoone when none does.
    int button_of_stage(int stage_id) const;

    ZK_FIELDS(objStoryModeStageSelect, cell_x, cell_y, buttons, stage_ids, button_back, draw_left,
              draw_begin_y, draw_height, last_button, chosen);

  private:
    void link_neighbours();
};

}  // namespace zk
