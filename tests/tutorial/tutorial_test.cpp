// The tutorial: what its rooms set up, the steering hint's life through the
// tutorial's rooms, and the last room's life-up lesson.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/messages.h"
#include "engine/core/world.h"
#include "engine/render/surface.h"
#include "platform/headless/headless_platform.h"
#include "play/tutorial/tutorial.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/signs.h"
#include "state/protected/variables.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

class Tutorial : public ::testing::Test {
  protected:
    explicit Tutorial(int runtime = kRuntimeDesktop) : platform(config(runtime)) {
        GameOptions opts;
        opts.seed = 5;
        opts.wait_for_sound_groups = true;
        game = std::make_unique<Game>(platform, opts);
        G().reset_to_boot_defaults(game->world.rng);
        floor_register_all(G(), game->room_order);
        game->world.start_room(game->room_index("rmMenu"));
    }
    static HeadlessConfig config(int runtime) {
        HeadlessConfig c;
        c.runtime_type = runtime;
        return c;
    }
    Globals& G() { return game->global; }
    World& w() { return game->world; }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step_game(*game);
    }
    // Enters a tutorial room as the floor's flow does.
    void enter(const char* room) {
        game_set_floor(G(), kFloorIdTutorial);
        w().start_room(game->room_index(room));
    }
    // Holds a key from the next frame on (up again with down = false).
    void hold(Key k, bool down = true) {
        InputEvent e;
        e.frame = platform.frames_polled();
        e.key = k;
        e.down = down;
        platform.script().add(e);
    }
    objTutorial1Key* key() { return w().first<objTutorial1Key>(); }

    HeadlessPlatform platform;
    std::unique_ptr<Game> game;
};

// [SECTION] The rooms' set-up

