#pragma once
// The one seam between the game and the operating system. The desktop build
// implements it with SDL2 (platform/sdl2/), tests and tools with the headless
// platform (platform/headless/). Nothing else in the game talks to the OS.
#include <sys/stat.h>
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

struct RumbleStep {
    float low = 0, high = 0;  // motor strengths, 0..1
    int frames = 0;           // game frames (1/60 s)
    bool operator==(const RumbleStep&) const = default;
};

// One sample of a console rumble pattern for one motor: the low band's and
// the high band's strength (0..1) and pitch (Hz).
struct VibrationValue {
    float low_amplitude = 0, low_frequency = 0, high_amplitude = 0, high_frequency = 0;
    bool operator==(const VibrationValue&) const = default;
};

struct SafeArea {
    int left = 0, right = 0, top = 0, bottom = 0;  // display pixels
};

// What reading a save file found.
enum class FileState { Ok, Missing, Failed };

// What goes with one save-file write (names in the same save area). Empty
// names: nothing.
struct SaveExtras {
    // The file now under the name is kept as this first (a hard link made
    // atomically, or a copy where the file system has no links).
    std::string backup;
    // Written whole and atomically after the backup and before the new file
    // replaces the old one.
    std::string companion;
    std::vector<uint8_t> companion_bytes;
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
    // Today in UTC as "YYYY-MM-DD" (the Daily run's day); "" where the
    // platform cannot tell.
    virtual std::string utc_date() { return {}; }

    // --- display
    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
    virtual SafeArea safe_area() const { return {}; }
    // 0 full screen, n >= 1 a window of n times the view size.
    virtual void set_screen_mode(int mode, int view_width, int view_height) {}
    // Shows the finished display picture (the view scaled, plus bars).
    virtual void present(const Image& display) {}
    // How the picture fills a window it is no whole multiple of
    // (ScreenScaling: 0 the largest whole-number scale, 1 fit, 2 stretch).
    virtual void set_scaling(int mode) {}
    // Whether presenting waits for the display's refresh.
    virtual void set_vsync(bool on) {}
    // The game-speed assist: the loop runs the game's frames at this % of
    // 60 a second (50..100), each frame the same as at full speed; its sound
    // is stretched to fill the longer frames.
    virtual void set_game_speed(int percent) {}
    // The pictures of the letterbox bars left and right of the picture,
    // drawn stretched and smoothed into them; empty images: plain black.
    virtual void set_letterbox(const Image& left, const Image& right) {}
    // Shows or hides the mouse cursor over the window (the game hides it
    // after a while without movement).
    virtual void set_cursor_visible(bool visible) {}
    // The Switch held in the hands (not docked); true elsewhere.
    virtual bool handheld() const { return true; }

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
    // A rumble pattern for every pad that can rumble, replacing what they
    // were playing: each step holds both motors (0..1, the low-frequency
    // one and the high-frequency one) for its frames of the game. Played
    // out by the platform beside the game, so rumble never touches play.
    virtual void rumble_pads(std::span<const RumbleStep> steps) {}

    // --- the console's controllers, driven sample by sample by the rumble
    // emitters: how many controller slots there are, what each one is
    // ("Handheld", "Pro Controller", "Joy-Con", "Joy-Con (L)", "Joy-Con (R)";
    // empty for an empty slot), and one motor's next value (0 left, 1 right).
    virtual int vibration_slots() const { return 0; }
    virtual std::string controller_description(int slot) const { return {}; }
    virtual void vibration_send(int slot, int motor, const VibrationValue& v) {}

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
    // The game asks to end (the phone's back key on its first screens):
    // the loop stops after this frame. A platform that cannot end its app
    // ignores it.
    virtual void request_quit() {}

    // --- per-user file storage; writes replace the whole file atomically
    virtual bool read_file(const std::string& name, std::vector<uint8_t>& out) = 0;
    virtual bool write_file(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    virtual std::string save_dir() const = 0;
    // Hands the written save data over to the device's storage, after every
    // save (the Switch asks for it); nothing to do elsewhere.
    virtual void commit_save_data() {}

    // The finer calls the save code guards its files with. The defaults make
    // do with read_file and write_file, for a platform that has nothing more.
    // A file that is there but cannot be read is Failed (the reason in
    // error), never Missing.
    virtual FileState read_save_file(const std::string& name, std::vector<uint8_t>& out,
                                     std::string& error);
    // Writes like write_file, with the backup and the companion file of
    // `extras` in an order that leaves a good file or a good backup at every
    // point (write_file_guarded). False leaves the old file; error says why.
    virtual bool write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                                 const SaveExtras& extras, std::string& error);
    // Anything at all under that name: a file, a folder, a link to nothing.
    virtual bool save_file_exists(const std::string& name);
    // Renames within the save area, never over an existing name.
    virtual bool rename_save_file(const std::string& from, const std::string& to,
                                  std::string& error);
    // Not empty while saving is off for this run (another instance of the
    // game holds the save folder): why, for the log and the player.
    virtual std::string saving_off_reason() const { return {}; }

