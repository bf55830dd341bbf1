/*
 * Shows unlocked achievements one after another on a single persistent card.
 * achievement_toast_show adds a number to the card's queue, on_step counts how long the first has
 * shown and then removes it, and on_draw_display draws that first entry at the height drop() works
 * out from the same count. The card destroys itself once the queue is empty.
 */
#include "services/achievements/toast.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"

namespace zk {

ZK_KIND_ROOT(objAchievementToast);

void objAchievementToast::on_create() {
    persistent = true;
    depth = kDepth;
    time = 0;
}

void objAchievementToast::on_step() {
    if (queue.empty()) {
        destroy();
        return;
    }
    if (++time < kShow) return;
    queue.erase(queue.begin());
    // Starting the count again makes the next achievement slide in from above like the first.
    time = 0;
    if (queue.empty()) destroy();
}

double objAchievementToast::drop() const {
    if (queue.empty()) return 0;
    const double in = std::min(1.0, time / double(kSlide));
    const double out = std::min(1.0, (kShow - time) / double(kSlide));
    // The smaller ramp wins: at time 5 the way in gives 5/15, at time 175 the way out gives the
    // same, and from 15 to 165 both are 1.
    const double t = std::clamp(std::min(in, out), 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);  // eases to a stop
}

void objAchievementToast::on_draw_display(Renderer& r) {
    if (queue.empty()) return;
    Game& g = game_of(*this);
    const int n = queue.front();
    const objLanguage* t = language_table(g);
    const double vw = world->view.width;
    const double x = std::floor((vw - kWidth) / 2);
    const double top = 4 + g.global.screen_padding_top;
    // At drop 0 the card's top edge is at -38, two pixels clear of the view; at 1 it rests at top.
    const double y = std::round(-kHeight - 2 + (top + kHeight + 2) * drop());
    r.set_colour(kWhite);
    r.set_alpha(1);
    if (const Sprite* card = g.sprites.find("sprAchievementToast")) r.draw_sprite(*card, 0, x, y);
    if (const Sprite* icons = g.sprites.find("sprAchievementIcons"))
        r.draw_sprite(*icons, n - 1, x + 6, y + 6);
    // The language's font; its own shadow where the font has none.
    const Font* font = t ? g.font(t->font) : nullptr;
    if (!font) font = &font_small(g);
    r.set_font(font);
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Top);
    const double tx = x + 6 + kIcon + 5;
    const std::string header = t ? t->text_achievement_unlocked : "Achievement unlocked";
    const std::string name =
        t ? objLanguage::element(t->text_achievement_name, n - 1) : std::string();
    const double oy = t && !t->font_shadowed ? t->font_offset_y : 0;
    auto line = [&](double ly, const std::string& text, Colour c) {
        if (t && !t->font_shadowed) {
            r.set_colour(Colour(36, 53, 87));
            r.draw_text(tx + 1, ly + oy + 1, text);
        }
        r.set_colour(c);
        r.draw_text(tx, ly + oy, text);
    };
    line(y + 4, header, Colour(255, 216, 112));
    line(y + 20, name, kWhite);
    r.set_colour(kWhite);
    g.reset_draw_state();
}

void achievement_toast_show(Game& g, int n) {
    if (n < 1 || n > 15) return;
    objAchievementToast* shown = nullptr;
    g.world.with<objAchievementToast>([&](objAchievementToast& t) {
        // A card with an empty queue is about to go, so it is passed over and a new one is made.
        if (!shown && !t.queue.empty()) shown = &t;
    });
    if (!shown) shown = g.world.create<objAchievementToast>(0, 0);
    if (shown) shown->queue.push_back(n);
}

}  // namespace zk
