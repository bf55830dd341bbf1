/*
 * Lets the player choose how a new game in an empty slot is played, then fills that slot and
 * starts the first tower floor. open_mode_choice() creates the screen, whose on_create() makes the
 * buttons, and only then gives it its slot and depth. A press comes back as ButtonPressed: Back
 * reopens the slot screen, a mode goes on to start_new_game(). The chosen flag lets the first
 * accepted press through and drops later ones.
 */
#include "frontend/story/mode_choice.h"

#include <cmath>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/menu/screens.h"
#include "frontend/story/menu_frame.h"
#include "frontend/story/story_mode.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objStoryModeSelect);
ZK_KIND(objStoryModeSelectButton, objCommonButton);

namespace {

constexpr double kInset = 8;        // px from the window's left and top to the first mode
constexpr double kBackTop = 158;    // px below the window's top
constexpr double kTitleRise = 12;   // px above the window's top
constexpr double kWindowRise = 85;  // the window's top, px above the view's centre
constexpr int kLastFloorId = floor_id_of_tower(13);

std::string text_or_empty(Game& g, const std::string objLanguage::*field) {
    const objLanguage* t = language_table(g);
    return t ? t->*field : std::string();
}

}  // namespace

// Stage select reads 1 as a plain clear and 2 as a perfect one, so either result unlocks the mode.
bool story_perfect_unlocked(const Globals& g) {
    return stage_get(g, kLastFloorId) >= 1;
}

// [SECTION] The screen

void objStoryModeSelect::describe(KindSetup<objStoryModeSelect>& k) {
    k.answer<ButtonPressed>(&objStoryModeSelect::on_button_pressed);
}

double objStoryModeSelect::window_left() const {
    return menu_centre_x(*world) - kWindowWidth / 2;
}

double objStoryModeSelect::window_top() const {
    return menu_centre_y(*world) - kWindowRise;
}

void objStoryModeSelect::on_create() {
    Instance::on_create();
    World& w = *world;
    Game& g = game_of(*this);
    const double left = window_left(), top = window_top();
    // The mode number also sets the place: mode 0 stands 8 px below the window's top and mode 1 at
    // 8 + 70 = 78 px.
    auto mode_button = [&](int mode) -> int {
        auto* b = story_button_create<objStoryModeSelectButton>(
            *this, true, left + kInset, top + kInset + kModeStep * mode, kModeWidth, kModeHeight);
        if (!b) return kNoone;
        b->mode = mode;
        return b->id;
    };
    button_normal = mode_button(0);
    button_perfect = mode_button(1);
    if (auto* p = w.find_as<objButtonParent>(button_perfect)) {
        // Locked until 13F has been cleared; the tint follows at once so it
        // is never drawn in full colour while locked.
        p->enabled = story_perfect_unlocked(g.global) ? 1 : 0;
        p->button_refresh_tint();
    }
    button_back = button_create<objBackButton>(
                      *this, true, menu_centre_x(w) - kBackWidth / 2, top + kBackTop, kBackWidth,
                      kBackHeight, text_or_empty(g, &objLanguage::text_back), nullptr, 0)
                      ->id;
    if (!ui_is_phone(g.global)) {
        button_navigate_set_vertical(w, {button_normal, button_perfect, button_back});
        button_navigate_set_hovered(w, button_normal);
    }
}

// The buttons were made in on_create(), before the screen was given its real depth, so they have
// to be moved along with it: a screen at 10 puts them at 9.
void objStoryModeSelect::set_depth(int d) {
    depth = d;
    world->with<objImageButton>([&](objImageButton& b) {
        if (b.parent == id) b.depth = d - 1;
    });
}

void objStoryModeSelect::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objStoryModeSelect::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (chosen) return;
    World& w = *world;
    if (last_button == button_back) {
        chosen = 1;
        // Read before destroy(), so the slot screen opens on the same layer and nothing of this
        // one is used afterwards.
        const int d = depth;
        destroy();
        open_story_mode(w, d, StoryModeFocus::FirstSlot);
        return;
    }
    auto* b = w.find_as<objStoryModeSelectButton>(last_button);
    if (!b || (last_button != button_normal && last_button != button_perfect)) return;
    // A locked mode never acts (the toolkit keeps disabled buttons still);
    // checked here too, since the slot is written from it.
    if (!b->enabled) return;
    chosen = 1;
    start_new_game(b->mode);
}

void objStoryModeSelect::start_new_game(int mode) {
    Game& g = game_of(*this);
    Globals& G = g.global;
    // All checks come before the first write, so a bad slot number or an empty floor list leaves
    // the profile as it was.
    if (index < 0 || index >= Globals::kSlots || G.floor_stage_list.empty()) return;
    const int first = G.floor_stage_list.front();
    if (first < 0 || first >= G.floor_count) return;
    const size_t s = size_t(index);
    // The list holds indices into the floor tables, while a slot keeps the floor's id;
    // slot_floor_index() on the slot screen later searches by that id.
    const int id = G.floor_id[size_t(first)];
    G.save_stage[s] = id;
    G.save_mode[s] = mode;
    G.save_status_dead[s] = 0;
    G.save_status_time[s] = 0;
    g.save_profile();
    G.save_current = index;
    G.last_menu_state = 0;
    // is_cutscene_appear() is given nothing but the globals, so the floor has to be set before it
    // is asked.
    game_set_floor(G, id);
    if (is_cutscene_appear(G))
        cutscene_start(g);
    else
        game_start(g);
}

void objStoryModeSelect::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const double top = window_top();
    draw_menu_window(g, r, window_left(), top, kWindowWidth, kWindowHeight);
    draw_menu_title(g, r, menu_centre_x(*world), top - kTitleRise,
                    text_or_empty(g, &objLanguage::text_story_select_mode));
    draw_menu_guide(g, r);
}

InstanceId open_mode_choice(World& w, int depth, int slot) {
    auto* s = w.create<objStoryModeSelect>(0, 0);
    if (!s) return kNoone;
    s->index = slot;
    s->set_depth(depth);
    return s->id;
}

// [SECTION] The mode button

void objStoryModeSelectButton::draw_content(Renderer& r) {
    Game& g = game_of(*this);
    const Colour c = Colour::hex(image_blend);
    const double cx = std::floor(x + width() / 2);
    const HAlign h = r.halign();
    const VAlign v = r.valign();
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    if (const Sprite* line = g.sprites.find("sprButtonVerticalLine")) {
        // The sprite is stretched to the button's width less 16: 184 px on a 200 px button. The
        // max keeps a zero-width sprite from dividing by zero.
        const double sx = (width() - kDividerInset) / std::max(1, line->width);
        r.draw_sprite_ext(*line, 0, cx, y + kDividerY, sx, 1, 0, c, image_alpha);
    }
    const bool perfect = mode == 1;
    r.set_font(&font_small(g));
    // Multiplied by the button's tint so the label of a locked mode dims with the rest of the
    // button.
    r.set_colour(multiply_colour(c, perfect ? objStoryModeSaveButton::kPerfectColour
                                            : objStoryModeSaveButton::kNormalColour));
    r.draw_text(cx, y + kLabelY, perfect ? "Perfect mode" : "Normal mode");
    r.set_font(&language_font(g));
    r.set_colour(c);
    const objLanguage* t = language_table(g);
    if (t)
        draw_text_shadowed(g, r, cx, y + kTextY,
                           perfect ? t->text_mode_perfect : t->text_mode_normal);
    r.set_font(&font_small(g));
    r.set_halign(h);
    r.set_valign(v);
}

}  // namespace zk
