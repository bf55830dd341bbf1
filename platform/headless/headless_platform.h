#pragma once
// The headless platform: no window, no audio device; input comes from a
// script, the seed and the system language from the caller, files from a
// directory. Used by tests, zarkenly-sim and the tools.
#include <string>

#include "platform/headless/input_script.h"
#include "platform/platform.h"

namespace zk {

struct HeadlessConfig {
    int runtime_type = kRuntimeDesktop;
    std::string system_language = "en";
    uint64_t seed = 1;
    int display_width = 1920, display_height = 1080;
    std::string save_dir;  // empty: files live in memory only
    std::string datetime = "2026-01-01 12:00";
};

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(HeadlessConfig cfg) : cfg_(std::move(cfg)) {}

    InputScript& script() { return script_; }

    int runtime_type() const override { return cfg_.runtime_type; }
    std::string system_language() const override { return cfg_.system_language; }
    uint64_t random_seed() override { return cfg_.seed; }
    std::string local_datetime() override { return cfg_.datetime; }
    int display_width() const override { return cfg_.display_width; }
    int display_height() const override { return cfg_.display_height; }
    void set_screen_mode(int mode, int vw, int vh) override { screen_mode_ = mode; }
    int screen_mode() const { return screen_mode_; }
    InputFrame poll_input() override { return script_.frame(frame_++); }
    bool read_file(const std::string& name, std::vector<uint8_t>& out) override;
    bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::string save_dir() const override { return cfg_.save_dir; }
    // Makes the next writes fail (tests of the save path).
    void fail_writes(bool on) { fail_writes_ = on; }
    // The file calls behind writes into save_dir (tests fail single steps).
    void set_file_ops(FileOps* ops) { file_ops_ = ops; }
    int writes() const { return writes_; }  // successful file writes
    int commits() const { return commits_; }
    void commit_save_data() override { ++commits_; }
    const std::string& last_file_error() const { return last_file_error_; }
    uint64_t frames_polled() const { return frame_; }

  private:
    HeadlessConfig cfg_;
    InputScript script_;
    uint64_t frame_ = 0;
    int screen_mode_ = 0;
    bool fail_writes_ = false;
    FileOps* file_ops_ = nullptr;
    int writes_ = 0;
    int commits_ = 0;
    std::string last_file_error_;
    MemoryFiles memory_files_;
};

}  // namespace zk
