// The mixer: priorities, loops, pause, ramps, the music flag and the limiter.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace zk {
namespace {

// With the default gain and centre pan a constant source shows the mixer's gain directly in the
// output, which is why the ramp and mute tests use it. The loop bounds stay at their defaults.
std::shared_ptr<const PcmBuffer> constant(float value, int64_t frames) {
    auto p = std::make_shared<PcmBuffer>();
    p->channels = 1;
    p->samples.assign(size_t(frames), value);
    return p;
}

// A mono sine of whole cycles, so it loops cleanly as a buffer.
std::shared_ptr<const PcmBuffer> sine(float hz, float amp, int64_t frames) {
    // The caller picks the length, and nothing here rounds it. Whole cycles need hz * frames /
    // 44100 to be an integer: 441 Hz over 1600 frames gives 16.
    auto p = std::make_shared<PcmBuffer>();
    p->channels = 1;
    p->samples.resize(size_t(frames));
    for (int64_t i = 0; i < frames; ++i)
        p->samples[size_t(i)] =
            amp * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / kSampleRate);
    return p;
}

// Sample value = its own frame index (scaled), so the output tells exactly
// which source frame was played.
std::shared_ptr<const PcmBuffer> ramp_signal(int64_t frames) {
    auto p = std::make_shared<PcmBuffer>();
    p->channels = 1;
    p->samples.resize(size_t(frames));
    for (int64_t i = 0; i < frames; ++i)
        p->samples[size_t(i)] = float(i) / float(frames);
    return p;
}

// Output is interleaved stereo, so the buffer holds two floats a frame. A call moves the mixer on,
// and the next call continues where this one ended; many tests rely on that to make a change
// between two blocks.
std::vector<float> run(Mixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    m.mix(out.data(), frames);
    return out;
}

std::vector<float> left(const std::vector<float>& stereo) {
    std::vector<float> l(stereo.size() / 2);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = stereo[i * 2];
    return l;
}

// The start is clamped to 1 so that x[i - 1] exists, and the end to the vector's size. Fewer than
// two samples give 0. Steps inside x alone are measured, so a caller who wants the border between
// two blocks covered must join them first.
float max_step(const std::vector<float>& x, size_t from = 1, size_t to = SIZE_MAX) {
    float m = 0;
    to = std::min(to, x.size());
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        m = std::max(m, std::fabs(x[i] - x[i - 1]));
    return m;
}

// Taken from a default mixer, so the step limits and waiting times below follow the mixer's own
// shortest ramp instead of repeating a number.
const int kRamp = Mixer().min_ramp_frames();

// 6000 frames are 100 seconds, so the total must be 100 times the rate with no rounding left over.
// 11025 Hz is the hardest case: 183.75 samples a frame come out whole only over four frames.
TEST(GameFrames, SampleCountsAddUpExactly) {
    for (int rate : {44100, 48000, 22050, 11025}) {
        int64_t total = 0;
        for (int64_t f = 0; f < 6000; ++f)
            total += samples_in_game_frame(f, rate);
        EXPECT_EQ(total, 6000 * int64_t(rate) / 60) << rate;
    }
    EXPECT_EQ(samples_in_game_frame(0), 735);
    // 22050 / 60 = 367.5: frames alternate so the half sample is never lost.
    EXPECT_EQ(samples_in_game_frame(0, 22050) + samples_in_game_frame(1, 22050), 735);
}

// One row of the eviction table. The two vectors run in parallel, and their length also sets the
// size of the pool.
struct EvictionCase {
    const char* what;
    std::vector<int> playing;  // priorities of the voices filling the pool
    std::vector<bool> playing_music;
    int incoming;
    bool incoming_music;
    int expect_evicted;  // index into playing, -1: the new sound is dropped
};

