// Glyph records from the atlas index and from a sprite strip, and the
// measurements the width checks rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localisation/font_atlas.h"
#include "core/localisation/language_data.h"
#include "core/localisation/utf8.h"
#include "state/globals.h"

namespace zk {
namespace {

// Puts each report on its own line, so one find can search them all whatever their order, and a
// failed check can print the whole list.
std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors)
        s += e + "\n";
    return s;
}

// A 4 x 2 atlas whose pixels tell where a crop came from: red = x, green = y.
Image coordinate_atlas() {
    // Each pixel takes four bytes in the order red, green, blue, alpha. Alpha is 255 throughout,
    // so the crops differ only in their coordinates.
    Image img(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 0, p[3] = 255;
        }
    return img;
}

TEST(FontAtlasIndex, GlyphLinesBecomeRecords) {
    FontAtlas font;
    font.name = "fntTest";
    std::vector<std::string> errors;
    // The numbers after the code point are x, y, width, height, advance, x offset and y offset.
    // U+AC00 spans x 1 to 3, and 1 + 3 = 4 just reaches the atlas edge, which is allowed. It
    // stands before the space so that the sorting check means something, and the last line ends in
    // a carriage return that must not spoil its final number.
    ASSERT_TRUE(
        parse_font_atlas("# comment\n"
                         "atlas = fntTest.png\n"
                         "line_height = 12\n"
                         "ascent = 10\n"
                         "glyphs = 2\n"
                         "U+AC00 1 0 3 2 12 1 -1\n"
                         "U+0020 0 0 0 0 6 0 0\r\n",
                         coordinate_atlas(), font, errors))
        << joined(errors);
    EXPECT_EQ(font.line_height, 12);
    EXPECT_EQ(font.ascent, 10);
    ASSERT_EQ(font.glyphs.size(), 2u);
    EXPECT_EQ(font.glyphs[0].codepoint, U' ');  // sorted by code point
    const GlyphRecord* ga = font.find(U'가');
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->advance, 12);
    EXPECT_EQ(ga->x_offset, 1);
    EXPECT_EQ(ga->y_offset, -1);
    // The size is asserted before any pixel is read, because at(2, 1) would lie outside a smaller
    // crop.
    ASSERT_EQ(ga->image.w, 3);
    ASSERT_EQ(ga->image.h, 2);
    EXPECT_EQ(ga->image.at(0, 0)[0], 1);  // taken from x = 1 ...
    // Pixel (2, 1) of the crop is atlas pixel (1 + 2, 0 + 1) = (3, 1), so red is 3 and green is 1.
    EXPECT_EQ(ga->image.at(2, 1)[0], 3);
    EXPECT_EQ(ga->image.at(2, 1)[1], 1);  // ... and y = 1
    // A glyph of zero size is still a record with its own advance. Being blank is different from
    // being absent, for which find gives null.
    EXPECT_TRUE(font.find(U' ')->image.empty());
    EXPECT_EQ(font.find(U'A'), nullptr);
}

TEST(FontAtlasIndex, BadLinesAreReportedAndSkipped) {
    // The atlas is 4 x 2, so x 3 with width 2 ends at 5 and y 1 with height 2 ends at 3, each one
    // pixel too far. The offset 1025 is the first value beyond the limit of 1024.
    struct Case {
        const char* line;
        const char* reported;
    } cases[] = {
        {"U+0041 3 0 2 2 6 0 0", "outside the atlas"},
        {"U+0041 0 1 1 2 6 0 0", "outside the atlas"},
        {"U+0041 -1 0 1 1 6 0 0", "outside the atlas"},
        {"U+0041 0 0 1 1 6 0", "expected 'U+code"},
        {"U+ZZ 0 0 1 1 6 0 0", "expected 'U+code"},
        {"U+110000 0 0 1 1 6 0 0", "expected 'U+code"},
        {"line_height = tall", "whole number"},
        {"colour = 3", "unknown key"},
        {"just words", "expected 'key = value'"},
        // The glyph-atlas fuzzer's first find: x + w overflowed an int.
        {"U+0041 2147483647 0 2147483647 1 6 0 0", "outside the atlas"},
        {"U+0041 0 2147483647 1 2147483647 6 0 0", "outside the atlas"},
        // Metrics so large that laying out text overflowed the pen.
        {"U+0041 0 0 1 1 2147483647 0 0", "within 1024 px"},
        {"U+0041 0 0 1 1 6 -2147483648 0", "within 1024 px"},
        {"U+0041 0 0 1 1 6 0 1025", "within 1024 px"},
        {"line_height = 2147483647", "from 0 to 1024"},
        {"ascent = -1", "from 0 to 1024"},
    };
    for (const Case& c : cases) {
        // A new font and error list for each case, so no record or message from an earlier line
        // can satisfy the checks.
        FontAtlas font;
        font.name = "fntTest";
        std::vector<std::string> errors;
        const std::string text = std::string("line_height = 12\nascent = 10\n") + c.line + "\n";
        EXPECT_FALSE(parse_font_atlas(text, coordinate_atlas(), font, errors)) << c.line;
        EXPECT_NE(joined(errors).find(c.reported), std::string::npos) << c.line << "\n"
                                                                      << joined(errors);
        EXPECT_NE(joined(errors).find("fntTest.glyphs line 3"), std::string::npos)
            << joined(errors);
        EXPECT_EQ(font.find(U'A'), nullptr) << c.line;
    }
}

