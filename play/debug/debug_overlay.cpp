/*
 * Gives a debug game keys that change the running room, and draws their list with a colour editor
 * for the room light. on_begin_step() handles the keys and then the editor, and on_draw_display()
 * draws the result. A freeze runs through the whole frame: the held instances are inactive during
 * the steps, on_end_step() wakes them to be drawn, and freeze_hold() puts them back at the end of
 * drawing. The ids in frozen are what these steps share.
 */
#include "play/debug/debug_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "core/localisation/fonts.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "play/debug/screenshots.h"
#include "play/lighting/room_light.h"
#include "player/player.h"
#include "stage/cores.h"
#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objDebug);

void objDebug::on_create() {
    Instance::on_create();
    // It outlives its room, so on_room_start() has to end a freeze begun in the room before.
    persistent = true;
    depth = kDepth;
}

const std::vector<std::string>& objDebug::key_lines() {
    static const std::vector<std::string> lines = {
        "F1: Unlock all stage",           "F2: Recovery (Ingame)",     "F3: Clear cores (Ingame)",
        "F4: Room light toggle (Ingame)", "F5: Pause/Resume (Ingame)", "F9: Screenshot save",
    };
    return lines;
}

// Leading zero bytes are left out and later ones kept: 0x00FF00 gives "FF00", 0x000010 gives "10",
// and black gives "00".
std::string objDebug::colour_hex(int rrggbb) {
    const uint32_t c = uint32_t(rrggbb) & 0xFFFFFFu;
    std::string out;
    bool started = false;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const unsigned byte = (c >> shift) & 0xFFu;
        if (!started && byte == 0) continue;
        started = true;
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02X", byte);
        out += buf;
    }
    return out.empty() ? "00" : out;
}

// The full circle is 255 units: pure green is sector 2, so 2 / 6 * 255 = 85, and pure blue is 170.
// Greys have no hue and give 0.
int objDebug::hue_of(int rrggbb) {
    const Colour c = Colour::hex(uint32_t(rrggbb));
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double d = hi - lo;
    if (d <= 0) return 0;
    double sector;  // 0..6 around the circle
    if (hi == r)
        sector = std::fmod((g - b) / d + 6.0, 6.0);
    else if (hi == g)
        sector = (b - r) / d + 2.0;
    else
        sector = (r - g) / d + 4.0;
    // The remainder joins the ends of the circle: red 255, green 0, blue 1 comes to about 254.8,
    // rounds to 255 and becomes 0, the hue of red.
    return int(std::lround(sector / 6.0 * 255.0)) % 255;
}

void objDebug::display_to_view(double dx, double dy, int display_w, int display_h, int view_w,
                               int view_h, double& vx, double& vy) {
    // With an empty display or view the point passes through unchanged, and nothing is divided by
    // zero.
    vx = dx;
    vy = dy;
    if (display_w <= 0 || display_h <= 0 || view_w <= 0 || view_h <= 0) return;
    // The view as large as fits, centred, its left and top edges rounded.
    const double k = std::min(double(display_w) / view_w, double(display_h) / view_h);
    const double ox = std::round((display_w - view_w * k) / 2);
    const double oy = std::round((display_h - view_h * k) / 2);
    // On an 800 by 720 display a 288 by 360 view gets k = 2 and ox = 112, so display x 400 is view
    // x 144. Points in the bars come out below 0 or beyond the view's size.
    vx = (dx - ox) / k;
    vy = (dy - oy) / k;
}

void objDebug::on_begin_step() {
    const InputState& in = world->input;
    if (in.key_pressed(Key::F1)) unlock_all();
    if (in.key_pressed(Key::F2)) refill();
    if (in.key_pressed(Key::F3)) strike_cores();
    if (in.key_pressed(Key::F4)) toggle_room_light();
    if (in.key_pressed(Key::F5)) toggle_freeze();
    if (in.key_pressed(Key::F6)) overlay_shown = overlay_shown ? 0 : 1;
    if (in.key_pressed(Key::F9) && !screenshot_running(game_of(*this)))
        screenshot_start(game_of(*this));
    // Comes after the keys, so F6 shows or hides the editor in the same step.
    edit_room_light();
}

