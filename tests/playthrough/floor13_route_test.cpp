// The castle rooftop played as a player would: 13F's one room along the
// route the validator finds as the hero arrives, through its door into the
// Wizard's arena, where the route fells him. His fall records the clear and
// leads into the ending room by itself, the pause key unheeded meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "enemies/boss_13.h"
#include "frontend/pause/pause.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"

namespace zk {
namespace {

constexpr int kFloor = 1301;

struct RooftopRun {
    explicit RooftopRun(uint64_t seed)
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
            step();
        }
        failure = "ran out of frames in " + game.world.room_name();
        return done();
    }
    // Presses and releases a key from the next polled frame on.
    void press(const char* key) {
        InputScript s;
        std::string err;
        const std::string text = std::string("0 ") + key + " down\n3 " + key + " up\n";
        ASSERT_TRUE(s.parse(text, err)) << err;
        const uint64_t first = platform.frames_polled();
        for (InputEvent e : s.events()) {
            e.frame += first;
            platform.script().add(e);
        }
    }

    HeadlessPlatform platform;
    Game game;
    SimSession session;
    int routed_room = -2;
    std::string rooms;  // the rooms routed, in order
    std::string failure;
};

TEST(Floor13Route, FromTheRooftopIntoTheArenaWhereTheWizardFallsIntoTheEnding) {
    RooftopRun run{uint64_t(kFloor)};
    run.session.start_floor_after_boot = kFloor;
    run.game.start();
    Globals& G = run.game.global;
    World& w = run.game.world;
    const int room = run.game.room_index("rm13FStage01"), arena = run.game.room_index("rm13FBoss");
    const int ending = run.game.room_index("rmEnding");
    ASSERT_GE(room, 0);
    ASSERT_GE(arena, 0);
    ASSERT_GE(ending, 0);

    const bool arrived = run.play_until([&] { return w.room() == arena; }, 60 * 60 * 4);
    ASSERT_TRUE(arrived) << run.failure << "\nrooms: " << run.rooms;
    EXPECT_EQ(run.rooms, "rm13FStage01 ") << "the floor's one room, then the arena";
    EXPECT_EQ(G.floor_current_number, 1);

    // The route fells him: the clear is recorded at his fall.
    const bool fallen = run.play_until([&] { return stage_get(G, kFloor) > 0; }, 60 * 60 * 4);
    ASSERT_TRUE(fallen) << run.failure << "\nrooms: " << run.rooms;
    EXPECT_EQ(w.room(), arena);
    EXPECT_LT(G.hit_count, 3) << run.rooms;
    const WizardBoss* wizard = w.first<objBoss13F>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->is_dead, 1);
    EXPECT_EQ(w.count(kind_of<objLastBossFade>()), 1);

    // The pause key is not heeded during the fall, and the ending follows
    // by itself 253 frames after it.
    run.press("backspace");
    int frames = 0;
    for (; frames < 400 && w.room() != ending; ++frames) {
        run.step();
        EXPECT_EQ(w.count(kind_of<objUIPauseScreen>()), 0) << "frame " << frames;
    }
    EXPECT_EQ(w.room(), ending);
    EXPECT_GE(frames, 250);
    EXPECT_LE(frames, 254);
    // The ending room runs whatever it holds yet.
    for (int f = 0; f < 120; ++f)
        run.step();
    EXPECT_EQ(w.room(), ending);
}

}  // namespace
}  // namespace zk
