#pragma once
// The synthesiser behind render_music: turns a parsed score into sample
// frames. Kept apart from the public header so that tests can render the
// plain timeline (intro, then the loop body again and again) and compare it
// with the folded, loopable buffer.
#include <cstdint>

#include "engine/audio/pcm.h"
#include "engine/music/score.h"

namespace zk::music {

// Where the parts of a piece fall, in sample frames at kSampleRate.
struct Layout {
    bool looping = false;
    int64_t intro = 0;  // frames before the loop body (the whole piece when not looping)
    int64_t loop = 0;   // frames of one pass of the loop body; 0 when not looping
    int64_t tail = 0;   // frames a sound can outlast its note: releases, glides, echo, reverb
};

Layout layout_of(const Score& score);

// The piece as heard from its start for `frames` frames, unnormalised
// stereo: the intro, then the loop body repeated for as long as asked (a
// piece that does not loop plays once and then rings out).
PcmBuffer render_timeline(const Score& score, int64_t frames);

}  // namespace zk::music
