// The art set: every sprite the art notes list exists as a strip with a sane
// .sprite file, uses only palette colours, and has the geometry the game
// code relies on (the hero's box on his feet, 20-px cells, the wall strip's
// neighbour-mask order, the HUD frame sizes).
#include <png.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

const std::string kRoot = ZK_SOURCE_DIR;
const std::string kSprites = kRoot + "/assets/sprites/";

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

bool load_png(const std::string& path, Picture& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    out.w = int(img.width);
    out.h = int(img.height);
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    bool ok = png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

struct SpriteFile {
    int frames = 1;
    int ox = 0, oy = 0;
    int l = 0, t = 0, r = -1, b = -1;
    bool has_box = false;
    std::string error;
};

SpriteFile read_sprite_file(const std::string& path) {
    SpriteFile s;
    std::ifstream in(path);
    if (!in) {
        s.error = "missing";
        return s;
    }
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        std::istringstream v(line.substr(eq + 1));
        if (key == "frames") {
            v >> s.frames;
        } else if (key == "origin") {
            v >> s.ox >> s.oy;
        } else if (key == "bbox") {
            v >> s.l >> s.t >> s.r >> s.b;
            s.has_box = true;
        } else {
            s.error = "unknown key " + key;
        }
        if (v.fail()) s.error = "bad value for " + key;
    }
    return s;
}

// Colours of assets/palette.txt as 0xRRGGBB.
std::set<uint32_t> read_palette() {
    std::set<uint32_t> pal;
    std::ifstream in(kRoot + "/assets/palette.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        pal.insert(uint32_t(std::stoul(line.substr(0, 6), nullptr, 16)));
    }
    return pal;
}

// Sprite names in the art notes' table: rows that start with "| `spr".
std::vector<std::string> listed_sprites() {
    std::vector<std::string> names;
    std::ifstream in(kSprites + "ART.md");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("| `spr", 0) != 0) continue;
        auto end = line.find('`', 3);
        names.push_back(line.substr(3, end - 3));
    }
    return names;
}

struct Loaded {
    Picture png;
    SpriteFile info;
    int fw = 0;  // frame width
};

Loaded load(const std::string& name) {
    Loaded s;
    EXPECT_TRUE(load_png(kSprites + name + ".png", s.png)) << name;
    s.info = read_sprite_file(kSprites + name + ".sprite");
    s.fw = s.info.frames > 0 ? s.png.w / s.info.frames : 0;
    return s;
}

uint32_t rgb(const uint8_t* p) {
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

TEST(ArtPalette, HasBetween32And48DistinctColours) {
    std::ifstream in(kRoot + "/assets/palette.txt");
    int lines = 0;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') ++lines;
    auto pal = read_palette();
    EXPECT_EQ(int(pal.size()), lines) << "a colour is listed twice";
    EXPECT_GE(pal.size(), 32u);
    EXPECT_LE(pal.size(), 48u);
    // the HUD draws with these two exact tones
    EXPECT_TRUE(pal.count(0x6070a0));
    EXPECT_TRUE(pal.count(0x243557));
    EXPECT_TRUE(pal.count(0xffffff));
}

TEST(ArtSprites, EveryListedSpriteIsAWellFormedStripInPaletteColours) {
    auto names = listed_sprites();
    ASSERT_GE(names.size(), 40u) << "the art notes' sprite table is missing or short";
    auto pal = read_palette();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        Loaded s = load(name);
        ASSERT_TRUE(s.info.error.empty()) << s.info.error;
        ASSERT_GT(s.info.frames, 0);
        ASSERT_EQ(s.png.w % s.info.frames, 0) << "strip width is not frames x frame width";
        ASSERT_TRUE(s.info.has_box) << "every sprite gives its box on purpose";
        EXPECT_LE(0, s.info.l);
        EXPECT_LE(s.info.l, s.info.r);
        EXPECT_LT(s.info.r, s.fw);
        EXPECT_LE(0, s.info.t);
        EXPECT_LE(s.info.t, s.info.b);
        EXPECT_LT(s.info.b, s.png.h);
        EXPECT_LE(0, s.info.ox);
        EXPECT_LE(s.info.ox, s.fw);
        EXPECT_LE(0, s.info.oy);
        EXPECT_LE(s.info.oy, s.png.h);
        int stray = 0, opaque_pixels = 0;
        for (int y = 0; y < s.png.h; ++y)
            for (int x = 0; x < s.png.w; ++x) {
                const uint8_t* p = s.png.at(x, y);
                if (p[3] == 0) continue;
                ++opaque_pixels;
                if (!pal.count(rgb(p))) ++stray;
            }
        EXPECT_EQ(stray, 0) << "pixels outside the palette";
        // no frame may be blank: a blank frame is a missing drawing
        for (int f = 0; f < s.info.frames; ++f) {
            bool any = false;
            for (int y = 0; y < s.png.h && !any; ++y)
                for (int x = f * s.fw; x < (f + 1) * s.fw && !any; ++x)
                    any = s.png.at(x, y)[3] != 0;
            EXPECT_TRUE(any) << "frame " << f << " is empty";
        }
        EXPECT_GT(opaque_pixels, 0);
    }
}

