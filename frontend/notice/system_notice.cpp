/*
 * Shows queued player notices one at a time near the top of the view. The step moves the oldest
 * entry of Game::player_notices into the entity's own fields and counts its frames; the display
 * draw reads those fields, turns kind and value into text and applies the fade. The text is looked
 * up anew on each draw, so it follows the table in use at that moment. The installed hook makes
 * the entity when the world holds none.
 */
#include "frontend/notice/system_notice.h"

#include <algorithm>

#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"

namespace zk {

ZK_KIND_ROOT(objSystemNotice);

void objSystemNotice::on_create() {
    Instance::on_create();
    persistent = true;
    depth = -9000;  // above everything but the debug overlay
}

void objSystemNotice::on_step() {
    Game& g = game_of(*this);
    // The count goes up only while a notice is on show. At kShowFrames the slot empties, and the
    // code below can fill it again in the same step, so two queued notices follow without a blank
    // frame.
    if (notice_kind >= 0 && ++shown >= kShowFrames) {
        notice_kind = -1;
        notice_value.clear();
        shown = 0;
    }
    // The next one waits for the language table, so it reads in the
    // player's language.
    if (notice_kind < 0 && !g.player_notices.empty() && language_table(g)) {
        // A copy, since erasing the front entry would leave a reference to it dangling.
        const PlayerNotice n = g.player_notices.front();
        g.player_notices.erase(g.player_notices.begin());
        notice_kind = int(n.kind);
        notice_value = n.value;
        shown = 0;
    }
}

double objSystemNotice::opacity() const {
    if (notice_kind < 0) return 0;
    const double in = double(shown + 1) / kFadeFrames;
    const double out = double(kShowFrames - shown) / kFadeFrames;
    // The smaller ramp wins: shown 0 gives 1/20 = 0.05, 19 to 280 give 1, and 299 gives 0.05
    // again.
    return std::clamp(std::min(in, out), 0.0, 1.0);
}

std::string system_notice_text(const Game& g, const PlayerNotice& notice) {
    const objLanguage* t = language_table(g);
    const std::string* format = nullptr;
    switch (notice.kind) {
        case PlayerNoticeKind::ProgressNotLoaded:
            format = t ? &t->text_notice_progress_not_loaded : nullptr;
            break;
        case PlayerNoticeKind::BackupLoaded:
            format = t ? &t->text_notice_backup_loaded : nullptr;
            break;
        case PlayerNoticeKind::ProgressLeftInPlace:
            format = t ? &t->text_notice_progress_left : nullptr;
            break;
        case PlayerNoticeKind::SaveFailed:
            format = t ? &t->text_notice_save_failed : nullptr;
            break;
        case PlayerNoticeKind::SavingOff:
            format = t ? &t->text_notice_saving_off : nullptr;
            break;
    }
    // With no table or an empty entry the bare value is shown, without a sentence around it.
    if (!format || format->empty()) return notice.value;
    return string_variable(*format, notice.value);
}

void objSystemNotice::on_draw_display(Renderer& r) {
    const double a = opacity();
    if (a <= 0) return;
    Game& g = game_of(*this);
    const std::string text =
        system_notice_text(g, PlayerNotice{PlayerNoticeKind(notice_kind), notice_value});
    const Font& font = language_font(g);
    r.set_font(&font);
    const int w = r.string_width(text);
    const int h = r.string_height(text);
    const double cx = world->view.width / 2.0;
    // A dark band behind the text keeps it legible over any room.
    r.set_colour(Colour(10, 9, 20));
    r.set_alpha(0.75 * a);
    r.draw_rectangle(cx - w / 2.0 - 6, kTop - 4, cx + w / 2.0 + 6, kTop + h + 3, false);
    r.set_colour(Colour(255, 255, 255));
    r.set_alpha(a);
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Top);
    draw_text_shadowed(g, r, cx, kTop, text);
    g.reset_draw_state();
}

namespace {

// Every game shows its notices: the entity is made the first frame one waits
// and lives on from there.
void install_system_notice(Game& g) {
    g.present_notices = [](Game& game) {
        if (game.world.count<objSystemNotice>() == 0) game.world.create<objSystemNotice>(0, 0);
    };
}

}  // namespace
ZK_GAME_PLUGIN(system_notice, install_system_notice);

}  // namespace zk
