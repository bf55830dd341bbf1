#pragma once
// Rendered sound in memory: the one sample type that the sound-effect
// synthesiser, the music synthesiser and the mixer share.
#include <cstdint>
#include <vector>

namespace zk {

constexpr int kSampleRate = 44100;  // Hz, everywhere in the game

struct PcmBuffer {
    int sample_rate = kSampleRate;
    int channels = 2;            // 1 mono or 2 stereo (interleaved)
    std::vector<float> samples;  // nominal range -1..1, frames * channels values
    // Seamless loop region in frames (sample frames, not game frames):
    // a looping voice plays [0, loop_end) once and then [loop_start, loop_end)
    // forever. loop_end < 0 means "the whole buffer".
    int64_t loop_start = 0;
    int64_t loop_end = -1;

    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

}  // namespace zk
