// The .sfx parser and synthesiser, and WAV reading and writing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/sfx.h"
#include "engine/audio/wav.h"

namespace zk {
namespace {

// Feeds the effect parser, the synthesiser and the WAV codec good, broken and random input, and
// checks what comes out. Effect text goes either through sfx_parse and sfx_render, when the
// diagnostics matter, or through sfx_decode, which yields a buffer or an error string. The WAV
// tests encode a buffer, often damage the bytes, and decode them again. Random input comes from
// fixed seeds, so a failing round can be repeated. The helper below gives the largest absolute
// sample, 0 for an empty buffer.
float peak_of(const PcmBuffer& p) {
    float m = 0;
    for (float x : p.samples)
        m = std::max(m, std::fabs(x));
    return m;
}

TEST(SfxParse, BadLinesAreReportedWithTheirLineAndSkipped) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Messages are matched as substrings, so the parser may add words around them. "freq nan" is
    // listed because common number parsers accept "nan" as a value.
    const std::vector<Case> cases = {
        {"wave kazoo", "unknown wave 'kazoo'"},
        {"freq banana", "not a note or a frequency"},
        {"freq H4", "not a note or a frequency"},
        {"env 0.1 0.1", "needs more values"},
        {"env 0.1 0.1 7 0.1", "outside"},
        {"gate -1", "outside"},
        {"seq C4 D4", "needs 'step SECONDS'"},
        {"arp 0 4 7", "needs 'rate HZ'"},
        {"lowpass 1000 q", "needs more values"},
        {"repeat 3", "needs more values"},
        {"volume 1 2", "unexpected '2'"},
        {"freq nan", "not a note or a frequency"},
        {"frobnicate", "unknown keyword 'frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is the fifth: level, part, wave and freq come before it. The gate line
        // after it shows that parsing goes on past the error.
        std::string text = "level -3\npart\n  wave triangle\n  freq A4\n  " + std::string(c.line) +
                           "\n  gate 0.05\n";
        std::vector<SfxDiagnostic> diags;
        auto prog = sfx_parse(text, diags);
        ASSERT_TRUE(prog.has_value());
        // Exactly one diagnostic: a bad line must not set off further complaints about the good
        // ones. Stopping here also protects diags[0] below.
        ASSERT_EQ(diags.size(), 1u);
        EXPECT_EQ(diags[0].line, 5);
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos) << diags[0].message;
        // The line is dropped as a whole; what came before it stays.
        EXPECT_EQ(prog->parts[0].wave, SfxWave::Triangle);
        EXPECT_FLOAT_EQ(prog->parts[0].freq_hz, 440.0f);
        EXPECT_FLOAT_EQ(prog->parts[0].gate_s, 0.05f);
        // No accepted line sets a volume, so this is the default.
        EXPECT_FLOAT_EQ(prog->parts[0].volume, 1.0f);
        EXPECT_GT(peak_of(sfx_render(*prog)), 0.05f);
    }
}

TEST(SfxParse, NothingPlayableIsAnErrorNotACrash) {
    // Valid settings without a part, a wave before the first part, and a part whose offset is not
    // a number all leave nothing to play.
    for (const char* text : {"", "level 3\n", "# only a comment", "wave square\n", "part at x\n"}) {
        std::string error;
        EXPECT_FALSE(sfx_decode(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SfxParse, RandomBytesNeverCrashOrHang) {
    std::mt19937 rng(12345);
    const std::string words[] = {"part",    "wave", "square", "fm",   "noise",  "freq",  "->",
                                 "seq",     "step", "env",    "gate", "repeat", "loop",  "echo",
                                 "lowpass", "q",    "0",      "1e30", "-5",     "0.001", "C4",
                                 "9",       "\n",   " ",      "#"};
    // The newline is one of 25 words, so a text of 60 words averages 2.4 line breaks. Real
    // keywords mixed with values such as 1e30 and -5 get further into the parser than raw bytes
    // would.
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += words[rng() % std::size(words)] + " ";
        std::string error;
        auto pcm = sfx_decode(text, error);
        if (pcm) {
            // Refusal is a fine outcome here; a buffer that does come back must respect the length
            // limit, with one frame spare for rounding.
            EXPECT_LE(pcm->frames(), int64_t(kSfxMaxSeconds * kSampleRate) + 1);
            for (float x : pcm->samples)
                ASSERT_TRUE(std::isfinite(x));
        }
    }
}

TEST(SfxNotes, NamesAndNumbers) {
    // Notes are equal tempered around A4: C4 is nine semitones below, 440 * 2^(-9/12) = 261.626,
    // and C#5 four above, 440 * 2^(4/12) = 554.365.
    EXPECT_FLOAT_EQ(sfx_note_hz("A4"), 440.0f);
    EXPECT_NEAR(sfx_note_hz("C4"), 261.626f, 0.01f);
    EXPECT_NEAR(sfx_note_hz("C#5"), 554.365f, 0.01f);
    EXPECT_NEAR(sfx_note_hz("Db5"), 554.365f, 0.01f);
    // The minus belongs to the octave: five octaves below A4 is 440 / 32 = 13.75.
    EXPECT_NEAR(sfx_note_hz("A-1"), 13.75f, 0.01f);
    EXPECT_FLOAT_EQ(sfx_note_hz("1234.5"), 1234.5f);
    // A negative result marks a refusal, so zero and negative frequencies are refused along with
    // malformed names.
    for (const char* bad : {"", "H2", "C", "C#", "Cx4", "0", "-3", "A4x"})
        EXPECT_LT(sfx_note_hz(bad), 0) << bad;
}

TEST(SfxRender, DeterministicAndLoudnessMatched) {
    const char* soft =
        "level -6\npart\n  wave noise\n  freq 8000\n  gate 0.3\n  env 0.01 0.1 0.5 0.1\n";
    const char* loud = "level 0\npart\n  wave square\n  freq 220\n  volume 0.05\n  gate 0.3\n";
    std::string e1, e2, e3;
    auto a = sfx_decode(soft, e1), b = sfx_decode(soft, e2), c = sfx_decode(loud, e3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->samples, b->samples);  // seeded noise: the same every time
    // Each is brought to the target, whatever its own volume; 6 dB apart.
    EXPECT_NEAR(sfx_loudness(*c), kSfxTargetRms, kSfxTargetRms * 0.02f);
    // -6 dB is a factor of 10^(-6/20) = 0.5012. The tolerance is 2% of the full target, about 4%
    // of this halved one.
    EXPECT_NEAR(sfx_loudness(*a), kSfxTargetRms * 0.5012f, kSfxTargetRms * 0.02f);
    // A different seed gives different noise.
    std::string e4;
    auto d = sfx_decode(std::string("seed 2\n") + soft, e4);
    EXPECT_NE(a->samples, d->samples);
}

TEST(SfxRender, PeakCeilingHoldsForSpikySounds) {
    // A click has little energy and a high peak: loudness matching alone
    // would push it past full scale.
    std::string e;
    auto click =
        sfx_decode("part\n  wave square\n  freq 3000\n  env 0 0.002 0 0.001\n  gate 0.001\n", e);
    ASSERT_TRUE(click);
    EXPECT_LE(peak_of(*click), 0.89f + 1e-4f);
}

TEST(SfxRender, LoopRegionIsSeamless) {
    // Noise and an off-grid tone: neither fits its loop by itself.
    std::string e;
    // The loop lasts 0.5 s, in which 97.3 Hz makes 48.65 cycles, so a plain cut would jump in
    // mid-wave. The 1 s gates keep both parts sounding past the loop's end.
    auto pcm = sfx_decode(
        "loop 0.05 0.55\npart\n  wave saw\n  freq 97.3\n  env 0.03 0 1 0\n  gate 1\n"
        "part\n  wave noise\n  freq 3000\n  env 0.03 0 1 0\n  gate 1\n  lowpass 800\n",
        e);
    ASSERT_TRUE(pcm) << e;
    ASSERT_EQ(pcm->loop_start, int64_t(0.05 * kSampleRate));
    ASSERT_EQ(pcm->loop_end, pcm->frames());
    const auto& s = pcm->samples;
    float typical = 0;
    for (size_t i = 1; i < s.size(); ++i)
        typical = std::max(typical, std::fabs(s[i] - s[i - 1]));
    // loop_end is exclusive, so playback jumps from the sample before it back to loop_start. That
    // step may be no larger than the largest one between neighbours.
    const float seam = std::fabs(s[size_t(pcm->loop_start)] - s[size_t(pcm->loop_end - 1)]);
    EXPECT_LE(seam, typical);
    // Without this a silent buffer would pass, with 0 <= 0.
    EXPECT_GT(typical, 0.0f);
}

TEST(SfxRender, LayersRepeatsAndOffsetsSetTheLength) {
    std::string e;
    // Triggers fall at 0.2, 0.3 and 0.4 s. Each lasts its 0.1 s gate plus 0.05 s release, so
    // neighbours overlap.
    auto pcm = sfx_decode(
        "part at 0.2\n  wave sine\n  freq 440\n  gate 0.1\n  env 0 0 1 0.05\n"
        "  repeat 3 0.1\n",
        e);
    ASSERT_TRUE(pcm) << e;
    // The last trigger starts at 0.2 + 2 * 0.1 and lasts 0.15.
    EXPECT_NEAR(double(pcm->frames()) / kSampleRate, 0.55, 0.002);
    float before = 0;
    // Stops 10 ms short of the offset to leave a margin.
    for (int64_t i = 0; i < int64_t(0.19 * kSampleRate); ++i)
        before = std::max(before, std::fabs(pcm->samples[size_t(i)]));
    EXPECT_LT(before, 1e-3f);  // nothing before its offset
}

TEST(Wav, RoundTripKeepsSamplesChannelsAndLoop) {
    for (int channels : {1, 2}) {
        PcmBuffer p;
        p.channels = channels;
        p.sample_rate = 22050;
        // 300 frames for either channel count, so the loop from 40 to 250 always fits.
        for (int i = 0; i < 300 * channels; ++i)
            p.samples.push_back(std::sin(float(i) * 0.1f) * 0.9f);
        p.samples[3] = 1.7f;  // clamps
        p.loop_start = 40;
        p.loop_end = 250;
        auto bytes = wav_encode(p);
        std::string error;
        auto back = wav_decode(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->channels, channels);
        EXPECT_EQ(back->sample_rate, 22050);
        EXPECT_EQ(back->loop_start, 40);
        EXPECT_EQ(back->loop_end, 250);
        ASSERT_EQ(back->samples.size(), p.samples.size());
        // The tolerance is just over one 16-bit step, 1/32768. Sample 3 comes back as 1.0, not
        // 1.7.
        for (size_t i = 0; i < p.samples.size(); ++i)
            EXPECT_NEAR(back->samples[i], std::clamp(p.samples[i], -1.0f, 1.0f), 1.0f / 32000) << i;
    }
}

TEST(Wav, MonoWrittenAsStereoDuplicatesTheChannel) {
    PcmBuffer p;
    p.channels = 1;
    p.samples = {0.5f, -0.25f};
    auto bytes = wav_encode(p, true);
    std::string error;
    auto back = wav_decode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels, 2);
    // Samples 2 and 3 are the left and right of the second frame.
    EXPECT_NEAR(back->samples[2], -0.25f, 1e-4f);
    EXPECT_NEAR(back->samples[3], -0.25f, 1e-4f);
    // -1 means no loop, as none was set.
    EXPECT_EQ(back->loop_end, -1);
}

TEST(Wav, MalformedBytesAreRefusedWithAReason) {
    PcmBuffer p;
    p.channels = 2;
    p.samples.assign(20, 0.1f);
    auto good = wav_encode(p);
    std::string g(good.begin(), good.end());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Byte 12 starts the id of the first chunk after the RIFF header; renamed, the format chunk
    // can't be found.
    std::string no_fmt = g;
    no_fmt.replace(12, 4, "junk");
    std::string three_channels = g;
    three_channels[22] = 3;
    std::string float64 = g;
    float64[20] = 3;  // float format with 16 bits
    // Bytes 16 to 19 hold the chunk size, low byte first. Three bytes of 0xff make it 16,777,215,
    // far beyond the data.
    std::string huge_chunk = g;
    huge_chunk[16] = char(0xff), huge_chunk[17] = char(0xff), huge_chunk[18] = char(0xff);
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not riff", "RIFX" + g.substr(4)},
        {"truncated header", g.substr(0, 10)},
        {"no fmt", no_fmt},
        {"three channels", three_channels},
        {"bad format", float64},
        {"chunk past the end", huge_chunk},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(wav_decode(c.bytes, error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A data chunk cut short by a crashed writer still gives what is there.
    std::string error;
    // 20 stereo samples take 40 bytes. Cutting 6 leaves 34: eight whole frames of 4 bytes, and a
    // half frame that is dropped.
    auto cut = wav_decode(g.substr(0, g.size() - 6), error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(cut->frames(), 8);
}

TEST(Wav, MutatedFilesNeverCrash) {
    PcmBuffer p;
    p.channels = 2;
    p.samples.assign(200, 0.3f);
    p.loop_start = 10;
    p.loop_end = 90;
    auto good = wav_encode(p);
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string b(good.begin(), good.end());
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e)
            b[rng() % b.size()] = char(rng());
        // Cutting comes after the edits, which need a non-empty string for the modulo; the result
        // may be empty.
        if (rng() % 4 == 0) b.resize(rng() % b.size());
        std::string error;
        auto back = wav_decode(b, error);
        if (back) {
            // A sample takes at least one byte, so a damaged size field must not yield more
            // samples than the file has bytes.
            EXPECT_LE(back->frames() * back->channels, int64_t(b.size()));
            EXPECT_TRUE(back->loop_end < 0 || back->loop_end <= back->frames());
            for (float x : back->samples)
                ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.0f);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace zk
