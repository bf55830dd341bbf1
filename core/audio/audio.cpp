/*
 * Forwards sound requests to the game's mixer and tells one process-wide hook, with the current
 * frame count, of those that got a valid voice.
 */
#include "core/audio/audio.h"

#include <utility>

namespace zk {

namespace {
// Set by tests and tools only, on the game's thread, between frames.
AudioPlayHook& play_hook() {
    // A function-local static is built on first use, so the hook exists however early a caller
    // sets it.
    static AudioPlayHook hook;
    return hook;
}
}  // namespace

void audio_set_play_hook(AudioPlayHook hook) {
    play_hook() = std::move(hook);
}

void audio_note_play(const Game& g, std::string_view name) {
    if (const AudioPlayHook& hook = play_hook()) hook(g, name, g.frames_run());
}

VoiceId audio_play_sound(Game& g, std::string_view name, int priority, bool loop, float gain) {
    VoiceId v = g.audio.play(name, priority, loop, gain);
    // An invalid handle means nothing started, so nothing is reported.
    if (v) audio_note_play(g, name);
    return v;
}

VoiceId audio_play_sound_unique(Game& g, std::string_view name, int priority, bool loop) {
    VoiceId v = g.audio.play_unique(name, priority, loop, 1.0f);
    if (v) audio_note_play(g, name);
    return v;
}

void audio_set_music_on(Game& g, bool on) {
    g.global.is_music_on = on ? 1 : 0;
    g.audio.set_music_on(on);
}

}  // namespace zk
