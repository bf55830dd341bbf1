/*
 * Turns a touch on a lit core into its consequences, and runs the walls and triggers that wait for
 * a colour set. Contact handlers lead to strike, which ignores a dark core, darkens a lit one and
 * then sends out sound, effects and messages. Strikes, counts and the recovery share the sprite as
 * their state, so swapping it is what darkens or relights a core. A coloured strike broadcasts
 * ColourSetStruck, while walls and triggers act on a different message, ColourSetCleared.
 */
#include "stage/cores.h"

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/services.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "player/attack.h"
#include "player/player.h"

namespace zk {

ZK_KIND_ROOT(objCoreP);
ZK_KIND(objCore, objCoreP);
ZK_KIND(objColorCoreP, objCoreP);
ZK_KIND(objBlueCore, objColorCoreP);
ZK_KIND(objYellowCore, objColorCoreP);
ZK_KIND(objRedCore, objColorCoreP);
ZK_KIND_ROOT(objCoreRecovery);
ZK_KIND_ROOT(objCoreTrigger);
ZK_KIND(objColourWallP, objSolidParent);
ZK_KIND(objBlueWall, objColourWallP);
ZK_KIND(objYellowWall, objColourWallP);
ZK_KIND(objGreenWall, objColourWallP);

namespace {

const Sprite* spr(const Instance& i, const char* name) {
    return &game_of(i).sprites.get(name);
}

void ring_at(World& w, double cx, double cy, uint32_t tint) {
    auto* ring = w.create<objCircleOn>(cx, cy);
    ring->depth = -6;
    ring->image_blend = tint;
}

// Tells the Challenge score counter, if there is one, where a core was struck.
void report_score(World& w, double cx, double cy) {
    w.with<objUIScoreCounter>([&](objUIScoreCounter& c) { c.report_strike(cx, cy); });
}

}  // namespace

// [SECTION] The core family

void objCoreP::on_create() {
    image_speed = 0.25;
    // A core fills its cell; the art's box decides what touching means.
    set_mask_box(0, 0, 19, 19);
}

bool objCoreP::lit() const {
    // The null test comes first, so a core without a sprite counts as unlit.
    return sprite() && sprite()->name != "sprCoreOff";
}

// Zeroing the speed also makes later reverse_if_moving calls do nothing and drops the position
// from the state key.
void objCoreP::switch_off() {
    set_sprite(spr(*this, "sprCoreOff"));
    hspeed = 0;
    vspeed = 0;
}

void objCoreP::reverse_if_moving() {
    if (hspeed == 0 && vspeed == 0) return;
    hspeed = -hspeed;
    vspeed = -vspeed;
}

int cores_lit(World& w, const Kind* kind) {
    int n = 0;
    // The cast is unchecked, so kind must be objCoreP or a kind derived from it.
    w.with(kind, [&](Instance& c) { n += static_cast<objCoreP&>(c).lit(); });
    return n;
}

int cores_lit(World& w) {
    return cores_lit(w, kind_of<objCore>());
}

int cores_lit(World& w, CoreColour colour) {
    int n = 0;
    w.with<objColorCoreP>([&](objColorCoreP& c) { n += c.colour() == colour && c.lit(); });
    return n;
}

void objCoreP::describe(KindSetup<objCoreP>& k) {
    k.answer<StateKeyQuery>(&objCoreP::on_state_key);
}

void objCoreP::on_state_key(StateKeyQuery& q) {
    q.add_flag(!lit());
    if (hspeed != 0 || vspeed != 0) {
        q.add_cell(x, 10);
        q.add_cell(y, 10);
    }
}

// [SECTION] Plain cores

void objCore::describe(KindSetup<objCore>& k) {
    k.contact<objPlayer>(&objCore::touch_hero);
    k.contact<objSolidParent>(&objCore::touch_solid);
    k.contact<objReverseMarker>(&objCore::touch_solid);
}

void objCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCore"));
}

