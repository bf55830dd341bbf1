#pragma once
// [SECTION] Movement and collision helpers
// The hero, his fallen body and the staff-roll runner do not use the
// runtime's automatic motion: they move with the routines here, which apply
// gravity, land on floors, stop against walls and honour one-way floors.
// Broken pieces use a simpler twin that treats every solid alike. Each routine
// acts on the instance that calls it (the mover) and on its vertical speed,
// which the mover keeps in a field of its own and passes in.
//
// Walls and solids are one family here: everything derived from
// objSolidParent carries the hero and stops missiles and pieces. One-way
// floors are objFloor and the kinds derived from it; they carry from above
// only while they show frame 0, and never block sideways or a rising mover.
//
// A mover calls the horizontal routine before the gravity routine in each
// frame.
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class Kind;

constexpr double kGravity = 0.175;      // px/frame added each frame, out of water
constexpr double kGravityWater = 0.08;  // px/frame added each frame, in water
constexpr double kTerminalSpeed = 6;    // px/frame, the fastest fall (rising is not capped)

// Gravity and landing against the wall kinds. Returns the wall the mover
// landed on this frame (a mover resting on a floor lands on every frame), or
// null while it falls, rises or bumps its head. `vsp` is the mover's vertical
// speed in px/frame, positive down.
Instance* entity_gravity_step(Instance& self, double& vsp);

// Moves the mover `dx` px sideways unless a wall is in the way; one-way
// floors never block. True if the whole move was made (or dx is 0); false
// if a wall stopped it, after stepping up to it pixel by pixel.
bool entity_move_horizontal(Instance& self, double dx);

// The pieces' twins: every solid blocks in every direction and on every
// frame, the first solid found is the contact, and there is no rising floor.
Instance* piece_gravity_step(Instance& self, double& vsp);
bool piece_move_horizontal(Instance& self, double dx);

// Moves the mover by (dx, dy) at most `n` times, stopping before a step that
// would make it overlap `target` (that one instance only).
void move_contact_instance(Instance& self, const Instance& target, double dx, double dy, int n);

// Every instance of `kind` overlapping the mover placed at (px, py), each
// once, in id order. When there is none the list holds one null, so callers
// may test the first element.
std::vector<Instance*> instance_place_array(const Instance& self, double px, double py,
                                            const Kind* kind);

// The topmost instance of `kind` whose box contains the point: the lowest
// depth, and among equal depths the oldest. Null if there is none.
Instance* instance_position_top(World& w, double px, double py, const Kind* kind);

// Free distance in px from (ox, oy) along `angle` (degrees, counter-clockwise,
// 0 to the right) to the first instance of `kind` (the caller excluded), or
// `max` when nothing is met. Within 1 px of the first edge met.
double raycast_distance(const Instance& self, double ox, double oy, const Kind* kind, double angle,
                        double max);

// True while the caller's position lies within the camera view grown by
// 100 px on every side.
bool is_in_view(const Instance& self);

// The kinds the routines test. Water and the rising floor are looked up by
// name, so rooms without them (or builds before them) simply have none.
const Kind* wall_kinds();
const Kind* solid_kinds();
const Kind* one_way_floors();
// Water and the rising floor are kinds of the stage above; they play these
// roles so that movement can meet them.
ZK_ROLE(RoleWater);
ZK_ROLE(RoleRisingFloor);
const Kind* water_kind();
const Kind* rising_floor_kind();
// Puts kinds of the caller's own in place of objWater and objBottomWall
// (hand-built test rooms); null goes back to the kinds of those names.
void movement_use_kinds(const Kind* water, const Kind* rising_floor);

// A one-way floor blocks only while it shows frame 0.
bool is_one_way_floor(const Instance& i);
bool one_way_floor_solid(const Instance& i);

}  // namespace zk
