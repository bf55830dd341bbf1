#pragma once
// The story-mode screen: the three save slots, each with its delete button,
// Select Stage and Back.
//
//   objStoryMode               the screen; answers ButtonPressed for Select
//                              Stage and Back (the delete buttons tell it too,
//                              and it lets them be)
//   objStoryModeSaveButton     a slot: continues a used slot, or opens the mode
//                              choice for an empty one (it acts by itself)
//   objStoryModeDeleteButton   the slot's bin at its right end: held for 150
//                              frames it empties the slot and saves
//   objStoryModeDeleteEffect   the flash a deleted slot leaves
//
// The screens open one another through frontend/menu/screens.h.
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

// [SECTION] The screen

class objStoryMode : public Instance {
    ZK_KIND_BODY(objStoryMode)
  public:
    static constexpr double kWindowWidth = 192, kWindowHeight = 202;
    static constexpr double kSlotWidth = 176, kSlotHeight = 46;
    static constexpr double kSlotStep = 50;     // px from one slot's top to the next
    static constexpr double kDeleteWidth = 27;  // the bin over the slot's right end
    static constexpr double kStageWidth = 176, kStageHeight = 36;
    static constexpr double kBackWidth = 84, kBackHeight = 30;
    static constexpr int kSelectStageIcon = 4;  // sprUIIngameIcons

    std::vector<int> button_slot;    // the three slots, by index
    std::vector<int> button_delete;  // their delete buttons
    int button_select_stage = kNoone;
    int button_back = kNoone;
    int last_button = kNoone;
    int leaving = 0;  // 1 once Back or Select Stage was taken: the screen goes

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objStoryMode>& k);
    void on_button_pressed(ButtonPressed& m);
    // Puts the screen at `d` and its buttons above it (slots one layer up,
    // the delete buttons two).
    void set_depth(int d);

    // The window's top-left corner, view px.
    double window_left() const;
    double window_top() const;

    ZK_FIELDS(objStoryMode, button_slot, button_delete, button_select_stage, button_back,
              last_button, leaving);
};

// [SECTION] The slot

class objStoryModeSaveButton : public objCommonButton {
    ZK_KIND_BODY(objStoryModeSaveButton)
  public:
    static constexpr Colour kNormalColour{0, 255, 0};
    static constexpr Colour kPerfectColour{255, 255, 0};

    int index = 0;  // the slot
    double delete_width = objStoryMode::kDeleteWidth;

    void on_draw(Renderer& r) override;
    void button_draw_hover(Renderer& r) override;
    // Continues the slot, or (empty) swaps the screen for the mode choice.
    void button_action() override;
    bool used() const;

    ZK_FIELDS(objStoryModeSaveButton, index, delete_width);
};

// [SECTION] The delete button

class objStoryModeDeleteButton : public objCommonButton {
    ZK_KIND_BODY(objStoryModeDeleteButton)
  public:
    static constexpr int kHoldFrames = 150;  // a full hold: 2.5 s
    static constexpr int kTickFrames = 3;    // sndDeleting every 3 frames while held
    static constexpr double kPitchRise = 1.25;
    static constexpr double kFade = 0.8;  // delete_alpha kept per frame once let go

    int index = 0;
    double delete_width = objStoryMode::kSlotWidth;  // the slot's width
    int delete_is_holded = 0;
    double delete_alpha = 0;     // 0..1
    double delete_delta = 0;     // hold progress 0..1
    int delete_sound_delay = 0;  // frames

    void on_create() override;
    void on_end_step() override;
    void on_draw(Renderer& r) override;
    // The screen is told and lets it be: only holding deletes.
    bool slot_used() const;

    ZK_FIELDS(objStoryModeDeleteButton, index, delete_width, delete_is_holded, delete_alpha,
              delete_delta, delete_sound_delay);

  private:
    void show(bool on);
    void finish_hold();
};

// [SECTION] The delete flash

class objStoryModeDeleteEffect : public Instance {
    ZK_KIND_BODY(objStoryModeDeleteEffect)
  public:
    static constexpr double kFall = 0.05;  // per frame: gone after 20 frames

    double d = 1;

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    ZK_FIELDS(objStoryModeDeleteEffect, d);
};

// [SECTION] What the slots show

// The play time of a slot, h:mm:ss from tenths of a second; the hours take
// as many digits as they need ("100:00:00").
std::string story_slot_time_text(int tenths);
// "0 Death", "1 Death", "2 Deaths", ...
std::string story_slot_death_text(int deaths);
// Starts the slot's stored floor (its cutscene first where it has one).
void story_slot_start(Game& g, int slot);

}  // namespace zk
