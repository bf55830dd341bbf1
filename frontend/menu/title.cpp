#include "frontend/menu/title.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/display/screen_mode.h"
#include "core/input/pad_mapping.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/menu/screens.h"
#include "frontend/widgets/ui_input.h"
#include "frontend/widgets/ui_math.h"

namespace zk {

ZK_KIND_ROOT(objTitleBackground);
ZK_KIND_ROOT(objTitleOverlay);
ZK_KIND_ROOT(objTitle);

namespace {

constexpr double kPi = 3.14159265358979323846;

// sprTitleBackground's layers, back to front.
constexpr int kLayerFar = 0;
constexpr int kLayerMainFirst = 1, kLayerMainLast = 3;
constexpr int kLayerLightWindows = 8, kLayerLightGlow = 9;

// What the overlay takes out of the picture, at 0.125 of its opacity.
constexpr Colour kWarmTakenOut{255, 221, 187};

// The hidden back button stands this far out of any view.
constexpr double kHiddenAt = 10000;

// The picture area every title text keeps to: the view less 10 px and the
// safe-area margins.
struct Usable {
    double left, top, right, bottom;
    double cx() const { return (left + right) / 2; }
    double cy() const { return (top + bottom) / 2; }
};
Usable usable_rect(const Game& g, const View& v) {
    const Globals& G = g.global;
    return {v.x + 10 + G.screen_padding_left, v.y + 10 + G.screen_padding_top,
            v.x + v.width - 10 - G.screen_padding_right,
            v.y + v.height - 10 - G.screen_padding_bottom};
}

// The console's two shoulder buttons, L and R: the virtual codes -10005 and
// -10006 under the pads' hold (a Joy-Con held sideways maps neither), held
// on one pad or across two.
bool shoulders_held(const Game& g, const InputState& in) {
    const int hold = pad_hold(g);
    return pad_code_held(in.current(), hold, kVirtualSteerLeftShoulder) &&
           pad_code_held(in.current(), hold, kVirtualSteerRightShoulder);
}

// A touch, or the mouse's left button, that went down in this frame.
bool pointer_pressed(Game& g) {
    return ui_pointer_now(g).down && !ui_pointer_before(g).down;
}

}  // namespace

// [SECTION] The backdrop

void objTitleBackground::describe(KindSetup<objTitleBackground>& k) {
    k.answer<ButtonPressed>(&objTitleBackground::on_button_pressed);
}

void objTitleBackground::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    depth = kDepth;
    animate = 0;
    delta = 0;
    scroll = 0;
    if (ui_is_phone(g.global)) {
        // The system back key lands here only while no screen above has a
        // back button of its own (the newest back button answers), which is
        // on the title and the main menu: there it leaves the game.
        auto* b = world->create<objImageButton>(kHiddenAt, kHiddenAt);
        if (b) {
            b->type = objButtonParent::kTypeBack;
            b->parent = id;
            b->depth = depth - 1;
            b->visible = false;
            exit_button = b->id;
        }
    }
}

void objTitleBackground::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objTitleBackground::on_button_pressed(ButtonPressed& m) {
    if (m.button != exit_button || exit_button == kNoone) return;
    Game& g = game_of(*this);
    g.log("game end: the back key on the first screen");
    g.platform.request_quit();
}

void objTitleBackground::on_step() {
    animate = std::min(animate + kIntroStep, 1.0);
    delta += kDeltaStep;
    if (delta >= 2) delta -= 2;
    scroll += kScrollStep;
    if (scroll >= kCloudWidth) scroll -= kCloudWidth;
}

double objTitleBackground::push() const {
    return kPushDistance * ease_in_quartic(inverse_lerp(animate, 1, 0.3));
}

