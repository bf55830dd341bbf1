// The busiest pattern room (bench/rooms/busiest.room: four objEn14 streams,
// two objEn23, spinner rings and objEn42's arms) in a booted headless game,
// measured once its air is full: the whole frame (simulation and drawing),
// and the simulation alone. The missile count is reported beside the time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/room.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

struct BusiestRoom {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game{platform, GameOptions{}};
    bool ready = false;

    BusiestRoom() {
        game.start();
        for (int f = 0; f < 600 && !game.booted(); ++f)
            step_game(game);
        if (!game.booted()) return;
        const std::string path = std::string(ZK_ASSET_DIR) + "/../bench/rooms/busiest.room";
        std::vector<std::string> errors;
        RoomDef def;
        if (!game.rooms->load_file(path, def, errors) || !errors.empty()) return;
        game.world.start_room_def(def);
        // Long enough for the rings to fill the room and the streams to wrap.
        for (int f = 0; f < 600; ++f)
            step_game(game);
        ready = game.world.count<objEnmis>() > 60;
    }
};

void BM_BusiestPatternRoomFrame(benchmark::State& state) {
    BusiestRoom room;
    if (!room.ready) {
        state.SkipWithError("the busiest room did not fill with missiles");
        return;
    }
    for (auto _ : state)
        step_game(room.game);
    state.counters["missiles"] = room.game.world.count<objEnmis>();
}
BENCHMARK(BM_BusiestPatternRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_BusiestPatternRoomSimulation(benchmark::State& state) {
    BusiestRoom room;
    if (!room.ready) {
        state.SkipWithError("the busiest room did not fill with missiles");
        return;
    }
    World& w = room.game.world;
    for (auto _ : state) {
        w.run_frame(InputFrame{});
        w.end_frame();
    }
    state.counters["missiles"] = w.count<objEnmis>();
}
BENCHMARK(BM_BusiestPatternRoomSimulation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
