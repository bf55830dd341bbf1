// lang-preview: draws the texts a player reads at the foot of the view (the
// floor-start banner and a sign's message) in every language, with the
// game's renderer, fonts and shadowed-text helpers, into 288 x 360 PNGs a
// reviewer can read. Nothing is boot: each language gets a fresh game whose
// table is made by language_set, exactly as the settings screen makes it.
//
//   lang-preview [--out DIR] [--floor ID] [--sign N] [--scale K]
//
// --scale K writes every picture K times larger (nearest pixel), for a close
// look at single pixels.
//
// Writes, for each of en, ko and ja:
//   lang-CODE-banner.png       the banner of floor ID (default 10003, Ex.3)
//                              where and as the game draws it, fully shown
//   lang-CODE-sign.png         sign message N (default 36) as a read sign
//                              shows it, fully typed
//   lang-CODE-floor-names.png  every floor name with its caption
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "engine/render/png.h"
#include "frontend/draw/text_shadowed.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr int kViewW = 288;
constexpr int kViewH = 360;
const zk::Colour kBackdrop(24, 22, 44);  // the castle's night stone, unlit

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "lang-preview: %s\n", why.c_str());
    std::exit(2);
}

bool parse_int(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    out = int(v);
    return true;
}

int g_scale = 1;

zk::Image scaled(const zk::Image& in, int k) {
    zk::Image outi(in.w * k, in.h * k);
    for (int y = 0; y < outi.h; ++y)
        for (int x = 0; x < outi.w; ++x) {
            const uint8_t* p = in.at(x / k, y / k);
            std::copy(p, p + 4, outi.at(x, y));
        }
    return outi;
}

struct Sheet {
    zk::Surface surface{kViewW, kViewH};
    zk::Renderer r{&surface};
    Sheet() { r.clear(kBackdrop); }
    void write(const std::string& path) {
        std::string why;
        const zk::Image img = g_scale > 1 ? scaled(surface.image(), g_scale) : surface.image();
        if (!zk::write_png_file(path, img, &why)) fail("cannot write " + path + ": " + why);
        std::printf("%s\n", path.c_str());
    }
};

// The banner at its base line b: the line, the caption above it in the small
// font, the name below in the language's font (left-aligned, centred
// vertically, as the banner draws them).
void draw_banner(zk::Game& g, zk::Renderer& r, double x, double b, const std::string& caption,
                 const std::string& name, double line_length) {
    r.set_colour(zk::kWhite);
    r.set_alpha(1);
    r.set_halign(zk::HAlign::Left);
    r.set_valign(zk::VAlign::Middle);
    zk::draw_line_horizontal_shadowed(g, r, x, b, line_length);
    r.set_font(&zk::font_small(g));
    r.draw_text(x, b - 9, caption);
    r.set_font(&zk::language_font(g));
    zk::draw_text_shadowed(g, r, x, b + 11, name);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = ".";
    int floor_id = zk::floor_id_of_extra(3);
    int sign = 36;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) fail(a + " wants a value");
            return argv[++i];
        };
        if (a == "--out") {
            out = next();
        } else if (a == "--floor") {
            if (!parse_int(next(), floor_id)) fail("--floor wants a floor id");
        } else if (a == "--sign") {
            if (!parse_int(next(), sign)) fail("--sign wants a number");
        } else if (a == "--scale") {
            if (!parse_int(next(), g_scale) || g_scale < 1 || g_scale > 8)
                fail("--scale wants a number from 1 to 8");
        } else if (a == "--help" || a == "-h") {
            std::printf("lang-preview [--out DIR] [--floor ID] [--sign N] [--scale K]\n");
            return 0;
        } else {
            fail("unknown option '" + a + "' (see --help)");
        }
    }

    for (int language : {zk::kLanguageEnglish, zk::kLanguageKorean, zk::kLanguageJapanese}) {
        zk::HeadlessPlatform platform(zk::HeadlessConfig{});
        zk::Game g(platform, zk::GameOptions{"", 1});
        std::vector<std::string> problems;
        zk::floor_register_all(g.global, g.room_order, &problems);
        const zk::objLanguage* table = zk::language_set(g, language);
        const std::string code(zk::language_code(language));
        const std::string stem = out + "/lang-" + code + "-";

        const int index = zk::floor_get_index(g.global, floor_id);
        if (index < 0) fail("no floor with id " + std::to_string(floor_id));
        const int name_index = g.global.floor_name_index[size_t(index)];
        if (name_index < 0)
            fail("floor " + std::to_string(floor_id) + " has no name and no banner");
        if (sign < 0 || sign >= int(table->text_sign.size()))
            fail("no sign message " + std::to_string(sign));

        // The banner once fully shown: line 120 px, base line 100 px up.
        {
            Sheet s;
            const double x = 8 + 15;
            const double b = kViewH - 10 - 100;
            draw_banner(g, s.r, x, b, g.global.floor_caption[size_t(index)],
                        zk::objLanguage::element(table->text_floor_name, name_index), 120);
            s.write(stem + "banner.png");
        }

        // A read sign's message, in yellow at the foot of the view, its
        // top-left placed so that the whole text is centred.
        {
            Sheet s;
            const std::string& text = table->text_sign[size_t(sign)];
            s.r.set_font(&zk::language_font(g));
            s.r.set_halign(zk::HAlign::Left);
            s.r.set_valign(zk::VAlign::Top);
            s.r.set_colour(zk::kYellow);
            const int w = s.r.string_width(text);
            const int h = s.r.string_height(text);
            const double x = kViewW / 2 - std::round(w / 2.0);
            const double y = kViewH - 10 - 50 - h;
            zk::draw_text_shadowed(g, s.r, x, y, text);
            s.write(stem + "sign.png");
        }

        // Every named floor in registration order, one line each: the caption
        // in the small font, then the name as the banner draws it.
        {
            Sheet s;
            s.r.set_halign(zk::HAlign::Left);
            s.r.set_valign(zk::VAlign::Top);
            s.r.set_colour(zk::kWhite);
            int row = 0;
            for (size_t f = 0; f < g.global.floor_id.size(); ++f) {
                const int n = g.global.floor_name_index[f];
                if (n < 0) continue;
                const double y = 6 + row * 13.0;
                s.r.set_font(&zk::font_small(g));
                s.r.draw_text(6, y + 1, g.global.floor_caption[f]);
                s.r.set_font(&zk::language_font(g));
                zk::draw_text_shadowed(g, s.r, 44, y,
                                       zk::objLanguage::element(table->text_floor_name, n));
                ++row;
            }
            s.write(stem + "floor-names.png");
        }

        for (const std::string& line : g.debug_log)
            std::fprintf(stderr, "lang-preview (%s): %s\n", code.c_str(), line.c_str());
    }
    return 0;
}
