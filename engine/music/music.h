#pragma once
// Music: renders a .mus score (text, see assets/music/README.md) into a
// loopable sound buffer.
//
// A looping piece comes back with loop_start/loop_end set so that a voice
// playing [0, loop_end) and then [loop_start, loop_end) forever sounds
// exactly like the piece played on without end: the loop region is taken one
// tail-length into the loop body, where the releases and echoes of the last
// notes of the body already ring into its first bars. A piece without a loop
// plays once (loop_end = -1) and includes its ringing-out.
//
// Rendering is deterministic (the same text gives the same bytes) and free
// of shared state, so it may run on any thread. A 90-second track takes
// about a tenth of a second on one core; load it lazily or in the
// background, never on the boot path.
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/pcm.h"

namespace zk {

// Every rendered track is scaled to this RMS level (over its loop region, or
// the whole piece when it does not loop), then soft-limited below full scale,
// so that all tracks sound equally loud.
constexpr float kMusicTargetRms = 0.11f;

// Parses and renders a score. Fits the sound bank's decoder hook for ".mus":
// on bad input returns nothing and sets error to "line N: what is wrong".
std::optional<PcmBuffer> render_music(std::string_view text, std::string& error);

// The intro plus as many passes of the loop as fill `seconds` (cut there),
// as the game's looping voice would play it; a piece that does not loop is
// rendered once and cut at `seconds` if longer. The result has no loop region.
std::optional<PcmBuffer> render_music_seconds(std::string_view text, double seconds,
                                              std::string& error);

// Plays a loopable buffer the way a looping voice does, for `frames` frames.
PcmBuffer unroll_music(const PcmBuffer& music, int64_t frames);

}  // namespace zk
