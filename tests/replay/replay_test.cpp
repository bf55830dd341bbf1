// Replays: the file format, recording a run in play and playing it back, the
// sim's refusals, and the determinism guard over the recorded runs in
// tests/replay/runs/ (rerecorded by tools/replay/rerecord.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/replay/playback.h"
#include "core/replay/recorder.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// [SECTION] helpers
InputFrame busy_frame(int n) {
    // Value-initialised, so whatever isn't set below is released or zero. The frames differ with
    // n: busy_frame(0) holds Left and F9, while busy_frame(7) holds neither key, has the right
    // button down, mouse_x at 3.5 and suspended set.
    InputFrame f{};
    f.keys[size_t(Key::Left)] = n % 3 == 0;
    f.keys[size_t(Key::F9)] = n % 5 == 0;
    f.mouse_x = float(n) * 0.5f;
    f.mouse_y = -3.25f;
    f.mouse_right = n % 2;
    f.pads[1].connected = true;
    f.pads[1].buttons[size_t(PadButton::RT)] = true;
    f.pads[1].axes[size_t(PadAxis::LeftX)] = -0.75f;
    // Pad 3 has an axis value while its connected flag stays false, so the format has to carry the
    // axes of an unconnected pad too.
    f.pads[3].axes[size_t(PadAxis::TriggerRight)] = 1.0f;
    f.touches[4].down = true;
    f.touches[4].x = 100;
    f.touches[2].y = -0.0f;  // a point lifted where it was
    f.suspended = n == 7;
    return f;
}

// Compares the encoded bytes first, then some fields directly. The encoding alone could not show a
// field the encoder drops, since both sides would drop it alike; the pad axes, keys, mouse buttons
// and suspended flag are therefore checked from the frames themselves.
bool same_input(const InputFrame& a, const InputFrame& b) {
    std::vector<uint8_t> x, y;
    replay_encode_input(a, x);
    replay_encode_input(b, y);
    if (x != y) return false;
    // The axes are compared bit for bit, so 0.0 and -0.0 count as different, which == would not
    // notice.
    for (int p = 0; p < kMaxPads; ++p)
        for (int i = 0; i < kPadAxisCount; ++i)
            if (std::memcmp(&a.pads[size_t(p)].axes[size_t(i)], &b.pads[size_t(p)].axes[size_t(i)],
                            4) != 0)
                return false;
    return a.keys == b.keys && a.mouse_left == b.mouse_left && a.mouse_right == b.mouse_right &&
           a.suspended == b.suspended;
}

// A made-up replay of 100 frames that no game played: 40 idle ones, then busy_frame(4) to
// busy_frame(9) for ten frames each. The checkpoint hashes are arbitrary, so it suits the format
// tests but not playback. Its checkpoints rise in frame order and end at 99, the last valid frame.
Replay small_replay() {
    Replay r;
    r.header.game_version = std::string(kGameVersion);
    r.header.seed = 5;
    r.header.floor_id = 101;
    r.header.system_language = "ko";
    r.header.display_width = 1280;
    r.header.display_height = 720;
    r.header.profile = {1, 2, 3};
    r.header.end_reason = "clear";
    ReplayInputStream s;
    for (int i = 0; i < 100; ++i)
        s.append(i < 40 ? InputFrame{} : busy_frame(i / 10));
    // Both come from the same stream, so the count agrees with the records. The parser refuses a
    // replay where they differ.
    r.frame_count = s.frames();
    r.inputs = s.bytes();
    r.checkpoints = {{0, 11}, {30, 22}, {60, 33}, {99, 44}};
    return r;
}

