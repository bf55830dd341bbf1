// Feeds arbitrary bytes to the music score format and renders what parsed.
// The score limits a song to ten minutes; rendering that much under the
// sanitizers takes seconds, so pieces whose layout asks for more than a short
// clip are only parsed and laid out, and the layout is checked against the
// format's limits instead. What is rendered must be finite, within full scale,
// exactly as long as the layout says, with its loop region inside it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/pcm.h"
#include "engine/music/music.h"
#include "engine/music/score.h"
#include "engine/music/synth.h"

namespace {

constexpr int64_t kMaxFuzzFrames = int64_t(8) * zk::kSampleRate;  // 8 s of audio

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<zk::music::Score> score = zk::music::parse_score(text, error);
    if (!score) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();  // a refusal names its line
        return 0;
    }
    const zk::music::Layout lay = zk::music::layout_of(*score);
    if (lay.intro < 0 || lay.loop < 0 || lay.tail < 0) __builtin_trap();
    // Ten minutes of song and a bounded ringing-out.
    if (lay.intro + lay.loop > int64_t(601) * zk::kSampleRate) __builtin_trap();
    if (lay.tail > int64_t(zk::music::kMaxTailSeconds + 1) * zk::kSampleRate) __builtin_trap();
    const int64_t want = lay.intro + lay.tail + lay.loop;
    if (want > kMaxFuzzFrames) return 0;

    std::optional<zk::PcmBuffer> pcm = zk::render_music(text, error);
    if (!pcm) __builtin_trap();  // it parsed a moment ago
    if (pcm->channels != 2 || pcm->frames() != want) __builtin_trap();
    for (float s : pcm->samples)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) __builtin_trap();
    if (pcm->loop_end >= 0 &&
        (pcm->loop_start < 0 || pcm->loop_start >= pcm->loop_end || pcm->loop_end > pcm->frames()))
        __builtin_trap();
    return 0;
}