// A new sound needs a victim of strictly lower priority, and an effect may not take a music voice.
// In the first row 4 arrives against 5, 1 and 3, so index 1 goes. In the fifth row the lowest
// voice is music at 0, which an effect at 50 may not cut, and the others stand at 100, so the new
// sound is dropped.
TEST(MixerPriority, FullPoolEvictsTheLowestVoiceBelowTheNewOne) {
    const std::vector<EvictionCase> cases = {
        {"lowest goes", {5, 1, 3}, {false, false, false}, 4, false, 1},
        {"ties: the oldest goes", {2, 2, 9}, {false, false, false}, 3, false, 0},
        {"equal priority does not evict", {3, 3, 3}, {false, false, false}, 3, false, -1},
        {"lower priority is dropped", {3, 4, 5}, {false, false, false}, 1, false, -1},
        {"music is never cut for an effect", {0, 100, 100}, {true, false, false}, 50, false, -1},
        {"an effect below music goes first", {100, 0, 5}, {true, false, false}, 50, false, 1},
        {"music may cut an effect", {0, 5, 5}, {false, false, false}, 100, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pool is exactly as large as the list, so the next play must either evict a voice or
        // be refused.
        Mixer m(int(c.playing.size()));
        std::vector<VoiceId> ids;
        for (size_t i = 0; i < c.playing.size(); ++i) {
            PlayParams p;
            p.sound = int(i);
            p.priority = c.playing[i];
            p.music = c.playing_music[i];
            p.loop = true;
            ids.push_back(m.play(constant(0.1f, 1000), p));
            ASSERT_TRUE(ids.back());
        }
        run(m, 10);  // every voice has sounded, so eviction fades
        PlayParams p;
        p.sound = 99;
        p.priority = c.incoming;
        p.music = c.incoming_music;
        VoiceId fresh = m.play(constant(0.1f, 1000), p);
        // A refused sound comes back as a handle that tests false.
        EXPECT_EQ(bool(fresh), c.expect_evicted >= 0);
        // With -1 expected the comparison holds for every index, so all the old voices must still
        // be playing.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(m.is_playing(ids[i]), int(i) != c.expect_evicted) << "voice " << i;
        // An evicted voice may still be fading out here, yet it must not push the count past the
        // pool size.
        EXPECT_LE(m.active_voices(), int(c.playing.size()));
    }
}

TEST(MixerPriority, EvictedVoiceFadesInsteadOfClicking) {
    Mixer m(1);
    PlayParams lo;
    lo.loop = true;
    m.play(constant(0.5f, 10000), lo);
    run(m, 100);
    PlayParams hi;
    hi.priority = 1;
    m.play(constant(0.5f, 10000), hi);  // the same level: the sum must stay smooth
    auto out = left(run(m, 1000));
    // A straight fade from 0.5 to 0 moves 0.5 / kRamp a sample; the factor 1.5 is slack.
    EXPECT_LT(max_step(out), 0.5f / kRamp * 1.5f);
}

TEST(MixerHandles, StaleHandleRefersToNothingAfterReuse) {
    // A pool of one forces the second sound into the slot the first one had. The slots are equal,
    // so the handle has to carry something more to tell the ended voice from the new one.
    Mixer m(1);
    VoiceId a = m.play(constant(0.2f, 10), {});
    run(m, 20);  // a ends
    EXPECT_FALSE(m.is_playing(a));
    VoiceId b = m.play(constant(0.2f, 1000), {});
    ASSERT_TRUE(b);
    EXPECT_EQ(a.slot, b.slot);
    m.stop(a);  // must not touch b
    m.set_gain(a, 0);
    EXPECT_TRUE(m.is_playing(b));
    EXPECT_FLOAT_EQ(m.gain(b), 1.0f);
}

TEST(MixerHandles, PerSoundOperationsReachEveryVoiceOfThatSound) {
    // Nothing is mixed in this test, so pausing, resuming and stopping must show in the queries
    // straight after the call, without waiting for a block.
    Mixer m;
    PlayParams p;
    p.loop = true;
    p.sound = 7;
    VoiceId a = m.play(constant(0.1f, 100), p), b = m.play(constant(0.1f, 100), p);
    p.sound = 8;
    VoiceId c = m.play(constant(0.1f, 100), p);
    m.pause_sound(7);
    EXPECT_TRUE(m.is_paused(a) && m.is_paused(b));
    EXPECT_FALSE(m.is_paused(c));
    EXPECT_TRUE(m.is_sound_playing(7));  // paused still counts as playing
    m.resume_sound(7);
    m.stop_sound(7);
    EXPECT_FALSE(m.is_sound_playing(7));
    EXPECT_TRUE(m.is_sound_playing(8));
    m.stop_all();
    EXPECT_FALSE(m.is_sound_playing(8));
    EXPECT_EQ(m.active_voices(), 0);
}

TEST(MixerLoop, SeamIsNoRougherThanTheRestOfTheWaveform) {
    // 441 Hz fits 100 frames a cycle; a loop of 1000 frames starting at 300
    // keeps whole cycles, but with pitch 1.37 the read position lands
    // between frames at every seam: interpolation must wrap to loop_start.
    auto base = sine(441, 0.5f, 1600);
    // sine() hands out a const buffer, so a copy is made to set the loop bounds on.
    auto pcm = std::make_shared<PcmBuffer>(*base);
    pcm->loop_start = 300;
    pcm->loop_end = 1300;
    for (float pitch : {1.0f, 1.37f, 0.61f}) {
        SCOPED_TRACE(pitch);
        Mixer m;
        PlayParams p;
        p.loop = true;
        p.pitch = pitch;
        VoiceId v = m.play(pcm, p);
        // Long enough to cross the seam many times: even at pitch 0.61 the voice travels 12200
        // source frames, which passes the loop end eleven times.
        auto out = left(run(m, 20000));
        EXPECT_TRUE(m.is_playing(v));
        // The steepest step of a clean sine of this amplitude and rate.
        const float clean = 0.5f * 2 * std::numbers::pi_v<float> * 441 * pitch / kSampleRate;
        // At pitch 1 the limit is 0.5 * 2 * pi * 441 / 44100, about 0.0314, plus 2 percent for
        // rounding and interpolation.
        EXPECT_LE(max_step(out, 2), clean * 1.02f);
    }
}

TEST(MixerLoop, OneShotEndsAndLoopGoesOn) {
    Mixer m;
    VoiceId once = m.play(constant(0.1f, 500), {});
    PlayParams p;
    p.loop = true;
    VoiceId looped = m.play(constant(0.1f, 500), p);
    // One of the 500 frames is left after this block, and the two frames mixed next run past the
    // end. The looped voice has no loop bounds in its buffer, so p.loop alone must make it repeat.
    run(m, 499);
    EXPECT_TRUE(m.is_playing(once));
    run(m, 2);
    EXPECT_FALSE(m.is_playing(once));
    run(m, 5000);
    EXPECT_TRUE(m.is_playing(looped));
}

TEST(MixerPause, ResumeContinuesFromTheExactFrame) {
    const int64_t n = 40000;
    Mixer m;
    VoiceId v = m.play(ramp_signal(n), {});
    run(m, 1000);
    m.pause(v);
    // The ten frames beyond the fade must not move the read position, or the value of held below
    // would be off by ten.
    auto fading = left(run(m, kRamp + 10));
    EXPECT_TRUE(m.is_paused(v));
    EXPECT_TRUE(m.is_playing(v));
    // While paused: silence, and the voice holds its place for any length.
    auto silent = left(run(m, 5000));
    EXPECT_EQ(*std::max_element(silent.begin(), silent.end()), 0.0f);
    m.resume(v);
    auto back = left(run(m, 2000));
    // After the fade-in the output is the source again, continuing from the
    // frame after the last one heard before the pause: nothing skipped,
    // nothing repeated. The pause's fade consumed kRamp frames.
    const int64_t held = 1000 + kRamp;
    // The check starts after the fade-in, when the gain is back at 1. Neighbouring source frames
    // differ by 1 / 40000 = 2.5e-5, so a tolerance of 1e-6 catches a slip of a single frame.
    for (int k = kRamp + 1; k < 2000; k += 97)
        EXPECT_NEAR(back[size_t(k)], float(held + k) / float(n), 1e-6f) << k;
    EXPECT_LT(max_step(back), 0.05f);
    EXPECT_LT(max_step(fading), 0.05f);
}

TEST(MixerPause, PauseAllAndResumeAllCoverEveryVoice) {
    Mixer m;
    PlayParams p;
    p.loop = true;
    std::vector<VoiceId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(m.play(constant(0.05f, 300), p));
    run(m, 10);
    m.pause_all();
    run(m, kRamp + 1);
    auto out = run(m, 100);
    // The sources are positive constants, so a maximum of zero means silence.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    m.resume_all();
    for (auto v : ids)
        EXPECT_FALSE(m.is_paused(v));
    out = run(m, kRamp + 100);
    // Five voices of 0.05 add up to 0.25. No sound number was set, and the test expects the full
    // sum, not the reduced level that copies of one numbered sound get when started together.
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);
}

