#pragma once
// What many suites share: the closed box they build their rooms in,
// booting a headless game until it hands over to the logo room, and one of
// the game's own room files read as the game reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/room.h"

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

// assets/rooms/<room>.room parsed with the game's own legend (the boss
// suites enter real arenas this way, then leave out or add what they need);
// a missing file or a parse error fails the test.
inline RoomDef game_room(Game& g, const std::string& room) {
#ifdef ZK_SOURCE_DIR
    const std::string path = std::string(ZK_SOURCE_DIR) + "/assets/rooms/" + room + ".room";
#else
    const std::string path = "assets/rooms/" + room + ".room";
#endif
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "cannot read " << path;
    std::vector<std::string> errors;
    RoomDef d = parse_room(text.str(), room, &g.rooms->default_legend(), errors);
    EXPECT_TRUE(errors.empty()) << room << ": " << (errors.empty() ? "" : errors.front());
    return d;
}

}  // namespace zk::test
