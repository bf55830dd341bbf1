/*
 * Builds FontAtlas objects from two sources, a text index with a picture beside it or a sprite
 * strip of equal frames, then measures text with them and converts them to the renderer's Font.
 * Both routes end in sort_glyphs, because FontAtlas::find is a binary search and needs the records
 * in code order without duplicates. Problems are appended to the caller's error list and reading
 * goes on where it can, so a false result may still come with a partly filled font. The measuring
 * functions depend on find and on the line height set while loading.
 */
#include "core/localisation/font_atlas.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>

#include "engine/render/png.h"
#include "engine/render/sprite_bank.h"
#include "engine/render/utf8.h"

namespace zk {

namespace {

// A carriage return is stripped at the back only, which is where lines ending in CR LF leave one.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits on runs of spaces.
std::vector<std::string_view> words(std::string_view s) {
    // The pieces are views into s, not copies, so the text behind s must outlive them.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole text has to be used up: "12px" fails because reading stops at the p, and a number too
// large for T fails by its error code. from_chars takes no leading plus sign or 0x.
template <typename T>
bool parse_number(std::string_view s, T& v, int base = 10) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Nothing is checked here: the rectangle must lie inside src. parse_font_atlas tests it
// beforehand, and the strip reader takes it from pixels it has just scanned. A row is copied at
// four bytes a pixel.
Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int row = 0; row < h; ++row)
        std::memcpy(out.at(0, row), src.at(x, y + row), size_t(w) * 4);
    return out;
}

void sort_glyphs(FontAtlas& font, std::vector<std::string>& errors) {
    // The sort has to be stable, so that among records with the same code the one read first stays
    // in front and is the one kept.
    std::stable_sort(
        font.glyphs.begin(), font.glyphs.end(),
        [](const GlyphRecord& a, const GlyphRecord& b) { return a.codepoint < b.codepoint; });
    auto dup = std::adjacent_find(
        font.glyphs.begin(), font.glyphs.end(),
        [](const GlyphRecord& a, const GlyphRecord& b) { return a.codepoint == b.codepoint; });
    while (dup != font.glyphs.end()) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "U+%04X is given twice; the first is kept",
                      unsigned(dup->codepoint));
        errors.push_back(font.name + ": " + buf);
        // Erasing the record after dup leaves dup valid. The next search starts at dup itself, so
        // a third copy of the same code is found too, while the part already checked is not gone
        // over again.
        font.glyphs.erase(dup + 1);
        dup = std::adjacent_find(
            dup, font.glyphs.end(),
            [](const GlyphRecord& a, const GlyphRecord& b) { return a.codepoint == b.codepoint; });
    }
}

}  // namespace

// Needs glyphs sorted by code. The pointer leads into the vector, so it goes stale once glyphs are
// added or removed; a code the font lacks gives null.
const GlyphRecord* FontAtlas::find(char32_t cp) const {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                               [](const GlyphRecord& g, char32_t c) { return g.codepoint < c; });
    return it != glyphs.end() && it->codepoint == cp ? &*it : nullptr;
}

std::u32string_view small_font_characters() {
    // Static, because the returned view points into this string. It holds 64 characters from codes
    // 32 to 95 and then 26 small letters, 90 in all, in the order of the strip's frames; code 96
    // is left out.
    static const std::u32string chars = [] {
        std::u32string s;
        for (char32_t c = 32; c <= 95; ++c)
            s.push_back(c);
        for (char32_t c = 'a'; c <= 'z'; ++c)
            s.push_back(c);
        return s;
    }();
    return chars;
}

// Bitmap glyphs are a dozen pixels tall. Metrics far past that are typing
// slips, and left in they overflow the pen's arithmetic when text is laid out.
constexpr int kMaxGlyphMetric = 1024;  // px