// A game on the headless platform a replay names.
struct ReplayGame {
    // Members are built in declaration order, so platform must stay declared above game, whose
    // constructor takes it.
    explicit ReplayGame(const ReplayHeader& h) : platform(config(h)), game(platform, options(h)) {}
    static HeadlessConfig config(const ReplayHeader& h) {
        const ReplayPlatformSettings s = replay_platform_settings(h);
        HeadlessConfig c;
        c.runtime_type = s.runtime_type;
        c.system_language = s.system_language;
        c.seed = s.seed;
        c.display_width = s.display_width;
        c.display_height = s.display_height;
        return c;
    }
    static GameOptions options(const ReplayHeader& h) {
        GameOptions o;
        // The same settings seed the platform and the game; the recording side likewise gives one
        // seed to both.
        o.seed = replay_platform_settings(h).seed;
        o.wait_for_sound_groups = true;
        return o;
    }
    HeadlessPlatform platform;
    Game game;
};

// When a checkpoint fails, its hash is still the last entry in hashes, and state is filled in. On
// other endings state stays null.
struct Played {
    bool ok = false;
    std::string error;
    uint32_t frames = 0;           // run frames played
    nlohmann::json state;          // the state when playback stopped
    std::vector<uint64_t> hashes;  // at every checkpoint reached
};

// Plays a replay in a fresh game and stops at the first frame that after_frame refuses. A playback
// that ends by itself counts as good only if it ran as many frames as the replay names.
Played play_back(const Replay& r) {
    Played out;
    ReplayGame rg(r.header);
    Game& g = rg.game;
    ReplayPlayback pb(g, r);
    g.start();
    std::string err;
    while (pb.before_frame(err)) {
        // The platform's own input is ignored and the recorded frame is handed to the game in its
        // place.
        g.platform.step([&](const InputFrame&) { return g.frame(pb.input()); });
        const bool ok = pb.after_frame(err);
        // Taken before ok is looked at, so the hash of a failing checkpoint is kept as well.
        if (pb.at_checkpoint()) out.hashes.push_back(replay_state_hash(g));
        if (!ok) {
            out.error = err;
            // The failing frame is already counted here. Frames count from 0, so a failure at
            // frame 30 gives 31, and callers subtract one to get the frame back.
            out.frames = pb.run_frames();
            replay_state_dump(g, out.state);
            return out;
        }
    }
    out.frames = pb.run_frames();
    out.ok = out.frames == r.frame_count;
    if (!out.ok) out.error = "playback ended early";
    return out;
}

// Records a run of floor 101 steered by a script, with seed `seed`.
std::vector<uint8_t> record_floor_run(uint64_t seed, int frames, const std::string& script,
                                      const std::string& save_dir = {}) {
    // Plays a scripted run in-process and returns the finished replay as file bytes. The floor and
    // the script have to be set before start, and the session gets its turn before every step.
    // With no save_dir given the platform keeps an empty one.
    HeadlessConfig cfg;
    cfg.seed = seed;
    cfg.save_dir = save_dir;
    HeadlessPlatform platform(cfg);
    GameOptions o;
    o.seed = seed;
    Game game(platform, o);
    SimSession session(game);
    std::string err;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so don't
    // compile in a function that returns one.
    EXPECT_TRUE(session.set_floor_after_boot(101, err)) << err;
    EXPECT_TRUE(platform.script().parse(script, err)) << err;
    game.start();
    for (int f = 0; f < frames; ++f) {
        session.before_frame();
        step_game(game);
    }
    EXPECT_TRUE(game.replay_recorder && game.replay_recorder->recording());
    game.replay_recorder->finish(game, "quit");
    return game.replay_recorder->last_run();
}

// Each line is a frame, an input and down or up: right is held from frame 20 to 60, left from 61
// to 130, z for a single frame at 140. The pad and touch lines put more than keys into the
// recording. Shorter runs only get through the early part.
const char* kSteering =
    "20 right down\n60 right up\n61 left down\n130 left up\n140 z down\n141 z up\n"
    "150 pad:lsright down\n200 pad:lsright up\n220 touch:0:900:500 down\n230 touch:0:900:500 "
    "up\n";

