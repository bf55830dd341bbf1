// The secret of Ex.11 and the floor it opens, played in the game's own
// rmE11: the cracked stones halfway up the rift give way only to a hero who
// has not been hit in this game, the key behind them marks the secret found
// and saves the profile once, the stage select lists "???" from then on,
// also after the game is started again on the same save folder, and a
// route through the passage to the key exists that the real game follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "frontend/menu/screens.h"
#include "frontend/story/stage_select.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/gimmicks.h"
#include "state/protected/variables.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr int kFloorIdEx11 = 10011;
// The ledge beside the second sign, right under the cracked stones: where
// a hero jumps into them (his feet on the ledge's top).
constexpr double kLedgeX = 30, kLedgeY = 400;
// Frames he is left bouncing there: a jump off the ledge lasts about 60.
constexpr int kBounceFrames = 150;

class SecretFloor : public ::testing::Test {
  protected:
    void SetUp() override { restart(""); }

    // A new game on a platform whose files live in `save_dir` (in memory
    // when empty), booted up to the logo.
    void restart(const std::string& save_dir) {
        game.reset();
        platform.reset();
        HeadlessConfig c;
        c.seed = 11;
        c.save_dir = save_dir;
        platform = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.seed = 11;
        o.wait_for_sound_groups = true;
        game = std::make_unique<Game>(*platform, o);
        booted = test::boot(*game);
        ASSERT_TRUE(booted) << "the game did not boot";
    }

    Game& g() { return *game; }
    World& w() { return game->world; }
    Globals& G() { return game->global; }

    // Ex.11 as the stage select starts it: no story slot, a new game (no
    // hits yet); the room comes at once, without the closing doors.
    void start_rift() {
        G().save_current = -1;
        game_set_floor(G(), kFloorIdEx11);
        ASSERT_GE(G().floor_current, 0) << "Ex.11 is not registered";
        game_start(g(), kFadeNone);
        step_game(g());  // the room changes between frames
        for (int f = 0; f < 10 && !(w().room_name() == "rmE11" && hero()); ++f)
            step_game(g());
        ASSERT_EQ(w().room_name(), "rmE11");
        ASSERT_NE(hero(), nullptr) << "rmE11 places no hero";
        ASSERT_EQ(G().hit_count, 0);
    }

    objPlayer* hero() { return w().first<objPlayer>(); }

    // The cracked stones: plain solids that draw themselves, so the tile
    // layer leaves their cells to them and the back wall shows once they go.
    int stones() {
        int n = 0;
        w().with<objSolidParent>([&](objSolidParent& s) {
            if (s.kind == kind_of<objSolidParent>()) ++n;
        });
        return n;
    }

    // One real hit, the way a bolt gives it: an enemy missile laid on him
    // once his invincibility is over.
    void hit_hero() {
        objPlayer* h = hero();
        ASSERT_NE(h, nullptr);
        h->invin = 0;
        const int before = G().hit_count;
        objEnmis* m = w().create<objEnmis>(h->x + 10, h->y - 15);
        ASSERT_NE(m, nullptr);
        const InstanceId missile = m->id;  // the pointer lasts only this frame
        for (int f = 0; f < 5 && G().hit_count == before; ++f)
            step_game(g());
        ASSERT_EQ(G().hit_count, before + 1) << "the missile did not hit him";
        if (Instance* left = w().find(missile)) left->destroy();
    }

    // The hero put on the ledge right under the stones, left to bounce
    // there: every jump takes his head into them (and, once they are gone,
    // on up into the alcove to the key).
    void bounce_under_the_stones(int frames = kBounceFrames) {
        objPlayer* h = hero();
        ASSERT_NE(h, nullptr);
        h->x = kLedgeX;
        h->y = kLedgeY;
        h->vsp = 0;
        for (int f = 0; f < frames; ++f)
            step_game(g());
    }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    bool booted = false;
};

// [SECTION] The stones and the key

