/*
 * Turns leaderboard requests into pairs of a status code and a JSON body, which the HTTP routes
 * only copy into their responses. A posted run passes cheap checks on its text first, then goes to
 * the worker pool while the request's thread waits for the verdict, and is stored only if it
 * passes. Board and player reads check their arguments and go straight to the store, past the
 * pool's queue. The queue and the quit flag are shared between threads under the pool's mutex.
 * Listening registers the routes, binds, publishes the port and then blocks until the service is
 * stopped.
 */
#include "tools/zarkenly-leaderboard/lib/service.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/render/utf8.h"
#include "engine/rng.h"

namespace zk::leaderboard {

using nlohmann::json;

// [SECTION] names, days, base64

std::string normalise_player(const std::string& name) {
    std::string out;
    size_t chars = 0;
    // A space seen but not yet written. It is written only when another character follows, which
    // drops spaces at the end and joins runs: "  ab \t c " becomes "ab c".
    bool space = false;
    size_t i = 0;
    while (i < name.size()) {
        // utf8_next moves i forward; the loop has no step of its own.
        const char32_t c = utf8_next(name, i);
        if (c == kReplacementChar) return {};  // not UTF-8
        if (c == U' ' || c == U'\t') {
            space = !out.empty();
            continue;
        }
        // Control characters, and brackets that a page could read as markup.
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == U'<' || c == U'>' || c == U'&' ||
            c == U'"' || (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) ||
            c == 0xfeff)
            return {};
        if (space) {
            out += ' ';
            ++chars;
            space = false;
        }
        utf8_append(out, c);
        // Counts characters, not bytes, and the joining spaces count too. The 25th makes the whole
        // name unusable rather than cutting it short.
        if (++chars > 24) return {};
    }
    // A name of nothing but spaces also ends up empty here, so callers need only one test for a
    // bad name.
    return out;
}

namespace {

std::string format_utc(std::time_t t, const char* fmt) {
    std::tm tm{};
    // gmtime_r fills the caller's struct, not a shared one as gmtime does, so request threads can
    // format times at once.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

bool decode_base64(const std::string& in, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    size_t pad = 0;
    for (char c : in) {
        if (c == '=') {
            ++pad;
            continue;
        }
        if (pad) return false;  // nothing after the padding
        const int v = value(c);
        if (v < 0) return false;
        // Old bits are never cleared: they shift out at the top, and the cast to uint8_t below
        // keeps only the newest eight. For "TWFu", T and W give 12 bits, of which the first 8 are
        // 'M' and 4 wait for the next character.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    // Bits left over that do not fill a byte are dropped, and the padding is not compared with the
    // length, so unpadded text decodes too. On false, `out` may hold part of the data.
    return pad <= 2;
}

std::pair<int, std::string> answer(int status, const json& j) {
    return {status, j.dump()};
}
std::pair<int, std::string> error_answer(int status, const std::string& why) {
    return answer(status, json{{"error", why}});
}

json entry_json(const RankedEntry& e) {
    return json{{"rank", e.rank},
                {"player", e.player},
                {"score", e.score},
                {"frames", e.frames},
                {"created_at", e.created_at}};
}

// Reads an optional count from a query: empty text means it was not given. Signs, spaces and other
// non-digits are refused, and `out` is set only on success.
bool parse_count(const std::string& text, int fallback, int max, int& out) {
    if (text.empty()) {
        out = fallback;
        return true;
    }
    // Four digits keep v at 9999 or less, so the sum below cannot overflow.
    if (text.size() > 4) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > max) return false;
    out = v;
    return true;
}

}  // namespace

std::string utc_now() {
    return format_utc(std::time(nullptr), "%Y-%m-%dT%H:%M:%SZ");
}
std::string utc_today() {
    return format_utc(std::time(nullptr), "%Y-%m-%d");
}

bool valid_board(const std::string& b) {
    if (b == "challenge") return true;
    if (b.size() != 16 || b.rfind("daily-", 0) != 0) return false;
    for (size_t i = 6; i < b.size(); ++i) {
        // In "daily-2031-04-09" the dashes after the year and the month sit at 10 and 13. Only the
        // form is checked, not whether the day exists; post_run then narrows it to today or
        // yesterday.
        const bool dash = i == 10 || i == 13;
        if (dash ? b[i] != '-' : (b[i] < '0' || b[i] > '9')) return false;
    }
    return true;
}

// [SECTION] the worker pool

VerifyPool::VerifyPool(int workers, size_t queue_limit) : limit_(queue_limit) {
    // At least one worker, whatever the setting, or post_run would wait forever for its verdict.
    // The threads start in the body, when every member they use has been initialised.
    for (int i = 0; i < std::max(1, workers); ++i)
        threads_.emplace_back([this] { work(); });
}

VerifyPool::~VerifyPool() {
    {
        std::lock_guard lock(mu_);
        // Set under the lock so that a worker between testing the condition and going to sleep
        // cannot miss it. Workers empty the queue before they leave, so jobs already accepted
        // still run and the joins wait for them.
        quit_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_)
        t.join();
}

bool VerifyPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mu_);
        // Counts only waiting jobs, not those a worker has taken: with 2 workers and a limit of
        // 64, up to 66 runs can be in hand.
        if (queue_.size() >= limit_) return false;
        queue_.push_back(std::move(job));
    }
    cv_.notify_one();
    return true;
}