// The process id keeps test processes running side by side apart. The folder is emptied first, so
// asking twice for the same name in one process wipes what the first call's user put there.
fs::path temp_dir(const std::string& what) {
    const fs::path d =
        fs::temp_directory_path() / ("zk-replay-" + what + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The stream closes on return, so a sim started right after reads the complete file.
void write_bytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A file that can't be opened gives an empty vector, not an error. Callers notice because an empty
// replay doesn't parse.
std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

struct SimResult {
    int status = -1;
    std::string err;
};

// Runs the sim through the shell with its error output sent to a file. std::system waits for the
// command to end, so the file is complete when it is read back.
SimResult run_sim(const std::string& args) {
    const fs::path err = temp_dir("sim") / "stderr.txt";
    const std::string cmd =
        std::string(ZK_BINARY_DIR) + "/zarkenly-sim --quiet " + args + " 2> " + err.string();
    const int raw = std::system(cmd.c_str());
    SimResult r;
    // The raw value is a wait status, not the exit code. A sim killed by a signal becomes -1 and
    // can't be mistaken for a refusal, which exits with 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream f(err);
    std::stringstream ss;
    ss << f.rdbuf();
    r.err = ss.str();
    fs::remove_all(err.parent_path());
    return r;
}

// [SECTION] the format
TEST(ReplayFormat, InputRecordsReadBackExactly) {
    // Twelve values of n cover both states of each varying key and button, and the suspended frame
    // at n = 7.
    for (int n = 0; n < 12; ++n) {
        const InputFrame in = busy_frame(n);
        std::vector<uint8_t> b;
        replay_encode_input(in, b);
        size_t pos = 0;
        InputFrame back{};
        ASSERT_TRUE(replay_decode_input(b, pos, back));
        // The decoder must stop exactly at the end of the record. In a stream of records, one byte
        // too many or too few would shift all that follow.
        EXPECT_EQ(pos, b.size());
        EXPECT_TRUE(same_input(in, back)) << n;
        EXPECT_EQ(back.touches[4].x, 100.0f);
        // A plain comparison would pass for +0 as well, since -0.0 == 0.0; only the sign bit tells
        // them apart.
        EXPECT_TRUE(std::signbit(back.touches[2].y)) << "-0 stays -0";
    }
    std::vector<uint8_t> idle;
    replay_encode_input(InputFrame{}, idle);
    EXPECT_EQ(idle.size(), 2u) << "a frame with nothing held is two bytes";
}

TEST(ReplayFormat, IdenticalFramesAreOneRun) {
    ReplayInputStream s;
    for (int i = 0; i < 5000; ++i)
        s.append(InputFrame{});
    InputFrame held{};
    held.keys[size_t(Key::Right)] = true;
    for (int i = 0; i < 5000; ++i)
        EXPECT_TRUE(same_input(s.append(held), held));
    EXPECT_EQ(s.frames(), 10000u);
    // Ten bytes for 10000 frames leaves no room for a cost per frame: a run has to be stored as
    // one record and a count.
    EXPECT_LE(s.bytes().size(), 10u);
}

TEST(ReplayFormat, WrittenThenParsedIsTheSame) {
    const Replay r = small_replay();
    Replay back;
    std::string err;
    ASSERT_TRUE(replay_parse(replay_write(r), back, err)) << err;
    EXPECT_EQ(back.header.game_version, r.header.game_version);
    EXPECT_EQ(back.header.system_language, "ko");
    EXPECT_EQ(back.header.display_width, 1280);
    EXPECT_EQ(back.header.profile, r.header.profile);
    EXPECT_EQ(back.header.end_reason, "clear");
    EXPECT_EQ(back.frame_count, 100u);
    ASSERT_EQ(back.checkpoints.size(), 4u);
    EXPECT_EQ(back.checkpoints[2].hash, 33u);
    ASSERT_NE(back.checkpoint_at(30), nullptr);
    // A frame without a checkpoint gives null, not the nearest one.
    EXPECT_EQ(back.checkpoint_at(31), nullptr);
    ReplayInputCursor c(back);
    InputFrame f;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(c.next(f)) << i;
        EXPECT_TRUE(same_input(f, i < 40 ? InputFrame{} : busy_frame(i / 10))) << i;
    }
    // After the last frame the cursor reports the end and does not go on repeating the held input.
    EXPECT_FALSE(c.next(f));
    EXPECT_TRUE(replay_check_version(back, err));
}

TEST(ReplayFormat, EveryCutOfAFileIsRefused) {
    const std::vector<uint8_t> whole = replay_write(small_replay());
    // Tries each proper prefix, from the empty file up to one byte short. The whole file is left
    // out because it parses.
    for (size_t n = 0; n < whole.size(); ++n) {
        Replay r;
        std::string err;
        EXPECT_FALSE(replay_parse(std::span(whole).first(n), r, err)) << n;
        EXPECT_FALSE(err.empty()) << n;
    }
}

TEST(ReplayFormat, EveryDamagedByteIsRefused) {
    const std::vector<uint8_t> whole = replay_write(small_replay());
    for (size_t i = 0; i < whole.size(); ++i) {
        std::vector<uint8_t> bad = whole;
        // XOR with a non-zero value changes the byte whatever it held, so each round has exactly
        // one damaged byte.
        bad[i] ^= 0x41;
        Replay r;
        std::string err;
        EXPECT_FALSE(replay_parse(bad, r, err)) << i;
        EXPECT_FALSE(err.empty());
    }
}

TEST(ReplayFormat, AnotherVersionIsRefusedWithBothNames) {
    Replay r = small_replay();
    r.header.game_version = "zarkenly-play-0";
    Replay back;
    std::string err;
    // Parsing accepts another version's file; refusing it is a separate step. That is what lets
    // the message quote the version the file names.
    ASSERT_TRUE(replay_parse(replay_write(r), back, err)) << err;
    EXPECT_FALSE(replay_check_version(back, err));
    EXPECT_NE(err.find("another version"), std::string::npos) << err;
    EXPECT_NE(err.find("zarkenly-play-0"), std::string::npos) << err;
}

TEST(ReplayFormat, RecordsThatDoNotAddUpAreRefused) {
    Replay r = small_replay();
    r.frame_count = 101;  // one more than the records hold
    Replay back;
    std::string err;
    EXPECT_FALSE(replay_parse(replay_write(r), back, err));
    // The message has to give the count the records hold, 100, and not only the 101 the replay
    // claims.
    EXPECT_NE(err.find("100 frames"), std::string::npos) << err;
    r = small_replay();
    // Two checkpoints on one frame are refused even though the frame itself is in range.
    r.checkpoints = {{30, 1}, {30, 2}};
    EXPECT_FALSE(replay_parse(replay_write(r), back, err));
    r = small_replay();
    r.checkpoints = {{100, 1}};  // past the last frame
    EXPECT_FALSE(replay_parse(replay_write(r), back, err));
}

// [SECTION] recording and playing back
TEST(ReplayRun, ARecordedRunPlaysBackWithTheSameHashAtEveryCheckpoint) {
    const std::vector<uint8_t> bytes = record_floor_run(3, 400, kSteering);
    Replay r;
    std::string err;
    ASSERT_TRUE(replay_parse(bytes, r, err)) << err;
    EXPECT_EQ(r.header.floor_id, 101);
    EXPECT_EQ(r.header.end_reason, "quit");
    // Fewer than the 400 stepped frames are expected, because the recording starts only once the
    // run does, after boot.
    EXPECT_GT(r.frame_count, 350u);
    EXPECT_GE(r.checkpoints.size(), r.frame_count / kReplayCheckpointInterval);
    const Played p = play_back(r);
    ASSERT_TRUE(p.ok) << p.error;
    // Without equal counts the loop below could pass having compared only some of the checkpoints.
    ASSERT_EQ(p.hashes.size(), r.checkpoints.size());
    for (size_t i = 0; i < p.hashes.size(); ++i)
        EXPECT_EQ(p.hashes[i], r.checkpoints[i].hash) << "frame " << r.checkpoints[i].frame;
}

TEST(ReplayRun, RecordingDoesNotChangeHowTheRunPlays) {
    // The same run with the recorder on and, through a restored state, off:
    // the same state at the end.
    auto run = [](bool record) {
        HeadlessConfig cfg;
        cfg.seed = 9;
        HeadlessPlatform platform(cfg);
        GameOptions o;
        o.seed = 9;
        Game game(platform, o);
        SimSession session(game);
        std::string err;
        EXPECT_TRUE(session.set_floor_after_boot(101, err));
        EXPECT_TRUE(platform.script().parse(kSteering, err));
        // Set before start, so that the recorder is already on or off when the run begins.
        replay_recorder(game).enabled = record;
        game.start();
        for (int f = 0; f < 300; ++f) {
            session.before_frame();
            step_game(game);
        }
        // Makes sure the two runs really differ in recording; otherwise equal hashes would prove
        // nothing.
        EXPECT_EQ(game.replay_recorder->recording(), record);
        return replay_state_hash(game);
    };
    EXPECT_EQ(run(true), run(false));
}

TEST(ReplayRun, ADifferentHashStopsPlaybackAtItsFrame) {
    Replay r;
    std::string err;
    ASSERT_TRUE(replay_parse(record_floor_run(4, 200, kSteering), r, err)) << err;
    ASSERT_GE(r.checkpoints.size(), 4u);
    const uint32_t bad = r.checkpoints[3].frame;
    // One flipped bit is enough, and leaves the three earlier checkpoints to pass first.
    r.checkpoints[3].hash ^= 1;
    const Played p = play_back(r);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.frames, bad + 1);
    // The space after the number keeps frame 30 from matching a message about frame 300.
    EXPECT_NE(p.error.find("at frame " + std::to_string(bad) + " "), std::string::npos) << p.error;
}

