// Whole floors played as a player would, room after room: in each room the
// validator finds a route from the moment the hero arrives, and the real
// game, steered by it, goes on through the floor's flow (doors, transitions,
// the boss, the orb, the results) into the next room.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/tutorial/tutorial.h"
#include "play/validation/room_validator.h"
#include "player/player.h"

namespace zk {
namespace {

struct RoutedGame {
    explicit RoutedGame(uint64_t seed)
        : platform(config(seed)), game(platform, options(seed)), session(game) {}
    static HeadlessConfig config(uint64_t seed) {
        HeadlessConfig c;
        c.seed = seed;
        return c;
    }
    static GameOptions options(uint64_t seed) {
        GameOptions o;
        o.seed = seed;
        o.wait_for_sound_groups = true;
        return o;
    }
    void step() {
        session.before_frame();
        step_game(game);
    }
    // Plays on until `done` holds: each time a room with a hero begins, the
    // route from there is found and fed to the game as its input. False if
    // `done` never held within `max_frames`, or a room had no route
    // (`failure` says which).
    bool play_until(const std::function<bool()>& done, int max_frames) {
        int routed_room = -2;
        for (int f = 0; f < max_frames; ++f) {
            if (done()) return true;
            World& w = game.world;
            if (w.room() != routed_room && w.pending_room() < 0 && w.first<objPlayer>()) {
                routed_room = w.room();
                rooms += w.room_name() + " ";
                ValidatorOptions o;
                o.max_expansions = 20000;
                const ValidationResult r = validate_current_room(game, o);
                if (!r.ok) {
                    failure = w.room_name() + ": " + r.reason;
                    return false;
                }
                InputScript route;
                std::string err;
                if (!route.parse(r.script, err)) {
                    failure = err;
                    return false;
                }
                const uint64_t first = platform.frames_polled();
                for (InputEvent e : route.events()) {
                    e.frame += first;
                    platform.script().add(e);
                }
            }
            step();
        }
        failure = "ran out of frames in " + game.world.room_name();
        return done();
    }

    HeadlessPlatform platform;
    Game game;
    SimSession session;
    std::string rooms;  // the rooms routed, in order
    std::string failure;
};

TEST(StoryRoutes, FirstFloorFromItsFirstRoomToTheFairysOrb) {
    RoutedGame run(11);
    run.session.start_floor_after_boot = 101;
    run.game.start();
    Globals& G = run.game.global;
    const bool cleared = run.play_until([&] { return stage_get(G, 101) > 0; }, 60 * 60 * 4);
    ASSERT_TRUE(cleared) << run.failure << "\nrooms: " << run.rooms;
    EXPECT_EQ(run.game.world.room_name(), "rm1FBoss");
    EXPECT_EQ(G.floor_current_number, 5) << "five drawn rooms, then the arena";
    EXPECT_LT(G.hit_count, 3);
}

// The floors after the first, from the first drawn room to the boss's arena
// (the arenas themselves are proven by the rooms test, boss and orb).
TEST(StoryRoutes, TheNextFloorsRoomByRoomIntoTheirArenas) {
    struct Case {
        int floor;
        const char* arena;
        int rooms;  // drawn rooms before the arena
    };
    for (const Case& c :
         {Case{201, "rm2FBoss", 5}, Case{301, "rm3FBoss", 1}, Case{401, "rm4FBoss", 5}}) {
        RoutedGame run(uint64_t(20 + c.floor));
        run.session.start_floor_after_boot = c.floor;
        run.game.start();
        const int arena = run.game.room_index(c.arena);
        const bool arrived =
            run.play_until([&] { return run.game.world.room() == arena; }, 60 * 60 * 6);
        ASSERT_TRUE(arrived) << c.floor << ": " << run.failure << "\nrooms: " << run.rooms;
        EXPECT_EQ(run.game.global.floor_current_number, c.rooms) << c.floor << ": " << run.rooms;
        EXPECT_LT(run.game.global.hit_count, 3) << c.floor;
    }
}

TEST(StoryRoutes, TheChallengeFromTheFirstArenaIntoTheSecond) {
    RoutedGame run(12);
    run.session.start_floor_after_boot = 2;
    run.game.start();
    const int second = run.game.room_index("rm2FBossA");
    const bool arrived =
        run.play_until([&] { return run.game.world.room() == second; }, 60 * 60 * 2);
    ASSERT_TRUE(arrived) << run.failure << "\nrooms: " << run.rooms;
    EXPECT_EQ(run.rooms, "rm1FBossA ");
}

TEST(StoryRoutes, TheFirstRunPlaysTheTutorialThroughToTheMenu) {
    RoutedGame run(13);
    run.game.start();  // a first run: boot, the logo, then the tutorial
    Globals& G = run.game.global;
    const int menu = run.game.room_index("rmMenu");
    bool seen_key = false;
    const bool home = run.play_until(
        [&] {
            seen_key = seen_key || run.game.world.first<objTutorial1Key>() != nullptr;
            return run.game.world.room() == menu;
        },
        60 * 60 * 3);
    ASSERT_TRUE(home) << run.failure << "\nrooms: " << run.rooms;
    EXPECT_EQ(run.rooms, "rmTutorial01 rmTutorial02 rmTutorial03 rmTutorial04 ");
    EXPECT_TRUE(seen_key);
    EXPECT_EQ(G.need_tutorial, 0);
    run.step();
    EXPECT_EQ(run.game.world.first<objTutorial1Key>(), nullptr)
        << "the hint ends with the tutorial";
}

}  // namespace
}  // namespace zk