size_t VerifyPool::waiting() const {
    std::lock_guard lock(mu_);
    return queue_.size();
}

void VerifyPool::work() {
    for (;;) {
        // Declared inside the loop so that the job and what it captured, such as a replay's bytes,
        // are freed before the worker waits again.
        std::function<void()> job;
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (queue_.empty()) return;  // quitting with nothing left
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so other workers can take jobs and submit can add them during a
        // long check.
        job();
    }
}

// [SECTION] the API

Service::Service(std::unique_ptr<ScoreStore> store, ServiceConfig cfg)
    : store_(std::move(store)),
      cfg_(std::move(cfg)),
      pool_(cfg_.workers, cfg_.queue_limit),
      server_(std::make_unique<httplib::Server>()) {
    // post_run and get_daily call this without testing it, and calling an empty std::function
    // throws.
    if (!cfg_.today) cfg_.today = utc_today;
}

Service::~Service() {
    // Makes listen() return. The members then go in reverse order of declaration: the server, the
    // pool, which joins its workers, and the store last.
    stop();
}

std::pair<int, std::string> Service::post_run(const std::string& body) {
    if (body.size() > cfg_.max_body) return error_answer(413, "the request is too large");
    // With false as the third argument, a syntax error gives a discarded value instead of an
    // exception.
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return error_answer(400, "the body is not a JSON object");
    if (!j.contains("player") || !j["player"].is_string() || !j.contains("score") ||
        !j["score"].is_number_integer() || !j.contains("replay") || !j["replay"].is_string())
        return error_answer(400,
                            "a run is {\"player\": text, \"score\": number, \"replay\": base64}");
    const std::string player = normalise_player(j["player"].get<std::string>());
    if (player.empty()) return error_answer(422, "a player's name is 1 to 24 printable characters");
    // Read as 64 bits so that the range is checked before narrowing to int: 4294967297 would
    // otherwise turn into 1.
    const int64_t claimed64 = j["score"].get<int64_t>();
    if (claimed64 < 0 || claimed64 > 1000000000)
        return error_answer(422, "the score is out of range");
    const std::string board = j.value("board", std::string("challenge"));
    if (!valid_board(board)) return error_answer(422, "no such board: " + board.substr(0, 32));
    std::vector<uint8_t> replay;
    if (!decode_base64(j["replay"].get<std::string>(), replay))
        return error_answer(422, "the replay is not base64");

    // The day's board takes today's tower (and yesterday's, for a run that
    // crossed midnight), played from the day's seed.
    if (board != "challenge") {
        const std::string day = board.substr(6);
        // Asked once, so both comparisons below use the same day even if midnight passes
        // meanwhile.
        const std::string today = cfg_.today();
        std::tm tm{};
        strptime(today.c_str(), "%Y-%m-%d", &tm);
        // timegm reads the fields as UTC, where mktime would apply the local zone. From 2031-03-01
        // this gives 2031-02-28.
        const std::time_t t = timegm(&tm) - 86400;
        if (day != today && day != format_utc(t, "%Y-%m-%d"))
            return error_answer(422, "the daily board of " + day + " is closed");
    }

    // std::function needs a callable that can be copied and a promise cannot be, so the job holds
    // it through a shared_ptr.
    auto promise = std::make_shared<std::promise<Verdict>>();
    std::future<Verdict> result = promise->get_future();
    const int claimed = int(claimed64);
    const VerifyLimits limits = cfg_.limits;
    if (!pool_.submit([promise, replay = std::move(replay), claimed, limits] {
            promise->set_value(verify_run(replay, claimed, limits));
        }))
        return error_answer(503, "too many runs are being checked; try again in a minute");
    // Blocks this request's thread until a worker has checked the run, including the time spent in
    // the queue.
    const Verdict v = result.get();
    if (!v.ok) return error_answer(422, v.error);
    if (board != "challenge") {
        // The header's seed is only a name: the run must also start from the
        // generator the day's seed makes, or a run of any tower could be
        // posted under the day's seed.
        const uint64_t seed = daily_seed(board.substr(6));
        const Rng day(seed);
        if (v.seed != seed || v.rng_state != day.state() || v.rng_stream != day.stream())
            return error_answer(422, "the run was not played on the day's tower");
    }

    // Score, frames, seed and hash come from the verdict, not from what the client claimed.
    RunRecord rec{board, player, v.score, v.frames, v.seed, v.replay_hash, utc_now()};
    bool duplicate = false;
    std::string error;
    if (!store_->add(rec, duplicate, error))
        return duplicate ? error_answer(409, error) : error_answer(503, error);
    std::optional<RankedEntry> best;
    // Asked after the add, so the rank takes in the new run. The best may still be an older one:
    // posting 900 after 1200 answers with score 900 and a best of 1200.
    if (!store_->best(board, player, best, error) || !best) return error_answer(503, error);
    return answer(
        201,
        json{
            {"board", board}, {"player", player}, {"score", v.score}, {"best", entry_json(*best)}});
}

