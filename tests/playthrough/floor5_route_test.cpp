// The supply storage played as a player would: from the first drawn room of
// 5F, room by room along the routes the validator finds as the hero arrives,
// into the storeroom loft, where the route fells the Griffon and takes its
// orb, and the floor is recorded as cleared.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "engine/assets/room_library.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"

namespace zk {
namespace {

struct Floor5Run {
    explicit Floor5Run(uint64_t seed)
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
    std::string rooms_text() const {
        std::string s;
        for (const std::string& r : rooms)
            s += r + " ";
        return s;
    }

    HeadlessPlatform platform;
    Game game;
    SimSession session;
    int routed_room = -2;
    std::vector<std::string> rooms;  // the rooms routed, in order
    std::string failure;
};

// Two seeds draw two different sets of five rooms from the pool of fifteen.
TEST(Floor5Route, FromTheFirstDrawnRoomThroughTheStoreroomLoftToTheClear) {
    std::set<std::string> drawn;
    for (const uint64_t seed : {uint64_t(51), uint64_t(52)}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Floor5Run run(seed);
        run.session.start_floor_after_boot = 501;
        run.game.start();
        Globals& G = run.game.global;
        const int arena = run.game.room_index("rm5FBoss");
        ASSERT_GE(arena, 0);

        const bool arrived =
            run.play_until([&] { return run.game.world.room() == arena; }, 60 * 60 * 6);
        ASSERT_TRUE(arrived) << run.failure << "\nrooms: " << run.rooms_text();
        EXPECT_EQ(G.floor_current_number, 5)
            << "five drawn rooms, then the loft: " << run.rooms_text();
        // Five different rooms, every one of them the storage's own.
        ASSERT_EQ(run.rooms.size(), 5u) << run.rooms_text();
        EXPECT_EQ(std::set<std::string>(run.rooms.begin(), run.rooms.end()).size(), 5u)
            << run.rooms_text();
        for (const std::string& r : run.rooms) {
            EXPECT_EQ(r.rfind("rm5FStage", 0), 0u) << r;
            drawn.insert(r);
        }

        const bool cleared = run.play_until([&] { return stage_get(G, 501) > 0; }, 60 * 60 * 4);
        ASSERT_TRUE(cleared) << run.failure << "\nrooms: " << run.rooms_text();
        EXPECT_EQ(run.game.world.room_name(), "rm5FBoss");
        EXPECT_LT(G.hit_count, 3) << run.rooms_text();
    }
    // The two draws are not the same five rooms.
    EXPECT_GT(drawn.size(), 5u);
}

// The storekeeper's notice is 5F's one collectable sign: it stands in
// rm5FStage07 with text and achievement index 13, and no other room of the
// pool carries a collectable sign (renumbering the pool must not move it).
TEST(Floor5Signs, TheStorekeepersNoticeStandsInTheSeventhRoomAlone) {
    HeadlessPlatform p(HeadlessConfig{});
    Game g(p, GameOptions{});
    std::string err;
    ASSERT_TRUE(validator_boot(g, err)) << err;
    int notices = 0;
    for (int n = 1; n <= 15; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "rm5FStage%02d", n);
        SCOPED_TRACE(name);
        const int index = g.room_index(name);
        ASSERT_GE(index, 0);
        const RoomDef* def = g.rooms->room_def(index);
        ASSERT_NE(def, nullptr);
        for (const PlacedEntity& e : def->entities) {
            if (e.kind != "objSign") continue;
            int text = -1, achievement = -1;
            for (const auto& [key, value] : e.settings) {
                if (key == "text_index") text = std::stoi(value);
                if (key == "achievement_index") achievement = std::stoi(value);
            }
            if (achievement < 0) continue;
            EXPECT_EQ(n, 7) << "a collectable sign outside the seventh room";
            EXPECT_EQ(text, 13);
            EXPECT_EQ(achievement, 13);
            ++notices;
        }
    }
    EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace zk
