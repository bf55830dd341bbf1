// The assist and comfort options: their file, the game speed on the step
// clock (fewer frames a second, the same frames), extra hit points and
// invincibility beside the protected store and the save, the run's mark in
// its replay, and the replay of an assisted run played back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/replay/playback.h"
#include "core/replay/recorder.h"
#include "core/replay/replay.h"
#include "core/timer/run_timer.h"
#include "persistence/preferences.h"
#include "persistence/save_format.h"
#include "persistence/save_system.h"
#include "platform/headless/headless_platform.h"
#include "platform/shared/audio_stretch.h"
#include "platform/shared/step_clock.h"
#include "player/player.h"
#include "state/protected/variables.h"
#include "tests/assist/assist_support.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

std::vector<uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// [SECTION] the preferences file

TEST(AssistPreferences, AnOldFileLoadsWithTheDefaultsAndBadValuesFallBackReported) {
    struct Case {
        const char* what;
        const char* text;
        Preferences want;
        size_t problems;
    };
    Preferences old_file;  // what an older game wrote: no assist, no comfort keys
    old_file.music_volume = 4;
    Preferences helped;
    helped.game_speed = 70;
    helped.extra_hp = 2;
    helped.invincible = 1;
    helped.arc_preview = 1;
    helped.shake = 0;
    helped.reduced_flashes = 1;
    helped.large_captions = 1;
    const Case cases[] = {
        {"an older file", "scaling = 0\nrumble = 1\nvsync = 1\nmusic_volume = 4\n", old_file, 0},
        {"every new key",
         "game_speed = 70\nextra_hp = 2\ninvincible = 1\narc_preview = 1\nshake = 0\n"
         "reduced_flashes = 1\nlarge_captions = 1\n",
         helped, 0},
        {"a speed off its steps", "game_speed = 75\n", Preferences{}, 1},
        {"a speed past full", "game_speed = 110\n", Preferences{}, 1},
        {"a speed below half", "game_speed = 40\n", Preferences{}, 1},
        {"three extra hits", "extra_hp = 3\n", Preferences{}, 1},
        {"a negative shake", "shake = -1\n", Preferences{}, 1},
        {"words for a flag", "invincible = yes\narc_preview = \n", Preferences{}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(preferences_parse(bytes_of(c.text), &problems), c.want) << c.what;
        EXPECT_EQ(problems.size(), c.problems) << c.what;
    }
    EXPECT_EQ(preferences_parse(preferences_bytes(helped)), helped);
}

// [SECTION] the step clock and the stretched sound

TEST(GameSpeed, TheStepClockRunsThatShareOfSixtyStepsASecond) {
    struct Case {
        int speed;
        int want;  // steps in 10 s of a 60 Hz display
    };
    for (const Case c : {Case{100, 600}, Case{90, 540}, Case{70, 420}, Case{50, 300},
                         Case{30, 300} /* held at 50 */, Case{120, 600} /* and at 100 */}) {
        StepClock clock;
        clock.set_speed(c.speed);
        int steps = 0;
        for (int i = 0; i < 600; ++i)
            steps += clock.advance(StepClock::kStep);
        EXPECT_NEAR(steps, c.want, 1) << c.speed << " %";
    }
}

TEST(GameSpeed, SoundIsStretchedToTheLongerFramesWithoutGapsOrJumps) {
    for (int speed : {100, 90, 70, 50}) {
        AudioStretch s;
        s.set_speed(speed);
        // A slow ramp, 735 pairs a frame (1/60 s at 44100 Hz), left and right
        // apart: what comes out must be a continuous ramp too.
        long out = 0;
        float last = -1;
        double biggest_step = 0;
        for (int f = 0; f < 60; ++f) {
            std::vector<float> in(735 * 2);
            for (int i = 0; i < 735; ++i) {
                in[2 * size_t(i)] = float((f * 735 + i) / 44100.0);
                in[2 * size_t(i) + 1] = -in[2 * size_t(i)];
            }
            const std::vector<float>& o = s.stretch(in.data(), 735);
            out += s.frames_out();
            for (int i = 0; i < s.frames_out(); ++i) {
                ASSERT_EQ(o[2 * size_t(i) + 1], -o[2 * size_t(i)]) << speed;
                if (last >= 0)
                    biggest_step = std::max(biggest_step, double(o[2 * size_t(i)] - last));
                ASSERT_GE(o[2 * size_t(i)], last) << speed << " % frame " << f;
                last = o[2 * size_t(i)];
            }
        }
        // One second of play lasts 100 / speed seconds of sound.
        EXPECT_NEAR(double(out), 44100.0 * 100 / speed, 2) << speed;
        EXPECT_LE(biggest_step, 1.0 / 44100 + 1e-6) << speed;
    }
}

// Through the headless platform: the preference reaches the step clock at
// boot, the game runs that share of its frames, and every frame is the one
// it would be at full speed. The run's own record of its speed (its
// run_assist, which marks it) is the one thing that differs.
TEST(GameSpeed, HalfSpeedRunsThirtyFramesASecondOfTheSameStates) {
    auto dumps = [](int speed, int seconds, int& frames) {
        AssistGame a(speed == 100 ? "" : "game_speed = " + std::to_string(speed) + "\n");
        EXPECT_TRUE(a.booted);
        EXPECT_EQ(a.platform.game_speed(), speed);
        a.start_floor(101);
        std::vector<std::string> out;
        frames = 0;
        for (int s = 0; s < seconds * 10; ++s) {
            frames += a.platform.run_real_time(0.1, [&](const InputFrame& in) {
                const FrameOutput o = a.game.frame(in);
                nlohmann::json j;
                a.game.dump_state(j);
                EXPECT_EQ(j["globals"]["run_assist"]["game_speed"], speed);
                j["globals"].erase("run_assist");
                out.push_back(j.dump());
                return o;
            });
        }
        return out;
    };
    int full_frames = 0, half_frames = 0;
    const std::vector<std::string> full = dumps(100, 4, full_frames);
    const std::vector<std::string> half = dumps(50, 4, half_frames);
    EXPECT_NEAR(full_frames, 240, 1);
    EXPECT_NEAR(half_frames, 120, 1);
    ASSERT_LE(half.size(), full.size());
    for (size_t f = 0; f < half.size(); ++f)
        ASSERT_EQ(half[f], full[f]) << "frame " << f;
}

// [SECTION] extra hit points and invincibility

TEST(ExtraHits, RideOnTheModesHitPointsAndLeaveTheStoreAndTheSaveAlone) {
    struct Case {
        const char* prefs;
        int mode;  // 0 Normal, 1 Perfect (in story slot 0)
        int want_max;
    };
    const Case cases[] = {
        {"", 0, 3}, {"extra_hp = 1\n", 0, 4}, {"extra_hp = 2\n", 0, 5},
        {"", 1, 1}, {"extra_hp = 2\n", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefs) + " mode " + std::to_string(c.mode));
        AssistGame a(c.prefs);
        ASSERT_TRUE(a.booted);
        Globals& G = a.game.global;
        G.save_stage[0] = 101;
        G.save_mode[0] = c.mode;
        G.save_current = 0;
        const std::vector<uint8_t> profile_before = system_save_profile_bytes(G);
        a.start_floor(101);
        EXPECT_EQ(variable_get(G, G.max_hp), c.want_max);
        EXPECT_EQ(variable_get(G, G.current_hp), c.want_max);
        EXPECT_EQ(G.run_assist.extra_hp, c.want_max - (c.mode == 1 ? 1 : 3));
        // The three hit-point slots are still slots 0 to 2 and nothing more.
        EXPECT_EQ(G.max_hp, 2);
        EXPECT_EQ(G.variable_count(), 3);
        // The mode the slot keeps is its own; the save knows nothing of the help.
        EXPECT_EQ(system_save_profile_bytes(G), profile_before);
        Globals loaded;
        MemoryStorage m;
        m.write(kProfileFile, profile_before);
        system_load_profile(loaded, m);
        EXPECT_EQ(loaded.save_mode[0], c.mode);
    }
}

