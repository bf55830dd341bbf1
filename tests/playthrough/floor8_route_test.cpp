// The high wizards' quarters played as a player would: from the first drawn
// room of 8F, room by room along the routes the validator finds as the hero
// arrives, into the Hydra's bath, where the route fells the Hydra and takes
// its orb, and the floor is recorded as cleared.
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

struct Floor8Run {
    explicit Floor8Run(uint64_t seed)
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
    // Plays on until `done` holds; each room with a hero is routed once, from
    // the frame he arrives. False when a room has no route or the frames run
    // out (`failure` says which).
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
            session.before_frame();
            step_game(game);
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

// Two seeds draw two different sets of five rooms from the pool of fifteen.
TEST(Floor8Route, FromTheFirstDrawnRoomThroughTheHydrasBathToTheClear) {
    for (const uint64_t seed : {uint64_t(81), uint64_t(82)}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Floor8Run run(seed);
        run.session.start_floor_after_boot = 801;
        run.game.start();
        Globals& G = run.game.global;
        const int arena = run.game.room_index("rm8FBoss");
        ASSERT_GE(arena, 0);

        const bool arrived =
            run.play_until([&] { return run.game.world.room() == arena; }, 60 * 60 * 6);
        ASSERT_TRUE(arrived) << run.failure << "\nrooms: " << run.rooms;
        EXPECT_EQ(G.floor_current_number, 5) << "five drawn rooms, then the bath: " << run.rooms;
        // Every room routed on the way is one of the quarters' own.
        EXPECT_EQ(run.rooms.find("rm8FStage"), 0u) << run.rooms;
        EXPECT_EQ(run.rooms.size(), std::string("rm8FStage01 ").size() * 5) << run.rooms;

        const bool cleared = run.play_until([&] { return stage_get(G, 801) > 0; }, 60 * 60 * 4);
        ASSERT_TRUE(cleared) << run.failure << "\nrooms: " << run.rooms;
        EXPECT_EQ(run.game.world.room_name(), "rm8FBoss");
        EXPECT_LT(G.hit_count, 3) << run.rooms;
    }
}

}  // namespace
}  // namespace zk
