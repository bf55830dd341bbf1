#include "frontend/menu/main_menu.h"

#include <cmath>

#include "core/localisation/language_table.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objMenu);

void objMenu::describe(KindSetup<objMenu>& k) {
    k.answer<ButtonPressed>(&objMenu::on_button_pressed);
}

void objMenu::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    World& w = *world;
    // In rmMenu the view stays at the room's origin: the layout is in view
    // pixels, and the buttons are fixed to the view.
    draw_begin_x = std::floor(w.view.width / 2.0 + kOffsetX);
    draw_begin_y = std::floor(w.view.height / 2.0 + kOffsetY);
    const objLanguage* t = language_table(g);
    const Sprite* icons = g.sprites.find("sprUIIngameIcons");
    const double bx = draw_begin_x + kButtonLeft;
    const double by = draw_begin_y + kButtonTop;
    button_story_mode =
        button_native_create(*this, true, bx, by, kButtonWidth, kButtonHeight,
                             t ? t->text_story_mode : "Story mode", icons, kIconStoryMode)
            ->id;
    button_challenge_mode =
        button_native_create(*this, true, bx, by + kButtonPitch, kButtonWidth, kButtonHeight,
                             t ? t->text_challenge_mode : "Challenge mode", icons,
                             kIconChallengeMode)
            ->id;
    button_settings =
        button_native_create(*this, true, bx, by + 2 * kButtonPitch, kButtonWidth, kButtonHeight,
                             t ? t->text_settings : "Settings", icons, kIconSettings)
            ->id;
    if (!ui_is_phone(g.global)) {
        button_navigate_set_vertical(w,
                                     {button_story_mode, button_challenge_mode, button_settings});
        button_navigate_set_hovered(w, button_story_mode);
    }
}

void objMenu::focus(MainMenuFocus f) {
    if (ui_is_phone(global_of(*this))) return;
    InstanceId b = button_story_mode;
    if (f == MainMenuFocus::ChallengeMode) b = button_challenge_mode;
    if (f == MainMenuFocus::Settings) b = button_settings;
    button_navigate_set_hovered(*world, b);
}

void objMenu::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objMenu::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    World& w = *world;
    const int at = depth;
    // Each screen takes the menu's place at its depth; the menu and its
    // buttons go first, so only the new screen's buttons are left.
    if (last_button == button_story_mode) {
        destroy();
        open_story_mode(w, at, StoryModeFocus::FirstSlot);
    } else if (last_button == button_challenge_mode) {
        destroy();
        open_challenge_mode(w, at, false);
    } else if (last_button == button_settings) {
        destroy();
        open_settings(w, at, false);
    }
}

void objMenu::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    if (const Sprite* panel = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *panel, 0, v.x + draw_begin_x, v.y + draw_begin_y, kWidth, kHeight);
    draw_guide_line(g, r);
    g.reset_draw_state();
}

// [SECTION] Opening the menu

InstanceId open_main_menu(World& w, int depth, MainMenuFocus focus) {
    auto* m = w.create<objMenu>(0, 0);
    if (!m) return kNoone;
    // The buttons were made one above the menu's creation depth; they move
    // with it.
    const int made_at = m->depth;
    m->depth = depth;
    w.with<objImageButton>([&](objImageButton& b) {
        if (b.parent == m->id) b.depth = b.depth - made_at + depth;
    });
    m->focus(focus);
    return m->id;
}

}  // namespace zk
