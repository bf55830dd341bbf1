#pragma once
// What zarkenly-sim asks of the game beyond running frames: start a floor or
// a room once boot is done, take screenshots, capture and render sound.
#include <string>

#include "core/game.h"

namespace zk {

class SimSession {
  public:
    // Headless runs load each sound group asked for before the next frame,
    // so a run goes the same way, frame for frame, on every machine.
    explicit SimSession(Game& g) : game(g) { game.options.wait_for_sound_groups = true; }

    Game& game;
    int start_floor_after_boot = -1;  // floor id, -1 none

    // NAME (a room of the order) or FILE (a .room file) to enter after boot.
    bool set_room_after_boot(const std::string& arg, std::string& error);
    // Runs before every frame: once boot is done, starts the floor or room.
    void before_frame();
    // Boot has reached the logo room (Game::booted).
    bool booted() const;

    bool can_shoot(std::string& error) const;
    bool write_shot(const std::string& path, std::string& error);
    bool capture_audio(std::string& error);
    bool write_audio(const std::string& path, std::string& error);

  private:
    bool pending_start_ = true;
    int room_index_ = -1;
    bool room_from_file_ = false;
    RoomDef room_file_;
};

// Renders one named sound (or the first 120 s of a track) to a WAV file.
bool sim_render_sound(const std::string& name, const std::string& path, std::string& error);

}  // namespace zk