// Glyphs are added to whatever out already holds, and the check against the declared count assumes
// that it came in without any. A bad line is reported and skipped, so one run lists all the bad
// lines.
bool parse_font_atlas(std::string_view index_text, const Image& atlas, FontAtlas& out,
                      std::vector<std::string>& errors) {
    // The list may arrive with older errors in it, so success is judged by whether it grew.
    const size_t errors_before = errors.size();
    const std::string who = out.name.empty() ? std::string("font") : out.name;
    auto report = [&](size_t line, const std::string& what) {
        errors.push_back(who + ".glyphs line " + std::to_string(line) + ": " + what);
    };
    bool have_height = false, have_ascent = false;
    long declared = -1;
    size_t line_no = 0;
    for (size_t pos = 0; pos < index_text.size();) {
        size_t end = index_text.find('\n', pos);
        if (end == std::string_view::npos) end = index_text.size();
        const std::string_view line = trim(index_text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that reported numbers match the
        // text as an editor shows it.
        ++line_no;
        if (line.empty() || line.front() == '#') continue;
        if (line.substr(0, 2) == "U+") {
            const auto w = words(line);
            uint32_t cp = 0;
            int v[7] = {};
            // The eight words are the code and seven whole numbers. The && chain stops at the
            // first failure, so w[0] is not touched unless the count is right.
            bool ok = w.size() == 8 && parse_number(w[0].substr(2), cp, 16) && cp <= 0x10FFFF;
            for (int k = 0; ok && k < 7; ++k)
                ok = parse_number(w[size_t(k) + 1], v[k]);
            if (!ok) {
                report(line_no, "expected 'U+code x y w h advance x_offset y_offset'");
                continue;
            }
            const int x = v[0], y = v[1], gw = v[2], gh = v[3];
            // Comparing w with what is left of the atlas avoids the sum x + w, which could
            // overflow on huge input. With a 256 px wide atlas and x = 250, 6 px are left, so w =
            // 8 is refused. A glyph with no width or no height has no pixels to fetch and passes
            // at any x and y from 0 up.
            if (gw < 0 || gh < 0 || x < 0 || y < 0 ||
                (gw > 0 && gh > 0 && (gw > atlas.w - x || gh > atlas.h - y))) {
                report(line_no, "glyph rectangle lies outside the atlas");
                continue;
            }
            auto metric_ok = [](int m) { return m >= -kMaxGlyphMetric && m <= kMaxGlyphMetric; };
            if (!metric_ok(v[4]) || !metric_ok(v[5]) || !metric_ok(v[6])) {
                report(line_no, "advance and offsets must lie within " +
                                    std::to_string(kMaxGlyphMetric) + " px");
                continue;
            }
            GlyphRecord g;
            g.codepoint = cp;
            // A glyph without area, such as a space, keeps an empty image and still moves the pen
            // by its advance.
            if (gw > 0 && gh > 0) g.image = crop(atlas, x, y, gw, gh);
            g.advance = v[4];
            g.x_offset = v[5];
            g.y_offset = v[6];
            out.glyphs.push_back(std::move(g));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            report(line_no, "expected 'key = value' or a glyph line");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        // This has to come before the number test, since the value is a picture's name and would
        // be reported as not a whole number.
        if (key == "atlas") continue;  // read by load_font_atlas
        int n = 0;
        if (!parse_number(value, n)) {
            report(line_no, "'" + std::string(key) + "' must be a whole number");
        } else if ((key == "line_height" || key == "ascent") && (n < 0 || n > kMaxGlyphMetric)) {
            report(line_no, "'" + std::string(key) + "' must be from 0 to " +
                                std::to_string(kMaxGlyphMetric));
        } else if (key == "line_height") {
            out.line_height = n, have_height = true;
        } else if (key == "ascent") {
            out.ascent = n, have_ascent = true;
        } else if (key == "glyphs") {
            declared = n;
        } else {
            report(line_no, "unknown key '" + std::string(key) + "'");
        }
    }
    if (!have_height) errors.push_back(who + ".glyphs: no line_height");
    if (!have_ascent) errors.push_back(who + ".glyphs: no ascent");
    // Compared before sort_glyphs drops duplicates, so the declared number counts the glyph lines
    // accepted, repeats included. Skipped bad lines are missing from it and bring this message as
    // well. A negative number counts as none given.
    if (declared >= 0 && size_t(declared) != out.glyphs.size())
        errors.push_back(who + ".glyphs: says " + std::to_string(declared) + " glyphs, holds " +
                         std::to_string(out.glyphs.size()));
    sort_glyphs(out, errors);
    return errors.size() == errors_before;
}

bool load_font_atlas(const std::string& fonts_dir, std::string_view name, FontAtlas& out,
                     std::vector<std::string>& errors) {
    out = FontAtlas{};
    out.name = std::string(name);
    const std::string index_path = fonts_dir + "/" + out.name + ".glyphs";
    auto index = read_file_bytes(index_path);
    if (!index) {
        errors.push_back(index_path + ": cannot be read");
        return false;
    }
    // A view of the loaded bytes, not a copy: index has to stay alive until parse_font_atlas has
    // returned.
    const std::string_view text(reinterpret_cast<const char*>(index->data()), index->size());
    // The picture's name is the one header line the parser skips.
    std::string atlas_file = out.name + ".png";
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        // The first five letters are just a quick filter; the comparison of the trimmed key below
        // keeps a longer key such as atlas_size from being taken for it. If the line occurs twice,
        // the later one wins.
        if (line.substr(0, 5) == "atlas") {
            const size_t eq = line.find('=');
            if (eq != std::string_view::npos && trim(line.substr(0, eq)) == "atlas")
                atlas_file = std::string(trim(line.substr(eq + 1)));
        }
    }
    const std::string png_path = fonts_dir + "/" + atlas_file;
    auto png = read_file_bytes(png_path);
    std::string why;
    // Either an unreadable picture or a failed decode leaves atlas empty; the message below tells
    // them apart by whether png holds bytes.
    std::optional<Image> atlas = png ? decode_png(*png, &why) : std::nullopt;
    if (!atlas) {
        errors.push_back(png_path + ": " + (png ? why : std::string("cannot be read")));
        return false;
    }
    return parse_font_atlas(text, *atlas, out, errors);
}

bool font_from_sprite_strip(const Image& strip, int frames, std::u32string_view characters,
                            int blank_advance, FontAtlas& out, std::vector<std::string>& errors) {
    const size_t errors_before = errors.size();
    const std::string who = out.name.empty() ? std::string("font") : out.name;
    // The division has to come out even, because each frame's left edge is computed as i times the
    // frame width. The test for frames above 0 stands first, ahead of the remainder.
    if (frames <= 0 || strip.empty() || strip.w % frames != 0) {
        errors.push_back(who + ": a " + std::to_string(strip.w) + " px strip does not split into " +
                         std::to_string(frames) + " equal frames");
        return false;
    }
    // A wrong count is reported but does not stop the work: the frames and characters that pair up
    // are still turned into glyphs, and the result is false.
    if (size_t(frames) != characters.size())
        errors.push_back(who + ": " + std::to_string(frames) + " frames for " +
                         std::to_string(characters.size()) + " characters");
    const int fw = strip.w / frames;
    out.line_height = strip.h;
    out.ascent = strip.h;
    out.glyphs.clear();
    const size_t n = std::min(size_t(frames), characters.size());
    for (size_t i = 0; i < n; ++i) {
        const int x0 = int(i) * fw;
        // Starting values that mean "no ink yet": the first column with a pixel that is not fully
        // transparent pulls left down and right up. In an 8 px frame with ink in columns 2 to 5,
        // left ends at 2 and right at 5, so image and advance are both 4 px wide.
        int left = fw, right = -1;
        for (int x = 0; x < fw; ++x)
            for (int y = 0; y < strip.h; ++y)
                if (strip.at(x0 + x, y)[3] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    break;
                }
        GlyphRecord g;
        g.codepoint = characters[i];
        // A frame without ink has no width to measure, so it takes the advance the caller gave.
        if (right < 0) {
            g.advance = blank_advance;
        } else {
            // Trimmed at the sides but kept at full height, so letters hold their vertical place
            // relative to each other.
            g.image = crop(strip, x0 + left, 0, right - left + 1, strip.h);
            g.advance = right - left + 1;
        }
        out.glyphs.push_back(std::move(g));
    }
    sort_glyphs(out, errors);
    return errors.size() == errors_before;
}

bool load_small_font(const std::string& sprites_dir, FontAtlas& out,
                     std::vector<std::string>& errors) {
    out = FontAtlas{};
    out.name = "sprFontSmall";
    const std::string meta_path = sprites_dir + "/sprFontSmall.sprite";
    const std::string png_path = sprites_dir + "/sprFontSmall.png";
    auto meta_bytes = read_file_bytes(meta_path);
    if (!meta_bytes) {
        errors.push_back(meta_path + ": cannot be read");
        return false;
    }
    const SpriteMeta meta = parse_sprite_meta(
        std::string_view(reinterpret_cast<const char*>(meta_bytes->data()), meta_bytes->size()));
    // Problems in the sprite's description are passed on and loading continues with the frame
    // count it gave; font_from_sprite_strip then tests that count against the picture.
    for (const std::string& p : meta.problems)
        errors.push_back(meta_path + ": " + p);
    const int frames = meta.frames;
    auto png = read_file_bytes(png_path);
    std::string why;
    std::optional<Image> strip = png ? decode_png(*png, &why) : std::nullopt;
    if (!strip) {
        errors.push_back(png_path + ": " + (png ? why : std::string("cannot be read")));
        return false;
    }
    return font_from_sprite_strip(*strip, frames, small_font_characters(), kSmallFontSpaceAdvance,
                                  out, errors);
}

bool load_language_font(const std::string& assets_dir, std::string_view font_name, FontAtlas& out,
                        std::vector<std::string>& errors) {
    // font_small is the one name cut from a sprite strip; other names are looked up as an index in
    // the fonts folder.
    if (font_name == "font_small") return load_small_font(assets_dir + "/sprites", out, errors);
    return load_font_atlas(assets_dir + "/fonts", font_name, out, errors);
}

// An empty text counts as one line, and a newline at the end opens another: "a\n" has two.
int text_line_count(std::string_view text) {
    return 1 + int(std::count(text.begin(), text.end(), '\n'));
}

int text_width(const FontAtlas& font, std::string_view text) {
    const std::u32string cps = utf8_decode(text);  // as drawn: a bad byte is a missing U+FFFD
    int widest = 0, line = 0;
    for (char32_t c : cps) {
        // A newline closes the line and keeps the widest so far. The last line has no newline to
        // close it, which is why the return compares once more. With advances of 5, "ab\nabc"
        // measures 10, then 15, and gives 15.
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        // A character the font lacks adds no width.
        if (const GlyphRecord* g = font.find(c)) line += g->advance;
    }
    return std::max(widest, line);
}

int text_height(const FontAtlas& font, std::string_view text) {
    return text_line_count(text) * font.line_height;
}

std::u32string missing_characters(const FontAtlas& font, std::string_view text) {
    const std::u32string cps = utf8_decode(text);
    // The set lists each missing character once, in code order. Newlines are left out because they
    // break lines and need no glyph.
    std::set<char32_t> missing;
    for (char32_t c : cps)
        if (c != U'\n' && !font.find(c)) missing.insert(c);
    return std::u32string(missing.begin(), missing.end());
}

// Expects a loaded atlas, whose records are already sorted and free of duplicates, so each code is
// added once.
Font font_from_atlas(const FontAtlas& atlas) {
    Font font;
    for (const GlyphRecord& g : atlas.glyphs)
        font.add_glyph(g.codepoint, g.image, g.advance, g.x_offset, g.y_offset);
    font.set_line_height(atlas.line_height);
    return font;
}

}  // namespace zk
