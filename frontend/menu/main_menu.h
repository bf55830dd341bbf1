#pragma once
// The main menu: the hub every menu screen comes back to. Three large
// buttons over the title backdrop, Story mode, Challenge mode and Settings,
// each replacing the menu with its screen at the menu's own depth. There is
// no back button: on phones the system back key reaches the backdrop's
// hidden one and leaves the game, elsewhere the back keys do nothing here.
// Screens open it through open_main_menu (frontend/menu/screens.h).
#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/menu/screens.h"
#include "frontend/widgets/button.h"

namespace zk {

class objMenu : public Instance {
    ZK_KIND_BODY(objMenu)
  public:
    // The window, px: 160 x 138 with its top-left at (cx - 80, cy - 78).
    static constexpr double kWidth = 160, kHeight = 138;
    static constexpr double kOffsetX = -80, kOffsetY = -78;
    static constexpr double kButtonWidth = 144, kButtonHeight = 38;
    static constexpr double kButtonLeft = 8, kButtonTop = 8, kButtonPitch = 42;
    // sprUIIngameIcons frames of the three buttons.
    static constexpr int kIconStoryMode = 10, kIconChallengeMode = 11, kIconSettings = 3;

    double draw_begin_x = 0, draw_begin_y = 0;  // the window's top-left, view px
    int button_story_mode = kNoone;
    int button_challenge_mode = kNoone;
    int button_settings = kNoone;
    int last_button = kNoone;

    static void describe(KindSetup<objMenu>& k);
    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    void on_button_pressed(ButtonPressed& m);

    // Moves the focus to the button of the screen the player came back
    // from (not on phones, which have no focus).
    void focus(MainMenuFocus f);
    ZK_FIELDS(objMenu, draw_begin_x, draw_begin_y, button_story_mode, button_challenge_mode,
              button_settings, last_button);
};

}  // namespace zk
