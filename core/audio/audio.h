#pragma once
// The game's sound calls. Sounds are named (`sndJump`); the game's one
// AudioSystem lives in Game. Every game frame mixes exactly 1/60 s of sound
// (Game::frame), so which sounds are still playing depends only on the
// frames run, never on the audio device's clock.
#include <string_view>

#include "core/game.h"

namespace zk {

inline VoiceId audio_play_sound(Game& g, std::string_view name, int priority = 0, bool loop = false,
                                float gain = 1.0f) {
    return g.audio.play(name, priority, loop, gain);
}
inline VoiceId audio_play_sound(const Instance& i, std::string_view name, int priority = 0,
                                bool loop = false, float gain = 1.0f) {
    return audio_play_sound(game_of(i), name, priority, loop, gain);
}
inline void audio_stop_sound(Game& g, std::string_view name) { g.audio.stop(name); }
inline void audio_stop_all(Game& g) { g.audio.stop_all(); }
inline bool audio_is_playing(Game& g, std::string_view name) { return g.audio.is_playing(name); }

}  // namespace zk
