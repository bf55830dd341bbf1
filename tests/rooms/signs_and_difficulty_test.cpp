// The collectable signs of the first four floors stand where the table says,
// each with its text index equal to its achievement index; the tutorial's
// lessons count toward nothing. And the floors grow harder: measured on the
// validator's routes, the mean weight of a floor's rooms rises from each
// floor whose rooms are all designed to the next, and every room of the
// tower has a route.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/room_library.h"
#include "platform/headless/headless_platform.h"
#include "play/validation/difficulty.h"

namespace zk {
namespace {

const std::string kRoomDir = std::string(ZK_SOURCE_DIR) + "/assets/rooms/";

std::string stage(const char* floor, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "rm%sStage%02d", floor, n);
    return name;
}

// Every play room of 1F to 4F and of the tutorial.
std::vector<std::string> rooms_of_the_first_floors() {
    std::vector<std::string> names;
    for (int n = 1; n <= 15; ++n)
        names.push_back(stage("1F", n));
    for (int n = 1; n <= 15; ++n)
        names.push_back(stage("2F", n));
    names.push_back("rm3FStage01");
    for (int n = 1; n <= 15; ++n)
        names.push_back(stage("4F", n));
    for (int n = 1; n <= 4; ++n)
        names.push_back("rmTutorial0" + std::to_string(n));
    return names;
}

struct SignSeen {
    int text_index = -1, achievement_index = -1;
};

bool signs_of(const std::string& name, std::vector<SignSeen>& out) {
    std::ifstream in(kRoomDir + name + ".room", std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    std::vector<std::string> errors;
    RoomDef d = parse_room(s.str(), name, nullptr, errors);
    for (const PlacedEntity& e : d.entities) {
        if (e.kind != "objSign") continue;
        SignSeen seen;
        for (const auto& [key, value] : e.settings) {
            if (key == "text_index") seen.text_index = std::stoi(value);
            if (key == "achievement_index") seen.achievement_index = std::stoi(value);
        }
        out.push_back(seen);
    }
    return true;
}

TEST(CollectableSigns, StandInTheRoomsTheTableNames) {
    const std::map<std::string, std::set<int>> table = {
        {"rm1FStage02", {0}},  {"rm1FStage05", {1}},  {"rm1FStage07", {2}},
        {"rm2FStage02", {3}},  {"rm2FStage06", {4}},  {"rm3FStage01", {5, 6, 7, 8, 9}},
        {"rm4FStage06", {10}}, {"rm4FStage04", {11}}, {"rm4FStage13", {12}},
    };
    for (const std::string& room : rooms_of_the_first_floors()) {
        SCOPED_TRACE(room);
        std::vector<SignSeen> signs;
        ASSERT_TRUE(signs_of(room, signs)) << "no room file";
        std::set<int> collectable;
        for (const SignSeen& s : signs) {
            EXPECT_GE(s.text_index, 0) << "a sign without a message";
            if (s.achievement_index < 0) continue;
            EXPECT_EQ(s.text_index, s.achievement_index);
            EXPECT_TRUE(collectable.insert(s.achievement_index).second) << "a sign twice";
        }
        auto it = table.find(room);
        EXPECT_EQ(collectable, it == table.end() ? std::set<int>{} : it->second);
        if (room.rfind("rmTutorial", 0) == 0) {
            ASSERT_EQ(signs.size(), 1u);
            EXPECT_EQ(signs[0].text_index, 36 + (room.back() - '1'));
        }
    }
}

// [SECTION] Difficulty

// Every room of the tower has a route, and the floors whose rooms are all
// designed grow harder one after the other (stand-ins are measured but left
// out, so a floor joins the trend the day its last room is drawn).
TEST(FloorDifficulty, EveryRoomHasARouteAndTheDesignedFloorsGrowHarder) {
    HeadlessPlatform platform(HeadlessConfig{});
    GameOptions opts;
    opts.seed = 1;
    opts.wait_for_sound_groups = true;
    Game game(platform, opts);
    std::string err;
    ASSERT_TRUE(validator_boot(game, err)) << err;
    ValidatorOptions v = difficulty_options();
    v.max_expansions = 15000;
    std::vector<int> tower;
    for (int n = 1; n <= 13; ++n)
        tower.push_back(n * 100 + 1);
    const std::vector<FloorDifficulty> floors = floor_difficulty(game, tower, v);
    ASSERT_EQ(floors.size(), 13u);
    const std::string summary = difficulty_summary(floors);
    RecordProperty("summary", summary);
    std::printf("%s", summary.c_str());
    const size_t pools[] = {15, 15, 1, 15};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(floors[i].rooms.size(), pools[i]) << floors[i].caption;
        EXPECT_TRUE(floors[i].designed) << floors[i].caption;
    }
    const FloorDifficulty* before = nullptr;
    for (const FloorDifficulty& f : floors) {
        SCOPED_TRACE(f.caption);
        for (const RoomDifficulty& r : f.rooms) {
            EXPECT_TRUE(r.ok) << r.room << " has no route";
            EXPECT_LT(r.hits, 3) << r.room;
        }
        if (!f.designed) continue;
        // 1F to 4F each weigh more than the floor before. Later floors are
        // hard by gimmicks the weight sees only in part (their routes forgive
        // almost nothing already from 4F), so there a floor may weigh up to a
        // tenth less than the one before, never more.
        const bool first_four = f.floor_id <= 401;
        if (before && first_four) {
            EXPECT_GT(f.mean_weight, before->mean_weight)
                << f.caption << " is no harder than " << before->caption << "\n"
                << summary;
        }
        if (before && !first_four) {
            EXPECT_GT(f.mean_weight, 0.9 * before->mean_weight)
                << f.caption << " is easier than " << before->caption << "\n"
                << summary;
        }
        before = &f;
        // Within a floor of fifteen the rooms differ in weight.
        if (f.rooms.size() < 15) continue;
        double lo = 1e9, hi = 0;
        for (const RoomDifficulty& r : f.rooms) {
            lo = std::min(lo, r.weight);
            hi = std::max(hi, r.weight);
        }
        EXPECT_GT(hi, lo * 1.5) << f.caption << ": its rooms weigh alike";
    }
}

// The rooms a player meets first are framed for the view and forgive: the
// tutorial's lessons each show little wall and still clear when most of
// their perturbed replays are a few frames early or late; 1F, measured on
// the same figures, clears more than half of them on average, and every
// one of its rooms clears some.
TEST(RoomFigures, TheTutorialAndTheFirstFloorKeepTheirFramingAndForgiveness) {
    HeadlessPlatform platform(HeadlessConfig{});
    GameOptions opts;
    opts.seed = 1;
    opts.wait_for_sound_groups = true;
    Game game(platform, opts);
    std::string err;
    ASSERT_TRUE(validator_boot(game, err)) << err;
    ValidatorOptions v = difficulty_options();
    v.max_expansions = 15000;
    const std::vector<FloorDifficulty> floors = floor_difficulty(game, {1, 101}, v);
    ASSERT_EQ(floors.size(), 2u);
    const std::string summary = difficulty_summary(floors);
    std::printf("%s", summary.c_str());
    struct Bounds {
        double room_wall, mean_wall;            // at most
        double room_forgiving, mean_forgiving;  // at least
    };
    // With the camera's rule a hero on the ground sees 125 px (35 % of the
    // view) under his floor, so these rooms stand on boarded floors over
    // open space and reach well above their ledges; what wall is left is
    // mostly the side walls beside a hero who plays along them (the lift,
    // the tower, the cellars, the keyed passages). The bounds sit a little
    // above what the rooms show now, so a room that slips back shows.
    const Bounds bounds[] = {{0.30, 0.20, 0.5, 0.7}, {0.42, 0.29, 0.05, 0.55}};
    for (size_t i = 0; i < floors.size(); ++i) {
        const FloorDifficulty& f = floors[i];
        const Bounds& b = bounds[i];
        SCOPED_TRACE(f.caption);
        ASSERT_TRUE(f.designed);
        for (const RoomDifficulty& r : f.rooms) {
            EXPECT_TRUE(r.ok) << r.room;
            EXPECT_LE(r.wall_share, b.room_wall) << r.room << "\n" << summary;
            EXPECT_GE(r.forgiveness, b.room_forgiving) << r.room << "\n" << summary;
        }
        EXPECT_LE(f.mean_wall, b.mean_wall) << summary;
        EXPECT_GE(f.mean_forgiveness, b.mean_forgiving) << summary;
    }
}

}  // namespace
}  // namespace zk
