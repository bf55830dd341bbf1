#pragma once
// [SECTION] The run timer
// In-game time for speedrunners, counted in frames (60 a second), never from
// the clock. A run starts with game_start and ends with its game over, its
// clear or its leaving; the frames while the pause screen is open do not
// count. A run is split where it changes room (the time of the room change),
// where a boss falls, and at a floor's clear (the time of the clear, which is
// also the run's time). The timer watches the game and never changes it:
// nothing of the game state depends on it, so replays and their hashes do
// not see it, and a replay played back times itself the same way.
//
// The player's options are a text file in the save folder, speedrun.txt
// (written with its defaults beside the splits the first time a run ends):
//     show_timer 1          # the time on the HUD
//     event_feed 1          # follow the runs with a split tool
//     event_feed_port 16834 # its port on this machine
// Personal bests and the last run's splits are kept in splits/ in the same
// folder (docs/speedrun.md). The event feed speaks the line protocol of
// LiveSplit's server component: the game connects to it on 127.0.0.1.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"

namespace zk {

enum class SplitKind { Room, Boss, Floor };
const char* split_kind_name(SplitKind k);

struct RunSplit {
    SplitKind kind = SplitKind::Room;
    std::string name;    // the room left, the boss's name, the floor's caption
    uint32_t frame = 0;  // the run's time at the split, frames
    bool operator==(const RunSplit&) const = default;
};

struct RunTimerOptions {
    bool show_timer = false;
    bool event_feed = false;
    int event_feed_port = 16834;  // LiveSplit Server's own default
};
// Reads the options file's text; unknown lines are listed in `problems`
// and skipped, a bad value keeps its default.
RunTimerOptions run_timer_parse_options(std::string_view text, std::vector<std::string>* problems);
std::string run_timer_options_text(const RunTimerOptions& o);

// A floor's best clear: its time and the splits it was made with.
struct FloorBest {
    uint32_t frames = 0;
    std::vector<RunSplit> splits;
};
struct PersonalBests {
    std::map<int, FloorBest> floors;  // by floor id
    uint32_t story = 0;               // the whole story, every tower floor; 0 none yet
    // Each story slot's time so far (deaths and retries included), frames.
    std::map<int, uint64_t> story_slots;
};
PersonalBests run_timer_parse_bests(std::string_view text);
std::string run_timer_bests_text(const PersonalBests& b);

// "1:02.35": minutes, seconds and hundredths; hours once there are any.
std::string run_time_text(uint64_t frames);
// "0:01:02.350": what LiveSplit's setgametime reads.
std::string run_time_feed_text(uint64_t frames);

class LineFeedClient;

class RunTimer {
  public:
    RunTimer();
    ~RunTimer();
    RunTimer(const RunTimer&) = delete;
    RunTimer& operator=(const RunTimer&) = delete;

    // Set by the layer that knows the pause screen and the bosses
    // (play/hud/run_timer_display.cpp): whether the pause screen is open,
    // and a look at the room after each frame of a run (a boss's fall).
    std::function<bool(const Game&)> paused;
    std::function<void(Game&, RunTimer&)> watch;

    // --- the run
    void run_started(Game& g);
    void run_ended(Game& g, const std::string& reason);
    // After every frame: counts it, splits at a room change (`pending_room`
    // is the room the frame's end changed to, -1 none), writes a finished
    // run's splits and passes the feed's lines to the platform.
    void after_frame(Game& g, int pending_room);
    // A boss began to fall (told by the layer that knows bosses; once per
    // boss instance).
    void boss_fell(Game& g, int instance_id, const std::string& name);
    // The state was restored from a snapshot: what follows is no run.
    void abandon();
    // The game closes: a run still going ends and is written.
    void quit(Game& g);

    bool running() const { return running_; }
    uint64_t frames() const { return frames_; }
    const std::vector<RunSplit>& splits() const { return splits_; }
    int floor_id() const { return floor_id_; }
    // The finished run that set a floor's best (false until one does).
    bool last_run_was_best() const { return last_best_; }
    // The run was started with assists (state/assist.h): its splits say so
    // and it never sets a best.
    bool assisted() const { return assist_.any(); }
    const RunAssist& assist() const { return assist_; }

    // --- options, bests and the feed
    const RunTimerOptions& options(Game& g);
    // Sets the options and writes them to speedrun.txt (the settings screen).
    void set_options(Game& g, const RunTimerOptions& o);
    const PersonalBests& bests(Game& g);
    // The feed's lines not yet handed over, for tests; each ends in "\r\n".
    std::vector<std::string> feed_lines;
    // Keeps feed lines in feed_lines instead of sending them (tests).
    bool keep_feed_lines = false;

  private:
    void load(Game& g);
    void store(Game& g);
    void feed(Game& g, const std::string& line);
    bool is_run_room(const Game& g, int room) const;

    bool loaded_ = false;
    RunTimerOptions options_;
    PersonalBests bests_;

    bool running_ = false;
    bool in_run_room_ = false;  // the room being played is one of the run's
    bool store_pending_ = false;
    bool last_best_ = false;
    RunAssist assist_;
    std::string ending_;
    uint64_t frames_ = 0;
    int floor_id_ = -1;
    int slot_ = -1;
    int room_ = -1;             // the room the last frame ran in
    bool story_floor_ = false;  // a tower floor played in a story slot
    bool last_story_floor_ = false;
    std::vector<RunSplit> splits_;
    std::vector<int> bosses_split_;  // instance ids
    uint64_t last_feed_time_ = 0;
    std::unique_ptr<LineFeedClient> feed_;
};

// The game's timer, made on first use; the hooks the game flow and the frame
// call (through core/replay/recorder.cpp and Game::frame).
RunTimer& run_timer(Game& g);

}  // namespace zk
