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
// at a time, and to zarkenly.log in the save folder: made afresh at every
// start and cut off at kLogFileLimit, so a long session cannot fill the
// disk. A second instance, which saves nothing, leaves the first one's log
// alone. The game keeps no copy of what was shown.
constexpr long kLogFileLimit = 4L << 20;

struct LogFile {
    std::FILE* file = nullptr;
    long written = 0;
    bool full = false;

    void open(const zk::SdlPlatform& platform) {
        if (platform.save_dir().empty() || !platform.saving_off_reason().empty()) return;
        file = std::fopen((platform.save_dir() + "/zarkenly.log").c_str(), "w");
    }
    void line(const std::string& text) {
        if (!file || full) return;
        if (written + long(text.size()) + 1 > kLogFileLimit) {
            std::fprintf(file, "(the log stops here: %ld bytes)\n", written);
            full = true;
            return;
        }
        std::fprintf(file, "%s\n", text.c_str());
        written += long(text.size()) + 1;
    }
    ~LogFile() {
        if (file) std::fclose(file);
    }
};

void flush_log(zk::Game& game, LogFile& log_file) {
    for (const std::string& line : game.debug_log) {
        std::fprintf(stderr, "%s\n", line.c_str());
        log_file.line(line);
    }
    if (!game.debug_log.empty() && log_file.file) std::fflush(log_file.file);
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
    LogFile log_file;
    log_file.open(platform);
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
                 [&game, &log_file] { flush_log(game, log_file); }, options.debug_build);
    flush_log(game, log_file);
    return 0;
}
