// The room validator finds routes where they exist and says so where they
// do not.
#include <gtest/gtest.h>

#include "play/validation/room_validator.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

class ValidatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform = new HeadlessPlatform(HeadlessConfig{});
        game = new Game(*platform, GameOptions{"", 3, false});
        std::string err;
        ASSERT_TRUE(validator_boot(*game, err)) << err;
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
};
HeadlessPlatform* ValidatorTest::platform = nullptr;
Game* ValidatorTest::game = nullptr;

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

}  // namespace
}  // namespace zk
