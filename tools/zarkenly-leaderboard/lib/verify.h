#pragma once
// [SECTION] A Challenge run, checked by playing it
// A posted score is never taken on its word: the run's replay is played on
// the headless platform, to its end, by the game's own code, and the score
// is what the game's own result screen computes. Anything that is not a
// whole, undamaged Challenge replay of this build's play, that does not end
// at its result, or that claims another score, is refused with the reason.
#include <cstdint>
#include <span>
#include <string>

namespace zk::leaderboard {

struct VerifyLimits {
    size_t max_replay_bytes = size_t(1) << 20;
    // About an hour of play: thirteen boss rooms take well under that.
    uint32_t max_frames = 60u * 60u * 60u;
};

struct Verdict {
    bool ok = false;
    std::string error;  // why it was refused
    int score = 0;      // what the run scores
    uint32_t frames = 0;
    uint64_t seed = 0;
    // The world's random generator at the run's start: a Daily run's is the
    // day's seed's own, whatever the header's seed says.
    uint64_t rng_state = 0, rng_stream = 0;
    std::string replay_hash;  // hex, the same run posted twice is one entry
};

// Plays the replay and compares its score with `claimed`.
Verdict verify_run(std::span<const uint8_t> replay, int claimed, const VerifyLimits& limits);

// The seed of the day's shared tower ("YYYY-MM-DD", UTC): the same for every
// player and every server.
uint64_t daily_seed(const std::string& day);

}  // namespace zk::leaderboard
