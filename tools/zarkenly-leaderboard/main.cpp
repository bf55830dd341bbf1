// zarkenly-leaderboard: the Challenge leaderboard service. Every posted score
// comes with its run's replay, which is played again here by the game's own
// code; the board ranks the score that play computes (docs/leaderboard.md).
//
//   zarkenly-leaderboard --port N --data DIR [--host ADDRESS] [--workers N]
//
// The scores live in DIR/leaderboard.sqlite, unless the environment names a
// PostgreSQL database: ZK_LEADERBOARD_DATABASE="host=... port=... dbname=...
// user=..." (its password, if any, from PGPASSWORD or ~/.pgpass, never on the
// command line or in the log).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/zarkenly-leaderboard/lib/service.h"

namespace {

zk::leaderboard::Service* g_service = nullptr;

void on_signal(int) {
    if (g_service) g_service->stop();
}

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr,
                 "zarkenly-leaderboard: %s\n"
                 "usage: zarkenly-leaderboard --port N --data DIR [--host ADDRESS] [--workers N]\n",
                 why.c_str());
    std::exit(2);
}

int parse_int(const std::string& flag, const char* text, int lo, int hi) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < lo || v > hi)
        usage(flag + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(v);
}

}  // namespace

int main(int argc, char** argv) {
    int port = -1, workers = 2;
    std::string data, host = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--port")
            port = parse_int(a, value(), 0, 65535);
        else if (a == "--data")
            data = value();
        else if (a == "--host")
            host = value();
        else if (a == "--workers")
            workers = parse_int(a, value(), 1, 64);
        else if (a == "--help" || a == "-h")
            usage("the Challenge leaderboard service");
        else
            usage("unknown option " + a);
    }
    if (port < 0) usage("--port is needed");
    if (data.empty()) usage("--data is needed");

    std::string error;
    std::unique_ptr<zk::leaderboard::ScoreStore> store;
    if (const char* db = std::getenv("ZK_LEADERBOARD_DATABASE"); db && *db)
        store = zk::leaderboard::open_postgres_store(db, error);
    else
        store = zk::leaderboard::open_sqlite_store(data, error);
    if (!store) {
        std::fprintf(stderr, "zarkenly-leaderboard: %s\n", error.c_str());
        return 1;
    }
    zk::leaderboard::ServiceConfig cfg;
    cfg.workers = workers;
    const std::string kind = store->kind();
    zk::leaderboard::Service service(std::move(store), cfg);
    g_service = &service;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::fprintf(stderr, "zarkenly-leaderboard: serving on http://%s:%d/ (scores in %s)\n",
                 host.c_str(), port, kind.c_str());
    if (!service.listen(host, port)) {
        std::fprintf(stderr, "zarkenly-leaderboard: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    return 0;
}