TEST(Invincibility, NothingThatHarmsTakesAHitPoint) {
    for (const bool invincible : {false, true}) {
        AssistGame a(invincible ? "invincible = 1\n" : "");
        ASSERT_TRUE(a.booted);
        a.start_floor(101);
        a.run(5);
        objPlayer* hero = a.game.world.first<objPlayer>();
        ASSERT_NE(hero, nullptr);
        Globals& G = a.game.global;
        hero->invin = 0;
        hero->touch_hazard(*hero);  // anything that harms, in reach
        EXPECT_EQ(variable_get(G, G.current_hp), invincible ? 3 : 2) << invincible;
        EXPECT_EQ(G.hit_count, invincible ? 0 : 1) << invincible;
        EXPECT_EQ(G.run_assist.invincible, invincible ? 1 : 0);
    }
}

// [SECTION] the replay's header

TEST(AssistReplay, TheHeaderCarriesTheHelpsAndAnOldFormatReadsAsUnhelped) {
    AssistGame a("game_speed = 80\nextra_hp = 1\narc_preview = 1\n");
    ASSERT_TRUE(a.booted);
    a.start_floor(101);
    a.run(200);
    replay_recorder(a.game).finish(a.game, "quit");
    Replay r;
    std::string error;
    const std::vector<uint8_t> bytes = replay_recorder(a.game).last_run();
    ASSERT_TRUE(replay_parse(bytes, r, error)) << error;
    EXPECT_EQ(r.header.assist, (RunAssist{80, 1, 0, 1}));

    // Format 1, as the game wrote before: the same file without the four
    // assist fields, under its own checksum.
    Replay plain = r;
    plain.header.assist = RunAssist{};
    std::vector<uint8_t> v1 = replay_write(plain);
    const size_t end_reason = [&] {
        // The assist fields follow the end reason's text.
        const std::string reason = plain.header.end_reason;
        for (size_t i = 0; i + reason.size() <= v1.size(); ++i)
            if (std::equal(reason.begin(), reason.end(), v1.begin() + std::ptrdiff_t(i)))
                return i + reason.size();
        return size_t(0);
    }();
    ASSERT_GT(end_reason, 0u);
    v1.erase(v1.begin() + std::ptrdiff_t(end_reason), v1.begin() + std::ptrdiff_t(end_reason + 16));
    v1[4] = 1;
    v1[5] = 0;
    v1.resize(v1.size() - 8);
    const uint64_t sum =
        replay_hash(std::string_view(reinterpret_cast<const char*>(v1.data()), v1.size()));
    for (int i = 0; i < 8; ++i)
        v1.push_back(uint8_t(sum >> (8 * i)));
    Replay old;
    ASSERT_TRUE(replay_parse(v1, old, error)) << error;
    EXPECT_EQ(old.header.assist, RunAssist{});
    EXPECT_EQ(old.frame_count, r.frame_count);

    // Helps the game never offers are damage.
    for (const RunAssist bad :
         {RunAssist{45, 0, 0, 0}, RunAssist{75, 0, 0, 0}, RunAssist{100, 3, 0, 0},
          RunAssist{100, 0, 2, 0}, RunAssist{100, -1, 0, 0}}) {
        Replay b = r;
        b.header.assist = bad;
        Replay back;
        EXPECT_FALSE(replay_parse(replay_write(b), back, error));
        EXPECT_NE(error.find("assists"), std::string::npos) << error;
    }
}