TEST(ReplayRun, RunsAreKeptInTheSaveFolder) {
    const fs::path dir = temp_dir("folder");
    record_floor_run(3, 150, kSteering, dir.string());
    EXPECT_TRUE(fs::exists(dir / "replays" / "recent-00.zkr"));
    // A new game on the same folder has to carry on from the index on disk and not write over the
    // first run.
    record_floor_run(3, 120, "", dir.string());
    Replay second;
    std::string err;
    ASSERT_TRUE(replay_parse(read_bytes(dir / "replays" / "recent-01.zkr"), second, err)) << err;
    EXPECT_LT(second.frame_count, 120u);
    // The index is the number of the next run as text: after runs 0 and 1 it reads 2.
    EXPECT_EQ(read_bytes(dir / "replays" / "index.txt"), (std::vector<uint8_t>{'2', '\n'}));
    fs::remove_all(dir);
}

TEST(ReplayRun, TheOldestOfTheRecentRunsIsWrittenOver) {
    const fs::path dir = temp_dir("ring");
    fs::create_directories(dir / "replays");
    // The run number wraps round the ring: with N slots, number N + 3 lands in slot 3. The
    // temporary stream closes at the end of the statement, so the game finds the index written.
    std::ofstream(dir / "replays" / "index.txt") << kReplayRecentRuns + 3 << "\n";
    record_floor_run(3, 80, "", dir.string());
    EXPECT_TRUE(fs::exists(dir / "replays" / "recent-03.zkr"));
    EXPECT_FALSE(fs::exists(dir / "replays" / "recent-00.zkr"));
    fs::remove_all(dir);
}

