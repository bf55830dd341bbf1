// A whole small frame drawn the way the game draws one (a shaded backdrop,
// turned and mirrored sprites, additive glows, a light map multiplied in,
// text), compared by hash. The picture is written beside the test binary as
// render_scene.png: when the renderer changes on purpose, look at it, and if
// it is right, take the new hash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/font.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "test_util.h"

namespace zk {
namespace {

// A 12 x 12 hero-like figure: dark outline, bone-white body, an orange eye.
Sprite figure() {
    const char* rows[12] = {
        "....####....", "...#wwww#...", "..#wwwwww#..", "..#ww#oww#..",
        "..#wwwwww#..", "...#wwww#...", "..########..", ".#wwwwwwww#.",
        ".#w#wwww#w#.", "..#ww##ww#..", "..#w#..#w#..", "..##....##..",
    };
    Image img(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            uint8_t* p = img.at(x, y);
            switch (rows[y][x]) {
                case '#':
                    p[0] = 24, p[1] = 20, p[2] = 40, p[3] = 255;
                    break;
                case 'w':
                    p[0] = 236, p[1] = 230, p[2] = 214, p[3] = 255;
                    break;
                case 'o':
                    p[0] = 255, p[1] = 150, p[2] = 40, p[3] = 255;
                    break;
                default:
                    break;
            }
        }
    return test::sprite_of({img}, 6, 11);
}

// A soft round light, 32 x 32, white with alpha falling off to the rim.
Sprite soft_light() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 16;
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(255 * std::max(0.0, 1 - d) * std::max(0.0, 1 - d)));
        }
    return test::sprite_of({img}, 16, 16);
}

TEST(RenderScene, AFrameLooksAsItDidWhenCheckedByEye) {
    Surface view(96, 72);
    Renderer r(&view);
    view.clear(kBlack);
    // Backdrop: cold blue at the top to violet at the bottom.
    r.draw_rectangle_colour(0, 0, 95, 71,
                            CornerColours{{Colour(40, 60, 110), Colour(40, 60, 110),
                                           Colour(70, 40, 90), Colour(70, 40, 90)}},
                            false);
    r.set_colour(Colour(30, 30, 50));
    r.draw_rectangle(0, 56, 95, 71, false);  // floor
    Sprite hero = figure(), light = soft_light();
    r.draw_sprite(hero, 0, 20, 56);
    r.draw_sprite_ext(hero, 0, 44, 56, -1, 1, 0, kWhite, 1);                   // facing left
    r.draw_sprite_ext(hero, 0, 70, 40, 2, 2, 30, Colour(255, 144, 144), 0.8);  // a turned enemy
    r.transform_push();
    r.transform_add_rotation(90);
    r.transform_add_translation(84, 64);
    r.draw_sprite(hero, 0, 0, 0);  // fallen over
    r.transform_pop();
    // Additive glows and a ray.
    r.set_blend(BlendMode::Add);
    r.draw_sprite_ext(light, 0, 20, 50, 1, 1, 0, Colour(0, 187, 0), 0.6);
    r.draw_triangle_colour(48, 20, 95, 10, 95, 30, Colour(64, 64, 64), kBlack, kBlack, false);
    r.draw_circle_colour(30, 20, 6, Colour(255, 176, 128), kBlack, false);
    r.set_blend(BlendMode::Normal);
    // Room light: a quarter-size map, ambient plus one light, inverted and
    // subtracted with smooth sampling.
    Surface map(24, 18);
    r.push_target(map);
    r.clear(colour_hsv(160, 66, 180));
    r.set_blend(BlendMode::Add);
    r.transform_push();
    r.transform_add_scaling(0.25, 0.25);
    r.draw_sprite_ext(light, 0, 20, 50, 4, 4, 0, Colour(128, 128, 128), 1);
    r.transform_pop();
    r.set_blend(BlendMode::Normal);
    r.pop_target();
    map.invert_rgb();
    r.set_blend(BlendMode::Subtract);
    r.set_bilinear(true);
    r.draw_surface_ext(map, 0, 0, 4, 4, 0, kWhite, 1);
    r.set_bilinear(false);
    r.set_blend(BlendMode::Normal);
    // A flashed sprite and a caption.
    Shader flash = Shader::flash();
    r.set_shader(&flash);
    r.draw_sprite_ext(hero, 0, 60, 20, 1, 1, 0, kWhite, 0.7);
    r.reset_shader();
    Font font;
    for (char32_t c : std::u32string(U"ZK"))
        font.add_glyph(c, test::coded_image(5, 7), 6);
    r.set_font(&font);
    r.set_halign(HAlign::Centre);
    r.set_colour(kYellow);
    r.draw_text(48, 4, "ZK");

    std::filesystem::path out = std::filesystem::path(ZK_BINARY_DIR) / "render_scene.png";
    write_png_file(out.string(), view.image());
    EXPECT_EQ(image_hash(view.image()), 13142226858390476861ull) << "picture: " << out.string();
}

}  // namespace
}  // namespace zk
