// Feeds arbitrary bytes to the replay reader (replays are files a damaged
// disk or another build can hand us), then reads every input record of what
// was accepted, and writes it back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::Replay r;
    std::string error;
    const bool ok = zk::replay_parse(std::span<const uint8_t>(data, size), r, error);
    if (ok != error.empty()) __builtin_trap();  // a refusal says why, an acceptance nothing
    if (!ok) return 0;
    // What was accepted plays to its last frame and no further.
    zk::ReplayInputCursor cursor(r);
    zk::InputFrame f;
    uint32_t frames = 0;
    while (cursor.next(f))
        ++frames;
    if (frames != r.frame_count) __builtin_trap();
    // Checkpoints inside the run, in order.
    for (size_t i = 0; i < r.checkpoints.size(); ++i)
        if (r.checkpoints[i].frame >= r.frame_count ||
            (i > 0 && r.checkpoints[i].frame <= r.checkpoints[i - 1].frame))
            __builtin_trap();
    // Written again, it reads back the same.
    zk::Replay again;
    if (!zk::replay_parse(zk::replay_write(r), again, error)) __builtin_trap();
    if (again.inputs != r.inputs || again.frame_count != r.frame_count ||
        again.header.profile != r.header.profile)
        __builtin_trap();
    (void)zk::replay_check_version(r, error);
    return 0;
}