TEST(ReplayRun, AReplayThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    const fs::path dir = temp_dir("fail");
    HeadlessConfig cfg;
    cfg.save_dir = dir.string();
    HeadlessPlatform platform(cfg);
    Game game(platform, GameOptions{});
    SimSession session(game);
    std::string err;
    ASSERT_TRUE(session.set_floor_after_boot(101, err));
    game.start();
    for (int f = 0; f < 60; ++f) {
        session.before_frame();
        step_game(game);
    }
    // Switched on only after the run was played, so it is the replay's own write in finish that
    // fails.
    platform.fail_writes(true);
    game.replay_recorder->finish(game, "quit");
    bool logged = false;
    // rfind with position 0 only matches at the start of a line, so this is a prefix test.
    for (const std::string& l : game.debug_log)
        logged = logged || l.rfind("replay: cannot write replays/recent-00.zkr", 0) == 0;
    EXPECT_TRUE(logged);
    platform.fail_writes(false);
    // Play goes on, and the next run starts being recorded.
    game.start_floor_now();
    for (int f = 0; f < 30; ++f)
        step_game(game);
    EXPECT_TRUE(game.replay_recorder->recording());
    fs::remove_all(dir);
}

// [SECTION] the sim
class ReplaySim : public ::testing::Test {
  protected:
    // Each test gets its own fresh recording made by the sim binary. If an ASSERT here fails,
    // gtest skips the test body but still calls TearDown.
    void SetUp() override {
        dir = temp_dir("simfiles");
        const SimResult rec =
            run_sim("--floor 101 --frames 200 --record " + (dir / "run.zkr").string());
        ASSERT_EQ(rec.status, 0) << rec.err;
        ASSERT_TRUE(replay_parse(read_bytes(dir / "run.zkr"), replay, error)) << error;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the replay changed by `change` and plays it in the sim.
    template <class F>
    SimResult play_changed(F change) {
        // Works on a copy, so the fixture's replay still holds the recorded values to compare
        // with.
        Replay r = replay;
        change(r);
        // The file is written anew from the changed replay, so it parses and the sim refuses it
        // for the changed value, not as damaged.
        write_bytes(dir / "changed.zkr", replay_write(r));
        return run_sim("--replay " + (dir / "changed.zkr").string());
    }
    // Counts newlines, so a last line without one isn't counted.
    static size_t lines(const std::string& s) {
        size_t n = 0;
        for (char c : s)
            n += c == '\n';
        return n;
    }
    fs::path dir;
    Replay replay;
    std::string error;
};

TEST_F(ReplaySim, PlaysItsOwnRecordingWithDumpsAndShots) {
    const SimResult r = run_sim(
        "--replay " + (dir / "run.zkr").string() + " --dump 10:" + (dir / "d.json").string() +
        " --shot 20:" + (dir / "s.png").string() + " --audio " + (dir / "a.wav").string());
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream f(dir / "d.json");
    const nlohmann::json j = nlohmann::json::parse(f);
    // The frame given to --dump counts from the start of the replay, while the dump holds the
    // game's own frame number, hence the sum.
    EXPECT_EQ(j["frame"].get<uint64_t>(), replay.header.start_frame + 10);
    EXPECT_GT(fs::file_size(dir / "s.png"), 0u);
    EXPECT_GT(fs::file_size(dir / "a.wav"), 44u);
}

TEST_F(ReplaySim, AnotherVersionIsRefusedWithOneLineAndStatus2) {
    const SimResult r = play_changed([](Replay& x) { x.header.game_version = "zarkenly-old"; });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("another version"), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
}

TEST_F(ReplaySim, AHashThatDiffersIsRefusedNamingItsFrame) {
    const uint32_t bad = replay.checkpoints[2].frame;
    const SimResult r = play_changed([](Replay& x) { x.checkpoints[2].hash += 1; });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("differs at frame " + std::to_string(bad) + " "), std::string::npos)
        << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
}

