#include "tools/zarkenly-leaderboard/lib/verify.h"

#include <cstdio>

#include "core/game.h"
#include "core/game_flow/daily_run.h"
#include "core/replay/playback.h"
#include "core/replay/replay.h"
#include "frontend/results/challenge.h"
#include "platform/headless/headless_platform.h"

namespace zk::leaderboard {

namespace {

// The Challenge's floor id.
constexpr int kChallengeFloor = 2;

Verdict refuse(std::string why) {
    Verdict v;
    v.error = std::move(why);
    return v;
}

}  // namespace

uint64_t daily_seed(const std::string& day) {
    // The game's own: the Daily run it offers is played from this seed.
    return challenge_daily_seed(day);
}

Verdict verify_run(std::span<const uint8_t> bytes, int claimed, const VerifyLimits& limits) {
    if (bytes.size() > limits.max_replay_bytes)
        return refuse("the replay is larger than " + std::to_string(limits.max_replay_bytes) +
                      " bytes");
    Replay replay;
    std::string error;
    if (!replay_parse(bytes, replay, error)) return refuse("the replay cannot be read: " + error);
    if (!replay_check_version(replay, error)) return refuse(error);
    const ReplayHeader& h = replay.header;
    if (h.floor_id != kChallengeFloor) return refuse("the replay is not a Challenge run");
    // A helped run is the player's own; the board ranks only runs without
    // help. (Its state hashes hold the helps too, so a header that leaves
    // them out no longer plays.)
    if (h.assist.any())
        return refuse("an assisted run is not ranked (" + run_assist_summary(h.assist) + ")");
    if (h.save_slot != -1) return refuse("a Challenge run is played without a story slot");
    if (replay.frame_count == 0) return refuse("the replay holds no frames");
    if (replay.frame_count > limits.max_frames)
        return refuse("the run is longer than " + std::to_string(limits.max_frames) + " frames");
    if (h.end_reason != "game over")
        return refuse("the run does not end at its result (it ends by \"" + h.end_reason + "\")");

    // The platform the run was made on, without a window, a sound device or
    // a save folder (its files stay in memory).
    const ReplayPlatformSettings ps = replay_platform_settings(h);
    HeadlessConfig cfg;
    cfg.runtime_type = ps.runtime_type;
    cfg.system_language = ps.system_language;
    cfg.seed = ps.seed;
    cfg.display_width = ps.display_width;
    cfg.display_height = ps.display_height;
    HeadlessPlatform platform(cfg);
    GameOptions options;
    options.seed = ps.seed;
    Game game(platform, options);
    game.start();
    ReplayPlayback playback(game, replay);
    while (playback.before_frame(error)) {
        platform.step([&](const InputFrame&) { return game.frame(playback.input()); });
        game.debug_log.clear();
        if (!playback.after_frame(error)) return refuse("the replay does not play: " + error);
    }
    if (!error.empty()) return refuse("the replay does not play: " + error);
    const auto* result = game.world.first<objGameOverChallenge>();
    if (!result) return refuse("the run does not reach the Challenge result");

    Verdict v;
    v.score = result->result();
    v.frames = replay.frame_count;
    v.seed = h.seed;
    v.rng_state = h.rng_state;
    v.rng_stream = h.rng_stream;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  (unsigned long long)replay_hash(
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    v.replay_hash = hex;
    if (v.score != claimed) {
        v.error = "the run scores " + std::to_string(v.score) + ", not the " +
                  std::to_string(claimed) + " claimed";
        return v;
    }
    v.ok = true;
    return v;
}

}  // namespace zk::leaderboard
