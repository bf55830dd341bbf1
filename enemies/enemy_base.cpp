#include "enemies/enemy_base.h"

#include <algorithm>

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/handlers.h"
#include "core/hud/hud.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "enemies/missiles.h"
#include "services/vibration/vibration.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/effects.h"

namespace zk {

ZK_KIND_ROOT(objEnP);

namespace {

const Kind* kind_named(const char* name) { return KindRegistry::global().find(name); }

// Acts on every instance of a kind that may not be built yet.
template <class F>
void with_named(World& w, const char* name, F&& f) {
    if (const Kind* k = kind_named(name)) w.with(k, f);
}

// The orb frame that matches a story boss's sprite.
int orb_frame_for(const Sprite* s) {
    static const char* names[12] = {"sprBoss1F1", "sprBoss1F2", "sprBoss2F1", "sprBoss2F2",
                                    "sprBoss4F1", "sprBoss4F2", "sprBoss5F1", "sprBoss5F2",
                                    "sprBoss7F1", "sprBoss7F2", "sprBoss8F1", "sprBoss8F2"};
    if (!s) return 0;
    for (int i = 0; i < 12; ++i)
        if (s->name == names[i]) return i;
    return 0;
}

}  // namespace

void objEnP::on_create() {
    hp = 1;
    hp_max = hp;
    name = "???";
    is_boss = kRegular;
    flash = 0;
    beat = 0;
    image_speed = 0;
}

void objEnP::fields(FieldVisitor& v) {
    v.field("hp", hp);
    v.field("hp_max", hp_max);
    v.field("name", name);
    v.field("is_boss", is_boss);
    v.field("flash", flash);
    v.field("beat", beat);
}

double objEnP::centre_x() const {
    const Sprite* s = sprite();
    return s ? x - s->xorigin + s->width / 2.0 : double(x);
}

double objEnP::centre_y() const {
    const Sprite* s = sprite();
    return s ? y - s->yorigin + s->height / 2.0 : double(y);
}

void objEnP::on_begin_step() { flash -= 0.4; }

void objEnP::on_timer(int n) {
    if (n == kBlastTimer) blast_step();
}

void objEnP::on_handler(int n) {
    switch (n) {
        case kHandlerHit: hit(); break;
        case kHandlerClearAll: clear_all(); break;
        case kHandlerDeathEffect: death_effect(); break;
        case kHandlerBlueSet:
        case kHandlerYellowSet:
        case kHandlerRedSet: colour_set(n); break;
        default: break;
    }
}

// [SECTION] Hit and clear-all

void objEnP::hit() {
    int lit = cores_lit(*world);
    flash = 1;
    audio_play_sound(*this, "sndHurt", 5);
    if (is_boss == kRegular) {
        if (lit == 0) clear_all();
        return;
    }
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
        for (int t = 0; t <= 9; ++t) e.timer[t] = -1;
        if (e.is_boss != kStoryBoss) {
            e.death_effect();
        } else {
            if (const Kind* sight = kind_named("objCameraSight")) {
                if (Instance* s = w.create_kind(sight, e.centre_x(), e.centre_y() - 10)) s->timer[0] = 150;
            }
            g.audio.stop_all();
            e.blast_step();
        }
    });
    with_named(w, "objSpike", [](Instance& s) {
        set_number_field(s, "show", 0);
        s.timer[0] = -1;
    });
    missiles_remove_all(w);
    with_named(w, "objTurret", [&](Instance& t) {
        if (auto* d = w.create<objDust2>(t.x, t.y)) d->depth = -5;
        for (int i = 0; i <= 3; ++i) t.timer[i] = -1;
        set_number_field(t, "lock", -1);
        set_number_field(t, "status", 2);
        t.hspeed = t.vspeed = 0;
        t.image_speed = 0;
    });
    w.with<objDoor>([](objDoor& d) { d.open(); });
    with_named(w, "objLightning", [](Instance& i) { i.destroy(); });
    with_named(w, "objLaser", [](Instance& i) { i.destroy(); });
    with_named(w, "objSpikyBall", [&](Instance& b) {
        if (auto* d = w.create<objDust2>(b.x, b.y)) d->depth = -5;
        b.destroy();
    });
    with_named(w, "objGun", [](Instance& gun) {
        gun.hspeed = gun.vspeed = 0;
        set_number_field(gun, "on", 0);
    });
    with_named(w, "objLaserGun", [](Instance& lg) {
        lg.hspeed = lg.vspeed = 0;
        set_number_field(lg, "attack_type", 0);
        for (int i = 0; i <= 2; ++i) lg.timer[i] = -1;
    });
    const std::string& me = kind->name;
    if (me == "objBoss3F" || me == "objBoss4F" || me == "objBoss7F") set_number_field(*this, "attack_type", 0);
    if (me == "objBoss6F") set_number_field(*this, "attack_type3", 0);
    switch_vibration_start(g, 2);
}

// [SECTION] The story bosses' fall

