#pragma once
// The browser platform: the game compiled to WebAssembly, on a page of its
// own (platform/web/shell.html). The page's script forwards keys, touches,
// the mouse, its size and its visibility here as they happen; the game's
// frame samples them once per frame as the desktop does. The picture goes to
// a canvas the size of the view, which the page scales by whole pixels with
// bars around it; the sound goes through a queue the page's audio callback
// drains; saves live in the browser's persistent storage, mounted at
// kSaveMount and flushed after every save.
//
// Nothing here runs outside a browser build (__EMSCRIPTEN__), but the parts
// that are plain arithmetic (the key table, the pad table, the touch
// tracking, where the picture goes) are shared with the desktop's and tested
// there.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/shared/audio_fifo.h"
#include "platform/shared/audio_stretch.h"
#include "platform/shared/input_tracking.h"
#include "platform/shared/presentation.h"
#include "platform/shared/step_clock.h"

namespace zk {

// Where the page's persistent storage is mounted in the file system.
inline constexpr const char* kSaveMount = "/save";

// The page's key codes for the game's keys (KeyboardEvent.code), in the
// order of Key; the page sends the index.
inline constexpr std::array<const char*, kKeyCount> kWebKeyCodes = {
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Enter",    "KeyZ", "KeyX",
    "Backspace", "Escape",     "F1",      "F2",        "F3",       "F4",   "F5",
    "F6",        "F7",         "F8",      "F9",        "ShiftLeft"};
// A key added to Key needs its code here (and in index.html's list).
static_assert(kWebKeyCodes.back() != nullptr);

// The browser's standard gamepad layout, button by button, as the game's
// pad buttons (-1: not one the game reads).
inline constexpr std::array<int, 17> kWebPadButtons = {
    int(PadButton::A),       int(PadButton::B),         int(PadButton::X),
    int(PadButton::Y),       int(PadButton::LB),        int(PadButton::RB),
    int(PadButton::LT),      int(PadButton::RT),        int(PadButton::Back),
    int(PadButton::Start),   int(PadButton::LeftStick), int(PadButton::RightStick),
    int(PadButton::DpUp),    int(PadButton::DpDown),    int(PadButton::DpLeft),
    int(PadButton::DpRight), int(PadButton::Guide)};

struct WebConfig {
    int runtime_type = kRuntimeDesktop;
    std::string system_language = "en";
    uint64_t seed = 0;  // 0: from the clock
    // Lockstep: the page's test driver runs frames itself (zk_web_step), and
    // nothing runs in real time.
    bool lockstep = false;
};

class WebPlatform : public Platform {
  public:
    explicit WebPlatform(WebConfig cfg);

    void set_log(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
    const WebConfig& config() const { return cfg_; }

    int runtime_type() const override { return cfg_.runtime_type; }
    std::string system_language() const override { return cfg_.system_language; }
    uint64_t random_seed() override;
    std::string local_datetime() override;
    int display_width() const override { return display_w_; }
    int display_height() const override { return display_h_; }
    SafeArea safe_area() const override { return safe_; }
    void queue_audio(const float* stereo, int frames) override;
    void set_game_speed(int percent) override {
        clock_.set_speed(percent);
        stretch_.set_speed(clock_.speed());
    }
    InputFrame poll_input() override;
    bool read_file(const std::string& name, std::vector<uint8_t>& out) override;
    bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string save_dir() const override { return folder_.dir(); }
    FileState read_save_file(const std::string& name, std::vector<uint8_t>& out,
                             std::string& error) override;
    bool write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                         const SaveExtras& extras, std::string& error) override;
    bool save_file_exists(const std::string& name) override { return folder_.exists(name); }
    bool rename_save_file(const std::string& from, const std::string& to,
                          std::string& error) override;
    std::string saving_off_reason() const override { return folder_.saving_off_reason(); }
    void commit_save_data() override;

    // --- from the page, as events happen (page pixels times the device
    // pixel ratio: output pixels)
    void page_resized(int w, int h, const SafeArea& insets);
    void key(int index, bool down);
    void touch(int id, double x, double y, int phase);      // phase 0 down, 1 move, 2 up
    void mouse(double x, double y, int button, int phase);  // phase 0 down, 1 move, 2 up
    void focus_lost();
    void set_hidden(bool hidden) { hidden_ = hidden; }
    // The page's audio callback takes `frames` stereo frames.
    void pull_audio(float* out, int frames) { fifo_.pop(out, frames); }

    // --- the loop: the page calls tick() once per animation frame with the
    // time in seconds; it runs the frames due and shows the newest picture.
    void set_game(GameFrameFn frame, std::function<void()> after_pass);
    void tick(double now_seconds);
    // Lockstep: exactly n frames, then the picture is shown.
    void run_frames(int n);
    const Image* last_picture() const { return picture_; }
    const PictureRect& placement() const { return placement_; }
    // The inverse of the pointer mapping: display pixels to output pixels.
    double display_to_output_x(double dx) const {
        return mapping_.scale_x != 0 ? dx / mapping_.scale_x + mapping_.origin_x : dx;
    }
    double display_to_output_y(double dy) const {
        return mapping_.scale_y != 0 ? dy / mapping_.scale_y + mapping_.origin_y : dy;
    }

  private:
    void log(const std::string& line);
    void show(const Image& view);
    void to_display(double ox, double oy, float& dx, float& dy) const;

    WebConfig cfg_;
    std::function<void(const std::string&)> sink_;
    std::vector<std::string> early_log_;
    GameFrameFn frame_;
    std::function<void()> after_pass_;
    StepClock clock_;
    double last_tick_ = -1;

    int output_w_ = 288, output_h_ = 360;    // the page, output pixels
    int display_w_ = 288, display_h_ = 360;  // what the game fits its view into
    SafeArea safe_;
    PictureRect placement_;
    PixelMapping mapping_;
    const Image* picture_ = nullptr;
    bool hidden_ = false;

    KeyTracker<kKeyCount> keys_;
    ButtonLatch<2> mouse_buttons_;
    float mouse_x_ = 0, mouse_y_ = 0;
    TouchSlots touches_;
    int mouse_finger_ = -1;  // the touch that moves the mouse, -1 none
    AudioFifo fifo_;
    AudioStretch stretch_;  // the game-speed assist's longer frames
    SaveFolder folder_;
};

}  // namespace zk
