#include "core/replay/playback.h"

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/replay/recorder.h"
#include "persistence/save_format.h"

namespace zk {

ReplayPlatformSettings replay_platform_settings(const ReplayHeader& h) {
    ReplayPlatformSettings s;
    s.runtime_type = h.runtime_type;
    s.system_language = h.system_language;
    s.seed = h.seed ? h.seed : 1;
    s.display_width = h.display_width;
    s.display_height = h.display_height;
    return s;
}

ReplayPlayback::ReplayPlayback(Game& g, const Replay& r) : game_(g), replay_(r), cursor_(r) {
    // Playback is no run of play: nothing of it is recorded.
    replay_recorder(g).enabled = false;
    // The records hold the game's keys as the player's bindings made them.
    g.bindings_state.live = false;
}

ReplayPlayback::~ReplayPlayback() {
    if (game_.replay_recorder) game_.replay_recorder->room_change_hook = nullptr;
}

bool ReplayPlayback::before_frame(std::string& error) {
    in_run_frame_ = false;
    if (!started_ && game_.booted()) start_run();
    if (started_ && !leading_in_) {
        if (played_ >= replay_.frame_count) return false;
        in_run_frame_ = true;
    }
    return true;
}

InputFrame ReplayPlayback::input() {
    InputFrame f{};
    // The records were all read once when the file was parsed.
    if (in_run_frame_) cursor_.next(f);
    return f;
}

bool ReplayPlayback::after_frame(std::string& error) {
    at_checkpoint_ = false;
    if (!in_run_frame_) {
        if (!lead_in_error_.empty()) {
            error = lead_in_error_;
            return false;
        }
        if (leading_in_ && room_made_) {
            enter_first_room();
            return true;
        }
        if (++boot_frames_ > kBootFrameLimit) {
            error = "the replay cannot start: boot did not finish in " +
                    std::to_string(kBootFrameLimit) + " frames";
            return false;
        }
        return true;
    }
    const uint32_t f = played_++;
    const ReplayCheckpoint* c = replay_.checkpoint_at(f);
    if (!c) return true;
    at_checkpoint_ = true;
    const uint64_t now = replay_state_hash(game_);
    if (now == c->hash) return true;
    error = "the replay no longer matches the game: the state differs at frame " +
            std::to_string(f) + " of the run (game frame " +
            std::to_string(replay_.header.start_frame + f) + ")";
    return false;
}

void ReplayPlayback::start_run() {
    started_ = true;
    const ReplayHeader& h = replay_.header;
    Globals& G = game_.global;
    // The profile and the settings the run started from.
    if (!h.profile.empty()) system_load_bytes(G, h.profile);
    if (!h.config.empty()) system_load_bytes(G, h.config);
    G.language = h.language;
    // The run's helps, which game_start takes from the preferences (kept in
    // memory only: the player's own file is not touched).
    preferences_set_assist(game_.preferences, h.assist);
    G.save_current = h.save_slot;
    if (h.save_slot >= 0 && h.save_slot < Globals::kSlots)
        G.save_mode[size_t(h.save_slot)] = h.mode;
    if (h.floor_id >= 0)
        game_set_floor(G, h.floor_id);
    else
        G.floor_current = -1;
    // The counters the run's state carries, as they were at its start.
    GameSnapshot snap;
    game_.save_state(snap);
    snap.world.rng.restore(h.rng_state, h.rng_stream);
    snap.world.frame_number = h.start_world_frame;
    snap.world.next_id = h.start_next_id;
    snap.frames_run = h.start_frame;
    game_.load_state(snap);
    if (h.from_first_room) {
        // The frames up to the first room play on empty input, as boot's do;
        // the first room's instances get the ids they got.
        leading_in_ = true;
        replay_recorder(game_).room_change_hook = [this](Game& g) {
            if (!leading_in_ || room_made_) return;
            room_made_ = true;
            if (g.world.next_id() > replay_.header.room_next_id)
                lead_in_error_ =
                    "the replay cannot start: its first room's instances would get other ids";
            else
                g.world.set_next_id(replay_.header.room_next_id);
        };
    }
    game_start(game_, h.fade);
}

void ReplayPlayback::enter_first_room() {
    leading_in_ = false;
    replay_recorder(game_).room_change_hook = nullptr;
    const ReplayHeader& h = replay_.header;
    game_.set_frames_run(h.start_frame);
    game_.world.set_frame_number(h.start_world_frame);
    game_.world.rng.restore(h.room_rng_state, h.room_rng_stream);
    InputFrame before{};
    size_t at = 0;
    replay_decode_input(h.room_input, at, before);
    game_.world.input.advance(before);
    replay_restore_lasting(game_, h.lasting);
}

}  // namespace zk
