#pragma once
// What many suites share: the closed box they build their rooms in, and
// booting a headless game until it hands over to the logo room.
#include "core/game.h"

namespace zk::test {

// A closed box, 15 x 18 cells of 20 px (300 x 360); its floor's top is at
// y 340. The rows alone: a room file puts them under "[terrain]".
inline constexpr const char* kClosedBox = R"(
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
###############
)";
inline constexpr double kClosedBoxFloorTop = 340;
inline constexpr int kClosedBoxWidth = 300, kClosedBoxHeight = 360;

// Starts `g` and runs it until boot hands over; false if it never does
// within `max_frames` (the caller fails the test: boot never skips).
inline bool boot(Game& g, int max_frames = 600) {
    g.start();
    for (int f = 0; f < max_frames && !g.booted(); ++f)
        step_game(g);
    return g.booted();
}

}  // namespace zk::test
