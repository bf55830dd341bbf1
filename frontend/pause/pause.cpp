#include "frontend/pause/pause.h"

#include <algorithm>

#include "core/audio/audio.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/localisation/language_table.h"
#include "core/messages.h"
#include "frontend/pause/freeze_list.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"
#include "play/hud/hud.h"

namespace zk {

ZK_KIND_ROOT(objPause);
ZK_KIND_PLAYS(objPause, RolePause);
ZK_KIND(objUIPauseButton, objButtonParent);
ZK_KIND_PLAYS(objUIPauseButton, RolePauseButton);
ZK_KIND(objUIPauseScreen, objGroundButton);
ZK_KIND_PLAYS(objUIPauseScreen, RolePauseScreen);

// [SECTION] The pause holder

void objPause::on_create() {
    Instance::on_create();
    depth = kDepth;
}

void objPause::wake_all() {
    for (int i : instance)
        world->activate(world->find_any(i));
}

void objPause::freeze_all() {
    for (int i : instance)
        world->deactivate(world->find_any(i));
}

void objPause::on_end_step() {
    wake_all();
}

void objPause::on_draw_display(Renderer&) {
    if (release) {
        // Resume: the screen goes (and takes every holder with it); what
        // was frozen wakes before the next frame begins.
        world->destroy_all(kind_of<objUIPauseScreen>());
        if (alive()) destroy();
        return;
    }
    if (gather_game_elements) {
        gather_game_elements = 0;
        for (const Kind* k : game_element_kinds())
            pause_add(*world, k, false);
    }
    freeze_all();
}

void objPause::on_room_end() {
    // Play that was left while paused: what lives on (the door's band) goes
    // on in the next room; the rest goes with this room.
    wake_all();
    instance.clear();
    instances = 0;
}

void objPause::on_destroy() {
    wake_all();
    instance.clear();
    instances = 0;
}

bool pause_holder_exists(const World& w) {
    return w.exists(kind_of<objPause>());
}

objPause* pause_add(World& w, const Kind* kind, bool at_once) {
    objPause* holder = w.first<objPause>();
    if (!holder) holder = w.create<objPause>(0, 0);
    if (!holder || !kind) return holder;
    std::vector<Instance*> found;
    w.with(kind, [&](Instance& i) { found.push_back(&i); });
    for (Instance* i : found) {
        if (std::find(holder->instance.begin(), holder->instance.end(), i->id) !=
            holder->instance.end())
            continue;
        holder->instance.push_back(i->id);
        if (at_once) w.deactivate(i);
    }
    holder->instances = int(holder->instance.size());
    return holder;
}

void pause_cleanup(World& w) {
    w.destroy_all(kind_of<objPause>());
}

objPause* pause_game_elements(World& w) {
    objPause* holder = pause_add(w, nullptr);
    if (!holder) return nullptr;
    for (const Kind* k : game_element_kinds())
        pause_add(w, k, false);
    holder->gather_game_elements = 1;
    return holder;
}

// [SECTION] The pause button

namespace {

bool pause_screen_open(const World& w) {
    return w.exists(kind_of<objUIPauseScreen>());
}

}  // namespace

void objUIPauseButton::describe(KindSetup<objUIPauseButton>& k) {
    k.answer<PlayEnded>(&objUIPauseButton::on_play_ended);
}

void objUIPauseButton::on_create() {
    objButtonParent::on_create();
    persistent = true;
    type = kTypeBack;
    fixed = 1;
    // Made at its place in the view (px from the view's top-left corner).
    anchor_x = x;
    anchor_y = y;
    if (const Sprite* icons = game_of(*this).sprites.find("sprUIIngameIcons")) set_sprite(icons);
    image_index = kIconFrame;
    // A thumb's width around the icon, kept inside the view's corner.
    set_mask_box(-14, -10, 9, 14);
    image_alpha = 0;
    follow_view();
}

void objUIPauseButton::on_step() {
    if (objUI* hud = hud_find(game_of(*this))) image_alpha = hud->virtual_key_alpha;
    objButtonParent::on_step();
    if (!alive()) return;
    // Enter opens it too (it never holds the focus).
    if (enabled && !pause_screen_open(*world) && !button_input_locked(*world) &&
        ui_key_pressed(world->input, Key::Enter))
        button_activate();
}

void objUIPauseButton::on_end_step() {
    // A phone sent to the background comes back to the pause screen.
    const Game& g = game_of(*this);
    if (ui_is_phone(g.global) && world->input.current().suspended && enabled &&
        !pause_screen_open(*world))
        button_activate();
}

void objUIPauseButton::on_draw(Renderer& r) {
    follow_view();
    if (image_alpha <= 0 || !sprite()) return;
    draw_self(r);
}

void objUIPauseButton::on_room_end() {
    if (!enabled) destroy();
}

void objUIPauseButton::button_action() {
    if (!enabled || pause_screen_open(*world)) return;
    if (objUIPauseScreen* s = world->create<objUIPauseScreen>(0, 0)) (void)s;
}

// [SECTION] The pause screen

void objUIPauseScreen::describe(KindSetup<objUIPauseScreen>& k) {
    k.answer<ButtonPressed>(&objUIPauseScreen::on_button_pressed);
}

double objUIPauseScreen::panel_left() const {
    return std::floor((world->view.width - kPanelWidth) / 2);
}

double objUIPauseScreen::panel_top() const {
    return std::floor((world->view.height - kPanelHeight) / 2);
}

void objUIPauseScreen::on_create() {
    objGroundButton::on_create();  // a catcher over the view, type 3
    World& w = *world;
    Game& g = game_of(*this);
    // One depth above the pause button.
    depth = objUI::kDepth - 1;
    w.with<objUIPauseButton>([&](objUIPauseButton& b) {
        depth = b.depth - 1;
        b.visible = false;
    });
    pause_game_elements(w);
    // The music plays on, quieter, behind the screen.
    if (objUI* hud = hud_find(g))
        if (hud->current_music >= 0 && g.audio.is_sound_playing(hud->current_music))
            g.audio.set_sound_gain(hud->current_music, kMusicGain, kMusicRampMs);
    const objLanguage* t = language_table(g);
    const Sprite* icons = g.sprites.find("sprUIIngameIcons");
    const double bx = panel_left() + 8, by = panel_top() + 8;
    auto text = [&](const std::string objLanguage::*field) {
        return t ? t->*field : std::string();
    };
    button_resume = button_create<objBackButton>(*this, true, bx, by, kButtonWidth, kButtonHeight,
                                                 text(&objLanguage::text_ingame_resume), icons, 0)
                        ->id;
    button_retry =
        button_native_create(*this, true, bx, by + kButtonStep, kButtonWidth, kButtonHeight,
                             text(&objLanguage::text_ingame_retry), icons, 1)
            ->id;
    button_exit =
        button_native_create(*this, true, bx, by + 2 * kButtonStep, kButtonWidth, kButtonHeight,
                             text(&objLanguage::text_ingame_exit), icons, 2)
            ->id;
    if (!ui_is_phone(g.global)) {
        button_navigate_set_vertical(w, {button_resume, button_retry, button_exit});
        button_navigate_set_hovered(w, button_resume);
    }
}

void objUIPauseScreen::on_destroy() {
    World& w = *world;
    Game& g = game_of(*this);
    if (objUI* hud = hud_find(g))
        if (hud->current_music >= 0) g.audio.set_sound_gain(hud->current_music, 1.0f, kMusicRampMs);
    w.with<objUIPauseButton>([](objUIPauseButton& b) { b.visible = true; });
    pause_cleanup(w);
    button_child_cleanup(w, *this);
    if (resuming) g.audio.resume_all();
}

void objUIPauseScreen::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (left || resuming) return;
    if (last_button == button_resume)
        resume();
    else if (last_button == button_retry)
        leave(true);
    else if (last_button == button_exit)
        leave(false);
}

