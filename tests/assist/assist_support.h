#pragma once
// A booted headless game whose preferences file holds `prefs` before boot
// reads it, as a player's file would.
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "engine/core/view_size.h"
#include "persistence/preferences.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk {

struct AssistGame {
    static HeadlessConfig config(int runtime, uint64_t seed, const std::string& save_dir) {
        HeadlessConfig c;
        c.save_dir = save_dir;
        c.runtime_type = runtime;
        c.seed = seed;
        // A phone's display is the view itself, so touches land in view px.
        if (runtime == kRuntimePhone) {
            c.display_width = kViewWidth;
            c.display_height = kViewHeight;
        }
        return c;
    }
    static GameOptions options(uint64_t seed) {
        GameOptions o;
        o.seed = seed;
        return o;
    }
    // save_dir "": the files live in memory.
    explicit AssistGame(const std::string& prefs, int runtime = kRuntimeDesktop, uint64_t seed = 1,
                        const std::string& save_dir = "")
        : platform(config(runtime, seed, save_dir)),
          game(init_platform(platform, prefs), options(seed)) {
        booted = test::boot(game);
    }
    // Starts floor `id` at once, as zarkenly-sim --floor does.
    void start_floor(int id) {
        game_set_floor(game.global, id);
        game.start_floor_now();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step_game(game);
    }

    HeadlessPlatform platform;
    Game game;
    bool booted = false;

  private:
    static HeadlessPlatform& init_platform(HeadlessPlatform& p, const std::string& prefs) {
        if (!prefs.empty())
            p.write_file(kPreferencesFile, std::vector<uint8_t>(prefs.begin(), prefs.end()));
        return p;
    }
};

}  // namespace zk