std::pair<int, std::string> Service::get_top(const std::string& board, const std::string& limit) {
    if (!valid_board(board)) return error_answer(404, "no such board");
    int n = 0;
    if (!parse_count(limit, 10, cfg_.max_top, n))
        return error_answer(400, "limit is 1 to " + std::to_string(cfg_.max_top));
    std::vector<RankedEntry> rows;
    std::string error;
    if (!store_->top(board, n, rows, error)) return error_answer(503, error);
    // An explicit array, so a board with no rows answers [] and not null.
    json entries = json::array();
    for (const RankedEntry& e : rows)
        entries.push_back(entry_json(e));
    return answer(200, json{{"board", board}, {"entries", entries}});
}

std::pair<int, std::string> Service::get_player(const std::string& board, const std::string& name) {
    if (!valid_board(board)) return error_answer(404, "no such board");
    // The same normalising as in post_run, so a lookup matches the form the name was stored in.
    const std::string player = normalise_player(name);
    if (player.empty()) return error_answer(400, "not a player's name");
    std::optional<RankedEntry> best;
    std::string error;
    if (!store_->best(board, player, best, error)) return error_answer(503, error);
    if (!best) return error_answer(404, "no run of " + player + " on " + board);
    return answer(200, json{{"board", board}, {"best", entry_json(*best)}});
}

