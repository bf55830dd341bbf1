#pragma once
// Positional sound. A sound played "at a position" belongs to a sound
// emitter standing where it was played; every frame the emitter sets the
// sound's gain from its distance to the centre of the camera view, so a
// bullet fired off screen is faint and grows louder as the camera comes to
// it. The emitter stays where it was spawned (it does not follow its caller).
//
//   audio_play_sound_at_position(*this, "sndShot", false, 1.0, false);
//   lightning.hum = audio_play_sound_at_position(*this, "sndLightning", true, 0.5, false);
//   ...
//   world->destroy(world->find(lightning.hum));   // stops the hum
//
// The distance factor: full within 80 px of the view centre, falling off with
// the cube to silence at 540 px; a sound asked for 632 px away or further is
// not started at all unless `always` is set.
//
// The listener: the mixer has no panning by position, so the listener is
// only the camera's place as the game states it (x = view left, y = 0,
// z = view top); the HUD places the view every frame and the listener moves
// with it.
#include <string_view>

#include "core/game.h"

namespace zk {

// The distance factor for a sound `distance_px` from the view centre:
// (540 - d) / 460, capped at 1, cubed while positive; 0 or below is silence.
double audio_distance_factor(double distance_px);
// The factor for a sound at (x, y) in the room, with the view where it is now.
double audio_distance_factor_at(const World& w, double x, double y);

// A far sound (factor at or below this) is not started unless asked to be.
constexpr double kAudioStartThreshold = -0.2;

struct AudioListener {
    double x = 0, y = 0, z = 0;  // px
};
AudioListener audio_listener(const World& w);

class objAudioEmitter : public Instance {
    ZK_KIND_BODY(objAudioEmitter)

  public:
    void on_create() override;
    void on_step() override;
    void on_room_end() override;
    void on_destroy() override;

    // The voice the emitter drives; invalid before the sound starts.
    VoiceId voice() const { return voice_; }
    // Starts `sound` (a bank id) at priority 0 with the gain volume x delta.
    void start(int sound, bool loop);
    // Recomputes `delta` from where the view is now.
    void update_delta();

    int sound = -1;     // the bank id of the playing sound, -1 before it starts
    double volume = 1;  // gain at full presence, 0..1
    double delta = 0;   // the distance factor, see audio_distance_factor
    bool looping = false;

  private:
    void apply_gain();
    VoiceId voice_;
    ZK_FIELDS(objAudioEmitter, sound, volume, delta);
};

// Plays a sound from (x, y) of the room (see above). Returns the emitter's
// id; when the sound was not started, the id of the emitter that was
// removed at once, which finds nothing.
InstanceId audio_play_sound_at_position(Game& g, double x, double y, std::string_view name,
                                        bool loop, double volume, bool always);
// From the caller's position.
inline InstanceId audio_play_sound_at_position(const Instance& caller, std::string_view name,
                                               bool loop, double volume, bool always) {
    return audio_play_sound_at_position(game_of(caller), caller.x, caller.y, name, loop, volume,
                                        always);
}

}  // namespace zk