// Plays a replay on a new headless game; the reason it stopped, "" when it
// played to its end.
std::string play_back(const std::vector<uint8_t>& bytes) {
    Replay r;
    std::string error;
    if (!replay_parse(bytes, r, error)) return error;
    HeadlessPlatform platform(HeadlessConfig{});
    Game game(platform, GameOptions{});
    game.start();
    ReplayPlayback playback(game, r);
    while (playback.before_frame(error)) {
        platform.step([&](const InputFrame&) { return game.frame(playback.input()); });
        if (!playback.after_frame(error)) return error;
    }
    return error;
}

TEST(AssistReplay, AnAssistedRunPlaysBackAndAHeaderThatHidesItsHelpsDoesNot) {
    // Extra hits and invincibility change play; the arc preview only the
    // picture, yet the run's state carries it too.
    for (const char* prefs : {"extra_hp = 2\ninvincible = 1\n", "arc_preview = 1\n"}) {
        SCOPED_TRACE(prefs);
        AssistGame a(prefs);
        ASSERT_TRUE(a.booted);
        a.start_floor(101);
        a.run(400);
        replay_recorder(a.game).finish(a.game, "quit");
        const std::vector<uint8_t> bytes = replay_recorder(a.game).last_run();
        EXPECT_EQ(play_back(bytes), "");
        Replay r;
        std::string error;
        ASSERT_TRUE(replay_parse(bytes, r, error)) << error;
        r.header.assist = RunAssist{};
        const std::string why = play_back(replay_write(r));
        EXPECT_NE(why.find("no longer matches"), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// [SECTION] the splits

TEST(AssistSplits, AnAssistedClearIsMarkedInItsSplitsAndSetsNoBest) {
    for (const bool helped : {false, true}) {
        SCOPED_TRACE(helped ? "helped" : "unhelped");
        const std::string dir =
            (std::filesystem::temp_directory_path() /
             ("zk-assist-splits-" + std::to_string(::getpid()) + (helped ? "-h" : "-u")))
                .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            AssistGame a(helped ? "game_speed = 70\nextra_hp = 1\n" : "", kRuntimeDesktop, 1, dir);
            ASSERT_TRUE(a.booted);
            a.start_floor(101);
            a.run(120);
            RunTimer& t = run_timer(a.game);
            EXPECT_EQ(t.assisted(), helped);
            // The floor's clear, as stage_clear reports it.
            replay_run_ended(a.game, "clear");
            a.run(2);
            EXPECT_EQ(t.bests(a.game).floors.count(101), helped ? 0u : 1u);
        }
        std::ifstream in(dir + "/splits/last-run.txt");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("# assisted: speed 70%, +1 hp") != std::string::npos, helped) << text;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace zk