TEST(FontAtlasIndex, CountMismatchMissingHeaderAndDuplicates) {
    FontAtlas font;
    font.name = "fntTest";
    std::vector<std::string> errors;
    // One call must report all four problems, so parsing goes on after an error. The count
    // compares glyph lines read, not records kept: the repeated U+0041 makes it 2 although one
    // record remains.
    EXPECT_FALSE(parse_font_atlas("glyphs = 3\nU+0041 0 0 1 1 5 0 0\nU+0041 1 0 1 1 6 0 0\n",
                                  coordinate_atlas(), font, errors));
    const std::string all = joined(errors);
    EXPECT_NE(all.find("no line_height"), std::string::npos) << all;
    EXPECT_NE(all.find("no ascent"), std::string::npos) << all;
    EXPECT_NE(all.find("says 3 glyphs, holds 2"), std::string::npos) << all;
    EXPECT_NE(all.find("U+0041 is given twice"), std::string::npos) << all;
    ASSERT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.glyphs[0].advance, 5);  // the first one stays
}

TEST(FontAtlasFiles, MissingFilesAreReported) {
    FontAtlas font;
    std::vector<std::string> errors;
    EXPECT_FALSE(
        load_font_atlas(std::string(ZK_SOURCE_DIR) + "/assets/fonts", "fntNothing", font, errors));
    EXPECT_NE(joined(errors).find("fntNothing.glyphs: cannot be read"), std::string::npos);
    EXPECT_TRUE(font.glyphs.empty());
}

// A strip of three 4-px frames: "a" ink in columns 1-2, "b" an empty frame,
// "c" ink in columns 0 and 3 (a gap inside counts: the span is measured).
Image three_frame_strip() {
    // 12 px over three frames gives 4 px each, so the frames start at x 0, 4 and 8.
    Image img(12, 2);
    // Only alpha is set, since opacity alone decides which columns belong to a glyph.
    auto ink = [&](int x, int y) { img.at(x, y)[3] = 255; };
    // The two pixels of "a" lie in different rows, so its span of 2 comes out only when every row
    // is looked at.
    ink(1, 0), ink(2, 1);
    ink(8, 1), ink(11, 0);
    return img;
}

TEST(SpriteStripFont, GlyphsAreTheirFramesOpaqueColumns) {
    FontAtlas font;
    std::vector<std::string> errors;
    // The first 3 is the number of frames, the second the advance given to a blank frame.
    ASSERT_TRUE(font_from_sprite_strip(three_frame_strip(), 3, U"abc", 3, font, errors))
        << joined(errors);
    EXPECT_EQ(font.line_height, 2);
    EXPECT_EQ(font.find(U'a')->advance, 2);
    EXPECT_EQ(font.find(U'a')->image.w, 2);
    EXPECT_EQ(font.find(U'a')->image.at(0, 0)[3], 255);  // column 1 of its frame
    EXPECT_EQ(font.find(U'b')->advance, 3);              // blank: the given advance
    EXPECT_TRUE(font.find(U'b')->image.empty());
    EXPECT_EQ(font.find(U'c')->advance, 4);
    // 2 for "a", 3 for the blank "b" and 4 for "c" add up to 9.
    EXPECT_EQ(text_width(font, "abc"), 9);
    // The width is that of the widest line: "c" is 4 and "aa" is 2 + 2 = 4, where a sum over both
    // lines would give 8.
    EXPECT_EQ(text_width(font, "c\naa"), 4);
}

TEST(SpriteStripFont, FrameCountMustSplitTheStrip) {
    FontAtlas font;
    std::vector<std::string> errors;
    // 12 px cannot be cut into 5 equal frames, so no glyph is made at all.
    EXPECT_FALSE(font_from_sprite_strip(three_frame_strip(), 5, U"abcde", 3, font, errors));
    EXPECT_TRUE(font.glyphs.empty());
    errors.clear();
    // Here the strip divides evenly but has a frame too many. The call fails, yet the two
    // characters that have a frame are still added.
    EXPECT_FALSE(font_from_sprite_strip(three_frame_strip(), 3, U"ab", 3, font, errors));
    EXPECT_NE(joined(errors).find("3 frames for 2 characters"), std::string::npos);
    EXPECT_EQ(font.glyphs.size(), 2u);
}