TEST_F(Tutorial, EachRoomSetsUpItsLesson) {
    struct Case {
        const char* room;
        int sign_entity;  // which placed entity is the lesson sign
        int text;
        bool door_entity_0_open;  // entity 0 is the door, shown open
        int keys, triggers;       // tutorial kinds the room's script leaves
        int hit_count;
    } cases[] = {
        {"rmTutorial01", 1, 36, true, 1, 0, 1},
        {"rmTutorial02", 0, 37, false, 0, 0, 0},
        {"rmTutorial03", 0, 38, false, 0, 0, 0},
        {"rmTutorial04", 0, 39, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        w().destroy_all(kind_of<objTutorial1Key>());
        w().end_frame();
        G().hit_count = 0;
        enter(c.room);
        Instance* sign = w().placed_entity(c.sign_entity);
        ASSERT_NE(sign, nullptr);
        ASSERT_TRUE(sign->is<objSign>());
        EXPECT_EQ(static_cast<objSign*>(sign)->text_index, c.text);
        EXPECT_EQ(static_cast<objSign*>(sign)->achievement_index, -1);
        if (c.door_entity_0_open) {
            Instance* door = w().placed_entity(0);
            ASSERT_NE(door, nullptr);
            EXPECT_TRUE(door->is<objDoor>());
            EXPECT_EQ(int(door->image_index), 1) << "the first door is open from the start";
        }
        EXPECT_EQ(w().count<objTutorial1Key>(), c.keys);
        EXPECT_EQ(w().count<objTutorial4Trigger>(), c.triggers);
        if (c.keys) {
            EXPECT_EQ(key()->depth, -88);
        }
        EXPECT_EQ(G().hit_count, c.hit_count);
        // Every sign of a tutorial room has a message.
        w().with<objSign>([](objSign& s) { EXPECT_GE(s.text_index, 36); });
    }
}

TEST_F(Tutorial, ARetriedFirstRoomKeepsOneHint) {
    enter("rmTutorial01");
    run(5);
    enter("rmTutorial01");
    EXPECT_EQ(w().count<objTutorial1Key>(), 1);
}

// [SECTION] The steering hint

TEST_F(Tutorial, TheHintFadesOnlyAfterTheFirstSteerOutsideItsFirstRoom) {
    enter("rmTutorial01");
    ASSERT_NE(key(), nullptr);
    hold(Key::Right);
    run(400);
    EXPECT_EQ(key()->is_fading, 0) << "steering in the first room never starts the fade";
    EXPECT_DOUBLE_EQ(key()->opacity, 1);
    hold(Key::Right, false);
    run(2);

    enter("rmTutorial02");
    ASSERT_NE(key(), nullptr) << "the hint lives on through the tutorial's rooms";
    run(60);
    EXPECT_EQ(key()->is_fading, 0) << "no steering, no fade";
    hold(Key::Left);
    run(1);
    EXPECT_EQ(key()->is_fading, 1);
    run(objTutorial1Key::kFadeDelay - 1);
    EXPECT_DOUBLE_EQ(key()->opacity, 1) << "120 frames' wait before the fade";
    run(1);
    EXPECT_LT(key()->opacity, 1);
    // About 670 frames of fading, then it goes.
    int frames = 0;
    while (key() && frames < 1000) {
        run(1);
        ++frames;
    }
    EXPECT_EQ(key(), nullptr);
    EXPECT_NEAR(frames, 1 / objTutorial1Key::kFadeStep, 3);
}

TEST_F(Tutorial, TheHintEndsWithTheTutorial) {
    enter("rmTutorial01");
    enter("rmTutorial03");
    EXPECT_NE(key(), nullptr);
    w().start_room(game->room_index("rmMenu"));
    run(1);
    EXPECT_EQ(key(), nullptr) << "the menu after the tutorial shows no steering hint";
}

TEST_F(Tutorial, TheHintHoldsStillWhilePaused) {
    enter("rmTutorial02");
    w().create<objTutorial1Key>(0, 0);
    ASSERT_NE(key(), nullptr);
    const Kind* pause = role_kind<RolePause>();
    ASSERT_NE(pause, nullptr);
    w().create_kind(pause, 0, 0);
    hold(Key::Right);
    run(30);
    EXPECT_EQ(key()->is_fading, 0) << "steering under the pause screen is not a lesson learnt";
}

// [SECTION] The life-up lesson

TEST_F(Tutorial, TheLastRoomShowsALifeUpOnceWithoutAHitPoint) {
    enter("rmTutorial04");
    run(1);
    auto* trigger = w().first<objTutorial4Trigger>();
    ASSERT_NE(trigger, nullptr);
    auto* hero = w().first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    const Kind* life_up = role_kind<RoleLifeUp>();
    ASSERT_NE(life_up, nullptr);
    variable_set(G(), w().rng, G().current_hp, 2);
    int cores = 0;
    w().with<objCore>([&](objCore& c) {
        ++cores;
        EXPECT_TRUE(c.lit());
    });
    ASSERT_GE(cores, 2);
    // All but one struck: no lesson yet.
    int left = cores;
    w().with<objCore>([&](objCore& c) {
        if (--left > 0) c.strike(*hero);
    });
    run(1);
    EXPECT_EQ(trigger->triggered, 0);
    EXPECT_EQ(w().count(life_up), 0);
    w().with<objCore>([&](objCore& c) { c.strike(*hero); });
    run(1);
    EXPECT_EQ(trigger->triggered, 1);
    ASSERT_EQ(w().count(life_up), 1);
    Instance* l = w().nth(life_up, 0);
    EXPECT_EQ(l->depth, -84);
    EXPECT_EQ(variable_get(G(), G().current_hp), 2) << "the lesson wins no hit point";
    // A core lit again later shows nothing more.
    w().create<objCore>(hero->x, hero->y - 200);
    run(1);
    w().with<objCore>([&](objCore& c) { c.strike(*hero); });
    run(1);
    EXPECT_LE(w().count(life_up), 1);
}

// [SECTION] Where the touch keys show

// The hint shows where the HUD's on-screen keys show: drawn over the view on
// a phone, nothing at all where there are no touch keys.
uint64_t view_hash(Game& g) {
    g.draw();
    return image_hash(g.view_surface.image());
}

// The first run: boot, the logo, then the tutorial's first room at once,
// whose hint shows on a phone and nowhere else.
TEST(TutorialFirstRun, GoesFromTheLogoToTheFirstLessonWithItsHint) {
    struct Case {
        int runtime;
        bool drawn;
    } cases[] = {{kRuntimePhone, true}, {kRuntimeDesktop, false}, {kRuntimeSwitch, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime);
        HeadlessConfig cfg;
        cfg.runtime_type = c.runtime;
        HeadlessPlatform platform(cfg);
        GameOptions opts;
        opts.seed = 3;
        opts.wait_for_sound_groups = true;
        Game g(platform, opts);
        ASSERT_TRUE(test::boot(g)) << "boot never reached the logo";
        EXPECT_EQ(g.global.need_tutorial, 1);
        const int first = g.room_index("rmTutorial01");
        int frames = 0;
        while (g.world.room() != first && frames < 600) {
            step_game(g);
            ++frames;
        }
        ASSERT_EQ(g.world.room_name(), "rmTutorial01") << "the first run goes to the tutorial";
        for (int i = 0; i < 60; ++i)
            step_game(g);
        ASSERT_NE(g.world.first<objTutorial1Key>(), nullptr);
        const uint64_t with_hint = view_hash(g);
        g.world.destroy_all(kind_of<objTutorial1Key>());
        g.world.end_frame();
        const uint64_t without = view_hash(g);
        EXPECT_EQ(with_hint != without, c.drawn);
    }
}

}  // namespace
}  // namespace zk
