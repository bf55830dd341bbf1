// Faults a player hears, checked over every effect and every track: a click
// where a loop first starts, a melody's notes cutting each other off, the
// mix saturating when many sounds start together, and sound that sits off
// centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sfx.h"
#include "engine/music/music.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(ZK_SOURCE_DIR) + "/assets";

std::string read_text(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every sound the game has, rendered as the bank renders it.
struct Rendered {
    std::string name;
    bool music = false;
    std::string text;
    std::string error;
    std::shared_ptr<PcmBuffer> pcm;
};

class EverySound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sounds_ = new std::vector<Rendered>;
        for (const char* dir : {"sounds", "music"}) {
            const bool music = std::string(dir) == "music";
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(kAssets + "/" + dir))
                if (e.path().extension() == (music ? ".mus" : ".sfx")) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files)
                sounds_->push_back({f.stem().string(), music, read_text(f), "", nullptr});
        }
        // Tracks take a moment each: one thread per sound.
        std::vector<std::thread> workers;
        for (Rendered& r : *sounds_) {
            workers.emplace_back([&r] {
                std::optional<PcmBuffer> b =
                    r.music ? render_music(r.text, r.error) : sfx_decode(r.text, r.error);
                if (b) r.pcm = std::make_shared<PcmBuffer>(std::move(*b));
            });
        }
        for (auto& w : workers)
            w.join();
    }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }
    static int count(bool music) {
        return int(std::count_if(sounds_->begin(), sounds_->end(),
                                 [music](const Rendered& r) { return r.music == music; }));
    }
    static std::vector<Rendered>* sounds_;
};
std::vector<Rendered>* EverySound::sounds_ = nullptr;

TEST_F(EverySound, TheSetIsThere) {
    EXPECT_GE(count(false), 60);
    EXPECT_GE(count(true), 19);
    for (const Rendered& r : *sounds_) {
        EXPECT_TRUE(r.pcm) << r.name << ": " << r.error;
        if (r.pcm) {
            EXPECT_GT(r.pcm->frames(), 0) << r.name;
        }
    }
}

// [SECTION] loop starts

// The step into a loop's first sample, on the first pass (from the sample
// before it) and on every pass after (from the loop's last sample), is no
// larger than 4 times the largest step inside the loop.
TEST_F(EverySound, EveryLoopStartsAsSmoothlyAsItRuns) {
    int loops = 0;
    for (const Rendered& r : *sounds_) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.pcm) << r.error;
        const PcmBuffer& b = *r.pcm;
        if (b.loop_end < 0) continue;
        ++loops;
        const int ch = b.channels;
        const int64_t ls = b.loop_start, le = b.loop_end;
        ASSERT_GT(le - ls, 2);
        ASSERT_LE(le, b.frames());
        auto s = [&](int64_t i, int c) { return b.samples[size_t(i * ch + c)]; };
        for (int c = 0; c < ch; ++c) {
            float normal = 0;
            for (int64_t i = ls + 1; i < le; ++i)
                normal = std::max(normal, std::fabs(s(i, c) - s(i - 1, c)));
            ASSERT_GT(normal, 0.0f) << "a silent loop";
            const float seam = std::fabs(s(ls, c) - s(le - 1, c));
            EXPECT_LE(seam, 4 * normal) << "seam, channel " << c << ", largest step " << normal;
            if (ls > 0) {
                const float first = std::fabs(s(ls, c) - s(ls - 1, c));
                EXPECT_LE(first, 4 * normal)
                    << "first pass, channel " << c << ", largest step " << normal;
            }
        }
    }
    EXPECT_GE(loops, 3 + 17);  // the looping effects and the looping tracks
}

// [SECTION] melodies

struct NoteChange {
    size_t part;
    size_t step;  // the note that starts
};

// The notes of a part from `from` to `to` (steps), the others made rests.
SfxPart only_steps(SfxPart p, size_t from, size_t to) {
    for (size_t k = 0; k < p.seq_hz.size(); ++k)
        if (k < from || k >= to) p.seq_hz[k] = 0;
    p.drive = 0;  // what follows adds parts up, which saturation would not
    return p;
}

