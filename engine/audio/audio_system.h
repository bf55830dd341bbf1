#pragma once
// What the game calls for sound: the bank and the mixer behind one facade,
// sounds named as the game names them ("sndJump"). Unknown names play
// nothing and are reported once to the log.
//
//   AudioSystem audio;
//   audio.bank().set_log(...);
//   audio.load_assets(ZK_ASSET_DIR);
//   audio.load_group_async(1);            // boot
//   for (auto& n : audio.poll_notices())  // every frame
//       if (n.group == 1) ...             // leave room 0
//   VoiceId v = audio.play("sndLightning", 0, true, 0.3f);
//   audio.set_gain(v, 0.3f * factor);
//
// Headless runs call mix_game_frame() once per frame; the desktop platform
// calls mixer().mix_s16() from its audio callback.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"

namespace zk {

class AudioSystem {
  public:
    explicit AudioSystem(int voices = Mixer::kDefaultVoices);

    SoundBank& bank() { return bank_; }
    Mixer& mixer() { return mixer_; }

    bool load_assets(const std::string& asset_dir) { return bank_.load_assets(asset_dir); }
    void load_group_async(int group) { bank_.load_group_async(group); }
    void load_all_groups_async() { bank_.load_all_groups_async(); }
    std::vector<BankNotice> poll_notices() { return bank_.poll_notices(); }

    // -1 (reported once) for a name the bank does not know.
    int sound_id(std::string_view name);

    // Plays a sound; a music sound (marked so in the bank) follows the music
    // flag. An invalid handle when nothing was started.
    VoiceId play(std::string_view name, int priority = 0, bool loop = false, float gain = 1.0f);
    VoiceId play(int sound, int priority = 0, bool loop = false, float gain = 1.0f);
    VoiceId play(int sound, PlayParams params);  // params.sound is set from `sound`

    // Restarts a sound: every voice of it stops (fading) and one new voice
    // starts, so rapid repeats never pile up.
    VoiceId play_unique(std::string_view name, int priority = 0, bool loop = false,
                        float gain = 1.0f);

    void stop(VoiceId v) { mixer_.stop(v); }
    void stop(std::string_view name);
    void stop_sound(int sound);
    void stop_all();
    void pause(VoiceId v) { mixer_.pause(v); }
    void resume(VoiceId v) { mixer_.resume(v); }
    void pause_sound(int sound) { mixer_.pause_sound(sound); }
    void resume_sound(int sound) { mixer_.resume_sound(sound); }
    void pause_all() { mixer_.pause_all(); }
    void resume_all() { mixer_.resume_all(); }
    bool is_playing(VoiceId v) const { return mixer_.is_playing(v); }
    bool is_playing(std::string_view name);
    bool is_sound_playing(int sound) const;

    // Music that is not in memory yet can start as soon as the loader has it
    // instead of stalling the frame that asks for it: play() then returns no
    // voice, the track counts as playing, and it starts with the first mixed
    // frame after it is ready. Off by default (tests and tools want the
    // sound at once, frame for frame).
    void set_defer_music(bool on) { defer_music_ = on; }
    bool is_paused(VoiceId v) const { return mixer_.is_paused(v); }
    void set_gain(VoiceId v, float gain, float ramp_ms = 0) { mixer_.set_gain(v, gain, ramp_ms); }
    // A track still waiting to start takes the gain too.
    void set_sound_gain(int sound, float gain, float ramp_ms = 0) {
        for (PlayParams& p : waiting_music_)
            if (p.sound == sound) p.gain = gain;
        mixer_.set_sound_gain(sound, gain, ramp_ms);
    }
    float sound_gain(int sound) const { return mixer_.sound_gain(sound); }
    void set_pitch(VoiceId v, float pitch) { mixer_.set_pitch(v, pitch); }
    void set_pan(VoiceId v, float pan) { mixer_.set_pan(v, pan); }
    void set_music_on(bool on) { mixer_.set_music_on(on); }
    void set_master_gain(float gain) { mixer_.set_master_gain(gain); }
    void set_bus_volumes(float music, float effects) { mixer_.set_bus_volumes(music, effects); }

    // Mixes the samples of the next game frame (735 at 44100 Hz) into `out`
    // (resized, interleaved stereo). Returns the number of frames.
    int mix_game_frame(std::vector<float>& out);

    // Capture: everything the mixer outputs from now on is kept (interleaved
    // stereo) until taken.
    void start_capture() { mixer_.start_capture(); }
    std::vector<float> take_capture();
    // Writes everything captured so far as a 16-bit stereo WAV and keeps it,
    // so a later write still holds the whole session.
    bool write_capture(const std::string& path, std::string& error);

  private:
    void collect_capture();

    void start_ready_music();

    SoundBank bank_;
    Mixer mixer_;
    int64_t game_frame_ = 0;
    bool defer_music_ = false;
    std::vector<PlayParams> waiting_music_;  // asked for, still loading
    std::vector<float> captured_;
};

// Renders a sound as the mixer would play it, as interleaved stereo: a
// one-shot for its full length, a loop for its first pass plus `loop_cycles`
// cycles; never more than max_seconds. Through a mixer like the game's, so
// it starts after the limiter's look-ahead (Mixer::kLookaheadMs) just as a
// capture of play hears it. Empty if the sound is unknown or has
// no data (reported through the bank's log).
std::vector<float> render_sound(SoundBank& bank, std::string_view name, double max_seconds = 120,
                                int loop_cycles = 3);

// render_sound() written as a 16-bit stereo WAV. False (with the reason in
// `error` if given) if the sound is unknown, has no data, or the file cannot
// be written.
bool render_sound_to_wav(SoundBank& bank, std::string_view name, const std::string& path,
                         double max_seconds = 120, std::string* error = nullptr);

}  // namespace zk
