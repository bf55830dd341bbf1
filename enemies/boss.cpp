/*
 * Turns a row of a constant table into a running boss and gives the boss kinds the helpers their
 * attacks are written with. The constructor looks the row up by kind name and keeps a pointer to
 * it; creation then reads label, strength, look and first timer from that row. From there timers
 * drive the fight: the engine's timer event comes in through enemy_timer and goes to the kind's
 * own boss_timer, which calls the shooting, sound and water helpers. Drawing switches between the
 * alive loop and the base's drawing.
 */
#include "enemies/boss.h"

#include <cassert>
#include <string>

#include "core/audio/audio.h"
#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "stage/cores.h"
#include "stage/warnings.h"
#include "stage/water.h"

namespace zk {

// [SECTION] Hit points

int boss_hp_get(World& w, int factor) {
    int cores = 0;
    // Exactly the plain cores: the coloured ones are a kind of their own.
    w.with<objCore>([&](objCore& c) {
        if (c.kind == kind_of<objCore>()) ++cores;
    });
    // Five plain cores with factor 3 give 15 hit points; a room without plain cores gives 0.
    return cores * factor;
}

// [SECTION] The boss table
// The later bosses are here already so that their kinds only add their
// steps; a look stays "" until the boss is drawn.

namespace {

constexpr int S = objEnP::kStoryBoss, C = objEnP::kChallengeBoss, X = objEnP::kExtraBoss;

// clang-format off
constexpr BossInfo kBosses[] = {
//   kind            label           factor kind timer at  look
    {"objBoss1F",    "Fairy",        3, S, 0, 90, "sprBoss1F1"},
    {"objBoss1FA",   "Fairy",        3, C, 0, 90, "sprBoss1F2"},
    {"objBoss2F",    "Mermaid",      3, S, 0, 90, "sprBoss2F1"},
    {"objBoss2FA",   "Mermaid",      3, C, 3, 60, "sprBoss2F2"},
    {"objBoss3F",    "Minotaur",     3, S, 0, 90, "sprBoss3F1"},
    {"objBoss3FA",   "Minotaur",     3, C, 0, 90, "sprBoss3F2"},
    {"objBoss4F",    "Sphinx",       3, S, 0, 90, "sprBoss4F1"},
    {"objBoss4FA",   "Sphinx",       3, C, 0, 90, "sprBoss4F2"},
    {"objBoss5F",    "Griffon",      2, S, 3, 1,  "sprBoss5F1"},
    {"objBoss5FA",   "Griffon",      2, C, 3, 1,  "sprBoss5F2"},
    {"objBoss6F",    "Cerberus",     3, S, 0, 90, "sprBoss6F1"},
    {"objBoss6FA",   "Cerberus",     3, C, 0, 90, "sprBoss6F2"},
    {"objBoss7F",    "Medusa",       3, S, 0, 90, "sprBoss7F1"},
    {"objBoss7FA",   "Medusa",       3, C, 0, 90, "sprBoss7F2"},
    {"objBoss8F",    "Hydra",        1, S, 0, 90, "sprBoss8F1"},
    {"objBoss8FA",   "Hydra",        1, C, 0, 90, "sprBoss8F2"},
    {"objBoss9F",    "Gargoyle",     3, S, 0, 90, "sprBoss9F1"},
    {"objBoss9FA",   "Gargoyle",     3, C, 0, 90, "sprBoss9F2"},
    {"objBoss10F",   "Golem",        1, S, 0, 90, "sprBoss10F1"},
    {"objBoss10FA",  "Golem",        1, C, 0, 90, "sprBoss10F2"},
    {"objBoss11F",   "Naga",         3, S, 0, 90, "sprBoss11F1"},
    {"objBoss11FA",  "Naga",         3, C, 0, 90, "sprBoss11F2"},
    {"objBoss12F",   "Kraken",       3, S, 0, 60, "sprBoss12F1"},
    {"objBoss12FA",  "Kraken",       3, C, 0, 60, "sprBoss12F2"},
    // The final boss starts timer 0 at 60 once its entrance is over; both
    // versions fall as a story boss does.
    {"objBoss13F",   "Wizard",       4, S, 0, 60, ""},
    {"objBoss13FA",  "Wizard",       4, S, 0, 60, ""},
    {"objBossEX1",   "Idol",         3, X, 0, 90, "sprBossEX1"},
    {"objBossEX2",   "Rafflesia",    3, X, 0, 90, "sprBossEX2"},
    {"objBossEX3",   "Axeman",       3, X, 3, 1,  "sprBossEX3"},
    {"objBossEX4",   "Batgirl",      3, X, 0, 90, "sprBossEX4"},
    {"objBossEX5",   "Angel",        3, X, 0, 90, "sprBossEX5"},
    {"objBossEX6",   "Death Knight", 3, X, 0, 90, "sprBossEX6"},
};

// The orb a story boss leaves has the colours of its look.
struct OrbFrame {
    const char* look;
    int frame;
};
// Looks are matched by their text, so a renamed sprite must be renamed here and in kBosses alike.
constexpr OrbFrame kOrbFrames[] = {
    {"sprBoss1F1", 0}, {"sprBoss1F2", 1}, {"sprBoss2F1", 2},  {"sprBoss2F2", 3},
    {"sprBoss4F1", 4}, {"sprBoss4F2", 5}, {"sprBoss5F1", 6},  {"sprBoss5F2", 7},
    {"sprBoss7F1", 8}, {"sprBoss7F2", 9}, {"sprBoss8F1", 10}, {"sprBoss8F2", 11},
    {"sprBoss9F1", 12}, {"sprBoss9F2", 13}, {"sprBoss10F1", 14}, {"sprBoss10F2", 15},
    {"sprBoss11F1", 16}, {"sprBoss11F2", 17}, {"sprBoss12F1", 18}, {"sprBoss12F2", 19},
};
// clang-format on

}  // namespace

// The array has no end marker, so a loop over it needs boss_table_size().
const BossInfo* boss_table() {
    return kBosses;
}

int boss_table_size() {
    return int(sizeof(kBosses) / sizeof(kBosses[0]));
}

// The result points into the constant table, so it stays valid for the whole program and may be
// kept, as BossBase does.
const BossInfo* boss_info(std::string_view kind) {
    for (const BossInfo& b : kBosses)
        if (kind == b.kind) return &b;
    return nullptr;
}

int boss_orb_frame_for(std::string_view look) {
    for (const OrbFrame& o : kOrbFrames)
        if (look == o.look) return o.frame;
    // 0 is also the frame of sprBoss1F1, so the result alone can't tell an unlisted look, such as
    // sprBoss3F1, from that one.
    return 0;
}

// [SECTION] BossBase

BossBase::BossBase(const char* kind) : info_(boss_info(kind)) {
    // on_create, orb_frame and info() use the pointer without a test, so each kind name passed
    // here needs its row.
    assert(info_ && "a boss kind without its row in the boss table");
}

void BossBase::on_create() {
    // The base runs first so that the row's values below are the ones that stand.
    objEnP::on_create();
    const BossInfo& b = *info_;
    name = b.label;
    hp = boss_hp_get(*world, b.factor);
    hp_max = hp;
    is_boss = b.boss_kind;
    if (b.look[0]) {
        const SpriteBank& bank = game_of(*this).sprites;
        set_sprite(&bank.get(b.look));
        // A missing loop leaves idle_ null, and on_draw then leaves the drawing to the base.
        idle_ = bank.find(std::string(b.look) + "Idle");
    }
    show_frame(kFrameAlive);
    // objBoss2FA starts timer 3 at 60, most rows timer 0 at 90. A kind may change this after
    // calling the base's creation: the Wizard sets timer 0 to -1 until his fade-in is over.
    timer[b.first_timer] = b.first_at;
}

void BossBase::enemy_timer(int n) {
    boss_timer(n);
}

int BossBase::orb_frame() const {
    // Goes by the row's look, not the sprite now shown, so a kind that swaps its sprite keeps its
    // orb.
    return boss_orb_frame_for(info_->look);
}

void BossBase::on_draw(Renderer& r) {
    // The loop gives way to the base's drawing while a hit flashes and once the defeated frame is
    // up.
    if (!idle_ || !showing_alive() || flash > 0) {
        objEnP::on_draw(r);
        return;
    }
    // The loop runs with the room's clock, so a restored state draws the same.
    const double frame = double(world->frame_number()) * kIdleRate;
    // At kIdleRate 0.1 a picture lasts ten frames: room frame 25 gives 2.5.
    r.draw_sprite_ext(*idle_, frame, x, y, image_xscale, image_yscale, image_angle,
                      Colour::hex(image_blend), image_alpha);
}

double BossBase::aim_from(double sx, double sy) const {
    return aim_at_hero(global_of(*this), sx, sy);
}

objEnmis* BossBase::shoot(const Kind* kind, double sx, double sy, double speed, double direction) {
    return missile_spawn(*world, kind, sx, sy, speed, direction);
}

objEnmis* BossBase::shoot_plain(double sx, double sy, double speed, double direction) {
    return missile_spawn<objEnmis>(*world, sx, sy, speed, direction);
}

void BossBase::sound_at_boss(const char* sound_name, double volume) {
    audio_play_sound_at_position(*this, sound_name, false, volume, false);
}

void BossBase::sound_at(double px, double py, const char* sound_name, double volume) {
    audio_play_sound_at_position(game_of(*this), px, py, sound_name, false, volume, false);
}

void BossBase::sound(const char* sound_name) {
    audio_play_sound(*this, sound_name);
}

// The Wizard calls this before his ring, because while the ring is held he sets the height of
// every missile from its own start.
void BossBase::remove_all_missiles() {
    missiles_remove_all(*world);
}

void BossBase::water_target(double level) {
    WaterTargetSet m{level, false};
    world->broadcast(m);
}

void BossBase::water_target_start() {
    // The second field tells the two requests apart: false comes with a level to take, true asks
    // for the start level.
    WaterTargetSet m{0, true};
    world->broadcast(m);
}

void BossBase::draw_areas(Renderer& r, const Area* areas, int n, double fade) const {
    // telegraph_fade gives 0 for a stopped timer, so a boss can call this on every draw and
    // nothing shows between attacks.
    if (fade <= 0) return;
    for (int i = 0; i < n; ++i)
        draw_warning_area(r, *this, areas[i].x, areas[i].y, areas[i].w, areas[i].h, fade);
}

}  // namespace zk
