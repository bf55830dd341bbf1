// Boot from the first room to the logo: the globals it leaves, what the save
// files change, and that play waits for the sound bank.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/display/screen_mode.h"
#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "persistence/save_system.h"
#include "platform/headless/headless_platform.h"
#include "play/boot/boot.h"
#include "play/debug/debug_overlay.h"
#include "state/protected/variables.h"

namespace zk {
namespace {

// Boots whole games on the headless platform and checks the state they reach. A BootRun holds the
// platform, the options and the game. A test first adjusts the options, the key script or the save
// files, then calls start(), which builds the game from them, and then steps frames until a room
// is reached. Those preparations must come before start(), because the game is both built and
// started there. The last test builds its game by hand, since it has to add a sound between those
// two steps.
constexpr int kLogoRoom = 2;
// Enough frames for boot and the logo's cards to run their course.
constexpr int kLogoAndBootFrames = 400;

// A game on the headless platform, its save files in memory.
struct BootRun {
    explicit BootRun(HeadlessConfig cfg = {}, bool wait_for_sound = true)
        : platform(std::move(cfg)) {
        // The game's seed comes from the platform, so a test that wants another run sets the seed
        // in HeadlessConfig and not here.
        opts.seed = platform.random_seed();
        opts.wait_for_sound_groups = wait_for_sound;
    }
    // Puts a save file in place before the game starts.
    void put_file(const char* name, const Globals& g) {
        // The game's own save routine writes into memory and the bytes are then copied to the
        // platform, so boot reads a file in its real format. A name other than kConfigFile is
        // saved as a profile, and at() throws if the routine stored its bytes under a different
        // name.
        MemoryStorage mem;
        if (std::string(name) == kConfigFile) {
            system_save_config(g, mem);
        } else {
            system_save_profile(g, mem);
        }
        // A failed ASSERT leaves only this function: the test is marked as failed, but its caller
        // carries on.
        ASSERT_TRUE(platform.write_file(name, mem.files.at(name)));
    }
    Game& start() {
        // The options are read here, so a test may still change run.opts after making the BootRun.
        game = std::make_unique<Game>(platform, opts);
        game->start();
        return *game;
    }
    // Runs frames until the game stands in `room` (or `limit` frames pass).
    bool run_until_room(int room, int limit = 200) {
        for (int f = 0; f < limit; ++f) {
            // Tested before stepping, so a game already in the room runs no frame. While a room
            // change is pending the room does not count as reached.
            if (game->world.room() == room && game->world.pending_room() < 0) return true;
            step_game(*game);
        }
        return game->world.room() == room;
    }

    // The order of these members matters: they are destroyed in reverse, so the game goes before
    // the platform it was built on.
    HeadlessPlatform platform;
    GameOptions opts;
    std::unique_ptr<Game> game;
};

HeadlessConfig config_for(int runtime, const char* language) {
    HeadlessConfig c;
    c.runtime_type = runtime;
    c.system_language = language;
    return c;
}

// A system language code and the index boot should choose for it, such as "ja" and 2.
struct LanguageCase {
    const char* code;
    int language;
};

class FirstRun : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FirstRun, WithoutSaveFilesBootsToDefaultsAndTheTutorial) {
    BootRun run(config_for(kRuntimeDesktop, GetParam().code));
    Game& g = run.start();
    ASSERT_TRUE(run.run_until_room(kLogoRoom));
    EXPECT_TRUE(g.booted());

