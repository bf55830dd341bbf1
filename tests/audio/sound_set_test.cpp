// The game's own sounds: every effect the game plays exists, renders clean,
// sits at the set's loudness and (for the loops) loops without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sfx.h"

namespace zk {
namespace {

// Every effect the game's code plays, by the name it plays it under.
const std::vector<std::string> kEffects = {"sndArrowShot",
                                           "sndBeam",
                                           "sndBlast",
                                           "sndBlockDestroy",
                                           "sndBoss1FAtk2",
                                           "sndBoss2FAtk1",
                                           "sndBoss2FAtk2",
                                           "sndBoss2FAtk3",
                                           "sndBoss2FAtk4",
                                           "sndBoss2FAtk6",
                                           "sndBoss4FAtk1",
                                           "sndBossDead",
                                           "sndBossboom",
                                           "sndBottomSpike",
                                           "sndBottomStop",
                                           "sndBulletFloat",
                                           "sndBurst",
                                           "sndCharge",
                                           "sndChargeShot",
                                           "sndClear",
                                           "sndConfirm",
                                           "sndDead",
                                           "sndDelete",
                                           "sndDeleting",
                                           "sndDiscard",
                                           "sndDoorClose",
                                           "sndDoorOpen",
                                           "sndDragonBlast",
                                           "sndDragonBlastCharge",
                                           "sndEarthquake",
                                           "sndEndingTower",
                                           "sndExplode",
                                           "sndFlood",
                                           "sndFloodDrain",
                                           "sndGauge",
                                           "sndHeavyShot",
                                           "sndHurt",
                                           "sndJump",
                                           "sndLastBossAppear",
                                           "sndLightning",
                                           "sndLogo",
                                           "sndNavigate",
                                           "sndNextRoom",
                                           "sndOrb",
                                           "sndOrbShot",
                                           "sndPlHit",
                                           "sndRapidShot",
                                           "sndRoar",
                                           "sndSelfHeal",
                                           "sndShot",
                                           "sndSpinShot",
                                           "sndSplitBulletCreate",
                                           "sndSpring",
                                           "sndSwitch",
                                           "sndSwitch2",
                                           "sndSwitchReturn",
                                           "sndTextBeep",
                                           "sndTick",
                                           "sndVolley",
                                           "sndWaterIn",
                                           "sndWideShot"};
// These 19 names and the 61 in kEffects have to be disjoint and free of repeats, because the
// manifest test adds the two sizes and expects exactly that many sounds, 80 in all. A sound added
// to the manifest needs its name in one of the two lists.
const std::vector<std::string> kMusic = {
    "sndMenu",       "sndCutscene",   "sndBG9",    "sndBossClear", "sndBossMusicA",
    "sndBossMusicB", "sndBossMusicC", "sndMusicA", "sndMusicB",    "sndMusicC",
    "sndMusicD",     "sndMusicE",     "sndMusicF", "sndMusicG",    "sndMusicH",
    "sndMusicI",     "sndMusicJ",     "sndMusicK", "sndMusicL"};
// Played looped by the game; everything else is a one-shot.
const std::set<std::string> kLoops = {"sndLightning", "sndBottomSpike", "sndTick"};
// Effects the game plays only with the music on: music voices, so the music
// setting mutes them and no effect cuts them short.
const std::set<std::string> kJingles = {"sndClear"};
// Front-end sounds needed before the first room is left.
const std::set<std::string> kBoot = {"sndLogo", "sndNavigate", "sndConfirm", "sndDiscard"};

const std::string kAssets = std::string(ZK_SOURCE_DIR) + "/assets";

// Rendering every effect is done once for the whole suite, and the tests then only read the shared
// bank and log. A test that changed either would affect the ones that run after it.
class GameSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bank_ = new SoundBank;
        // The lambda captures nothing and reads the static log_ at each call, so it can be
        // installed while log_ is still null. The vector must exist before the bank first reports
        // something, hence its creation ahead of load_assets.
        bank_->set_log([](std::string_view l) { log_->emplace_back(l); });
        log_ = new std::vector<std::string>;
        ASSERT_TRUE(bank_->load_assets(kAssets));
        // The tests below fetch buffers with loaded(), which gives null for a sound that has not
        // been loaded yet, so each effect is requested here first. Music is left out, since no
        // test here looks at its samples.
        for (const auto& name : kEffects)
            bank_->get(bank_->find(name));
        // Flushed after the last get, so that messages from loading the effects are in log_ before
        // a test reads it.
        bank_->flush_log();
    }
    static void TearDownTestSuite() {
        // The bank goes first because its log callback writes through log_.
        delete bank_;
        delete log_;
    }
    static SoundBank* bank_;
    static std::vector<std::string>* log_;
};
SoundBank* GameSounds::bank_ = nullptr;
std::vector<std::string>* GameSounds::log_ = nullptr;

