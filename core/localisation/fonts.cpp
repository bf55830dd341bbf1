#include "core/localisation/fonts.h"

#include <utility>

#include "core/localisation/font_atlas.h"
#include "core/localisation/language_table.h"

namespace zk {

namespace {

const Font& empty_font() {
    static const Font kEmpty;
    return kEmpty;
}

}  // namespace

int font_small_build(Game& g) {
    Globals& G = g.global;
    if (g.font(G.font_small)) return G.font_small;
    const Sprite* strip = g.sprites.find("sprFontSmall");
    if (!strip) {
        g.log("small font: no sprite sprFontSmall; texts in it draw as nothing");
        G.font_small = g.add_font(Font());
        return G.font_small;
    }
    // The space is an empty frame, so it gets a fixed advance.
    G.font_small =
        g.add_font(Font::from_sprite(*strip, G.font_small_includes, kSmallFontSpaceAdvance));
    return G.font_small;
}

const Font& font_small(Game& g) {
    const Font* f = g.font(font_small_build(g));
    return f ? *f : empty_font();
}

int font_handle(Game& g, std::string_view name) {
    if (name == "font_small") return font_small_build(g);
    if (auto it = g.font_handles.find(name); it != g.font_handles.end()) return it->second;
    FontAtlas atlas;
    std::vector<std::string> errors;
    load_font_atlas(g.asset_dir + "/fonts", name, atlas, errors);
    for (const std::string& e : errors)
        g.log("font " + std::string(name) + ": " + e);
    // Kept even when empty, so a bad font is read and reported only once.
    const int handle = g.add_font(font_from_atlas(atlas));
    g.font_handles.emplace(std::string(name), handle);
    return handle;
}

const Font& font_keycap(Game& g) {
    // The characters of the strip sprFontKeycap, one frame each.
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/\\-+*=.,;'`[]";
    static constexpr std::string_view kName = "sprFontKeycap";
    if (auto it = g.font_handles.find(kName); it != g.font_handles.end())
        if (const Font* f = g.font(it->second)) return *f;
    Font spaced;
    if (const Sprite* strip = g.sprites.find(std::string(kName))) {
        // The strip's letters are cut to their ink; a column between them
        // keeps them apart.
        const Font cut = Font::from_sprite(*strip, kChars, 2);
        for (size_t i = 0; i < kChars.size(); ++i)
            if (const Glyph* gl = cut.find(char32_t(kChars[i])))
                spaced.add_glyph(char32_t(kChars[i]), gl->image, gl->advance + 1);
        spaced.add_glyph(U' ', Image(), 2);  // "NUM 0"
        spaced.set_line_height(cut.line_height());
    } else {
        g.log("keycap font: no sprite sprFontKeycap; bound keys show no name");
    }
    const int handle = g.add_font(std::move(spaced));
    g.font_handles.emplace(std::string(kName), handle);
    return *g.font(handle);
}

const Font& language_font(Game& g) {
    if (const objLanguage* t = language_table(g))
        if (const Font* f = g.font(t->font)) return *f;
    return font_small(g);
}

}  // namespace zk
