// End to end: the hero plays through a 1F room on a route the room validator
// found, while the mixer's output is captured as zarkenly-sim --audio does.
// Every jump and core strike the game played must be heard in the capture at
// the frame it was played in: the sound's own waveform, found by correlation,
// starting where that frame's block of samples starts. The tool's own capture
// of the same run must be the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "engine/audio/wav.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"

namespace zk {
namespace {

constexpr const char* kRoom = "rm1FStage01";
constexpr uint64_t kSeed = 11;
constexpr int kFramesInRoom = 600;     // ten seconds
constexpr int kSamplesPerFrame = 735;  // 44100 Hz / 60

struct Played {
    std::string name;
    uint64_t frame;
};

std::vector<float> mono_of(const std::vector<float>& stereo) {
    std::vector<float> m(stereo.size() / 2);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    return m;
}

std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Normalised correlation of `tmpl` with `signal` starting at `at`.
double correlation_at(const std::vector<float>& signal, const std::vector<float>& tmpl,
                      int64_t at) {
    if (at < 0 || at + int64_t(tmpl.size()) > int64_t(signal.size())) return 0;
    double st = 0, ss = 0, tt = 0;
    for (size_t i = 0; i < tmpl.size(); ++i) {
        const double s = signal[size_t(at) + i], t = tmpl[i];
        st += s * t;
        ss += s * s;
        tt += t * t;
    }
    return ss > 0 && tt > 0 ? st / std::sqrt(ss * tt) : 0;
}

struct Onset {
    int64_t sample = -1;
    double correlation = 0;
};

// Where, within `reach` samples of `expected`, the capture looks most like
// the start of the sound.
Onset best_onset(const std::vector<float>& signal, const std::vector<float>& tmpl, int64_t expected,
                 int64_t reach) {
    Onset best;
    for (int64_t at = expected - reach; at <= expected + reach; ++at) {
        const double c = correlation_at(signal, tmpl, at);
        if (c > best.correlation) best = {at, c};
    }
    return best;
}

class CaptureTest : public ::testing::Test {
  protected:
    // The route, as the validator gives it: frames from the room's first.
    static std::string route_script() {
        HeadlessPlatform p(HeadlessConfig{});
        GameOptions o;
        o.seed = kSeed;
        Game g(p, o);
        std::string err;
        EXPECT_TRUE(validator_boot(g, err)) << err;
        const int room = g.room_index(kRoom);
        EXPECT_GE(room, 0) << kRoom << " is not in the room order";
        if (room < 0) return "";
        ValidationResult r = validate_room(g, room);
        EXPECT_TRUE(r.ok) << r.reason;
        return r.script;
    }

