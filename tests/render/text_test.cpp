// Fonts: proportional glyphs from a strip, glyph-by-glyph fonts, measuring
// against what is drawn, alignment, missing characters and bad UTF-8.
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/utf8.h"
#include "test_util.h"

namespace zk {
namespace {

constexpr Rgba kClear{0, 0, 0, 0};

// A strip of 5 x 6 frames for " IAV.": I is one column, A three, V five, the
// dot one column on the bottom row only. I, A and V reach both the top and
// the bottom row, so a drawn line touches the whole line height.
Sprite strip_font_sprite() {
    const char* rows[6] = {
        // ' '    'I'     'A'     'V'     '.'
        "     "
        "  #  "
        " ### "
        "#   #"
        "     ",
        "     "
        "  #  "
        " # # "
        "#   #"
        "     ",
        "     "
        "  #  "
        " ### "
        " # # "
        "     ",
        "     "
        "  #  "
        " # # "
        " # # "
        "     ",
        "     "
        "  #  "
        " # # "
        "  #  "
        "     ",
        "     "
        "  #  "
        " # # "
        "  #  "
        "  #  ",
    };
    std::vector<Image> frames(5, Image(5, 6));
    for (int f = 0; f < 5; ++f)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
                if (rows[y][f * 5 + x] == '#') {
                    uint8_t* p = frames[size_t(f)].at(x, y);
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
    return test::sprite_of(std::move(frames));
}

TEST(Font, StripGlyphsAdvanceByTheirOpaqueColumns) {
    Sprite spr = strip_font_sprite();
    Font font = Font::from_sprite(spr, " IAV.", 2);
    EXPECT_EQ(font.line_height(), 6);
    EXPECT_EQ(font.find(U'I')->advance, 1);
    EXPECT_EQ(font.find(U'A')->advance, 3);
    EXPECT_EQ(font.find(U'V')->advance, 5);
    EXPECT_EQ(font.find(U'.')->advance, 1);
    EXPECT_EQ(font.find(U' ')->advance, 2);
    EXPECT_EQ(font.line_width("IA V."), 1 + 3 + 2 + 5 + 1);
    EXPECT_FALSE(font.has(U'a'));
}

struct AlignCase {
    HAlign h;
    VAlign v;
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, MeasuredBoxIsExactlyWhatIsDrawn) {
    Sprite spr = strip_font_sprite();
    Font font = Font::from_sprite(spr, " IAV.", 2);
    for (const char* text : {"AVIA", "IA V\nV", "A\nIVVA\nI", "VVV"}) {
        for (double x : {40.0, 40.5, 41.25}) {
            Surface target(96, 64);
            Renderer r(&target);
            r.set_font(&font);
            r.set_halign(GetParam().h);
            r.set_valign(GetParam().v);
            r.draw_text(x, 30, text);
            PixelRect drawn = test::changed_box(target, kClear);
            EXPECT_EQ(drawn, r.text_bounds(x, 30, text)) << text << " at x " << x;
            EXPECT_EQ(drawn.w, r.string_width(text)) << text;
            EXPECT_EQ(drawn.h, r.string_height(text)) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, TextAlignment,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top},
                                           AlignCase{HAlign::Centre, VAlign::Top},
                                           AlignCase{HAlign::Right, VAlign::Top},
                                           AlignCase{HAlign::Left, VAlign::Middle},
                                           AlignCase{HAlign::Centre, VAlign::Middle},
                                           AlignCase{HAlign::Right, VAlign::Bottom},
                                           AlignCase{HAlign::Centre, VAlign::Bottom}));

TEST(Font, AlignmentPlacesEachLineByItsOwnWidth) {
    Sprite spr = strip_font_sprite();
    Font font = Font::from_sprite(spr, " IAV.", 2);
    Surface target(64, 32);
    Renderer r(&target);
    r.set_font(&font);
    r.set_halign(HAlign::Right);
    r.set_valign(VAlign::Bottom);
    r.draw_text(30, 20, "V\nI", 8);  // separation 8 px
    // Block height (2 - 1) * 8 + 6 = 14: the V line's top at 6, the I line at 14.
    EXPECT_EQ(target.get_pixel(25, 6).a, 255);   // V's top-left, right edge at 30
    EXPECT_EQ(target.get_pixel(29, 14).a, 255);  // I, one column, ends at 30
    EXPECT_EQ(target.get_pixel(30, 14).a, 0);
    EXPECT_EQ(r.string_height("V\nI", 8), 14);
}

TEST(Font, MissingCharactersAreSkippedAndCounted) {
    Sprite spr = strip_font_sprite();
    Font font = Font::from_sprite(spr, " IAV.", 2);
    EXPECT_EQ(font.count_missing("IAxV\n\xEC\x95\x88"), 2);  // 'x' and a Hangul syllable
    Surface target(64, 16), reference(64, 16);
    Renderer r(&target), ref(&reference);
    r.set_font(&font);
    ref.set_font(&font);
    r.draw_text(2, 2, "IAxV");
    ref.draw_text(2, 2, "IAV");
    EXPECT_EQ(image_hash(target.image()), image_hash(reference.image()));
    EXPECT_EQ(font.skipped(), 1u);
    font.reset_skipped();
    EXPECT_EQ(font.skipped(), 0u);
}

TEST(Font, GlyphFontsUseOffsetsAndAdvances) {
    // An atlas-style font: glyphs placed by offsets, wider than they advance.
    Font font;
    font.set_line_height(12);
    font.add_glyph(U'\uAC00', test::solid_image(10, 10, {255, 255, 255, 255}), 11, 1, 2);
    font.add_glyph(U'\u3042', test::solid_image(8, 9, {255, 255, 255, 255}), 9, 0, 1);
    Surface target(64, 32);
    Renderer r(&target);
    r.set_font(&font);
    const char* text = "\xEA\xB0\x80\xE3\x81\x82";  // U+AC00 U+3042
    r.draw_text(5, 3, text);
    EXPECT_EQ(test::changed_box(target, kClear), r.text_bounds(5, 3, text));
    // U+AC00 covers x 6..15, y 5..14; U+3042 (pen 11) covers x 16..23, y 4..12.
    EXPECT_EQ(r.text_bounds(5, 3, text), (PixelRect{6, 4, 18, 11}));
    EXPECT_EQ(r.string_width(text), 20);
    EXPECT_EQ(r.string_height(text), 12);
}

TEST(Font, ColourAndShadeFollowTheDrawState) {
    Sprite spr = strip_font_sprite();
    Font font = Font::from_sprite(spr, " IAV.", 2);
    Surface target(32, 16);
    Renderer r(&target);
    r.set_font(&font);
    r.set_colour(Colour(255, 255, 0));
    r.draw_text(0, 0, "I");
    EXPECT_EQ(target.get_pixel(0, 0), (Rgba{255, 255, 0, 255}));
    // A top-to-bottom shade (the shadowed text of the Korean and Japanese
    // fonts): the top row takes the top colour, the bottom row the bottom one.
    CornerColours shade{{kWhite, kWhite, Colour(100, 100, 100), Colour(100, 100, 100)}};
    r.draw_text_colour(10, 0, "I", shade, 1);
    EXPECT_EQ(target.get_pixel(10, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(target.get_pixel(10, 5), (Rgba{100, 100, 100, 255}));
    // Turned text: "I" turned a quarter becomes a horizontal bar.
    target.clear_rgba(kClear);
    r.set_colour(kWhite);
    r.draw_text_transformed(10, 10, "I", 1, 1, 90);
    EXPECT_EQ(test::changed_box(target, kClear), (PixelRect{10, 9, 6, 1}));
}

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    struct Case {
        const char* name;
        std::string in;
        std::u32string want;
    } cases[] = {
        {"ascii", "Hi", U"Hi"},
        {"two, three and four bytes", "\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80",
         U"\u00E9\uAC00\U0001F600"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut off at the end", "ok\xE3\x81", U"ok\uFFFD"},
        {"cut off before ascii",
         "\xE3\x81"
         "A",
         U"\uFFFDA"},
        {"bad lead bytes", "\xFE\xFF", U"\uFFFD\uFFFD"},
        {"nul kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8_decode(c.in), c.want) << c.name;
    std::string out;
    for (char32_t cp : std::u32string(U"\u00E9\uAC00\U0001F600x"))
        utf8_append(out, cp);
    EXPECT_EQ(utf8_decode(out), U"\u00E9\uAC00\U0001F600x");
}

TEST(Utf8, DrawingAnyBytesNeverCrashes) {
    Sprite spr = strip_font_sprite();
    Font font = Font::from_sprite(spr, " IAV.", 2);
    Surface target(16, 16);
    Renderer r(&target);
    r.set_font(&font);
    r.set_halign(HAlign::Centre);
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(char(i));
    r.draw_text(8, 8, bytes);
    r.draw_text_transformed(8, 8, bytes, 2, 2, 33);
    EXPECT_GT(font.skipped(), 0u);
    EXPECT_GE(r.string_width(bytes), 0);
}

}  // namespace
}  // namespace zk
