/*
 * Runs terrain that changes or moves during play: timers flip planks and send out floors, while
 * contacts turn, remove or swallow things. The spawner gives each travelling floor its layer,
 * velocity and zero opacity, and the floor's own step then fades it in. Both one-way floors run
 * objFloor's creation, which shifts and narrows them, so their drawing works back to the run they
 * were placed on. The rising floor never moves itself; its position and size come from calls to
 * place.
 */
#include "stage/terrain_moving.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "stage/cores.h"
#include "stage/gimmicks.h"
#include "stage/signs.h"

namespace zk {

ZK_KIND(objFlipFloor, objFloor);
ZK_KIND(objMovingFloor, objFloor);
ZK_KIND_ROOT(objMovingFloorCreater);
ZK_KIND_ROOT(objRailHorizontal);
ZK_KIND(objBottomWall, objSolidParent);
ZK_KIND_PLAYS(objBottomWall, RoleRisingFloor);

namespace {

const Sprite& spr(const Instance& i, const char* name) {
    return game_of(i).sprites.get(name);
}

// A one-way floor's creation takes 4 px off each end of its box; its art
// still covers the whole run it was placed on.
constexpr double kFloorInset = 4;
// Undoes objFloor's shift: a floor placed at x 100 stands at 104, and this gives 100 again. It
// holds only after that creation has run.
double run_left(const Instance& i) {
    return i.x - kFloorInset;
}
double run_width(const Instance& i) {
    return kCellSize * i.image_xscale + 2 * kFloorInset;
}

}  // namespace

// [SECTION] Flip floor

void objFlipFloor::describe(KindSetup<objFlipFloor>& k) {
    k.answer<StateKeyQuery>(&objFlipFloor::on_state_key);
}

void objFlipFloor::on_create() {
    objFloor::on_create();
    set_sprite(&spr(*this, "sprFlipFloor"));
    image_speed = 0;
    // The plank only: missiles and pieces meet what they see.
    set_mask_box(0, 0, kCellSize - 1, 7);
    image_index = 0;
    flip();
}

// Each flip sets timer 0 again, so the floor keeps alternating by itself. A timer value from the
// room shifts the first change, and the later ones follow 180 frames apart.
void objFlipFloor::flip() {
    image_index = solid() ? 1 : 0;
    timer[0] = kFlipFrames;
}

void objFlipFloor::on_timer(int n) {
    if (n == 0) flip();
}

// The tile count is rounded because narrowing the scale and widening it again may leave a hair
// under 3 cells where 3 were placed. At least one tile is drawn.
void objFlipFloor::on_draw(Renderer& r) {
    const Sprite* s = sprite();
    if (!s) return;
    // One tile per cell of the run it was placed on.
    const int cells = std::max(1, int(std::lround(run_width(*this) / kCellSize)));
    const double frame = std::floor(image_index);
    for (int i = 0; i < cells; ++i)
        r.draw_sprite_ext(*s, frame, run_left(*this) + i * kCellSize, y, 1, 1, 0,
                          Colour::hex(image_blend), image_alpha);
}

void objFlipFloor::on_state_key(StateKeyQuery& q) {
    q.add_flag(solid());
    q.add_cell(timer[0], 10);
}

// [SECTION] Travelling floor

void objMovingFloor::describe(KindSetup<objMovingFloor>& k) {
    k.contact<objReverseMarker>(&objMovingFloor::touch_marker);
    k.contact<objSolidParent>(&objMovingFloor::touch_solid);
    k.contact<objEndMarker>(&objMovingFloor::touch_end);
    k.contact<objCoreTrigger>(&objMovingFloor::touch_trigger);
    k.answer<StateKeyQuery>(&objMovingFloor::on_state_key);
}

void objMovingFloor::on_create() {
    // As wide as its art, however it was placed; the one-way floor's
    // creation then narrows it.
    image_xscale = kCells;
    objFloor::on_create();
    set_sprite(&spr(*this, "sprMovingFloor"));
    image_speed = 0;
    // Has to follow objFloor's creation, which sets a box one full cell high; this one keeps only
    // the top strip.
    set_mask_box(0, 0, kCellSize - 1, 8);
    isDestroy = 0;
}

void objMovingFloor::on_step() {
    if (!isDestroy) {
        image_alpha = std::min(1.0, image_alpha + kFade);
        return;
    }
    // The fade starts from the opacity reached so far: a floor that meets an end marker at 0.5,
    // still fading in, is gone after ten steps instead of twenty.
    image_alpha -= kFade;
    // Twenty steps of 0.05 from 1 leave a rounding crumb above 0.
    if (image_alpha <= 1e-9) destroy();
}

void objMovingFloor::reverse() {
    const int64_t now = int64_t(world->frame_number());
    // Markers and solids share this stamp. Two contacts in one frame would otherwise negate the
    // velocity twice and send the floor on the way it was going.
    if (turned_frame == now) return;
    turned_frame = now;
    hspeed = -hspeed;
    vspeed = -vspeed;
}

void objMovingFloor::touch_solid(Instance&) {
    // Reversing a floor at rest would change no speed but would use up its one turn for this
    // frame.
    if (moving()) reverse();
}

void objMovingFloor::touch_trigger(objCoreTrigger& t) {
    t.push(*this);
}

void objMovingFloor::on_draw(Renderer& r) {
    if (const Sprite* s = sprite())
        r.draw_sprite_ext(*s, 0, run_left(*this), y, 1, 1, 0, Colour::hex(image_blend),
                          image_alpha);
}

void objMovingFloor::on_state_key(StateKeyQuery& q) {
    q.add_cell(x, 10);
    q.add_cell(y, 10);
    q.add_flag(hspeed > 0);
    q.add_flag(vspeed > 0);
    q.add_flag(isDestroy != 0);
}

void objMovingFloorCreater::describe(KindSetup<objMovingFloorCreater>& k) {
    k.answer<StateKeyQuery>(&objMovingFloorCreater::on_state_key);
}

void objMovingFloorCreater::on_create() {
    visible = false;
    timer[0] = delay;
}

void objMovingFloorCreater::on_timer(int n) {
    if (n != 0) return;
    spawn();
    // `delay` is read anew for each floor, so a changed value counts from the next timer start.
    timer[0] = delay;
}

objMovingFloor* objMovingFloorCreater::spawn() {
    auto* f = world->create<objMovingFloor>(x, y);
    if (!f) return nullptr;
    // The floors go on the spawner's own layer.
    f->depth = depth;
    f->set_speed(spd);
    f->hspeed = hsp;
    f->vspeed = vsp;
    // The floor's creation leaves opacity alone, so the zero is written here; its step then adds
    // 0.05 at a time and reaches 1 after twenty steps.
    f->image_alpha = 0;
    return f;
}

void objMovingFloorCreater::on_state_key(StateKeyQuery& q) {
    q.add_cell(timer[0], 10);
}

// [SECTION] Rail

void objRailHorizontal::on_create() {
    set_sprite(&spr(*this, "sprRailHorizontal"));
    image_speed = 0;
    image_index = 0;
    depth = kDepth;
}

// [SECTION] Rising floor

void objBottomWall::describe(KindSetup<objBottomWall>& k) {
    k.contact<objCoreP>(&objBottomWall::touch_core);
    k.contact<objFountain>(&objBottomWall::touch_fountain);
    k.contact<objSpring>(&objBottomWall::touch_spring);
    k.contact<objSign>(&objBottomWall::touch_sign);
    k.contact<objTorch>(&objBottomWall::touch_torch);
}

void objBottomWall::on_create() {
    objSolidParent::on_create();
    visible = false;
}

// Both scales are worked out afresh from `top`, so this may be called again each time the floor
// moves. With `top` 100 px above the room's bottom the height is 100 px plus one cell, which puts
// the foot one cell past the room. A `top` below the room's bottom still leaves a wall one cell
// high.
void objBottomWall::place(double top) {
    World& w = *world;
    x = 0;
    y = top;
    image_xscale = std::max(1.0, double(w.room_width) / kCellSize);
    image_yscale = std::max(1.0, (w.room_height + kCellSize - top) / kCellSize);
}

void objBottomWall::swallow(Instance& what, double offset) {
    // An object already destroyed gets no second puff if another contact reports it.
    if (!what.alive()) return;
    // The puff is made first, from the object's position, and the object goes even if no puff
    // could be created.
    if (auto* d = world->create<objDust3>(what.x + offset, what.y + offset)) d->depth = -5;
    what.destroy();
}

void objBottomWall::touch_core(objCoreP& core) {
    swallow(core, 0);
}

void objBottomWall::touch_fountain(objFountain& f) {
    swallow(f, 0);
}

void objBottomWall::touch_spring(objSpring& s) {
    swallow(s, 10);
}

void objBottomWall::touch_sign(objSign& s) {
    swallow(s, 10);
}

void objBottomWall::touch_torch(objTorch& t) {
    swallow(t, 0);
}

}  // namespace zk