    // A reference, not a copy: the checks after the logo read the same globals as they are by
    // then, so floor_current can be -1 here and the tutorial's index further down.
    const Globals& G = g.global;
    EXPECT_EQ(G.language, GetParam().language);
    EXPECT_EQ(G.runtime_type, kRuntimeDesktop);
    EXPECT_EQ(G.is_music_on, 1);
    EXPECT_EQ(G.screen_mode, 0);
    EXPECT_EQ(G.need_tutorial, 1);
    EXPECT_EQ(G.floor_count, 28);
    EXPECT_EQ(G.floor_current, -1);
    EXPECT_EQ(G.save_current, -1);
    for (int s = 0; s < Globals::kSlots; ++s) {
        EXPECT_EQ(G.save_stage[size_t(s)], -1);
        EXPECT_EQ(G.save_mode[size_t(s)], 0);
        EXPECT_EQ(G.save_status_time[size_t(s)], 0);
        EXPECT_EQ(G.save_status_dead[size_t(s)], 0);
    }
    EXPECT_EQ(G.local_scores, 0);
    EXPECT_TRUE(G.local_score_point.empty());
    EXPECT_TRUE(G.stage_map.empty());
    // Full screen on the default 1920 x 1080 display: the screen is the
    // display, the view 288 x 360 within it.
    EXPECT_EQ(G.screen_width, 1920);
    EXPECT_EQ(G.screen_height, 1080);
    EXPECT_EQ(g.world.view.width, 288);
    EXPECT_EQ(g.world.view.height, 360);
    EXPECT_NE(g.font(G.font_small), nullptr);
    EXPECT_GE(G.shaWave_u_vPower, 0);
    EXPECT_GE(G.shaMagic_u_fTime, 0);
    // The hit-point slots come first in the store, in this order.
    EXPECT_EQ(G.current_hp, 0);
    EXPECT_EQ(G.current_hp_bonus, 1);
    EXPECT_EQ(G.max_hp, 2);
    // G.max_hp is a slot number, not the hit points: slot 2 of the store holds the value 3, which
    // variable_get reads.
    EXPECT_EQ(variable_get(G, G.max_hp), 3);
    EXPECT_EQ(g.world.count<objGlobal>(), 1);
    // Boot writes nothing: the language chosen reaches the file only when
    // the settings are next saved.
    EXPECT_EQ(run.platform.writes(), 0);

