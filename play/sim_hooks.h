#pragma once
// What zarkenly-sim asks of the game beyond running frames: start a floor or
// a room once boot is done, take screenshots, capture and render sound.
#include <string>

#include "core/game.h"

namespace zk {

class SimSession {
  public:
    // The game is made with wait_for_sound_groups on (GameOptions' default;
    // capture_audio refuses a game without it): each sound group asked for
    // is in memory by the next frame and each track starts on the frame that
    // plays it, so a run goes the same way, frame for frame and sample for
    // sample, on every machine.
    explicit SimSession(Game& g) : game(g) {}

    Game& game;
    int start_floor_after_boot = -1;  // floor id, -1 none
    // The story slot the floor is played in (global.save_current), -1 none.
    int story_slot_after_boot = -1;

    // The floor with this id (one boot registers) to start after boot; false,
    // with the reason, if there is no such floor.
    bool set_floor_after_boot(int id, std::string& error);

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

// Renders one named sound to a WAV file: an effect (a loop for its first pass
// and a few cycles), a jingle for its length, a looping track for 120 s.
bool sim_render_sound(const std::string& name, const std::string& path, std::string& error);

}  // namespace zk