void objEnP::blast_step() {
    Game& g = game_of(*this);
    if (beat >= 8) {
        switch_vibration_start(g, 0);
        death_effect();
        return;
    }
    beat += 1;
    switch_vibration_start(g, 4);
    audio_play_sound(g, "sndBossboom");
    flash = 1;
    screen_shake(g, 5);
    spawn_spray(*world, kind_of<objDust2>(), 2, centre_x(), centre_y(), 7, 3.25, 4.25, -5);
    spawn_spray(*world, kind_of<objDust3>(), 1, centre_x(), centre_y(), 7, 2.5, 3.25, -5);
    timer[kBlastTimer] = 11;
}

void objEnP::death_effect() {
    World& w = *world;
    Game& g = game_of(*this);
    if (auto* f = w.create<objFlash>(0, 0)) f->depth = -83;
    switch (is_boss) {
        case kStoryBoss: {
            if (g.global.is_music_on) {
                with_named(w, "objUI", [&](Instance& ui) {
                    g.audio.stop_sound(int(get_number_field(ui, "current_music", -1)));
                    audio_play_sound(g, "sndBossClear", 100, true);
                    set_number_field(ui, "current_music", g.audio.sound_id("sndBossClear"));
                });
            }
            audio_play_sound(g, "sndBossDead");
            if (const Kind* orb = kind_named("objOrb")) {
                double h = sprite() ? sprite()->height : 0;
                if (Instance* o = w.create_kind(orb, centre_x(), y + h - 10)) {
                    o->depth = depth - 1;
                    o->set_sprite(&g.sprites.get("sprOrbs"));
                    o->image_index = orb_frame_for(sprite());
                    o->image_speed = 0;
                }
            }
            break;
        }
        case kExtraBoss:
            visible = false;
            audio_play_sound(g, "sndExplode", 5);
            break;
        case kChallengeBoss:
            show_frame(1);
            audio_play_sound(g, "sndExplode", 5);
            break;
        default: audio_play_sound(g, "sndExplode", 5); break;
    }
    screen_shake(g, 12);
    int k = is_boss == kExtraBoss ? 2 : 1;
    spawn_spray(w, kind_of<objDust3>(), 2 * k, centre_x(), centre_y(), 5, 2.5, 3.25, -5);
    spawn_spray(w, kind_of<objDust2>(), 6 * k, centre_x(), centre_y(), 5, 3.75, 4.5, -5);
    if (is_boss != kExtraBoss) {
        const Sprite* piece = &g.sprites.get(is_boss == kStoryBoss ? "sprEnemyParticleBlack" : "sprEnemyParticle");
        int n = 8 + 10 * is_boss;
        for (int i = 0; i < n; ++i) {
            auto* p = w.create<objPiece>(centre_x() + w.rng.random_range(-5, 5),
                                         centre_y() + w.rng.random_range(-5, 5));
            p->depth = 102;
            p->set_sprite(piece);
            p->image_index = w.rng.below(uint32_t(std::max(1, piece->frame_count())));
            p->hsp = w.rng.random_range(-7.5, 7.5);
            p->vsp = w.rng.random_range(-5.5, -2);
        }
    }
    show_frame(1);
    for (int t = 0; t < kTimerCount; ++t) timer[t] = -1;
}

// [SECTION] Colour sets

void objEnP::colour_set(int handler) {
    World& w = *world;
    Game& g = game_of(*this);
    const char* core = handler == kHandlerBlueSet ? "objBlueCore" : handler == kHandlerYellowSet ? "objYellowCore" : "objRedCore";
    const char* wall = handler == kHandlerBlueSet ? "objBlueWall" : handler == kHandlerYellowSet ? "objYellowWall" : "objGreenWall";
    int trigger = handler == kHandlerBlueSet ? 0 : handler == kHandlerYellowSet ? 1 : 2;
    if (cores_lit(w, kind_named(core)) > 0) return;
    if (handler != kHandlerRedSet) switch_vibration_start(g, 1);
    audio_play_sound(g, "sndExplode", 0);
    with_named(w, wall, [&](Instance& wl) {
        if (Instance* c = w.place(wl, wl.x, wl.y, kind_of<objCoreP>())) c->visible = true;
        if (auto* d = w.create<objDust2>(wl.x + 10, wl.y + 10)) d->depth = -5;
        wl.destroy();
    });
    w.with<objCoreTrigger>([&](objCoreTrigger& t) {
        if (t.trigger == trigger) t.is_active = 1;
    });
    if (handler == kHandlerBlueSet) {
        with_named(w, "objTurret", [&](Instance& t) {
            if (get_number_field(t, "status") != 0) return;
            if (auto* ring = w.create<objCircleOn>(t.x + 10, t.y + 10)) ring->depth = -6;
            set_number_field(t, "status", 1);
            t.on_timer(3);
            t.vspeed = 1;
        });
    }
    with_named(w, "objBoss8F", [](Instance& b) { b.on_handler(kHandlerBossPhase); });
    with_named(w, "objBoss8FA", [](Instance& b) { b.on_handler(kHandlerBossPhase); });
}

// [SECTION] Drawing

void objEnP::on_draw(Renderer& r) {
    if (!sprite()) return;
    if (flash > 0) {
        static const Shader white = Shader::flash();
        r.set_shader(&white);
        r.draw_sprite_ext(*sprite(), image_index, x, y, image_xscale, image_yscale, image_angle, kWhite, 1);
        r.reset_shader();
    } else {
        draw_self(r);
    }
}

}  // namespace zk
