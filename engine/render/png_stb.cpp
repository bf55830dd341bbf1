// PNG files through stb_image, for the browser build, which has no libpng.
// Our pictures are 8-bit RGBA or palette files without gamma chunks, which
// both decoders read to the same bytes (the browser test compares the
// pictures with the desktop's).
#ifdef ZK_PNG_STB
#include <cstring>
#include <string>

#include "engine/render/png.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace zk {

std::optional<Image> decode_png(const uint8_t* data, size_t size, std::string* error) {
    static constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0 || size > size_t(INT32_MAX)) {
        if (error) *error = "not a PNG file";
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &n)) {
        if (error) *error = std::string("bad PNG: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxPngSide || h > kMaxPngSide ||
        int64_t(w) * int64_t(h) > kMaxPngPixels) {
        if (error) *error = "PNG too large: " + std::to_string(w) + " x " + std::to_string(h);
        return std::nullopt;
    }
    uint8_t* pixels = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!pixels) {
        if (error) *error = std::string("bad PNG data: ") + stbi_failure_reason();
        return std::nullopt;
    }
    Image img(w, h);
    std::memcpy(img.rgba.data(), pixels, size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return img;
}

std::vector<uint8_t> encode_png(const Image& img) {
    if (img.empty() || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4) return {};
    std::vector<uint8_t> out;
    auto sink = [](void* context, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        o->insert(o->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, img.w, img.h, 4, img.rgba.data(), img.w * 4)) return {};
    return out;
}

}  // namespace zk
#endif
