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
#include "state/protected/variables.h"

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

// The busiest rooms of the tower as the room-difficulty summary finds them
// (the most enemy missiles alive on an average frame of a found route:
// rm12FStage01 about 37, rm5FBossA 33, rm8FStage15 24), each entered as the
// game enters it, with the hero kept at full health so that he plays on,
// and measured once its air is full: simulation, drawing and sound.
struct RealRoom {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game{platform, GameOptions{}};
    bool ready = false;

    void top_up() {
        Globals& gl = game.global;
        variable_set(gl, game.world.rng, gl.max_hp, 9);
        variable_set(gl, game.world.rng, gl.current_hp, 9);
    }
    explicit RealRoom(const char* name) {
        game.start();
        for (int f = 0; f < 600 && !game.booted(); ++f)
            step_game(game);
        const int index = game.room_index(name);
        if (!game.booted() || index < 0) return;
        game.world.room_goto(index);
        for (int f = 0; f < 300; ++f) {
            top_up();
            step_game(game);
        }
        ready = game.world.room() == index && game.world.count<objEnmis>() > 0;
    }
};

void BM_BusiestRealRoomFrame(benchmark::State& state, const char* name) {
    RealRoom room(name);
    if (!room.ready) {
        state.SkipWithError("the room did not start with missiles in the air");
        return;
    }
    int missiles = 0;
    for (auto _ : state) {
        room.top_up();
        step_game(room.game);
        missiles += room.game.world.count<objEnmis>();
    }
    state.counters["missiles"] = double(missiles) / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_BusiestRealRoomFrame, rm12FStage01, "rm12FStage01")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestRealRoomFrame, rm5FBossA, "rm5FBossA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestRealRoomFrame, rm8FStage15, "rm8FStage15")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
