// leaderboard-load: the leaderboard service under load, on localhost only,
// bounded in count and time. It records RUNS distinct Challenge runs with
// zarkenly-sim (each seed draws another tower), starts the service in this
// process on a fresh SQLite file (or the PostgreSQL database named by
// ZK_LEADERBOARD_DATABASE), posts every run from POSTERS threads while
// READERS threads read the boards, and prints what was held per second.
//
//   leaderboard-load [--runs N] [--posters N] [--readers N] [--workers N]
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/zarkenly-leaderboard/lib/service.h"

namespace {

// Packs bytes into acc eight bits at a time and takes them off the top six at a time, so bits
// never holds more than five left-over bits when a new byte arrives. Older bits stay in acc and
// may run off its top; the & 63 hides them. An empty input gives an empty string.
std::string base64(const std::string& b) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : b) {
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += k[(acc >> bits) & 63];
        }
    }
    // Left-over bits are shifted up to fill a six-bit group, then '=' brings the length to a
    // multiple of four. For the single byte 77: 77 >> 2 gives 19, 'T'; two bits stay, (77 << 4) &
    // 63 gives 16, 'Q'; the result is "TQ==".
    if (bits > 0) out += k[(acc << (6 - bits)) & 63];
    while (out.size() % 4)
        out += '=';
    return out;
}

// The first match wins, and a flag standing last has no value, so it yields the fallback. Zero,
// negative or non-numeric values become 1, so there is at least one run, one thread of each kind
// and one worker.
int arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using clock = std::chrono::steady_clock;
    const int runs = arg(argc, argv, "--runs", 24), posters = arg(argc, argv, "--posters", 4);
    const int readers = arg(argc, argv, "--readers", 4), workers = arg(argc, argv, "--workers", 4);
    // The simulator is looked up beside this program's own binary, not in the working directory,
    // through Linux's /proc. The process id in the folder name keeps two simultaneous load tests
    // apart.
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    const std::string sim = (self / "zarkenly-sim").string();
    const fs::path dir = fs::temp_directory_path() / ("zk-lb-load-" + std::to_string(getpid()));
    fs::create_directories(dir);

    // The runs: the same steering on other towers, each to its result.
    std::vector<std::pair<std::string, int>> bodies;
    {
        // The inner block closes the stream, which flushes the steering to disk before the first
        // simulator process reads it.
        std::ofstream s(dir / "steer.txt");
        s << "60 right down\n200 right up\n200 left down\n";
    }
    for (int i = 0; i < runs; ++i) {
        const std::string rec = (dir / ("run" + std::to_string(i) + ".zkr")).string();
        const std::string dump = (dir / ("run" + std::to_string(i) + ".json")).string();
        // The seed is the one thing that changes the play between runs: run 0 uses 1000, run 23
        // uses 1023. The command goes through the shell, which drops the simulator's output.
        const std::string cmd = sim + " --quiet --floor 2 --frames 4000 --seed " +
                                std::to_string(1000 + i) + " --input " +
                                (dir / "steer.txt").string() + " --record " + rec +
                                " --dump 3999:" + dump + " > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "leaderboard-load: %s failed\n", cmd.c_str());
            return 1;
        }
        // The score posted is the sum of the "total" entries of the game-over object in the dump;
        // without such an object it stays 0.
        int score = 0;
        const auto j = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
        for (const auto& in : j["instances"])
            if (in["kind"] == "objGameOverChallenge")
                for (const auto& t : in["fields"]["total"])
                    score += t.get<int>();
        std::ifstream f(rec, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
        // The replay is binary, so it travels as base64 inside the JSON string. The names "Load
        // 0", "Load 1" and so on matter too: half of the readers ask for "Load 0" by name.
        bodies.emplace_back(nlohmann::json{{"player", "Load " + std::to_string(i)},
                                           {"score", score},
                                           {"replay", base64(bytes)}}
                                .dump(),
                            score);
    }

    std::string error;
    std::unique_ptr<zk::leaderboard::ScoreStore> store;
    // A variable that is set but empty counts as unset and leads to SQLite.
    if (const char* db = std::getenv("ZK_LEADERBOARD_DATABASE"); db && *db)
        store = zk::leaderboard::open_postgres_store(db, error);
    else
        store = zk::leaderboard::open_sqlite_store((dir / "data").string(), error);
    if (!store) {
        std::fprintf(stderr, "leaderboard-load: %s\n", error.c_str());
        return 1;
    }
    // The kind is read now because the next lines move the store into the service, which leaves
    // this pointer null.
    const std::string kind = store->kind();
    zk::leaderboard::ServiceConfig cfg;
    cfg.workers = workers;
    zk::leaderboard::Service service(std::move(store), cfg);
    // Port 0 lets the system pick a free port, so port() is asked only after the wait for
    // listening. The thread holds a reference to service and must be joined before service goes
    // out of scope.
    std::thread server([&] { service.listen("127.0.0.1", 0); });
    service.wait_until_listening(5000);
    const int port = service.port();

    std::atomic<int> next{0}, accepted{0}, refused{0}, reads{0}, read_errors{0};
    std::atomic<bool> posting{true};
    const auto t0 = clock::now();
    std::vector<std::thread> threads;
    for (int p = 0; p < posters; ++p)
        threads.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(300, 0);
            // next hands out tickets: fetch_add returns the old value, so no two posters take the
            // same body. Each poster draws one last ticket at or past runs and leaves; 24 runs and
            // 4 posters end with next at 28.
            for (int i; (i = next.fetch_add(1)) < runs;) {
                // Anything but a 201 counts as refused, including no response at all.
                auto r = c.Post("/runs", bodies[size_t(i)].first, "application/json");
                (r && r->status == 201 ? accepted : refused) += 1;
            }
        });
    std::vector<std::thread> reading;
    for (int r = 0; r < readers; ++r)
        reading.emplace_back([&, r] {
            httplib::Client c("127.0.0.1", port);
            // Odd readers ask for the top board, even ones for the places around "Load 0". A 404
            // counts as a good read, since that player may not have been posted yet.
            while (posting) {
                auto res = c.Get(r % 2 ? "/boards/challenge/top?limit=100"
                                       : "/boards/challenge/around/Load%200?radius=10");
                (res && (res->status == 200 || res->status == 404) ? reads : read_errors) += 1;
            }
        });
    // Posters are joined first and the clock is read before posting turns false, so the readers
    // keep up their load for the whole measured time. Joining the readers before clearing the flag
    // would wait forever.
    for (auto& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(clock::now() - t0).count();
    posting = false;
    for (auto& t : reading)
        t.join();
    // stop() has to come before the join, since the server thread ends only when listen returns.
    service.stop();
    server.join();
    fs::remove_all(dir);
    std::printf(
        "{\"store\": \"%s\", \"runs\": %d, \"posters\": %d, \"readers\": %d, \"workers\": %d,\n"
        " \"seconds\": %.2f, \"accepted\": %d, \"refused\": %d, \"posts_per_second\": %.2f,\n"
        " \"reads\": %d, \"read_errors\": %d, \"reads_per_second\": %.0f}\n",
        kind.c_str(), runs, posters, readers, workers, seconds, accepted.load(), refused.load(),
        accepted.load() / seconds, reads.load(), read_errors.load(), reads.load() / seconds);
    // One refused post or failed read is enough for exit code 1, so a script can use the result
    // without parsing the JSON.
    return refused.load() == 0 && read_errors.load() == 0 ? 0 : 1;
}