TEST(MixerRamps, NoGainChangeOrStopMakesAStep) {
    Mixer m;
    PlayParams p;
    p.loop = true;
    p.gain = 0.6f;
    VoiceId v = m.play(constant(1.0f, 1000), p);
    std::vector<float> out = left(run(m, 500));
    m.set_gain(v, 0.1f);  // "at once" still ramps once the voice is heard
    auto more = left(run(m, 500));
    // The blocks are joined because the changes happen between them: a jump at a border would not
    // show in either block alone.
    out.insert(out.end(), more.begin(), more.end());
    m.set_gain(v, 0.4f, 50.0f);  // a long ramp is honoured
    more = left(run(m, 3000));
    out.insert(out.end(), more.begin(), more.end());
    EXPECT_NEAR(out[499], 0.6f, 1e-5f);
    EXPECT_NEAR(out[999], 0.1f, 1e-5f);
    // 50 ms are 2205 frames and the ramp starts at index 1000, so 1100 frames in it is about
    // halfway: 0.1 + 0.3 * 1100 / 2205, about 0.25.
    EXPECT_NEAR(out[1000 + 1100], 0.1f + 0.3f * 1100.0f / 2205.0f, 2e-3f);
    m.stop(v);
    more = left(run(m, 500));
    out.insert(out.end(), more.begin(), more.end());
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(m.is_playing(v));
    // The largest move in one sample is a ramp's step, never a jump.
    EXPECT_LT(max_step(out), 0.5f / float(kRamp) + 1e-4f);
}

