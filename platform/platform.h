#pragma once
// The one seam between the game and the operating system. The desktop build
// implements it with SDL2 (platform/sdl2/), tests and tools with the headless
// platform (platform/headless/). Nothing else in the game talks to the OS.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/render/image.h"

namespace zk {

// The platform kinds the game tells apart.
enum RuntimeType : int { kRuntimeOther = 0, kRuntimePhone = 2, kRuntimeDesktop = 3, kRuntimeSwitch = 4 };

struct SafeArea {
    int left = 0, right = 0, top = 0, bottom = 0;  // display pixels
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual int runtime_type() const = 0;
    // The operating system's language code ("en", "ko", "ja", ...).
    virtual std::string system_language() const = 0;
    // A seed for the game's random generator (the clock on real platforms).
    virtual uint64_t random_seed() = 0;
    // Local date and time as "YYYY-MM-DD HH:MM" (for the score table).
    virtual std::string local_datetime() = 0;

    // --- display
    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
    virtual SafeArea safe_area() const { return {}; }
    // 0 full screen, n >= 1 a window of n times the view size.
    virtual void set_screen_mode(int mode, int view_width, int view_height) {}
    // Shows the finished display picture (the view scaled, plus bars).
    virtual void present(const Image& display) {}

    // --- sound: every game frame hands over exactly 1/60 s of mixed stereo
    // samples (44100 Hz, interleaved float); the platform queues them for the
    // device. Queuing by game frame keeps the game's sound state (what is
    // still playing) a function of the frames run, as everything else is.
    virtual void queue_audio(const float* stereo, int frames) {}

    // --- input: the record for the next frame
    virtual InputFrame poll_input() = 0;
    virtual bool quit_requested() const { return false; }

    // --- per-user file storage; writes replace the whole file atomically
    virtual bool read_file(const std::string& name, std::vector<uint8_t>& out) = 0;
    virtual bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    virtual std::string save_dir() const = 0;
};

// Writes `bytes` to `path` through a temporary file in the same directory,
// flushed to disk and renamed over the old file, so a crash or a full disk
// never leaves a damaged or empty file. On failure the old file is untouched
// and false is returned with the reason in `error`.
bool write_file_atomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out);

}  // namespace zk
