#include "enemies/boss_13.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/camera.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/messages.h"
#include "core/services.h"
#include "enemies/missiles.h"
#include "engine/core/det_math.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_bank.h"
#include "physics/effects.h"
#include "stage/cores.h"
#include "stage/hazards.h"

namespace zk {

ZK_KIND(objBoss13F, objEnP);
ZK_KIND(objBoss13FA, objEnP);
ZK_KIND_ROOT(objLastBossFade);

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr const char* kLook = "sprBoss13F";
constexpr const char* kRedLaser = "sprEnLaserRed";
constexpr const char* kRedLaserCap = "sprEnLaserRedCap";
constexpr const char* kSplitLook = "sprBossMis3";
constexpr const char* kEndingRoom = "rmEnding";

// The entrance's settle: fast at first, then slowly home.
double ease_out_expo(double t) {
    if (t >= 1) return 1;
    return 1 - det::exp2(-10 * t);
}

double point_direction(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    double d = det::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
}  // namespace

// [SECTION] The Wizard

WizardBoss::CurtainLaser WizardBoss::curtain_laser(int half, int i) {
    // Under the raised ceiling the lasers start a cell higher and one unit
    // longer, so that every one of them reaches the floor at y 340.
    if (half == 0) {
        const double lx = 70 + 20.0 * i;
        return i < 6 ? CurtainLaser{lx, 40, 15} : CurtainLaser{lx, 20, 16};
    }
    const double lx = 250 + 20.0 * i;
    return i < 4 ? CurtainLaser{lx, 20, 16} : CurtainLaser{lx, 40, 15};
}

void WizardBoss::on_create() {
    BossBase::on_create();
    const SpriteBank& bank = game_of(*this).sprites;
    if (const Sprite* s = bank.find(kLook)) {
        set_sprite(s);
        width = s->width;
        height = s->height;
        xoffset = s->xorigin;
        yoffset = s->yorigin;
    }
    image_index = 0;
    image_speed = kAnimate;
    image_alpha = 0;
    appear_played = 0;
    is_dead = 0;
    attack_type = -1;
    attack_type2 = attack_type3 = 0;
    dir = dir2 = 0;
    animate = 0;
    xscale = 1;
    delta = 1;
    // The cycle waits for the entrance; the cores stay dark until it is
    // half done, so the hero cannot strike before the Wizard is there.
    timer[0] = -1;
    const Sprite* off = bank.find("sprCoreOff");
    world->with<objCore>([&](objCore& c) {
        if (c.kind == kind_of<objCore>() && off) c.set_sprite(off);
    });
    timer[9] = kFadeStart;
    timer[8] = kCoresBack;
}

double WizardBoss::hover_offset() const {
    return kHoverHeight * det::sin(2 * kPi * animate);
}

void WizardBoss::enemy_step() {
    if (is_dead) return;
    animate += kHoverStep;
    if (animate >= 1) animate -= 1;
    const double off = hover_offset();
    y = ystart + off;
    // The held ring bobs with him until it bursts.
    if (timer[1] > 0) world->with<objEnmis>([&](objEnmis& m) { m.y = m.ystart + off; });
    const double hero = global_of(*this).player_x;
    if (std::fabs(hero - x) >= kFaceMargin) xscale = hero < x ? 1 : -1;
}

void WizardBoss::boss_timer(int n) {
    World& w = *world;
    Game& g = game_of(*this);
    switch (n) {
        case 9: {  // the entrance's fade-in, a step a frame
            if (!appear_played) {
                sound("sndLastBossAppear");
                appear_played = 1;
            }
            image_alpha += kFadeStep;
            // 125 steps of 0.008 add up to a hair under 1.
            if (image_alpha >= 1 - 1e-9) {
                image_alpha = 1;
                timer_start(0, kFirstAttack);
            } else {
                delta = -delta;
                timer_start(9, 1);
            }
            break;
        }
        case 8: {  // the cores come back, at once
            if (auto* rec = w.create<objCoreRecovery>(x, y)) {
                rec->timer[0] = -1;
                rec->on_timer(0);
            }
            break;
        }
        case 0: {  // the ring, held round him
            remove_all_missiles();
            sound("sndDragonBlast");
            for (int i = 0; i < kRingShots; ++i) {
                const double a = 10.0 * i;
                const double rad = a * kPi / 180.0;
                shoot(kind_of<objEnmis_nonpass>(), sx() + kRingRadius * det::cos(rad),
                      sy() - kRingRadius * det::sin(rad), 0, a);
            }
            timer_start(1, 60);
            break;
        }
        case 1: {  // the ring bursts outward, each missile along its own spoke
            sound("sndWideShot");
            w.with<objEnmis_nonpass>([&](objEnmis_nonpass& m) {
                m.motion_set(point_direction(sx(), sy(), m.xstart, m.ystart), kRingBurst);
            });
            dir = 0;
            timer_start(2, 40);
            break;
        }
        case 2: {  // the half to be lasered is chosen and shown
            sound("sndBoss2FAtk2");
            attack_type = w.rng.irandom_range(0, 1);
            timer_start(3, 80);
            break;
        }
        case 3: {  // the red curtain
            audio_play_sound(g, "sndEarthquake", 1);
            screen_shake(g, kShake);
            sound("sndBoss2FAtk3");
            const Sprite* red = g.sprites.find(kRedLaser);
            const Sprite* cap = g.sprites.find(kRedLaserCap);
            for (int i = 0; i < kCurtainLasers; ++i) {
                const CurtainLaser c = curtain_laser(attack_type == 1 ? 1 : 0, i);
                if (objLaser* l = laser_spawn(w, c.x, c.y, c.units, kCurtainLasts)) {
                    if (red) l->set_sprite(red);
                    if (cap) l->bottomindex = cap;
                }
            }
            attack_type = -1;
            attack_type3 += 1;
            if (attack_type3 < kRingPasses) {
                timer_start(0, 120);
            } else {
                attack_type3 = 0;
                timer_start(6, 120);
            }
            break;
        }
        case 6: {  // a volley of a burst
            for (int i = 0; i < kBurstVolleyShots; ++i)
                shoot_plain(sx(), sy(), 1, dir2 + dir + 72.0 * i);
            dir += kBurstVolleyTurn;
            audio_play_sound_unique(g, "sndShot");
            if (dir < 36) {
                timer_start(6, 5);
                break;
            }
            dir = 0;
            dir2 += kBurstTurn;
            attack_type3 += 1;
            if (attack_type3 < kBursts) {
                timer_start(6, 60);
            } else {
                dir2 = 0;
                attack_type3 = 0;
                timer_start(4, 150);
            }
            break;
        }
        case 4: {  // a splitting shot at the hero
            sound("sndSplitBulletCreate");
            if (objEnmis* m = shoot(kind_of<objEnmis_nonpass>(), sx(), sy(), kSplitSpeed,
                                    aim_from(sx(), sy())))
                m->set_look(kSplitLook);
            attack_type2 += 1;
            if (attack_type2 < kSplitShots) {
                timer_start(4, 60);
            } else {
                dir = 0;
                attack_type2 = 0;
                attack_type3 = 0;
                timer_start(0, 120);
            }
            break;
        }
        default:
            break;
    }
}

void WizardBoss::on_clear_all() {
    attack_type = -1;
}

void WizardBoss::fall_begin() {
    World& w = *world;
    Game& g = game_of(*this);
    is_dead = 1;
    image_alpha = 1;
    // The defeated frame is held (he is drawn as the white shape of his
    // first frame from now on).
    show_frame(kFrameDefeated);
    g.audio.stop_all();
    // The HUD fades and its music stops; the pause button stops answering.
    w.broadcast(PlayEnded{});
    // The camera stays on him until the room ends.
    w.with<objCameraSight>([](objCameraSight& s) { s.timer[objCameraSight::kLifeTimer] = -1; });
    stage_clear(g);
    fall_reports();
    if (Instance* f = w.create<objLastBossFade>(0, 0)) f->depth = objLastBossFade::kDepth;
}

void objBoss13F::fall_reports() {
    achievement_set(game_of(*this), Progress::FinalBossDefeated, 1);
}

void objBoss13FA::fall_reports() {
    world->with<objUIScoreCounter>([](objUIScoreCounter& c) { c.visible = false; });
}

void WizardBoss::draw_entrance(Renderer& r) const {
    const double a = ease_out_expo(image_alpha);
    const double left = x - xoffset + xoffset * (1 - xscale);
    const double top = y - yoffset;
    const double push = 30 * det::pow(1 - image_alpha, 4);
    const int from = int(std::lround(height / 2 - height / 2 * a));
    const int to = int(std::lround(height / 2 + height / 2 * a));
    static const Shader white = Shader::flash();
    r.set_shader(&white);
    double s = delta;
    for (int i = from; i < to; ++i) {
        const double px = left + push * det::sin(0.2 * i + 10 * image_alpha) * s;
        r.draw_sprite_part_ext(*sprite(), image_index, 0, i, int(width), 1, px, top + i, xscale, 1,
                               kWhite, 1 - a);
        s = -s;
    }
    r.reset_shader();
}

void WizardBoss::on_draw(Renderer& r) {
    if (!sprite() || image_alpha <= 0) return;
    if (is_dead) {
        static const Shader white = Shader::flash();
        r.set_shader(&white);
        r.draw_sprite_ext(*sprite(), 0, x, y, xscale, 1, 0, kWhite, 1);
        r.reset_shader();
    } else if (flash > 0 && image_alpha >= 1) {
        // A beam's hit shows on him as on every enemy, once he is all there.
        static const Shader white = Shader::flash();
        r.set_shader(&white);
        r.draw_sprite_ext(*sprite(), image_index, x, y, xscale, 1, 0, kWhite, 1);
        r.reset_shader();
    } else if (image_alpha < 1) {
        // He settles in while his rippling white shape fades over him.
        r.draw_sprite_ext(*sprite(), image_index, x, y, xscale, 1, 0, kWhite, image_alpha);
        draw_entrance(r);
    } else {
        r.draw_sprite_ext(*sprite(), image_index, x, y, xscale, 1, 0, kWhite, image_alpha);
    }
    if (attack_type == 0) draw_areas(r, kWarnLeft, telegraph_fade(3));
    if (attack_type == 1) draw_areas(r, kWarnRight, telegraph_fade(3));
}

// [SECTION] The fall

void objLastBossFade::on_create() {
    image_alpha = 0;
    boom_count = 0;
    rumble_ = audio_play_sound(game_of(*this), "sndBottomSpike", 0, true);
    boom();
}

void objLastBossFade::stop_rumble() {
    if (rumble_) game_of(*this).audio.stop(rumble_);
    rumble_ = VoiceId{};
}

void objLastBossFade::boom() {
    World& w = *world;
    Game& g = game_of(*this);
    boom_count += 1;
    if (boom_count > kBooms) {
        stop_rumble();
        audio_play_sound(g, "sndEndingTower");
        // The ending belongs to the front end; without it the game still
        // leaves the rooftop, for the menu.
        int room = g.room_index(kEndingRoom);
        if (room < 0) room = g.room_index("rmMenu");
        if (room >= 0) w.room_goto(room);
        return;
    }
    if (Instance* f = w.create<objFlash>(0, 0)) f->depth = -83;
    audio_play_sound(g, "sndBossboom");
    const View& v = w.view;
    auto dust = [&](const Kind* kind) {
        // Each draw a statement of its own: the order of a call's arguments
        // differs between compilers.
        const int px = w.rng.irandom_range(int(std::floor(v.x)), int(std::floor(v.x)) + v.width);
        const int py = w.rng.irandom_range(int(std::floor(v.y)), int(std::floor(v.y)) + v.height);
        if (Instance* d = w.create_kind(kind, px, py)) d->depth = -5;
    };
    for (int i = 0; i < kDust2; ++i)
        dust(kind_of<objDust2>());
    for (int i = 0; i < kDust3; ++i)
        dust(kind_of<objDust3>());
    timer_start(0, kBoomGap);
}

void objLastBossFade::on_timer(int n) {
    if (n == 0) boom();
}

void objLastBossFade::on_step() {
    screen_shake(game_of(*this), kShake);
    image_alpha += kRise;
}

void objLastBossFade::on_draw(Renderer& r) {
    const Sprite* panel = game_of(*this).sprites.find("sprPanelBase");
    if (!panel || image_alpha <= 0) return;
    const View& v = world->view;
    r.set_blend(BlendMode::Add);
    r.draw_sprite_stretched_ext(*panel, 0, v.x - kGrow, v.y - kGrow, v.width + 2 * kGrow,
                                v.height + 2 * kGrow, kWhite, std::min(1.0, image_alpha));
    r.set_blend(BlendMode::Normal);
}

void objLastBossFade::on_destroy() {
    stop_rumble();
}

void objLastBossFade::on_room_end() {
    stop_rumble();
}

}  // namespace zk
