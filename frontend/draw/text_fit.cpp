#include "frontend/draw/text_fit.h"

#include <vector>

#include "engine/render/font.h"
#include "engine/render/utf8.h"

namespace zk {

namespace {

int advance_of(const Font& font, char32_t cp) {
    const Glyph* g = font.find(cp);
    return g ? g->advance : 0;
}

// Appends one source line (no "\n" inside), broken to fit.
void fit_line(const Font& font, std::u32string_view line, int max_width, std::string& out) {
    size_t start = 0;
    while (start < line.size()) {
        // The longest stretch from `start` that fits, remembering the last
        // space inside it.
        int width = 0;
        size_t end = start, last_space = std::u32string_view::npos;
        while (end < line.size()) {
            const int w = advance_of(font, line[end]);
            if (width + w > max_width && end > start) break;
            if (line[end] == U' ') last_space = end;
            width += w;
            ++end;
        }
        if (end == line.size()) {
            for (size_t i = start; i < end; ++i)
                utf8_append(out, line[i]);
            return;
        }
        // Too wide: break at the space that does not fit, else at the last
        // space after some text, else between the characters.
        size_t cut = end, next = end;
        if (line[end] == U' ') {
            next = end + 1;
        } else if (last_space != std::u32string_view::npos && last_space > start) {
            cut = last_space;
            next = last_space + 1;
        }
        for (size_t i = start; i < cut; ++i)
            utf8_append(out, line[i]);
        out += '\n';
        start = next;
    }
}

}  // namespace

std::string fit_lines(const Font& font, std::string_view text, int max_width) {
    const std::u32string cps = utf8_decode(text);
    bool fits = true;
    int width = 0;
    for (char32_t cp : cps) {
        width = cp == U'\n' ? 0 : width + advance_of(font, cp);
        if (width > max_width) fits = false;
    }
    if (fits) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    size_t begin = 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != U'\n') continue;
        // A line that fits comes out of fit_line as it went in.
        fit_line(font, std::u32string_view(cps.data() + begin, i - begin), max_width, out);
        if (i < cps.size()) out += '\n';
        begin = i + 1;
    }
    return out;
}

}  // namespace zk