void objUIPauseScreen::resume() {
    // The screen and its buttons leave the picture now; play wakes when this
    // frame is drawn (the holder removes the screen then), so the frame the
    // pause began in and the first frame after it join without a seam.
    World& w = *world;
    resuming = 1;
    visible = false;
    button_child_cleanup(w, *this);
    w.with<objUIPauseButton>([](objUIPauseButton& b) { b.visible = true; });
    if (objPause* holder = w.first<objPause>())
        holder->release = 1;
    else
        destroy();
}

void objUIPauseScreen::leave(bool retry) {
    Game& g = game_of(*this);
    World& w = *world;
    Globals& G = g.global;
    left = 1;
    g.audio.stop_all();
    visible = false;
    button_child_cleanup(w, *this);
    if (objUI* hud = hud_find(g)) hud->enabled = 0;
    w.with<objUIPauseButton>([](objUIPauseButton& b) { b.enabled = 0; });
    // An abandoned Challenge run is not scored. The counter is frozen, so it
    // is looked for among the sleeping too.
    for (const auto& i : w.all_instances())
        if (i->alive() && i->is<objUIScoreCounter>()) w.destroy(i.get());
    if (G.save_current >= 0) g.save_profile();
    if (retry) {
        game_start(g);
        return;
    }
    // Leaving the tutorial counts as having done it.
    if (G.need_tutorial == 1) {
        G.need_tutorial = 0;
        g.save_profile();
    }
    game_goto(g, kMenuRoom, kFadeInterface);
}

void objUIPauseScreen::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    draw_ground(g, r);
    if (const Sprite* window = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *window, 0, v.x + panel_left(), v.y + panel_top(), kPanelWidth,
                          kPanelHeight);
    draw_guide_line(g, r, kGuideRise);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

}  // namespace zk
