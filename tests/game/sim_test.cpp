// The headless runner and the room order, end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/game.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

std::string sim() {
    return std::string(ZK_BINARY_DIR) + "/zarkenly-sim";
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
    std::string errfile = testing::TempDir() + "/sim_err.txt";
    int rc = std::system((sim() + " " + args + " 2>" + errfile).c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(errfile)};
}

TEST(Sim, SameSeedAndInputGiveIdenticalDumps) {
    std::string dir = testing::TempDir();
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
    std::string dir = testing::TempDir();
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
    std::string out = testing::TempDir() + "/kinds.txt";
    ASSERT_EQ(std::system((sim() + " --list-kinds >" + out).c_str()), 0);
    std::string text = slurp(out);
    EXPECT_NE(text.find("objWall objSolidParent\n"), std::string::npos) << text;
    EXPECT_NE(text.find("objSolidParent -\n"), std::string::npos);
}

// Every room of the order can be entered and left, and its file reads clean.
TEST(RoomOrder, WholeOrderCanBeWalked) {
    HeadlessConfig cfg;
    HeadlessPlatform platform(cfg);
    GameOptions opts;
    opts.seed = 3;
    Game game(platform, opts);
    ASSERT_EQ(game.room_order.size(), 180);
    for (int i = 0; i < game.room_order.size(); ++i) {
        game.world.start_room(i);
        game.frame();
        // The boot rooms lead on by themselves.
        if (i > 2) EXPECT_EQ(game.world.room(), i);
    }
    for (auto& line : game.debug_log) {
        // The sound loader's notices are news, not faults.
        if (line.rfind("sound group ", 0) != 0) ADD_FAILURE() << line;
    }
}

}  // namespace
}  // namespace zk