TEST(SmallFontCharacters, SpaceToUnderscoreThenLowercase) {
    const std::u32string_view s = small_font_characters();
    // Space is U+0020 and underscore U+005F, so underscore has index 0x5F - 0x20 = 63. The
    // backtick, U+0060, is left out, which puts "a" at 64, and 64 + 26 letters make 90.
    ASSERT_EQ(s.size(), 90u);
    EXPECT_EQ(s.front(), U' ');
    EXPECT_EQ(s[63], U'_');
    EXPECT_EQ(s[64], U'a');
    EXPECT_EQ(s.back(), U'z');
    EXPECT_EQ(s.find(U'`'), std::u32string_view::npos);
    // The strip's frame order is the game's character string.
    EXPECT_EQ(std::string(s.begin(), s.end()), std::string(kFontSmallIncludes));
}

TEST(TextMeasure, LinesAndMissingCharacters) {
    FontAtlas font;
    std::vector<std::string> errors;
    ASSERT_TRUE(font_from_sprite_strip(three_frame_strip(), 3, U"abc", 3, font, errors));
    EXPECT_EQ(text_line_count(""), 1);
    // The count is the line breaks plus one, so a trailing break opens a further, empty line and
    // an empty text still has one.
    EXPECT_EQ(text_line_count("a\nb\n"), 3);
    EXPECT_EQ(text_height(font, "a\nb"), 4);
    EXPECT_EQ(text_width(font, ""), 0);
    EXPECT_EQ(text_width(font, "a?a"), 4);  // what the font lacks takes no room
    // Each missing character is listed once, in order of first appearance. Line breaks are not
    // counted as missing, nor is "b", which has a record but no picture.
    EXPECT_EQ(missing_characters(font, "a?\nb가?"), U"?가");
}

TEST(Utf8, DecodesAndRefusesIllFormedBytes) {
    std::u32string out;
    // One character of each encoded length, from one byte to four.
    EXPECT_TRUE(utf8_decode_strict("A\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, U"A\u00E9\uAC00\U0001F600");

    // The offset names the first byte of the faulty sequence, not the place where decoding gave
    // up: the cut-off case gives 1, where its lead byte stands, not 3.
    struct Case {
        const char* bytes;
        size_t bad_at;
    } bad[] = {
        {"ab\x80", 2},                // a lone continuation byte
        {"\xC0\xAF", 0},              // overlong "/"
        {"\xE0\x80\xAF", 0},          // overlong, three bytes
        {"\xED\xA0\x80", 0},          // a surrogate
        {"\xF4\x90\x80\x80", 0},      // past U+10FFFF
        {"x\xE3\x81", 1},             // cut off
        {"\xF8\x88\x80\x80\x80", 0},  // five-byte form
    };
    for (const Case& c : bad) {
        // No input is anywhere near 99 bytes long, so a call that fails without setting the offset
        // shows up.
        size_t at = 99;
        EXPECT_FALSE(utf8_decode_strict(c.bytes, out, &at)) << c.bytes;
        EXPECT_EQ(at, c.bad_at) << c.bytes;
    }
}

TEST(Robustness, ScrambledInputIsReportedNeverFatal) {
    // Byte soup built from the pieces the formats are made of, so the parsers
    // get deep enough to meet the odd cases (a fixed seed keeps it repeatable).
    const std::vector<std::string> pieces = {
        "text_sign[",  "]",      " = ",       "\n",
        "|",           "#",      "U+",        "AC00",
        " 0",          " 3",     " -1",       "=",
        "line_height", "glyphs", "text_back", "font_offset_y",
        "\xEA\xB0",    "\x80",   "\\",        "99999999999",
        "[2",          "\r",     " ",         "text_cutscene[4]"};
    uint32_t state = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every platform. The
        // low bits of such a generator repeat quickly, hence the shift before the remainders are
        // taken.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const Image atlas(8, 8);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        // Between 0 and 39 pieces, so empty input can occur too.
        const int n = int(next() % 40);
        for (int k = 0; k < n; ++k)
            text += pieces[next() % pieces.size()];
        LanguageData data;
        std::vector<std::string> errors;
        // The results of both parsers are ignored, as a random text may be right or wrong. What
        // counts is that they return and leave data within bounds: a full array here, and crops no
        // wider than the 8 px atlas below.
        parse_language_table(text, data, errors);
        EXPECT_EQ(data.array("text_sign").size(), 40u);
        FontAtlas font;
        errors.clear();
        parse_font_atlas(text, atlas, font, errors);
        for (const GlyphRecord& g : font.glyphs)
            EXPECT_LE(g.image.w, 8);
    }
}

}  // namespace
}  // namespace zk