TEST_F(GameSounds, TheManifestNamesEverySoundOnceWithItsKind) {
    // Checking the total as well as each name catches a manifest entry that neither list knows
    // about, which the loops below would not notice.
    EXPECT_EQ(bank_->count(), int(kEffects.size() + kMusic.size()));
    for (const auto& n : kEffects) {
        int id = bank_->find(n);
        ASSERT_GE(id, 0) << n;
        // Among the effects only sndClear, the one entry of kJingles, may be flagged as music; for
        // the others the flag must be false.
        EXPECT_EQ(bank_->is_music(id), kJingles.count(n) > 0) << n;
        EXPECT_GE(bank_->group(id), 1) << n;
    }
    for (const auto& n : kBoot)
        EXPECT_EQ(bank_->group(bank_->find(n)), 1) << n;
    for (const auto& n : kMusic) {
        int id = bank_->find(n);
        ASSERT_GE(id, 0) << n;
        EXPECT_TRUE(bank_->is_music(id)) << n;
        EXPECT_NE(bank_->group(id), 1) << n << ": music would hold up the boot";
    }
    // No definition lies around unused.
    for (const auto& f : std::filesystem::directory_iterator(kAssets + "/sounds")) {
        // Files with another extension are passed over. The file name without its extension must
        // be a sound name, so sndJump.sfx needs a manifest entry sndJump.
        if (f.path().extension() == ".sfx") {
            EXPECT_GE(bank_->find(f.path().stem().string()), 0) << f.path();
        }
    }
}

TEST_F(GameSounds, EveryEffectDefinitionReadsWithoutAComplaint) {
    for (const auto& line : *log_) {
        // The colon is part of the search so that one name does not match inside a longer one:
        // "sndSwitch:" is not found in a line about "sndSwitch2:". Lines that mention neither an
        // effect in this form nor a .sfx file are let through.
        for (const auto& n : kEffects)
            EXPECT_EQ(line.find(n + ":"), std::string::npos) << line;
        EXPECT_EQ(line.find(".sfx"), std::string::npos) << line;
    }
}

TEST_F(GameSounds, EveryEffectIsAudibleUnclippedAndOfASensibleLength) {
    for (const auto& n : kEffects) {
        SCOPED_TRACE(n);
        auto pcm = bank_->loaded(bank_->find(n));
        ASSERT_NE(pcm, nullptr);
        const double seconds = double(pcm->frames()) / pcm->sample_rate;
        float peak = 0;
        double sum = 0;
        for (float x : pcm->samples)
            peak = std::max(peak, std::fabs(x)), sum += x;
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 0.9f);  // headroom under full scale
        // The mean is taken over the samples of all channels. A waveform centred on zero averages
        // out near 0, while a constant shift would use up headroom and click at the start and end.
        EXPECT_LT(std::fabs(sum / double(pcm->samples.size())), 0.005) << "DC offset";
        // A negative loop_end marks a one-shot. The flag must agree with kLoops in both
        // directions, so a one-shot with loop points fails just as a loop without them does.
        const bool loops = pcm->loop_end >= 0;
        EXPECT_EQ(loops, kLoops.count(n) > 0);
        // Loops skip the remaining checks, since they repeat instead of ending and need neither a
        // bounded length nor a silent tail.
        if (loops) continue;
        EXPECT_GE(seconds, 0.015);
        EXPECT_LE(seconds, 6.0);
        // Ends in silence: nothing is cut off mid-sound.
        const size_t tail = std::min<size_t>(pcm->samples.size(), 20);
        // The tail is at most 20 samples and never more than the buffer holds, so the unsigned
        // subtraction cannot wrap on a very short sound.
        for (size_t i = pcm->samples.size() - tail; i < pcm->samples.size(); ++i)
            EXPECT_LT(std::fabs(pcm->samples[i]), 0.02f);
    }
}