// Frame counts and sizes the game code depends on.
TEST(ArtSprites, GeometryTheGameReliesOn) {
    struct Want {
        const char* name;
        int min_frames, max_frames, fw, fh;
    };
    const Want wants[] = {
        {"sprPlayerIdle", 4, 4, 24, 32},
        {"sprPlayerHand", 2, 2, 24, 32},
        {"sprPlayerStand", 1, 8, 24, 32},
        {"sprPlayerWalk", 2, 16, 24, 32},
        {"sprPlayerDead", 2, 2, 32, 32},
        {"sprPlayerStickNormal", 1, 8, 24, 32},
        {"sprPlayerStickPerfect", 1, 8, 24, 32},
        {"sprPlayerBulletMask", 1, 1, 24, 32},
        {"sprCore", 4, 8, 20, 20},
        {"sprCoreBlue", 4, 8, 20, 20},
        {"sprCoreRed", 4, 8, 20, 20},
        {"sprCoreYellow", 4, 8, 20, 20},
        {"sprCoreOff", 1, 8, 20, 20},
        {"sprDoor", 2, 2, 24, 32},
        {"sprWall1", 16, 16, 20, 20},
        {"sprWall2", 16, 16, 20, 20},
        {"sprFloor1", 4, 4, 20, 20},
        {"sprFloor2", 4, 4, 20, 20},
        {"sprUIHeart", 4, 4, 18, 13},
        {"sprUIRoomInfo", 2, 2, 9, 9},
        {"sprPlAtk", 2, 2, 48, 8},
        {"sprPanelBase", 1, 1, 32, 32},
        {"sprEn0", 2, 2, 40, 40},
        {"sprBlueWall", 1, 8, 20, 20},
        {"sprYellowWall", 1, 8, 20, 20},
        {"sprGreenWall", 1, 8, 20, 20},
    };
    for (const auto& w : wants) {
        SCOPED_TRACE(w.name);
        Loaded s = load(w.name);
        EXPECT_GE(s.info.frames, w.min_frames);
        EXPECT_LE(s.info.frames, w.max_frames);
        EXPECT_EQ(s.fw, w.fw);
        EXPECT_EQ(s.png.h, w.fh);
    }
}

bool same_frame(const Loaded& a, int fa, const Loaded& b, int fb) {
    if (a.fw != b.fw || a.png.h != b.png.h) return false;
    for (int y = 0; y < a.png.h; ++y)
        for (int x = 0; x < a.fw; ++x)
            for (int c = 0; c < 4; ++c)
                if (a.png.at(fa * a.fw + x, y)[c] != b.png.at(fb * b.fw + x, y)[c]) return false;
    return true;
}

// A strip whose neighbouring frames are equal shows a stall in its animation
// (or a frame index that means nothing); every listed strip changes each frame.
TEST(ArtSprites, NeighbouringFramesDiffer) {
    for (const auto& name : listed_sprites()) {
        SCOPED_TRACE(name);
        Loaded s = load(name);
        for (int f = 0; f + 1 < s.info.frames; ++f)
            EXPECT_FALSE(same_frame(s, f, s, f + 1)) << "frames " << f << " and " << f + 1;
    }
    // the watcher's alive loop starts on the look the enemy code shows
    Loaded en = load("sprEn0"), idle = load("sprEn0Idle");
    EXPECT_TRUE(same_frame(en, 0, idle, 0));
    EXPECT_FALSE(same_frame(en, 1, idle, 0));
}

// His box is 20 x 30 with the last row on y and its middle on x + 10, y - 15;
// the missile mask sits inside it around the same middle.
TEST(ArtSprites, HeroBoxStandsOnHisFeet) {
    for (const char* name : {"sprPlayerIdle", "sprPlayerHand", "sprPlayerStand", "sprPlayerWalk",
                             "sprPlayerStickNormal", "sprPlayerStickPerfect"}) {
        SCOPED_TRACE(name);
        SpriteFile s = read_sprite_file(kSprites + name + ".sprite");
        EXPECT_EQ(s.ox, 12);  // column 12 is x + 10 once the game adds its 10
        EXPECT_EQ(s.oy, 32);
        EXPECT_EQ(s.r - s.l + 1, 20);
        EXPECT_EQ(s.b - s.t + 1, 30);
        EXPECT_EQ(s.b + 1 - s.oy, 0) << "the box must end on the row above y";
        EXPECT_EQ((s.l + s.r + 1) / 2 - s.ox, 0) << "box centred on the centre line";
    }
    SpriteFile m = read_sprite_file(kSprites + "sprPlayerBulletMask.sprite");
    SpriteFile body = read_sprite_file(kSprites + "sprPlayerIdle.sprite");
    EXPECT_GT(m.l, body.l);
    EXPECT_LT(m.r, body.r);
    EXPECT_GT(m.t, body.t);
    EXPECT_LT(m.b, body.b);
    EXPECT_EQ(m.l + m.r + 1, 2 * m.ox);
    EXPECT_EQ(m.t + m.b + 1, 2 * (m.oy - 15));
    // the hero's feet are drawn on the bottom row in every body frame
    Loaded idle = load("sprPlayerIdle");
    for (int f = 0; f < idle.info.frames; ++f) {
        bool feet = false;
        for (int x = f * idle.fw; x < (f + 1) * idle.fw; ++x)
            feet |= idle.png.at(x, idle.png.h - 1)[3] != 0;
        EXPECT_TRUE(feet) << "frame " << f << " floats above y";
    }
}

