#include "core/audio/audio_emitter.h"

#include "core/messages.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/audio/audio.h"

namespace zk {

ZK_KIND_ROOT(objAudioEmitter);

namespace {

// The pause holder freezes play while the pause screen is open; emitters are
// not on its list and hold their sounds themselves while it exists.
bool pause_holder_exists(const World& w) {
    const Kind* k = role_kind<RolePause>();
    return k && w.exists(k);
}

}  // namespace

double audio_distance_factor(double d) {
    const double f = (540.0 - d) / 460.0;
    if (f > 1) return 1;
    if (f > 0) return f * f * f;
    return f;
}

double audio_distance_factor_at(const World& w, double x, double y) {
    const double cx = w.view.x + w.view.width / 2.0;
    const double cy = w.view.y + w.view.height / 2.0;
    return audio_distance_factor(std::hypot(x - cx, y - cy));
}

AudioListener audio_listener(const World& w) {
    return {w.view.x, 0, w.view.y};
}

// [SECTION] objAudioEmitter

void objAudioEmitter::on_create() {
    Instance::on_create();
    visible = false;
    depth = 0;
}

void objAudioEmitter::update_delta() {
    delta = audio_distance_factor_at(*world, x, y);
}

void objAudioEmitter::apply_gain() {
    // A factor of 0 or less is silence, never a negative gain.
    game_of(*this).audio.set_gain(voice_, float(std::max(0.0, volume * delta)));
}

void objAudioEmitter::start(int sound_id, bool loop) {
    Game& g = game_of(*this);
    sound = sound_id;
    looping = loop;
    voice_ = g.audio.play(sound_id, 0, loop, 0.0f);
    // The voice has not produced a sample yet, so it starts at this gain.
    apply_gain();
}

void objAudioEmitter::on_step() {
    AudioSystem& audio = game_of(*this).audio;
    if (pause_holder_exists(*world)) {
        if (!audio.is_paused(voice_)) audio.pause(voice_);
        return;
    }
    if (audio.is_paused(voice_)) audio.resume(voice_);
    if (audio.is_playing(voice_)) {
        update_delta();
        apply_gain();
    } else {
        world->destroy(this);
    }
}

void objAudioEmitter::on_room_end() {
    // The room takes its emitters with it; a loop would otherwise hum on in
    // the next room with nobody left to stop it. A one-shot plays out.
    if (looping) game_of(*this).audio.stop(voice_);
}

void objAudioEmitter::on_destroy() {
    game_of(*this).audio.stop(voice_);
}

InstanceId audio_play_sound_at_position(Game& g, double x, double y, std::string_view name,
                                        bool loop, double volume, bool always) {
    auto* e = g.world.create<objAudioEmitter>(x, y);
    assert(e && "objAudioEmitter is registered with the game");
    const InstanceId id = e->id;
    e->volume = volume;
    e->update_delta();
    if (!always && e->delta <= kAudioStartThreshold) {
        g.world.destroy(e);
        return id;
    }
    // An unknown name starts nothing (the bank reports it); the emitter then
    // finds its sound gone at its first step and leaves.
    const int sound_id = g.audio.sound_id(name);
    if (sound_id >= 0) {
        e->start(sound_id, loop);
        if (e->voice()) audio_note_play(g, name);
    }
    return id;
}

}  // namespace zk
