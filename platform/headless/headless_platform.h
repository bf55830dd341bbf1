#pragma once
// The headless platform: no window, no audio device; input comes from a
// script, the seed and the system language from the caller, files from a
// directory. Used by tests, zarkenly-sim and the tools.
#include <string>
#include <vector>

#include "platform/headless/input_script.h"
#include "platform/platform.h"
#include "platform/shared/step_clock.h"

namespace zk {

struct HeadlessConfig {
    int runtime_type = kRuntimeDesktop;
    std::string system_language = "en";
    uint64_t seed = 1;
    int display_width = 1920, display_height = 1080;
    std::string save_dir;  // empty: files live in memory only
    std::string datetime = "2026-01-01 12:00";
    std::string utc_date = "2026-01-01";  // "YYYY-MM-DD"
    // The console's controller slots by what each one is (rumble).
    std::vector<std::string> console_controllers = {"Handheld"};
};

class HeadlessPlatform : public Platform {
  public:
    // Takes the save folder's lock when there is a folder (SaveFolder).
    explicit HeadlessPlatform(HeadlessConfig cfg);

    InputScript& script() { return script_; }

    int runtime_type() const override { return cfg_.runtime_type; }
    std::string system_language() const override { return cfg_.system_language; }
    uint64_t random_seed() override { return cfg_.seed; }
    std::string local_datetime() override { return cfg_.datetime; }
    std::string utc_date() override { return cfg_.utc_date; }
    int display_width() const override { return cfg_.display_width; }
    int display_height() const override { return cfg_.display_height; }
    void set_screen_mode(int mode, int vw, int vh) override { screen_mode_ = mode; }
    int screen_mode() const { return screen_mode_; }
    void set_scaling(int mode) override { scaling_ = mode; }
    void set_letterbox(const Image& left, const Image& right) override {
        letterbox_left_ = left;
        letterbox_right_ = right;
    }
    const Image& letterbox_left() const { return letterbox_left_; }
    const Image& letterbox_right() const { return letterbox_right_; }
    int scaling() const { return scaling_; }
    void set_vsync(bool on) override { vsync_ = on; }
    bool vsync() const { return vsync_; }
    SafeArea safe_area() const override { return safe_area_; }
    void set_safe_area(const SafeArea& s) { safe_area_ = s; }
    // The Switch docked or in the hands (tests dock it).
    bool handheld() const override { return handheld_; }
    void set_handheld(bool on) { handheld_ = on; }
    void set_cursor_visible(bool visible) override { cursor_visible_ = visible; }
    bool cursor_visible() const { return cursor_visible_; }
    // Every rumble pattern the game played, with the frame the platform had
    // polled when it was asked for.
    struct RumbleCall {
        uint64_t frame = 0;
        std::vector<RumbleStep> steps;
    };
    void rumble_pads(std::span<const RumbleStep> steps) override {
        rumble_calls_.push_back({frame_, {steps.begin(), steps.end()}});
    }
    const std::vector<RumbleCall>& rumble_calls() const { return rumble_calls_; }
    // The console's motors as the rumble emitters drove them, frame by frame.
    struct VibrationCall {
        uint64_t frame = 0;
        int slot = 0, motor = 0;
        VibrationValue value;
    };
    int vibration_slots() const override {
        return cfg_.runtime_type == kRuntimeSwitch ? int(cfg_.console_controllers.size()) : 0;
    }
    std::string controller_description(int slot) const override {
        return slot >= 0 && slot < vibration_slots() ? cfg_.console_controllers[size_t(slot)]
                                                     : std::string();
    }
    void vibration_send(int slot, int motor, const VibrationValue& v) override {
        vibration_calls_.push_back({frame_, slot, motor, v});
    }
    const std::vector<VibrationCall>& vibration_calls() const { return vibration_calls_; }
    InputFrame poll_input() override { return script_.frame(frame_++); }
    // The game-speed assist, on the same step clock as the desktop's.
    void set_game_speed(int percent) override { clock_.set_speed(percent); }
    int game_speed() const { return clock_.speed(); }
    // Plays `seconds` of simulated real time as the desktop loop would, the
    // display refreshing 60 times a second: each refresh runs the frames
    // the step clock owes. Returns the game frames run.
    int run_real_time(double seconds, const GameFrameFn& game_frame) {
        int frames = 0;
        const int refreshes = int(seconds * 60 + 0.5);
        for (int i = 0; i < refreshes; ++i) {
            const int steps = clock_.advance(StepClock::kStep);
            for (int s = 0; s < steps; ++s)
                step(game_frame);
            frames += steps;
        }
        return frames;
    }
    void request_quit() override { quit_ = true; }
    bool quit_requested() const override { return quit_; }
    bool read_file(const std::string& name, std::vector<uint8_t>& out) override;
    bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string save_dir() const override { return cfg_.save_dir; }
    FileState read_save_file(const std::string& name, std::vector<uint8_t>& out,
                             std::string& error) override;
    bool write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                         const SaveExtras& extras, std::string& error) override;
    bool save_file_exists(const std::string& name) override { return folder_.exists(name); }
    bool rename_save_file(const std::string& from, const std::string& to,
                          std::string& error) override;
    std::string saving_off_reason() const override { return folder_.saving_off_reason(); }
    // Makes the next writes fail (tests of the save path).
    void fail_writes(bool on) { fail_writes_ = on; }
    // The file calls behind reads and writes in save_dir (tests fail single
    // steps).
    void set_file_ops(FileOps* ops) { folder_.set_file_ops(ops); }
    int writes() const { return writes_; }  // successful save-file writes
    int commits() const { return commits_; }
    void commit_save_data() override { ++commits_; }
    // Every file error of the run, oldest first; nothing is dropped.
    const std::vector<std::string>& file_errors() const { return file_errors_; }
    // The newest of them ("" when there is none).
    const std::string& last_file_error() const {
        static const std::string none;
        return file_errors_.empty() ? none : file_errors_.back();
    }
    // What opening the save folder noted (its lock, left-overs removed).
    const std::vector<std::string>& folder_notes() const { return folder_notes_; }
    uint64_t frames_polled() const { return frame_; }

  private:
    HeadlessConfig cfg_;
    InputScript script_;
    uint64_t frame_ = 0;
    StepClock clock_;
    int screen_mode_ = 0;
    int scaling_ = 0;
    bool vsync_ = true;
    Image letterbox_left_, letterbox_right_;
    SafeArea safe_area_;
    bool handheld_ = true;
    bool cursor_visible_ = true;
    std::vector<RumbleCall> rumble_calls_;
    std::vector<VibrationCall> vibration_calls_;
    bool fail_writes_ = false;
    bool quit_ = false;  // the game asked to end
    int writes_ = 0;
    int commits_ = 0;
    std::vector<std::string> file_errors_;
    std::vector<std::string> folder_notes_;
    SaveFolder folder_;
};

}  // namespace zk
