#pragma once
// The assist page of the settings (reached from the Options page, on the
// right of its Back): the helps a player may take for a run and the
// comforts that soften the picture.
//
//   Game Speed      100 % down to 50 % in steps of 10 (the platform runs
//                   fewer frames a second; every frame is the same)
//   Extra Hits      none, +1, +2 over the mode's hit points
//   Invincible      nothing hurts the hero (the rising floor's crush still
//                   ends him: he cannot live inside the wall)
//   Landing Arc     his next arc drawn as a dotted line
//   Screen Shake    100 % down to 0 % in fifths (the picture only)
//   Fewer Flashes   full-view flashes, the hurt flash and lightning dimmed
//   Large Captions  the HUD's captions in the small font doubled
//
// A run takes the first four when it starts (state/assist.h) and is marked
// as assisted in its results, replay and splits; the leaderboard refuses it.
// Each button steps its value when chosen (Enter, a pad's A, a tap); every
// change is applied and saved with the preferences at once.
#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

// The value a button steps to next.
int assist_next_speed(int percent);  // 100, 90, ... 50, then 100
int assist_next_extra_hp(int hp);    // 0, 1, 2, then 0
int assist_next_shake(int tenths);   // 10, 8, 6, 4, 2, 0, then 10

class objSettingsAssist : public Instance {
    ZK_KIND_BODY(objSettingsAssist)
  public:
    static constexpr double kWindowWidth = 160;
    static constexpr double kButtonWidth = 144, kButtonHeight = 27, kButtonStep = 31;
    static constexpr double kBackWidth = 84, kBackHeight = 30;
    static constexpr int kOptions = 7;
    // Indices into the language table's text_assist.
    enum Text {
        kTextTitle = 0,
        kTextSpeed,
        kTextExtraHp,
        kTextInvincible,
        kTextArc,
        kTextShake,
        kTextFlashes,
        kTextLarge,
        kTextMark,
    };

    int button_speed = kNoone;
    int button_extra_hp = kNoone;
    int button_invincible = kNoone;
    int button_arc = kNoone;
    int button_shake = kNoone;
    int button_flashes = kNoone;
    int button_large = kNoone;
    int button_back = kNoone;
    int last_button = kNoone;

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objSettingsAssist>& k);
    void on_button_pressed(ButtonPressed& m);
    void assist_refresh_captions();
    double window_left() const;
    double window_top() const;
    double window_height() const;

    ZK_FIELDS(objSettingsAssist, button_speed, button_extra_hp, button_invincible, button_arc,
              button_shake, button_flashes, button_large, button_back, last_button);
};

// Opens the page at `depth` (the Options page's), the focus on its first
// button (not on phones).
InstanceId assist_page_open(World& w, int depth);

}  // namespace zk
