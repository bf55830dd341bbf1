// Feeds arbitrary bytes to the sound-effect text format (.sfx files are
// written by hand) and renders whatever parsed: every sample must be a
// number, within full scale, and the sound no longer than the synthesiser's
// limit, with its loop points inside it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.h"
#include "engine/audio/sfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A real effect is well under a kilobyte of text.
    if (size > 4096) return 0;
    std::vector<zk::SfxDiagnostic> diags;
    const std::optional<zk::SfxProgram> prog =
        zk::sfx_parse(std::string_view(reinterpret_cast<const char*>(data), size), diags);
    for (const zk::SfxDiagnostic& d : diags)
        if (d.message.empty()) __builtin_trap();
    if (!prog) return 0;

    const zk::PcmBuffer pcm = zk::sfx_render(*prog);
    if (pcm.channels != 1) __builtin_trap();
    const int64_t frames = pcm.frames();
    // One block of slack for the last partial block the renderer writes.
    if (frames > int64_t(zk::kSfxMaxSeconds * zk::kSampleRate) + 1024) __builtin_trap();
    for (float s : pcm.samples)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) __builtin_trap();
    if (pcm.loop_end >= 0 &&
        (pcm.loop_start < 0 || pcm.loop_start >= pcm.loop_end || pcm.loop_end > frames))
        __builtin_trap();
    return 0;
}
