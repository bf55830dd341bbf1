#pragma once
// The settings screen and its two further pages.
//
//   objSettings         the column of option buttons (music, language,
//                       tutorial and the platform's own: achievements on
//                       phones, screen size on the desktop, rotation on the
//                       Switch), Back under the window with Options on its
//                       left and Credits on its right
//   objSettingsOptions  the preferences kept beside the configuration: how
//                       the picture is scaled (desktop) and rumble
//   objSettingsCredits  who made the game and the fonts' licences
//
// Every change is applied at once and written straight away: the four
// settings to config0.dat, the preferences to their own file. The screens
// open one another (and the main menu) through frontend/menu/screens.h.
#include <string>

#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

// Where the settings screen puts the focus when it is opened (not on phones,
// which have no focus).
enum class SettingsFocus { First, Tutorial, Options, Credits };
InstanceId settings_open(World& w, int depth, SettingsFocus focus);

// The next screen size the settings cycle to: mode + 1, or full screen (0)
// past the largest window that fits a display `display_height` px tall
// (floor((height - 48) / 360)).
int settings_next_screen_mode(int mode, int display_height);
// The largest window factor the settings offer on that display (0: none).
int settings_largest_screen_mode(int display_height);

// Opens the Options page at `depth`, the focus on its Assist button (coming
// back from the assist page).
InstanceId settings_options_return_from_assist(World& w, int depth);

// [SECTION] objSettings

class objSettings : public Instance {
    ZK_KIND_BODY(objSettings)
  public:
    static constexpr double kWindowWidth = 160;
    static constexpr double kButtonWidth = 144, kButtonHeight = 38, kButtonStep = 42;
    static constexpr double kBackWidth = 84, kBackHeight = 30;
    static constexpr double kSideWidth = 64, kSideGap = 2;  // Options and Credits beside Back
    static constexpr double kGuideRise = 16;                // px above the bottom margin
    static constexpr int kIconLanguage = 5, kIconTutorial = 6, kIconAchievements = 7;
    static constexpr int kIconMusicOn = 8, kIconMusicOff = 9, kIconScreen = 12;

    int button_music = kNoone;
    int button_language = kNoone;
    int button_tutorial = kNoone;
    int button_achievements = kNoone;  // phones and tablets
    int button_fullscreen = kNoone;    // desktop
    int button_orientation = kNoone;   // the Switch
    int button_back = kNoone;
    int button_options = kNoone;
    int button_credits = kNoone;
    int last_button = kNoone;
    int buttons = 0;  // option buttons in the column (k)

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objSettings>& k);
    void on_button_pressed(ButtonPressed& m);

    // Every caption from the settings, and the music icon.
    void settings_refresh_captions();
    // The window's top-left corner and height, view px.
    double window_left() const;
    double window_top() const;
    double window_height() const;

    ZK_FIELDS(objSettings, button_music, button_language, button_tutorial, button_achievements,
              button_fullscreen, button_orientation, button_back, button_options, button_credits,
              last_button, buttons);

  private:
    void leave_to_main_menu();
};

// [SECTION] objSettingsOptions

class objSettingsOptions : public Instance {
    ZK_KIND_BODY(objSettingsOptions)
  public:
    int button_scaling = kNoone;  // desktop
    int button_vsync = kNoone;    // desktop
    int button_rumble = kNoone;   // not on phones
    int button_assist = kNoone;   // on the right of Back: the assist page
    int button_music_volume = kNoone;
    int button_effects_volume = kNoone;
    int button_back = kNoone;
    int button_controls = kNoone;  // beside Back: the controls page (not on phones)
    int last_button = kNoone;
    int buttons = 0;

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objSettingsOptions>& k);
    void on_button_pressed(ButtonPressed& m);
    void options_refresh_captions();
    double window_left() const;
    double window_top() const;
    double window_height() const;

    ZK_FIELDS(objSettingsOptions, button_scaling, button_vsync, button_rumble, button_music_volume,
              button_effects_volume, button_back, last_button, buttons, button_controls);
};

// Opens the Options page at `depth`, the focus on its Controls button when
// coming back from the controls page.
InstanceId settings_options_open(World& w, int depth, bool focus_controls);

// [SECTION] objSettingsCredits

class objSettingsCredits : public Instance {
    ZK_KIND_BODY(objSettingsCredits)
  public:
    static constexpr double kLineHeight = 14;
    static constexpr double kSectionGap = 8;  // px before the font sections
    int button_back = kNoone;
    int last_button = kNoone;

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objSettingsCredits>& k);
    void on_button_pressed(ButtonPressed& m);
    double window_width() const;
    double window_height() const;
    double window_left() const;
    double window_top() const;

    ZK_FIELDS(objSettingsCredits, button_back, last_button);
};

}  // namespace zk
