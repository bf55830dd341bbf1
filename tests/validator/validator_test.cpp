// The room validator finds routes where they exist and says so where they
// do not.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/state_key.h"
#include "enemies/enemy_base.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/door.h"

namespace zk {
namespace {

class ValidatorTest : public ::testing::Test {
  protected:
    // Boot waits for each sound group it asks for, so it reaches the logo
    // room on the same frame every run. A boot that fails is reported by
    // every case as its failure: a failure here would only skip them.
    static void SetUpTestSuite() {
        platform = new HeadlessPlatform(HeadlessConfig{});
        GameOptions opts;
        opts.seed = 3;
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
    }
    RoomDef room(const std::string& text) {
        std::vector<std::string> errors;
        RoomDef d = parse_room(text, "rmFixture", &game->rooms->default_legend(), errors);
        EXPECT_TRUE(errors.empty()) << errors[0];
        return d;
    }
    static HeadlessPlatform* platform;
    static Game* game;
    static bool booted;
    static std::string boot_error;
};
HeadlessPlatform* ValidatorTest::platform = nullptr;
Game* ValidatorTest::game = nullptr;
bool ValidatorTest::booted = false;
std::string ValidatorTest::boot_error;

// Two cores on ledges either side, the door across the room from the hero.
const char* kTwoLedges =
    "[terrain]\n"
    "###############\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "#.---.....---.#\n"
    "#.............#\n"
    "#.............#\n"
    "#.............#\n"
    "###############\n"
    "[entities]\n"
    "objCore 60 100\n"
    "objCore 220 100\n"
    "objEn0 130 40\n"
    "objDoor 260 200\n"
    "objPlayer 40 220\n";

TEST_F(ValidatorTest, FindsARouteThatStrikesEveryCoreAndTakesTheDoor) {
    ValidationResult r = validate_room_def(*game, room(kTwoLedges));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.cores, 2);
    EXPECT_GT(r.route_frames, 0);
    EXPECT_FALSE(r.script.empty());
}

TEST_F(ValidatorTest, ReportsACoreOutOfReach) {
    std::string text = kTwoLedges;
    // A third core sealed in a box of walls can never be struck.
    const std::string open_rows = "#.............#\n#.............#\n#.............#\n#.---";
    text.replace(text.find(open_rows), open_rows.size(),
                 "#.....###.....#\n#.....#.#.....#\n#.....###.....#\n#.---");
    text += "objCore 140 100\n";
    ValidatorOptions opts;
    opts.max_expansions = 3000;
    ValidationResult r = validate_room_def(*game, room(text), opts);
    EXPECT_FALSE(r.ok) << r.route_frames << " frames\n" << r.script;
    EXPECT_FALSE(r.reason.empty());
}

// [SECTION] Danger

// A floor of spikes ten cells wide between the hero and the open door, too
// wide for one jump: every route lands on it once. The hero starts without
// his room-start invincibility, so the spikes count from the first frame.
const char* kSpikeFloor =
    "[terrain]\n"
    "################\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "################\n"
    "[entities]\n"
    "objDoor 280 140 frame=1\n"
    "objPlayer 20 160 invin=0\n";

// `settings` go on every spike.
std::string spike_floor(const std::string& settings = "") {
    std::string text = kSpikeFloor;
    for (int x = 60; x <= 240; x += 20)
        text += "objSpike " + std::to_string(x) + " 140 " + settings + "\n";
    return text;
}

TEST_F(ValidatorTest, TheProofPlaysWithDamageOnAndNormalModesHitPoints) {
    ValidatorOptions o;
    EXPECT_TRUE(o.damage);
    EXPECT_EQ(o.hit_points, 3);
}

TEST_F(ValidatorTest, CountsTheHitsOfARouteThatCannotAvoidThem) {
    ValidationResult r = validate_room_def(*game, room(spike_floor()));
    ASSERT_TRUE(r.ok) << r.reason;
    // One landing on the spikes; his invincibility carries him over the rest.
    EXPECT_EQ(r.route_hits, 1);
    EXPECT_EQ(game->global.hit_count, 1);
}

TEST_F(ValidatorTest, FailsARoomWhoseRouteTakesAsManyHitsAsTheHeroHasHitPoints) {
    ValidatorOptions one_hit;
    one_hit.hit_points = 1;
    ValidationResult r = validate_room_def(*game, room(spike_floor()), one_hit);
    EXPECT_FALSE(r.ok) << r.route_hits << " hits\n" << r.script;
    EXPECT_NE(r.reason.find("dead"), std::string::npos) << r.reason;

    // With damage off the hit points are topped up after every hit (one
    // that takes the last still kills): the hits are counted, not limited.
    ValidatorOptions no_damage;
    no_damage.damage = false;
    no_damage.hit_points = 2;
    r = validate_room_def(*game, room(spike_floor()), no_damage);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_GE(r.route_hits, 1);
}

TEST_F(ValidatorTest, PrefersARouteWithoutHitsWhereOneExists) {
    // The spikes go in on frame 100 and stay in for 120 frames: a hero who
    // waits for them crosses unhurt, one who sets off at once lands on them.
    const std::string text = spike_floor("timer0=100");
    ValidationResult r = validate_room_def(*game, room(text));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.route_hits, 0) << r.script;
    EXPECT_EQ(game->global.hit_count, 0);
    // Blind to danger, the search sets off at once and lands on them.
    ValidatorOptions no_damage;
    no_damage.damage = false;
    ValidationResult blind = validate_room_def(*game, room(text), no_damage);
    ASSERT_TRUE(blind.ok) << blind.reason;
    EXPECT_GE(blind.route_hits, 1) << blind.script;
    EXPECT_LT(blind.route_frames, r.route_frames);
}