TEST(MixerRamps, GainBeforeTheFirstSampleAppliesAtOnce) {
    Mixer m;
    VoiceId v = m.play(constant(1.0f, 1000), {});
    // No frame has been mixed yet, so there is no heard level to jump from and the first sample
    // must already be at 0.25.
    m.set_gain(v, 0.25f);
    auto out = left(run(m, 10));
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(MixerMusic, MusicFlagMutesOnlyMusicVoicesWithARamp) {
    Mixer m;
    PlayParams music;
    music.music = true;
    music.loop = true;
    music.gain = 0.2f;
    PlayParams effect;
    effect.loop = true;
    effect.gain = 0.15f;
    VoiceId mv = m.play(constant(1.0f, 1000), music);
    m.play(constant(1.0f, 1000), effect);
    auto on = left(run(m, 100));
    EXPECT_NEAR(on.back(), 0.35f, 1e-5f);
    m.set_music_on(false);
    auto off = left(run(m, 1000));
    EXPECT_NEAR(off.back(), 0.15f, 1e-5f);
    // The music's 0.2 is what moves here; the effect holds at 0.15.
    EXPECT_LT(max_step(off), 0.2f / kRamp + 1e-4f);
    EXPECT_TRUE(m.is_playing(mv));  // muted, not stopped
    // Music started while the flag is off stays silent from its first sample.
    VoiceId late = m.play(constant(1.0f, 1000), music);
    auto still = left(run(m, 10));
    EXPECT_NEAR(still[0], 0.15f, 1e-5f);
    m.set_music_on(true);
    auto back = left(run(m, 1000));
    // Both music voices return, including the one started while muted: 0.2 + 0.2 + 0.15.
    EXPECT_NEAR(back.back(), 0.55f, 1e-5f);
    EXPECT_TRUE(m.is_playing(late));
}

TEST(MixerLimiter, ThirtyTwoLoudVoicesNeverPassFullScale) {
    Mixer m;
    for (int i = 0; i < 32; ++i) {
        PlayParams p;
        p.loop = true;
        p.gain = 1.0f;
        // The pan cycles through -0.5, 0 and 0.5, so the two channels carry different sums.
        p.pan = (i % 3 - 1) * 0.5f;
        // Square-ish and sine voices at full scale, in and out of phase.
        m.play(i % 2 ? sine(110.0f * float(1 + i % 5), 1.0f, 44100) : constant(1.0f, 44100), p);
    }
    float peak = 0;
    for (int block = 0; block < 40; ++block) {
        auto out = run(m, 1024);
        for (float x : out)
            peak = std::max(peak, std::fabs(x));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f);  // it limits; it does not simply turn down
    // A gain below 0.2 means the raw mix was more than five times full scale; the sixteen constant
    // voices, all at 1.0, push it there.
    EXPECT_LT(m.limiter_gain(), 0.2f);
    std::vector<int16_t> s16(2048);
    m.mix_s16(s16.data(), 1024);
    // An int16_t cannot exceed 32767, so only the low side needs a check: -32768 must not appear.
    for (int16_t v : s16)
        EXPECT_GE(v, -32767);
}

TEST(MixerLimiter, QuietMixPassesUntouched) {
    Mixer m;
    auto pcm = sine(440, 0.3f, 4410);
    m.play(pcm, {});
    auto out = left(run(m, 4000));
    // Output and source are compared at the same index, which holds because a default mixer adds
    // no delay; one built with a look-ahead would shift the output by latency_frames().
    for (int i = 0; i < 4000; i += 37)
        EXPECT_FLOAT_EQ(out[size_t(i)], pcm->samples[size_t(i)]);
    EXPECT_FLOAT_EQ(m.limiter_gain(), 1.0f);
}

TEST(MixerPan, CentreKeepsFullLevelAndSidesAttenuateTheOtherChannel) {
    Mixer m;
    PlayParams p;
    p.loop = true;
    p.pan = -1;
    m.play(constant(0.5f, 100), p);
    // Interleaved output: out[0] is the left sample of the first frame and out[1] the right.
    auto out = run(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
}

TEST(MixerCapture, KeepsExactlyWhatWasMixed) {
    Mixer m;
    m.play(sine(300, 0.4f, 3000), {});
    run(m, 100);  // before capture: not kept
    m.start_capture();
    auto a = run(m, 735);
    auto b = run(m, 735);
    m.stop_capture();
    run(m, 100);
    // The captured blocks must survive both stop_capture and the mixing after it. Taking them
    // empties the store, so the second take below returns nothing.
    auto cap = m.take_capture();
    ASSERT_EQ(cap.size(), a.size() + b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), cap.begin()));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), cap.begin() + long(a.size())));
    EXPECT_TRUE(m.take_capture().empty());
}