TEST_F(ReplaySim, TruncatedAndCorruptFilesAreRefused) {
    const std::vector<uint8_t> whole = read_bytes(dir / "run.zkr");
    // From an empty file, through cuts early on and halfway, to one with just its last byte
    // missing.
    for (size_t cut : {size_t(0), size_t(3), size_t(30), whole.size() / 2, whole.size() - 1}) {
        write_bytes(dir / "cut.zkr", std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        const SimResult r = run_sim("--replay " + (dir / "cut.zkr").string());
        EXPECT_EQ(r.status, 2) << cut;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
    }
    std::vector<uint8_t> bad = whole;
    bad[bad.size() / 2] ^= 0xff;
    write_bytes(dir / "bad.zkr", bad);
    const SimResult r = run_sim("--replay " + (dir / "bad.zkr").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
}

TEST_F(ReplaySim, AReplayBringsItsOwnStart) {
    // The replay's header already names the floor, so a start option beside it is refused and not
    // silently ignored.
    const SimResult r = run_sim("--replay " + (dir / "run.zkr").string() + " --floor 101");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.err), 1u) << r.err;
}

// [SECTION] the determinism guard
// The first difference between two keyed state dumps (replay_keyed_dump):
// the instance, by id in creation order with its kind, and the field.
std::string first_difference(const nlohmann::json& want, const nlohmann::json& got) {
    // Gives null for a missing key or a non-object, so callers can compare without checking first.
    // A missing key and a stored null look the same.
    auto at = [](const nlohmann::json& j, const std::string& k) {
        return j.is_object() ? j.value(k, nlohmann::json()) : nlohmann::json();
    };
    // Checked first because a different room or frame would make nearly everything after it differ
    // too.
    for (const char* top : {"room", "room_index", "frame"})
        if (at(want, top) != at(got, top))
            return std::string(top) + ": recorded " + at(want, top).dump() + ", now " +
                   at(got, top).dump();
    const nlohmann::json wg = at(want, "globals"), gg = at(got, "globals");
    for (auto it = wg.begin(); it != wg.end(); ++it)
        if (at(gg, it.key()) != it.value())
            return "global " + it.key() + ": recorded " + it.value().dump() + ", now " +
                   at(gg, it.key()).dump();
    // Kept in locals because at returns by value, and the iterators below need objects that stay
    // alive.
    const nlohmann::json wi = at(want, "instances"), gi = at(got, "instances");
    auto w = wi.begin();
    auto g = gi.begin();
    // Walks both sets side by side, relying on json objects iterating in sorted key order. With a,
    // b, c recorded and a, c now, b sorts before c and is reported missing; the other way round, b
    // is reported as new.
    for (; w != wi.end() || g != gi.end();) {
        if (g == gi.end() || (w != wi.end() && w.key() < g.key()))
            return "instance " + at(w.value(), "id").dump() + " (" + at(w.value(), "kind").dump() +
                   ") is missing now";
        // g can't be at its end here, since the branch above has returned in that case, so g.key()
        // is valid.
        if (w == wi.end() || g.key() < w.key())
            return "instance " + at(g.value(), "id").dump() + " (" + at(g.value(), "kind").dump() +
                   ") was not there when recorded";
        const std::string who =
            "instance " + at(w.value(), "id").dump() + " (" + at(w.value(), "kind").dump() + ")";
        for (auto f = w.value().begin(); f != w.value().end(); ++f) {
            const nlohmann::json now = at(g.value(), f.key());
            if (now == f.value()) continue;
            // Narrows the report to the one field that changed. If no recorded field differs, say
            // because one was only added, it falls through and prints both sets whole.
            if (f.key() == "fields")
                for (auto k = f.value().begin(); k != f.value().end(); ++k)
                    if (at(now, k.key()) != k.value())
                        return who + " field " + k.key() + ": recorded " + k.value().dump() +
                               ", now " + at(now, k.key()).dump();
            return who + " " + f.key() + ": recorded " + f.value().dump() + ", now " + now.dump();
        }
        ++w;
        ++g;
    }
    return "the dumps are the same (the hash of another part differs)";
}