    // The template of a sound: its first 40 ms as the mixer renders it alone.
    static std::vector<float> opening_of(Game& g, const char* name) {
        std::vector<float> m = mono_of(render_sound(g.audio.bank(), name, 1.0));
        m.resize(std::min<size_t>(m.size(), 1764));
        return m;
    }
};

TEST_F(CaptureTest, JumpsAndCoreStrikesSoundAtTheFramesTheyWerePlayed) {
    const std::string route = route_script();
    ASSERT_FALSE(route.empty());
    InputScript relative;
    std::string err;
    ASSERT_TRUE(relative.parse(route, err)) << err;

    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "zk_capture_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // The run, frame by frame as zarkenly-sim drives it.
    HeadlessConfig cfg;
    cfg.seed = kSeed;
    HeadlessPlatform platform(cfg);
    GameOptions opts;
    opts.seed = kSeed;
    Game game(platform, opts);
    SimSession session(game);
    ASSERT_TRUE(session.set_room_after_boot(kRoom, err)) << err;
    ASSERT_TRUE(session.capture_audio(err)) << err;
    std::vector<Played> played;
    // Taken off again however the test ends, since it refers to this frame.
    struct HookOff {
        ~HookOff() { audio_set_play_hook({}); }
    } hook_off;
    audio_set_play_hook([&](const Game& g, std::string_view name, uint64_t frame) {
        if (&g == &game) played.push_back({std::string(name), frame});
    });
    game.start();
    const int room = game.room_index(kRoom);
    int64_t room_start = -1;
    std::string absolute;  // the route in the run's own frames, for the tool
    for (uint64_t f = 0; room_start < 0 || int64_t(f) < room_start + kFramesInRoom; ++f) {
        session.before_frame();
        if (room_start < 0 && game.world.room() == room) {
            room_start = int64_t(f);
            for (InputEvent e : relative.events()) {
                e.frame += uint64_t(room_start);
                platform.script().add(e);
            }
            std::istringstream lines(route);
            for (std::string line; std::getline(lines, line);) {
                const size_t sp = line.find(' ');
                absolute += std::to_string(std::stoll(line.substr(0, sp)) + room_start) +
                            line.substr(sp) + "\n";
            }
        }
        step_game(game);
        ASSERT_LT(f, 60u * 30) << "boot never reached " << kRoom;
    }
    audio_set_play_hook({});
    // A few frames more, unheard by the hook, so that a sound started in the
    // run's last frame still has its whole opening in the capture.
    for (int i = 0; i < 3; ++i)
        step_game(game);
    const uint64_t total_frames = game.frames_run();
    const std::string wav_path = (dir / "run.wav").string();
    ASSERT_TRUE(session.write_audio(wav_path, err)) << err;

    std::optional<PcmBuffer> wav = wav_decode(read_bytes(wav_path), err);
    ASSERT_TRUE(wav) << err;
    ASSERT_EQ(wav->channels, 2);
    ASSERT_EQ(wav->frames(), int64_t(total_frames) * kSamplesPerFrame);
    const std::vector<float> capture = mono_of(wav->samples);

    int jumps = 0, strikes = 0;
    for (const Played& p : played) {
        jumps += p.name == "sndJump";
        strikes += p.name == "sndSwitch";
    }
    ASSERT_GE(jumps, 3) << "the hero should land and jump several times in ten seconds";
    ASSERT_GE(strikes, 1) << "the route strikes the room's cores";

    const std::vector<float> jump = opening_of(game, "sndJump");
    const std::vector<float> strike = opening_of(game, "sndSwitch");
    ASSERT_FALSE(jump.empty());
    ASSERT_FALSE(strike.empty());
    auto near_other_play = [&](const Played& p, const char* name) {
        for (const Played& q : played)
            if (q.name == name && std::llabs(int64_t(q.frame) - int64_t(p.frame)) < 4) return true;
        return false;
    };
    for (const Played& p : played) {
        const bool is_jump = p.name == "sndJump";
        if (!is_jump && p.name != "sndSwitch") continue;
        // A sound started during frame n is mixed from the first sample of
        // frame n's block.
        const int64_t expected = int64_t(p.frame) * kSamplesPerFrame;
        // The template ends where the next jump or strike begins, and the
        // search stays short of it, so a sound played again a frame later
        // (the hero lands twice in a row) is not taken for this one.
        uint64_t next = UINT64_MAX;
        for (const Played& q : played)
            if ((q.name == "sndJump" || q.name == "sndSwitch") && q.frame > p.frame)
                next = std::min(next, q.frame);
        std::vector<float> tmpl = is_jump ? jump : strike;
        if (next != UINT64_MAX)
            tmpl.resize(std::min<size_t>(tmpl.size(), (next - p.frame) * kSamplesPerFrame));
        const int64_t reach = std::min<int64_t>(3 * kSamplesPerFrame, int64_t(tmpl.size()) / 2);
        const Onset o = best_onset(capture, tmpl, expected, reach);
        EXPECT_GT(o.correlation, 0.4) << p.name << " at frame " << p.frame;
        EXPECT_LE(std::llabs(o.sample - expected), 16)
            << p.name << " at frame " << p.frame << " heard at sample " << o.sample;
        // The other sound is not what is heard there (unless it was played
        // then too): the check tells the two apart.
        const char* other = is_jump ? "sndSwitch" : "sndJump";
        if (!near_other_play(p, other)) {
            EXPECT_LT(correlation_at(capture, is_jump ? strike : jump, expected), 0.3)
                << other << " heard where only " << p.name << " was played, frame " << p.frame;
        }
    }

    // zarkenly-sim --audio makes the same capture of the same run.
    const std::string script_path = (dir / "route.txt").string();
    std::ofstream(script_path) << absolute;
    const std::string tool_wav = (dir / "tool.wav").string();
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/zarkenly-sim --seed " +
                            std::to_string(kSeed) + " --room " + kRoom + " --input " + script_path +
                            " --frames " + std::to_string(total_frames) + " --audio " + tool_wav +
                            " --save-dir " + dir.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_TRUE(read_bytes(tool_wav) == read_bytes(wav_path)) << "the tool's capture differs";
}

}  // namespace
}  // namespace zk
