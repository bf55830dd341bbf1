#pragma once
// [SECTION] Playing a replay back
// A replay plays on a new game made on the platform its header names (the
// kind, the language, the display size; headless_config_for gives the
// headless platform's settings). The game boots on empty input; then the
// run's start is put back as it was (the profile and settings, the slot and
// the floor, the random generator, the frame count and the next instance
// id), game_start runs as it did, and every frame after runs on the
// recorded input. After each frame that was hashed when recording, the state
// is hashed again: the first that differs stops playback with its frame, so
// a replay that no longer matches the code is never shown as if it were the
// run.
#include <cstdint>
#include <string>

#include "core/game.h"
#include "core/replay/replay.h"

namespace zk {

// The settings of the headless platform a replay plays on.
struct ReplayPlatformSettings {
    int runtime_type = 0;
    std::string system_language;
    uint64_t seed = 1;
    int display_width = 0, display_height = 0;
};
ReplayPlatformSettings replay_platform_settings(const ReplayHeader& h);

class ReplayPlayback {
  public:
    // Boot gets this many frames to reach the logo room.
    static constexpr int kBootFrameLimit = 3600;

    ReplayPlayback(Game& g, const Replay& r);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Before each frame: false once the whole run has played. Starts the
    // run when boot is done.
    bool before_frame(std::string& error);
    // This frame's input: empty during boot, then the record.
    InputFrame input();
    // After each frame: false, with the reason, at the first hash that does
    // not match (or when boot never ends).
    bool after_frame(std::string& error);

    bool started() const { return started_; }
    // The frame just played was one of the run's (not boot's).
    bool played_run_frame() const { return in_run_frame_; }
    // Frames of the run played so far; the frame just played is one less.
    uint32_t run_frames() const { return played_; }
    // The frame just played was one whose state was hashed.
    bool at_checkpoint() const { return at_checkpoint_; }
    const Replay& replay() const { return replay_; }

  private:
    void start_run();
    // The run's first room is entered (a run from format 3 on): the state
    // the time before it left is put back from the header.
    void enter_first_room();

    Game& game_;
    const Replay& replay_;
    ReplayInputCursor cursor_;
    bool started_ = false;
    bool in_run_frame_ = false;
    bool at_checkpoint_ = false;
    uint32_t played_ = 0;
    int boot_frames_ = 0;
    bool leading_in_ = false;  // between game_start and the first room
    bool room_made_ = false;   // the first room was made this frame
    std::string lead_in_error_;
};

}  // namespace zk
