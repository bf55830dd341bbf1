// The game's sound calls: positional sound through the sound emitter, the
// restart of a sound, the music flag and the play hook.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "core/messages.h"
#include "frontend/pause/pause.h"
#include "platform/headless/headless_platform.h"

namespace zk {

// [SECTION] The pause holder
// The emitters look for the pause holder through its role: the game's own
// objPause plays it.
namespace {

// [SECTION] Fixture: a game standing in an empty room, the play sounds loaded

class PositionalSound : public ::testing::Test {
  protected:
    // The room is 2000 by 2000 with the view centred on (1000, 1000), so a sound's distance in
    // these tests is simply its offset from 1000. The game is never started: the room is entered
    // directly and the tests step it themselves.
    PositionalSound() : platform(HeadlessConfig{}), game(platform, options()) {
        game.request_sound_group(2);  // sndJump, sndShot, sndLightning, ...
        RoomDef room;
        room.name = "rmSoundTest";
        room.width = 2000;
        room.height = 2000;
        game.world.start_room_def(room);
        place_view_centre(1000, 1000);
    }
    static GameOptions options() {
        GameOptions o;
        o.seed = 5;
        // The tests play sounds right after construction and expect a voice at once, so the
        // requested group must not still be loading in the background.
        o.wait_for_sound_groups = true;
        return o;
    }
    // The view stores its left and top edges while distances are measured from its centre, hence
    // the half width and height taken off. The change reaches a sounding emitter only at the next
    // step_game.
    void place_view_centre(double cx, double cy) {
        game.world.view.x = cx - game.world.view.width / 2.0;
        game.world.view.y = cy - game.world.view.height / 2.0;
    }
    // Gives null once the emitter is gone, which the tests use to see whether a sound started or
    // has ended.
    objAudioEmitter* emitter(InstanceId id) { return game.world.find_as<objAudioEmitter>(id); }
    // Read from the mixer's voice, not from the emitter's fields, so it shows the gain really
    // applied.
    float gain_of(const objAudioEmitter& e) { return game.audio.mixer().gain(e.voice()); }
    Instance* create_pause_holder() { return game.world.create<objPause>(0, 0); }

