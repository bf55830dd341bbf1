// The headless runner and the room order, end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/game.h"
#include "platform/headless/headless_platform.h"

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
        "--bogus",          "--frames x",   "--dump 5",           "--input /no/such/file",
        "--platform amiga", "--display 10", "--room rmNoSuchRoom"};
    for (const char* c : cases) {
        SimRun r = run_sim(c);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
    }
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
    const std::string path =
        scratch() + "/floor_" + floor + "_" + std::to_string(seed) + ".json";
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

TEST(SimFloor, AnUnknownFloorSelectsNothing) {
    nlohmann::json j = floor_dump("3", 1);
    const auto& g = j["globals"];
    EXPECT_EQ(g["floor_current"], -1);
    EXPECT_TRUE(g["floor_current_list"].empty());
    EXPECT_EQ(j["room"], "rmLogo");  // the room it stood in starts again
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
