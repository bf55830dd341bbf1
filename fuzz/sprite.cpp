// A sprite as the bank reads it: the notes beside the strip (NAME.sprite) and
// the strip itself (NAME.png). One input holds both, the notes first and the
// picture from its PNG signature on, so a seed is simply the two files joined
// (`cat NAME.sprite NAME.png`). Whatever is decoded is cut into frames and
// drawn with the renderer at a few transforms, frame numbers out of range
// included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_bank.h"
#include "engine/render/surface.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A sprite is a few hundred pixels on a side. A tiny compressed stream can
// legally unpack to the decoder's cap of 64 M pixels, which takes seconds
// here; the cap itself is the PNG tests' business, so such pictures are left
// out to keep the search fast.
constexpr uint64_t kMaxFuzzPixels = uint64_t(1) << 20;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool too_big(const uint8_t* png, size_t size) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (size < 24 || std::memcmp(png + 12, "IHDR", 4) != 0) return false;
    return uint64_t(be32(png + 16)) * be32(png + 20) > kMaxFuzzPixels;
}

void check_sprite(const zk::Sprite& spr) {
    if (spr.frames.empty() || spr.width <= 0 || spr.height <= 0) __builtin_trap();
    for (const zk::Image& f : spr.frames)
        if (f.w != spr.width || f.h != spr.height || f.rgba.size() != size_t(f.w) * f.h * 4)
            __builtin_trap();
    if (spr.has_box() && (spr.bbox_left < 0 || spr.bbox_top < 0 || spr.bbox_right >= spr.width ||
                          spr.bbox_bottom >= spr.height))
        __builtin_trap();
}

void draw(const zk::Sprite& spr) {
    static zk::Surface view(288, 360);
    zk::Renderer r(&view);
    const double frames[] = {0, 1.5, -3, 1e9, -1e12};
    int i = 0;
    for (double frame : frames) {
        const double x = 40 + 50 * i++, y = 100;
        r.draw_sprite(spr, frame, x, y);
        r.draw_sprite_ext(spr, frame, x, y, -1, 1, 0, zk::kWhite, 1);     // mirrored
        r.draw_sprite_ext(spr, frame, x, y, 3, -2, 33, zk::kWhite, 0.5);  // scaled, turned
        r.draw_sprite_ext(spr, frame, x, y, 0.01, 0.01, 270, zk::kWhite, 1);
        r.draw_sprite_stretched(spr, frame, -10, -10, 400, 3);
        r.draw_sprite_part(spr, frame, -4, -4, spr.width + 8, spr.height + 8, x, y);
    }
    r.set_bilinear(true);
    r.draw_sprite_ext(spr, 0, 144, 180, 1.7, 1.3, 12.5, zk::kWhite, 1);
    r.draw_sprite_ext(spr, 0, 1e7, -1e7, 1e5, 1e5, 45, zk::kWhite, 1);  // far off the view
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* png = data;
    const uint8_t* end = data + size;
    while (png + sizeof kPngSignature <= end &&
           std::memcmp(png, kPngSignature, sizeof kPngSignature) != 0)
        ++png;
    if (png + sizeof kPngSignature > end) png = end;

    const std::string_view notes(reinterpret_cast<const char*>(data), size_t(png - data));
    const zk::SpriteMeta meta = zk::parse_sprite_meta(notes);
    for (const std::string& p : meta.problems)
        if (p.rfind("line ", 0) != 0) __builtin_trap();  // each problem names its line

    if (too_big(png, size_t(end - png))) return 0;
    std::string error;
    const std::optional<zk::Image> img = zk::decode_png(png, size_t(end - png), &error);
    if (!img) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    if (img->w <= 0 || img->h <= 0 || img->rgba.size() != size_t(img->w) * img->h * 4)
        __builtin_trap();

    std::vector<std::string> problems;
    std::optional<zk::Sprite> spr = zk::sprite_from_strip("sprFuzz", *img, meta, &problems);
    if (!spr) return 0;
    check_sprite(*spr);
    draw(*spr);
    zk::sprite_tight_bbox(*spr);
    check_sprite(*spr);
    return 0;
}
