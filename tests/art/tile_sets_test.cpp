// Every tile set the rooms name carries its whole family of sprites in the
// shapes the tile layer and the terrain kinds rely on: a wall strip by
// neighbour mask whose open sides are outlined, one-way floors whose walk is
// solid from end to end, back walls with no holes that stay darker than the
// walls in front of them, and decorations of one cell a frame. The game's own
// sprite bank must load them too: a set it cannot read falls back to the
// castle entrance's art in play without a word.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/game.h"
#include "engine/render/png.h"
#include "gtest/gtest.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

const std::string kSpritesDir = std::string(ZK_SOURCE_DIR) + "/assets/sprites/";

// The sets checked here: every floor's set and the secret floor's.
constexpr std::array<int, 14> kSets = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

constexpr uint32_t kOutline = 0x0b0a14;

uint32_t rgb(const uint8_t* p) {
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

struct Strip {
    Image png;
    int frames = 0;
    const uint8_t* at(int frame, int x, int y) const { return png.at(frame * 20 + x, y); }
};

// The strip's PNG; its frame count is its width in 20-px cells (the .sprite
// files are checked against their strips by the art suite).
Strip load_strip(const std::string& name) {
    Strip s;
    std::string error;
    auto img = read_png_file(kSpritesDir + name + ".png", &error);
    EXPECT_TRUE(img.has_value()) << name << ": " << error;
    if (!img) return s;
    s.png = *img;
    EXPECT_EQ(s.png.h, 20) << name << " is not one 20-px row of cells";
    EXPECT_EQ(s.png.w % 20, 0) << name << " is not a strip of 20-px cells";
    s.frames = s.png.w / 20;
    return s;
}

double mean_luma(const Strip& s, int frame) {
    double sum = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const uint8_t* p = s.at(frame, x, y);
            sum += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * p[3] / 255.0;
        }
    return sum / 400;
}

TEST(TileSets, EachSetHasItsWholeFamilyInCells) {
    struct Want {
        const char* base;
        int min_frames, max_frames;
    };
    const Want wants[] = {{"sprWall", 16, 16},        {"sprFloor", 4, 4},
                          {"sprBack", 1, 12},         {"sprDeco", 4, 16},
                          {"sprBreakableWall", 1, 1}, {"sprBreakableFloor", 1, 1}};
    for (int set : kSets)
        for (const Want& w : wants) {
            const std::string name = w.base + std::to_string(set);
            SCOPED_TRACE(name);
            Strip s = load_strip(name);
            EXPECT_GE(s.frames, w.min_frames);
            EXPECT_LE(s.frames, w.max_frames);
        }
}

// Frame = neighbour mask (1 up, 2 right, 4 down, 8 left): an open side is
// outlined along its whole edge, a closed one is not, so a run of wall reads
// as one block and its edge as an edge.
TEST(TileSets, WallsAreOutlinedExactlyOnTheirOpenSides) {
    for (int set : kSets) {
        const std::string name = "sprWall" + std::to_string(set);
        SCOPED_TRACE(name);
        Strip s = load_strip(name);
        ASSERT_EQ(s.frames, 16);
        for (int f = 0; f < 16; ++f)
            for (int side : {1, 2, 4, 8}) {
                int dark = 0;
                for (int i = 2; i < 18; ++i) {
                    int x = side == 2 ? 19 : side == 8 ? 0 : i;
                    int y = side == 1 ? 0 : side == 4 ? 19 : i;
                    const uint8_t* p = s.at(f, x, y);
                    dark += p[3] && rgb(p) == kOutline;
                }
                if (f & side)
                    EXPECT_LT(dark, 8) << "frame " << f << ": closed side " << side << " outlined";
                else
                    EXPECT_EQ(dark, 16) << "frame " << f << ": open side " << side << " broken";
            }
        // a block buried in wall covers its cell: nothing behind shows through
        int holes = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                holes += s.at(15, x, y)[3] != 255;
        EXPECT_EQ(holes, 0) << "frame 15 has see-through pixels";
    }
}