// [SECTION] The keys

void objDebug::unlock_all() {
    Game& g = game_of(*this);
    Globals& G = g.global;
    for (int id : G.floor_id)
        G.stage_map[id] = 2;
    G.is_find_secret = 1;
    g.save_profile();
    g.log("debug: every floor cleared perfectly, the secret found, the profile saved");
}

void objDebug::refill() {
    Globals& G = global_of(*this);
    // current_hp and max_hp hold slots made by variable_create(), not the hit points themselves,
    // so both go through the variable functions.
    variable_set(G, world->rng, G.current_hp, variable_get(G, G.max_hp));
}

void objDebug::strike_cores() {
    objPlayer* hero = world->first<objPlayer>();
    if (!hero) return;
    // Collected first: a strike makes beams and rings while we walk.
    std::vector<InstanceId> coloured, plain;
    world->with<objColorCoreP>([&](objColorCoreP& c) { coloured.push_back(c.id); });
    world->with<objCore>([&](objCore& c) { plain.push_back(c.id); });
    for (InstanceId id : coloured) {
        // Looked up again by id on each round, since an earlier strike may have removed this core
        // or the hero.
        auto* c = world->find_as<objColorCoreP>(id);
        hero = world->first<objPlayer>();
        if (c && hero) c->touch_hero(*hero);
    }
    for (InstanceId id : plain) {
        auto* c = world->find_as<objCore>(id);
        hero = world->first<objPlayer>();
        if (c && hero) c->touch_hero(*hero);
    }
}

void objDebug::toggle_room_light() {
    if (objRoomLight* light = world->first<objRoomLight>()) light->visible = !light->visible;
}

// A bare freeze: everything of the room stands still without a pause
// screen. The held instances are let go for drawing (from this end step to
// the end of the frame's drawing), so the room stays on screen as it was.
void objDebug::toggle_freeze() {
    if (freeze_on) {
        // The held instances are inactive at this point, so they are looked up with find_any();
        // ids whose instance is gone are skipped.
        for (int id : frozen)
            if (Instance* i = world->find_any(id)) world->activate(i);
        frozen.clear();
        freeze_on = 0;
        return;
    }
    frozen.clear();
    for (const auto& i : world->all_instances()) {
        // Instances that were already inactive stay off the list, or ending the freeze would wake
        // them too. Persistent ones are left running.
        if (!i->active() || i->persistent || i.get() == this) continue;
        frozen.push_back(i->id);
    }
    // A separate pass, so nothing is deactivated while all_instances() is being walked.
    for (int id : frozen)
        if (Instance* i = world->find(id)) world->deactivate(i);
    freeze_on = 1;
}

void objDebug::freeze_hold() {
    // Goes by the list made when the freeze began; an instance created since then is not on it and
    // keeps running.
    for (int id : frozen)
        if (Instance* i = world->find(id)) world->deactivate(i);
}

void objDebug::on_end_step() {
    if (!freeze_on) return;
    for (int id : frozen)
        if (Instance* i = world->find_any(id)) world->activate(i);
}

void objDebug::on_room_start() {
    // The held instances went with their room.
    for (int id : frozen)
        if (Instance* i = world->find_any(id)) world->activate(i);
    frozen.clear();
    freeze_on = 0;
}

// [SECTION] The colour editor

