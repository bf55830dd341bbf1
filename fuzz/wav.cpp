// Feeds arbitrary bytes to the WAV reader, as a damaged or oddly written
// sound file would reach the bank, and checks that whatever it accepts is a
// buffer the mixer can play: whole frames, a real rate, loop points inside.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/pcm.h"
#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<zk::PcmBuffer> pcm =
        zk::wav_decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!pcm) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    if (pcm->channels != 1 && pcm->channels != 2) __builtin_trap();
    if (pcm->sample_rate <= 0) __builtin_trap();
    if (pcm->samples.size() % size_t(pcm->channels) != 0) __builtin_trap();
    if (pcm->samples.size() > size) __builtin_trap();  // never more samples than bytes
    for (float s : pcm->samples)  // a float file may hold NaNs; the mixer cannot play them
        if (!std::isfinite(s)) __builtin_trap();
    const int64_t frames = pcm->frames();
    if (pcm->loop_end >= 0 &&
        (pcm->loop_start < 0 || pcm->loop_start >= pcm->loop_end || pcm->loop_end > frames))
        __builtin_trap();
    return 0;
}
