#pragma once
// Freezing play. One mechanism for both uses: the pause screen freezes every
// game element (pause_game_elements), and a kind may freeze single kinds
// (pause_add) — the hero freezes himself when he takes a boss's orb.
//
// The pause holder objPause keeps the list. A frozen entity keeps its state
// and is still drawn in the pose it had, but its begin step, step, timers,
// motion and contacts do not run: the holder makes the list active at the end
// of the step phase (so it is drawn) and inactive again once everything has
// been drawn. Entities created after the holder may run their end step
// while frozen; those that must not look for the holder themselves.
//
//   objUIPauseButton   the HUD's corner button (a back button: Backspace,
//                      and Escape on the desktop, press it; Enter too)
//   objUIPauseScreen   the dimmed view with Resume, Retry and Exit; a ground
//                      over the view so nothing under it can be pressed
#include <vector>

#include "core/game.h"
#include "core/messages.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

// [SECTION] The pause holder

class objPause : public Instance {
    ZK_KIND_BODY(objPause)
  public:
    // Drawn last of all, so every frozen entity has been drawn (room and
    // display layer) before the holder puts it back to sleep.
    static constexpr int kDepth = -2000000000;

    int instances = 0;          // how many are frozen
    std::vector<int> instance;  // their ids
    // 1: the game elements are gathered once more when the frame's drawing
    // is done (what was made later in the frame the pause began joins).
    int gather_game_elements = 0;
    // 1: at the end of this frame's drawing the pause screen goes and the
    // holder with it, so play goes on from the next frame as a whole frame.
    int release = 0;

    void on_create() override;
    void on_end_step() override;
    void on_draw(Renderer& r) override {}
    void on_draw_display(Renderer& r) override;
    void on_room_end() override;
    void on_destroy() override;
    // Makes every listed entity active (step, draw) or inactive (frozen).
    void wake_all();
    void freeze_all();

    ZK_FIELDS(objPause, instances, instance, gather_game_elements, release);
};

// Finds the holder (the first that exists) or makes one, then freezes every
// existing entity of `kind` (kinds built on it included) that it does not
// hold yet. With `at_once` false they are listed now and fall asleep when
// this frame's drawing is done, so the frame they are in runs to its end.
objPause* pause_add(World& w, const Kind* kind, bool at_once = true);
template <class T>
objPause* pause_add(World& w) {
    return pause_add(w, kind_of<T>());
}
// Removes every holder; each wakes what it froze.
void pause_cleanup(World& w);
// Freezes the game elements (frontend/pause/freeze_list.h) from the end of
// this frame: every element runs the frame the pause began in to its end,
// whatever its place in the creation order, and so the frames after the
// pause are the frames that would have followed.
objPause* pause_game_elements(World& w);
// True while a holder exists.
bool pause_holder_exists(const World& w);

// [SECTION] The pause button

class objUIPauseButton : public objButtonParent {
    ZK_KIND_BODY(objUIPauseButton)
  public:
    static constexpr int kIconFrame = 13;  // sprUIIngameIcons: the two bars

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_draw(Renderer& r) override;
    void on_room_end() override;
    static void describe(KindSetup<objUIPauseButton>& k);
    void on_play_ended(PlayEnded&) { enabled = 0; }
    // Opens the pause screen one depth above the button.
    void button_action() override;
    // Only Backspace (and Escape through it): the back letter is steering.
    bool answers_back_letter() const override { return false; }
};

// [SECTION] The pause screen

class objUIPauseScreen : public objGroundButton {
    ZK_KIND_BODY(objUIPauseScreen)
  public:
    static constexpr double kPanelWidth = 132, kPanelHeight = 138;
    static constexpr double kButtonWidth = 116, kButtonHeight = 38;
    static constexpr double kButtonStep = 42;  // px from one button's top to the next
    static constexpr double kGuideRise = 16;   // px above the bottom of the HUD area
    static constexpr int kMenuRoom = 3;        // the main menu's place in the room order
    static constexpr float kMusicGain = 0.2f;  // the HUD's music while the screen is open
    static constexpr float kMusicRampMs = 60;  // so the dip is no click

    int button_resume = kNoone, button_retry = kNoone, button_exit = kNoone;
    int last_button = kNoone;
    int left = 0;      // 1 once Retry or Exit was chosen: play ends with the room
    int resuming = 0;  // 1 once Resume was chosen: the screen goes after this frame

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objUIPauseScreen>& k);
    void on_button_pressed(ButtonPressed& m);
    // The panel's top-left corner, view px.
    double panel_left() const;
    double panel_top() const;

    ZK_FIELDS(objUIPauseScreen, button_resume, button_retry, button_exit, last_button, left,
              resuming);

  private:
    void resume();
    void leave(bool retry);
};

}  // namespace zk
