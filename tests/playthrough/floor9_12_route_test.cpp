// Prison security and the restricted area played as a player would: each
// floor's one room along the route the validator finds as the hero arrives,
// through its door into the boss's arena, where the route fells the boss
// and takes its orb, and the floor is recorded as cleared. And the notice
// hidden in prison security, read though it is never drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "stage/signs.h"

namespace zk {
namespace {

struct SingleRoomFloorRun {
    explicit SingleRoomFloorRun(uint64_t seed)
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
    int routed_room = -2;
    std::string rooms;  // the rooms routed, in order
    std::string failure;
};

// A floor of one room: that room, then the arena, then the clear.
TEST(Floor9And12Route, FromTheOneRoomThroughTheArenaToTheClear) {
    struct Case {
        int floor;
        const char* room;
        const char* arena;
    };
    for (const Case& c :
         {Case{901, "rm9FStage01", "rm9FBoss"}, Case{1201, "rm12FStage01", "rm12FBoss"}}) {
        SCOPED_TRACE(c.room);
        SingleRoomFloorRun run(uint64_t(c.floor));
        run.session.start_floor_after_boot = c.floor;
        run.game.start();
        Globals& G = run.game.global;
        const int room = run.game.room_index(c.room), arena = run.game.room_index(c.arena);
        ASSERT_GE(room, 0);
        ASSERT_GE(arena, 0);

        const bool arrived =
            run.play_until([&] { return run.game.world.room() == arena; }, 60 * 60 * 4);
        ASSERT_TRUE(arrived) << run.failure << "\nrooms: " << run.rooms;
        EXPECT_EQ(run.rooms, std::string(c.room) + " ") << "the floor's one room, then the arena";
        EXPECT_EQ(G.floor_current_number, 1);

        const bool cleared = run.play_until([&] { return stage_get(G, c.floor) > 0; }, 60 * 60 * 4);
        ASSERT_TRUE(cleared) << run.failure << "\nrooms: " << run.rooms;
        EXPECT_EQ(run.game.world.room_name(), c.arena);
        EXPECT_LT(G.hit_count, 3) << run.rooms;
    }
}

// The notice on the guard post's roof is placed hidden: it is never drawn,
// yet the hero landing on it reads it, and it counts as a sign read.
TEST(PrisonSecurityNotice, IsHiddenYetReadWhenTheHeroLandsOnIt) {
    SingleRoomFloorRun run(9);
    std::string err;
    ASSERT_TRUE(run.session.set_room_after_boot("rm9FStage01", err)) << err;
    run.game.start();
    World& w = run.game.world;
    for (int f = 0; f < 900 && !(w.room_name() == "rm9FStage01" && w.first<objPlayer>()); ++f) {
        run.session.before_frame();
        step_game(run.game);
    }
    ASSERT_EQ(w.room_name(), "rm9FStage01");
    objSign* notice = nullptr;
    w.with<objSign>([&](objSign& s) {
        if (s.text_index == 18) notice = &s;
    });
    ASSERT_NE(notice, nullptr) << "the room has no notice 18";
    EXPECT_FALSE(notice->visible);
    EXPECT_EQ(notice->achievement_index, 18);
    EXPECT_EQ(run.game.global.sign_flag_map.count(18), 0u);

    // Dropped just over the notice, he lands on the roof under it.
    objPlayer* hero = w.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    hero->x = notice->x;
    hero->y = notice->y;
    hero->vsp = 1;
    for (int f = 0; f < 60 && !notice->is_read; ++f) {
        run.session.before_frame();
        step_game(run.game);
    }
    EXPECT_EQ(notice->is_read, 1) << "the hidden notice was not read";
    EXPECT_FALSE(notice->visible) << "reading it does not show it";
    ASSERT_EQ(run.game.global.sign_flag_map.count(18), 1u);
    EXPECT_EQ(run.game.global.sign_flag_map.at(18), 1);
}

}  // namespace
}  // namespace zk
