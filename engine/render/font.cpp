/*
 * Builds a font's glyph table and measures text against it. from_sprite pairs decoded characters
 * with strip frames, trims each frame to its opaque columns and hands it to add_glyph, which
 * stores it and updates the lookup. Glyphs live in one vector; ascii_ and others_ hold indices
 * into it, and the measuring functions reach them through find.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/report.h"
#include "engine/render/utf8.h"

namespace zk {

namespace {
// Opaque columns of a frame: [first, last], or first > last when blank.
void opaque_columns(const Image& img, int& first, int& last) {
    // These starting values already mean blank: if no pixel has alpha, first stays above last,
    // even for a zero-width image.
    first = img.w, last = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y)[3] != 0) first = std::min(first, x), last = std::max(last, x);
}

Image crop_columns(const Image& img, int x0, int w) {
    Image out(w, img.h);
    for (int y = 0; y < img.h; ++y)
        std::copy_n(img.at(x0, y), size_t(w) * 4, out.at(0, y));
    return out;
}
}  // namespace

Font Font::from_sprite(const Sprite& strip, std::string_view chars, int space_advance) {
    Font font;
    std::u32string cps = utf8_decode(chars);
    size_t n = std::min(cps.size(), strip.frames.size());
    if (cps.size() != strip.frames.size())
        render_report("font from " + strip.name + ": " + std::to_string(strip.frames.size()) +
                      " frames for " + std::to_string(cps.size()) + " characters");
    int fw = strip.frames.empty() ? 0 : strip.frames[0].w;
    int fh = strip.frames.empty() ? 0 : strip.frames[0].h;
    if (space_advance < 0) space_advance = std::max(1, fw / 2);
    font.line_height_ = fh;
    for (size_t i = 0; i < n; ++i) {
        const Image& frame = strip.frames[i];
        int first, last;
        opaque_columns(frame, first, last);
        // A space takes the fixed width even when its frame has opaque pixels.
        if (cps[i] == U' ' || first > last) {
            // A blank frame has no opaque columns to measure: give it the
            // fixed space width so words stay apart.
            font.add_glyph(cps[i], Image(), space_advance);
            continue;
        }
        // Both ends are inclusive: opaque columns 2 to 4 give a width and advance of 3.
        int w = last - first + 1;
        font.add_glyph(cps[i], crop_columns(frame, first, w), w);
    }
    // add_glyph raises the height for a frame taller than the first; this puts it back to the
    // first frame's height.
    font.line_height_ = fh;
    return font;
}

void Font::add_glyph(char32_t cp, Image image, int advance, int x_offset, int y_offset) {
    // A short buffer would let later pixel reads run past its end. The glyph is still added with
    // its advance, only without a picture.
    if (!image.empty() && image.rgba.size() < size_t(image.w) * size_t(image.h) * 4) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", unsigned(cp));
        render_report(std::string("glyph ") + name + ": picture bytes do not match its size");
        image = Image();
    }
    // Taken before the image is moved into the table below.
    int bottom = y_offset + image.h;
    int index;
    const Glyph* old = find(cp);
    if (old) {
        // Replacing in place keeps the index, so the lookup entry stays valid. A character
        // repeated in a strip ends up with its last frame.
        index = int(old - glyphs_.data());
        glyphs_[size_t(index)] = Glyph{std::move(image), advance, x_offset, y_offset};
    } else {
        index = int(glyphs_.size());
        // Growing the vector can move every glyph, so pointers from an earlier find must not be
        // kept across this call.
        glyphs_.push_back(Glyph{std::move(image), advance, x_offset, y_offset});
        if (cp < 128)
            ascii_[cp] = index;
        else
            others_[cp] = index;
    }
    line_height_ = std::max(line_height_, bottom);
}

int Font::line_width(std::string_view line) const {
    int w = 0;
    for (size_t i = 0; i < line.size();) {
        // The loop has no step of its own; it relies on utf8_next to advance i.
        char32_t cp = utf8_next(line, i);
        if (const Glyph* g = find(cp)) w += g->advance;
    }
    return w;
}

int Font::count_missing(std::string_view text) const {
    int missing = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = utf8_next(text, i);
        // Counts occurrences, not distinct characters: one missing character used three times adds
        // 3.
        if (cp != U'\n' && cp != U'\r' && !find(cp)) ++missing;
    }
    return missing;
}

}  // namespace zk
