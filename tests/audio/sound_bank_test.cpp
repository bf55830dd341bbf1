// The sound bank and the facade: manifest, files, decoders, background
// groups and their notices, and what happens to names that do not exist.
#include "engine/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/wav.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A throw-away asset folder with a sounds/ and a music/ subfolder.
class BankFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("zk_bank_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "sounds");
        fs::create_directories(root_ / "music");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    std::string dir() const { return root_.string(); }

    static std::string blip(const char* note) {
        return std::string("part\n  wave square\n  freq ") + note +
               "\n  env 0.001 0.02 0.5 0.02\n  gate 0.03\n";
    }

    SoundBank bank_;
    std::vector<std::string> log_;
    fs::path root_;
};

TEST_F(BankFolder, GroupsLoadInTheOrderAskedAndEachSendsOneNotice) {
    write("sounds/bank.txt", "sndA 1\nsndB 1\nsndC 2\nsndD 3\n# a comment\n\nsndMusic 3 music\n");
    for (const char* n : {"sndA", "sndB", "sndC", "sndD"})
        write(std::string("sounds/") + n + ".sfx", blip("A4"));
    // The music track comes from the music folder through a plugged-in decoder.
    write("music/sndMusic.mus", "tone 0.25");
    std::atomic<int> decoded{0};
    bank_.register_decoder(
        ".mus", [&](std::string_view bytes, std::string& error) -> std::optional<PcmBuffer> {
            ++decoded;
            if (bytes.rfind("tone ", 0) != 0) {
                error = "not a tone";
                return std::nullopt;
            }
            PcmBuffer p;
            p.channels = 1;
            p.samples.assign(4410, std::stof(std::string(bytes.substr(5))));
            p.loop_start = 0;
            p.loop_end = 4410;
            return p;
        });
    ASSERT_TRUE(bank_.load_assets(dir()));
    EXPECT_EQ(bank_.count(), 5);
    EXPECT_TRUE(bank_.is_music(bank_.find("sndMusic")));
    EXPECT_FALSE(bank_.is_music(bank_.find("sndA")));

    bank_.load_group_async(3);
    bank_.load_group_async(1);
    bank_.load_group_async(3);  // already queued: still one notice
    bank_.wait_idle();
    std::vector<BankNotice> notices = bank_.poll_notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].group, 3);
    EXPECT_EQ(notices[0].loaded, 2);
    EXPECT_EQ(notices[1].group, 1);
    EXPECT_EQ(notices[1].loaded, 2);
    EXPECT_EQ(notices[1].failed, 0);
    EXPECT_TRUE(bank_.poll_notices().empty());

    EXPECT_TRUE(bank_.group_loaded(1) && bank_.group_loaded(3));
    EXPECT_FALSE(bank_.group_loaded(2));
    EXPECT_NE(bank_.loaded(bank_.find("sndA")), nullptr);
    EXPECT_EQ(bank_.loaded(bank_.find("sndC")), nullptr);  // group 2 was never asked for
    auto music = bank_.loaded(bank_.find("sndMusic"));
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->samples[0], 0.25f);
    EXPECT_EQ(decoded.load(), 1);

    // Asking again for a loaded group answers at once.
    bank_.load_group_async(1);
    notices = bank_.poll_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].group, 1);

    // "Everything else" loads only what was never asked for.
    bank_.load_all_groups_async();
    bank_.wait_idle();
    notices = bank_.poll_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].group, 2);
    EXPECT_NE(bank_.loaded(bank_.find("sndC")), nullptr);
}

TEST_F(BankFolder, ProblemsAreReportedOnceAndNeverCrash) {
    write("sounds/bank.txt",
          "sndGood 1\nsndNoFile 1\nsndBroken 1\nsndHalf 1\nnotASound 1\nsndBadGroup x\n"
          "sndGood 1\n");
    write("sounds/sndGood.sfx", blip("C5"));
    write("sounds/sndBroken.sfx", "wave kazoo\n");             // no part: nothing to play
    write("sounds/sndHalf.sfx", blip("C5") + "  wobble 3\n");  // one bad line, the rest plays
    bank_.set_log([&](std::string_view l) { log_.emplace_back(l); });
    ASSERT_TRUE(bank_.load_assets(dir()));
    bank_.load_group_async(1);
    bank_.wait_idle();
    auto notices = bank_.poll_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].loaded, 2);
    EXPECT_EQ(notices[0].failed, 2);

    auto contains = [&](const std::string& what) {
        int n = 0;
        for (const auto& l : log_)
            n += l.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(contains("bank.txt line 5"), 1);  // notASound
    EXPECT_EQ(contains("bank.txt line 6"), 1);  // sndBadGroup
    EXPECT_EQ(contains("bank.txt line 7: sndGood is listed again"), 1);
    EXPECT_EQ(contains("sndNoFile: no data file"), 1);
    EXPECT_EQ(contains("unknown keyword 'wave' before the first part"), 1);
    EXPECT_EQ(contains("unknown keyword 'wobble'"), 1);

    // Playing the failures and unknown names does nothing, and is said once.
    AudioSystem audio;
    audio.bank().set_log([&](std::string_view l) { log_.emplace_back(l); });
    audio.load_assets(dir());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(audio.play("sndNoFile"));
        EXPECT_FALSE(audio.play("sndBroken"));
        EXPECT_FALSE(audio.play("sndNowhere"));
        EXPECT_FALSE(audio.is_playing("sndNowhere"));
        audio.stop("sndNowhere");
    }
    EXPECT_TRUE(audio.play("sndHalf"));
    EXPECT_EQ(contains("unknown sound sndNowhere"), 1);
}