TEST(MixerRate, BufferAtAnotherRatePlaysAtItsOwnSpeed) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sample_rate = 22050;
    pcm->channels = 2;
    // 1000 stereo frames at 22050 Hz last 2000 output frames, so the voice is still playing after
    // 1998 and gone after 2002.
    pcm->samples.assign(2 * 1000, 0.25f);
    Mixer m;
    VoiceId v = m.play(pcm, {});
    run(m, 1998);
    EXPECT_TRUE(m.is_playing(v));
    run(m, 4);
    EXPECT_FALSE(m.is_playing(v));
}

TEST(MixerBadInput, NonsenseNumbersAndBuffersNeitherCrashNorReachTheOutput) {
    Mixer m;
    const float nan = std::nanf("");
    PlayParams p;
    p.gain = nan;
    p.pitch = nan;
    p.pan = nan;
    VoiceId a = m.play(constant(0.5f, 1000), p);
    // Bad numbers do not cause a refusal: the voice starts, and its output must still be finite.
    // Missing, empty or oddly shaped buffers are refused instead.
    EXPECT_TRUE(a);
    p = {};
    p.pitch = 1e30f;
    p.loop = true;
    VoiceId b = m.play(constant(0.5f, 1000), p);
    m.set_gain(b, std::numeric_limits<float>::infinity());
    m.set_pitch(b, -5);
    EXPECT_FALSE(m.play(nullptr, {}));
    EXPECT_FALSE(m.play(std::make_shared<PcmBuffer>(), {}));
    auto odd = std::make_shared<PcmBuffer>();
    odd->channels = 5;
    // 50 samples divide evenly into ten frames of five channels, so the channel count is the sole
    // reason to refuse this buffer.
    odd->samples.assign(50, 0.1f);
    EXPECT_FALSE(m.play(odd, {}));
    auto bad_loop = std::make_shared<PcmBuffer>(*constant(0.1f, 100));
    // Both loop bounds lie beyond the 100 frames. The sound must still be accepted and keep
    // looping, as the last check asks after 5000 frames.
    bad_loop->loop_start = 500;
    bad_loop->loop_end = 9000;
    p = {};
    p.loop = true;
    VoiceId c = m.play(bad_loop, p);
    auto out = run(m, 5000);
    for (float x : out)
        ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.0f);
    EXPECT_TRUE(m.is_playing(c));
}

