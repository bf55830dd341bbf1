#pragma once
// The menu room's title screen and what stands behind every menu screen:
//
//   objTitleBackground  the witch's castle at night, rising out of black
//                       into place, clouds drifting, loose stones bobbing,
//                       lights flickering (depth 1000, behind everything);
//                       on phones it also holds the hidden back button that
//                       quits the game, which answers the system back key
//                       only while no screen has a back button of its own
//   objTitleOverlay     darkens the backdrop and shifts it toward blue for
//                       the menu screens, starts the menu music 30 frames
//                       after it is made, then brings up the screen it was
//                       asked for
//   objTitle            the title picture, the start prompt, the credit
//                       line and the version; start hands over to the
//                       overlay with the main menu
//
// rmMenu's set-up (menu_room.cpp) picks the screen from
// global.last_menu_state.
#include <string>

#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

// [SECTION] The backdrop

class objTitleBackground : public Instance {
    ZK_KIND_BODY(objTitleBackground)
  public:
    static constexpr int kDepth = 1000;
    static constexpr double kIntroStep = 0.0125;  // animate a frame: 80 frames
    static constexpr double kDeltaStep = 0.008;   // delta a frame: a 250-frame cycle
    static constexpr double kScrollStep = 0.125;  // px a frame the clouds drift
    static constexpr double kCloudWidth = 320;    // px, one tile of the clouds
    static constexpr double kPushDistance = 120;  // px the scene rises into place

    double animate = 0;        // 0..1
    double delta = 0;          // 0..2, wraps
    double scroll = 0;         // 0..320 px, wraps
    int exit_button = kNoone;  // phones: the hidden back button that quits

    static void describe(KindSetup<objTitleBackground>& k);
    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    void on_button_pressed(ButtonPressed& m);

    // The scene's offset below its place, px: 120 until animate 0.3, then
    // easing to 0 at 1.
    double push() const;
    ZK_FIELDS(objTitleBackground, animate, delta, scroll, exit_button);
};

// [SECTION] The overlay

class objTitleOverlay : public Instance {
    ZK_KIND_BODY(objTitleOverlay)
  public:
    static constexpr double kAlphaStep = 0.05;  // 20 frames to full
    static constexpr int kMusicDelay = 30;      // frames to the music and the screen
    static constexpr int kMusicPriority = 100;
    // The screen the overlay brings up once the music starts.
    static constexpr int kNextNone = 0, kNextMainMenu = 1;

    double alpha = 0;  // 0..1
    int next_object = kNextNone;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objTitleOverlay, alpha, next_object);
};

// [SECTION] The title

class objTitle : public Instance {
    ZK_KIND_BODY(objTitle)
  public:
    static constexpr double kIntroStep = 0.0125;  // 80 frames to 1
    static constexpr double kCloseStep = 0.08;    // 13 frames to go
    static constexpr int kBlinkFrames = 40;       // the prompt: 20 on, 20 off
    static constexpr double kRise = 72;           // px the picture rises into place
    static constexpr const char* kVersion = "1.0.5";
    static constexpr Colour kPromptColour{0, 255, 0};
    static constexpr Colour kVersionColour{128, 128, 128};

    double animate = 0;  // 0..1 (2 while closing)
    int frame = 0;       // blink counter, 0..39
    int closing = 0;
    double close_delta = 0;  // 0..1

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    // True in a frame whose input starts the game from the title (the
    // intro and the closing aside).
    bool start_pressed();
    // The prompt in the platform's wording.
    std::string prompt_text();
    ZK_FIELDS(objTitle, animate, frame, closing, close_delta);
};

}  // namespace zk