TEST_F(BankFolder, PlayingBeforeTheGroupLoadedLoadsThatSoundOnTheSpot) {
    write("sounds/bank.txt", "sndEarly 2\nsndOther 2\n");
    write("sounds/sndEarly.sfx", blip("E5"));
    write("sounds/sndOther.sfx", blip("E5"));
    AudioSystem audio;
    audio.bank().set_log([&](std::string_view l) { log_.emplace_back(l); });
    audio.load_assets(dir());
    VoiceId v = audio.play("sndEarly");
    EXPECT_TRUE(audio.is_playing(v));
    EXPECT_TRUE(audio.is_playing("sndEarly"));
    // Nobody asked for group 2: loading its sounds one by one as they play is
    // the plan (headless runs treat the music so), not worth a report.
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(audio.bank().loaded(audio.bank().find("sndOther")), nullptr);
}

TEST_F(BankFolder, WavFilesLoadAndSfxComesFirst) {
    write("sounds/bank.txt", "sndRendered 1\nsndBoth 1\n");
    PcmBuffer p;
    p.channels = 2;
    p.samples = {0.5f, -0.5f, 0.25f, -0.25f};
    auto bytes = wav_encode(p);
    write("sounds/sndRendered.wav", std::string(bytes.begin(), bytes.end()));
    write("sounds/sndBoth.wav", std::string(bytes.begin(), bytes.end()));
    write("sounds/sndBoth.sfx", blip("A5"));
    bank_.load_assets(dir());
    auto wav = bank_.get(bank_.find("sndRendered"));
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->frames(), 2);
    auto both = bank_.get(bank_.find("sndBoth"));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->channels, 1);  // the synthesised definition
}

TEST(AudioSystem, MusicSoundsFollowTheMusicFlagAndGameFramesMixExactly) {
    AudioSystem audio;
    PcmBuffer tone;
    tone.channels = 1;
    tone.samples.assign(44100, 0.2f);
    audio.bank().add_sound_data("sndTrack", 4, tone, true);
    audio.bank().add_sound_data("sndBlip", 2, tone);
    audio.set_music_on(false);
    audio.play("sndTrack", 100, true);
    audio.play("sndBlip");
    std::vector<float> out;
    int total = 0;
    for (int f = 0; f < 60; ++f)
        total += audio.mix_game_frame(out);
    EXPECT_EQ(total, 44100);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);  // the effect only
    EXPECT_TRUE(audio.is_playing("sndTrack"));

    // A restarted sound keeps one voice, however often it is restarted.
    VoiceId first = audio.play_unique("sndBlip");
    for (int i = 0; i < 5; ++i)
        audio.play_unique("sndBlip");
    EXPECT_FALSE(audio.is_playing(first));
    EXPECT_EQ(audio.mixer().active_voices(), 2);  // the track and one blip
}

