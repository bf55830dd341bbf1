// Feeds arbitrary bytes to the room parser, as a room file edited by hand (or
// cut short by a full disk) would reach it, then enters whatever it read in a
// booted game with every real kind and runs a few frames there. A room with
// errors is still entered with what could be read, so the entities it places
// must cope with odd positions and settings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "engine/core/room.h"
#include "platform/headless/headless_platform.h"

namespace {

struct Booted {
    zk::HeadlessPlatform platform{zk::HeadlessConfig{}};
    std::unique_ptr<zk::Game> game;
    zk::GameSnapshot after_boot;

    Booted() {
        zk::GameOptions opts;
        opts.seed = 3;
        opts.wait_for_sound_groups = true;
        game = std::make_unique<zk::Game>(platform, opts);
        game->start();
        for (int f = 0; f < 10 && !game->booted(); ++f)
            game->frame();
        game->save_state(after_boot);
    }
};

Booted& booted() {
    static Booted b;
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    booted();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A real room is a few kilobytes; much longer inputs only slow the search.
    if (size > 16384) return 0;
    Booted& b = booted();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const zk::RoomDef def =
        zk::parse_room(text, "rmFuzz", &b.game->rooms->default_legend(), errors);
    for (const std::string& e : errors)
        if (e.empty()) __builtin_trap();  // every problem says what it is

    b.game->load_state(b.after_boot);
    b.game->debug_log.clear();
    b.game->world.start_room_def(def);
    for (int f = 0; f < 3; ++f)
        b.game->frame();
    return 0;
}
