#pragma once
// The software mixer: a fixed pool of voices summed into interleaved stereo
// float, with a limiter so the sum never reaches full scale.
//
// Threads: the desktop platform calls mix() from its audio callback while the
// game thread starts and stops sounds, so every public call takes one mutex
// for a short moment (a mix of one device block is well under a millisecond).
// The headless platform calls mix() on the game thread, one game frame of
// samples at a time (samples_in_game_frame()).
//
// Clicks: nothing ever jumps. Stopping, pausing, resuming, muting the music
// and every gain change run a short linear ramp (at least kMinRampMs); only a
// voice that has not produced a sample yet takes a new gain at once.
//
// Limiter: the sum is delayed by a short look-ahead, and the gain that keeps
// every sample under kCeiling is in place before the loud sample comes out of
// the delay, reached along a smooth curve and let go over kReleaseMs. The
// game's mixer looks kLookaheadMs ahead; a mixer made with no look-ahead has
// no latency but must turn a sudden peak down within one sample.
//
// Stacking: copies of the same sound started together (before the mixer has
// produced a sample of any of them: in a headless run, the same game frame)
// add up to the square root of their number instead of their number, since
// identical waves add in phase: the second copy plays at 0.41, the third at
// 0.32 and so on, so a room full of the same explosion sounds bigger, not
// merely louder.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/pcm.h"

namespace zk {

// A voice is referred to by slot and generation, never by pointer: a handle
// to a voice that has ended (and whose slot was reused) refers to nothing, and
// every operation on it is a no-op.
struct VoiceId {
    uint32_t slot = 0xffffffffu;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0xffffffffu; }
    bool operator==(const VoiceId&) const = default;
};

struct PlayParams {
    int sound = -1;      // the bank's sound id, used by the per-sound operations
    int priority = 0;    // higher wins when the pool is full
    bool loop = false;   // play [loop_start, loop_end) forever after the first pass
    bool music = false;  // muted (with a ramp) while the music flag is off
    float gain = 1.0f;   // linear
    float pitch = 1.0f;  // playback-rate factor (2 = an octave up)
    float pan = 0.0f;    // -1 left .. +1 right; 0 leaves both sides at full level
};

// Number of output samples in game frame `frame` (0-based) at `rate` for a
// 60 Hz game: the running total after n frames is exactly n * rate / 60, so
// a long headless run never drifts against the picture.
int samples_in_game_frame(int64_t frame, int rate = kSampleRate);

class Mixer {
  public:
    static constexpr int kDefaultVoices = 48;
    static constexpr float kMinRampMs = 5.0f;
    static constexpr float kLookaheadMs = 2.0f;  // the game's mixer
    static constexpr float kCeiling = 0.98f;     // no output sample reaches it
    static constexpr float kKnee = 0.7f;         // below it the sum passes untouched
    static constexpr float kReleaseMs = 120.0f;

    explicit Mixer(int max_voices = kDefaultVoices, int sample_rate = kSampleRate,
                   float lookahead_ms = 0.0f);

    int sample_rate() const { return rate_; }
    int max_voices() const { return max_voices_; }
    // How many frames the limiter's look-ahead delays the output by.
    int latency_frames() const { return lookahead_; }
    // Length of the shortest ramp (stop, pause, music mute) in samples.
    int min_ramp_frames() const { return ramp_samples(kMinRampMs); }

    // Starts a voice. When every voice is taken, the lowest-priority voice
    // whose priority is below `p.priority` is faded out and replaced (a music
    // voice is never replaced by an effect); with no such voice the new sound
    // is dropped and an invalid handle returned.
    VoiceId play(std::shared_ptr<const PcmBuffer> pcm, const PlayParams& p);

    void stop(VoiceId v);
    void stop_sound(int sound);
    void stop_all();
    void pause(VoiceId v);
    void resume(VoiceId v);
    void pause_sound(int sound);
    void resume_sound(int sound);
    void pause_all();
    void resume_all();

    // Gain changes ramp linearly over max(ramp_ms, kMinRampMs) once the voice
    // has sounded; a voice that has not been mixed yet takes the gain at once.
    void set_gain(VoiceId v, float gain, float ramp_ms = 0);
    // The same for every voice of a sound (a track whose handle its owner
    // does not keep).
    void set_sound_gain(int sound, float gain, float ramp_ms = 0);
    void set_pitch(VoiceId v, float pitch);
    void set_pan(VoiceId v, float pan);

