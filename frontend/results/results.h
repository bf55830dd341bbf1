#pragma once
// How a game ends and what the hero is told in play, drawn over the view:
//
//   objStageClear     a floor cleared: its picture (perfect or not) in a white
//                     flash; 260 frames later the next story floor, or the menu
//   objGameOverPopup  Retry and Exit over the dimmed view, after a Normal-mode
//                     game over or the Challenge's result
//   objLifeUp         the rising "Life Up!" of a hit point won back
//
// The Normal and Perfect game overs themselves are play's (play/results).
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

class objStageClear : public Instance {
    ZK_KIND_BODY(objStageClear)
  public:
    static constexpr int kDelay = 260;  // frames before what comes next
    static constexpr int kMenuRoom = 3;

    int clear_status = 0;  // 1 or 2, what stage_clear() recorded
    double animate = 0;    // 0..1, +0.02 a frame

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objStageClear, clear_status, animate);
};

class objGameOverPopup : public Instance {
    ZK_KIND_BODY(objGameOverPopup)
  public:
    static constexpr double kWidth = 132, kHeight = 96;  // px, the panel
    static constexpr double kButtonWidth = 116, kButtonHeight = 38;
    static constexpr int kMenuRoom = 3;

    // The panel, view px: its centre and top-left corner.
    double draw_x = 0, draw_y = 0, draw_width = kWidth, draw_height = kHeight;
    double draw_begin_x = 0, draw_begin_y = 0;
    int button_retry = kNoone, button_exit = kNoone;
    int last_button = kNoone;
    int show_ground = 1;

    static void describe(KindSetup<objGameOverPopup>& k);
    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    void on_button_pressed(ButtonPressed& m);
    ZK_FIELDS(objGameOverPopup, draw_x, draw_y, draw_width, draw_height, draw_begin_x, draw_begin_y,
              button_retry, button_exit, last_button, show_ground);
};

class objLifeUp : public Instance {
    ZK_KIND_BODY(objLifeUp)
  public:
    static constexpr int kLife = 60;  // frames
    static constexpr double kRise = 0.25;

    double animate = 0;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objLifeUp, animate);
};

}  // namespace zk
