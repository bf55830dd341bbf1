// The desktop game: the SDL platform and the game on it. The platform owns
// the real-time loop and calls the game's frame. No command line: everything
// the player sets lives in the save files.
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <string>

#include "core/game.h"
#include "platform/sdl2/sdl_platform.h"

namespace {

// The debug log goes to standard error as it is written, a pass of the loop
// at a time; the game keeps no copy of what was shown.
void flush_log(zk::Game& game) {
    for (const std::string& line : game.debug_log)
        std::fprintf(stderr, "%s\n", line.c_str());
    game.debug_log.clear();
}

}  // namespace

int main(int, char**) {
    SDL_SetMainReady();
    zk::SdlPlatform platform;
    if (!platform.ok()) {
        std::fprintf(stderr, "zarkenly: %s\n", platform.error().c_str());
        return 1;
    }
    zk::GameOptions options;
    // Real time: sound groups and tracks load in the background, and no
    // frame stalls for them.
    options.wait_for_sound_groups = false;
#ifndef NDEBUG
    options.debug_build = true;
#endif
    zk::Game game(platform, options);
    platform.set_log([&game](const std::string& line) { game.log(line); });
    game.start();
    platform.run([&game](const zk::InputFrame& in) { return game.frame(in); },
                 [&game] { flush_log(game); }, options.debug_build);
    flush_log(game);
    return 0;
}
