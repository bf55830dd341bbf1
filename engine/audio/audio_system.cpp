/*
 * Starts, stops and mixes sounds by joining a bank that holds the sample data to a mixer that
 * plays it. A play by name is resolved to an id, then either handed to the mixer with its samples
 * or, for deferred music still loading, put on a waiting list. Stopping and the playing test look
 * at both places, so a waiting track behaves as if it had begun. Mixing a game frame first moves
 * the tracks that are ready from the list to the mixer. Captured output gathers here until it is
 * taken, and a separate path renders a single sound through a mixer of its own.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <utility>

#include "engine/audio/wav.h"

namespace zk {

AudioSystem::AudioSystem(int voices) : mixer_(voices, kSampleRate, Mixer::kLookaheadMs) {}

int AudioSystem::sound_id(std::string_view name) {
    int id = bank_.find(name);
    if (id < 0) {
        bank_.report_once("unknown:" + std::string(name),
                          "unknown sound " + std::string(name) + " (plays nothing)");
        bank_.flush_log();
    }
    return id;
}

VoiceId AudioSystem::play(std::string_view name, int priority, bool loop, float gain) {
    return play(sound_id(name), priority, loop, gain);
}

VoiceId AudioSystem::play(int sound, int priority, bool loop, float gain) {
    PlayParams p;
    p.priority = priority;
    p.loop = loop;
    p.gain = gain;
    return play(sound, p);
}

// An id out of range, such as the -1 of an unknown name, ends here with an empty handle. Otherwise
// samples already in memory play at once, deferred music waits, and anything else is loaded on the
// spot, which holds up the caller.
VoiceId AudioSystem::play(int sound, PlayParams params) {
    if (sound < 0 || sound >= bank_.count()) return {};
    bank_.mark_used(sound);
    auto pcm = bank_.loaded(sound);
    if (!pcm && defer_music_ && bank_.is_music(sound)) {
        params.sound = sound;
        params.music = true;
        waiting_music_.push_back(params);
        bank_.prefetch(sound);
        return {};
    }
    if (!pcm) {
        const int group = bank_.group(sound);
        if (bank_.group_requested(group) && !bank_.group_loaded(group)) {
            // Loaded on the spot rather than dropped; worth knowing, since it
            // costs the frame the render time. A group nobody asked for (the
            // music in headless runs) is meant to load this way.
            bank_.report_once("early:" + bank_.name(sound),
                              bank_.name(sound) + " played before its group " +
                                  std::to_string(group) + " loaded; loaded on demand");
        }
        pcm = bank_.get(sound);
        bank_.flush_log();
        if (!pcm) return {};
    }
    params.sound = sound;
    params.music = bank_.is_music(sound);
    return mixer_.play(std::move(pcm), params);
}

VoiceId AudioSystem::play_unique(std::string_view name, int priority, bool loop, float gain) {
    const int id = sound_id(name);
    if (id < 0) return {};
    mixer_.stop_sound(id);
    return play(id, priority, loop, gain);
}

// Looks the name up in the bank directly rather than through sound_id, so stopping an unknown name
// does nothing and reports nothing.
void AudioSystem::stop(std::string_view name) {
    int id = bank_.find(name);
    if (id >= 0) stop_sound(id);
}

void AudioSystem::stop_sound(int sound) {
    mixer_.stop_sound(sound);
    // A waiting track has no voice for the mixer to stop; left on the list, it would start once
    // loaded, after it had been stopped.
    std::erase_if(waiting_music_, [&](const PlayParams& p) { return p.sound == sound; });
}

void AudioSystem::stop_all() {
    mixer_.stop_all();
    waiting_music_.clear();
}

bool AudioSystem::is_sound_playing(int sound) const {
    if (mixer_.is_sound_playing(sound)) return true;
    for (const PlayParams& p : waiting_music_)
        if (p.sound == sound) return true;
    return false;
}

bool AudioSystem::is_playing(std::string_view name) {
    int id = bank_.find(name);
    return id >= 0 && is_sound_playing(id);
}

void AudioSystem::start_ready_music() {
    // The index moves on only past a track that is still loading. Erasing shifts the next one into
    // place i, so advancing then would skip it.
    for (size_t i = 0; i < waiting_music_.size();) {
        auto pcm = bank_.loaded(waiting_music_[i].sound);
        if (!pcm) {
            ++i;
            continue;
        }
        mixer_.play(std::move(pcm), waiting_music_[i]);
        waiting_music_.erase(waiting_music_.begin() + std::ptrdiff_t(i));
    }
}

int AudioSystem::mix_game_frame(std::vector<float>& out) {
    // Done before mixing, so a track that has become ready is heard from the start of this very
    // frame.
    if (!waiting_music_.empty()) start_ready_music();
    const int frames = samples_in_game_frame(game_frame_++, mixer_.sample_rate());
    // Two floats a frame, left and right: 735 frames need 1470.
    out.resize(size_t(frames) * 2);
    mixer_.mix(out.data(), frames);
    return frames;
}

void AudioSystem::collect_capture() {
    std::vector<float> more = mixer_.take_capture();
    if (captured_.empty())
        captured_ = std::move(more);
    else
        captured_.insert(captured_.end(), more.begin(), more.end());
}

std::vector<float> AudioSystem::take_capture() {
    collect_capture();
    // Leaves the store empty, so the next take or write holds just what was output since.
    return std::exchange(captured_, {});
}

bool AudioSystem::write_capture(const std::string& path, std::string& error) {
    collect_capture();
    return wav_write_stereo_file(path, captured_, mixer_.sample_rate(), error);
}

std::vector<float> render_sound(SoundBank& bank, std::string_view name, double max_seconds,
                                int loop_cycles) {
    const int id = bank.find(name);
    if (id < 0) {
        bank.report_once("unknown:" + std::string(name),
                         "unknown sound " + std::string(name) + " (plays nothing)");
        bank.flush_log();
        return {};
    }
    std::shared_ptr<const PcmBuffer> pcm = bank.get(id);
    bank.flush_log();
    if (!pcm) return {};

    // A buffer with explicit loop points is a loop: its first pass and then
    // a few cycles, which is what a listener needs to judge the seam.
    const bool loops = pcm->loop_end >= 0;
    const double rate_ratio = double(kSampleRate) / double(pcm->sample_rate);
    double frames_out;
    if (loops) {
        // Loop points are held within the data, with the start no later than the end, so the
        // length can't go negative. With a start of 1000, an end of 5000 and 3 cycles, this gives
        // 1000 + 3 * 4000 = 13000 source frames, or 26000 if the source runs at half the mixer's
        // rate.
        const int64_t le = std::min(pcm->loop_end, pcm->frames());
        const int64_t ls = std::clamp<int64_t>(pcm->loop_start, 0, le);
        frames_out = double(ls + int64_t(std::max(1, loop_cycles)) * (le - ls)) * rate_ratio;
    } else {
        frames_out = double(pcm->frames()) * rate_ratio;
    }
    frames_out = std::min(frames_out, max_seconds * kSampleRate);
    // Rounds to the nearest whole frame; a negative limit gives 0 and so an empty result.
    const int64_t total = std::max<int64_t>(0, int64_t(frames_out + 0.5));

    Mixer mixer(4, kSampleRate, Mixer::kLookaheadMs);
    PlayParams p;
    p.sound = id;
    p.loop = loops;
    mixer.play(pcm, p);
    std::vector<float> out(size_t(total) * 2);
    constexpr int kBlock = 4096;
    // The last block takes what is left: 10000 frames are mixed as 4096, 4096 and 1808. The offset
    // is doubled because the samples are interleaved stereo.
    for (int64_t at = 0; at < total; at += kBlock) {
        const int n = int(std::min<int64_t>(kBlock, total - at));
        mixer.mix(out.data() + at * 2, n);
    }
    return out;
}

bool render_sound_to_wav(SoundBank& bank, std::string_view name, const std::string& path,
                         double max_seconds, std::string* error) {
    std::string local;
    // Lets the code below write its reason without testing for null; with no `error` given, the
    // text goes to `local` and is dropped.
    std::string& err = error ? *error : local;
    std::vector<float> stereo = render_sound(bank, name, max_seconds);
    if (stereo.empty()) {
        err = bank.find(name) < 0 ? "unknown sound " + std::string(name)
                                  : std::string(name) + " has no sound data";
        return false;
    }
    return wav_write_stereo_file(path, stereo, kSampleRate, err);
}

}  // namespace zk