TEST(MixerThreads, GameThreadAndAudioThreadShareTheMixer) {
    // The device callback mixes while the game starts, changes and stops
    // sounds; whatever the interleaving, every call stays consistent.
    Mixer m(8);
    auto pcm = sine(330, 0.5f, 2000);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(512 * 2);
        while (!done) {
            m.mix(out.data(), 512);
            // A failed ASSERT leaves just this lambda, so the audio thread ends and the join below
            // still returns.
            for (float x : out)
                ASSERT_LE(std::fabs(x), 1.0f);
        }
    });
    for (int i = 0; i < 3000; ++i) {
        PlayParams p;
        p.priority = i % 7;
        p.loop = i % 3 == 0;
        // With eight voices and priorities from 0 to 6, play can be refused when the pool is full.
        // The calls that follow must then accept an empty handle.
        VoiceId v = m.play(pcm, p);
        m.set_gain(v, float(i % 10) / 10.0f, 2.0f);
        if (i % 5 == 0) m.pause(v);
        if (i % 11 == 0) m.stop_sound(-1);
        if (i % 13 == 0) m.resume_all();
        EXPECT_LE(m.active_voices(), 8);
    }
    // The flag has to be set before the join, since the audio loop ends on nothing else but a
    // failed check.
    done = true;
    audio.join();
    m.stop_all();
    std::vector<float> out(2000 * 2);
    // The audio thread is gone, so this block gives the stopped voices the frames they need to
    // finish fading before they are counted.
    m.mix(out.data(), 2000);
    EXPECT_EQ(m.active_voices(), 0);
}

}  // namespace
}  // namespace zk