    // A voice counts as playing until it ends or is stopped; a paused voice
    // still plays (it holds its place and resumes where it was).
    bool is_playing(VoiceId v) const;
    bool is_paused(VoiceId v) const;
    bool is_sound_playing(int sound) const;
    float gain(VoiceId v) const;  // the target gain, 0 for a dead handle
    // The target gain of the sound's first playing voice, -1 when none plays.
    float sound_gain(int sound) const;
    int active_voices() const;  // voices that are playing (not fading out)

    // The music flag follows the player's music setting: voices started as
    // music fade to silence while it is off and come back when it is on.
    void set_music_on(bool on);
    bool music_on() const;
    void set_master_gain(float gain);
    // The player's volumes, 0..1: one for the voices started as music, one
    // for every other. Playing voices move to it with a short ramp.
    void set_bus_volumes(float music, float effects);
    float music_volume() const;
    float effects_volume() const;

    // Fills `frames` stereo frames. Never writes a value outside [-1, 1].
    void mix(float* out_stereo, int frames);
    void mix_s16(int16_t* out_stereo, int frames);

    // Capture keeps a copy of everything mix() produces (for writing the
    // session's sound to a file). take_capture() hands it over and clears it.
    void start_capture();
    void stop_capture();
    std::vector<float> take_capture();

    // Limiter gain in effect at the end of the last mix (1 = untouched).
    float limiter_gain() const;

  private:
    // A linear move to `target` over a whole number of samples (counted, so
    // that its length never depends on float rounding).
    struct Ramp {
        float value = 1, target = 1, step = 0;
        int remaining = 0;
        void set(float to, int samples);
        void jump(float to) { value = target = to, step = 0, remaining = 0; }
        float next();
        bool moving() const { return remaining > 0; }
    };
    struct Voice {
        std::shared_ptr<const PcmBuffer> pcm;
        uint32_t generation = 0;
        bool used = false;
        bool started = false;   // has produced samples
        bool stopping = false;  // fading out, then freed
        bool paused = false;    // fading out, then holding its place
        PlayParams p;
        double pos = 0;      // source frames
        Ramp gain;           // the caller's gain
        Ramp fade;           // stop / pause / music mute
        Ramp bus;            // the player's volume for music or for effects
        float stack = 1;     // quieter for a further copy started with others
        uint64_t order = 0;  // start order, older voices lose ties
    };

    Voice* lookup(VoiceId v);
    const Voice* lookup(VoiceId v) const;
    void stop_voice(Voice& v);
    void pause_voice(Voice& v);
    void resume_voice(Voice& v);
    void free_voice(Voice& v);
    float fade_target(const Voice& v) const;
    int ramp_samples(float ms) const;
    void mix_voice(Voice& v, float* acc, int frames);
    void mix_locked(float* out, int frames);

    mutable std::mutex mu_;
    int max_voices_;
    int rate_;
    std::vector<Voice> voices_;  // max_voices_ playing plus room for fade-outs
    uint64_t next_order_ = 1;
    bool music_on_ = true;
    float music_volume_ = 1, effects_volume_ = 1;  // the two buses, linear
    Ramp master_;
    // The limiter. Gains are kept as fixed-point integers (kGainOne is 1) so
    // that the running sums of its smoothing stay exact over any length of
    // play: an untouched mix comes out bit for bit as it went in.
    static constexpr int64_t kGainOne = int64_t(1) << 30;
    struct HeldGain {
        int64_t at;
        float gain;
    };
    float limit_sample(float l, float r, float& out_l, float& out_r);
    int lookahead_ = 0;         // frames of delay
    std::vector<float> delay_;  // lookahead_ stereo frames
    size_t delay_at_ = 0;
    std::vector<HeldGain> hold_;  // ring: increasing gains of the last lookahead_ + 1 frames
    size_t hold_head_ = 0, hold_size_ = 0;
    int64_t limiter_frame_ = 0;
    float release_gain_ = 1;  // the held gain, let go over kReleaseMs
    float release_coef_ = 0;
    std::vector<int64_t> box1_, box2_;  // two moving averages, together as long as the hold
    size_t box1_at_ = 0, box2_at_ = 0;
    int64_t box1_sum_ = 0, box2_sum_ = 0;
    float last_limiter_gain_ = 1;
    std::vector<float> acc_;
    std::vector<float> s16_block_;
    bool capturing_ = false;
    std::vector<float> capture_;
};

}  // namespace zk
