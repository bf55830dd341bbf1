// A glyph atlas as the game reads it: the index text (NAME.glyphs) and the
// picture it cuts from (NAME.png). One input holds both, the index first and
// the picture from its PNG signature on (a seed is `cat NAME.glyphs
// NAME.png`); an input without a picture is read against the real Korean
// atlas. The font built from whatever was read then measures and draws text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localisation/font_atlas.h"
#include "engine/render/font.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/surface.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

const zk::Image& korean_atlas() {
    static const zk::Image img = [] {
        std::optional<zk::Image> i =
            zk::read_png_file(std::string(ZK_ASSET_DIR) + "/fonts/fntKorean.png");
        if (!i) __builtin_trap();  // the fuzzer needs the real atlas
        return *i;
    }();
    return img;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korean_atlas();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* png = data;
    const uint8_t* end = data + size;
    while (png + sizeof kPngSignature <= end &&
           std::memcmp(png, kPngSignature, sizeof kPngSignature) != 0)
        ++png;
    if (png + sizeof kPngSignature > end) png = end;

    std::optional<zk::Image> own;
    if (png < end) {
        // Atlases are a few hundred pixels on a side; see fuzz/sprite.cpp.
        if (end - png >= 24 && uint64_t(be32(png + 16)) * be32(png + 20) > (uint64_t(1) << 20))
            return 0;
        own = zk::decode_png(png, size_t(end - png));
        if (!own) return 0;
    }
    const zk::Image& atlas = own ? *own : korean_atlas();

    const std::string_view index(reinterpret_cast<const char*>(data), size_t(png - data));
    zk::FontAtlas font;
    font.name = "fntFuzz";
    std::vector<std::string> errors;
    const bool ok = zk::parse_font_atlas(index, atlas, font, errors);
    if (ok != errors.empty()) __builtin_trap();
    // Ascending code points without duplicates, each picture its own size.
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const zk::GlyphRecord& g = font.glyphs[i];
        if (i > 0 && font.glyphs[i - 1].codepoint >= g.codepoint) __builtin_trap();
        if (g.image.rgba.size() != size_t(g.image.w) * g.image.h * 4) __builtin_trap();
        if (font.find(g.codepoint) != &g) __builtin_trap();
    }

    const zk::Font drawable = zk::font_from_atlas(font);
    static zk::Surface view(288, 360);
    zk::Renderer r(&view);
    r.set_font(&drawable);
    const std::string_view sample = "Hi! \xED\x95\x9C\xEA\xB8\x80\n\xE2\x80\xA6 ok";
    (void)zk::text_width(font, sample);
    (void)zk::text_height(font, sample);
    (void)zk::missing_characters(font, sample);
    (void)r.string_width(sample);
    r.draw_text(10, 10, sample);
    r.draw_text_transformed(144, 180, sample, -2, 3, 30);
    return 0;
}
