/*
 * Runs the gimmicks' own side of each meeting: how they look, when they change and when they go.
 * Contacts and messages mostly set a flag or a frame, which later steps read. Both the gun
 * settings and the secret passage work in two stages, a touch that switches a trigger on and a
 * step that acts and destroys it. Several gimmicks hold their animation still because the frame
 * itself carries their state.
 */
#include "stage/gimmicks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "stage/cores.h"
#include "stage/water.h"

namespace zk {

ZK_KIND_ROOT(objSpring);
ZK_KIND(objDoubleSpring, objSpring);
ZK_KIND_ROOT(objFountain);
ZK_KIND_ROOT(objTorch);
ZK_KIND_ROOT(objGunTrigger);
ZK_KIND_ROOT(objGunTrigger2);
ZK_KIND_ROOT(objSecretTrigger);
ZK_KIND_ROOT(objCowLevelKey);

namespace {

const Sprite* spr(const Instance& i, const char* name) {
    return &game_of(i).sprites.get(name);
}

}  // namespace

// [SECTION] Springs

void objSpring::describe(KindSetup<objSpring>& k) {
    k.contact<objPlayer>(&objSpring::touch_hero);
    k.contact<objReverseMarker>(&objSpring::touch_marker);
}

void objSpring::on_create() {
    set_sprite(spr(*this, "sprSpring"));
    image_speed = 0;
    image_index = 0;
}

void objSpring::on_timer(int n) {
    // The hero's rebound set timer 0: the spring stands up again.
    if (n == 0) image_index = 0;
}

void objSpring::reverse() {
    // Both components flip, so a spring moving at hspeed 2 goes on at -2 along the same line.
    if (hspeed == 0 && vspeed == 0) return;
    hspeed = -hspeed;
    vspeed = -vspeed;
}

void objDoubleSpring::describe(KindSetup<objDoubleSpring>& k) {
    k.contact<objCoreTrigger>(&objDoubleSpring::touch_trigger);
    k.contact<objSolidParent>(&objDoubleSpring::touch_solid);
}

void objDoubleSpring::on_create() {
    objSpring::on_create();
    // Must follow the base call, which sets the plain spring's sprite and would otherwise
    // overwrite this one.
    set_sprite(spr(*this, "sprDoubleSpring"));
}

void objDoubleSpring::touch_trigger(objCoreTrigger& trigger) {
    // The trigger hands over its speed only once its colour set is cleared,
    // and then goes.
    trigger.push(*this);
}

// [SECTION] Fountains

void objFountain::describe(KindSetup<objFountain>& k) {
    k.contact<objPlayer>(&objFountain::touch_hero);
    k.answer<FountainDrunk>(&objFountain::on_drunk);
}

void objFountain::on_create() {
    set_sprite(spr(*this, "sprFountain"));
    image_speed = 0.5;
    image_index = 0;
    drink = 0;
}

// Once drunk, the wrap has to stop, or it would turn the dry last frame back into the first.
void objFountain::on_end_step() {
    // Flowing, the last frame (the dry basin) is never shown: the loop runs
    // from the last-but-one frame back to the first.
    if (drink != 0) return;
    // With 5 frames, flowing is 4: an index of 4.5 wraps to 0.5, keeping the fraction so the pace
    // stays even. The floor of 1 keeps fmod from dividing by zero on a one-frame sprite.
    const int flowing = std::max(1, frame_count() - 1);
    if (image_index >= flowing) image_index = std::fmod(double(image_index), double(flowing));
}

void objFountain::on_drunk(FountainDrunk&) {
    drink = 1;
    image_speed = 0;
    image_index = std::max(0, frame_count() - 1);
}

// [SECTION] Torches

void objTorch::on_create() {
    set_sprite(spr(*this, "sprTorch"));
    image_speed = 0.25;
    // Torches along one wall never flicker together.
    image_index = world->rng.irandom_range(0, std::max(0, frame_count() - 1));
    is_lit = 1;
}

void objTorch::on_step() {
    // Testing the flag first spares a torch that is already out the water lookup. The offset of 10
    // is the middle of its 20-pixel cell.
    if (is_lit && water_covers(*world, x + 10, y + 10)) put_out();
}

void objTorch::put_out() {
    if (!is_lit) return;
    is_lit = 0;
    world->create<objDust2>(x + 10, y + 10)->depth = -5;
    set_sprite(spr(*this, "sprTorchOff"));
    image_speed = 0;
    image_index = 0;
}

// [SECTION] Gun triggers

void objGunTrigger::describe(KindSetup<objGunTrigger>& k) {
    k.contact<objPlayer>(&objGunTrigger::touch_hero);
}

void objGunTrigger::on_create() {
    set_sprite(spr(*this, "sprGunTrigger"));
    image_speed = 0;
    visible = false;
}

void objGunTrigger::touch_hero(objPlayer&) {
    // A trigger already destroyed ignores further contacts.
    if (!alive()) return;
    world->with<objGunTrigger2>([](objGunTrigger2& t) { t.on = 1; });
    destroy();
}

void objGunTrigger2::on_create() {
    set_sprite(spr(*this, "sprGunTrigger2"));
    image_speed = 0;
    visible = false;
}

// The box and settings are copied into the message before the trigger destroys itself. The two
// intervals travel separately and first_shot() adds them: 40 and 20 give a first shot after 60
// frames.
void objGunTrigger2::on_step() {
    if (!on) return;
    GunTrigger m;
    m.area = box();
    m.shotspd = shotspd;
    m.hspd = hspd;
    m.vspd = vspd;
    m.interval = interval;
    m.firstshot_interval = firstshot_interval;
    world->broadcast(m);
    destroy();
}

// [SECTION] Secrets

void objSecretTrigger::describe(KindSetup<objSecretTrigger>& k) {
    k.contact<objPlayer>(&objSecretTrigger::touch_hero);
    k.answer<StateKeyQuery>(&objSecretTrigger::on_state_key);
}

void objSecretTrigger::on_create() {
    set_sprite(spr(*this, "sprSecretTrigger"));
    image_speed = 0;
    visible = false;
}

void objSecretTrigger::touch_hero(objPlayer&) {
    // Only a game without a single hit finds the passage; the guided
    // tutorial counts as hit from its first room.
    if (global_of(*this).hit_count <= 0) on = 1;
}

void objSecretTrigger::on_step() {
    if (!on) return;
    std::vector<Instance*> walls;
    // The overlapping solids are gathered first and destroyed afterwards, so the search is
    // finished before the world changes.
    world->place_all(*this, x, y, solid_kinds(), walls);
    for (Instance* w : walls)
        w->destroy();
    destroy();
}

void objCowLevelKey::describe(KindSetup<objCowLevelKey>& k) {
    k.contact<objPlayer>(&objCowLevelKey::touch_hero);
}

void objCowLevelKey::on_create() {
    set_sprite(spr(*this, "sprCowLevelKey"));
    image_speed = 0.2;
}

void objCowLevelKey::touch_hero(objPlayer&) {
    Game& g = game_of(*this);
    // Contact can last many frames; this test keeps the profile from being saved on each one. The
    // flag is set before the save so that it is already in place when the profile is written.
    if (g.global.is_find_secret != 0) return;
    g.global.is_find_secret = 1;
    g.save_profile();
}

}  // namespace zk