void objDebug::edit_room_light() {
    objRoomLight* light = world->first<objRoomLight>();
    editor_shown = overlay_shown && light ? 1 : 0;
    editor_hovered = -1;
    if (!editor_shown) return;
    // The hue is read back from the light at each step, so a colour set elsewhere shows in the
    // bar.
    editor_hue = hue_of(light->ambient_color);
    editor_saturation = objRoomLight::kSaturation;
    editor_value = objRoomLight::kValue;

    Game& g = game_of(*this);
    const InputFrame& in = world->input.current();
    double mx = 0, my = 0;
    display_to_view(in.mouse_x, in.mouse_y, g.platform.display_width(), g.platform.display_height(),
                    world->view.width, world->view.height, mx, my);
    int* values[3] = {&editor_hue, &editor_saturation, &editor_value};
    bool changed = false;
    for (int bar = 0; bar < 3; ++bar) {
        const double top = kBarY + bar * kBarStep;
        // The test uses view coordinates, and the bottom edge belongs to no bar, so bars that
        // touch would not both react.
        if (mx < 0 || mx > kHoverRight || my < top || my >= top + kBarHeight) continue;
        editor_hovered = bar;
        if (!in.mouse_left) continue;
        // The clamp holds a pointer beside the bar at 0 or 255. Half way along, 127.5 rounds to
        // 128.
        const double t = std::clamp((mx - kBarX) / kBarWidth, 0.0, 1.0);
        *values[bar] = int(std::lround(255 * t));
        changed = true;
    }
    // Written back only while a bar is held down; otherwise merely hovering would replace the
    // light's colour with one rebuilt from rounded values.
    if (changed) {
        const Colour c = colour_hsv(editor_hue, editor_saturation, editor_value);
        // Packed as red, green, blue from the high byte down, the form hue_of() and colour_hex()
        // take: 255, 128, 0 gives 0xFF8000.
        light->ambient_color = (c.r << 16) | (c.g << 8) | c.b;
    }
}

// [SECTION] Drawing

void objDebug::on_draw_display(Renderer& r) {
    Game& g = game_of(*this);
    // A screenshot in the making shows the game alone.
    if (overlay_shown && !screenshot_running(g)) {
        const Font& font = font_small(g);
        r.set_font(&font);
        r.set_halign(HAlign::Left);
        r.set_valign(VAlign::Middle);
        objRoomLight* light = world->first<objRoomLight>();
        if (editor_shown && light) {
            static const char* const kLabels[3] = {"Hue", "Saturation", "Value"};
            const int values[3] = {editor_hue, editor_saturation, editor_value};
            const Sprite* panel = g.sprites.find("sprPanelBase");
            for (int bar = 0; bar < 3; ++bar) {
                const double top = kBarY + bar * kBarStep;
                const bool hover = editor_hovered == bar;
                if (panel)
                    r.draw_sprite_stretched_ext(*panel, 0, kBarX, top, kBarWidth, kBarHeight,
                                                Colour(96, 96, 96), hover ? 0.5 : 0.2);
                // 255 fills the whole bar. At 0 the right edge would fall left of the start, so no
                // rectangle is drawn.
                const double fill = kBarWidth * values[bar] / 255.0;
                r.set_colour(kWhite);
                r.set_alpha(hover ? 1.0 : 0.5);
                if (fill > 0)
                    r.draw_rectangle(kBarX, top, kBarX + fill - 1, top + kBarHeight - 1, false);
                r.set_alpha(1);
                r.draw_text(kBarX + 3, top + kBarHeight / 2.0,
                            std::string(kLabels[bar]) + ": " + std::to_string(values[bar]));
            }
            r.set_colour(kWhite);
            r.set_valign(VAlign::Top);
            r.draw_text(kBarX, kHexY, colour_hex(light->ambient_color));
        }
        r.set_valign(VAlign::Top);
        r.set_colour(Colour(176, 176, 255));
        std::string list;
        for (const std::string& line : key_lines())
            list += (list.empty() ? "" : "\n") + line;
        r.draw_text(8, 8, list);
        r.set_colour(kWhite);
    }
    // Back to the centred alignment that boot sets as the default, whether or not the overlay was
    // drawn.
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    // Last of the frame's drawing but the screenshot tool's: the held
    // instances go still again until the next end step.
    if (freeze_on) freeze_hold();
}

}  // namespace zk
