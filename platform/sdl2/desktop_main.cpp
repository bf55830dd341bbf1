// The desktop game: the SDL platform, the game on it, and the loop that runs
// the game's whole 1/60 s frames on real time whatever the monitor's refresh
// rate. No command line: everything the player sets lives in the save files.
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <string>

#include "core/game.h"
#include "platform/sdl2/sdl_platform.h"
#include "platform/sdl2/step_clock.h"

namespace {

double now_seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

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
#ifndef NDEBUG
    options.debug_build = true;
#endif
    zk::Game game(platform, options);
    platform.set_log([&game](const std::string& line) { game.log(line); });
    game.start();

    zk::StepClock clock;
    double last = now_seconds();
    long dropped_logged = 0;
    // Frames run and pictures shown in the current second (debug builds).
    int frames = 0, presents = 0;
    double second_start = last;

    while (!platform.quit_requested()) {
        platform.pump_events();
        if (platform.quit_requested()) break;
        const double t = now_seconds();
        const int steps = clock.advance(t - last);
        last = t;
        for (int i = 0; i < steps; ++i)
            game.frame();
        frames += steps;
        if (steps > 0 || platform.needs_redraw()) {
            platform.present_view(game.view_surface.image());
            ++presents;
        }
        if (clock.dropped() != dropped_logged) {
            game.log("running behind: " + std::to_string(clock.dropped() - dropped_logged) +
                     " frames skipped");
            dropped_logged = clock.dropped();
        }
        if (options.debug_build && t - second_start >= 1.0) {
            const auto& q = platform.audio_queue();
            game.log("fps " + std::to_string(frames) + ", presents " + std::to_string(presents) +
                     ", sound queued " + std::to_string(q.level()) + " frames, underruns " +
                     std::to_string(q.underruns()));
            frames = presents = 0;
            second_start = t;
        }
        flush_log(game);
        // Presenting paces the loop where it waits for the refresh; else
        // (no vsync, a minimised window, nothing new to show) sleep until
        // the next frame is due.
        if (steps == 0 || !platform.present_waits()) {
            const double wait = clock.until_next_step() - (now_seconds() - last);
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
    }
    flush_log(game);
    return 0;
}
