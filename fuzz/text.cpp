// Arbitrary bytes as text to draw: UTF-8 decoding, and measuring and drawing
// with the game's real fonts (the small font and the Korean atlas). Decoding
// must give only real code points, never more than there are bytes, the same
// one code point at a time as all at once, and a fixed point: what it gives,
// encoded again, decodes to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/localisation/font_atlas.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/surface.h"
#include "engine/render/utf8.h"

namespace {

struct Fonts {
    zk::FontAtlas small, korean;
    zk::Font small_font, korean_font;
    Fonts() {
        std::vector<std::string> errors;
        if (!zk::load_small_font(std::string(ZK_ASSET_DIR) + "/sprites", small, errors) ||
            !zk::load_font_atlas(std::string(ZK_ASSET_DIR) + "/fonts", "fntKorean", korean, errors))
            __builtin_trap();  // the fuzzer needs the real fonts
        small_font = zk::font_from_atlas(small);
        korean_font = zk::font_from_atlas(korean);
    }
};

const Fonts& fonts() {
    static const Fonts f;
    return f;
}

bool valid(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;  // texts on screen are short
    const std::string_view s(reinterpret_cast<const char*>(data), size);

    const std::u32string cps = zk::utf8_decode(s);
    if (cps.size() > s.size()) __builtin_trap();
    size_t i = 0, n = 0;
    while (i < s.size()) {
        const size_t before = i;
        const char32_t cp = zk::utf8_next(s, i);
        if (i <= before || i > s.size()) __builtin_trap();  // always moves on, never past the end
        if (n >= cps.size() || cps[n++] != cp) __builtin_trap();
    }
    if (n != cps.size()) __builtin_trap();
    std::string again;
    for (char32_t cp : cps) {
        if (!valid(cp)) __builtin_trap();
        zk::utf8_append(again, cp);
    }
    if (zk::utf8_decode(again) != cps) __builtin_trap();

    const Fonts& f = fonts();
    static zk::Surface view(288, 360);
    zk::Renderer r(&view);
    for (const zk::FontAtlas* atlas : {&f.small, &f.korean}) {
        const int lines = zk::text_line_count(s);
        if (lines < 1) __builtin_trap();
        if (zk::text_height(*atlas, s) != lines * atlas->line_height) __builtin_trap();
        if (zk::text_width(*atlas, s) < 0) __builtin_trap();
        (void)zk::missing_characters(*atlas, s);
    }
    for (const zk::Font* font : {&f.small_font, &f.korean_font}) {
        r.set_font(font);
        (void)font->count_missing(s);
        (void)r.string_width(s);
        (void)r.string_height(s);
        (void)r.text_bounds(20, 20, s);
        r.set_halign(zk::HAlign::Centre);
        r.draw_text(144, 30, s);
        r.draw_text_transformed(144, 200, s, 2, -1, 15);
        r.set_halign(zk::HAlign::Left);
    }
    return 0;
}