TEST_F(ValidatorTest, AStartDelayLeavesTheHeroAloneForItsFramesAndCountsThem) {
    ValidatorOptions late;
    late.start_delay = 30;
    ValidationResult r = validate_room_def(*game, room(kTwoLedges), late);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_GT(r.route_frames, 30);
    // The script's first key goes down after the delay.
    ASSERT_FALSE(r.script.empty());
    EXPECT_GE(std::stoi(r.script), 30) << r.script;
    // Waiting through the first spikes, the hero sets off while they are in.
    late.start_delay = 110;
    r = validate_room_def(*game, room(spike_floor("timer0=100")), late);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.route_hits, 0) << r.script;
}

// [SECTION] Framing and forgiveness

TEST(WallShare, CountsWallAndTheDarkOutsideTheRoomByArea) {
    // A 100 x 100 view over a 200 x 200 room.
    struct Case {
        const char* what;
        double vx, vy;
        std::vector<Box> walls;
        double share;
    };
    const Case cases[] = {
        {"open room", 50, 50, {}, 0.0},
        {"a wall 20 px into the view's left", 50, 50, {{0, 0, 69, 199}}, 0.2},
        {"a floor under the view's last 25 rows", 50, 50, {{0, 125, 199, 199}}, 0.25},
        // Half the view is left of the room: the dark counts as wall.
        {"half outside the room", -50, 50, {}, 0.5},
        // Outside the room and a wall at its edge add up, never twice.
        {"outside and a wall", -50, 50, {{0, 0, 19, 199}}, 0.7},
        {"a wall past the view", 50, 50, {{160, 0, 199, 199}}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(wall_share(c.vx, c.vy, 100, 100, 200, 200, c.walls), c.share, 1e-9) << c.what;
}

TEST(PerturbHolds, ShiftsEachHoldByAFewFramesTheSameWayForTheSameSeed) {
    const std::vector<Hold> route = {{1, 0, 12}, {-1, 30, 6}, {1, 60, 1}};
    uint64_t a = 7, b = 7;
    bool moved = false;
    for (int trial = 0; trial < 50; ++trial) {
        const std::vector<Hold> p = perturb_holds(route, 3, a);
        const std::vector<Hold> q = perturb_holds(route, 3, b);
        ASSERT_EQ(p.size(), route.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].start, q[i].start);
            EXPECT_EQ(p[i].length, q[i].length);
            EXPECT_EQ(p[i].key, route[i].key);
            EXPECT_GE(p[i].start, std::max(0, route[i].start - 3));
            EXPECT_LE(p[i].start, route[i].start + 3);
            EXPECT_GE(p[i].length, std::max(1, route[i].length - 3));
            EXPECT_LE(p[i].length, route[i].length + 3);
            moved |= p[i].start != route[i].start || p[i].length != route[i].length;
        }
    }
    EXPECT_TRUE(moved);
}

