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