TEST(AudioSystem, CaptureCoversTheSessionAndRendersLoopsAsCycles) {
    AudioSystem audio;
    PcmBuffer loop;
    loop.channels = 1;
    loop.samples.assign(1000, 0.1f);
    loop.loop_start = 200;
    loop.loop_end = 600;
    audio.bank().add_sound_data("sndHum", 2, loop);
    audio.start_capture();
    audio.play("sndHum", 0, true);
    std::vector<float> out;
    for (int f = 0; f < 3; ++f)
        audio.mix_game_frame(out);
    auto cap = audio.take_capture();
    EXPECT_EQ(cap.size(), 3u * 735u * 2u);

    // A loop renders its intro and three cycles; a one-shot its length.
    auto rendered = render_sound(audio.bank(), "sndHum");
    EXPECT_EQ(rendered.size(), size_t(200 + 3 * 400) * 2);
    EXPECT_TRUE(render_sound(audio.bank(), "sndNothing").empty());
    auto capped = render_sound(audio.bank(), "sndHum", 0.01);
    EXPECT_EQ(capped.size(), 441u * 2u);

    // Both reach the disk as 16-bit stereo WAV files that read back whole.
    const fs::path dir = fs::temp_directory_path();
    const std::string rendered_path = (dir / "zk_render_hum.wav").string();
    const std::string session_path = (dir / "zk_session.wav").string();
    std::string error;
    ASSERT_TRUE(render_sound_to_wav(audio.bank(), "sndHum", rendered_path, 120, &error)) << error;
    EXPECT_FALSE(render_sound_to_wav(audio.bank(), "sndNothing", rendered_path + "x", 120, &error));
    EXPECT_NE(error.find("sndNothing"), std::string::npos);
    audio.start_capture();
    for (int f = 0; f < 2; ++f)
        audio.mix_game_frame(out);
    ASSERT_TRUE(audio.write_capture(session_path, error)) << error;
    for (const auto& [path, frames] :
         {std::pair{rendered_path, int64_t(1400)}, std::pair{session_path, int64_t(1470)}}) {
        std::ifstream f(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto back = wav_decode(bytes, error);
        ASSERT_TRUE(back) << path << ": " << error;
        EXPECT_EQ(back->channels, 2);
        EXPECT_EQ(back->frames(), frames) << path;
        // Frame 50 after the limiter's look-ahead, which both share with play.
        const size_t at = size_t(2 * (50 + audio.mixer().latency_frames()));
        EXPECT_NEAR(back->samples[at], 0.1f, 1e-3f);
        fs::remove(path);
    }
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Music is rendered when wanted and only a few tracks stay in memory: the
// least recently played one that nothing is playing goes first.
TEST(MusicMemory, OnlyAFewTracksStayResidentAndPlayingOnesAreKept) {
    std::string dir = testing::TempDir() + "/zk-music-memory";
    std::filesystem::create_directories(dir);
    SoundBank bank;
    bank.add_search_dir(dir);
    int decoded = 0;
    bank.register_decoder(".fake", [&](std::string_view, std::string&) {
        ++decoded;
        PcmBuffer pcm;
        pcm.samples.assign(2 * 441, 0.25f);
        return std::optional<PcmBuffer>(std::move(pcm));
    });
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) {
        std::string name = "sndTrack" + std::to_string(i);
        std::ofstream(dir + "/" + name + ".fake") << "score";
        ids.push_back(bank.add_sound(name, 4, true));
    }
    auto playing = bank.get(ids[0]);  // a voice keeps its buffer
    for (int i = 1; i < 6; ++i) {
        ASSERT_NE(bank.get(ids[i]), nullptr);
        EXPECT_LE(bank.resident_music(), SoundBank::kResidentMusic + 1);
    }
    EXPECT_NE(bank.loaded(ids[0]), nullptr);  // still playing, still here
    EXPECT_EQ(bank.loaded(ids[1]), nullptr);  // least recently played, let go
    EXPECT_NE(bank.loaded(ids[5]), nullptr);
    // Asked for again, a track that was let go is made again.
    EXPECT_NE(bank.get(ids[1]), nullptr);
    EXPECT_EQ(decoded, 7);
    // Playing a track counts as using it: the one played longest ago goes.
    bank.mark_used(ids[5]);
    ASSERT_NE(bank.get(ids[3]), nullptr);
    EXPECT_NE(bank.loaded(ids[5]), nullptr);
    EXPECT_EQ(bank.loaded(ids[1]), nullptr);
    // A prefetch loads on the loader thread.
    bank.prefetch(ids[2]);
    bank.wait_idle();
    EXPECT_NE(bank.loaded(ids[2]), nullptr);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(MusicMemory, DeferredMusicCountsAsPlayingAndStartsOnceReady) {
    std::string dir = testing::TempDir() + "/zk-music-defer";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/sndSlow.fake") << "score";
    AudioSystem audio;
    audio.bank().add_search_dir(dir);
    audio.bank().register_decoder(".fake", [](std::string_view, std::string&) {
        PcmBuffer pcm;
        pcm.samples.assign(2 * 44100, 0.25f);
        return std::optional<PcmBuffer>(std::move(pcm));
    });
    int id = audio.bank().add_sound("sndSlow", 4, true);
    audio.set_defer_music(true);
    EXPECT_FALSE(audio.play(id, 100, true));  // no voice yet: it is loading
    EXPECT_TRUE(audio.is_sound_playing(id));
    audio.bank().wait_idle();
    std::vector<float> out;
    audio.mix_game_frame(out);
    EXPECT_TRUE(audio.mixer().is_sound_playing(id));
    audio.stop_sound(id);
    EXPECT_FALSE(audio.is_sound_playing(id));
}

}  // namespace
}  // namespace zk
