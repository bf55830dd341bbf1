#pragma once
// The controls page of the settings (reached from the Options page): every
// job of the game's keys in a row, its key on the keyboard and its button on
// a pad beside it. Choosing a cell waits for the next key (or button) and
// gives it that job; Reset puts every binding back. Changes are saved with
// the preferences at once and take effect from the next frame
// (core/input/key_bindings.h).
//
// A change that would leave the player no way to steer, confirm or go back
// is refused with a line saying why (persistence/input_bindings.h). While a
// cell waits, the other buttons rest; Escape, a click or a tap, or five
// seconds without a press give up waiting.
#include <vector>

#include "core/game.h"
#include "core/input/pad_labels.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"
#include "persistence/input_bindings.h"

namespace zk {

class objSettingsControls : public Instance {
    ZK_KIND_BODY(objSettingsControls)
  public:
    static constexpr double kWindowWidth = 272;
    static constexpr double kRowStep = 24, kCellWidth = 78, kCellHeight = 22;
    static constexpr double kHeaderHeight = 18, kMessageHeight = 18;
    static constexpr int kWaitFrames = 300;     // a cell gives up waiting after 5 s
    static constexpr int kMessageFrames = 240;  // a refusal stays 4 s
    // Waiting for a key: nothing yet, everything let go first, then the
    // press, then everything let go again before the buttons wake.
    static constexpr int kIdle = 0, kWaitRelease = 1, kWaitPress = 2, kSettle = 3;

    std::vector<int> button_keys;  // the keyboard column's cells, by job
    std::vector<int> button_pads;  // the pad column's
    int button_reset = kNoone;
    int button_back = kNoone;
    int last_button = kNoone;
    int capture_state = kIdle;
    int capture_action = -1;
    int capture_pad = 0;  // 1: the pad column's cell waits
    int capture_timer = 0;
    int capture_cell = kNoone;  // the cell that waits, focused again after
    int message = -1;           // index of the line shown under the rows (texts), -1 none
    int message_timer = 0;

    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    void on_draw_display(Renderer& r) override;
    static void describe(KindSetup<objSettingsControls>& k);
    void on_button_pressed(ButtonPressed& m);

    void controls_refresh_captions();
    double window_left() const;
    double window_top() const;
    double window_height() const;
    // The device whose marks the pad column shows.
    PadFamily pad_family() const;

    ZK_FIELDS(objSettingsControls, button_keys, button_pads, button_reset, button_back, last_button,
              capture_state, capture_action, capture_pad, capture_timer, capture_cell, message,
              message_timer);

  private:
    void capture_begin(int action, bool pad, int cell);
    void capture_end();
    void capture_step();
    void set_buttons_enabled(bool on);
    void refuse(BindRefusal why);
};

// Opens the page at `depth` (the Options page's Controls button).
InstanceId controls_page_open(World& w, int depth);

}  // namespace zk