TEST_F(SecretFloor, StonesOpenOnlyForAHeroNotYetHitAndTheKeySavesOnce) {
    struct Case {
        const char* what;
        bool hit_before;     // a real hit earlier in this game
        bool found_before;   // the profile already says the secret is found
        bool opens;          // the stones go and he jumps up to the key
        int profile_writes;  // saves from the moment he walks in
    } cases[] = {
        {"never hit: the stones go, the key is found and saved", false, false, true, 1},
        {"hit once before: he jumps against them without effect", true, false, false, 0},
        {"found in an earlier game: the way opens, the key saves nothing", false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_rift();
        // Set once the room is entered: the frame before the change still
        // belongs to the last case's room, with its hero at the key.
        G().is_find_secret = c.found_before ? 1 : 0;
        ASSERT_EQ(stones(), 2) << "rmE11 seals its alcove with two cracked stones";
        ASSERT_EQ(w().count<objCowLevelKey>(), 1);
        ASSERT_EQ(w().count<objSecretTrigger>(), 1);
        if (c.hit_before) hit_hero();
        const int writes = platform->writes();

        bounce_under_the_stones();

        EXPECT_EQ(stones(), c.opens ? 0 : 2);
        EXPECT_EQ(w().count<objSecretTrigger>(), c.opens ? 0 : 1);
        ASSERT_NE(hero(), nullptr);
        EXPECT_EQ(G().is_find_secret, (c.opens || c.found_before) ? 1 : 0);
        EXPECT_EQ(platform->writes() - writes, c.profile_writes);

        // He goes on bouncing up to the key again and again.
        bounce_under_the_stones(180);
        EXPECT_EQ(platform->writes() - writes, c.profile_writes) << "touching it again saves";
        EXPECT_EQ(stones(), c.opens ? 0 : 2) << "the stones came back or went late";
    }
}

// The stones are plain solids that tell a search nothing of themselves, so
// the trigger does: a moment after the passage opened must not look like
// one before it, or the validator would merge them and never find the key.
TEST_F(SecretFloor, TheSearchTellsTheOpenedPassageFromTheShutOne) {
    start_rift();
    const std::vector<int> shut = room_state_key(w());
    objSecretTrigger* t = w().first<objSecretTrigger>();
    ASSERT_NE(t, nullptr);
    t->on = 1;
    t->on_step();  // what its next frame does: the stones go, and so does it
    ASSERT_EQ(stones(), 0);
    EXPECT_NE(room_state_key(w()), shut);
}

TEST_F(SecretFloor, AHitEarlierInTheGameKeepsTheStonesShutForTheWholeGame) {
    start_rift();
    hit_hero();
    bounce_under_the_stones();
    EXPECT_EQ(stones(), 2);
    // However long he tries, and even with his hit points made whole
    // again, the hit stays counted in this game.
    variable_set(G(), w().rng, G().current_hp, variable_get(G(), G().max_hp));
    bounce_under_the_stones(600);
    EXPECT_EQ(stones(), 2);
    EXPECT_EQ(G().is_find_secret, 0);
    // A new game of Ex.11 starts with no hits: now they give way.
    start_rift();
    bounce_under_the_stones();
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(G().is_find_secret, 1);
}

// [SECTION] The stage select

TEST_F(SecretFloor, TheStageSelectListsTheFloorOnceFoundAndAfterARestart) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "zk_secret_floor_profile";
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directories(dir)) << dir;
    restart(dir.string());

    auto listed = [&] {
        const InstanceId id = open_stage_select(w(), -2);
        auto* s = w().find_as<objStoryModeStageSelect>(id);
        EXPECT_NE(s, nullptr) << "no stage select";
        const bool has = s && s->button_of_stage(kFloorIdSecret) != kNoone;
        if (s) s->destroy();
        step_game(g());
        return has;
    };
    ASSERT_EQ(G().is_find_secret, 0);
    EXPECT_FALSE(listed()) << "a fresh profile lists the secret floor";

    start_rift();
    bounce_under_the_stones();
    ASSERT_EQ(G().is_find_secret, 1);
    EXPECT_TRUE(listed());

    // The same save folder, a new start: the profile brings it back.
    restart(dir.string());
    EXPECT_EQ(G().is_find_secret, 1) << "the found secret was not saved or not loaded";
    EXPECT_TRUE(listed());

    // Chosen there, it plays its six rooms in order from the first.
    G().save_current = -1;
    game_set_floor(G(), kFloorIdSecret);
    game_start(g(), kFadeNone);
    for (int f = 0; f < 10 && w().room_name() != "rmSecret01"; ++f)
        step_game(g());
    EXPECT_EQ(w().room_name(), "rmSecret01");
    ASSERT_EQ(G().floor_current_list.size(), 6u);
    fs::remove_all(dir);
}

// [SECTION] A route through the rift

// The search proves every core can be struck and the door taken; with one
// more core laid over the key, in the alcove, every route it finds must go
// through the stones, which open only for a hero still unhit. The real game
// steered by that route finds the secret and clears the stage.
TEST_F(SecretFloor, ARouteThroughThePassageToTheKeyFindsTheSecret) {
    start_rift();
    objCowLevelKey* key = w().first<objCowLevelKey>();
    ASSERT_NE(key, nullptr);
    ASSERT_NE(w().create<objCore>(key->x, key->y), nullptr);

    ValidatorOptions o;
    o.max_expansions = 30000;
    const ValidationResult r = validate_current_room(g(), o);
    ASSERT_TRUE(r.ok) << r.reason;
    InputScript route;
    std::string err;
    ASSERT_TRUE(route.parse(r.script, err)) << err;
    const uint64_t first = platform->frames_polled();
    for (InputEvent e : route.events()) {
        e.frame += first;
        platform->script().add(e);
    }
    bool cleared = false;
    for (int f = 0; f < r.route_frames + 120 && !cleared; ++f) {
        step_game(g());
        cleared = !hero() && G().is_find_secret == 1;
    }
    EXPECT_EQ(G().is_find_secret, 1) << "the route never reached the key\n" << r.script;
    EXPECT_EQ(stones(), 0);
    EXPECT_TRUE(cleared) << "the route did not take the door";
}

}  // namespace
}  // namespace zk
