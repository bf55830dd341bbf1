// The darkest prison and the aquarium played as a player would: from the
// first drawn room, room by room along the routes the validator finds as the
// hero arrives, into the boss's pit, where the route fells the boss and
// takes its orb and the floor is recorded as cleared. And the floors'
// collectable signs: each stands where the hero can land on it, and reading
// it counts it once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "stage/signs.h"

namespace zk {
namespace {

struct PrisonRun {
    explicit PrisonRun(uint64_t seed)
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

    // Steps the game until `done` holds; each room with a hero is routed
    // once, from the frame he arrives. False (with `failure` saying where)
    // when a room has no route or the frames run out.
    bool play_until(const std::function<bool()>& done, int max_frames) {
        for (int f = 0; f < max_frames; ++f) {
            if (done()) return true;
            World& w = game.world;
            if (w.room() != routed_room && w.pending_room() < 0 && w.first<objPlayer>()) {
                routed_room = w.room();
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
    int routed_room = -2;
    std::vector<std::string> rooms;  // routed, in order
    std::string failure;
};

struct FloorCase {
    int floor;
    const char* stage_prefix;  // every drawn room's name begins with it
    const char* arena;
    int drawn;  // rooms drawn before the arena
};

class Floor10And11Route : public ::testing::TestWithParam<FloorCase> {};

TEST_P(Floor10And11Route, RoomByRoomIntoTheArenaWhereTheBossFallsAndItsOrbClearsTheFloor) {
    const FloorCase& c = GetParam();
    PrisonRun run(uint64_t(c.floor));
    run.session.start_floor_after_boot = c.floor;
    run.game.start();
    Globals& G = run.game.global;
    const int arena = run.game.room_index(c.arena);
    ASSERT_GE(arena, 0) << c.arena;

    const bool arrived =
        run.play_until([&] { return run.game.world.room() == arena; }, 60 * 60 * 10);
    ASSERT_TRUE(arrived) << c.floor << ": " << run.failure << "\nrooms: " << run.room_list();
    ASSERT_EQ(run.rooms.size(), size_t(c.drawn)) << run.room_list();
    for (const std::string& r : run.rooms) {
        EXPECT_EQ(r.rfind(c.stage_prefix, 0), 0u) << r;
        // A stand-in would prove nothing about the floor's own rooms.
        const RoomDef* def = run.game.rooms->room_def(run.game.room_index(r));
        ASSERT_NE(def, nullptr) << r;
        EXPECT_EQ(def->property("stand_in"), nullptr) << r << " is still a stand-in";
    }
    EXPECT_EQ(G.floor_current_number, c.drawn) << "the drawn rooms, then the arena";

    const bool cleared = run.play_until([&] { return stage_get(G, c.floor) > 0; }, 60 * 60 * 5);
    ASSERT_TRUE(cleared) << c.floor << ": " << run.failure << "\nrooms: " << run.room_list();
    EXPECT_EQ(run.rooms.back(), c.arena);
    EXPECT_EQ(run.game.world.room_name(), c.arena) << "the clear is taken in the arena";
    EXPECT_LT(G.hit_count, 3) << "a Normal game lives through the floor: " << run.room_list();
}

INSTANTIATE_TEST_SUITE_P(Floors, Floor10And11Route,
                         ::testing::Values(FloorCase{1001, "rm10FStage", "rm10FBoss", 5},
                                           FloorCase{1101, "rm11FStage", "rm11FBoss", 5}),
                         [](const ::testing::TestParamInfo<FloorCase>& info) {
                             return "Floor" + std::to_string(info.param.floor);
                         });

// The collectable signs of these floors: the room holds the sign with its
// text index equal to its achievement index, shown, and the hero dropped
// over it lands on it and reads it, which marks it in the profile's set.
struct SignCase {
    const char* room;
    int index;
};

class Floor10And11Sign : public ::testing::TestWithParam<SignCase> {};

TEST_P(Floor10And11Sign, StandsWhereTheHeroLandsOnItAndCountsOnce) {
    const SignCase& c = GetParam();
    PrisonRun run(uint64_t(c.index));
    std::string err;
    ASSERT_TRUE(run.session.set_room_after_boot(c.room, err)) << err;
    run.game.start();
    World& w = run.game.world;
    for (int f = 0; f < 900 && !(w.room_name() == c.room && w.first<objPlayer>()); ++f) {
        run.session.before_frame();
        step_game(run.game);
    }
    ASSERT_EQ(w.room_name(), c.room);
    objSign* sign = nullptr;
    int signs = 0;
    w.with<objSign>([&](objSign& s) {
        ++signs;
        if (s.achievement_index == c.index) sign = &s;
    });
    ASSERT_NE(sign, nullptr) << c.room << " has no sign " << c.index;
    EXPECT_EQ(signs, 1) << c.room << ": one sign a room";
    EXPECT_EQ(sign->text_index, c.index) << "its text is its own";
    EXPECT_TRUE(sign->visible);
    EXPECT_EQ(run.game.global.sign_flag_map.count(c.index), 0u);

    // Dropped from just over the sign, he lands on the floor it stands on.
    objPlayer* hero = w.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    hero->x = sign->x;
    hero->y = sign->y - 4;
    hero->vsp = 1;
    for (int f = 0; f < 60 && !sign->is_read; ++f) {
        run.session.before_frame();
        step_game(run.game);
    }
    ASSERT_EQ(sign->is_read, 1) << "the sign was not read";
    ASSERT_EQ(run.game.global.sign_flag_map.count(c.index), 1u);
    EXPECT_EQ(run.game.global.sign_flag_map.at(c.index), 1);
    EXPECT_EQ(run.game.global.sign_flag_map.size(), 1u) << "no other sign was counted";
}

INSTANTIATE_TEST_SUITE_P(
    Signs, Floor10And11Sign,
    ::testing::Values(SignCase{"rm10FStage02", 17}, SignCase{"rm10FStage04", 19},
                      SignCase{"rm11FStage05", 20}, SignCase{"rm11FStage03", 21},
                      SignCase{"rm11FStage07", 22}),
    [](const ::testing::TestParamInfo<SignCase>& info) { return std::string(info.param.room); });

}  // namespace
}  // namespace zk
