// Every real room can be cleared: the validator finds a route on which the
// hero strikes every plain core and takes the door, with the room's missiles
// and hazards live, taking fewer hits than Normal mode's hit points. A real
// room is a room file of the order that places a hero and is not a
// placeholder layout.
// Boss arenas have no door (their floor ends with the orb); until their
// bosses exist, they are checked with a stand-in enemy and a door at the
// hero's start, which proves every core can be struck and the start reached
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/room_library.h"
#include "platform/headless/headless_platform.h"
#include "play/validation/room_validator.h"
#include "stage/cores.h"
#include "stage/door.h"

namespace zk {
namespace {

const std::string kRoomDir = std::string(ZK_SOURCE_DIR) + "/assets/rooms/";

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool places(const RoomDef& d, const char* kind) {
    for (const PlacedEntity& e : d.entities)
        if (e.kind == kind) return true;
    return false;
}

// The real rooms of the order, read straight from their files so that each
// one is its own test case.
std::vector<std::string> real_rooms() {
    std::vector<std::string> names;
    std::string order;
    if (!read_file(kRoomDir + "order.txt", order)) return names;
    std::istringstream lines(order);
    for (std::string name; std::getline(lines, name);) {
        while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
            name.pop_back();
        if (name.empty() || name[0] == '#') continue;
        std::string text;
        if (!read_file(kRoomDir + name + ".room", text)) continue;
        std::vector<std::string> errors;
        RoomDef d = parse_room(text, name, nullptr, errors);
        const std::string* placeholder = d.property("placeholder");
        if (places(d, "objPlayer") && !(placeholder && *placeholder == "1")) names.push_back(name);
    }
    return names;
}

class RoomClearTest : public ::testing::TestWithParam<std::string> {
  protected:
    // Boot waits for each sound group it asks for, so it reaches the logo
    // room on the same frame every run. A boot that fails is reported by
    // every case as its failure: a failure here would only skip them.
    static void SetUpTestSuite() {
        platform = new HeadlessPlatform(HeadlessConfig{});
        GameOptions opts;
        opts.seed = 1;
        opts.wait_for_sound_groups = true;
        game = new Game(*platform, opts);
        booted = validator_boot(*game, boot_error);
    }
    void SetUp() override {
        if (!booted) FAIL() << "the suite's game did not boot: " << boot_error;
    }
    static void TearDownTestSuite() {
        delete game;
        delete platform;
        game = nullptr;
        platform = nullptr;
    }
    static HeadlessPlatform* platform;
    static Game* game;
    static bool booted;
    static std::string boot_error;
};
HeadlessPlatform* RoomClearTest::platform = nullptr;
Game* RoomClearTest::game = nullptr;
bool RoomClearTest::booted = false;
std::string RoomClearTest::boot_error;

// A budget well above what the rooms need (a few thousand nodes at most),
// low enough that a broken room fails in seconds rather than minutes. The
// proof plays with damage on: a careful player can always clear the room.
ValidatorOptions test_options() {
    ValidatorOptions o;
    o.max_expansions = 15000;
    o.damage = true;
    o.hit_points = 3;
    return o;
}

TEST_P(RoomClearTest, HasARouteThroughEveryCoreToTheDoor) {
    ASSERT_TRUE(booted);
    const std::string& name = GetParam();
    const int index = game->room_index(name);
    ASSERT_GE(index, 0) << name << " is not in the room order";
    const RoomDef* def = game->rooms->room_def(index);
    ASSERT_NE(def, nullptr);

    auto start = std::chrono::steady_clock::now();
    ValidationResult r;
    if (places(*def, "objDoor")) {
        r = validate_room(*game, index, test_options());
    } else {
        // An arena waiting for its boss: an enemy that the last core fells
        // and a door where the hero starts.
        RoomDef arena = *def;
        const PlacedEntity* hero = nullptr;
        for (const PlacedEntity& e : arena.entities)
            if (e.kind == "objPlayer") hero = &e;
        ASSERT_NE(hero, nullptr);
        PlacedEntity enemy{"objEn0", hero->x, hero->y - 80, {}, 0};
        PlacedEntity door{"objDoor", hero->x + 10, hero->y - 20, {}, 0};
        arena.entities.push_back(enemy);
        arena.entities.push_back(door);
        r = validate_room_def(*game, arena, test_options());
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("route_frames", r.route_frames);
    RecordProperty("route_hits", r.route_hits);
    RecordProperty("nodes", r.expansions);
    EXPECT_TRUE(r.ok) << name << ": " << r.reason << " (" << r.expansions << " nodes, " << seconds
                      << " s)";
    if (r.ok) {
        EXPECT_LT(r.route_hits, test_options().hit_points) << name << "\n" << r.script;
    }
}

// Terrain kinds the hero lands on, and those of them that also stop him.
bool carries(const RoomDef& d, int col, int row) {
    auto it = d.legend.find(d.cell(col, row));
    if (it == d.legend.end()) return false;
    const std::string& k = it->second.kind;
    return k == "objWall" || k == "objFloor" || k == "objBreakableWall" || k == "objBlueWall" ||
           k == "objYellowWall" || k == "objGreenWall";
}
bool blocks(const RoomDef& d, int col, int row) {
    auto it = d.legend.find(d.cell(col, row));
    return carries(d, col, row) && it->second.kind != "objFloor";
}

// The door's x is its centre line and its box the 20 x 20 area above the
// floor at y + 20; the hero's feet are at his y and his box spans x .. x + 19
// and 30 px up. A door set a row too high still works for the validator (the
// hero's body reaches it), so its footing is checked here.
TEST_P(RoomClearTest, DoorAndHeroStandOnTheFloor) {
    ASSERT_TRUE(booted);
    const std::string& name = GetParam();
    const RoomDef* def = game->rooms->room_def(game->room_index(name));
    ASSERT_NE(def, nullptr);
    for (const PlacedEntity& e : def->entities) {
        const int x = int(e.x), y = int(e.y);
        if (e.kind == "objDoor") {
            SCOPED_TRACE(name + " door at " + std::to_string(x) + " " + std::to_string(y));
            ASSERT_EQ(x % kCellSize, 0);
            ASSERT_EQ(y % kCellSize, 0);
            const int left = x / kCellSize - 1, row = y / kCellSize;
            for (int col : {left, left + 1}) {
                EXPECT_TRUE(carries(*def, col, row + 1)) << "no floor under column " << col;
                EXPECT_FALSE(blocks(*def, col, row)) << "a wall in the doorway at column " << col;
            }
        } else if (e.kind == "objPlayer") {
            SCOPED_TRACE(name + " hero at " + std::to_string(x) + " " + std::to_string(y));
            ASSERT_EQ(y % kCellSize, 0);
            const int first = x / kCellSize, last = (x + 19) / kCellSize, row = y / kCellSize;
            bool footing = false;
            for (int col = first; col <= last; ++col) {
                footing |= carries(*def, col, row);
                for (int r = (y - 30) / kCellSize; r < row; ++r)
                    EXPECT_FALSE(blocks(*def, col, r)) << "the hero starts inside a wall";
            }
            EXPECT_TRUE(footing) << "the hero starts in the air";
        }
    }
}

// A door decides at its creation whether it starts open: open when no plain
// core is lit yet. A room that lists its door before its cores has it open
// from the first frame, and the hero can leave without striking a core.
TEST_P(RoomClearTest, TheDoorIsShutWhileAPlainCoreIsLit) {
    ASSERT_TRUE(booted);
    const std::string& name = GetParam();
    const int index = game->room_index(name);
    ASSERT_GE(index, 0);
    game->world.start_room(index);
    if (cores_lit(game->world) == 0) return;
    game->world.with<objDoor>([&](objDoor& d) {
        EXPECT_FALSE(d.is_open()) << name << ": the door at " << d.x << " " << d.y
                                  << " is open while " << cores_lit(game->world)
                                  << " cores are lit (list it after the cores)";
    });
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomClearTest, ::testing::ValuesIn(real_rooms()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The scan itself: a placeholder layout is left out, a real layout is kept.
TEST(RealRoomScan, KeepsLaidOutRoomsAndSkipsPlaceholders) {
    std::vector<std::string> names = real_rooms();
    auto has = [&](const char* n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    EXPECT_TRUE(has("rm1FStage01"));
    EXPECT_TRUE(has("rm1FBoss"));
    std::string text;
    ASSERT_TRUE(read_file(kRoomDir + "rm2FStage01.room", text));
    if (text.find("placeholder = 1") != std::string::npos) {
        EXPECT_FALSE(has("rm2FStage01"));
    }
}

}  // namespace
}  // namespace zk