std::pair<int, std::string> Service::get_around(const std::string& board, const std::string& name,
                                                const std::string& radius) {
    if (!valid_board(board)) return error_answer(404, "no such board");
    const std::string player = normalise_player(name);
    if (player.empty()) return error_answer(400, "not a player's name");
    int r = 0;
    if (!parse_count(radius, 5, cfg_.max_radius, r))
        return error_answer(400, "radius is 1 to " + std::to_string(cfg_.max_radius));
    std::optional<RankedEntry> best;
    std::string error;
    if (!store_->best(board, player, best, error)) return error_answer(503, error);
    if (!best) return error_answer(404, "no run of " + player + " on " + board);
    std::vector<RankedEntry> rows;
    // The window is cut at rank 1 but keeps its full reach below the player. Rank 20 with radius 5
    // gives 15 to 25, 11 rows; rank 3 starts at 1 and asks for 2 + 5 + 1 = 8 rows.
    const int64_t first = std::max<int64_t>(1, best->rank - r);
    if (!store_->range(board, first, int(best->rank - first) + r + 1, rows, error))
        return error_answer(503, error);
    json entries = json::array();
    for (const RankedEntry& e : rows)
        entries.push_back(entry_json(e));
    return answer(200, json{{"board", board}, {"player", player}, {"entries", entries}});
}

std::pair<int, std::string> Service::get_daily() {
    // Read once, so the day, the seed and the board name agree even at midnight. post_run checks
    // daily runs against the same daily_seed.
    const std::string day = cfg_.today();
    return answer(200, json{{"day", day}, {"seed", daily_seed(day)}, {"board", "daily-" + day}});
}

std::pair<int, std::string> Service::get_health() {
    const bool ok = store_->healthy();
    // The status alone tells a monitor whether the store works; the waiting count does not affect
    // it.
    return answer(ok ? 200 : 503,
                  json{{"ok", ok}, {"store", store_->kind()}, {"waiting", pool_.waiting()}});
}

// [SECTION] HTTP

bool Service::listen(const std::string& host, int port) {
    httplib::Server& s = *server_;
    // Stops large bodies while they are being read; post_run repeats the limit for callers that do
    // not come through HTTP.
    s.set_payload_max_length(cfg_.max_body);
    s.set_read_timeout(10, 0);
    s.set_write_timeout(10, 0);
    // Captures nothing and is copied into each handler, because the server keeps the handlers
    // beyond this scope.
    auto reply = [](httplib::Response& res, const std::pair<int, std::string>& a) {
        res.status = a.first;
        res.set_content(a.second, "application/json");
    };
    s.Get("/health", [this, reply](const httplib::Request&, httplib::Response& res) {
        reply(res, get_health());
    });
    s.Get("/daily", [this, reply](const httplib::Request&, httplib::Response& res) {
        reply(res, get_daily());
    });
    s.Post("/runs", [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply(res, post_run(req.body));
    });
    s.Get(R"(/boards/([^/]+)/top)",
          [this, reply](const httplib::Request& req, httplib::Response& res) {
              // A missing parameter reads as empty text, which parse_count turns into the default.
              reply(res, get_top(req.matches[1], req.get_param_value("limit")));
          });
    s.Get(R"(/boards/([^/]+)/players/([^/]+))",
          [this, reply](const httplib::Request& req, httplib::Response& res) {
              reply(res, get_player(req.matches[1], req.matches[2]));
          });
    s.Get(R"(/boards/([^/]+)/around/([^/]+))",
          [this, reply](const httplib::Request& req, httplib::Response& res) {
              reply(res, get_around(req.matches[1], req.matches[2], req.get_param_value("radius")));
          });
    s.set_error_handler([reply](const httplib::Request&, httplib::Response& res) {
        // The server also calls this for error statuses the handlers above set themselves; the
        // test keeps their messages and fills in only empty answers, such as an unknown path.
        if (res.body.empty()) reply(res, {res.status, json{{"error", "no such request"}}.dump()});
    });
    if (port == 0) {
        const int p = s.bind_to_any_port(host);
        if (p <= 0) return false;
        // Stored before serving starts, so whoever returns from wait_until_listening can read the
        // real port.
        port_ = p;
    } else {
        if (!s.bind_to_port(host, port)) return false;
        port_ = port;
    }
    return s.listen_after_bind();
}

bool Service::wait_until_listening(int timeout_ms) const {
    // Looks before each 10 ms sleep, so a timeout of 25 looks three times and a timeout of 0
    // returns false without looking.
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        if (server_->is_running()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Service::stop() {
    server_->stop();
}

}  // namespace zk::leaderboard
