// The hero in the headless runner: a room file with a placed hero, steered
// by an input script, seen through the state dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

struct Pose {
    double x, y;
    int xscale, floor_frame;
};

TEST(SimHero, SteeredByTheArrowKeysHeJumpsAndMoves) {
    const std::string src = ZK_SOURCE_DIR;
    const std::string out = testing::TempDir() + "/hero_sim.jsonl";
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/zarkenly-sim --frames 240 --room " +
                            src + "/tests/player/data/hero_room.room --input " + src +
                            "/tests/player/data/steer.txt --dump 0-239:" + out + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out);
    // The room is entered once boot is done, a few frames in; the script's
    // frames count from the start of the run.
    std::vector<Pose> poses(240, Pose{0, 0, 0, 0});
    int first = -1;
    for (std::string line; std::getline(f, line);) {
        auto j = nlohmann::json::parse(line);
        const int frame = j["frame"];
        for (auto& i : j["instances"])
            if (i["kind"] == "objPlayer") {
                poses.at(size_t(frame)) = {i["x"], i["y"], i["fields"]["xscale"],
                                           i["fields"]["floor_frame"]};
                if (first < 0) first = frame;
            }
    }
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 10);
    // Before any key he only jumps: same x, landing again and again.
    int landings = 0;
    double highest = 1e9, lowest = -1e9;
    for (int f = first; f < 60; ++f) {
        EXPECT_EQ(poses[f].x, poses[first].x);
        landings += poses[f].floor_frame == 1;
        highest = std::min(highest, poses[f].y);
        lowest = std::max(lowest, poses[f].y);
    }
    EXPECT_GE(landings, 1);
    EXPECT_NEAR(lowest - highest, 89.2, 1e-9) << "a jump climbs about 89 px";
    // Right held on frames 60..99: 2.5 px a frame, facing right.
    EXPECT_DOUBLE_EQ(poses[99].x - poses[59].x, 40 * 2.5);
    EXPECT_EQ(poses[99].xscale, 1);
    // Left held from frame 140: he turns and moves back.
    EXPECT_LT(poses[199].x, poses[139].x);
    EXPECT_EQ(poses[199].xscale, -1);
}

}  // namespace
}  // namespace zk
