// A floor played as a player would: the validator finds a route through the
// first drawn room of 1F, and the real game, steered by that route, takes the
// room's door into the second drawn room.
#include <gtest/gtest.h>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"

namespace zk {
namespace {

constexpr uint64_t kSeed = 11;

std::string route_for(int room) {
    HeadlessPlatform p(HeadlessConfig{});
    GameOptions o;
    o.seed = kSeed;
    o.wait_for_sound_groups = true;
    Game g(p, o);
    std::string err;
    EXPECT_TRUE(validator_boot(g, err)) << err;
    ValidationResult r = validate_room(g, room);
    EXPECT_TRUE(r.ok) << g.room_order.name_at(room) << ": " << r.reason;
    return r.script;
}

TEST(FloorRoute, TheFirstDrawnRoomsDoorLeadsToTheSecond) {
    HeadlessConfig cfg;
    cfg.seed = kSeed;
    HeadlessPlatform platform(cfg);
    GameOptions opts;
    opts.seed = kSeed;
    opts.wait_for_sound_groups = true;
    Game game(platform, opts);
    SimSession session(game);
    session.start_floor_after_boot = 101;
    game.start();
    // Boot, then the floor starts at once in its first drawn room.
    for (int f = 0; f < 600 && game.global.floor_current_list.empty(); ++f) {
        session.before_frame();
        step_game(game);
    }
    const std::vector<int> list = game.global.floor_current_list;
    ASSERT_EQ(list.size(), 5u);
    ASSERT_EQ(game.world.room(), list[0]);

    // The route's frames count from the room's first frame: the next one.
    InputScript relative;
    std::string err;
    ASSERT_TRUE(relative.parse(route_for(list[0]), err)) << err;
    const uint64_t first = platform.frames_polled();
    for (InputEvent e : relative.events()) {
        e.frame += first;
        platform.script().add(e);
    }
    for (int f = 0; f < 60 * 40 && game.world.room() == list[0]; ++f) {
        session.before_frame();
        step_game(game);
    }
    EXPECT_EQ(game.world.room_name(), game.room_order.name_at(list[1]));
    EXPECT_EQ(game.global.floor_current_number, 1);
    EXPECT_EQ(game.global.hit_count, 0);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// On a phone the two halves of the view are touch zones that steer.
TEST(PhoneSteering, TouchingTheRightHalfSteersRightAndTheLeftHalfLeft) {
    HeadlessConfig cfg;
    cfg.runtime_type = kRuntimePhone;
    // A display the size of the view, so the touches below are view pixels.
    cfg.display_width = kViewWidth;
    cfg.display_height = kViewHeight;
    HeadlessPlatform platform(cfg);
    GameOptions opts;
    opts.seed = 2;
    opts.wait_for_sound_groups = true;
    Game game(platform, opts);
    SimSession session(game);
    std::string err;
    ASSERT_TRUE(session.set_room_after_boot("rm1FStage01", err)) << err;
    std::string script =
        "10 touch:0:250:200 down\n70 touch:0:250:200 up\n"
        "80 touch:0:30:200 down\n140 touch:0:30:200 up\n";
    ASSERT_TRUE(platform.script().parse(script, err)) << err;
    game.start();
    auto hero_x = [&] {
        Instance* h = game.world.nth(KindRegistry::global().find("objPlayer"), 0);
        return h ? double(h->x) : -1.0;
    };
    auto run_to = [&](uint64_t frame) {
        while (platform.frames_polled() <= frame) {
            session.before_frame();
            step_game(game);
        }
    };
    run_to(9);
    double start = hero_x();
    run_to(72);
    double right = hero_x();
    EXPECT_GT(right, start + 100);
    run_to(142);
    EXPECT_LT(hero_x(), right - 100);
}

}  // namespace
}  // namespace zk
