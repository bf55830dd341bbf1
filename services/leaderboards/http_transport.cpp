// The online board's HTTP client on the desktop and in the headless tools:
// cpp-httplib on two threads of its own, so a long post (the service plays
// the whole run again before it answers) never holds up a download. The
// game only ever sees tickets and finished answers (online.h). Not in the
// browser's build, whose board stays the local one.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "services/leaderboards/online.h"

namespace zk {

namespace {

class HttpTransport final : public LeaderboardTransport {
  public:
    static constexpr int kThreads = 2;
    static constexpr int kConnectSeconds = 3;
    static constexpr int kReadSeconds = 10;
    static constexpr int kPostSeconds = 120;  // the service checks the run before it answers

    explicit HttpTransport(std::string address) : address_(std::move(address)) {
        for (int i = 0; i < kThreads; ++i)
            threads_.emplace_back([this] { work(); });
    }

    ~HttpTransport() override {
        {
            std::lock_guard lock(mu_);
            quit_ = true;
            // Whatever is on its way is cut off: a post the service did
            // not answer stays in the queue file for the next start.
            for (httplib::Client* c : busy_)
                c->stop();
        }
        work_cv_.notify_all();
        for (auto& t : threads_)
            t.join();
    }

    uint64_t send(const std::string& method, const std::string& path,
                  const std::string& body) override {
        std::lock_guard lock(mu_);
        const uint64_t ticket = next_ticket_++;
        jobs_.push_back({ticket, method, path, body});
        work_cv_.notify_one();
        return ticket;
    }

    bool take(uint64_t ticket, HttpAnswer& out) override {
        std::lock_guard lock(mu_);
        auto it = done_.find(ticket);
        if (it == done_.end()) return false;
        out = std::move(it->second);
        done_.erase(it);
        return true;
    }

    bool wait(uint64_t ticket, int ms) override {
        std::unique_lock lock(mu_);
        return done_cv_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [&] { return done_.count(ticket) > 0; });
    }

    std::string address() const override { return address_; }

  private:
    struct Job {
        uint64_t ticket = 0;
        std::string method, path, body;
    };

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mu_);
                work_cv_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
                if (quit_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            HttpAnswer a = run(job);
            {
                std::lock_guard lock(mu_);
                done_[job.ticket] = std::move(a);
            }
            done_cv_.notify_all();
        }
    }

    HttpAnswer run(const Job& job) {
        HttpAnswer a;
        httplib::Client client(address_);
        if (!client.is_valid()) {
            a.error = "not an address: " + address_;
            return a;
        }
        client.set_connection_timeout(kConnectSeconds, 0);
        client.set_read_timeout(job.method == "POST" ? kPostSeconds : kReadSeconds, 0);
        client.set_write_timeout(kReadSeconds, 0);
        {
            std::lock_guard lock(mu_);
            if (quit_) return a;
            busy_.push_back(&client);
        }
        // An answer is read up to a bound, whatever the other end sends.
        std::string body;
        httplib::Result res = job.method == "POST"
                                  ? client.Post(job.path, job.body, "application/json")
                                  : client.Get(job.path, [&](const char* data, size_t n) {
                                        if (body.size() + n > OnlineLeaderboard::kMaxAnswerBytes)
                                            return false;
                                        body.append(data, n);
                                        return true;
                                    });
        if (res && job.method != "POST") res->body = std::move(body);
        {
            std::lock_guard lock(mu_);
            std::erase(busy_, &client);
        }
        if (!res) {
            a.error = httplib::to_string(res.error());
            return a;
        }
        a.status = res->status;
        a.body = res->body.substr(0, OnlineLeaderboard::kMaxAnswerBytes);
        return a;
    }

    const std::string address_;
    std::mutex mu_;
    std::condition_variable work_cv_, done_cv_;
    std::deque<Job> jobs_;
    std::map<uint64_t, HttpAnswer> done_;
    std::vector<httplib::Client*> busy_;
    std::vector<std::thread> threads_;
    uint64_t next_ticket_ = 1;
    bool quit_ = false;
};

std::unique_ptr<LeaderboardTransport> make_http_transport(const std::string& address) {
    return std::make_unique<HttpTransport>(address);
}

[[maybe_unused]] const bool kRegistered = leaderboard_set_transport_factory(make_http_transport);

}  // namespace

}  // namespace zk
