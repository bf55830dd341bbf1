// The special management area and the alchemist's laboratory played as a
// player would: in each room the validator finds a route from the moment
// the hero arrives, the real game steered by it goes through the doors into
// the arena, and there the route fells the boss and takes its orb, which
// clears the floor.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"

namespace zk {
namespace {

struct RoutedRun {
    explicit RoutedRun(uint64_t seed)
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

    // Steps the game until `done` holds; every room with a hero gets the
    // route found from its first moment as its input. False (with `failure`
    // set) when a room has no route or the frames run out.
    bool play_until(const std::function<bool()>& done, int max_frames) {
        int routed = -2;
        for (int f = 0; f < max_frames; ++f) {
            if (done()) return true;
            World& w = game.world;
            if (w.room() != routed && w.pending_room() < 0 && w.first<objPlayer>()) {
                routed = w.room();
                rooms.push_back(w.room_name());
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
                    failure = w.room_name() + ": " + err;
                    return false;
                }
                const uint64_t first = platform.frames_polled();
                for (InputEvent e : route.events()) {
                    e.frame += first;
                    platform.script().add(e);
                }
            }
            session.before_frame();
            step_game(game);
        }
        failure = "ran out of frames in " + game.world.room_name();
        return done();
    }

    std::string room_list() const {
        std::string s;
        for (const std::string& r : rooms)
            s += r + " ";
        return s;
    }

    HeadlessPlatform platform;
    Game game;
    SimSession session;
    std::vector<std::string> rooms;  // routed, in order
    std::string failure;
};

struct FloorCase {
    int floor;
    const char* stage_prefix;  // every drawn room's name begins with it
    const char* arena;
    int drawn;  // rooms drawn before the arena
};

class FloorSixAndSeven : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FloorSixAndSeven, RoomByRoomIntoTheArenaWhereTheBossFallsAndItsOrbClearsTheFloor) {
    const FloorCase& c = GetParam();
    RoutedRun run(uint64_t(60 + c.floor));
    run.session.start_floor_after_boot = c.floor;
    run.game.start();
    Globals& G = run.game.global;
    const bool cleared = run.play_until([&] { return stage_get(G, c.floor) > 0; }, 60 * 60 * 8);
    ASSERT_TRUE(cleared) << c.floor << ": " << run.failure << "\nrooms: " << run.room_list();

    ASSERT_EQ(run.rooms.size(), size_t(c.drawn + 1)) << run.room_list();
    for (int i = 0; i < c.drawn; ++i)
        EXPECT_EQ(run.rooms[size_t(i)].rfind(c.stage_prefix, 0), 0u) << run.rooms[size_t(i)];
    EXPECT_EQ(run.rooms.back(), c.arena);
    EXPECT_EQ(run.game.world.room_name(), c.arena) << "the clear is taken in the arena";
    EXPECT_EQ(G.floor_current_number, c.drawn) << "the drawn rooms, then the arena";
    EXPECT_LT(G.hit_count, 3) << "a Normal game lives through the floor";
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorSixAndSeven,
                         ::testing::Values(FloorCase{601, "rm6FStage", "rm6FBoss", 1},
                                           FloorCase{701, "rm7FStage", "rm7FBoss", 5}),
                         [](const ::testing::TestParamInfo<FloorCase>& info) {
                             return "Floor" + std::to_string(info.param.floor);
                         });

}  // namespace
}  // namespace zk
