#pragma once
// [SECTION] Recording runs
// Every run in play is recorded, from game_start to its end (game over, the
// stage clear, leaving for the menu, a new game, the game closing). The
// recorder sits in Game::frame: the input handed to the frame is appended to
// the replay and read back, and the frame runs on what was read back. Every
// kReplayCheckpointInterval frames it hashes the state dump.
//
// A finished run is written through the platform's save area as its own
// file: replays/recent-NN.zkr for the last kReplayRecentRuns runs (the
// oldest is written over), replays/best-FLOORID.zkr for each floor's
// fastest clear. A write that fails is logged and play goes on. With no
// save folder (a run kept in memory) nothing is written; the last run stays
// in last_run().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/game.h"
#include "core/replay/replay.h"

namespace zk {

constexpr int kReplayRecentRuns = 20;

// The state dump a replay's hashes are taken from (Game::dump_state), and
// its hash.
void replay_state_dump(const Game& g, nlohmann::json& out);
uint64_t replay_state_hash(const Game& g);
// A dump with its instances keyed by id (ten digits, so they stay in
// creation order): the form checkpoint dumps are kept in.
nlohmann::json replay_keyed_dump(const nlohmann::json& dump);
// The change from one keyed dump to the next as a JSON merge patch
// (RFC 7396): from.merge_patch(patch) gives `to`, where a null reads as
// absent.
nlohmann::json replay_dump_patch(const nlohmann::json& from, const nlohmann::json& to);
// The lasting (persistent) instances' fields and timers, by id, as a
// replay's header keeps them; and putting them back on a game's instances of
// the same ids and kinds.
std::string replay_lasting_state(const Game& g);
void replay_restore_lasting(Game& g, const std::string& lasting);

class ReplayRecorder {
  public:
    // Off while a replay plays back: playback is not a run of its own.
    bool enabled = true;

    // A run is under way (from game_start; its frames are recorded from its
    // first frame in its first room).
    bool recording() const { return active_; }
    // A new run starts (game_start, before it draws anything at random).
    void run_started(Game& g, int fade);
    // The run ends with this frame; it is written once the frame is done.
    void run_ended(const std::string& reason);
    // The frame's room change is about to be made (called every time, also
    // while playback runs, which then hears of it through the hook).
    void before_room_change(Game& g);
    std::function<void(Game&)> room_change_hook;
    // The frame's input, recorded and read back: what the frame runs on.
    InputFrame record(const InputFrame& in);
    // After the frame: its hash where it is a checkpoint, the end of the run.
    void after_frame(Game& g);
    // Ends the run now and writes it.
    void finish(Game& g, const std::string& reason);
    // Drops the run (the state was restored from a snapshot: what follows is
    // no run of play).
    void abandon(Game& g, const std::string& why);

    // The last finished run's file, and where it was written ("" if not).
    const std::vector<uint8_t>& last_run() const { return last_bytes_; }
    const std::string& last_path() const { return last_path_; }
    // Runs finished so far: last_run() is a new run each time this grows.
    uint64_t runs_finished() const { return runs_finished_; }
    // The next run is played from a shared seed (the Daily run): its
    // header names that seed instead of the game's own.
    void seed_next_run(uint64_t seed) { next_seed_ = seed; }

  private:
    void store(Game& g, const Replay& r);

    bool active_ = false;
    Replay replay_;
    ReplayInputStream stream_;
    std::string ending_;
    int menu_room_ = -1;
    bool left_menu_ = false;  // the run has been in a room other than the menu
    bool in_room_ = false;    // the run's first room is entered: frames are recorded
    bool entering_ = false;   // this frame enters it
    std::vector<uint8_t> last_bytes_;
    std::string last_path_;
    uint64_t runs_finished_ = 0;
    uint64_t next_seed_ = 0;
};

// The game's recorder, made on first use.
ReplayRecorder& replay_recorder(Game& g);
// Hooks for the game flow.
void replay_run_started(Game& g, int fade);
void replay_run_ended(Game& g, const std::string& reason);

}  // namespace zk
