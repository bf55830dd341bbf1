// A dark room's frame: tests/water/rooms/rmE01.room (torches, two cores, the
// door, an enemy and the hero) in a booted headless game. BM_DarkRoomFrame
// is the whole frame (simulation and drawing), BM_DarkRoomDraw the drawing
// alone, and BM_RoomLightDraw the room light's own drawing: its map, the
// glows and the darkening of the view.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/room.h"
#include "engine/render/renderer.h"
#include "platform/headless/headless_platform.h"
#include "play/lighting/room_light.h"
#include "stage/water.h"

namespace zk {
namespace {

struct DarkRoom {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game{platform, GameOptions{}};
    bool ready = false;

    explicit DarkRoom(const char* room) {
        game.start();
        for (int f = 0; f < 600 && !game.booted(); ++f)
            step_game(game);
        if (!game.booted()) return;
        const std::string path = std::string(ZK_ASSET_DIR) + "/../tests/water/rooms/" + room;
        std::vector<std::string> errors;
        RoomDef def;
        if (!game.rooms->load_file(path, def, errors) || !errors.empty()) return;
        game.world.start_room_def(def);
        for (int f = 0; f < 60; ++f)
            step_game(game);
        ready = game.world.first<objRoomLight>() != nullptr;
    }
};

void BM_DarkRoomFrame(benchmark::State& state) {
    DarkRoom room("rmE01.room");
    if (!room.ready) {
        state.SkipWithError("the dark room did not start with its light");
        return;
    }
    for (auto _ : state)
        step_game(room.game);
}
BENCHMARK(BM_DarkRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_DarkRoomDraw(benchmark::State& state) {
    DarkRoom room("rmE01.room");
    if (!room.ready) {
        state.SkipWithError("the dark room did not start with its light");
        return;
    }
    for (auto _ : state) {
        room.game.draw();
        benchmark::DoNotOptimize(room.game.view_surface.image().rgba.data());
    }
}
BENCHMARK(BM_DarkRoomDraw)->Unit(benchmark::kMicrosecond);

void BM_RoomLightDraw(benchmark::State& state) {
    DarkRoom room("rmE01.room");
    if (!room.ready) {
        state.SkipWithError("the dark room did not start with its light");
        return;
    }
    Game& g = room.game;
    g.draw();
    objRoomLight* light = g.world.first<objRoomLight>();
    g.renderer.set_base_target(&g.view_surface);
    g.renderer.set_camera(g.world.view.x, g.world.view.y);
    for (auto _ : state) {
        light->on_draw(g.renderer);
        benchmark::DoNotOptimize(g.view_surface.image().rgba.data());
    }
}
BENCHMARK(BM_RoomLightDraw)->Unit(benchmark::kMicrosecond);

// The flooded room: the water's bent copy and its art on top of the light.
void BM_FloodedRoomDraw(benchmark::State& state) {
    DarkRoom room("flooded.room");
    if (!room.ready || !room.game.world.first<objWater>()) {
        state.SkipWithError("the flooded room did not start with its water and light");
        return;
    }
    for (auto _ : state) {
        room.game.draw();
        benchmark::DoNotOptimize(room.game.view_surface.image().rgba.data());
    }
}
BENCHMARK(BM_FloodedRoomDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
