#include "player/player.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/camera.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/input/input.h"
#include "core/localisation/language_table.h"
#include "core/messages.h"
#include "core/services.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "player/aftermath.h"
#include "player/spawn.h"
#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objPlayer);

// Spawns the kind playing a role at (x, y) with the given depth; null while
// no kind plays it.
template <class Role>
Instance* spawn_role(World& w, double x, double y, int depth) {
    const Kind* k = role_kind<Role>();
    Instance* i = k ? w.create_kind(k, x, y) : nullptr;
    if (i) i->depth = depth;
    return i;
}

namespace {

bool tutorial_floor(const Globals& g) {
    return g.floor_current >= 0 && g.floor_current < int(g.floor_type.size()) &&
           g.floor_type[size_t(g.floor_current)] == 0;
}

const Sprite& skin(const Instance& i, const std::string& name, const char* fallback) {
    return sprite_named(i, name.empty() ? fallback : name);
}

// Gives a fountain's message its text: recovery line `line` of the active
// language table.
void fountain_message(Game& g, Instance& message, int line) {
    const objLanguage* table = language_table(g);
    const std::string text = table ? objLanguage::element(table->text_recovery, line) : "";
    if (text.empty()) {
        g.log("fountain message: no text_recovery " + std::to_string(line));
        return;
    }
    g.world.apply_settings(message, Settings{{"text", text}});
}

int sign_int(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Runs `f` on every instance of the named kind that overlaps `self` where he
// stands; nothing when the kind does not exist.

}  // namespace

// [SECTION] Creation and bookkeeping

void objPlayer::use_body_box() {
    // The body sprite's box with its origin put on his centre line, x + 10,
    // where he is drawn.
    const Sprite& s = skin(*this, global_of(*this).player_skin_idle, "sprPlayerIdle");
    const int dx = 10 - s.xorigin;
    set_mask(nullptr);
    if (s.has_box())
        set_mask_box(s.bbox_left + dx, s.bbox_top - s.yorigin, s.bbox_right + dx,
                     s.bbox_bottom - s.yorigin);
    else
        set_mask_box(0, -30, 19, -1);
}

void objPlayer::on_create() {
    Game& g = game_of(*this);
    Globals& G = g.global;
    set_sprite(&skin(*this, G.player_skin_idle, "sprPlayerIdle"));
    image_speed = 0;
    image_index = 0;
    use_body_box();
    if (const Kind* water = water_kind()) water_status = world->place_meeting(*this, x, y, water);
    last_floor_y = bbox_bottom();
    stick_sprite = &sprite_named(
        *this, G.floor_current_mode == 1 ? "sprPlayerStickPerfect" : "sprPlayerStickNormal");
    publish_position();
    timer[11] = kClockTick;
    const Kind* ui = role_kind<RoleHud>();
    if (ui && !world->exists(ui)) spawn_role<RoleHud>(*world, 0, 0, -90);
}

void objPlayer::publish_position() {
    Globals& G = global_of(*this);
    G.player_x = x + 10;
    G.player_y = y - 15;
}

void objPlayer::on_timer(int n) {
    if (is_win) return;  // frozen
    Game& g = game_of(*this);
    Globals& G = g.global;
    switch (n) {
        case 0:  // the landing frame is over
            image_index = 0;
            break;
        case 1:
            is_hurt = 0;
            break;
        case 11: {
            // Play time in tenths of a second, counted only in a story slot
            // and only up to 99:59:59.9; once it stops it stays stopped for
            // the rest of the room.
            const int slot = G.save_current;
            if (slot < 0 || slot >= Globals::kSlots) break;
            int& t = G.save_status_time[size_t(slot)];
            if (t >= kClockCap) break;
            ++t;
            if (++time_save >= kSaveEveryTicks) {
                time_save = 0;
                g.save_profile();
            }
            timer[11] = kClockTick;
            break;
        }
        default:
            break;
    }
}

void objPlayer::on_core_bonus_tick(CoreBonusTick&) {
    core_bonus_tick();
}

// [SECTION] Step: steering, water, falling and landing

void objPlayer::on_step() {
    if (is_win) return;  // frozen
    const int dir = int(input_right(*this)) - int(input_left(*this));
    bool in_water = false;
    Instance* contact = motion_frame(dir, true, in_water);
    publish_position();
    --floor_frame;
    --invin;
    --flash;
    if (contact) land(*contact, in_water);
}

Instance* objPlayer::motion_frame(int dir, bool effects, bool& in_water) {
    World& w = *world;
    Instance* water = water_kind() ? w.place(*this, x, y, water_kind()) : nullptr;
    in_water = water != nullptr;

    if (dir != 0) {
        entity_move_horizontal(*this, (in_water ? whspd : hspd) * dir);
        xscale = dir;
    }

    if (water_status == 1 && !in_water) {
        water_status = 0;
    } else if (water_status == 0 && in_water) {
        const double push = std::clamp(vsp, 0.5, 6.0);
        if (effects) {
            const int drops = int(2 + 1.3 * push);
            const double spread = 0.2 * push + 1;
            for (int i = 0; i < drops; ++i) {
                Instance* p = spawn_role<RoleWaterParticle>(w, x + 10 + w.rng.random_range(-4, 4),
                                                            water->bbox_top(), water->depth);
                if (!p) break;
                p->hspeed = w.rng.random_range(-spread, spread);
                p->vspeed = -w.rng.random(0.675 * push) - 0.4;
            }
        }
        vsp *= 0.75;
        water_status = 1;
        if (effects) play_sound(*this, "sndWaterIn", float(0.1 * push));
    }

    return entity_gravity_step(*this, vsp);
}

// [SECTION] The landing-arc preview

std::vector<ArcPoint> objPlayer::predict_arc(int max_frames) {
    // His own motion, run ahead on himself and undone: he is put back
    // exactly as he was, so the preview changes nothing in play.
    const double keep_x = x, keep_y = y, keep_vsp = vsp;
    const int keep_xscale = xscale, keep_water = water_status;
    const int dir = int(input_right(*this)) - int(input_left(*this));
    std::vector<ArcPoint> arc;
    for (int f = 0; f < max_frames; ++f) {
        bool in_water = false;
        Instance* contact = motion_frame(dir, false, in_water);
        arc.push_back({x + 10, double(y)});
        if (contact) break;
    }
    x = keep_x;
    y = keep_y;
    vsp = keep_vsp;
    xscale = keep_xscale;
    water_status = keep_water;
    return arc;
}

void objPlayer::draw_arc_preview(Renderer& r) {
    if (is_win) return;
    const std::vector<ArcPoint> arc = predict_arc(kArcFrames);
    if (arc.empty()) return;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    // Every third frame a dot at his feet: a 2 px bone-white dot in a dark
    // rim, so it reads over lit stone and dark sky alike, fading toward its
    // end; a bar where he will land.
    for (size_t i = kArcDotGap - 1; i < arc.size(); i += kArcDotGap) {
        const double px = std::floor(arc[i].x), py = std::floor(arc[i].y) - 1;
        // None over his own body, where they would only clutter him.
        if (std::fabs(px - (x + 10)) < 10 && py > y - 32 && py < y + 2) continue;
        const double a = 1.0 - 0.4 * double(i) / double(arc.size());
        r.set_alpha(a);
        r.set_colour(Colour(11, 10, 20));
        r.draw_rectangle(px - 1, py - 1, px + 2, py + 2, false);
        r.set_colour(Colour(230, 223, 204));
        r.draw_rectangle(px, py, px + 1, py + 1, false);
    }
    const ArcPoint& end = arc.back();
    const double ex = std::floor(end.x), ey = std::floor(end.y);
    r.set_alpha(1);
    r.set_colour(Colour(11, 10, 20));
    r.draw_rectangle(ex - 5, ey - 2, ex + 5, ey, false);
    r.set_colour(Colour(255, 216, 112));
    r.draw_rectangle(ex - 4, ey - 1, ex + 4, ey - 1, false);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

void objPlayer::land(Instance& contact, bool was_in_water) {
    World& w = *world;
    const Kind* rising = rising_floor_kind();
    if (rising && contact.is_a(rising) && w.place_meeting(*this, x, y - 4, kind_of<objWall>()))
        crush();
    last_floor_y = contact.bbox_top();
    image_index = 1;
    timer[0] = kLandingFrames;
    play_sound(*this, "sndJump");
    switch_vibration_start(game_of(*this), Rumble::Jump);
    floor_frame = 1;
    vsp = was_in_water ? kJumpSpeedWater : kJumpSpeed;
    if (contact.is<objBreakableWall>()) break_floor(contact);
    if (!was_in_water) {
        auto* left = w.create<objDust>(x + 10, last_floor_y);
        left->depth = -5;
        left->hspeed = -1.25;
        auto* right = w.create<objDust>(x + 10, last_floor_y);
        right->depth = -5;
        right->hspeed = 1.25;
        right->image_xscale = -1;
    }
}

void objPlayer::crush() {
    // Squeezed between the rising floor and a wall: no hit, no body, even
    // while invincible.
    Game& g = game_of(*this);
    World& w = *world;
    variable_set(g.global, w.rng, g.global.current_hp, 0);
    w.create<objPlayerHurtEffect>(0, 0)->depth = -82;
    for (int i = 0; i < 5; ++i) {
        // Each draw in a statement of its own, last argument first (the order
        // of a call's arguments differs between compilers).
        const double dy = w.rng.random_range(-6, 6);
        const double dx = w.rng.random_range(-5, 5);
        auto* d = w.create<objDust2>(x + 10 + dx, y - 15 + dy);
        d->depth = -5;
        const double speed = w.rng.random_range(2.25, 3.5);
        const double dir = w.rng.random(360);
        d->motion_set(dir, speed);
    }
    for (int i = 0; i < 3; ++i) {
        const double dy = w.rng.random_range(-7, 7);
        const double dx = w.rng.random_range(-5, 5);
        auto* d = w.create<objDust3>(x + 10 + dx, y - 15 + dy);
        d->depth = -5;
        const double speed = w.rng.random_range(1.25, 2);
        const double dir = w.rng.random(360);
        d->motion_set(dir, speed);
    }
    death();
}

void objPlayer::break_floor(Instance& floor) {
    World& w = *world;
    for (int i = 0; i < 4; ++i) {
        // Last argument first, as a statement of its own (see hurt above).
        const double py = w.rng.random_range(5, 15);
        const double px = w.rng.random_range(5, 15);
        auto* p = w.create<objPiece>(floor.x + px, floor.y + py);
        p->depth = 102;
        const Sprite& s = sprite_named(*this, "sprEnemyParticleBlack");
        p->set_sprite(&s);
        p->image_index = w.rng.irandom_range(0, std::max(0, s.frame_count() - 1));
        p->hsp = w.rng.random_range(-7.5, 7.5);
        p->vsp = w.rng.random_range(-5.5, -2);
    }
    play_sound(*this, "sndBlockDestroy");
    w.create<objDust2>(floor.x + 10, floor.y + 10)->depth = -5;
    floor.destroy();
}

// [SECTION] What he touches

void objPlayer::on_end_step() {
    if (is_win) return;
    check_missiles();
}

// He reacts to nothing by himself: the gimmicks, hazards and doors declare
// their contact with him (they lie in layers above) and call the touch_*
// routines below, which keep his rules for each.
void objPlayer::describe(KindSetup<objPlayer>& k) {
    k.answer<CoreBonusTick>(&objPlayer::on_core_bonus_tick);
    k.answer<StateKeyQuery>(&objPlayer::on_state_key);
}

void objPlayer::on_state_key(StateKeyQuery& q) {
    q.add_cell(x, 5);
    q.add_cell(y, 6);
    q.add_cell(vsp * 1.5, 1);
}

void objPlayer::touch_spring(Instance& s) {
    if (is_win || vsp < 0 || bbox_bottom() > s.bbox_bottom()) return;
    s.image_index = 1;
    s.timer[0] = 9;
    switch_vibration_start(game_of(*this), Rumble::Jump);
    play_sound(*this, "sndSpring");
    vsp = kSpringSpeed;
}

void objPlayer::touch_door(Instance& d, bool open) {
    if (is_win || floor_frame <= 0 || !open) return;
    game_take_door(game_of(*this), *this, d.x, d.y);
}

bool objPlayer::may_read_sign() const {
    return !is_win && floor_frame > 0;
}

void objPlayer::touch_fountain(Instance& f, bool drunk) {
    Globals& G = global_of(*this);
    if (is_win || floor_frame <= 0 || drunk) return;
    if (variable_get(G, G.current_hp) >= variable_get(G, G.max_hp)) return;
    drink_fountain(f);
}

void objPlayer::touch_orb(Instance& o, bool risen) {
    if (!is_win && risen) collect_orb(o);
}

bool objPlayer::may_press_arrow_switch() const {
    return !is_win && vsp > 0.1;
}

void objPlayer::touch_hazard(Instance& hazard, HazardSide side) {
    if (is_win) return;
    // A fading or growing hazard is harmless.
    if (hazard.image_alpha < 0.9) return;
    if (side == HazardSide::FromAbove && (vsp < 0 || bbox_bottom() > hazard.bbox_bottom())) return;
    if (side == HazardSide::FromBelow && (vsp > 0 || bbox_top() < hazard.bbox_top())) return;
    if (invin <= 0) hurt(hazard);
}

void objPlayer::check_missiles() {
    const Kind* missiles = role_kind<RoleEnemyMissile>();
    if (!missiles) return;
    // Missiles meet only his small hit box, centred on his centre.
    const Sprite& m = sprite_named(*this, "sprPlayerBulletMask");
    const int dx = 10 - m.xorigin;
    set_mask(nullptr);
    set_mask_box(m.bbox_left + dx, m.bbox_top - m.yorigin, m.bbox_right + dx,
                 m.bbox_bottom - m.yorigin);
    Instance* hit = world->place(*this, x, y, missiles);
    use_body_box();
    // With the invincibility assist missiles fly through him.
    if (!hit || invin > 0 || global_of(*this).run_assist.invincible) return;
    hurt(*hit);
    // The missile decides whether it goes.
    MissileHitHero told;
    world->send(*hit, told);
}

// [SECTION] Hurt, death, healing, the orb

void objPlayer::hurt(Instance& cause) {
    Game& g = game_of(*this);
    World& w = *world;
    Globals& G = g.global;
    // The invincibility assist: nothing that harms takes a hit point, so
    // the hit count (and a floor's perfect clear) is as if it never touched
    // him. Only the rising floor's crush, which harms nobody, still ends him.
    if (G.run_assist.invincible) return;
    const int hp = variable_get(G, G.current_hp) - 1;
    switch_vibration_start(game_of(*this), Rumble::Damage);
    variable_set(G, w.rng, G.current_hp, hp);
    if (hp > 0) {
        // A hit that takes him down from full hit points loses the bonus; on
        // the guided floor the test is against the maximum, so it never does.
        const int max = variable_get(G, G.max_hp);
        const int full = tutorial_floor(G) ? max : max - 1;
        if (hp == full) variable_set(G, w.rng, G.current_hp_bonus, 0);
        flash = 2;
        invin = kInvinHit;
        is_hurt = 1;
        timer[1] = kHurtFrames;
        screen_shake(g, 2);
        ++G.hit_count;
        play_sound(*this, "sndPlHit");
    } else {
        // The body flies with a fast cause, else away from it.
        int push_dir = -xscale;
        double force = 0;
        if (std::fabs(cause.hspeed) >= 2) {
            push_dir = sign_int(cause.hspeed);
            force = std::fabs(cause.hspeed);
        } else {
            push_dir = sign_int(x + 10 - cause.x);
        }
        if (push_dir == 0) push_dir = w.rng.irandom_range(0, 1) * 2 - 1;
        auto* body = w.create<objPlayerDead>(x + 10, y);
        body->depth = depth;
        body->vsp = -w.rng.random_range(3.25, 4);
        const double thrown = w.rng.random_range(0.3 * force, 0.4 * force);
        body->hsp = push_dir * (thrown + w.rng.random_range(1.75, 2.5));
        death();
    }
    w.with<objUIScoreCounter>([](objUIScoreCounter& c) { c.report_hit(); });
    w.create<objPlayerHurtEffect>(0, 0)->depth = -82;
}

void objPlayer::death() {
    if (!alive()) return;
    Game& g = game_of(*this);
    World& w = *world;
    Globals& G = g.global;
    if (G.save_current >= 0 && G.save_current < Globals::kSlots) {
        ++G.save_status_dead[size_t(G.save_current)];
        g.save_profile();
    }
    destroy();
    Instance* screen = nullptr;
    if (w.exists(kind_of<objUIScoreCounter>()))
        screen = spawn_role<RoleGameOverChallenge>(w, 0, 0, -90);
    else if (G.floor_current_mode == 1)
        screen = spawn_role<RoleGameOverPerfect>(w, 0, 0, -90);
    // The Normal screen stands in while a mode's own screen is not built.
    if (!screen) spawn_role<RoleGameOver>(w, 0, 0, -90);
    play_sound(*this, "sndDead");
}

void objPlayer::core_bonus_tick() {
    Game& g = game_of(*this);
    World& w = *world;
    Globals& G = g.global;
    const int hp = variable_get(G, G.current_hp);
    if (hp >= variable_get(G, G.max_hp)) return;
    int bonus = variable_get(G, G.current_hp_bonus) + 1;
    if (bonus >= kStrikesPerLife) {
        variable_set(G, w.rng, G.current_hp, hp + 1);
        bonus = 0;
        if (stage_is_current_normal(G)) {
            ++G.heal_count;
            achievement_set(g, Progress::HitPointsRegained, G.heal_count);
        }
        spawn_role<RoleLifeUp>(w, x + 10, y - 15, -84);
        play_sound(*this, "sndSelfHeal");
    }
    variable_set(G, w.rng, G.current_hp_bonus, bonus);
}

void objPlayer::drink_fountain(Instance& fountain) {
    Game& g = game_of(*this);
    World& w = *world;
    Globals& G = g.global;
    // The fountain marks itself drunk and shows its dry frame.
    FountainDrunk drunk;
    w.send(fountain, drunk);
    auto it = G.fountain_flag_map.find(G.floor_current);
    if (it == G.fountain_flag_map.end() || it->second != 1) {
        G.fountain_flag_map[G.floor_current] = 1;
        g.save_profile();
    }
    achievement_set(g, Progress::FountainFloors, int(G.fountain_flag_map.size()));
    // The message is one of the language table's three recovery lines.
    const int line = w.rng.irandom_range(0, 2);
    if (Instance* m = spawn_role<RoleMessage>(w, 0, 0, -90)) fountain_message(g, *m, line);
    variable_set(G, w.rng, G.current_hp, variable_get(G, G.current_hp) + 1);
    spawn_role<RoleLifeUp>(w, x + 10, y - 15, -84);
    play_sound(*this, "sndSelfHeal");
}

void objPlayer::collect_orb(Instance& orb) {
    Game& g = game_of(*this);
    World& w = *world;
    spawn_role<RoleStageClear>(w, 0, 0, -90);
    w.create<objFlash>(0, 0)->depth = -83;
    audio_stop_all(g);
    play_sound(*this, "sndOrb");
    if (g.global.is_music_on) play_sound(*this, "sndClear");
    invin = -1;
    // Frozen from now on: his step, timers and contacts stop; he is still
    // drawn.
    is_win = 1;
    OrbCollected collected;
    w.send(orb, collected);
    set_sprite(&skin(*this, g.global.player_skin_stand, "sprPlayerStand"));
    use_body_box();
}

// [SECTION] Drawing

void objPlayer::draw_part(Renderer& r, const Sprite& spr, double frame, double py, bool white,
                          uint32_t tint, double alpha) {
    // Mirrored about his centre line x + 10 when he faces left.
    const double dx = x + 10 + (spr.xorigin - spr.width / 2.0) * xscale;
    if (white) r.set_shader(&game_of(*this).shaFlash);
    r.draw_sprite_ext(spr, frame, dx, py, xscale, 1, 0, Colour::hex(tint), alpha);
    if (white) r.reset_shader();
}

void objPlayer::on_draw(Renderer& r) {
    const Globals& G = global_of(*this);
    const Sprite* body = sprite();
    if (!body) return;
    const Sprite& hand = skin(*this, G.player_skin_hand, "sprPlayerHand");
    const int shown = shown_frame();
    const double body_frame = shown + (is_hurt ? 2 : 0);
    const double body_y = is_win ? y - 1 : double(y);
    if (flash > 0) {
        draw_part(r, *body, body_frame, body_y, true, 0xFFFFFF, 1);
        if (stick_sprite) draw_part(r, *stick_sprite, 0, y, true, 0xFFFFFF, 1);
        draw_part(r, hand, shown, y, true, 0xFFFFFF, 1);
        return;
    }
    // He blinks, visible two frames out of four, while invincible.
    if (invin < 0 || invin % 4 < 2) {
        draw_part(r, *body, body_frame, body_y, false, image_blend, image_alpha);
        if (stick_sprite) draw_part(r, *stick_sprite, 0, y, false, 0xFFFFFF, 1);
        draw_part(r, hand, shown, y, false, 0xFFFFFF, 1);
    }
}

}  // namespace zk
