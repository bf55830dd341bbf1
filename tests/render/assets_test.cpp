/*
 * Checks the path of a picture from bytes to sprite: a PNG decodes to an Image, a text note parses
 * to a SpriteMeta, sprite_from_strip joins the two into a Sprite, and SpriteBank does the same for
 * a folder and hands sprites out by name. Bad input is expected to come back as a null result or
 * as text in a problem list, while usable data beside it survives. Tests that need files write
 * them beneath ZK_BINARY_DIR, and the bank tests share a fixture that gives each one a fresh
 * folder.
 */
#include <unistd.h>

// PNG in and out, sprite notes, strips cut into frames and the sprite bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/png.h"
#include "engine/render/sprite_bank.h"
#include "engine/render/surface.h"
#include "test_util.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Compares the whole pixel array, so an encoder or decoder that premultiplied by alpha would fail:
// colour is lost at alpha 0 and rounded at alpha 77.
TEST(Png, RoundTripKeepsEveryByteIncludingStraightAlpha) {
    Image img = test::coded_image(13, 7);
    img.at(3, 2)[3] = 0;  // colour under zero alpha must survive too
    img.at(4, 2)[3] = 77;
    std::vector<uint8_t> bytes = encode_png(img);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto back = decode_png(bytes, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->w, 13);
    EXPECT_EQ(back->h, 7);
    EXPECT_EQ(back->rgba, img.rgba);
}

