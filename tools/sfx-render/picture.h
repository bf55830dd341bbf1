#pragma once
#include "engine/audio/pcm.h"
#include "engine/render/image.h"

namespace zk {

// Spectrogram over waveform, `width` columns across the whole sound.
Image sound_picture(const PcmBuffer& pcm, int width);

}  // namespace zk
