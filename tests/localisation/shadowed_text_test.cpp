// Shadowed text and lines in each language's style, pixel by pixel. The
// pictures can be written out for a look (ZK_TEST_PICTURES=DIR); the hashes
// pin what was checked by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "engine/render/png.h"
#include "frontend/draw/text_shadowed.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

const Colour kGround(10, 9, 20);

struct Canvas {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game{platform, GameOptions{"", 3}};
    Surface surface;
    Renderer r{nullptr};

    Canvas(int w, int h) : surface(w, h) {
        r.set_base_target(&surface);
        r.clear(kGround);
    }
    void use(int language) {
        language_set(game, language);
        r.set_font(&language_font(game));
        r.set_halign(HAlign::Left);
        r.set_valign(VAlign::Top);
        r.set_colour(kWhite);
        r.set_alpha(1);
    }
    Rgba at(int x, int y) const { return surface.get_pixel(x, y); }
    uint64_t hash() const {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (uint8_t b : surface.image().rgba)
            h = (h ^ b) * 1099511628211ull;
        return h;
    }
    void keep(const std::string& name) const {
        if (const char* dir = std::getenv("ZK_TEST_PICTURES"))
            write_png_file(std::string(dir) + "/" + name + ".png", surface.image());
    }
    // The first row (from the top) that is not the ground, -1 if none.
    int top_row() const {
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (!(at(x, y) == Rgba{kGround.r, kGround.g, kGround.b, 255})) return y;
        return -1;
    }
};

bool is(Rgba p, Colour c) {
    return p.r == c.r && p.g == c.g && p.b == c.b;
}

