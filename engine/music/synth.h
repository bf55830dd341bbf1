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

// The longest ringing-out a piece is given, s. The slowest echo the format
// allows (8 beats at 20 a minute, feedback 0.9) would otherwise ring on for
// over half an hour, so a few lines of text could ask for a gigabyte of
// audio. The longest tail of the game's own music is about 15 s; an echo or
// reverb that rings on past the cap is cut there (and a looping piece then
// loops with a faint seam in that echo).
constexpr double kMaxTailSeconds = 30;

Layout layout_of(const Score& score);

// The piece as heard from its start for `frames` frames, unnormalised
// stereo: the intro, then the loop body repeated for as long as asked (a
// piece that does not loop plays once and then rings out).
PcmBuffer render_timeline(const Score& score, int64_t frames);

}  // namespace zk::music
