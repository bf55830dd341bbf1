#pragma once
// PNG files in and out of zk::Image (RGBA8, straight alpha), through libpng.
// Reading bytes and decoding them are kept apart so the decoder is tested and
// fuzzed from memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace zk {

// Largest picture we accept (px on a side, and in total): a corrupt header
// must not make us allocate gigabytes.
inline constexpr int kMaxPngSide = 16384;
inline constexpr int64_t kMaxPngPixels = int64_t(64) << 20;

// Any PNG colour type and depth comes back as 8-bit RGBA. On failure returns
// nothing and, if error is given, says why.
std::optional<Image> decode_png(const uint8_t* data, size_t size, std::string* error = nullptr);
inline std::optional<Image> decode_png(const std::vector<uint8_t>& bytes,
                                       std::string* error = nullptr) {
    return decode_png(bytes.data(), bytes.size(), error);
}

// An 8-bit RGBA PNG; empty when the image is empty or libpng fails.
std::vector<uint8_t> encode_png(const Image& img);

// Whole-file helpers. read_file_bytes returns nothing when the file cannot be
// read; the PNG helpers report through `error` like decode_png.
std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path);
std::optional<Image> read_png_file(const std::string& path, std::string* error = nullptr);
bool write_png_file(const std::string& path, const Image& img, std::string* error = nullptr);

}  // namespace zk
