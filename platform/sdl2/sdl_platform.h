#pragma once
// The desktop platform on SDL2: one window, a renderer that scales the
// game's picture onto it, the keyboard, up to four pads, the mouse and touch
// points, one audio device fed from the game's frames, and a save folder
// under the player's XDG data directory.
//
// Events are read by pump_events(), once per pass of the main loop; every
// game frame then samples the state they left (poll_input), so catch-up
// frames after a stall all see the same, latest input.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/view_size.h"
#include "platform/platform.h"
#include "platform/sdl2/sdl_include.h"
#include "platform/shared/audio_fifo.h"
#include "platform/shared/audio_stretch.h"
#include "platform/shared/input_tracking.h"
#include "platform/shared/presentation.h"
#include "platform/shared/step_clock.h"

namespace zk {

struct SdlConfig {
    // Where save files live: empty means the XDG data directory's
    // "zarkenly" folder. Tests point it at a folder of their own.
    std::string save_dir;
    bool open_audio = true;
    bool vsync = true;
    // The window's factor before the game sets its screen mode (clamped to
    // what the display holds).
    int initial_window_factor = 2;
};

class SdlPlatform : public Platform {
  public:
    explicit SdlPlatform(SdlConfig cfg = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when SDL, the window or the renderer could not be made; the
    // reason is in error(). Nothing else works then.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    // Diagnostic lines (the debug log). Lines written before a sink is set
    // are kept and handed to it when it is.
    void set_log(std::function<void(const std::string&)> sink);

    // --- Platform
    int runtime_type() const override { return kRuntimeDesktop; }
    std::string system_language() const override;
    uint64_t random_seed() override;
    std::string local_datetime() override;
    std::string utc_date() override;
    int display_width() const override;
    int display_height() const override;
    void set_screen_mode(int mode, int view_width, int view_height) override;
    void present(const Image& display) override;
    // 0 the largest whole-number scale (the default), 1 fit, 2 stretch.
    void set_scaling(int mode) override;
    void set_vsync(bool on) override;
    void set_game_speed(int percent) override;
    void set_letterbox(const Image& left, const Image& right) override;
    // Plays the steps on every pad that can rumble, one game frame per
    // poll_input.
    void rumble_pads(std::span<const RumbleStep> steps) override;
    void queue_audio(const float* stereo, int frames) override;
    InputFrame poll_input() override;
    bool quit_requested() const override { return quit_; }
    bool read_file(const std::string& name, std::vector<uint8_t>& out) override;
    bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string save_dir() const override;
    FileState read_save_file(const std::string& name, std::vector<uint8_t>& out,
                             std::string& error) override;
    bool write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                         const SaveExtras& extras, std::string& error) override;
    bool save_file_exists(const std::string& name) override;
    bool rename_save_file(const std::string& from, const std::string& to,
                          std::string& error) override;
    // Another instance holds the save folder's lock: this one saves nothing.
    std::string saving_off_reason() const override;

    // --- desktop
    // Reads every waiting event into the input state.
    // The real-time loop: whole 1/60 s game frames on the clock whatever the
    // monitor's refresh rate, the latest picture shown, until the player
    // quits. `after_pass` runs once per pass (the debug log is flushed
    // there); `debug_stats` logs frames, presents and the sound queue each
    // second.
    void run(const GameFrameFn& game_frame, const std::function<void()>& after_pass,
             bool debug_stats);

    void pump_events();
    // Shows the bare view: scaled to the window by the whole-number rule and
    // centred, the rest black. The game hands this over until it composes a
    // display picture of its own (present()).
    void present_view(const Image& view);
    // True while presenting waits for the display's refresh; the main loop
    // sleeps between frames when it does not (no vsync, a hidden window).
    bool present_waits() const;
    // True when the window's contents were lost or it changed size, so the
    // last picture should be shown again even without a new frame.
    bool needs_redraw() const { return needs_redraw_; }
    // Shows or hides the mouse cursor over the window (the game hides it
    // after a while without movement).
    void set_cursor_visible(bool visible);
    bool audio_open() const { return audio_ != 0; }
    SDL_AudioDeviceID audio_device() const { return audio_; }
    const AudioFifo& audio_queue() const { return fifo_; }
    int screen_mode() const { return screen_mode_; }
    // Where the last picture went, in output pixels.
    const PictureRect& last_placement() const { return placement_; }
    int connected_pads() const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Output pixels of the window (more than its size on high-DPI screens).
    std::pair<int, int> output_size() const;

  private:
    void log(const std::string& line);
    void open_audio();
    void choose_save_dir(const std::string& wanted);
    bool ensure_texture(int w, int h);
    void show(const Image& picture, const PictureRect& r);
    void handle_window_event(const SDL_WindowEvent& e);
    void add_pad(int device_index);
    void remove_pad(SDL_JoystickID id);
    // Window points to display pixels, through the last placement.
    void window_to_display(double wx, double wy, float& dx, float& dy) const;
    void set_window_factor(int n, int view_w, int view_h);

    SdlConfig cfg_;
    std::string error_;
    std::function<void(const std::string&)> sink_;
    std::vector<std::string> early_log_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    int max_texture_w_ = 0, max_texture_h_ = 0;  // 0: no limit reported
    bool vsync_ = false;
    bool needs_redraw_ = false;
    bool warned_huge_ = false;
    double present_seconds_ = 0;  // recent average time a present took
    int screen_mode_ = -1;        // -1 until the game picks one
    int view_w_ = kViewWidth, view_h_ = kViewHeight;
    // The display the game lays its picture out for: the window it asked
    // for, or the whole display in full screen.
    int game_display_w_ = kViewWidth, game_display_h_ = kViewHeight;
    PictureRect placement_;
    PictureRect logged_placement_;
    PixelMapping mapping_;

    // Input.
    bool quit_ = false;
    bool background_ = false;  // the system sent the app to the background
    bool focus_lost_ = false;
    bool minimised_ = false;
    KeyTracker<SDL_NUM_SCANCODES> keys_;
    ButtonLatch<kKeyCodeCount> key_codes_;  // every key, for the player's bindings
    ButtonLatch<2> mouse_buttons_;          // left, right
    float mouse_x_ = 0, mouse_y_ = 0;       // display pixels
    TouchSlots touches_;
    bool warned_touches_ = false;
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        ButtonLatch<kPadButtonCount> buttons;
        PadFamily family = PadFamily::Standard;  // its button marks, for the guides
        std::vector<RumbleStep> rumble;          // the pattern playing, empty when none
        size_t rumble_step = 0;                  // the next step
        int rumble_left = 0;                     // game frames the current step still holds
    };
    void advance_rumble(Pad& p);
    int scaling_ = 0;
    // The letterbox bars' pictures and their textures (made when first drawn).
    struct Bar {
        Image picture;
        SDL_Texture* texture = nullptr;
    };
    std::array<Bar, 2> bars_{};
    void draw_bar(Bar& b, const SDL_Rect& dst);
    std::array<Pad, kMaxPads> pads_{};

    // Sound.
    SDL_AudioDeviceID audio_ = 0;
    AudioFifo fifo_;
    // The game-speed assist: the loop's steps and the sound stretched to it.
    int game_speed_ = StepClock::kSpeedMax;
    AudioStretch stretch_;

    // Save files: the folder (held with its lock file) or memory only.
    SaveFolder folder_;
};

}  // namespace zk
