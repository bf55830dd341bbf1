#pragma once
// A game whose globals stand as boot leaves them, in the menu room, for the
// transitions' and the results' tests.
#include <gtest/gtest.h>

#include <memory>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "platform/headless/headless_platform.h"

namespace zk {

class ResultsGame : public ::testing::Test {
  protected:
    ResultsGame() : platform(HeadlessConfig{}) {
        GameOptions opts;
        opts.seed = 7;
        opts.wait_for_sound_groups = true;
        game = std::make_unique<Game>(platform, opts);
        G().reset_to_boot_defaults(game->world.rng);
        floor_register_all(G(), game->room_order);
        game->world.start_room(game->room_index("rmMenu"));
    }
    Globals& G() { return game->global; }
    Game& g() { return *game; }
    World& w() { return game->world; }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step_game(*game);
    }
    // Runs until `done` holds, at most `limit` frames; the frames it took, or
    // -1 if it never held.
    template <class F>
    int run_until(F done, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            step_game(*game);
        }
        return -1;
    }

    HeadlessPlatform platform;
    std::unique_ptr<Game> game;
};

}  // namespace zk