void objCore::strike(Instance& striker) {
    // Contact repeats every frame; this test limits the tick, the count and the score report to
    // one per lighting.
    if (!lit()) return;
    Game& g = game_of(*this);
    // Goes dark before anything is sent, so a count taken during the calls below leaves this core
    // out: with three lit, cores_lit gives 2.
    switch_off();
    CoreBonusTick tick;
    world->send(striker, tick);
    audio_play_sound(g, "sndSwitch");
    if (auto* b = world->create<objPlAtk>(centre_x(), centre_y())) b->depth = -6;
    ring_at(*world, centre_x(), centre_y(), 0x20BB20);
    if (stage_is_current_normal(g.global)) {
        // The achievement receives the running total, not a step of one: from 41, the count
        // becomes 42 and 42 is passed on.
        g.global.switch_count += 1;
        achievement_set(g, Progress::CoresStruck, g.global.switch_count);
    }
    report_score(*world, centre_x(), centre_y());
}

// [SECTION] Coloured cores

void objColorCoreP::describe(KindSetup<objColorCoreP>& k) {
    k.contact<objPlayer>(&objColorCoreP::touch_hero);
}

void objColorCoreP::strike(Instance& striker) {
    if (!lit()) return;
    // Dark before the broadcast, so a receiver counting this colour finds 0 after the last core of
    // the set.
    switch_off();
    audio_play_sound(*this, "sndSwitch2");
    ring_at(*world, centre_x(), centre_y(), ring_tint());
    // Every enemy runs its colour-set step (the enemies lie above).
    world->broadcast(ColourSetStruck{colour()});
    report_score(*world, centre_x(), centre_y());
}

void objBlueCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCoreBlue"));
}

void objYellowCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCoreYellow"));
}

// Blue and yellow cores declare no such contacts, so one given a speed would not turn back.
void objRedCore::describe(KindSetup<objRedCore>& k) {
    k.contact<objSolidParent>(&objRedCore::touch_solid);
    k.contact<objReverseMarker>(&objRedCore::touch_solid);
}
void objRedCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCoreRed"));
}

// [SECTION] Coloured walls

void objColourWallP::describe(KindSetup<objColourWallP>& k) {
    k.answer<ColourSetCleared>(&objColourWallP::on_colour_set);
}

void objColourWallP::on_colour_set(ColourSetCleared& m) {
    // A Red message removes green walls, whose colour() is Red; blue and yellow walls return here.
    if (m.colour != colour()) return;
    World& w = *world;
    if (Instance* c = w.place(*this, x, y, kind_of<objCoreP>())) c->visible = true;
    if (auto* d = w.create<objDust2>(x + 10, y + 10)) d->depth = -5;
    destroy();
}

namespace {
void wall_look(Instance& i, const char* sprite) {
    i.set_sprite(spr(i, sprite));
    i.image_speed = 0;
}
}  // namespace

void objBlueWall::on_create() {
    objSolidParent::on_create();
    wall_look(*this, "sprBlueWall");
}

void objYellowWall::on_create() {
    objSolidParent::on_create();
    wall_look(*this, "sprYellowWall");
}

void objGreenWall::on_create() {
    objSolidParent::on_create();
    wall_look(*this, "sprGreenWall");
}

// [SECTION] Core recovery and triggers

void objCoreRecovery::on_create() {
    timer[0] = 60;
}

// Visits plain cores whether dark or still lit. Only the sprite comes back: a core that was moving
// when struck stays at rest, because switch_off cleared its speed.
void objCoreRecovery::on_timer(int n) {
    if (n != 0) return;
    audio_play_sound(*this, "sndSwitchReturn");
    const Sprite* lit = spr(*this, "sprCore");
    world->with<objCore>([&](objCore& c) {
        c.set_sprite(lit);
        ring_at(*world, c.centre_x(), c.centre_y(), 0x20BB20);
    });
    destroy();
}

void objCoreTrigger::describe(KindSetup<objCoreTrigger>& k) {
    k.answer<ColourSetCleared>(&objCoreTrigger::on_colour_set);
}

void objCoreTrigger::on_colour_set(ColourSetCleared& m) {
    if (int(m.colour) == trigger) is_active = 1;
}

void objCoreTrigger::on_create() {
    set_mask_box(0, 0, 19, 19);
    visible = false;
}

// An inactive trigger returns false and stays, so a resting part can ask again on later contacts.
// The alive test keeps a used trigger from pushing a second part. Only one axis is written: action
// 0 with spd 1 sets vspeed to 1 and leaves hspeed alone.
bool objCoreTrigger::push(Instance& part) {
    if (!is_active || !alive()) return false;
    if (action == 0)
        part.vspeed = spd;
    else
        part.hspeed = spd;
    destroy();
    return true;
}

}  // namespace zk