// The folder is not cleared between runs, so coded.png is simply overwritten, and nothing may ever
// write absent.png there.
TEST(Png, FileHelpersRoundTrip) {
    fs::path dir = fs::path(ZK_BINARY_DIR) / "render_test_png";
    fs::create_directories(dir);
    Image img = test::coded_image(5, 5);
    std::string path = (dir / "coded.png").string();
    ASSERT_TRUE(write_png_file(path, img));
    auto back = read_png_file(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(image_hash(*back), image_hash(img));
    std::string error;
    EXPECT_FALSE(read_png_file((dir / "absent.png").string(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(Png, BadBytesAreRefusedWithAReason) {
    std::vector<uint8_t> good = encode_png(test::coded_image(8, 8));
    struct Case {
        // Printed with a failed expectation, since the loop below would otherwise not show which
        // row broke.
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decode_png(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // A header claiming a picture of 100000 x 100000 px is refused before
    // anything that size is allocated. (The header's CRC is left wrong on
    // purpose: either check must refuse it.)
    std::vector<uint8_t> huge = good;
    // A PNG has 8 signature bytes, then a 4-byte length and a 4-byte type, so the header's width
    // starts at byte 16 and its height at byte 20, both big-endian. 0x000186A0 is 65536 + 134 *
    // 256 + 160 = 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0x86, huge[23] = 0xA0;
    EXPECT_FALSE(decode_png(huge));
    // Every flipped byte of a valid file either decodes or is refused.
    for (size_t i = 0; i < good.size(); ++i) {
        // A fresh copy each round keeps the damage to one byte, and XOR with a nonzero value
        // always changes that byte. The result is ignored because either outcome is allowed; the
        // decoder only has to return.
        std::vector<uint8_t> bad = good;
        bad[i] ^= 0x5A;
        (void)decode_png(bad);
    }
}

// Empty notes are valid, not a problem. With has_bbox false, sprite_from_strip works out the box
// from the pixels instead.
TEST(SpriteMeta, DefaultsWhenEmpty) {
    SpriteMeta m = parse_sprite_meta("");
    EXPECT_EQ(m.frames, 1);
    EXPECT_EQ(m.xorigin, 0);
    EXPECT_EQ(m.yorigin, 0);
    EXPECT_FALSE(m.has_bbox);
    EXPECT_TRUE(m.problems.empty());
}

// The literals join into one text whose comment and blank lines count too, which is why the first
// bad line is number 6. A rejected line must leave the value read earlier in place, and the \r
// before a newline must not spoil a number.
TEST(SpriteMeta, ReadsKeysAndCommentsAndReportsBadLinesByNumber) {
    SpriteMeta m = parse_sprite_meta(
        "# the hero's idle pose\n"
        "frames = 4\r\n"
        "origin = 10 30   # feet at y\n"
        "\n"
        "bbox = 3 2 16 29\n"
        "fps = 12\n"        // line 6: unknown key
        "origin = 1\n"      // line 7: wrong count, keeps 10 30
        "frames = 0\n"      // line 8: not at least 1, keeps 4
        "bbox = 5 5 4 9\n"  // line 9: right < left
        "just words\n"      // line 10
        "frames = 2x\n");   // line 11
    EXPECT_EQ(m.frames, 4);
    EXPECT_EQ(m.xorigin, 10);
    EXPECT_EQ(m.yorigin, 30);
    EXPECT_TRUE(m.has_bbox);
    EXPECT_EQ(m.bbox_left, 3);
    EXPECT_EQ(m.bbox_top, 2);
    EXPECT_EQ(m.bbox_right, 16);
    EXPECT_EQ(m.bbox_bottom, 29);
    // Has to be an ASSERT, because the loop below indexes six entries.
    ASSERT_EQ(m.problems.size(), 6u);
    const char* lines[] = {"line 6:", "line 7:", "line 8:", "line 9:", "line 10:", "line 11:"};
    // rfind with position 0 matches only at the start, so it works as a "starts with" test.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(m.problems[i].rfind(lines[i], 0), 0u) << m.problems[i];
    EXPECT_NE(m.problems[0].find("fps"), std::string::npos);
    // Explicit signs are accepted, and an origin may lie outside the frame.
    EXPECT_EQ(parse_sprite_meta("origin = -3 +4").xorigin, -3);
}

TEST(SpriteMeta, ArbitraryBytesNeverBreakTheParser) {
    // A cheap stand-in for the fuzzer: random text built from the characters
    // the format cares about, and every result stays sane.
    uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wraparound. It returns the top 8
    // bits, 0 to 255, since the low bits of such a generator repeat quickly. The fixed seed gives
    // the same texts on every run, so a failure can be repeated.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    const char alphabet[] = "frames origin bbox = # -+0123456789x\n\r\t\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Lengths run from 0 to 79, so empty text can come up as well.
        int len = int(next() % 80);
        // The index leaves out the literal's terminating zero byte.
        for (int i = 0; i < len; ++i)
            text.push_back(alphabet[next() % (sizeof alphabet - 1)]);
        SpriteMeta m = parse_sprite_meta(text);
        EXPECT_GE(m.frames, 1);
        if (m.has_bbox) {
            EXPECT_GE(m.bbox_right, m.bbox_left);
            EXPECT_GE(m.bbox_bottom, m.bbox_top);
        }
        // Whatever the notes say, a 7 x 3 strip must still give a sprite, with a null problem list
        // accepted. Box edges are inclusive, hence strictly less than width and height.
        auto spr = sprite_from_strip("sprFuzz", Image(7, 3), m, nullptr);
        ASSERT_TRUE(spr);
        EXPECT_GE(spr->bbox_left, 0);
        EXPECT_LT(spr->bbox_right, spr->width);
        EXPECT_LT(spr->bbox_bottom, spr->height);
    }
}

TEST(SpriteStrip, CutsFramesAndFindsTheTightBoxOverAllFrames) {
    // 3 frames of 4 x 4; frame 0 has a pixel at (1, 2), frame 2 at (3, 0).
    Image strip(12, 4);
    strip.at(1, 2)[3] = 255;
    // Frame 2 starts at column 2 * 4 = 8. Its alpha of only 10 must still count as part of the
    // picture.
    strip.at(8 + 3, 0)[3] = 10;
    SpriteMeta meta;
    meta.frames = 3;
    std::vector<std::string> problems;
    auto spr = sprite_from_strip("sprTest", strip, meta, &problems);
    ASSERT_TRUE(spr);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(spr->frame_count(), 3);
    EXPECT_EQ(spr->width, 4);
    EXPECT_EQ(spr->frames[2].at(3, 0)[3], 10);
    // The box is the union over the frames: left min(1, 3), top min(2, 0), right max(1, 3), bottom
    // max(2, 0), with right and bottom inclusive.
    EXPECT_EQ(spr->bbox_left, 1);
    EXPECT_EQ(spr->bbox_top, 0);
    EXPECT_EQ(spr->bbox_right, 3);
    EXPECT_EQ(spr->bbox_bottom, 2);

    // Fully transparent: the whole frame.
    auto blank = sprite_from_strip("sprBlank", Image(6, 5), SpriteMeta{}, nullptr);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->bbox_right, 5);
    EXPECT_EQ(blank->bbox_bottom, 4);
}

TEST(SpriteStrip, BadGeometryIsReportedAndRecovered) {
    SpriteMeta meta;
    meta.frames = 3;
    meta.has_bbox = true;
    // With frames 3 px wide, the box from -2 to 40 has to shrink to columns 0 to 2, which is
    // reported once although both sides are out.
    meta.bbox_left = -2, meta.bbox_top = 0, meta.bbox_right = 40, meta.bbox_bottom = 2;
    std::vector<std::string> problems;
    auto spr = sprite_from_strip("sprOdd", Image(10, 4), meta, &problems);
    ASSERT_TRUE(spr);
    EXPECT_EQ(spr->width, 3);  // 10 / 3, one column dropped
    EXPECT_EQ(spr->bbox_left, 0);
    EXPECT_EQ(spr->bbox_right, 2);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("not a multiple"), std::string::npos);
    EXPECT_NE(problems[1].find("clamped"), std::string::npos);
    // An image without pixels cannot be recovered, so the result is null rather than a repaired
    // sprite.
    EXPECT_FALSE(sprite_from_strip("sprEmpty", Image(), SpriteMeta{}, &problems));
}

class SpriteBankFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // CTest runs each case in its own process, side by side.
        dir_ = fs::path(ZK_BINARY_DIR) /
               ("render_test_sprites_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Clears anything left by an earlier run that ended before TearDown and had the same
        // process id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the bank reads them. Binary mode keeps line endings as given.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(SpriteBankFolder, LoadsByNameWithNotesAndReportsBrokenFiles) {
    Image strip(8, 3);
    strip.at(5, 1)[3] = 255;
    ASSERT_TRUE(write_png_file((dir_ / "sprCore.png").string(), strip));
    write("sprCore.sprite", "frames = 2\norigin = 2 1\n");
    ASSERT_TRUE(write_png_file((dir_ / "sprPlain.png").string(), Image(3, 3)));
    write("sprBroken.png", "this is not a picture");
    write("README.md", "not a sprite");

    SpriteBank bank;
    // Counts only the sprites that loaded: the broken PNG becomes a problem, while README.md is
    // neither counted nor reported.
    EXPECT_EQ(bank.load_folder(dir_.string()), 2);
    EXPECT_EQ(bank.names(), (std::vector<std::string>{"sprCore", "sprPlain"}));
    const Sprite* core = bank.find("sprCore");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->frame_count(), 2);
    EXPECT_EQ(core->xorigin, 2);
    EXPECT_EQ(core->bbox_left, 1);  // (5, 1) is in frame 1 at x 1
    ASSERT_EQ(bank.problems().size(), 1u);
    EXPECT_EQ(bank.problems()[0].rfind("sprBroken:", 0), 0u) << bank.problems()[0];

    // A missing name draws the checker, reported once.
    const Sprite& missing = bank.get("sprCoer");
    // Compares addresses: an unknown name returns the shared fallback itself, not a copy.
    EXPECT_EQ(&missing, &bank.fallback());
    EXPECT_EQ(missing.frames[0].at(0, 0)[0], 255);
    EXPECT_EQ(missing.frames[0].at(4, 0)[0], 0);
    bank.get("sprCoer");
    // One problem for sprBroken and one for sprCoer, despite two requests for the latter.
    EXPECT_EQ(bank.problems().size(), 2u);
    EXPECT_EQ(&bank.get("sprCore"), core);

    // Reloading keeps handed-out pointers valid.
    EXPECT_EQ(bank.load_folder(dir_.string()), 2);
    // The same address after a reload means the bank must keep the existing Sprite object and not
    // put a new one in its place.
    EXPECT_EQ(bank.find("sprCore"), core);
}

TEST_F(SpriteBankFolder, MissingFolderIsReported) {
    SpriteBank bank;
    EXPECT_EQ(bank.load_folder((dir_ / "nope").string()), 0);
    EXPECT_EQ(bank.problems().size(), 1u);
}

}  // namespace
}  // namespace zk
