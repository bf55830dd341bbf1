#pragma once
// The one seam between the game and the operating system. The desktop build
// implements it with SDL2 (platform/sdl2/), tests and tools with the headless
// platform (platform/headless/). Nothing else in the game talks to the OS.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/render/image.h"

namespace zk {

// The platform kinds the game tells apart.
enum RuntimeType : int {
    kRuntimeOther = 0,
    kRuntimePhone = 2,
    kRuntimeDesktop = 3,
    kRuntimeSwitch = 4
};

// What one game frame hands back to the platform: the view picture and
// exactly 1/60 s of mixed stereo sound (44100 Hz, interleaved float).
struct FrameOutput {
    const Image* picture = nullptr;
    const float* sound = nullptr;
    int sound_frames = 0;  // stereo sample pairs
};

// The game's side of the seam: given this frame's input, it runs one whole
// frame and hands back its picture and sound. The platform owns the loop and
// calls it; the game never polls the OS.
using GameFrameFn = std::function<FrameOutput(const InputFrame&)>;

struct SafeArea {
    int left = 0, right = 0, top = 0, bottom = 0;  // display pixels
};

class Platform {
  public:
    virtual ~Platform() = default;

    virtual int runtime_type() const = 0;
    // The operating system's language code ("en", "ko", "ja", ...); on the
    // Switch the console's desired language, as the same kind of code.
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

    // --- the store's achievement service (identifiers as the game names them)
    virtual void achievement_post(const std::string& id) {}
    virtual void stat_set(const std::string& name, int value) {}

    // --- rumble: one of the game's patterns (the console only)
    virtual void rumble(int pattern) {}

    // --- input: the record for the next frame
    virtual InputFrame poll_input() = 0;
    // One frame of the loop: the next input record goes to the game's
    // frame, whose sound is queued for the device (headless runs and tests
    // step this way; the desktop's real-time loop calls it once per 1/60 s).
    void step(const GameFrameFn& game_frame) {
        const FrameOutput out = game_frame(poll_input());
        if (out.sound && out.sound_frames > 0) queue_audio(out.sound, out.sound_frames);
    }
    virtual bool quit_requested() const { return false; }

    // --- per-user file storage; writes replace the whole file atomically
    virtual bool read_file(const std::string& name, std::vector<uint8_t>& out) = 0;
    virtual bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    virtual std::string save_dir() const = 0;
    // Hands the written save data over to the device's storage, after every
    // save (the Switch asks for it); nothing to do elsewhere.
    virtual void commit_save_data() {}

    // --- platform services
    // Signs in to the achievement service (Steam, Game Center, Google Play);
    // the answer, where there is one, comes back as a notice.
    virtual void achievements_sign_in() {}
    // The Switch's controller-support dialog, set to its defaults and to
    // single-player only, then shown. Nothing elsewhere.
    virtual void show_controller_support_single_player() {}
};

// [SECTION] files
// The operating-system calls a file write is made of, behind one seam so
// tests can make any step fail the way a full disk or a pulled card does.
class FileOps {
  public:
    virtual ~FileOps() = default;
    virtual int open_for_write(const char* path);  // fd, or -1 with errno
    virtual ssize_t write(int fd, const void* data, size_t n);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual void sync_directory(const char* dir);
};

// Save files are a few hundred bytes; no more than this is ever read, so a
// huge file of garbage cannot exhaust memory.
constexpr size_t kFileReadLimit = size_t(1) << 20;

// Whole files kept in memory, for a platform with nowhere to save (no save
// folder could be made, or a headless run without one).
class MemoryFiles {
  public:
    bool read(const std::string& name, std::vector<uint8_t>& out) const {
        for (const auto& [n, b] : files_)
            if (n == name) {
                out = b;
                return true;
            }
        return false;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        for (auto& [n, b] : files_)
            if (n == name) {
                b = bytes;
                return;
            }
        files_.emplace_back(name, bytes);
    }

  private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files_;
};

// Writes `bytes` to `path` through "<path>.tmp" in the same directory (made
// if missing), flushed to the device and renamed over the old file, then
// makes the rename durable by syncing the directory. A crash or a full disk
// never leaves a damaged or empty file: on failure the old file is
// untouched, the temporary file is gone and false comes back with the
// reason in `error`. `ops` (default: the real calls) lets tests fail a step.
bool write_file_atomic(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                       FileOps* ops = nullptr);
// Reads a whole regular file, at most kFileReadLimit bytes. False when it is
// missing (error left empty), is not a regular file or cannot be read (the
// reason in `error`). A longer file gives its start and a note in `error`.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out,
                     std::string* error = nullptr);

}  // namespace zk
