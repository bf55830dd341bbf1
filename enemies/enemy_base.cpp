/*
 * Carries an enemy from a beam's strike to its fall. BeamHit leads to hit(), which flashes the
 * enemy, takes a boss's hit point and may call clear_all(); that one call brings down each enemy
 * not yet fallen, then broadcasts RoomCleared. Story bosses by default fall through blast_step(),
 * which re-arms its own timer until death_effect() ends it; the rest reach death_effect() at once.
 * Coloured cores take a separate path through colour_set().
 */
#include "enemies/enemy_base.h"

#include <algorithm>

#include "core/audio/audio.h"
#include "core/camera.h"
#include "core/game.h"
#include "core/services.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/orbs.h"

namespace zk {

ZK_KIND_ROOT(objEnP);

// [SECTION] Creation, the frame and the hooks

void objEnP::describe(KindSetup<objEnP>& k) {
    k.answer<BeamHit>(&objEnP::on_beam_hit);
    k.answer<ColourSetStruck>(&objEnP::on_colour_set_struck);
}

// hp_max is copied here while hp is still 1, so a kind that raises hp afterwards must set hp_max
// as well.
void objEnP::on_create() {
    hp = 1;
    hp_max = hp;
    name = "???";
    is_boss = kRegular;
    flash = 0;
    beat = 0;
    fallen = false;
    image_speed = 0;
}

// Subtracting the origin gives the sprite's left edge: x 100, origin 0 and width 40 give 120.
// Image scale is not counted, and without a sprite the position itself serves.
double objEnP::centre_x() const {
    const Sprite* s = sprite();
    return s ? x - s->xorigin + s->width / 2.0 : double(x);
}

double objEnP::centre_y() const {
    const Sprite* s = sprite();
    return s ? y - s->yorigin + s->height / 2.0 : double(y);
}

void objEnP::on_begin_step() {
    // No clamp is needed, since drawing only tests for above 0. A hit landing between this step
    // and the draw shows white for three frames (1, 0.6, 0.2) before reaching -0.2.
    flash -= 0.4;
    enemy_begin_step();
}

void objEnP::on_step() {
    enemy_step();
}

void objEnP::on_end_step() {
    enemy_end_step();
}

void objEnP::on_timer(int n) {
    if (n == kBlastTimer)
        blast_step();
    else
        enemy_timer(n);
}

const Sprite* objEnP::beam_piece_look() const {
    if (is_boss == kExtraBoss) return nullptr;
    return &game_of(*this).sprites.get(is_boss == kStoryBoss ? "sprEnemyParticleBlack"
                                                             : "sprEnemyParticle");
}

// The beam is told of a fallen enemy too; only hit() ignores it.
void objEnP::on_beam_hit(BeamHit& m) {
    m.beam.reach(centre_x(), centre_y(), beam_piece_look());
    hit();
}

void objEnP::on_colour_set_struck(ColourSetStruck& m) {
    colour_set(m.colour);
}

// [SECTION] Hit and clear-all

void objEnP::hit() {
    // A fallen enemy takes no more beams: a fallen boss would otherwise fall
    // again (a second clear-all, its sound stopped anew), and a surviving
    // boss beside it would bring back the cores of a cleared room.
    if (fallen) return;
    int lit = cores_lit(*world);
    flash = 1;
    audio_play_sound(*this, "sndHurt", 5);
    if (is_boss == kRegular) {
        if (lit == 0) clear_all();
        return;
    }
    // With 2 hit points, the first beam leaves 1 and, if no core is lit, creates the core
    // recovery. The second reaches 0 and clears the room even if cores are still lit.
    hp -= 1;
    if (hp <= 0) {
        clear_all();
    } else if (lit == 0) {
        world->create<objCoreRecovery>(x, y);
    }
}

void objEnP::clear_all() {
    World& w = *world;
    Game& g = game_of(*this);
    missiles_remove_all(w);
    w.with<objEnP>([&](objEnP& e) {
        // Stops at timer 9, so a blast sequence already running on timer 10 carries on.
        for (int t = 0; t <= kLastAttackTimer; ++t)
            e.timer[t] = -1;
        // Runs before the fallen test, so a kind's hook must bear being called again after its
        // fall.
        e.on_clear_all();
        if (e.fallen) return;
        e.fallen = true;
        if (e.is_boss != kStoryBoss) {
            e.death_effect();
        } else {
            if (auto* s = w.create<objCameraSight>(e.centre_x(), e.centre_y() - 10))
                s->timer[objCameraSight::kLifeTimer] = 150;
            // Must come before fall_begin(), whose first blast plays its sound at once and would
            // be cut off.
            g.audio.stop_all();
            e.fall_begin();
        }
    });
    // Catches missiles that the hooks called in the loop may have spawned after the first sweep.
    missiles_remove_all(w);
    // Everything else that must stop answers for itself: doors open,
    // hazards hide, turrets break, guns switch off.
    w.broadcast(RoomCleared{});
    switch_vibration_start(g, Rumble::Door);
}

// [SECTION] The story bosses' fall

void objEnP::fall_begin() {
    blast_step();
}

// Blasts come at frames 0, 11 and so on to 77; the ninth call, at frame 88, finds beat at 8 and
// runs the death effect instead.
void objEnP::blast_step() {
    Game& g = game_of(*this);
    if (beat >= kBlasts) {
        switch_vibration_start(g, Rumble::Jump);
        death_effect();
        return;
    }
    beat += 1;
    switch_vibration_start(g, Rumble::BossDead);
    audio_play_sound(g, "sndBossboom");
    flash = 1;
    screen_shake(g, 5);
    spawn_spray(*world, kind_of<objDust2>(), 2, centre_x(), centre_y(), 7, 3.25, 4.25, -5);
    spawn_spray(*world, kind_of<objDust3>(), 1, centre_x(), centre_y(), 7, 2.5, 3.25, -5);
    on_blast();
    timer[kBlastTimer] = kBlastSpacing;
}

void objEnP::death_effect() {
    World& w = *world;
    Game& g = game_of(*this);
    fallen = true;
    if (auto* f = w.create<objFlash>(0, 0)) f->depth = -83;
    switch (is_boss) {
        case kStoryBoss: {
            if (g.global.is_music_on) room_music_change(g, "sndBossClear");
            audio_play_sound(g, "sndBossDead");
            double h = sprite() ? sprite()->height : 0;
            {
                auto* o = w.create<objOrb>(centre_x(), y + h - 10);
                o->depth = depth - 1;
                o->set_sprite(&g.sprites.get("sprOrbs"));
                o->image_index = orb_frame();
                o->image_speed = 0;
            }
            break;
        }
        case kExtraBoss:
            visible = false;
            audio_play_sound(g, "sndExplode", 5);
            break;
        case kChallengeBoss:
            show_frame(kFrameDefeated);
            audio_play_sound(g, "sndExplode", 5);
            break;
        default:
            audio_play_sound(g, "sndExplode", 5);
            break;
    }
    screen_shake(g, 12);
    // An extra boss gets no pieces below, so its dust is doubled instead: 4 and 12 rather than 2
    // and 6.
    int k = is_boss == kExtraBoss ? 2 : 1;
    spawn_spray(w, kind_of<objDust3>(), 2 * k, centre_x(), centre_y(), 5, 2.5, 3.25, -5);
    spawn_spray(w, kind_of<objDust2>(), 6 * k, centre_x(), centre_y(), 5, 3.75, 4.5, -5);
    if (is_boss != kExtraBoss) {
        const Sprite* piece =
            &g.sprites.get(is_boss == kStoryBoss ? "sprEnemyParticleBlack" : "sprEnemyParticle");
        // The boss kind's number scales the count: 8 pieces for a regular enemy, 18 for a story
        // boss, 38 for a challenge boss.
        int n = 8 + 10 * is_boss;
        for (int i = 0; i < n; ++i) {
            // Last argument first, each draw a statement of its own: the
            // order of a call's arguments differs between compilers.
            const double py = w.rng.random_range(-5, 5);
            const double px = w.rng.random_range(-5, 5);
            auto* p = w.create<objPiece>(centre_x() + px, centre_y() + py);
            p->depth = 102;
            p->set_sprite(piece);
            p->image_index = w.rng.below(uint32_t(std::max(1, piece->frame_count())));
            p->hsp = w.rng.random_range(-7.5, 7.5);
            p->vsp = w.rng.random_range(-5.5, -2);
        }
    }
    show_frame(kFrameDefeated);
    // Clears the blast timer too, unlike clear_all(), so the sequence cannot run on after the
    // death effect.
    for (int t = 0; t < kTimerCount; ++t)
        timer[t] = -1;
}

// [SECTION] Colour sets

void objEnP::colour_set(CoreColour colour) {
    World& w = *world;
    Game& g = game_of(*this);
    // Each enemy answers the strike itself, so what follows, broadcast included, repeats per
    // enemy, and receivers must bear the repeats.
    if (cores_lit(w, colour) > 0) return;
    if (colour != CoreColour::Red) switch_vibration_start(g, Rumble::SwitchToggle);
    audio_play_sound(g, "sndExplode", 0);
    // The set's walls go (with the first enemy; the others find none), the
    // triggers of the colour wake, turrets and bosses that change with a set
    // answer for themselves.
    w.broadcast(ColourSetCleared{colour});
    on_colour_set(colour);
}

// [SECTION] Drawing

void objEnP::on_draw(Renderer& r) {
    if (!sprite()) return;
    if (flash > 0) {
        // Built once, at the first white draw, and shared by all enemies.
        static const Shader white = Shader::flash();
        r.set_shader(&white);
        r.draw_sprite_ext(*sprite(), image_index, x, y, image_xscale, image_yscale, image_angle,
                          kWhite, 1);
        // Without this, whatever is drawn next would come out white as well.
        r.reset_shader();
    } else {
        draw_self(r);
    }
}

}  // namespace zk