    // The logo leads into the first tutorial room, as a game, once its three
    // cards have shown (about 200 frames).
    ASSERT_TRUE(run.run_until_room(g.room_index("rmTutorial01"), kLogoAndBootFrames));
    EXPECT_EQ(G.floor_current, floor_get_index(G, kFloorIdTutorial));
    EXPECT_EQ(G.floor_current_list.size(), 4u);
    EXPECT_EQ(g.world.count<objGlobal>(), 1);  // it lives on
    // rfind with position 0 matches only at the start of the line, so lines beginning with "sound
    // group " are let through and every other line in the log fails the test.
    for (const std::string& line : g.debug_log) {
        if (line.rfind("sound group ", 0) != 0) ADD_FAILURE() << line;
    }
}

// "fr" has no index of its own here and is expected to fall back to 0, the same as "en". The code
// also becomes the test's name suffix, so each must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(SystemLanguages, FirstRun,
                         ::testing::Values(LanguageCase{"en", 0}, LanguageCase{"ko", 1},
                                           LanguageCase{"ja", 2}, LanguageCase{"fr", 0}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(Boot, TheConfigurationsLanguageWinsOverTheSystems) {
    BootRun run(config_for(kRuntimeDesktop, "en"));
    Globals saved;
    // Each value differs from what a first run on an English system gives (language 0, music 1,
    // screen mode 0), so a file that was ignored would show.
    saved.language = 2;
    saved.is_music_on = 0;
    saved.screen_mode = 2;
    run.put_file(kConfigFile, saved);
    Game& g = run.start();
    ASSERT_TRUE(run.run_until_room(kLogoRoom));
    EXPECT_EQ(g.global.language, 2);
    EXPECT_EQ(g.global.is_music_on, 0);
    EXPECT_EQ(g.global.screen_mode, 2);
    EXPECT_EQ(run.platform.screen_mode(), 2);
}

TEST(Boot, AProfileWithTheTutorialDoneLeadsToTheMenu) {
    BootRun run;
    Globals saved;
    saved.need_tutorial = 0;
    // The middle slot stays at -1, the value a first run gives every slot, between two that hold a
    // stage.
    saved.save_stage = {401, -1, 1301};
    saved.stage_map = {{101, 2}, {201, 1}};
    run.put_file(kProfileFile, saved);
    Game& g = run.start();
    ASSERT_TRUE(run.run_until_room(3, kLogoAndBootFrames));
    EXPECT_EQ(g.global.save_stage[0], 401);
    EXPECT_EQ(g.global.save_stage[2], 1301);
    EXPECT_EQ(g.global.stage_map.at(101), 2);
    EXPECT_EQ(g.global.floor_current, -1);
}

TEST(Boot, RotationIsKeptOnlyOnTheSwitch) {
    struct Case {
        int runtime;
        int stored;
        int expected;
    } cases[] = {
        {kRuntimeDesktop, 1, 0}, {kRuntimePhone, 2, 0},  {kRuntimeOther, 1, 0},
        {kRuntimeSwitch, 1, 1},  {kRuntimeSwitch, 2, 2},
    };
    // Every case gets a fresh platform and game, so no stored file carries over to the next
    // runtime.
    for (const Case& c : cases) {
        BootRun run(config_for(c.runtime, "en"));
        Globals saved;
        saved.language = 0;
        saved.screen_orientation = c.stored;
        run.put_file(kConfigFile, saved);
        Game& g = run.start();
        ASSERT_TRUE(run.run_until_room(kLogoRoom)) << c.runtime;
        EXPECT_EQ(g.global.screen_orientation, c.expected)
            << "runtime " << c.runtime << ", stored " << c.stored;
    }
}

TEST(Boot, TheBackKeyIsEscapeAndBackspaceOnlyOnPhones) {
    for (int runtime : {kRuntimeDesktop, kRuntimePhone}) {
        BootRun run(config_for(runtime, "en"));
        std::string error;
        // The number is the frame: Escape is held in frames 3 and 4 and released in 5, and
        // Backspace goes down in 6.
        ASSERT_TRUE(
            run.platform.script().parse("3 escape down\n5 escape up\n6 backspace down\n", error));
        Game& g = run.start();
        std::vector<bool> back;
        for (int f = 0; f < 8; ++f) {
            step_game(g);
            // Sampled after the step, so back[f] is the state in frame f. Backspace is the key
            // asked about throughout: Escape must show up as it on both runtimes, while the real
            // Backspace counts only on the phone.
            back.push_back(g.world.input.key_down(Key::Backspace));
        }
        EXPECT_TRUE(back[3] && back[4]) << runtime;
        EXPECT_FALSE(back[5]) << runtime;
        EXPECT_EQ(back[7], runtime == kRuntimePhone);
    }
}

TEST(Boot, DifferentSeedsDrawDifferentRooms) {
    std::vector<std::vector<int>> draws;
    for (uint64_t seed : {11u, 12u}) {
        HeadlessConfig cfg;
        cfg.seed = seed;
        BootRun run(cfg);
        Game& g = run.start();
        ASSERT_TRUE(run.run_until_room(kLogoRoom));
        game_set_floor(g.global, 101);
        g.start_floor_now();
        draws.push_back(g.global.floor_current_list);
    }
    // The size is checked first, because two empty lists would be equal and hide the real cause.
    // The inequality holds for this pair of seeds; another pair could draw the same rooms by
    // chance.
    ASSERT_EQ(draws[0].size(), 5u);
    EXPECT_NE(draws[0], draws[1]);
}

TEST(Boot, EveryFrameMasksTheProtectedValuesAnew) {
    BootRun run;
    Game& g = run.start();
    ASSERT_TRUE(run.run_until_room(kLogoRoom));
    Globals& G = g.global;
    variable_set(G, g.world.rng, G.current_hp, -7);
    std::vector<VariableStore::StoredForm> forms;
    for (int f = 0; f < 3; ++f) {
        step_game(g);
        // The stored form must change from one frame to the next while the value read back stays
        // -7.
        forms.push_back(G.variables.stored_form(G.current_hp));
        EXPECT_EQ(variable_get(G, G.current_hp), -7);
    }
    EXPECT_NE(forms[0], forms[1]);
    EXPECT_NE(forms[1], forms[2]);
}

TEST(Boot, OnlyADebugBuildHasTheOverlay) {
    for (bool debug : {false, true}) {
        BootRun run;
        run.opts.debug_build = debug;
        Game& g = run.start();
        ASSERT_TRUE(run.run_until_room(kLogoRoom));
        objDebug* d = g.world.first<objDebug>();
        EXPECT_EQ(d != nullptr, debug);
        if (d) {
            EXPECT_EQ(d->depth, -10000);
            EXPECT_TRUE(d->persistent);
        }
    }
}

TEST(Boot, TheSwitchStartsItsOwnServices) {
    for (int runtime : {kRuntimeSwitch, kRuntimeDesktop}) {
        BootRun run(config_for(runtime, "en"));
        Game& g = run.start();
        ASSERT_TRUE(run.run_until_room(kLogoRoom));
        // Starting the services is seen only through the log, and find compares whole lines, so a
        // change to either message's wording breaks this test.
        const auto& log = g.debug_log;
        const bool leaderboards =
            std::find(log.begin(), log.end(), "initialising leaderboards....") != log.end();
        const bool vibration =
            std::find(log.begin(), log.end(), "Loading explosion.bnvib") != log.end();
        EXPECT_EQ(leaderboards, runtime == kRuntimeSwitch);
        EXPECT_EQ(vibration, runtime == kRuntimeSwitch);
    }
}

// The sound bank's group 1 holds one extra sound whose decoding waits until
// the test lets it go: boot must stand in room 0 all that time.
TEST(Boot, PlayWaitsForSoundGroupOne) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::path(testing::TempDir()) / ("zk-late-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "sndBootTestLate.late") << "late";

    BootRun run({}, /*wait_for_sound=*/false);
    // run.start() would build and start in one go, but the directory, decoder and sound must be
    // registered before boot asks for its group.
    run.game = std::make_unique<Game>(run.platform, run.opts);
    Game& g = *run.game;
    std::promise<void> release;
    // A shared future can be copied into the decoder and waited on more than once; a plain future
    // can only be moved.
    std::shared_future<void> released = release.get_future().share();
    // Whatever happens below, the loader must not be left waiting.
    struct Release {
        std::promise<void>& p;
        bool done = false;
        // Called by the test and again by the destructor; the flag prevents a second set_value,
        // which would throw.
        void now() {
            if (!done) p.set_value();
            done = true;
        }
        // An ASSERT that fails in the loop returns early. The guard was declared after run, so it
        // is destroyed first and frees the decoder before the game is torn down.
        ~Release() { now(); }
    } guard{release};
    g.audio.bank().add_search_dir(dir.string());
    g.audio.bank().register_decoder(".late", [released](std::string_view, std::string&) {
        released.wait();
        return std::optional<PcmBuffer>(PcmBuffer{});
    });
    g.audio.bank().add_sound("sndBootTestLate", kBootSoundGroup);

    g.start();
    for (int f = 0; f < 30; ++f) {
        step_game(g);
        ASSERT_EQ(g.world.room(), 0) << "frame " << f;
    }
    EXPECT_FALSE(g.booted());
    guard.now();
    // Waits for the released decode to finish, so that the single step below is enough and does
    // not depend on thread timing.
    g.audio.bank().wait_idle();
    step_game(g);  // the notice arrives and boot goes on
    EXPECT_EQ(g.world.room(), 1);
    ASSERT_TRUE(run.run_until_room(kLogoRoom, 5));
    EXPECT_TRUE(g.booted());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
