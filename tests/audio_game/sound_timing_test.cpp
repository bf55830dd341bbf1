// Headless games load their sound on the frame that asks for it: a game made
// with the default options has every group boot asked for in memory when boot
// hands over, and a floor's track sounds from the frame the floor starts, not
// whenever a background render happens to finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_platform.h"
#include "play/boot/boot.h"
#include "play/sim_hooks.h"

namespace zk {
namespace {

// The effect groups boot asks for: its own, then the rest of the effects
// (group 4, the music, is made track by track).
constexpr int kEffectGroups[] = {kBootSoundGroup, 2, 3};

TEST(SoundTiming, ADefaultGameHasEveryGroupBootAskedForWhenBootHandsOver) {
    HeadlessConfig cfg;
    cfg.seed = 4;
    HeadlessPlatform platform(cfg);
    GameOptions opts;  // as the fixtures and tools make them
    opts.seed = 4;
    Game game(platform, opts);
    game.start();
    for (int f = 0; f < 60 && !game.booted(); ++f)
        step_game(game);
    ASSERT_TRUE(game.booted());
    for (int group : kEffectGroups)
        EXPECT_TRUE(game.audio.bank().group_loaded(group)) << "group " << group;
}

TEST(SoundTiming, AFloorsTrackSoundsFromTheFrameItsFirstRoomStarts) {
    HeadlessConfig cfg;
    cfg.seed = 1;
    HeadlessPlatform platform(cfg);
    GameOptions opts;
    opts.seed = 1;
    Game game(platform, opts);
    SimSession session(game);
    std::string err;
    ASSERT_TRUE(session.set_floor_after_boot(101, err)) << err;
    game.start();
    int first_room = -1;
    for (int f = 0; f < 120; ++f) {
        session.before_frame();
        step_game(game);
        const Globals& gl = game.global;
        if (gl.floor_current >= 0 && !gl.floor_current_list.empty() &&
            game.world.room() == gl.floor_current_list.front() && game.world.pending_room() < 0) {
            first_room = game.world.room();
            break;
        }
    }
    ASSERT_GE(first_room, 0) << "floor 101 never started";
    ASSERT_EQ(game.global.is_music_on, 1);
    // The mixer itself plays the track: nothing is left waiting for a render.
    const std::vector<std::string>& tracks =
        game.global.floor_music[size_t(game.global.floor_current)];
    ASSERT_FALSE(tracks.empty());
    int sounding = 0;
    for (const std::string& t : tracks)
        sounding += game.audio.mixer().is_sound_playing(game.audio.sound_id(t));
    EXPECT_EQ(sounding, 1) << "on frame " << game.frames_run();
}

TEST(SoundTiming, TheSimRefusesToCaptureAGameThatLoadsInTheBackground) {
    HeadlessPlatform platform(HeadlessConfig{});
    GameOptions opts;
    opts.seed = 2;
    opts.wait_for_sound_groups = false;
    Game game(platform, opts);
    SimSession session(game);
    std::string err;
    EXPECT_FALSE(session.capture_audio(err));
    EXPECT_NE(err.find("background"), std::string::npos) << err;
}

}  // namespace
}  // namespace zk