// Frame index = neighbour mask (1 up, 2 right, 4 down, 8 left): an open side
// carries the dark outline on its edge, a closed side does not.
TEST(ArtTiles, WallFramesFollowTheNeighbourMask) {
    for (const char* name : {"sprWall1", "sprWall2"}) {
        SCOPED_TRACE(name);
        Loaded s = load(name);
        ASSERT_EQ(s.info.frames, 16);
        auto outline_share = [&](int f, int side) {
            int dark = 0;
            for (int i = 2; i < 18; ++i) {
                int x = 0, y = 0;
                if (side == 1) x = i, y = 0;
                if (side == 2) x = 19, y = i;
                if (side == 4) x = i, y = 19;
                if (side == 8) x = 0, y = i;
                const uint8_t* p = s.png.at(f * 20 + x, y);
                dark += p[3] && rgb(p) == 0x0b0a14;
            }
            return dark;
        };
        for (int f = 0; f < 16; ++f)
            for (int side : {1, 2, 4, 8}) {
                if (f & side)
                    EXPECT_LT(outline_share(f, side), 8) << "frame " << f << " side " << side;
                else
                    EXPECT_EQ(outline_share(f, side), 16) << "frame " << f << " side " << side;
            }
        // a buried block is fully opaque: nothing of the back wall shows through
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(s.png.at(15 * 20 + x, y)[3], 255);
    }
}

// Tinted sprites are white so the tint comes out as given; the room marks may
// also carry a dark outline, which any tint leaves dark.
TEST(ArtSprites, TintedSpritesAreWhite) {
    struct Want {
        const char* name;
        bool outline_allowed;
    };
    for (const Want& w :
         {Want{"sprCircleOn", false}, Want{"sprDoorGuide", false}, Want{"sprUIRoomInfo", true},
          Want{"sprUIRoomInfoLine", false}, Want{"sprPanelBase", false}}) {
        SCOPED_TRACE(w.name);
        Loaded s = load(w.name);
        int white = 0;
        for (int y = 0; y < s.png.h; ++y)
            for (int x = 0; x < s.png.w; ++x) {
                const uint8_t* p = s.png.at(x, y);
                if (!p[3]) continue;
                uint32_t c = rgb(p);
                white += c == 0xffffffu;
                if (c != 0xffffffu) {
                    ASSERT_TRUE(w.outline_allowed && c == 0x0b0a14u) << x << "," << y;
                }
            }
        EXPECT_GT(white, 0);
    }
    Loaded panel = load("sprPanelBase");
    for (int y = 0; y < panel.png.h; ++y)
        for (int x = 0; x < panel.png.w; ++x)
            ASSERT_EQ(panel.png.at(x, y)[3], 255);
}

// The door arrow is drawn with angle + 90, so unrotated it must point down:
// its last row is the narrow tip, its first row the wider tail.
TEST(ArtHud, DoorArrowPointsDown) {
    Loaded s = load("sprDoorGuide");
    std::vector<int> widths;
    for (int y = 0; y < s.png.h; ++y) {
        int n = 0;
        for (int x = 0; x < s.fw; ++x)
            n += s.png.at(x, y)[3] != 0;
        if (n) widths.push_back(n);
    }
    ASSERT_GE(widths.size(), 3u);
    EXPECT_LE(widths.back(), 3) << "the tip is at the bottom";
    EXPECT_GT(widths.front(), widths.back());
}

// Hearts: the charge frame fills exactly the inside of the heart, so the HUD's
// bottom-up fill never paints over the outline of the empty socket.
TEST(ArtHud, HeartChargeStaysInsideTheSocket) {
    Loaded s = load("sprUIHeart");
    ASSERT_EQ(s.info.frames, 4);
    for (int y = 0; y < s.png.h; ++y)
        for (int x = 0; x < s.fw; ++x) {
            const uint8_t* empty = s.png.at(x, y);
            const uint8_t* charge = s.png.at(2 * s.fw + x, y);
            const uint8_t* flash = s.png.at(3 * s.fw + x, y);
            if (charge[3]) {
                EXPECT_NE(rgb(empty), 0x0b0a14u) << x << "," << y;
            }
            if (flash[3]) {
                EXPECT_TRUE(empty[3]) << x << "," << y;
            }
        }
}

}  // namespace