TEST(MultiplyColour, MultipliesEachChannelOver255RoundingDown) {
    struct {
        Colour a, b, want;
    } cases[] = {
        {kWhite, Colour(36, 53, 87), Colour(36, 53, 87)},
        {Colour(255, 0, 128), Colour(183, 195, 201), Colour(183, 0, 100)},
        {kYellow, Colour(183, 195, 201), Colour(183, 195, 0)},
        {Colour(1, 254, 255), Colour(254, 254, 0), Colour(0, 253, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(multiply_colour(c.a, c.b), c.want)
            << int(c.a.r) << "," << int(c.a.g) << "," << int(c.a.b);
}

TEST(ShadowedText, EnglishCarriesItsOwnShadowAndIsDrawnPlainly) {
    Canvas shadowed(96, 20), plain(96, 20);
    shadowed.use(kLanguageEnglish);
    plain.use(kLanguageEnglish);
    shadowed.r.set_colour(kYellow);
    plain.r.set_colour(kYellow);
    draw_text_shadowed(shadowed.game, shadowed.r, 3, 4, "Back 12");
    plain.r.draw_text(3, 4, "Back 12");
    EXPECT_EQ(shadowed.surface.image().rgba, plain.surface.image().rgba);
    EXPECT_EQ(shadowed.top_row(), 4);
}

TEST(ShadowedText, KoreanGetsAShadowBelowRightAndAShadeFromTopToBottom) {
    Canvas c(64, 24);
    c.use(kLanguageKorean);
    draw_text_shadowed(c.game, c.r, 4, 4, "뒤로");
    c.keep("shadowed-ko");
    // No offset for Korean: the ink starts on the row asked for.
    EXPECT_EQ(c.top_row(), 4);
    const Colour dark = multiply_colour(kWhite, kShadeDark);
    const Colour shadow = multiply_colour(kWhite, kShadowColour);
    int shadows = 0, whites = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgba p = c.at(x, y);
            if (is(p, kGround)) continue;
            if (is(p, shadow)) {
                ++shadows;
                continue;
            }
            // Text: between the drawing colour and the dark end of the shade.
            EXPECT_GE(p.r, dark.r) << x << "," << y;
            EXPECT_GE(p.g, dark.g) << x << "," << y;
            EXPECT_GE(p.b, dark.b) << x << "," << y;
            // Below-right of every text pixel lies text or shadow, never ground.
            EXPECT_FALSE(is(c.at(x + 1, y + 1), kGround)) << x << "," << y;
            if (is(p, kWhite)) ++whites;
        }
    EXPECT_GT(shadows, 10);
    EXPECT_GT(whites, 0);
    EXPECT_EQ(c.hash(), 8631301015631390259ull);  // "뒤로" in white, looked at
}

TEST(ShadowedText, JapaneseSitsOnePixelHigher) {
    Canvas ja(96, 24), flat(96, 24);
    ja.use(kLanguageJapanese);
    flat.use(kLanguageJapanese);
    language_table(flat.game)->font_offset_y = 0;
    const std::string text = language_table(ja.game)->text_back;
    draw_text_shadowed(ja.game, ja.r, 4, 6, text);
    draw_text_shadowed(flat.game, flat.r, 4, 6, text);
    ja.keep("shadowed-ja");
    ASSERT_GE(flat.top_row(), 6);
    EXPECT_EQ(ja.top_row(), flat.top_row() - 1);
    // The same picture, one row up.
    for (int y = 0; y + 1 < 24; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(ja.at(x, y), flat.at(x, y + 1)) << x << "," << y;
    EXPECT_EQ(ja.hash(), 11836860942100515905ull);  // "戻る" in white, looked at
}

TEST(ShadowedText, TakesTheDrawingColourAndOpacityAndLeavesThemAsTheyWere) {
    Canvas c(64, 24);
    c.use(kLanguageKorean);
    const Colour red(255, 0, 0);
    c.r.set_colour(red);
    c.r.set_alpha(1);
    draw_text_shadowed(c.game, c.r, 4, 4, "뒤로");
    EXPECT_EQ(c.r.colour(), red);
    bool saw_shadow = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgba p = c.at(x, y);
            if (is(p, kGround)) continue;
            EXPECT_EQ(p.g, 0) << x << "," << y;
            EXPECT_EQ(p.b, 0) << x << "," << y;
            saw_shadow |= is(p, multiply_colour(red, kShadowColour));
        }
    EXPECT_TRUE(saw_shadow);

    Canvas half(64, 24);
    half.use(kLanguageKorean);
    half.r.set_alpha(0.5);
    draw_text_shadowed(half.game, half.r, 4, 4, "뒤로");
    EXPECT_EQ(half.r.alpha(), 0.5);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            EXPECT_LT(half.at(x, y).r, 140) << x << "," << y;  // nothing reaches full white
}

TEST(ShadowedLine, ShadesFromLeftToRightOverItsShadow) {
    Canvas c(40, 10);
    c.use(kLanguageEnglish);
    const bool had_sprite = c.game.sprites.find("sprLine8") != nullptr;
    draw_line_horizontal_shadowed(c.game, c.r, 4, 3, 20);
    draw_line_horizontal_shadowed(c.game, c.r, 4, 7, 8);
    c.keep("shadowed-line");
    const Colour dark = multiply_colour(kWhite, kShadeDark);
    const Colour shadow = multiply_colour(kWhite, kShadowColour);
    // Row 3 holds the line over x 4..23, nothing else.
    EXPECT_TRUE(is(c.at(3, 3), kGround));
    EXPECT_TRUE(is(c.at(24, 3), kGround));
    EXPECT_TRUE(is(c.at(4, 3), kWhite));
    int last = 256;
    for (int x = 4; x < 24; ++x) {
        const Rgba p = c.at(x, 3);
        EXPECT_LE(p.r, last) << x;
        EXPECT_GE(p.r, dark.r - 1) << x;
        last = p.r;
    }
    EXPECT_LE(c.at(23, 3).r, dark.r + 10);
    // Row 4: the shadow, one pixel right, over x 5..24.
    EXPECT_TRUE(is(c.at(4, 4), kGround));
    for (int x = 5; x < 25; ++x)
        EXPECT_TRUE(is(c.at(x, 4), shadow)) << x;
    EXPECT_TRUE(is(c.at(25, 4), kGround));
    // Only one line: rows 2 and 5 untouched.
    for (int x = 0; x < 40; ++x) {
        EXPECT_TRUE(is(c.at(x, 2), kGround)) << x;
        EXPECT_TRUE(is(c.at(x, 5), kGround)) << x;
    }
    // A line image missing from the sprites is reported once, not per line.
    int reports = 0;
    for (const std::string& l : c.game.debug_log)
        reports += l.find("sprLine8") != std::string::npos;
    EXPECT_EQ(reports, had_sprite ? 0 : 1);
}

}  // namespace
}  // namespace zk