// The striped bands along open tops and catwalk edges run on from cell to
// cell: laid side by side, every stripe of a colour is as wide as the others
// of that colour, so no seam marks each 20 px (a pattern whose period does
// not divide the cell leaves a wide or narrow stripe at every joint).
TEST(TileSets, StripedBandsJoinAcrossCells) {
    struct Band {
        const char* sprite;
        int frame;  // a wall walled in left and right under an open top, or a floor's middle
        int row;
    };
    const Band bands[] = {{"sprWall6", 10, 3}, {"sprWall6", 10, 4}, {"sprFloor6", 1, 3},
                          {"sprFloor6", 1, 4}, {"sprWall9", 10, 3}, {"sprWall9", 10, 4},
                          {"sprFloor9", 1, 3}, {"sprFloor9", 1, 4}};
    for (const Band& b : bands) {
        SCOPED_TRACE(std::string(b.sprite) + " frame " + std::to_string(b.frame) + " row " +
                     std::to_string(b.row));
        Strip s = load_strip(b.sprite);
        ASSERT_GT(s.frames, b.frame);
        // three copies of the row side by side; the first and last runs are cut
        std::vector<uint32_t> px;
        for (int copy = 0; copy < 3; ++copy)
            for (int x = 0; x < 20; ++x)
                px.push_back(rgb(s.at(b.frame, x, b.row)));
        struct Run {
            uint32_t colour;
            int width, start;
        };
        std::vector<Run> runs;
        for (int x = 0; x < int(px.size()); ++x) {
            if (runs.empty() || runs.back().colour != px[x]) runs.push_back({px[x], 0, x});
            ++runs.back().width;
        }
        ASSERT_GE(runs.size(), 6u) << "no stripes in this row";
        std::vector<Run> first;  // the first whole stripe of each colour
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            auto seen = std::find_if(first.begin(), first.end(),
                                     [&](const Run& f) { return f.colour == runs[i].colour; });
            if (seen == first.end())
                first.push_back(runs[i]);
            else
                EXPECT_EQ(runs[i].width, seen->width)
                    << "the stripe of colour " << std::hex << runs[i].colour << std::dec
                    << " from x " << runs[i].start % 20 << " is not as wide as the others";
        }
    }
}

// The walk of a one-way floor is its rows 1..5: a middle piece solid across
// the whole cell joins its neighbours, and each end keeps its walk to its
// inner edge, so a run never shows a gap the hero seems to stand over.
TEST(TileSets, FloorWalksAreSolidAcrossTheRun) {
    for (int set : kSets) {
        const std::string name = "sprFloor" + std::to_string(set);
        SCOPED_TRACE(name);
        Strip s = load_strip(name);
        ASSERT_EQ(s.frames, 4);
        for (int y = 2; y <= 4; ++y) {
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(s.at(1, x, y)[3], 255) << "middle piece open at " << x << "," << y;
            for (int x = 10; x < 20; ++x)
                EXPECT_EQ(s.at(0, x, y)[3], 255) << "left end open at " << x << "," << y;
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(s.at(2, x, y)[3], 255) << "right end open at " << x << "," << y;
        }
    }
}

// The back wall fills every empty cell: a hole would show the view's clear
// black. It is darker than the buried wall, so the terrain stands in front.
TEST(TileSets, BackWallsFillTheirCellsAndStayBehindTheWalls) {
    for (int set : kSets) {
        SCOPED_TRACE("set " + std::to_string(set));
        Strip back = load_strip("sprBack" + std::to_string(set));
        Strip wall = load_strip("sprWall" + std::to_string(set));
        ASSERT_GT(back.frames, 0);
        ASSERT_EQ(wall.frames, 16);
        for (int f = 0; f < back.frames; ++f) {
            int holes = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    holes += back.at(f, x, y)[3] != 255;
            EXPECT_EQ(holes, 0) << "back frame " << f;
        }
        EXPECT_LT(mean_luma(back, 0), mean_luma(wall, 15));
    }
}

// The game reads the same files: every set's strips are in its sprite bank
// with their frames, so no room of these floors falls back to set 1's art.
TEST(TileSets, TheGameLoadsEverySet) {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game g{platform, GameOptions{}};
    ASSERT_TRUE(test::boot(g));
    for (int set : kSets) {
        for (const char* base : {"sprWall", "sprFloor", "sprBack", "sprDeco", "sprBreakableWall"}) {
            const std::string name = base + std::to_string(set);
            const Sprite* spr = g.sprites.find(name);
            ASSERT_NE(spr, nullptr) << name << " is not in the game's sprite bank";
            EXPECT_EQ(spr->frame_count(), load_strip(name).frames) << name;
        }
    }
}

// The fixture rooms that show each set in the game (tests/art/rooms) keep the
// dressing rules, so what they show is how a real room may place the pieces:
// every frame they name exists and stands, hangs or stacks where it should.
TEST(TileSets, TheFixtureRoomsKeepTheDressingRules) {
    namespace fs = std::filesystem;
    const std::string root = ZK_SOURCE_DIR;
    ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "python3 is needed for the dressing check";
    std::string rooms;
    int count = 0;
    for (const auto& e : fs::directory_iterator(root + "/tests/art/rooms"))
        if (e.path().extension() == ".room") {
            rooms += " '" + e.path().string() + "'";
            ++count;
        }
    ASSERT_GE(count, 3) << "the fixture rooms are missing";
    const std::string out =
        ::testing::TempDir() + "/zk-fixture-dressing-" + std::to_string(::getpid()) + ".txt";
    const std::string cmd = "/usr/bin/python3 '" + root + "/tools/rooms/check_decoration.py'" +
                            rooms + " > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << out;
}

}  // namespace
}  // namespace zk
