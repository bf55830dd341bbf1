// The fixture rooms of tests/terrain/rooms: each loads cleanly, holds the
// kinds it is about, and the room validator finds a route through it that
// strikes every core and takes the door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/instance.h"
#include "engine/core/kind.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "platform/headless/headless_platform.h"
#include "play/validation/room_validator.h"

namespace zk {
namespace {

// Boots one headless game for the whole suite and runs the room files in kRooms through it,
// checking their contents and then their solvability. The platform, the game and the boot result
// are static, so the cases share one world, and a case must start the room it needs instead of
// relying on what the last one left. A third case builds small rooms from text and checks that
// editing a placed entity changes the key the search compares.
class TerrainRooms : public ::testing::Test {
  protected:
    // Boot waits for each sound group it asks for, so it reaches the logo
    // room on the same frame every run. A boot that fails is every case's
    // failure.
    static void SetUpTestSuite() {
        platform = new HeadlessPlatform(HeadlessConfig{});
        GameOptions opts;
        opts.seed = 3;
        opts.wait_for_sound_groups = true;
        game = new Game(*platform, opts);
        booted = validator_boot(*game, boot_error);
    }
    // The game was built on a reference to the platform, so it goes first.
    static void TearDownTestSuite() {
        delete game;
        delete platform;
    }
    // A fatal failure here makes gtest skip the test body, so no case touches a world that never
    // booted.
    void SetUp() override {
        if (!booted) FAIL() << "the suite's game did not boot: " << boot_error;
    }
    static RoomDef load(const std::string& name) {
        RoomDef def;
        std::vector<std::string> errors;
        const std::string path =
            std::string(ZK_SOURCE_DIR) + "/tests/terrain/rooms/" + name + ".room";
        // These checks are non-fatal: after a failed load the caller still gets def, in whatever
        // state the loader left it.
        EXPECT_TRUE(game->rooms->load_file(path, def, errors)) << path;
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.front();
        return def;
    }
    static HeadlessPlatform* platform;
    static Game* game;
    static bool booted;
    static std::string boot_error;
};
HeadlessPlatform* TerrainRooms::platform = nullptr;
Game* TerrainRooms::game = nullptr;
bool TerrainRooms::booted = false;
std::string TerrainRooms::boot_error;

struct RoomCase {
    const char* room;
    std::vector<const char*> kinds;  // each placed at least once
    int cores;
};

// Both room tests walk this table, so a row added here gets the kind check and the route check.
const RoomCase kRooms[] = {
    {"rising_spikes", {"objBottomSpike", "objBottomSpikeStop", "objBottomWall"}, 2},
    {"flip_floor", {"objFlipFloor"}, 2},
    {"moving_floor", {"objMovingFloor", "objReverseMarker", "objRailHorizontal"}, 2},
    {"floor_spawner", {"objMovingFloorCreater", "objEndMarker"}, 2},
    {"spikes", {"objSpike", "objSpike2"}, 2},
    {"spiky_ball", {"objSpikyBall"}, 2},
    {"arrow_trap", {"objArrowCharger", "objArrowSwitch", "objGreenWall"}, 2},
};

TEST_F(TerrainRooms, EachRoomHoldsItsKinds) {
    for (const RoomCase& c : kRooms) {
        const RoomDef def = load(c.room);
        // No frame is run before counting, so the counts are those of the room as it starts.
        game->world.start_room_def(def);
        for (const char* kind : c.kinds) {
            const Kind* k = KindRegistry::global().find(kind);
            ASSERT_NE(k, nullptr) << kind;
            EXPECT_GT(game->world.count(k), 0) << c.room << " has no " << kind;
        }
    }
}

TEST_F(TerrainRooms, ValidatorFindsARouteThroughEachRoom) {
    for (const RoomCase& c : kRooms) {
        ValidatorOptions opts;
        // Bounds the search for one room; the node count printed below shows how near a room comes
        // to it.
        opts.max_expansions = 20000;
        const ValidationResult r = validate_room_def(*game, load(c.room), opts);
        EXPECT_TRUE(r.ok) << c.room << ": " << r.reason << " (" << r.expansions << " nodes)";
        EXPECT_EQ(r.cores, c.cores) << c.room;
        std::printf("%-14s route %5d frames, %2d hits, %5d nodes\n", c.room, r.route_frames,
                    r.route_hits, r.expansions);
    }
}

// What tells two moments apart for the search: each of these kinds adds
// what opens or closes the way, or costs a hit.
TEST_F(TerrainRooms, EachKindPutsItsStateInTheSearchKey) {
    struct Case {
        const char* what;
        const char* entity;
        // A plain function pointer, so the lambdas below cannot capture and can work only through
        // the instance they are given.
        void (*change)(Instance& i);
    };
    // A change must set something the fresh entity does not already hold, or both keys match and
    // the row fails.
    const Case cases[] = {
        {"a flip floor flipped", "objFlipFloor 40 200", [](Instance& i) { i.image_index = 0; }},
        {"a travelling floor moved", "objMovingFloor 40 200", [](Instance& i) { i.x += 10; }},
        {"a spike gone in", "objSpike 40 200",
         [](Instance& i) { set_number_field(i, "is_showing", 0); }},
        {"a spiky ball moved", "objSpikyBall 40 200", [](Instance& i) { i.x += 40; }},
        {"the rising spikes risen", "objBottomSpike 0 300", [](Instance& i) { i.y -= 10; }},
        {"a stop line passed", "objBottomSpikeStop 0 200",
         [](Instance& i) { set_number_field(i, "is_over", 1); }},
        {"an arrow switch pressed", "objArrowSwitch 40 200",
         [](Instance& i) { i.image_index = 2; }},
        {"the charger counting", "objArrowCharger 40 100", [](Instance& i) { i.image_index = 1; }},
        {"a spawner's clock", "objMovingFloorCreater 40 100", [](Instance& i) { i.timer[0] = 5; }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        RoomDef def =
            parse_room(std::string("[terrain]\n#.........#\n#.........#\n#.........#\n") +
                           "#.........#\n#.........#\n###########\n[entities]\n" + c.entity + "\n",
                       "rmKeyFixture", &game->rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        World& w = game->world;
        w.start_room_def(def);
        // The fixture text lists a single entity, so index 0 is the one under test.
        Instance* it = w.placed_entity(0);
        ASSERT_NE(it, nullptr) << c.what;
        // No frame runs between the two keys, so the edit alone can make them differ. A kind that
        // left this state out would give equal keys.
        const std::vector<int> before = room_state_key(w);
        c.change(*it);
        EXPECT_NE(room_state_key(w), before) << c.what;
    }
}

}  // namespace
}  // namespace zk
