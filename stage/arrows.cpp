/*
 * Runs a puzzle in which the hero presses lit switches one after another to charge a shooter that
 * fires an arrow. The charger shuffles the switches and lights one; a press reports back through
 * count_press, which lights the next or, at kPresses, starts the timed charge. When that ends,
 * fire launches the arrow and begins a new sequence. The press count lives in the charger's
 * image_index, so changing that frame changes the puzzle's progress.
 */
#include "stage/arrows.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/warnings.h"
#include "state/globals.h"

namespace zk {

ZK_KIND_ROOT(objArrowSwitch);
ZK_KIND_ROOT(objArrowCharger);
ZK_KIND_ROOT(objArrowBullet);

namespace {

const Sprite& spr(const Instance& i, const char* name) {
    return game_of(i).sprites.get(name);
}

// The place counts among the live switches; light checks the result for null before using it.
objArrowSwitch* switch_at(World& w, int place) {
    return static_cast<objArrowSwitch*>(w.nth(kind_of<objArrowSwitch>(), place));
}

}  // namespace

// [SECTION] Switch

void objArrowSwitch::describe(KindSetup<objArrowSwitch>& k) {
    k.contact<objPlayer>(&objArrowSwitch::touch_hero);
    k.answer<StateKeyQuery>(&objArrowSwitch::on_state_key);
}

void objArrowSwitch::on_create() {
    set_sprite(&spr(*this, "sprArrowSwitch"));
    image_speed = 0;
    // Lit until a charger's start_sequence turns it off.
    image_index = kLit;
}

void objArrowSwitch::touch_hero(objPlayer& hero) {
    // Only a lit switch counts, and press shows it pressed at once, so a hero who stays on it is
    // not counted again.
    if (shown() == kLit && hero.may_press_arrow_switch()) press();
}

void objArrowSwitch::press() {
    audio_play_sound_unique(*this, "sndShot");
    show(kPressed);
    world->with<objArrowCharger>([](objArrowCharger& c) { c.count_press(); });
}

// [SECTION] Charger

void objArrowCharger::describe(KindSetup<objArrowCharger>& k) {
    k.answer<StateKeyQuery>(&objArrowCharger::on_state_key);
}

void objArrowCharger::on_create() {
    set_sprite(&spr(*this, "sprArrowCharger"));
    image_speed = 0;
    image_index = 0;
    delay = 0;
    start_sequence();
}

void objArrowCharger::on_room_start() {
    // Placed before its room's switches, it found none at its creation.
    if (switchno == 0) start_sequence();
}

// switchlist holds switch places in shuffled order: with 2, 0, 1 the third switch lights first,
// then the first, then the second. The shuffle draws from the world's generator.
void objArrowCharger::start_sequence() {
    World& w = *world;
    switchno = w.count<objArrowSwitch>();
    w.with<objArrowSwitch>([](objArrowSwitch& s) { s.show(objArrowSwitch::kOff); });
    switchlist.resize(size_t(switchno));
    for (int i = 0; i < switchno; ++i)
        switchlist[size_t(i)] = i;
    array_shuffle(switchlist, w.rng);
    light(0);
}

void objArrowCharger::light(int place) {
    // A place past the list lights nothing, which also covers a room with no switches yet.
    if (place < 0 || place >= int(switchlist.size())) return;
    if (objArrowSwitch* s = switch_at(*world, switchlist[size_t(place)]))
        s->show(objArrowSwitch::kLit);
}

void objArrowCharger::count_press() {
    image_index = presses() + 1;
    if (presses() >= kPresses)
        charge_step();
    else
        light(presses());
}

// Runs kChargeSteps + 1 times, kStepFrames apart, with a ring each time. Were kChargeSteps 3,
// delay would go 0, 1, 2, 3, and the shot would follow kStepFrames after the fourth ring.
void objArrowCharger::charge_step() {
    World& w = *world;
    if (delay == 0) audio_play_sound(*this, "sndGauge");
    if (auto* ring = w.create<objCircleOn>(x + 10, y + 10)) ring->depth = -6;
    if (delay < kChargeSteps) {
        ++delay;
        w.with<objArrowSwitch>([&](objArrowSwitch& s) {
            const double tx = s.x + 5 * w.rng.irandom_range(1, 3);
            const double ty = s.y + 5 * w.rng.irandom_range(1, 3);
            if (auto* t = w.create<objTwinkle>(tx, ty)) {
                t->depth = -5;
                t->vspeed = -1;
            }
        });
        timer[kChargeTimer] = kStepFrames;
    } else {
        // Back to 0 so that the next charge plays its sound again.
        delay = 0;
        timer[kFireTimer] = kStepFrames;
    }
}

void objArrowCharger::on_timer(int n) {
    if (n == kChargeTimer)
        charge_step();
    else if (n == kFireTimer)
        fire();
}

void objArrowCharger::fire() {
    World& w = *world;
    audio_play_sound(*this, "sndArrowShot");
    image_index = 0;
    // No switch was lit during the charge, so this is what lets the hero press again.
    start_sequence();
    // Starts at the point where on_draw begins the aim line; move both together or the line no
    // longer shows the arrow's path.
    if (auto* a = w.create<objArrowBullet>(x + 10, y + 10)) {
        a->depth = -10;
        a->hspeed = kArrowSpeed;
    }
}

void objArrowCharger::on_draw(Renderer& r) {
    // The aim line first, under the charger: toward the right, to the first
    // solid, blinking with the room's warnings.
    draw_warning_line(r, *this, x + 10, y + 10, false, 0);
    draw_self(r);
}

void objArrowCharger::on_state_key(StateKeyQuery& q) {
    q.add(presses());
    q.add(delay);
    // Records whether each timer is set, not the frames left on it.
    q.add_flag(timer[kChargeTimer] >= 0);
    q.add_flag(timer[kFireTimer] >= 0);
    for (int s : switchlist)
        q.add(s);
}

// [SECTION] Arrow

void objArrowBullet::describe(KindSetup<objArrowBullet>& k) {
    k.contact<objCoreP>(&objArrowBullet::touch_core);
    k.contact<objSolidParent>(&objArrowBullet::touch_solid);
    k.answer<StateKeyQuery>(&objArrowBullet::on_state_key);
}

void objArrowBullet::on_create() {
    set_sprite(&spr(*this, "sprArrowBullet"));
    image_speed = 0;
    image_index = 0;
}

void objArrowBullet::touch_core(objCoreP& core) {
    core.strike(*this);
}

void objArrowBullet::touch_solid(objSolidParent& solid) {
    // Green walls let the arrow through. A stopped arrow is already breaking, and later contacts
    // must not disturb that.
    if (solid.is<objGreenWall>() || stopped()) return;
    hspeed = 0;
    vspeed = 0;
    // The animation stands still in flight; starting it here leads to on_animation_end, which
    // removes the arrow.
    image_speed = kBreakSpeed;
}

void objArrowBullet::on_animation_end() {
    if (stopped()) destroy();
}

void objArrowBullet::on_state_key(StateKeyQuery& q) {
    q.add_cell(x, 20);
    q.add_cell(y, 20);
}

}  // namespace zk