void objTitleBackground::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Sprite* layers = g.sprites.find("sprTitleBackground");
    const Sprite* colour = g.sprites.find("sprTitleBackgroundColor");
    const Sprite* cloud = g.sprites.find("sprTitleBackgroundCloud");
    const Sprite* base = g.sprites.find("sprPanelBase");
    const double cx = v.x + v.width / 2.0, cy = v.y + v.height / 2.0;
    const double p = push();
    // Short views draw the scene higher, so the tower's top stays in sight.
    const double k = inverse_lerp(v.height, 480, 300);
    const double gap = 44 * k;
    const double light = inverse_lerp(animate, 0.3, 0.5);
    const double b = 1 - p / kPushDistance;
    const Colour lit = Colour::grey(b);

    if (colour) r.draw_sprite_stretched_ext(*colour, 0, v.x, v.y, v.width, v.height, lit, 1);
    const double far_y = cy + 0.15 * p + 24 * k;
    if (layers)
        r.draw_sprite_ext(*layers, kLayerFar, cx, far_y, 1, 1, 0, Colour::grey(0.65 * b), 1);
    if (cloud) {
        const double y = cy - 178 + 0.2 * p + 48 * k;
        for (double x = v.x - scroll; x < v.x + v.width; x += kCloudWidth)
            r.draw_sprite_ext(*cloud, 0, x, y, 1, 1, 0, lit, 0.4);
    }
    if (layers) {
        r.set_blend(BlendMode::Add);
        r.draw_sprite_ext(*layers, kLayerFar, cx, far_y, 1, 1, 0, lit, 0.35);
        r.set_blend(BlendMode::Normal);
        const double main_y = cy - gap + p;
        for (int f = kLayerMainFirst; f <= kLayerMainLast; ++f)
            r.draw_sprite_ext(*layers, f, cx, main_y, 1, 1, 0, kWhite, 1);
        // The loose stones and lanterns bob, each on its own beat.
        const double bob[4] = {
            1.15 * p + 3 * zk::det::sin(kPi * delta) - 2,
            1.3 * p + 4 * zk::det::sin(kPi * (delta + 0.25)) - 2,
            1.15 * p + 5 * zk::det::cos(kPi * delta) - 3,
            1.3 * p + 6 * zk::det::cos(kPi * (delta + 0.25)) - 3,
        };
        for (int i = 0; i < 4; ++i)
            r.draw_sprite_ext(*layers, 4 + i, cx, cy - gap + bob[i], 1, 1, 0, kWhite, 1);
    }
    if (animate < 0.9 && base)
        r.draw_sprite_stretched_ext(*base, 0, v.x - 8, v.y - 8, v.width + 16, v.height + 16, kBlack,
                                    inverse_lerp(animate, 0.9, 0.3));
    if (layers && light > 0) {
        r.set_blend(BlendMode::Add);
        const double main_y = cy - gap + p;
        r.draw_sprite_ext(*layers, kLayerLightWindows, cx, main_y, 1, 1, 0, kWhite,
                          (0.84 + 0.08 * zk::det::sin(40 * kPi * delta)) * light);
        r.draw_sprite_ext(*layers, kLayerLightGlow, cx, main_y, 1, 1, 0, kWhite,
                          (0.4 + 0.2 * zk::det::sin(2 * kPi * delta)) * light);
        r.set_blend(BlendMode::Normal);
    }
}

// [SECTION] The overlay

void objTitleOverlay::on_create() {
    Instance::on_create();
    alpha = 0;
    next_object = kNextNone;
    timer[0] = kMusicDelay;
}

void objTitleOverlay::on_step() {
    alpha = std::min(alpha + kAlphaStep, 1.0);
}

void objTitleOverlay::on_timer(int n) {
    if (n != 0) return;
    Game& g = game_of(*this);
    // A track left playing (it never is after play, which stops every
    // sound) is not started twice over itself.
    if (g.global.is_music_on && !audio_is_playing(g, "sndMenu"))
        audio_play_sound(g, "sndMenu", kMusicPriority, true);
    if (next_object == kNextMainMenu) open_main_menu(*world, depth - 1, MainMenuFocus::StoryMode);
    next_object = kNextNone;
}