// A hall 40 cells wide, the hero standing on the open door at x 380; the
// floor's top at y 200, the ceiling far above. The camera starts on him: its
// centre 55 px over the floor he stands on (the dead zone's settling rule),
// so the 360-px view reaches 125 px under the floor's top, and its left edge
// is the middle of his 24-px picture (392) less half the 288-px width. `left_wall` cells of wall
// stand on the left from the floor up.
std::string open_door_hall(int left_wall, const std::string& extra = "") {
    std::string text = "size = 800 280\n[terrain]\n";
    for (int row = 0; row < 14; ++row) {
        std::string line(40, '.');
        if (row >= 10) line = std::string(40, '#');
        for (int c = 0; c < left_wall && row < 10; ++c)
            line[size_t(c)] = '#';
        text += "|" + line + "|\n";
    }
    text += "[entities]\nobjDoor 390 180 frame=1\nobjPlayer 380 200\n" + extra;
    return text;
}

TEST_F(ValidatorTest, TheRoutesFramingIsTheViewsWallShareAndTheTargetsOutOfIt) {
    struct Case {
        const char* what;
        int left_wall;
        std::string extra;
        double wall;
        double off;
    };
    // The view spans y 200 - 235 = -35 to 325: 35 rows above the room and
    // 125 under the floor's top (80 rows of floor, 45 outside the room).
    const double above = 35.0 / 360, below = 125.0 / 360;
    // Its left edge is at 392 - 144 = 248: a wall of 14 cells (to x 280)
    // shows 32 px across the 200 rows between the room's top and the floor.
    const double wall14 = 32.0 * 200 / (288.0 * 360);
    const Case cases[] = {
        {"open hall", 0, "", above + below, 0},
        {"a wall on the left", 14, "", above + below + wall14, 0},
    };
    for (const Case& c : cases) {
        const ValidationResult r = validate_room_def(*game, room(open_door_hall(c.left_wall)));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.reason;
        EXPECT_NEAR(r.wall_share, c.wall, 1e-6) << c.what;
        EXPECT_NEAR(r.target_off_share, c.off, 1e-9) << c.what;
    }
}

TEST_F(ValidatorTest, AnEnemyOutOfTheViewCountsOnEveryFrameOfTheRoute) {
    // Two cores by the hero's head, struck at once; the enemy they fell
    // hovers in view or far to the right. The route's frames all see the
    // enemy in the first room; in the second, every frame until the door.
    const std::string cores = "objCore 370 150\nobjCore 390 150\n";
    const std::string near_door = open_door_hall(0, cores + "objEn0 440 60\n");
    const std::string far_door = open_door_hall(0, cores + "objEn0 740 60\n");
    std::string a = near_door, b = far_door;
    for (std::string* t : {&a, &b})
        t->replace(t->find("objDoor 390 180 frame=1"), 23, "objDoor 390 180");
    const ValidationResult in_view = validate_room_def(*game, room(a));
    ASSERT_TRUE(in_view.ok) << in_view.reason;
    EXPECT_EQ(in_view.target_off_share, 0) << in_view.script;
    const ValidationResult out = validate_room_def(*game, room(b));
    ASSERT_TRUE(out.ok) << out.reason;
    EXPECT_GT(out.target_off_share, 0.5) << out.script;
}

TEST_F(ValidatorTest, ARouteReplayedOnItsOwnTimingAlwaysClears) {
    ValidatorOptions exact;
    exact.forgiveness_trials = 8;
    exact.forgiveness_shift = 0;
    const ValidationResult r = validate_room_def(*game, room(kTwoLedges), exact);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_FALSE(r.holds.empty());
    EXPECT_EQ(r.trials, 8);
    EXPECT_EQ(r.forgiveness, 1.0) << r.script;
    // Unmeasured unless asked for.
    EXPECT_EQ(validate_room_def(*game, room(kTwoLedges)).forgiveness, -1);
}

