/*
 * Animates and draws a bar of a boss's hit points. target() looks the boss up afresh at each use,
 * so the gauge keeps an id and never a pointer that could outlive the boss. on_step() compares the
 * hit points with last_hp to start the trail, then moves the trail, the opening and the opacity;
 * on_draw() only reads that state.
 */
#include "play/boss_gauge/boss_gauge.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/localisation/fonts.h"
#include "enemies/enemy_base.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "state/globals.h"

namespace zk {

ZK_KIND_ROOT(objUIBossGauge);
ZK_KIND_PLAYS(objUIBossGauge, RoleBossGauge);

namespace {

double fraction(const objEnP& e, int hp) {
    return e.hp_max > 0 ? double(hp) / double(e.hp_max) : 0.0;
}

}  // namespace

void objUIBossGauge::describe(KindSetup<objUIBossGauge>& k) {
    k.answer<GaugeTarget>(&objUIBossGauge::on_gauge_target);
    k.answer<PlayEnded>(&objUIBossGauge::on_play_ended);
}

void objUIBossGauge::on_create() {
    alpha = 0;
    scale = 0;
    flash = 0;
    flash_scale = 0;
    boss = kNoone;
    const objEnP* b = target();
    last_hp = b ? b->hp : 0;
}

void objUIBossGauge::on_gauge_target(GaugeTarget& m) {
    boss = m.boss;
    const objEnP* b = target();
    // Taken from the new boss at once, or on_step() would see the difference between two bosses as
    // a hit.
    last_hp = b ? b->hp : 0;
}

objEnP* objUIBossGauge::target() const {
    if (boss != kNoone) {
        // A boss that was named but is gone gives null; it does not fall back to the room's first
        // boss.
        Instance* i = world->find(boss);
        return i && i->is<objEnP>() ? static_cast<objEnP*>(i) : nullptr;
    }
    objEnP* first = nullptr;
    world->with<objEnP>([&](objEnP& e) {
        if (!first && e.is_boss != objEnP::kRegular) first = &e;
    });
    return first;
}

double objUIBossGauge::fill() const {
    const objEnP* b = target();
    return b && b->hp > 0 ? fraction(*b, b->hp) : 0.0;
}

double objUIBossGauge::opening() const {
    // Opens fast and settles slowly: at scale 0.5 the result is already 1 - 0.0625 = 0.9375.
    const double u = 1 - scale;
    return 1 - u * u * u * u;
}

void objUIBossGauge::on_step() {
    // Any living boss in the room keeps the gauge visible, not only the one it follows.
    bool enabled = false;
    world->with<objEnP>([&](objEnP& e) {
        if (e.is_boss != objEnP::kRegular && e.hp > 0) enabled = true;
    });
    double current = 0;
    if (objEnP* b = target()) {
        // Measured from last_hp, so on the frame of a hit this is still the length before it.
        current = fraction(*b, last_hp);
        if (b->hp != last_hp) {
            // The trail starts at the old length.
            flash_scale = current;
            flash = 1;
            last_hp = b->hp;
        }
    }
    if (flash - kFlashStep > kFlashRest) flash -= kFlashStep;
    if (flash < kFlashHold) {
        // A hit from 80 to 60 of 100 starts the trail at 0.8, and at 0.003 a frame it needs about
        // 67 frames to reach 0.6. Then its length drops to 0 and its remaining strength fades.
        if (flash_scale - kTrailStep > current) {
            flash_scale -= kTrailStep;
        } else {
            flash_scale = 0;
            flash = std::max(0.0, flash - kFlashStep);
        }
    }
    scale = std::min(1.0, scale + kOpenStep);
    const double to = enabled ? 1.0 : 0.0;
    alpha = alpha < to ? std::min(to, alpha + kFadeStep) : std::max(to, alpha - kFadeStep);
}

void objUIBossGauge::on_draw(Renderer& r) {
    if (const Kind* pause = role_kind<RolePauseScreen>(); pause && world->exists(pause)) return;
    if (alpha <= 0) return;
    Game& g = game_of(*this);
    const Globals& gl = g.global;
    const View& v = world->view;
    const Sprite& spr = g.sprites.get("sprUIBossGauge");
    const double w = v.width - 2 * kMarginX;
    const double left = v.x + kMarginX;
    const double top = v.y + kTop + gl.screen_padding_top;
    const double unit = w / kPieceWidth;
    const double e = opening();

    r.draw_sprite_ext(spr, kLeftCap, left, top, 1, 1, 0, kWhite, alpha);
    // A view 288 px wide gives w = 248 and unit = 31; the body is stretched over 30 pieces after
    // the left cap.
    r.draw_sprite_ext(spr, kBody, left + kPieceWidth, top, unit - 1, 1, 0, kWhite, alpha);
    r.draw_sprite_ext(spr, kRightCap, left + w, top, 1, 1, 0, kWhite, alpha);
    // Drawn before the fill, which covers all but the lost part.
    if (flash > 0 && flash_scale > 0)
        r.draw_sprite_ext(spr, kTrail, left, top, unit * flash_scale * e, 1, 0, kWhite,
                          alpha * flash);
    const objEnP* b = target();
    if (!b) return;
    if (b->hp > 0)
        r.draw_sprite_ext(spr, kFill, left, top, unit * fraction(*b, b->hp) * e, 1, 0, kWhite,
                          alpha);
    r.set_font(&font_small(g));
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Top);
    r.set_colour(kWhite);
    r.set_alpha(alpha);
    r.draw_text(left + kNameX, top + kNameY, b->name);
    g.reset_draw_state();
}

}  // namespace zk
