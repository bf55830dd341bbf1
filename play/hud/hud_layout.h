#pragma once
// Where the HUD's pieces go, apart from any drawing: the hearts and their
// healing charge, the room strip's marks and the pool number, and the easing
// the touch zones slide in with. Pure functions, so the layout is tested
// without a renderer.
#include <string>
#include <vector>

#include "state/globals.h"

namespace zk {

// Frames of sprUIHeart (18 x 13): 0 the empty socket, 1 the full heart, 2 the
// healing charge, 3 the white flash.
constexpr int kHeartFrameEmpty = 0, kHeartFrameFull = 1, kHeartFrameCharge = 2,
              kHeartFrameFlash = 3;
constexpr int kHeartWidth = 18, kHeartHeight = 13;  // px
constexpr int kHeartSpacing = 16;                   // px from one heart to the next
// Core strikes that make one hit point; the charge runs 0..18.
constexpr int kChargePerLife = 19;

// One draw of a heart frame: heart `index` (0 = leftmost), the bottom `rows`
// rows of `frame` (kHeartHeight for the whole frame), at opacity `alpha`
// (before the HUD's own opacity).
struct HeartPart {
    int index = 0;
    int frame = 0;
    int rows = kHeartHeight;
    double alpha = 1;
    bool operator==(const HeartPart&) const = default;
};

// Rows of the first empty heart the healing charge fills, from the bottom.
int hud_heart_fill_rows(int charge);
// Everything the hearts draw, in drawing order.
std::vector<HeartPart> hud_heart_parts(int hp, int max_hp, int charge, double live_animate,
                                       double live_flash);

// Marks of the room strip: one per room of the game, plus the boss room on a
// random floor. Shown only for 2 to 10 marks.
struct RoomMark {
    int x = 0;      // px, the mark's x (its middle is one pixel right of it)
    int frame = 0;  // sprUIRoomInfo: 0 a room, 1 the boss room
    bool current = false;
};
int hud_room_mark_count(int rooms_in_game, bool random_with_boss);
// Empty when `count` is outside 2..10.
std::vector<RoomMark> hud_room_marks(int count, bool boss_last, int current, double centre_x);
// The room's 1-based place in the floor's room list when that list has 3 or
// more rooms and holds the room; "" otherwise (the boss room, small floors,
// no floor).
std::string hud_room_pool_string(const Globals& g, int room);

// Quartic ease-in-out on 0..1.
double ease_quart_in_out(double t);

}  // namespace zk
