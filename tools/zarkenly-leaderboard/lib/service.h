#pragma once
// [SECTION] The leaderboard service
// The HTTP side of the Challenge leaderboard: a posted run is verified by a
// pool of workers (a burst of posts waits in a bounded queue, and reads
// never wait behind it), then stored; boards are read straight from the
// store. The JSON API is in docs/leaderboard.md. Every request and every
// answer is bounded in size.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/zarkenly-leaderboard/lib/store.h"
#include "tools/zarkenly-leaderboard/lib/verify.h"

namespace httplib {
class Server;
}

namespace zk::leaderboard {

struct ServiceConfig {
    int workers = 2;          // verifying threads
    size_t queue_limit = 64;  // runs waiting for a worker; more are refused (503)
    size_t max_body = size_t(2) << 20;
    VerifyLimits limits;
    int max_top = 100;    // entries in one answer
    int max_radius = 10;  // ranks either side of a player
    // Today as "YYYY-MM-DD" (UTC); tests set their own day.
    std::function<std::string()> today;
};

// Runs waiting for and being verified, in order.
class VerifyPool {
  public:
    VerifyPool(int workers, size_t queue_limit);
    ~VerifyPool();
    // False when the queue is full; else `job` runs on a worker.
    bool submit(std::function<void()> job);
    size_t waiting() const;

  private:
    void work();
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    size_t limit_;
    bool quit_ = false;
};

class Service {
  public:
    Service(std::unique_ptr<ScoreStore> store, ServiceConfig cfg);
    ~Service();
    // Binds and serves until stop(); false when the port cannot be bound.
    // Port 0 picks a free one (port() tells which, once listening).
    bool listen(const std::string& host, int port);
    void stop();
    int port() const { return port_.load(); }
    bool wait_until_listening(int timeout_ms) const;

    // The API without HTTP (the handlers call these; tests may too):
    // status code and JSON body.
    std::pair<int, std::string> post_run(const std::string& body);
    std::pair<int, std::string> get_top(const std::string& board, const std::string& limit);
    std::pair<int, std::string> get_around(const std::string& board, const std::string& player,
                                           const std::string& radius);
    std::pair<int, std::string> get_player(const std::string& board, const std::string& player);
    std::pair<int, std::string> get_daily();
    std::pair<int, std::string> get_health();

  private:
    std::unique_ptr<ScoreStore> store_;
    ServiceConfig cfg_;
    VerifyPool pool_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<int> port_{0};
};

// A UTC timestamp "YYYY-MM-DDTHH:MM:SSZ" and day "YYYY-MM-DD" from the clock.
std::string utc_now();
std::string utc_today();
// A board's name is "challenge" or "daily-YYYY-MM-DD".
bool valid_board(const std::string& board);

}  // namespace zk::leaderboard
