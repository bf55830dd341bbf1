/*
 * Converts between PNG bytes and Image, and moves whole files to and from disk. The libpng codec
 * is compiled only when ZK_PNG_STB is not defined, while the file helpers are built either way and
 * call whichever codec is linked. Reading loads all the bytes before decoding, and writing encodes
 * fully in memory before the file is opened.
 */
#include "engine/render/png.h"

#ifndef ZK_PNG_STB
#include <png.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zk {

namespace {
void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

#ifndef ZK_PNG_STB
// (The browser build decodes with stb_image instead: png_stb.cpp.)
std::optional<Image> decode_png(const uint8_t* data, size_t size, std::string* error) {
    // The length test comes before png_sig_cmp, which reads eight bytes.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        set_error(error, "not a PNG file");
        return std::nullopt;
    }
    // libpng's simplified API turns every colour type, palette and depth into
    // straight-alpha sRGB RGBA8 and reports errors without longjmp in our code.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        set_error(error, std::string("bad PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // Checked on the header alone, before Image allocates. Both limits matter: 16384 x 4096 is
    // exactly 64 Mi pixels and passes, 16384 x 4097 does not.
    if (png.width == 0 || png.height == 0 || png.width > uint32_t(kMaxPngSide) ||
        png.height > uint32_t(kMaxPngSide) ||
        int64_t(png.width) * int64_t(png.height) > kMaxPngPixels) {
        set_error(error, "PNG too large: " + std::to_string(png.width) + " x " +
                             std::to_string(png.height));
        png_image_free(&png);
        return std::nullopt;
    }
    // Must sit between the two read calls: begin_read stores the file's own format here, and
    // finish_read converts to whatever it then holds.
    png.format = PNG_FORMAT_RGBA;
    Image img(int(png.width), int(png.height));
    // A row stride of 0 means tightly packed rows, which is Image's layout.
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
        set_error(error, std::string("bad PNG data: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return img;
}

std::vector<uint8_t> encode_png(const Image& img) {
    // w, h and rgba can be changed separately, so a mismatch is refused before libpng reads w * h
    // * 4 bytes.
    if (img.empty() || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(img.w);
    png.height = png_uint_32(img.h);
    png.format = PNG_FORMAT_RGBA;
    // First ask for the size, then write into a buffer of that size.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, img.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&png, out.data(), &bytes, 0, img.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    out.resize(bytes);
    png_image_free(&png);
    return out;
}

#endif

std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail, not bad. An empty file therefore yields an empty vector,
    // not nullopt.
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<Image> read_png_file(const std::string& path, std::string* error) {
    auto bytes = read_file_bytes(path);
    if (!bytes) {
        set_error(error, "cannot read " + path);
        return std::nullopt;
    }
    return decode_png(bytes->data(), bytes->size(), error);
}

bool write_png_file(const std::string& path, const Image& img, std::string* error) {
    std::vector<uint8_t> bytes = encode_png(img);
    // Returning before the stream opens leaves an existing file untouched, since trunc would clear
    // it.
    if (bytes.empty()) {
        set_error(error, "cannot encode an empty picture");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes buffered bytes, so the test below also catches a late write failure, as well
    // as a failed open.
    out.close();
    if (!out) {
        set_error(error, "cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace zk
