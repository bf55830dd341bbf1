#pragma once
// [SECTION] Replays
// A replay is one run of play (from game_start to its end) as a header and
// one input record per frame, with a hash of the game state every few
// frames. The records are run-length encoded: a run of identical frames is
// one count and one record. Reading takes bytes from memory and checks every
// length, so a damaged or cut file is refused with the reason, never read
// past its end. The byte layout is in docs/replays.md.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "state/assist.h"

namespace zk {

// The file format written; a reader reads it and every older one it names
// (format 1 has no assists: its runs were all played without help).
// (format 2 has no run that starts in its first room: see ReplayHeader).
constexpr uint16_t kReplayFormatVersion = 3;
constexpr uint16_t kReplayOldestFormat = 1;
// The build's play. Raise it whenever a change makes old runs play out
// differently; a replay of another version is refused before it is played.
// (The state hashes catch what a forgotten raise lets through.)
constexpr std::string_view kGameVersion = "zarkenly-play-1";
// Frames between two state hashes.
constexpr uint32_t kReplayCheckpointInterval = 30;
// Longer input streams are refused (about 30 hours of play).
constexpr uint32_t kReplayMaxFrames = 60u * 60u * 60u * 30u;

// Everything a run's start depends on beyond the code.
struct ReplayHeader {
    std::string game_version;
    uint64_t seed = 0;  // the game's random seed when it was made
    // The world's random generator at the run's start.
    uint64_t rng_state = 0, rng_stream = 0;
    uint64_t start_frame = 0;        // Game::frames_run() at the start
    uint64_t start_world_frame = 0;  // the world's frame number at the start
    int32_t start_next_id = 0;       // the id the next instance gets
    int32_t floor_id = -1;           // -1: a game without a floor
    int32_t save_slot = -1;          // story slot, -1 none
    int32_t mode = 0;                // the slot's mode: 0 Normal, 1 Perfect
    int32_t fade = 0;                // how game_start entered the first room
    int32_t runtime_type = 0;        // the platform kind
    std::string system_language;     // the platform's language code
    int32_t language = -1;           // the game's language setting
    int32_t display_width = 0, display_height = 0;
    // The profile and the settings as their save files hold them (the slot
    // state, clears, flags and options the run starts from).
    std::vector<uint8_t> profile, config;
    std::string end_reason;  // "game over", "clear", "exit", "quit", ...
    // The helps the run was played with (format 2 on; none before).
    RunAssist assist;
    // Format 3 (a run started in play): the run is recorded from its first
    // frame in its first room, so the frames before (the closing doors over
    // a menu, the rest of the frame it was started in) are none of it. start_frame and
    // start_world_frame are then the counters on that first frame, and what
    // the time before it left in the state is put back from these.
    bool from_first_room = false;
    int32_t room_next_id = 0;  // the id the first room's first instance gets
    uint64_t room_rng_state = 0, room_rng_stream = 0;  // the generator then
    std::vector<uint8_t> room_input;                   // the input record of the frame before
    // The lasting (persistent) instances' fields and timers by id, as JSON.
    std::string lasting;
};

struct ReplayCheckpoint {
    uint32_t frame = 0;  // run frame after which the state was hashed
    uint64_t hash = 0;
};

// One frame's input as a record (at most a few dozen bytes, usually 1 or 2).
void replay_encode_input(const InputFrame& in, std::vector<uint8_t>& out);
// Reads one record at `pos`, moving past it; false for a bad record.
bool replay_decode_input(std::span<const uint8_t> bytes, size_t& pos, InputFrame& out);

// The input records, run-length encoded, as they are recorded: each frame's
// record is appended and read back at once.
class ReplayInputStream {
  public:
    // Appends one frame and hands back the record as read back from the
    // encoded form: the input the frame is to run on.
    InputFrame append(const InputFrame& in);
    uint32_t frames() const { return frames_; }
    // The encoded stream: (count, record) pairs.
    std::vector<uint8_t> bytes() const;

  private:
    std::vector<uint8_t> closed_;   // finished runs
    std::vector<uint8_t> current_;  // the record of the open run
    std::vector<uint8_t> scratch_;
    uint32_t current_count_ = 0;
    uint32_t frames_ = 0;
};

struct Replay {
    ReplayHeader header;
    uint32_t frame_count = 0;
    uint32_t checkpoint_interval = kReplayCheckpointInterval;
    std::vector<ReplayCheckpoint> checkpoints;  // by frame, ascending
    std::vector<uint8_t> inputs;                // the encoded stream

    // The checkpoint after run frame f, or null.
    const ReplayCheckpoint* checkpoint_at(uint32_t f) const;
};

// Reads the input stream in order.
class ReplayInputCursor {
  public:
    explicit ReplayInputCursor(const Replay& r) : bytes_(r.inputs) {}
    // The next frame's input; false at the end or on a bad record.
    bool next(InputFrame& out);

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    uint32_t left_in_run_ = 0;
    InputFrame run_{};
};

std::vector<uint8_t> replay_write(const Replay& r);
// Parses a whole file. False with the reason in `error` for anything that is
// not a whole, undamaged replay of this format (another game version parses:
// see replay_check_version).
bool replay_parse(std::span<const uint8_t> bytes, Replay& out, std::string& error);
// False, with the reason, for a replay of another build's play.
bool replay_check_version(const Replay& r, std::string& error);

// A stable 64-bit hash (FNV-1a) of bytes, the same on every machine.
uint64_t replay_hash(std::string_view bytes);
// True when the run frame is hashed: the first, every interval-th and the
// last.
inline bool replay_is_checkpoint(uint32_t f, uint32_t interval, uint32_t last) {
    return f == last || (interval > 0 && f % interval == 0);
}

}  // namespace zk