float peak_of(const std::vector<float>& v) {
    float m = 0;
    for (float x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

double energy(const std::vector<float>& v, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        e += double(v[i]) * v[i];
    return e;
}

// A melody's note ends with its release wherever the next note begins: the
// release of the notes before a step rings on past it (into a rest as under
// a note), and the note starting there leaves them as they were, so the part
// is the sum of its notes before and from that step. Judged by the energy of
// the notes before the step over the 2 ms after it against the 2 ms before
// it: a release cut at the step falls to silence within a sample.
TEST_F(EverySound, AMelodysNotesRingOnUnderTheNext) {
    const size_t w = size_t(0.002 * kSampleRate);
    int melodies = 0, changes = 0;
    for (const Rendered& r : *sounds_) {
        if (r.music) continue;
        SCOPED_TRACE(r.name);
        std::vector<SfxDiagnostic> diags;
        std::optional<SfxProgram> prog = sfx_parse(r.text, diags);
        ASSERT_TRUE(prog);
        for (size_t pi = 0; pi < prog->parts.size(); ++pi) {
            const SfxPart& part = prog->parts[pi];
            if (part.seq_hz.size() < 2) continue;
            ++melodies;
            const size_t n = part.seq_hz.size();
            const std::vector<float> whole = sfx_render_part(only_steps(part, 0, n));
            const float peak = peak_of(whole);
            ASSERT_GT(peak, 0.0f) << "part " << pi << " is silent";
            size_t last_note = SIZE_MAX;
            for (size_t k = 0; k < n; ++k) {
                if (part.seq_hz[k] <= 0) continue;
                if (last_note == SIZE_MAX) {
                    last_note = k;
                    continue;
                }
                // How long the note before still rings past this step.
                size_t tied = last_note + 1;
                while (tied < n && part.seq_hz[tied] < 0)
                    ++tied;
                const float note_end = float(last_note) * part.seq_step_s +
                                       part.seq_step_s * 0.85f +
                                       float(tied - last_note - 1) * part.seq_step_s;
                const float rings = note_end + part.release_s - float(k) * part.seq_step_s;
                last_note = k;
                if (rings < 0.008f) continue;  // over by itself, nothing to cut
                ++changes;
                const size_t b = size_t(std::ceil(double(k) * part.seq_step_s * kSampleRate));
                const std::vector<float> before = sfx_render_part(only_steps(part, 0, k));
                const std::vector<float> after = sfx_render_part(only_steps(part, k, n));
                const double e_in = energy(before, b - w, b);
                const double e_out = energy(before, b, b + w);
                EXPECT_GT(e_out, 0.05 * e_in)
                    << "part " << pi << ", step " << k << ": the notes before fall silent";
                float worst = 0;
                const size_t to = std::min({whole.size(), before.size(), after.size()});
                for (size_t i = b; i < to; ++i)
                    worst = std::max(worst, std::fabs(whole[i] - before[i] - after[i]));
                EXPECT_LT(worst, 2e-3f * peak)
                    << "part " << pi << ", step " << k << ": the new note cuts the ones before";
            }
        }
    }
    EXPECT_GE(melodies, 12);
    EXPECT_GE(changes, 20);
}

// [SECTION] many sounds at once

struct Crowd {
    const char* what;
    std::vector<std::pair<const char*, int>> sounds;
};

class Crowds : public ::testing::TestWithParam<Crowd> {};

// Started in the same sample, a crowd of effects comes out under full scale
// and without flat tops, as the last strike of a room plays it.
TEST_P(Crowds, NeverReachFullScale) {
    const Crowd& c = GetParam();
    AudioSystem audio;
    ASSERT_TRUE(audio.load_assets(kAssets));
    for (int g : {1, 2, 3})
        audio.load_group_async(g);
    audio.bank().wait_idle();
    std::vector<float> frame;
    audio.mix_game_frame(frame);  // a frame already under way
    audio.start_capture();
    int started = 0;
    for (const auto& [name, n] : c.sounds)
        for (int i = 0; i < n; ++i)
            started += bool(audio.play(name, 5));
    ASSERT_EQ(started, [&] {
        int t = 0;
        for (const auto& s : c.sounds)
            t += s.second;
        return t;
    }());
    for (int f = 0; f < 180; ++f)
        audio.mix_game_frame(frame);
    const std::vector<float> out = audio.take_capture();
    int full = 0, run = 0, longest = 0;
    float peak = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        full += std::fabs(out[i]) >= 0.999f;
        if (i >= 2) {
            run = (out[i] == out[i - 2] && std::fabs(out[i]) > 0.5f) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_EQ(full, 0) << c.what << ", peak " << peak;
    EXPECT_LE(longest, 2) << c.what << ": a flat run of " << longest + 1 << " samples";
    EXPECT_GT(peak, 0.2f) << c.what << " should be heard";
}

INSTANTIATE_TEST_SUITE_P(
    Effects, Crowds,
    ::testing::Values(
        Crowd{"one explosion", {{"sndExplode", 1}}}, Crowd{"four explosions", {{"sndExplode", 4}}},
        Crowd{"nine explosions", {{"sndExplode", 9}}},
        Crowd{"a room of two cleared", {{"sndSwitch", 1}, {"sndHurt", 2}, {"sndExplode", 4}}},
        Crowd{"a room of three cleared", {{"sndSwitch", 1}, {"sndHurt", 3}, {"sndExplode", 9}}},
        Crowd{"every voice a different effect",
              {{"sndSwitch", 4},
               {"sndHurt", 4},
               {"sndExplode", 12},
               {"sndBlast", 4},
               {"sndBossboom", 4},
               {"sndDead", 4},
               {"sndPlHit", 4}}}),
    [](const auto& info) {
        std::string s;
        for (char ch : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) s += ch;
        return s;
    });

// A mix under the knee passes bit for bit, exactly the look-ahead later.
TEST(MixerLookahead, QuietMixComesOutUntouchedAndExactlyOneLookaheadLate) {
    Mixer m(8, kSampleRate, Mixer::kLookaheadMs);
    const int d = m.latency_frames();
    EXPECT_EQ(d, int(std::lround(Mixer::kLookaheadMs * 0.001 * kSampleRate)));
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = 1;
    for (int i = 0; i < 3000; ++i)
        pcm->samples.push_back(0.6f * std::sin(float(i) * 0.07f));
    m.play(pcm, {});
    std::vector<float> out(2 * 4000);
    for (int at = 0; at < 4000; at += 735)
        m.mix(out.data() + 2 * at, std::min(735, 4000 - at));
    for (int i = 0; i < d; ++i)
        ASSERT_EQ(out[size_t(2 * i)], 0.0f) << i;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(out[size_t(2 * (i + d))], pcm->samples[size_t(i)]) << i;
        ASSERT_EQ(out[size_t(2 * (i + d) + 1)], pcm->samples[size_t(i)]) << i;
    }
}

// A sudden loud stretch is turned down before it arrives, along a smooth
// curve (no step in the gain), and lets go slowly afterwards.
TEST(MixerLookahead, GainFallsSmoothlyBeforeTheLoudSampleAndNeverPassesTheCeiling) {
    Mixer m(8, kSampleRate, Mixer::kLookaheadMs);
    const int d = m.latency_frames();
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = 1;
    pcm->samples.assign(4000, 0.5f);
    for (int i = 1000; i < 1400; ++i)
        pcm->samples[size_t(i)] = 4.0f;  // far past full scale, from one sample to the next
    m.play(pcm, {});
    std::vector<float> out(2 * 5000);
    m.mix(out.data(), 5000);
    float prev_gain = 1, worst_change = 0, peak = 0;
    for (int i = 0; i < 4000; ++i) {
        const float y = out[size_t(2 * (i + d))];
        peak = std::max(peak, std::fabs(y));
        const float g = y / pcm->samples[size_t(i)];
        worst_change = std::max(worst_change, std::fabs(g - prev_gain));
        prev_gain = g;
    }
    EXPECT_LT(peak, Mixer::kCeiling + 1e-6f);
    // The gain moves from 1 to about a quarter over the look-ahead.
    EXPECT_LT(worst_change, 4.0f / float(d));
    EXPECT_LT(out[size_t(2 * (999 + d))], 0.5f) << "the gain is down before the loud sample";
    const int untouched = 1000 - d - 1;  // the last input before the look-ahead sees it
    EXPECT_EQ(out[size_t(2 * (untouched + d))], 0.5f) << "and not long before";
    // 50 ms after the loud stretch the gain is on its way back.
    const float later = out[size_t(2 * (1400 + 2205 + d))] / 0.5f;
    EXPECT_GT(later, 0.3f);
    EXPECT_LT(later, 1.0f);
}

// Identical copies started together add up to the square root of their
// number; copies started in different frames are left as they are.
TEST(MixerStacking, FurtherCopiesStartedTogetherPlayQuieter) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = 1;
    pcm->samples.assign(2000, 0.1f);
    auto level_after = [&](int copies, bool same_frame) {
        Mixer m(16);
        PlayParams p;
        p.sound = 3;
        std::vector<float> out(2 * 10);
        for (int i = 0; i < copies; ++i) {
            m.play(pcm, p);
            if (!same_frame) m.mix(out.data(), 10);
        }
        m.mix(out.data(), 10);
        return out[0];
    };
    EXPECT_FLOAT_EQ(level_after(1, true), 0.1f);
    EXPECT_NEAR(level_after(4, true), 0.2f, 1e-6f);
    EXPECT_NEAR(level_after(9, true), 0.3f, 1e-6f);
    EXPECT_NEAR(level_after(4, false), 0.4f, 1e-6f);
    // Different sounds started together are not copies.
    Mixer m(16);
    std::vector<float> out(2 * 10);
    for (int s = 0; s < 4; ++s) {
        PlayParams p;
        p.sound = s;
        m.play(pcm, p);
    }
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.4f, 1e-6f);
}

// [SECTION] offsets

// No sound sits off centre: the mean of every rendered effect and track (of
// each channel; for a loop, also of the loop that plays on) is within 0.001
// of zero.
TEST_F(EverySound, EverySoundIsCentredOnZero) {
    for (const Rendered& r : *sounds_) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.pcm) << r.error;
        const PcmBuffer& b = *r.pcm;
        const int ch = b.channels;
        auto mean = [&](int64_t from, int64_t to, int c) {
            double s = 0;
            for (int64_t i = from; i < to; ++i)
                s += b.samples[size_t(i * ch + c)];
            return s / double(std::max<int64_t>(1, to - from));
        };
        for (int c = 0; c < ch; ++c) {
            EXPECT_NEAR(mean(0, b.frames(), c), 0.0, 0.001) << "channel " << c;
            if (b.loop_end >= 0) {
                EXPECT_NEAR(mean(b.loop_start, b.loop_end, c), 0.0, 0.001) << "loop, channel " << c;
            }
        }
    }
}

}  // namespace
}  // namespace zk
