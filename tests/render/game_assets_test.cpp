// The game's own sprite folder through the loader, and the small font built
// from its strip: what the art module commits must load without a report.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_bank.h"
#include "test_util.h"

namespace zk {
namespace {

std::string sprite_dir() {
    return std::string(ZK_SOURCE_DIR) + "/assets/sprites";
}

TEST(GameSprites, EveryFileLoadsWithoutAProblem) {
    SpriteBank bank;
    int loaded = bank.load_folder(sprite_dir());
    for (const std::string& p : bank.problems())
        ADD_FAILURE() << p;
    EXPECT_EQ(size_t(loaded), bank.size());
    for (const std::string& name : bank.names()) {
        const Sprite* s = bank.find(name);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->frame_count(), 0) << name;
        EXPECT_TRUE(s->has_box()) << name;
        EXPECT_LT(s->bbox_right, s->width) << name;
        EXPECT_LT(s->bbox_bottom, s->height) << name;
    }
}

TEST(GameSprites, TheSmallFontMeasuresWhatItDraws) {
    SpriteBank bank;
    bank.load_folder(sprite_dir());
    const Sprite* strip = bank.find("sprFontSmall");
    if (!strip) GTEST_SKIP() << "no sprFontSmall yet";
    std::string chars;
    for (int c = 32; c <= 95; ++c)
        chars.push_back(char(c));
    for (int c = 'a'; c <= 'z'; ++c)
        chars.push_back(char(c));
    Font font = Font::from_sprite(*strip, chars, 3);
    EXPECT_EQ(font.glyph_count(), 90u);
    EXPECT_FALSE(font.has(U'`'));
    EXPECT_FALSE(font.has(U'{'));
    const std::string text = "Floor 13F - Press Z!";
    EXPECT_EQ(font.count_missing(text), 0);
    Surface target(200, 40);
    Renderer r(&target);
    r.set_font(&font);
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.draw_text(100, 20, text);
    PixelRect drawn = test::changed_box(target, {0, 0, 0, 0});
    PixelRect bounds = r.text_bounds(100, 20, text);
    // Every drawn pixel lies in the measured box, and the glyphs reach its
    // left and right edges (a strip glyph is cut to its opaque columns).
    EXPECT_EQ(drawn.x, bounds.x);
    EXPECT_EQ(drawn.w, bounds.w);
    EXPECT_EQ(drawn.w, r.string_width(text));
    EXPECT_GE(drawn.y, bounds.y);
    EXPECT_LE(drawn.y + drawn.h, bounds.y + bounds.h);
}

}  // namespace
}  // namespace zk
