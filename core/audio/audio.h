#pragma once
// The game's sound calls. Sounds are named (`sndJump`); the game's one
// AudioSystem lives in Game. Every game frame mixes exactly 1/60 s of sound
// (Game::frame), so which sounds are still playing depends only on the
// frames run, never on the audio device's clock.
//
// Positional sound (a sound that fades with its distance from the camera)
// lives in core/audio/audio_emitter.h.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/game.h"

namespace zk {

// Plays a sound as it stands (no position). An invalid handle when nothing
// was started (an unknown name is reported once to the debug log).
VoiceId audio_play_sound(Game& g, std::string_view name, int priority = 0, bool loop = false,
                         float gain = 1.0f);
inline VoiceId audio_play_sound(const Instance& i, std::string_view name, int priority = 0,
                                bool loop = false, float gain = 1.0f) {
    return audio_play_sound(game_of(i), name, priority, loop, gain);
}

// Restarts a sound: if it is playing it stops (every voice of it), then it
// plays once more, so a rapid volley never piles up copies of one sound.
VoiceId audio_play_sound_unique(Game& g, std::string_view name, int priority = 0,
                                bool loop = false);
inline VoiceId audio_play_sound_unique(const Instance& i, std::string_view name, int priority = 0,
                                       bool loop = false) {
    return audio_play_sound_unique(game_of(i), name, priority, loop);
}

inline void audio_stop_sound(Game& g, std::string_view name) {
    g.audio.stop(name);
}
inline void audio_stop_all(Game& g) {
    g.audio.stop_all();
}
inline bool audio_is_playing(Game& g, std::string_view name) {
    return g.audio.is_playing(name);
}

// The player's music setting: sets global.is_music_on and the mixer's music
// flag together, so music voices mute (with a short ramp) the moment music is
// switched off and come back when it is switched on. Boot calls it once the
// configuration is read; the settings screen calls it when the player flips
// the setting.
void audio_set_music_on(Game& g, bool on);

// Every sound started through the calls above (positional ones included) is
// reported here with the frame it was started in (Game::frames_run during
// that frame), for tools and tests that line a capture up with the game.
// One hook for the process; an empty function removes it.
using AudioPlayHook = std::function<void(const Game& g, std::string_view name, uint64_t frame)>;
void audio_set_play_hook(AudioPlayHook hook);
// Tells the hook, if one is set, that `name` starts in this frame.
void audio_note_play(const Game& g, std::string_view name);

}  // namespace zk
