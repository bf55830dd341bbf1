#pragma once
// RIFF/WAVE reading and writing. Writing always produces 16-bit PCM (what
// every player and the reviewers' tools open); reading accepts 8/16/24/32-bit
// integer PCM and 32-bit float, mono or stereo, and resamples nothing: the
// mixer plays any sample rate at the right speed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.h"

namespace zk {

// The bytes of a 16-bit PCM WAV file holding `pcm` with its own channel count.
// A mono buffer stays mono unless `force_stereo` is set. Samples are clamped
// to full scale and rounded (not truncated) to 16 bits.
std::vector<uint8_t> wav_encode(const PcmBuffer& pcm, bool force_stereo = false);

// Writes wav_encode(pcm, force_stereo) to `path`. Returns false (and sets
// `error`) when the file cannot be written.
bool wav_write_file(const std::string& path, const PcmBuffer& pcm, std::string& error,
                    bool force_stereo = true);

// Interleaved stereo float frames as written by the mixer, straight to a file.
bool wav_write_stereo_file(const std::string& path, const std::vector<float>& stereo,
                           int sample_rate, std::string& error);

// Parses WAV bytes. A "smpl" chunk's first loop, if any, becomes the buffer's
// loop points. Returns nullopt and a one-line reason on anything malformed.
std::optional<PcmBuffer> wav_decode(std::string_view bytes, std::string& error);

}  // namespace zk