    // Must be declared before game, whose constructor takes it: members are built in this order
    // and destroyed in reverse.
    HeadlessPlatform platform;
    Game game;
};

// [SECTION] The distance factor

TEST(DistanceFactor, FullNearTheCentreCubedOnTheWayOutNegativeBeyond) {
    struct Case {
        double distance;
        double factor;
    };
    // The factor is (540 - distance) / 460, held at 1 up to 80 px and cubed while positive. At 300
    // px that is 240 / 460, about 0.522, and cubed about 0.142.
    const double f300 = 240.0 / 460.0;
    // At 640 px the result is -100 / 460, about -0.217, and is not cubed. The sign lets a caller
    // tell a sound out of range from one that is exactly silent at 540 px.
    for (const Case c : {Case{0, 1}, Case{80, 1}, Case{300, f300 * f300 * f300}, Case{540, 0},
                         Case{640, -100.0 / 460.0}}) {
        EXPECT_NEAR(audio_distance_factor(c.distance), c.factor, 1e-12) << c.distance << " px";
    }
    // The cube makes the fall-off steep: halfway out is already quiet.
    EXPECT_LT(audio_distance_factor(310), 0.15);
}

TEST_F(PositionalSound, GainIsVolumeTimesFactorFromTheViewCentre) {
    // 300 px to the right of the view centre and half volume.
    InstanceId id = audio_play_sound_at_position(game, 1300, 1000, "sndShot", false, 0.5, false);
    objAudioEmitter* e = emitter(id);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(game.audio.is_playing(e->voice()));
    const double f = std::pow(240.0 / 460.0, 3);
    EXPECT_NEAR(e->delta, f, 1e-9);
    // The two parts stay separate in the emitter, delta for the distance and volume for the
    // caller's level, and meet only in the voice's gain: 0.5 times 0.142 is about 0.071.
    EXPECT_NEAR(gain_of(*e), 0.5 * f, 1e-6);
    EXPECT_EQ(e->sound, game.audio.sound_id("sndShot"));
    EXPECT_EQ(e->volume, 0.5);
    // Measured on the diagonal, not per axis.
    InstanceId diag =
        audio_play_sound_at_position(game, 1000 + 180, 1000 + 240, "sndShot", false, 1.0, false);
    ASSERT_NE(emitter(diag), nullptr);
    // Offsets of 180 and 240 make a distance of 300, so the factor equals the one above. Taking
    // just the larger axis would give (300 / 460) cubed, about 0.277.
    EXPECT_NEAR(emitter(diag)->delta, f, 1e-9);
}

TEST_F(PositionalSound, TheGainFollowsTheCameraAndTheEmitterStaysPut) {
    InstanceId id =
        audio_play_sound_at_position(game, 1540, 1000, "sndLightning", true, 1.0, false);
    objAudioEmitter* e = emitter(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(gain_of(*e), 0.0f);   // 540 px: started, but silent
    place_view_centre(1460, 1000);  // the camera comes within 80 px
    step_game(game);
    // The same pointer must come back: the camera's move updates the existing emitter and does not
    // replace it.
    ASSERT_EQ(emitter(id), e);
    EXPECT_EQ(e->x, 1540);
    EXPECT_EQ(e->delta, 1);
    EXPECT_FLOAT_EQ(gain_of(*e), 1.0f);
    place_view_centre(1000, 1000);
    step_game(game);
    EXPECT_EQ(gain_of(*e), 0.0f);
    EXPECT_TRUE(game.audio.is_playing(e->voice()));  // a silent loop still plays
}

TEST_F(PositionalSound, AFarSoundDoesNotStartUnlessAlways) {
    struct Case {
        double distance;
        bool always;
        bool starts;
    };
    // Starting and being heard have different limits. Gain reaches zero at 540 px, yet a sound at
    // 620 px still starts, silently, and one at 632 px does not, unless always is set.
    for (const Case c : {Case{620, false, true}, Case{632, false, false}, Case{640, false, false},
                         Case{640, true, true}, Case{2000, true, true}}) {
        // The check below asks by name, so a sndShot still ringing from the previous case would
        // count as started.
        game.audio.stop_all();
        InstanceId id = audio_play_sound_at_position(game, 1000, 1000 + c.distance, "sndShot",
                                                     false, 1.0, c.always);
        // A valid id comes back even when nothing started, so a caller has to look the emitter up
        // to know.
        EXPECT_NE(id, kNoone);
        objAudioEmitter* e = emitter(id);
        EXPECT_EQ(e != nullptr, c.starts) << c.distance << " px, always " << c.always;
        EXPECT_EQ(game.audio.is_playing("sndShot"), c.starts) << c.distance << " px";
        // Beyond 540 px a started sound is silent, never a negative gain.
        if (e) {
            EXPECT_EQ(gain_of(*e), 0.0f);
        }
    }
}

TEST_F(PositionalSound, AnAlwaysSoundComesInWhenTheCameraArrives) {
    InstanceId id = audio_play_sound_at_position(game, 1000, 1900, "sndLightning", true, 0.8, true);
    ASSERT_NE(emitter(id), nullptr);
    EXPECT_EQ(gain_of(*emitter(id)), 0.0f);
    place_view_centre(1000, 1700);  // 200 px away
    step_game(game);
    // The sound began 900 px away with a gain of 0. At 200 px the factor is (540 - 200) / 460
    // cubed, about 0.404, which times the volume of 0.8 gives about 0.323.
    const double f = std::pow(340.0 / 460.0, 3);
    EXPECT_NEAR(gain_of(*emitter(id)), 0.8 * f, 1e-6);
}

TEST_F(PositionalSound, PausesWithThePauseHolderAndResumesAfterIt) {
    InstanceId id =
        audio_play_sound_at_position(game, 1100, 1000, "sndLightning", true, 1.0, false);
    objAudioEmitter* e = emitter(id);
    ASSERT_NE(e, nullptr);
    step_game(game);
    ASSERT_FALSE(game.audio.is_paused(e->voice()));

    Instance* holder = create_pause_holder();
    ASSERT_NE(holder, nullptr);
    place_view_centre(1500, 1000);  // the camera moves while paused: no gain change
    // The gain here still belongs to the old distance of 100 px, about 0.875. It must hold through
    // the paused frames although the camera is now 400 px away.
    const float before = gain_of(*e);
    for (int f = 0; f < 3; ++f)
        step_game(game);
    EXPECT_TRUE(game.audio.is_paused(e->voice()));
    // A paused voice still counts as playing; that is what distinguishes it from a finished one,
    // whose emitter leaves.
    EXPECT_TRUE(game.audio.is_playing(e->voice()));
    EXPECT_EQ(gain_of(*e), before);
    ASSERT_EQ(emitter(id), e);  // a paused sound keeps its emitter

    game.world.destroy(holder);
    step_game(game);
    EXPECT_FALSE(game.audio.is_paused(e->voice()));
    // One step after the holder is gone the voice resumes and the gain catches up with the camera:
    // (140 / 460) cubed, about 0.028.
    EXPECT_NEAR(gain_of(*e), audio_distance_factor(400), 1e-6);
}

TEST_F(PositionalSound, AOneShotTakesItsEmitterWithItWhenItEnds) {
    InstanceId id = audio_play_sound_at_position(game, 1000, 1000, "sndJump", false, 1.0, false);
    ASSERT_NE(emitter(id), nullptr);
    int frames = 0;
    // The limit of 600 frames keeps a sound that never ends from hanging the test; the check after
    // the loop then fails instead.
    while (emitter(id) && frames < 600) {
        step_game(game);
        game.world.end_frame();
        ++frames;
    }
    EXPECT_EQ(emitter(id), nullptr);
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(game.audio.is_playing("sndJump"));
}

TEST_F(PositionalSound, RemovingTheEmitterStopsItsSound) {
    InstanceId id =
        audio_play_sound_at_position(game, 1000, 1000, "sndLightning", true, 1.0, false);
    ASSERT_NE(emitter(id), nullptr);
    // The voice id is copied first, since the emitter cannot be asked for it after being
    // destroyed. No step follows, so the sound must stop within destroy itself.
    const VoiceId v = emitter(id)->voice();
    game.world.destroy(emitter(id));  // as the lightning does when it goes
    EXPECT_FALSE(game.audio.is_playing(v));
}

TEST_F(PositionalSound, ALoopEndsWithItsRoomAOneShotPlaysOut) {
    InstanceId loop =
        audio_play_sound_at_position(game, 1000, 1000, "sndLightning", true, 1, false);
    InstanceId shot = audio_play_sound_at_position(game, 1000, 1000, "sndShot", false, 1, false);
    // Both voice ids are taken before the room changes, because the emitters belong to the room
    // being left.
    const VoiceId lv = emitter(loop)->voice();
    const VoiceId sv = emitter(shot)->voice();
    game.world.start_room_def(RoomDef{});
    EXPECT_FALSE(game.audio.is_playing(lv));
    EXPECT_TRUE(game.audio.is_playing(sv));
}

TEST_F(PositionalSound, AnUnknownSoundIsReportedAndItsEmitterLeaves) {
    InstanceId id =
        audio_play_sound_at_position(game, 1000, 1000, "sndNoSuchSound", false, 1, false);
    step_game(game);
    game.world.end_frame();
    EXPECT_EQ(emitter(id), nullptr);
    bool reported = false;
    // Only the sound's name is looked for, so the message may be reworded as long as it names the
    // sound.
    for (const std::string& line : game.debug_log)
        reported |= line.find("sndNoSuchSound") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(PositionalSound, TheListenerStandsAtTheViewsLeftAndTop) {
    game.world.view.x = 123;
    game.world.view.y = 456;
    const AudioListener l = audio_listener(game.world);
    EXPECT_EQ(l.x, 123);
    // The listener lies in the x-z plane: the view's top goes into z and y stays 0. It uses the
    // view's corner, whereas the emitters measure from the view's centre.
    EXPECT_EQ(l.y, 0);
    EXPECT_EQ(l.z, 456);
}

// [SECTION] Restarting a sound, the play hook

TEST_F(PositionalSound, UniquePlayNeverDoublesASound) {
    const int base = game.audio.mixer().active_voices();
    audio_play_sound(game, "sndShot");
    audio_play_sound(game, "sndShot");
    EXPECT_EQ(game.audio.mixer().active_voices(), base + 2);  // plain play piles up
    game.audio.stop_all();
    step_game(game);
    // Counted afresh after stop_all and a step, so the two piled-up voices are not part of the
    // baseline.
    const int quiet = game.audio.mixer().active_voices();
    for (int i = 0; i < 5; ++i) {
        audio_play_sound_unique(game, "sndShot", 0, false);
        step_game(game);
    }
    EXPECT_EQ(game.audio.mixer().active_voices(), quiet + 1);
    EXPECT_TRUE(game.audio.is_playing("sndShot"));
}

TEST_F(PositionalSound, ThePlayHookHearsEveryStartWithItsFrame) {
    std::vector<std::pair<std::string, uint64_t>> heard;
    // The hook refers to heard, a local. hook_off is declared after it and so destroyed first,
    // which removes the hook while heard still exists.
    struct HookOff {
        ~HookOff() { audio_set_play_hook({}); }
    } hook_off;
    audio_set_play_hook([&](const Game&, std::string_view name, uint64_t frame) {
        heard.emplace_back(std::string(name), frame);
    });
    step_game(game);
    step_game(game);
    // Two frames have run by now, so a hook that always reported frame 0 would be caught.
    const uint64_t now = game.frames_run();
    audio_play_sound(game, "sndJump");
    audio_play_sound_unique(game, "sndShot");
    audio_play_sound_at_position(game, 1000, 1000, "sndSwitch", false, 1, false);
    audio_play_sound_at_position(game, 1000, 5000, "sndSwitch", false, 1, false);  // not started
    audio_play_sound(game, "sndNoSuchSound");                                      // nothing
    audio_set_play_hook({});
    audio_play_sound(game, "sndJump");
    using P = std::pair<std::string, uint64_t>;
    // The comparison is exact, order included: the sound 4000 px away, the unknown name and the
    // jump played after the hook was cleared must all be absent.
    EXPECT_EQ(heard, (std::vector<P>{P{"sndJump", now}, P{"sndShot", now}, P{"sndSwitch", now}}));
}

// [SECTION] The music flag

TEST_F(PositionalSound, TheMusicSettingSetsTheGlobalAndTheMixerTogether) {
    audio_set_music_on(game, false);
    EXPECT_EQ(game.global.is_music_on, 0);
    EXPECT_FALSE(game.audio.mixer().music_on());
    audio_set_music_on(game, true);
    EXPECT_EQ(game.global.is_music_on, 1);
    EXPECT_TRUE(game.audio.mixer().music_on());
}

// Boot reads the configuration and the mixer takes the music setting from it.
TEST(MusicFlagAtBoot, FollowsTheSavedSetting) {
    for (int saved : {0, 1}) {
        HeadlessConfig cfg;
        cfg.save_dir = ::testing::TempDir() + "/zk_music_flag_" + std::to_string(saved);
        std::filesystem::remove_all(cfg.save_dir);
        std::filesystem::create_directories(cfg.save_dir);
        GameOptions opts;
        opts.seed = 2;
        opts.wait_for_sound_groups = true;
        {
            // The inner scope ends the writing game and its platform before the second pair opens
            // the same directory, so the setting can reach the second game only through the saved
            // configuration.
            HeadlessPlatform p(cfg);
            Game writer(p, opts);
            writer.global.is_music_on = saved;
            ASSERT_TRUE(writer.save_config());
        }
        HeadlessPlatform p(cfg);
        Game g(p, opts);
        g.audio.set_music_on(!saved);  // the opposite, so boot must set it
        g.start();
        // Boot takes several frames and the loop stops after 120 at most; the assertion below
        // tells a finished boot from a timeout.
        for (int f = 0; f < 120 && !g.booted(); ++f)
            step_game(g);
        ASSERT_TRUE(g.booted());
        EXPECT_EQ(g.global.is_music_on, saved);
        EXPECT_EQ(g.audio.mixer().music_on(), saved == 1) << "saved setting " << saved;
    }
}

}  // namespace
}  // namespace zk
