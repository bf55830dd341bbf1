// The game's side of the service, end to end: zarkenly-sim plays a scripted
// Challenge run against a real service (SQLite, a free localhost port),
// posts the run's replay, and the run is ranked with the score the service
// computed by playing it again; a claimed score or a replay that was
// tampered with is refused with the service's reason, and leaves the
// game's queue; the Daily run lands on the day's board.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "services/leaderboards/online.h"
#include "tools/zarkenly-leaderboard/lib/service.h"
#include "tools/zarkenly-leaderboard/lib/store.h"
#include "tools/zarkenly-leaderboard/lib/verify.h"

namespace zk::leaderboard {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string scratch(const std::string& what) {
    std::string t = (fs::temp_directory_path() / ("zk-game-" + what + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) return {};
    return t;
}

std::vector<uint8_t> bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), long(b.size()));
}

// The service on SQLite in a scratch folder, listening on a free port.
struct LiveService {
    std::unique_ptr<Service> service;
    std::thread thread;
    int port = 0;
    std::string error;
    LiveService() {
        auto store = open_sqlite_store(scratch("db"), error);
        if (!store) return;
        ServiceConfig cfg;
        cfg.today = [] { return std::string("2026-12-24"); };
        service = std::make_unique<Service>(std::move(store), cfg);
        thread = std::thread([this] { service->listen("127.0.0.1", 0); });
        if (service->wait_until_listening(5000)) port = service->port();
    }
    ~LiveService() {
        if (!service) return;
        service->stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    json get(const std::string& path) const {
        httplib::Client c("127.0.0.1", port);
        auto r = c.Get(path);
        return r ? json::parse(r->body, nullptr, false) : json();
    }
};

struct SimRun {
    int status = -1;
    std::string log;  // standard error: the game's debug log
};

SimRun sim(const std::string& args) {
    const std::string out = fs::temp_directory_path() / "zk-game-sim-log.txt";
    const std::string cmd =
        std::string(ZK_BINARY_DIR) + "/zarkenly-sim " + args + " 2> " + out + " > /dev/null";
    SimRun r;
    r.status = std::system(cmd.c_str());
    const auto b = bytes_of(out);
    r.log.assign(b.begin(), b.end());
    return r;
}

// Strikes a core in the first arena, then falls: 700 points.
std::string steering(const std::string& dir) {
    const std::string path = dir + "/steer.txt";
    std::ofstream(path) << "60 right down\n200 right up\n200 left down\n";
    return path;
}

TEST(GamePostsToTheService, AScriptedRunIsRankedWithTheScoreTheServiceComputed) {
    LiveService s;
    ASSERT_TRUE(s.service) << "the SQLite store did not open: " << s.error;
    ASSERT_GT(s.port, 0) << "the service did not listen on a localhost port";
    const std::string save = scratch("save");
    ASSERT_FALSE(save.empty());
    // The address and the name as a player sets them.
    std::ofstream(save + "/services.cfg") << "leaderboard = " << s.url() << "\nplayer_name = Ada\n";

    const SimRun run =
        sim("--floor 2 --frames 4000 --save-dir " + save + " --input " + steering(save));
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("leaderboard: the run of Ada (score 700) on challenge is ranked"),
              std::string::npos)
        << run.log;
    const json top = s.get("/boards/challenge/top");
    ASSERT_TRUE(top.is_object()) << top;
    ASSERT_EQ(top["entries"].size(), 1u) << top;
    EXPECT_EQ(top["entries"][0]["player"], "Ada");
    EXPECT_EQ(top["entries"][0]["score"], 700);
    EXPECT_EQ(top["entries"][0]["rank"], 1);
    // Nothing waits in the queue once the service has it.
    int dropped = 0;
    std::string problem;
    EXPECT_TRUE(
        RunQueueFile::read(bytes_of(fs::path(save) / RunQueueFile::kFileName), dropped, problem)
            .empty());
    EXPECT_EQ(dropped, 0) << problem;

    // The same run claimed for more, and the run with its inputs changed,
    // left in the queue of another save folder: the next start posts both,
    // the service refuses both with its reason, and both leave the queue.
    const std::vector<uint8_t> replay = bytes_of(fs::path(save) / "replays" / "recent-00.zkr");
    ASSERT_FALSE(replay.empty());
    std::vector<uint8_t> changed = replay;
    changed[changed.size() - 3] ^= 0x5a;  // inside the input records
    // And a run whose header names the day's seed but that was played on
    // another tower: refused from the day's board.
    const std::string other = scratch("tampered");
    const SimRun label =
        sim("--floor 2 --frames 4000 --seed " + std::to_string(daily_seed("2026-12-24")) +
            " --input " + steering(other) + " --record " + other + "/label.zkr");
    ASSERT_EQ(label.status, 0) << label.log;
    const size_t at = label.log.find("Challenge score ");
    ASSERT_NE(at, std::string::npos) << label.log;
    const int label_score = std::atoi(label.log.c_str() + at + 16);
    std::ofstream(other + "/services.cfg") << "leaderboard = " << s.url() << "\n";
    write_bytes(fs::path(other) / RunQueueFile::kFileName,
                RunQueueFile::write({{"challenge", "Eve", 5000, replay},
                                     {"challenge", "Mallory", 700, changed},
                                     {"daily-2026-12-24", "Trudy", label_score,
                                      bytes_of(fs::path(other) / "label.zkr")}}));
    const SimRun again = sim("--frames 300 --save-dir " + other);
    ASSERT_EQ(again.status, 0) << again.log;
    EXPECT_NE(again.log.find("the service refused the run of Eve (score 5000) on challenge: the "
                             "run scores 700, not the 5000 claimed"),
              std::string::npos)
        << again.log;
    EXPECT_NE(again.log.find("the service refused the run of Mallory (score 700) on challenge: "),
              std::string::npos)
        << again.log;
    EXPECT_NE(again.log.find("on daily-2026-12-24: the run was not played on the day's tower"),
              std::string::npos)
        << again.log;
    EXPECT_TRUE(
        RunQueueFile::read(bytes_of(fs::path(other) / RunQueueFile::kFileName), dropped, problem)
            .empty());
    EXPECT_EQ(s.get("/boards/challenge/top")["entries"].size(), 1u) << "neither is ranked";

    // The Daily run, pointed at the service from the command line, lands on
    // the day's board and not on the Challenge's.
    const std::string daily = scratch("daily");
    const SimRun d = sim("--floor 2 --daily --utc-date 2026-12-24 --frames 4000 --save-dir " +
                         daily + " --leaderboard " + s.url() + " --input " + steering(daily));
    ASSERT_EQ(d.status, 0) << d.log;
    EXPECT_NE(d.log.find("on daily-2026-12-24 is ranked"), std::string::npos) << d.log;
    const json day = s.get("/boards/daily-2026-12-24/top");
    ASSERT_TRUE(day.is_object()) << day;
    ASSERT_EQ(day["entries"].size(), 1u) << day;
    EXPECT_EQ(day["entries"][0]["player"], "Player");
    EXPECT_EQ(s.get("/boards/challenge/top")["entries"].size(), 1u);
    // The game computes the day's seed as the service does.
    EXPECT_EQ(s.get("/daily")["seed"].get<uint64_t>(), daily_seed("2026-12-24"));

    for (const std::string& dir : {save, other, daily}) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

}  // namespace
}  // namespace zk::leaderboard
