#pragma once
// The room validator: proves that a room can be cleared, by searching over
// steering inputs with the real game code on the headless platform. A room
// passes when a route exists on which the hero strikes every plain core and
// takes the open door.
//
// The proof plays with the room's dangers live: the hero starts with Normal
// mode's hit points, missiles and hazards hurt him, and a route passes only
// if it takes fewer hits than he has hit points, so a careful player can
// always clear the room. Damage can be switched off (hit points are topped
// up every frame); the hits the route takes are still counted.
//
// The search is best-first over short held inputs (left, right or nothing for
// a few frames), restoring saved game states instead of replaying, and
// skipping states it has already seen (room_state_key: the hero's position
// and fall speed in coarse cells, which cores are struck, how many breakable
// walls are left, where moving cores are, whether the door is open, and
// whatever else a kind adds). With damage on, the hits taken and how long
// the hero is still invincible are part of a state too, and each hit weighs
// on its priority: the route with fewer hits is explored first, and a state
// is skipped only when one seen at the same key took no more hits and had
// no less invincibility left. The search steers by the strikes still to
// land (lit cores and the bosses' hit points). A room without a door (a
// story boss's arena) is won when every enemy has fallen and the hero has
// taken the orb the boss left; a doorless room without enemies, when every
// plain core is struck.
#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"

namespace zk {

struct ValidatorOptions {
    // Frames an input is held before the next choice. At 2.5 px a frame, 6
    // frames make 15-px steps, which line up with every 5 px of the 20-px
    // grid over a few choices (8 frames would only ever give whole cells).
    int decision_frames = 6;
    int max_expansions = 40000;  // search budget per room
    int max_route_frames = 60 * 120;
    // Missiles and hazards hurt; false: hit points are topped up every frame.
    bool damage = true;
    int hit_points = 3;  // the hero's at the start (Normal mode's)
    // What one hit adds to a state's priority. A core still lit weighs 2000,
    // a pixel from the next target 1 and a frame 0.25: at 5000 a hit weighs
    // more than any progress short of striking three cores, so the states
    // with fewer hits are searched first (measured: the 2F arena's proof
    // takes 16000 nodes at 1000 and 6000 at 3000 or more).
    double hit_cost = 5000;
    // Frames the hero is left alone before the search takes over: the same
    // room met a little later against its dangers' rhythm (a room that only
    // clears on one timing is one a player misses).
    int start_delay = 0;
    // What each change of the held input adds to a state's priority: a
    // player holds a way and lets go, he does not tap, so of two routes
    // alike the one with fewer changes is found (and it is the one that
    // still clears a few frames early or late). The proof leaves it at 0
    // (any route proves the room); the difficulty figures weigh the routes
    // a player would take.
    double change_cost = 0;
    // Forgiveness: how many times the found route is played again with each
    // held input's start and length shifted by up to `forgiveness_shift`
    // frames either way (drawn from `forgiveness_seed`, so the figure is the
    // same every run); 0 leaves it unmeasured. A trial clears when it wins
    // the room as the route did, with fewer hits than the hero has hit
    // points, within `forgiveness_slack` frames after the route's length.
    int forgiveness_trials = 0;
    int forgiveness_shift = 3;  // frames
    uint64_t forgiveness_seed = 1;
    int forgiveness_slack = 120;  // frames
};

// What a player sees along a route, frame by frame: how much of the view is
// solid wall (or lies outside the room, which is drawn as nothing), and
// whether something he steers for (an enemy still up, a lit core, the open
// door) is out of the view.
struct ViewFigures {
    double wall = 0;  // 0..1 of the view's area
    bool target_off = false;
};
ViewFigures view_figures(World& w);
// The same wall share for a view rectangle and a set of wall boxes, for a
// room of `room_w` x `room_h` px (the boxes are inclusive, as Box is).
double wall_share(double view_x, double view_y, double view_w, double view_h, double room_w,
                  double room_h, const std::vector<Box>& walls);

// A route as the held inputs it is made of.
struct Hold {
    int key = 0;     // -1 left, +1 right
    int start = 0;   // frame, counted from the search's first frame
    int length = 0;  // frames
};
// Each hold's start and length shifted by up to `shift` frames either way,
// drawn from `state` (a splitmix64 state, advanced); a hold keeps at least
// one frame and never starts before frame 0.
std::vector<Hold> perturb_holds(const std::vector<Hold>& holds, int shift, uint64_t& state);

struct ValidationResult {
    std::string room;
    bool ok = false;
    std::string reason;    // why it failed
    int route_frames = 0;  // length of the route found
    int route_hits = 0;    // hits the hero takes along it (fewer than hit_points with damage on)
    double route_missiles = 0;  // enemy missiles in view on an average frame of the route
    int cores = 0;              // plain cores in the room at its start
    int expansions = 0;         // search nodes expanded
    double missiles_alive = 0;  // enemy missiles in the room on an average frame of the route
    // Framing along the route (see ViewFigures): the view's mean wall share,
    // and the share of the route's frames with a target out of the view.
    double wall_share = 0;
    double target_off_share = 0;
    // The share of perturbed replays of the route that still clear (-1:
    // not measured), and how many were played.
    double forgiveness = -1;
    int trials = 0;
    std::vector<Hold> holds;  // the route's held inputs
    // The route as an input script (FRAME KEY down|up lines), frames counted
    // from the room's first frame.
    std::string script;
};

// What tells this moment of the room's play from another for the search:
// the answers of every kind to StateKeyQuery (core/state_key.h), in creation
// order. Equal keys are one state.
std::vector<int> room_state_key(World& w);

// Every room a floor can lead the player into: each floor's room list (or
// pool) and its boss room, in the floors' order, each once. A floor must
// never strand him, so every one of them must be proven.
std::vector<int> floor_named_rooms(const Globals& g);

// Boots the game (through the real boot rooms) so rooms can be entered.
bool validator_boot(Game& g, std::string& error);
// Validates the room at `room_index` of the order. The game must be booted.
ValidationResult validate_room(Game& g, int room_index, const ValidatorOptions& opts = {});
// Validates a room made by hand (tests, room files outside the order).
ValidationResult validate_room_def(Game& g, const RoomDef& def, const ValidatorOptions& opts = {});
// Searches a route from this moment of the room in play (a game entering
// it through its floor's flow), as the hero stands: no hit points reset, the
// room not restarted. The route's frames count from the next frame. The
// game is left as it was.
ValidationResult validate_current_room(Game& g, const ValidatorOptions& opts = {});

}  // namespace zk
