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

// [SECTION] The state key the search tells moments apart by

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
