// The headless runner and the room order, end to end.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"

namespace zk {
namespace {

std::string sim() {
    return std::string(ZK_BINARY_DIR) + "/zarkenly-sim";
}

// CTest runs every case as its own process, in parallel: each gets its own
// scratch folder.
std::string scratch() {
    std::string tmpl = testing::TempDir() + "/zk-sim-XXXXXX";
    char* d = mkdtemp(tmpl.data());
    EXPECT_NE(d, nullptr);
    return d ? std::string(d) : testing::TempDir();
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct SimRun {
    int status;
    std::string err;
};

SimRun run_sim(const std::string& args) {
    std::string errfile = scratch() + "/sim_err.txt";
    int rc = std::system((sim() + " " + args + " 2>" + errfile).c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(errfile)};
}

TEST(Sim, SameSeedAndInputGiveIdenticalDumps) {
    std::string dir = scratch();
    std::string script = dir + "/steer.txt";
    std::ofstream(script)
        << "# steer a little\n10 right down\n40 right up\n41 left down\n90 left up\n";
    for (const char* out : {"a", "b"}) {
        SimRun r = run_sim("--frames 120 --seed 7 --input " + script + " --dump 119:" + dir + "/" +
                           out + ".json --dump 100-110:" + dir + "/" + out + ".jsonl");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string a = slurp(dir + "/a.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, slurp(dir + "/b.json"));
    EXPECT_EQ(slurp(dir + "/a.jsonl"), slurp(dir + "/b.jsonl"));
    auto j = nlohmann::json::parse(a);
    EXPECT_EQ(j["frame"], 119);
    EXPECT_TRUE(j["room"].is_string());
    EXPECT_TRUE(j["globals"].is_object());
    EXPECT_TRUE(j["instances"].is_array());
    // One line per frame of the range.
    std::istringstream lines(slurp(dir + "/a.jsonl"));
    int n = 0, first = -1;
    for (std::string l; std::getline(lines, l); ++n)
        if (first < 0) first = nlohmann::json::parse(l)["frame"];
    EXPECT_EQ(n, 11);
    EXPECT_EQ(first, 100);
}

TEST(Sim, BadArgumentsExitWithStatusTwoAndOneLine) {
    std::string dir = scratch();
    std::ofstream(dir + "/bad.txt") << "5 left down\n6 jump down\n";
    const char* cases[] = {
        "--bogus",
        "--frames x",
        "--dump 5",
        "--input /no/such/file",
        "--platform amiga",
        "--display 10",
        "--room rmNoSuchRoom",
        "--floor 3",
        "--floor 4294967397",
        "--floor 101x",
    };
    for (const char* c : cases) {
        SimRun r = run_sim(c);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
    }
    EXPECT_NE(run_sim("--floor 3").err.find("no floor with id 3"), std::string::npos);
    SimRun r = run_sim("--input " + dir + "/bad.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST(Sim, ListKindsNamesEachKindWithItsParent) {
    std::string out = scratch() + "/kinds.txt";
    ASSERT_EQ(std::system((sim() + " --list-kinds >" + out).c_str()), 0);
    std::string text = slurp(out);
    EXPECT_NE(text.find("objWall objSolidParent\n"), std::string::npos) << text;
    EXPECT_NE(text.find("objSolidParent -\n"), std::string::npos);
}

nlohmann::json floor_dump(const std::string& floor, int seed) {
    const std::string path = scratch() + "/floor_" + floor + "_" + std::to_string(seed) + ".json";
    SimRun r = run_sim("--frames 12 --seed " + std::to_string(seed) + " --floor " + floor +
                       " --dump 11:" + path);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(slurp(path));
}

int count_kind(const nlohmann::json& dump, const std::string& kind) {
    int n = 0;
    for (const auto& i : dump["instances"])
        n += i["kind"] == kind;
    return n;
}

TEST(SimFloor, ATowerFloorDrawsFiveDistinctRoomsOfItsPool) {
    std::vector<std::vector<int>> draws;
    for (int seed : {1, 2}) {
        nlohmann::json j = floor_dump("101", seed);
        const auto& g = j["globals"];
        EXPECT_EQ(g["floor_current"], 0);
        std::vector<int> list = g["floor_current_list"];
        ASSERT_EQ(list.size(), 5u);
        std::vector<int> pool = g["floor_room"][0];
        for (int room : list)
            EXPECT_NE(std::find(pool.begin(), pool.end(), room), pool.end());
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 5u);
        EXPECT_EQ(j["room_index"], list.front());
        EXPECT_EQ(g["max_hp"], 3);
        EXPECT_EQ(g["current_hp"], 3);
        draws.push_back(list);
    }
    EXPECT_NE(draws[0], draws[1]);
}

TEST(SimFloor, TheChallengeListsItsThirteenBossRoomsAndKeepsScore) {
    nlohmann::json j = floor_dump("2", 1);
    const auto& g = j["globals"];
    EXPECT_EQ(g["floor_current"], 27);
    ASSERT_EQ(g["floor_current_list"].size(), 13u);
    EXPECT_EQ(g["floor_current_list"], g["floor_room"][27]);
    EXPECT_EQ(j["room"], "rm1FBossA");
    EXPECT_EQ(count_kind(j, "objUIScoreCounter"), 1);
    EXPECT_EQ(g["variable_count"], 6);
}

// The sim turns an unknown floor down before it runs (see the bad
// arguments); the game itself, asked to start one, selects nothing.
TEST(SimFloor, AnUnknownFloorSelectsNothing) {
    HeadlessPlatform platform(HeadlessConfig{});
    GameOptions opts;
    opts.seed = 1;
    Game game(platform, opts);
    std::string err;
    EXPECT_FALSE(SimSession(game).set_floor_after_boot(3, err));
    game.start();
    for (int f = 0; f < 60 && !game.booted(); ++f)
        step_game(game);
    ASSERT_TRUE(game.booted());
    game_set_floor(game.global, 3);
    game.start_floor_now();
    for (int f = 0; f < 2; ++f)
        step_game(game);
    nlohmann::json j;
    game.dump_state(j);
    const auto& g = j["globals"];
    EXPECT_EQ(g["floor_current"], -1);
    EXPECT_TRUE(g["floor_current_list"].empty());
    EXPECT_EQ(j["room"], "rmLogo");  // the room it stood in starts again
}

// Sound included: the floor's music starts on the frame the floor asks for
// it, never when a render in the background happens to finish, so two runs
// make the same capture to the byte. Rendered in the background, the track
// came in a few thousand frames after the floor's first room, on a frame
// that changed from run to run: 6000 frames take that in.
TEST(Sim, SameArgumentsGiveTheSameAudioCaptureToTheByte) {
    const std::string dir = scratch();
    for (const char* out : {"a", "b"}) {
        SimRun r = run_sim("--floor 101 --frames 6000 --audio " + dir + "/" + out + ".wav");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string a = slurp(dir + "/a.wav");
    // 6000 frames of 735 stereo 16-bit samples, and a header.
    ASSERT_GE(a.size(), size_t(6000) * 735 * 4);
    const std::string b = slurp(dir + "/b.wav");
    ASSERT_EQ(a.size(), b.size());
    size_t first = 0;
    while (first < a.size() && a[first] == b[first])
        ++first;
    EXPECT_EQ(first, a.size()) << "the captures part at byte " << first << ", game frame about "
                               << (first - 44) / (735 * 4);
}

// Bytes of sound data in a WAV file (its "data" chunk), -1 if none.
int64_t wav_data_bytes(const std::string& bytes) {
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 4);
        const uint32_t size = p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
        if (bytes.compare(at, 4, "data") == 0) return size;
        at += 8 + size + (size & 1);
    }
    return -1;
}

// --sound renders an effect whole (a loop for its first pass and a few
// cycles) and a looping track for 120 s, however short its loop.
TEST(Sim, SoundRendersEffectsWholeAndLoopingTracksForTwoMinutes) {
    constexpr int64_t kTwoMinutes = int64_t(120) * 44100 * 4;
    struct Case {
        const char* name;
        bool two_minutes;
    };
    const Case cases[] = {
        {"sndBossClear", true},  // a 16 s loop after an 8 s fanfare
        {"sndMusicA", true},     // a 69 s loop
        {"sndMenu", true},       // the menu's loop
        {"sndClear", false},     // a music jingle that does not loop
        {"sndJump", false},      // an effect
    };
    const std::string dir = scratch();
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name + ".wav";
        SimRun r = run_sim(std::string("--sound ") + c.name + ":" + path);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        const int64_t bytes = wav_data_bytes(slurp(path));
        if (c.two_minutes) {
            EXPECT_EQ(bytes, kTwoMinutes) << c.name << ": " << bytes / (44100.0 * 4) << " s";
        } else {
            EXPECT_GT(bytes, 0) << c.name;
            EXPECT_LT(bytes, kTwoMinutes / 10) << c.name;
        }
    }
}

// Every room of the order can be entered and left, and its file reads clean.
TEST(RoomOrder, WholeOrderCanBeWalked) {
    HeadlessConfig cfg;
    HeadlessPlatform platform(cfg);
    GameOptions opts;
    opts.seed = 3;
    opts.wait_for_sound_groups = true;
    Game game(platform, opts);
    ASSERT_EQ(game.room_order.size(), 180);
    // The boot rooms lead on by themselves, to the logo.
    game.start();
    std::vector<int> boot_rooms;
    for (int f = 0; f < 10 && !game.booted(); ++f) {
        boot_rooms.push_back(game.world.room());
        step_game(game);
    }
    ASSERT_TRUE(game.booted());
    EXPECT_EQ(game.world.room(), 2);
    boot_rooms.erase(std::unique(boot_rooms.begin(), boot_rooms.end()), boot_rooms.end());
    EXPECT_EQ(boot_rooms, (std::vector<int>{0, 1}));
    for (int i = 3; i < game.room_order.size(); ++i) {
        game.world.start_room(i);
        step_game(game);
        EXPECT_EQ(game.world.room(), i);
    }
    for (auto& line : game.debug_log) {
        // News, not faults: the loader's notices, and headless runs render
        // each music track when it first plays.
        if (line.rfind("sound group ", 0) == 0) continue;
        if (line.find("before its group 4 loaded") != std::string::npos) continue;
        ADD_FAILURE() << line;
    }
}

}  // namespace
}  // namespace zk