std::vector<std::string> guard_runs() {
    std::vector<std::string> names;
    std::ifstream f(fs::path(ZK_SOURCE_DIR) / "tests/replay/runs/runs.txt");
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The name is the first word, and the rest of the line is free text. Without a space find
        // gives npos, and substr then takes the whole line.
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

TEST(DeterminismGuard, EveryRecordedRunPlaysAsItWasRecorded) {
    const std::vector<std::string> names = guard_runs();
    // A missing or empty list would otherwise let the test pass without playing anything.
    ASSERT_GE(names.size(), 3u) << "tests/replay/runs/runs.txt lists the guard's runs";
    const fs::path runs = fs::path(ZK_SOURCE_DIR) / "tests/replay/runs";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = read_bytes(runs / (name + ".zkr"));
        Replay r;
        std::string err;
        ASSERT_TRUE(replay_parse(bytes, r, err))
            << name << ".zkr: " << err << " (tools/replay/rerecord.sh makes it)";
        ASSERT_TRUE(replay_check_version(r, err))
            << err << "; rerecord with tools/replay/rerecord.sh";
        const Played p = play_back(r);
        if (p.ok) continue;
        // Name the instance: the recorded dump of that frame against now's.
        // The dumps file holds the first checkpoint's state whole and each
        // later one as a merge patch on the one before.
        std::string diff = "no recorded dump of that frame";
        std::ifstream dumps(runs / (name + ".dumps.jsonl"));
        std::string line;
        // Turns the count of frames played into the game's frame number: with a start frame of 50
        // and 31 frames played, the failure is at 50 + 31 - 1 = 80.
        const uint64_t frame = r.header.start_frame + p.frames - 1;
        nlohmann::json want = nlohmann::json::object();
        while (std::getline(dumps, line)) {
            // With exceptions off, a broken line parses to a discarded value, which is not an
            // object. Reading stops there, because later patches build on the lost one.
            const nlohmann::json patch = nlohmann::json::parse(line, nullptr, false);
            if (!patch.is_object()) break;
            want.merge_patch(patch);
            // Every patch up to this one has to be applied in order; a single line doesn't hold
            // the full state.
            if (want.value("frame", uint64_t(0)) == frame) {
                diff = first_difference(want, replay_keyed_dump(p.state));
                break;
            }
        }
        // Not fatal, so the remaining runs are still played and one change shows all the runs it
        // affects.
        ADD_FAILURE() << name << ": " << p.error << "\n  first difference: " << diff
                      << "\n  (a change meant to change play: tools/replay/rerecord.sh)";
    }
}

TEST(DeterminismGuard, TheRunsReachRealRooms) {
    // Each run leaves boot for a room of a floor and is long enough to play.
    const fs::path runs = fs::path(ZK_SOURCE_DIR) / "tests/replay/runs";
    for (const std::string& name : guard_runs()) {
        Replay r;
        std::string err;
        ASSERT_TRUE(replay_parse(read_bytes(runs / (name + ".zkr")), r, err)) << name << err;
        EXPECT_GE(r.header.floor_id, 0) << name;
        EXPECT_GE(r.frame_count, 150u) << name;
        std::ifstream dumps(runs / (name + ".dumps.jsonl"));
        std::string line;
        size_t n = 0;
        while (std::getline(dumps, line))
            ++n;
        // The guard finds the recorded state of a failing checkpoint in this file, so a checkpoint
        // without a line would leave its failure unexplained.
        EXPECT_EQ(n, r.checkpoints.size()) << name << ": one dump per hashed frame";
    }
}

}  // namespace
}  // namespace zk
