#pragma once
// The flow of a game: starting a floor, what taking an open door leads to,
// the record of clear results, the end of play and the carrying of a story
// slot from one tower floor to the next.
//
// How the menus start a game: set global.save_current (a story slot, or -1),
// select the floor with game_set_floor, then
//     if (is_cutscene_appear(g.global)) cutscene_start(g); else game_start(g);
#include <vector>

#include "core/game.h"

namespace zk {

// The way into the next room. The transitions plug in through
// Game::transition_start; until one takes the change, the room changes at
// once.
enum Fade : int {
    kFadeNone = 0,       // the room changes at once
    kFadeInterface = 1,  // the closing doors (objFadeInterface), depth -100
    kFadeNextDoor = 2,   // the quick panels (objFadeNextDoor), depth -100
    // A door taken: the quick panels at (0, half the view height), depth -89.
    kFadeDoor = 3,
};

// Goes to `room` the chosen way.
void game_goto(Game& g, int room, int fade);

// Starts a game on the floor in global.floor_current: resets the hits, the
// mode and the hit points, stops every sound, draws the floor's rooms and
// goes to the first of them. With no floor selected the current room starts
// again as a game without a floor. The Challenge gets its score counter.
void game_start(Game& g, int fade = kFadeInterface);

// For each position from the first to the last, swaps its element with one
// at a position drawn uniformly from the whole list.
void array_shuffle(std::vector<int>& list, Rng& rng);

// True when the selected floor opens with a cutscene (1F, 4F, 7F, 10F, 13F).
bool is_cutscene_appear(const Globals& g);
// Stops every sound and goes to the cutscene room through the closing doors;
// the cutscene calls game_start() when it ends or is skipped.
void cutscene_start(Game& g);

// Ends play in the current room without leaving it (every game-over screen
// calls it): the HUD and the pause button are told, the boss gauges go.
void game_over(Game& g);

// Records the clear of the current game and returns its result: 2 (perfect)
// when no hit was taken, else 1. The stored result never goes down; the
// profile is saved when a floor is selected.
int stage_clear(Game& g);
// The stored result of a floor id, 0 when there is none.
int stage_get(const Globals& g, int id);
// Stores a result as it is (no saving).
void stage_set(Globals& g, int id, int result);
// True when a floor is selected and it is not the guided tutorial: only then
// do clears, core strikes and healing count toward statistics.
bool stage_is_current_normal(const Globals& g);

// The hero has landed on an open door at (door_x, door_y), the door's
// position. Outside any floor the next room of the order follows and the
// hero stays. In a game the profile is saved (story play), the hero goes,
// and the next drawn room, the boss room or the stage clear follows.
void game_take_door(Game& g, Instance& hero, double door_x, double door_y);

// The stage-clear screen has ended in story play: the slot moves on to the
// next tower floor (saved), and that floor starts, with its cutscene where it
// has one.
void game_advance_story_slot(Game& g);

}  // namespace zk
