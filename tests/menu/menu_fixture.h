#pragma once
// A game on the headless platform booted into the logo room, driven by input
// scripts as zarkenly-sim plays them: events are written at frames counted
// from now, and every frame is a real frame of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game.h"
#include "persistence/save_system.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk::test {

struct MenuRun {
    explicit MenuRun(int runtime = kRuntimeDesktop, bool tutorial_done = true,
                     const char* language = "en")
        : platform(config(runtime, language)) {
        opts.seed = 11;
        opts.wait_for_sound_groups = true;
        if (tutorial_done) {
            Globals saved;
            saved.need_tutorial = 0;
            MemoryStorage mem;
            system_save_profile(saved, mem);
            ok = platform.write_file(kProfileFile, mem.files.at(kProfileFile));
        }
        game = std::make_unique<Game>(platform, opts);
        ok = ok && boot(*game);
    }
    static HeadlessConfig config(int runtime, const char* language) {
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.system_language = language;
        c.seed = 11;
        return c;
    }

    Game& g() { return *game; }
    World& w() { return game->world; }
    Globals& G() { return game->global; }

    // Script lines, their frames counted from the next frame the game runs
    // ("0 enter down" is seen by the next step).
    void script(int at, const std::string& what) {
        std::string err;
        const std::string line =
            std::to_string(platform.frames_polled() + uint64_t(at)) + " " + what + "\n";
        ASSERT_TRUE(platform.script().parse(line, err)) << err;
    }
    // A press `at` frames from now, held for `held` frames.
    void press(int at, const std::string& key, int held = 2) {
        script(at, key + " down");
        script(at + held, key + " up");
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step_game(*game);
    }
    // Runs until `done` holds; the frames it took, or -1 after `limit`.
    template <class F>
    int run_until(F done, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            step_game(*game);
        }
        return -1;
    }
    // Goes to the menu room at once (as a game left for it would).
    void enter_menu() {
        w().room_goto(g().room_index("rmMenu"));
        w().end_frame();
    }

    HeadlessPlatform platform;
    GameOptions opts;
    std::unique_ptr<Game> game;
    bool ok = true;
};

}  // namespace zk::test