TEST_F(GameSounds, EffectsAreLoudnessMatched) {
    // Each is at the target times its own relative level (from -9 dB for the
    // tiniest blips to +2 dB for the tower's fall), unless its peak held it
    // back; nothing is louder than the loudest allowed level.
    for (const auto& n : kEffects) {
        SCOPED_TRACE(n);
        auto pcm = bank_->loaded(bank_->find(n));
        ASSERT_NE(pcm, nullptr);
        // A loop is measured between its loop points only, the stretch that is heard over and
        // over; a one-shot is measured whole.
        const float loud = pcm->loop_end >= 0 ? sfx_loudness(*pcm, pcm->loop_start, pcm->loop_end)
                                              : sfx_loudness(*pcm);
        // As plain factors, -9 dB is about 0.355 and +2 dB about 1.259, so the limits 0.3 and 1.3
        // sit just outside the range of relative levels. A new effect with a level beyond that
        // range needs these limits moved too.
        EXPECT_GT(loud, kSfxTargetRms * 0.3f);
        EXPECT_LT(loud, kSfxTargetRms * 1.3f);
    }
}

TEST_F(GameSounds, LoopsAreSeamlessThroughTheMixer) {
    for (const auto& n : kLoops) {
        SCOPED_TRACE(n);
        auto pcm = bank_->loaded(bank_->find(n));
        ASSERT_NE(pcm, nullptr);
        // At 44100 Hz this is 1764 samples. It also guarantees that loop_end lies beyond
        // loop_start, which the indexing below relies on.
        ASSERT_GE(pcm->loop_end - pcm->loop_start, int64_t(0.04 * kSampleRate));
        // The step across the seam is no larger than the steps elsewhere.
        const auto& s = pcm->samples;
        // Despite its name this holds the largest step between neighbouring samples in the whole
        // buffer, not an average, so the seam may be as steep as the steepest place in the sound
        // but no steeper.
        float typical = 0;
        for (size_t i = 1; i < s.size(); ++i)
            typical = std::max(typical, std::fabs(s[i] - s[i - 1]));
        // loop_end is exclusive: the last sample played is loop_end - 1 and the next one heard is
        // loop_start, so these two form the seam.
        float seam = std::fabs(s[size_t(pcm->loop_start)] - s[size_t(pcm->loop_end - 1)]);
        EXPECT_LE(seam, typical);
        // And it keeps going: several cycles later it still plays.
        Mixer m;
        PlayParams p;
        p.loop = true;
        VoiceId v = m.play(pcm, p);
        // The mixer writes interleaved stereo, two floats per frame. Four times the sound's length
        // in frames therefore needs eight floats for each of its frames.
        std::vector<float> out(size_t(pcm->frames()) * 8);
        m.mix(out.data(), int(pcm->frames()) * 4);
        // After four full lengths a voice that did not loop would have run out.
        EXPECT_TRUE(m.is_playing(v));
    }
}

TEST(GameSoundsBoot, GroupOneLoadsInTheBackgroundAndSaysSo) {
    // A fresh AudioSystem has its own bank, so the effects already loaded for the GameSounds suite
    // cannot make this test pass.
    AudioSystem audio;
    ASSERT_TRUE(audio.load_assets(kAssets));
    audio.load_group_async(1);
    // Loading runs in the background, so the notice is polled only after the bank has gone idle;
    // polling earlier could find none yet.
    audio.bank().wait_idle();
    auto notices = audio.poll_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].group, 1);
    EXPECT_EQ(notices[0].failed, 0);
    // Comparing with the bank's own list for the group keeps this valid when sounds are added to
    // group 1.
    EXPECT_EQ(notices[0].loaded, int(audio.bank().sounds_in_group(1).size()));
    // Only the front end's sounds: play itself is loaded afterwards.
    EXPECT_EQ(audio.bank().loaded(audio.bank().find("sndJump")), nullptr);
    EXPECT_TRUE(audio.play("sndConfirm"));
}

}  // namespace
}  // namespace zk
