#pragma once
// The running game: the world of entities, the globals, the assets and the
// platform it runs on. One Game per run (tests may make several in turn).
// Game code reaches it from any instance through game_of(instance).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/floors/room_order.h"
#include "core/globals.h"
#include "engine/assets/room_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_bank.h"
#include "engine/render/surface.h"
#include "platform/platform.h"

namespace zk {

struct GameOptions {
    std::string asset_dir;  // empty: find_asset_dir()
    uint64_t seed = 0;      // 0: ask the platform
    bool debug_build = false;
};

class Game {
public:
    Game(Platform& platform, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Enters room 0 (rmInit), whose set-up starts boot.
    void start();
    // One whole frame: input, simulation, drawing, the room change.
    void frame();
    // Draws the room and the display layer into view_surface.
    void draw();
    // Frames run since start (the frame about to run has this number).
    uint64_t frames_run() const { return frames_run_; }

    Platform& platform;
    World world;
    SpriteBank sprites;
    AudioSystem audio;
    // The view: everything in the room is drawn into it through the camera,
    // then the display layer on top in view pixels.
    Surface view_surface;
    Renderer renderer;
    Globals global;
    RoomOrder room_order;
    std::unique_ptr<RoomLibrary> rooms;
    std::string asset_dir;
    GameOptions options;

    // Starts the selected floor (global.floor_current) at once, with no
    // transition: draws its rooms and enters the first. Nothing happens
    // when no floor is selected.
    void start_floor_now();

    // Debug log: every diagnostic line of the run, in order.
    std::vector<std::string> debug_log;
    void log(const std::string& line);

    // The state dump of the running game (see tools/zarkenly-sim).
    void dump_state(nlohmann::json& out) const;

    // Position of a room by name, -1 if none.
    int room_index(const std::string& name) const { return room_order.index_of(name); }

private:
    uint64_t frames_run_ = 0;
    std::vector<float> audio_frame_;  // one frame of mixed stereo sound
};

inline Game& game_of(const Instance& i) { return *static_cast<Game*>(i.world->owner); }
inline Globals& global_of(const Instance& i) { return game_of(i).global; }

}  // namespace zk