    // --- platform services
    // Signs in to the achievement service (Steam, Game Center, Google Play);
    // the answer, where there is one, comes back as a notice.
    virtual void achievements_sign_in() {}
    // The platform's own achievements display (phones); nothing elsewhere.
    virtual void show_achievements() {}
    // The Switch's controller-support dialog, set to its defaults and to
    // single-player only, then shown. Nothing elsewhere.
    virtual void show_controller_support_single_player() {}
};

// [SECTION] files
// The operating-system calls file reads and writes are made of, behind one
// seam so tests can make any step fail the way a full disk, a pulled card or
// a file without permission does.
class FileOps {
  public:
    virtual ~FileOps() = default;
    // Creates a new file that must not exist yet (O_EXCL): fd, or -1 with
    // errno (EEXIST when the name is taken).
    virtual int open_for_write(const char* path);
    virtual ssize_t write(int fd, const void* data, size_t n);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual void sync_directory(const char* dir);
    // Opens for reading without waiting (a FIFO opens at once): fd or -1.
    virtual int open_for_read(const char* path);
    virtual ssize_t read(int fd, void* data, size_t n);
    virtual int fstat(int fd, struct stat* st);
    // The name itself, not what a link points to: 0, or -1 with errno.
    virtual int lstat(const char* path, struct stat* st);
    virtual int link(const char* from, const char* to);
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
    bool exists(const std::string& name) const {
        for (const auto& f : files_)
            if (f.first == name) return true;
        return false;
    }
    // Renames, never over an existing name.
    bool rename(const std::string& from, const std::string& to) {
        if (exists(to)) return false;
        for (auto& f : files_)
            if (f.first == from) {
                f.first = to;
                return true;
            }
        return false;
    }

  private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files_;
};

// Writes `bytes` to `path` through a temporary file of a name of its own in
// the same directory (made if missing, created exclusively, so two writers
// never share one), flushed to the device and renamed over the old file,
// then makes the rename durable by syncing the directory. A crash or a full
// disk never leaves a damaged or empty file: on failure the old file is
// untouched, the temporary file is gone and false comes back with the
// reason in `error`, which ends in ": " and the short reason
// (file_error_reason). `ops` (default: the real calls) lets tests fail a step.
bool write_file_atomic(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                       FileOps* ops = nullptr);
// write_file_atomic with a backup and a companion file (paths, empty for
// none): first the file now at `path` gets the name `backup` (a hard link
// under a temporary name renamed over the old backup, or a copy), then the
// companion is written atomically, then the new file replaces the old one.
// A crash at any point leaves the old file or the new one at `path` and the
// last good file or the one before as the backup. A failed backup is noted
// in `note` and the write goes on; a failed companion stops the write.
bool write_file_guarded(const std::string& path, std::span<const uint8_t> bytes,
                        const std::string& backup, const std::string& companion,
                        std::span<const uint8_t> companion_bytes, std::string& error,
                        std::string* note = nullptr, FileOps* ops = nullptr);
// Reads a whole regular file, at most kFileReadLimit bytes. Missing when
// nothing has the name (error left empty); Failed when it is not a regular
// file (a folder, a FIFO, a device, a link loop or a link to nothing) or
// cannot be read, the reason in `error`. A longer file gives its start and
// a note in `error` with Ok.
FileState read_file_state(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                          FileOps* ops = nullptr);
// read_file_state as a yes or no: false for Missing and Failed.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out,
                     std::string* error = nullptr, FileOps* ops = nullptr);
// Anything under the name (lstat), even a link to nothing.
bool path_exists(const std::string& path, FileOps* ops = nullptr);
// Renames `from` to `to` unless something already has the name `to`.
bool rename_no_replace(const std::string& from, const std::string& to, std::string& error,
                       FileOps* ops = nullptr);
// The short reason at the end of an error of the calls above ("disk full").
std::string file_error_reason(const std::string& error);
// A short phrase for an errno value, for the player ("disk full").
std::string errno_phrase(int err);

// [SECTION] the save folder
// The save area both platforms share: a folder, or memory when there is
// none. The folder is held with a lock file (zarkenly.lock, flock) for the
// whole run, so one instance of the game saves into it at a time; a second
// instance reads the files but saves nothing (saving_off_reason).
class SaveFolder {
  public:
    SaveFolder() = default;
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // Uses `dir` (empty: memory only) and takes its lock; temporary files
    // a killed run left behind are removed once the lock is held.
    void open(const std::string& dir);
    const std::string& dir() const { return dir_; }
    void set_file_ops(FileOps* ops) { ops_ = ops; }
    const std::string& saving_off_reason() const { return saving_off_; }
    // Lines worth a log entry from opening (the lock, what was cleaned up).
    std::vector<std::string> take_notes() { return std::move(notes_); }

    FileState read(const std::string& name, std::vector<uint8_t>& out, std::string& error);
    bool write(const std::string& name, const std::vector<uint8_t>& bytes, const SaveExtras& extras,
               std::string& error, std::string* note = nullptr);
    bool exists(const std::string& name);
    bool rename(const std::string& from, const std::string& to, std::string& error);

  private:
    std::string path_of(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
    FileOps* ops_ = nullptr;
    MemoryFiles memory_;
    int lock_fd_ = -1;
    std::string saving_off_;
    std::vector<std::string> notes_;
};

}  // namespace zk
