/*
 * Converts between PcmBuffer and RIFF/WAVE bytes, writing 16-bit integer PCM and reading 8 to
 * 32-bit integer or 32-bit float PCM. Encoding goes through encode_frames(), which builds the
 * whole file in memory before write_bytes() puts it on disk. wav_decode() walks the chunks first,
 * then checks the format, and only then turns the data into floats. A loop region travels in a
 * smpl chunk, in both directions.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace zk {

namespace {

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

int16_t to_s16(float v) {
    if (!(v == v)) return 0;  // NaN never reaches a file
    // The same scale as reading (x 32768), so a file read and written again
    // keeps its samples exactly; +1.0 itself lands on the largest code.
    long s = std::lround(double(std::clamp(v, -1.0f, 1.0f)) * 32768.0);
    return int16_t(std::clamp(s, -32768L, 32767L));
}

// The caller must make sure that at + 3 is inside b. The cast to uint8_t comes before widening
// because a signed char such as 0x80 would otherwise fill the upper bits with ones.
uint32_t get_u32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t get_u16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// A loop region is kept in a "smpl" chunk (the sampler convention: one
// forward loop, inclusive end) so that rendered loops survive a round trip.
std::vector<uint8_t> encode_frames(const float* samples, int64_t frames, int channels_in,
                                   int channels_out, int sample_rate, int64_t loop_start = 0,
                                   int64_t loop_end = -1) {
    std::vector<uint8_t> out;
    const uint32_t data_bytes = uint32_t(frames * channels_out * 2);
    const bool with_loop = loop_end > loop_start && loop_end <= frames && loop_start >= 0;
    const uint32_t smpl_bytes = with_loop ? 8 + 36 + 24 : 0;
    out.reserve(44 + data_bytes + smpl_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes. For 100 stereo frames data_bytes is 400 and
    // the size 436; a loop adds 68 (8 header, 36 fixed fields, 24 for the loop), giving 504.
    put_u32(out, 36 + data_bytes + smpl_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // integer PCM
    put_u16(out, uint32_t(channels_out));
    put_u32(out, uint32_t(sample_rate));
    put_u32(out, uint32_t(sample_rate * channels_out * 2));
    put_u16(out, uint32_t(channels_out * 2));
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels_out; ++c) {
            // Mono input feeds every output channel, and input channels beyond channels_out are
            // dropped.
            int src = channels_in == 1 ? 0 : std::min(c, channels_in - 1);
            put_u16(out, uint16_t(to_s16(samples[f * channels_in + src])));
        }
    }
    if (with_loop) {
        put_tag(out, "smpl");
        put_u32(out, 36 + 24);
        put_u32(out, 0);                                   // manufacturer
        put_u32(out, 0);                                   // product
        put_u32(out, uint32_t(1000000000 / sample_rate));  // ns per sample
        put_u32(out, 60);                                  // MIDI unity note
        put_u32(out, 0);                                   // pitch fraction
        put_u32(out, 0);                                   // SMPTE format
        put_u32(out, 0);                                   // SMPTE offset
        put_u32(out, 1);                                   // one loop
        put_u32(out, 0);                                   // no sampler data
        put_u32(out, 0);                                   // cue id
        put_u32(out, 0);                                   // forward loop
        put_u32(out, uint32_t(loop_start));
        // A region of 100 to 200 is stored as 100 and 199; wav_decode() adds the 1 back.
        put_u32(out, uint32_t(loop_end - 1));
        put_u32(out, 0);  // fraction
        put_u32(out, 0);  // play forever
    }
    return out;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> wav_encode(const PcmBuffer& pcm, bool force_stereo) {
    const int ch_in = std::max(1, pcm.channels);
    const int ch_out = force_stereo ? 2 : std::min(ch_in, 2);
    return encode_frames(pcm.samples.data(), pcm.frames(), ch_in, ch_out, pcm.sample_rate,
                         pcm.loop_start, pcm.loop_end);
}

bool wav_write_file(const std::string& path, const PcmBuffer& pcm, std::string& error,
                    bool force_stereo) {
    return write_bytes(path, wav_encode(pcm, force_stereo), error);
}

bool wav_write_stereo_file(const std::string& path, const std::vector<float>& stereo,
                           int sample_rate, std::string& error) {
    // Samples are interleaved in pairs, so an odd one at the end is left out: five floats make two
    // frames.
    return write_bytes(
        path, encode_frames(stereo.data(), int64_t(stereo.size() / 2), 2, 2, sample_rate), error);
}

std::optional<PcmBuffer> wav_decode(std::string_view b, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool have_fmt = false;
    std::string_view data;
    bool have_data = false;
    int64_t loop_start = -1, loop_end = -1;
    size_t at = 12;
    // Chunks may come in any order, since nothing is checked against the format until the loop
    // ends. Each pass needs 8 bytes for a chunk header, which also keeps body within b, so the
    // subtraction below cannot wrap.
    while (at + 8 <= b.size()) {
        std::string_view tag = b.substr(at, 4);
        uint32_t size = get_u32(b, at + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            if (tag == "data")
                size = uint32_t(b.size() - body);  // truncated writers
            else {
                error = "chunk '" + std::string(tag) + "' runs past the end of the file";
                return std::nullopt;
            }
        }
        if (tag == "fmt ") {
            if (size < 16) {
                error = "fmt chunk too short";
                return std::nullopt;
            }
            format = get_u16(b, body);
            channels = get_u16(b, body + 2);
            rate = get_u32(b, body + 4);
            bits = get_u16(b, body + 14);
            // The extensible format keeps the real format code in the first two bytes of the
            // subformat at offset 24, hence the need for 26 bytes.
            if (format == 0xFFFE && size >= 26) format = get_u16(b, body + 24);  // extensible
            have_fmt = true;
        } else if (tag == "data") {
            data = b.substr(body, size);
            have_data = true;
        } else if (tag == "smpl" && size >= 36 + 24) {
            uint32_t loops = get_u32(b, body + 28);
            if (loops > 0) {
                // The first loop record follows 36 bytes of fixed fields, with its start at 8 and
                // its end at 12 inside it. Widening to int64_t before adding 1 keeps an end of
                // 0xFFFFFFFF from wrapping to 0.
                loop_start = get_u32(b, body + 36 + 8);
                loop_end = int64_t(get_u32(b, body + 36 + 12)) + 1;  // smpl's end is inclusive
            }
        }
        // Chunks are padded to an even length and the size doesn't count the pad byte: a size of 5
        // advances by 6.
        at = body + size + (size & 1);
    }
    if (!have_fmt || !have_data) {
        error = have_fmt ? "no data chunk" : "no fmt chunk";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2) {
        error = "unsupported channel count " + std::to_string(channels);
        return std::nullopt;
    }
    if (rate < 1000 || rate > 384000) {
        error = "implausible sample rate " + std::to_string(rate);
        return std::nullopt;
    }
    const bool is_float = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !is_float) {
        error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits);
        return std::nullopt;
    }
    const size_t bytes_per = size_t(bits / 8);
    // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo hold 5 samples,
    // and 4 are kept. An empty data chunk gives a buffer with no frames and no error.
    const size_t count = data.size() / bytes_per / size_t(channels) * size_t(channels);
    PcmBuffer pcm;
    pcm.sample_rate = int(rate);
    pcm.channels = channels;
    pcm.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        size_t p = i * bytes_per;
        float v = 0;
        if (is_float) {
            uint32_t u = get_u32(data, p);
            std::memcpy(&v, &u, 4);
            v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;  // nominal range only
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about
            // 0.992.
            v = (float(uint8_t(data[p])) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(get_u16(data, p))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so the sign bit lands in bit 31, and the
            // shift back by 8 extends it: FF FF FF becomes -256, then -1.
            int32_t s =
                int32_t(uint32_t(uint8_t(data[p])) << 8 | uint32_t(uint8_t(data[p + 1])) << 16 |
                        uint32_t(uint8_t(data[p + 2])) << 24);
            v = float(s >> 8) / 8388608.0f;
        } else {
            v = float(int32_t(get_u32(data, p))) / 2147483648.0f;
        }
        pcm.samples[i] = v;
    }
    const int64_t frames = pcm.frames();
    // A loop outside the samples actually read, as a cut-off file can have, is ignored and the
    // sound still decodes.
    if (loop_start >= 0 && loop_start < loop_end && loop_end <= frames) {
        pcm.loop_start = loop_start;
        pcm.loop_end = loop_end;
    }
    return pcm;
}

}  // namespace zk