// The hero jumps from the floor to the open door on a ledge three cells
// right and three up. On a wide ledge a few frames either way still land
// on it; on a ledge one door wide, walled on both sides by spikes that kill
// (one hit point), most do not.
std::string ledge_room(bool narrow) {
    std::string text =
        "[terrain]\n"
        "################\n"
        "#..............#\n"
        "#..............#\n"
        "#..............#\n"
        "#..............#\n";
    text += narrow ? "#.........#.#..#\n" : "#..............#\n";
    text += narrow ? "#.........###..#\n" : "#......######..#\n";
    text +=
        "#..............#\n"
        "#..............#\n"
        "################\n"
        "[entities]\n"
        "objDoor 220 100 frame=1\n"
        "objPlayer 60 180 invin=0\n";
    if (narrow) text += "objSpike 200 100\nobjSpike 240 100\n";
    return text;
}

TEST_F(ValidatorTest, ForgivenessIsTheShareOfShiftedReplaysThatStillClear) {
    ValidatorOptions o;
    o.forgiveness_trials = 40;
    o.hit_points = 1;
    const ValidationResult wide = validate_room_def(*game, room(ledge_room(false)), o);
    ASSERT_TRUE(wide.ok) << wide.reason;
    const ValidationResult narrow = validate_room_def(*game, room(ledge_room(true)), o);
    ASSERT_TRUE(narrow.ok) << narrow.reason;
    EXPECT_GE(wide.forgiveness, 0.9) << wide.script;
    EXPECT_LT(narrow.forgiveness, wide.forgiveness) << narrow.script;
    // The same seed, the same figure.
    EXPECT_EQ(validate_room_def(*game, room(ledge_room(true)), o).forgiveness, narrow.forgiveness);
}

// [SECTION] The state key the search tells moments apart by

TEST_F(ValidatorTest, AStoryArenaIsWonByFellingTheBossAndTakingItsOrb) {
    // The arena has no door: striking every core once only brings them back
    // (the boss has three rounds of hit points); the route ends on the orb.
    const ValidationResult r = validate_room(*game, game->room_index("rm1FBoss"));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.route_hits, 0) << r.script;
    const objPlayer* hero = game->world.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->is_win, 1) << "the route ends with the orb taken";
    game->world.with<objEnP>([](objEnP& e) { EXPECT_TRUE(e.fallen) << e.kind->name; });
}

TEST(StateKey, FlagsPackThirtyTwoToAWordAndTheCountComesLast) {
    std::vector<int> key;
    StateKeyQuery q(key);
    q.add(7);
    for (int i = 0; i < 33; ++i)
        q.add_flag(i == 1 || i == 32);
    q.add_cell(-0.5, 10);
    q.add_one();
    q.add_one();
    q.finish();
    EXPECT_EQ(key, (std::vector<int>{7, 2, -1, 1, 2}));
}

TEST_F(ValidatorTest, EachKindThatMattersChangesTheStateKeyAndNothingElseDoes) {
    struct Case {
        const char* what;
        void (*change)(World& w);
        bool changes;
    };
    const Case cases[] = {
        {"the hero a cell to the right", [](World& w) { w.first<objPlayer>()->x += 5; }, true},
        {"the hero within his cell", [](World& w) { w.first<objPlayer>()->x += 0.5; }, false},
        {"the hero a cell lower", [](World& w) { w.first<objPlayer>()->y += 6; }, true},
        {"the hero falling faster", [](World& w) { w.first<objPlayer>()->vsp += 1; }, true},
        {"a core struck",
         [](World& w) {
             objCore* c = w.first<objCore>();
             c->set_sprite(&game_of(*c).sprites.get("sprCoreOff"));
         },
         true},
        {"a breakable wall broken", [](World& w) { w.first<objBreakableWall>()->destroy(); }, true},
        {"the door opened", [](World& w) { w.first<objDoor>()->open(); }, true},
        {"a core set moving", [](World& w) { w.first<objCore>()->hspeed = 1; }, true},
        {"an enemy moved", [](World& w) { w.first<objEnP>()->x += 40; }, false},
    };
    for (const Case& c : cases) {
        World& w = game->world;
        w.start_room_def(room(kTwoLedges));
        w.create<objBreakableWall>(100, 200);
        w.create<objBreakableWall>(120, 200);
        ASSERT_FALSE(w.first<objDoor>()->is_open()) << c.what;
        const std::vector<int> before = room_state_key(w);
        c.change(w);
        EXPECT_EQ(room_state_key(w) != before, c.changes) << c.what;
    }
}

}  // namespace
}  // namespace zk
