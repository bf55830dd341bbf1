// What the HUD draws over the room: the door arrows at full opacity, then,
// fading with the HUD, the hearts, the room strip with the pool number and
// the floor caption. Where each piece goes is hud_layout's; this file only
// puts it on the screen. Nothing is drawn while the pause screen is open.
#include <cmath>
#include <vector>

#include "core/display/comfort.h"
#include "core/localisation/font_atlas.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "play/hud/hud.h"
#include "play/hud/hud_layout.h"
#include "play/hud/hud_math.h"
#include "player/player.h"

namespace zk {

namespace {

const Colour kGreyBlue(96, 112, 160);

// The HUD's inner frame, inside the margins and the display's safe area.
struct HudFrame {
    double left, top, right, bottom;
    double centre() const { return (left + right) / 2; }
};

}  // namespace

const Font* objUI::small_font() {
    Game& g = game_of(*this);
    if (const Font* f = g.font(g.global.font_small)) return f;
    const Sprite* strip = g.sprites.find("sprFontSmall");
    if (!strip) return nullptr;
    g.global.font_small =
        g.add_font(Font::from_sprite(*strip, g.global.font_small_includes, kSmallFontSpaceAdvance));
    return g.font(g.global.font_small);
}

void objUI::on_draw(Renderer& r) {
    if (pause_open()) return;
    Game& g = game_of(*this);
    const Globals& gl = g.global;
    const View& v = world->view;

    // The landing-arc preview over the room's light, so it reads in the
    // darkest room.
    if (gl.run_assist.arc_preview)
        if (objPlayer* hero = world->first<objPlayer>()) hero->draw_arc_preview(r);
    draw_door_arrows(r);
    // The run's time stays in full while the HUD fades: a clear's time is
    // read on its picture.
    draw_run_timer(r,
                   v.x + v.width / 2.0 + (gl.screen_padding_left - gl.screen_padding_right) / 2.0,
                   v.y + 10.0 + gl.screen_padding_top);
    g.reset_draw_state();

    // The rest fades with the HUD.
    if (image_alpha <= 0) return;
    const HudFrame frame{v.x + 10.0 + gl.screen_padding_left, v.y + 10.0 + gl.screen_padding_top,
                         v.x + v.width - 10.0 - gl.screen_padding_right,
                         v.y + v.height - 10.0 - gl.screen_padding_bottom};
    const int f = gl.floor_current;
    const bool has_floor = f >= 0 && f < int(gl.floor_type.size());
    const int type = has_floor ? gl.floor_type[size_t(f)] : 1;

    // The guided tutorial has no hearts.
    if (type != 0) draw_hearts(r, frame.left, frame.top);

    r.set_font(small_font());
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_alpha(image_alpha);
    if (has_floor) draw_room_strip(r, frame.centre(), frame.bottom);
    g.reset_draw_state();
}

void objUI::draw_hearts(Renderer& r, double left, double top) {
    Game& g = game_of(*this);
    const Globals& gl = g.global;
    const Sprite& heart = g.sprites.get("sprUIHeart");
    const int hp = hud::hp_value(gl, gl.current_hp);
    const int max = hud::hp_value(gl, gl.max_hp);
    const int charge = hud::hp_value(gl, gl.current_hp_bonus);
    for (const HeartPart& p : hud_heart_parts(hp, max, charge, live_animate, live_flash)) {
        const double hx = left + kHeartSpacing * p.index;
        const double a = p.alpha * image_alpha;
        if (a <= 0 || p.rows <= 0) continue;
        if (p.rows >= kHeartHeight) {
            r.draw_sprite_ext(heart, p.frame, hx, top, 1, 1, 0, kWhite, a);
        } else {
            const int from = kHeartHeight - p.rows;
            r.draw_sprite_part_ext(heart, p.frame, 0, from, kHeartWidth, p.rows, hx, top + from, 1,
                                   1, kWhite, a);
        }
    }
}

void objUI::draw_room_strip(Renderer& r, double centre, double bottom) {
    Game& g = game_of(*this);
    const Globals& gl = g.global;
    const Font* font = small_font();
    const bool large = comfort_large_captions(g);
    const double alpha = image_alpha;
    const int f = gl.floor_current;
    const bool random = gl.floor_type[size_t(f)] == 2;
    const bool boss = random && f < int(gl.floor_boss.size()) && gl.floor_boss[size_t(f)] >= 0;
    const int n = hud_room_mark_count(int(gl.floor_current_list.size()), boss);
    const double my = bottom - 19;
    const Sprite& mark = g.sprites.get("sprUIRoomInfo");
    const Sprite& line = g.sprites.get("sprUIRoomInfoLine");
    const std::vector<RoomMark> marks = hud_room_marks(n, random, current_room_position, centre);
    for (size_t i = 0; i < marks.size(); ++i) {
        const RoomMark& m = marks[i];
        const Colour c = m.current && current_room_flash ? kWhite : kGreyBlue;
        r.draw_sprite_ext(mark, m.frame, m.x, my, 1, 1, 0, c, alpha);
        if (i + 1 < marks.size())
            r.draw_sprite_ext(line, 0, m.x + 6, my, 1, 1, 0, kGreyBlue, alpha);
        if (m.current && random && font && !current_room_string.empty()) {
            r.set_colour(kGreyBlue);
            // Large captions: the small font doubled, whole pixels kept, a
            // few px higher so it clears the strip.
            if (large)
                r.draw_text_transformed(m.x + 1, my - 14, current_room_string, 2, 2, 0);
            else
                r.draw_text(m.x + 1, my - 10, current_room_string);
        }
    }
    // The floor caption under the strip.
    if (font && f < int(gl.floor_caption.size())) {
        r.set_colour(kWhite);
        if (large)
            r.draw_text_transformed(std::round(centre), bottom - 3, gl.floor_caption[size_t(f)], 2,
                                    2, 0);
        else
            r.draw_text(std::round(centre), bottom - 5, gl.floor_caption[size_t(f)]);
    }
}

}  // namespace zk