void objTitleOverlay::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Sprite* base = g.sprites.find("sprPanelBase");
    if (!base || alpha <= 0) return;
    const double x = v.x - 8, y = v.y - 8, w = v.width + 16, h = v.height + 16;
    r.draw_sprite_stretched_ext(*base, 0, x, y, w, h, kBlack, 0.4 * alpha);
    // The warm colour taken out of the picture: what is left leans blue.
    r.set_blend(BlendMode::SubtractClamp);
    r.draw_sprite_stretched_ext(*base, 0, x, y, w, h, kWarmTakenOut, 0.125 * alpha);
    r.set_blend(BlendMode::Normal);
}

// [SECTION] The title

void objTitle::on_create() {
    Instance::on_create();
    animate = 0;
    frame = 0;
    closing = 0;
    close_delta = 0;
}

bool objTitle::start_pressed() {
    Game& g = game_of(*this);
    const Globals& G = g.global;
    const InputState& in = world->input;
    if (ui_is_phone(G)) return pointer_pressed(g);
    if (ui_key_pressed(in, Key::Enter)) return true;
    // The console's two shoulder buttons held together, tested every frame.
    return ui_is_switch(G) && shoulders_held(g, in);
}

std::string objTitle::prompt_text() {
    Game& g = game_of(*this);
    const objLanguage* t = language_table(g);
    if (ui_is_phone(g.global)) return t ? t->text_title_touch_start : "Touch screen to start!";
    const std::string button = ui_is_switch(g.global) ? "L + R" : "start";
    return string_variable(t ? t->text_title_press_start : "Press {0} button!", button);
}

void objTitle::on_step() {
    if (closing) {
        if (close_delta + kCloseStep >= 1) {
            destroy();
            return;
        }
        close_delta += kCloseStep;
        return;
    }
    if (animate >= 1 && start_pressed()) {
        closing = 1;
        animate = 2;
        auto* o = world->create<objTitleOverlay>(0, 0);
        if (o) {
            o->depth = depth - 1;
            o->next_object = objTitleOverlay::kNextMainMenu;
        }
        return;
    }
    animate = std::min(animate + kIntroStep, 1.0);
    if (animate >= 1) frame = (frame + 1) % kBlinkFrames;
}

void objTitle::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Usable u = usable_rect(g, v);
    const double cx = u.cx(), cy = u.cy();
    const Sprite* title = g.sprites.find("sprTitle");
    if (closing) {
        if (title)
            r.draw_sprite_ext(*title, 0, cx, cy, 1, 1, 0,
                              Colour::grey(1 - ease_in_out_quartic(close_delta)), 1 - close_delta);
        return;
    }
    if (animate >= 0.1 && title) {
        const double a = inverse_lerp(animate, 0.1, 0.7);
        r.draw_sprite_ext(*title, 0, cx, cy + kRise * ease_in_quartic(1 - a), 1, 1, 0,
                          Colour::grey(a), 1);
    }
    if (animate < 0.85) return;
    const double alpha = inverse_lerp(animate, 0.85, 1);
    const objLanguage* t = language_table(g);
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_alpha(alpha);
    if (frame >= kBlinkFrames / 2) {
        r.set_colour(kPromptColour);
        draw_text_shadowed(g, r, cx, std::round(u.top + 0.77 * (u.bottom - u.top)), prompt_text());
    }
    r.set_colour(kWhite);
    draw_text_shadowed(g, r, cx, u.bottom - 16, t ? std::string_view(t->text_title_credit) : "");
    r.set_font(&font_small(g));
    r.set_halign(HAlign::Right);
    r.set_valign(VAlign::Top);
    r.set_colour(kVersionColour);
    r.draw_text(u.right, u.top, kVersion);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
    g.reset_draw_state();
}

}  // namespace zk
