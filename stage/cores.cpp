#include "stage/cores.h"

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/handlers.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "services/achievements/achievements.h"
#include "stage/effects.h"
#include "stage/terrain.h"

namespace zk {

ZK_KIND_ROOT(objCoreP);
ZK_KIND(objCore, objCoreP);
ZK_KIND(objColorCoreP, objCoreP);
ZK_KIND(objBlueCore, objColorCoreP);
ZK_KIND(objYellowCore, objColorCoreP);
ZK_KIND(objRedCore, objColorCoreP);
ZK_KIND_ROOT(objCoreRecovery);
ZK_KIND_ROOT(objCoreTrigger);

namespace {

const Sprite* spr(const Instance& i, const char* name) { return &game_of(i).sprites.get(name); }

void ring_at(World& w, double cx, double cy, uint32_t tint) {
    auto* ring = w.create<objCircleOn>(cx, cy);
    ring->depth = -6;
    ring->image_blend = tint;
}

// Tells the Challenge score counter, if there is one, where a core was struck.
void report_score(World& w, double cx, double cy) {
    const Kind* counter = KindRegistry::global().find("objUIScoreCounter");
    if (!counter) return;
    w.with(counter, [&](Instance& c) {
        set_number_field(c, "last_x", cx);
        set_number_field(c, "last_y", cy);
        c.on_handler(kHandlerScoreStrike);
    });
}

}  // namespace

// [SECTION] The core family

void objCoreP::on_create() {
    image_speed = 0.25;
    // A core fills its cell; the art's box decides what touching means.
    set_mask_box(0, 0, 19, 19);
}

bool objCoreP::lit() const { return sprite() && sprite()->name != "sprCoreOff"; }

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
    w.with(kind, [&](Instance& c) { n += static_cast<objCoreP&>(c).lit(); });
    return n;
}

int cores_lit(World& w) { return cores_lit(w, kind_of<objCore>()); }

// [SECTION] Plain cores

void objCore::describe(KindSetup<objCore>& k) {
    k.contact<Instance>(&objCore::touch_hero, "objPlayer");
    k.contact<Instance>(&objCore::touch_solid, "objSolidParent");
    k.contact<Instance>(&objCore::touch_solid, "objReverseMarker");
}

void objCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCore"));
}

void objCore::strike(Instance& striker) {
    if (!lit()) return;
    Game& g = game_of(*this);
    switch_off();
    striker.on_handler(kHandlerCoreBonusTick);
    audio_play_sound(g, "sndSwitch");
    if (const Kind* beam = KindRegistry::global().find("objPlAtk")) {
        if (Instance* b = world->create_kind(beam, centre_x(), centre_y())) b->depth = -6;
    }
    ring_at(*world, centre_x(), centre_y(), 0x20BB20);
    if (stage_is_current_normal(g.global)) {
        g.global.switch_count += 1;
        achievement_set(g, 3, g.global.switch_count);
    }
    report_score(*world, centre_x(), centre_y());
}

// [SECTION] Coloured cores

void objColorCoreP::describe(KindSetup<objColorCoreP>& k) {
    k.contact<Instance>(&objColorCoreP::touch_hero, "objPlayer");
}

void objColorCoreP::strike(Instance& striker) {
    if (!lit()) return;
    switch_off();
    audio_play_sound(*this, "sndSwitch2");
    ring_at(*world, centre_x(), centre_y(), ring_tint());
    int handler = set_handler();
    world->with(KindRegistry::global().find("objEnP"), [&](Instance& e) { e.on_handler(handler); });
    report_score(*world, centre_x(), centre_y());
}

int objColorCoreP::set_handler() const { return kHandlerBlueSet; }

void objBlueCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCoreBlue"));
}
int objBlueCore::set_handler() const { return kHandlerBlueSet; }

void objYellowCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCoreYellow"));
}
int objYellowCore::set_handler() const { return kHandlerYellowSet; }

void objRedCore::describe(KindSetup<objRedCore>& k) {
    k.contact<Instance>(&objRedCore::touch_solid, "objSolidParent");
    k.contact<Instance>(&objRedCore::touch_solid, "objReverseMarker");
}
void objRedCore::on_create() {
    objCoreP::on_create();
    set_sprite(spr(*this, "sprCoreRed"));
}
int objRedCore::set_handler() const { return kHandlerRedSet; }

// [SECTION] Core recovery and triggers

void objCoreRecovery::on_create() { timer[0] = 60; }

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

void objCoreTrigger::on_create() {
    set_mask_box(0, 0, 19, 19);
    visible = false;
}

void objCoreTrigger::fields(FieldVisitor& v) {
    v.field("trigger", trigger);
    v.field("is_active", is_active);
    v.field("spd", spd);
    v.field("action", action);
}

bool objCoreTrigger::push(Instance& part) {
    if (!is_active || !alive()) return false;
    if (action == 0) part.vspeed = spd;
    else part.hspeed = spd;
    destroy();
    return true;
}

}  // namespace zk
