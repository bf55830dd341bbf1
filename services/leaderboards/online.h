#pragma once
// [SECTION] The game's own online board
// The desktop's board when services.cfg names a service
// (tools/zarkenly-leaderboard, docs/leaderboard.md): a finished Challenge
// run is posted with its replay, which the service plays again to rank the
// score it computes; downloads are its top, around-the-player and
// player's-best lists, and the Daily run's board of the day.
//
// Nothing here waits on the network inside a frame on the desktop: requests
// go to the transport's own threads, and what they finished is picked up at
// the start of a frame (frame_started) and handed to the screen as an
// answer with its request id. A game that waits for its sound groups (the
// tests, the tools, the sim) also waits for an answer on the frame it is
// due, so a run there goes the same way every time.
//
// Posts are kept in a small queue in the save folder until the service has
// answered them: a service that is away gets the run later (after a
// restart too); a run it accepted, or refused for good, leaves the queue.
// The service keeps one entry per replay, so a run posted again after a
// crash between its acceptance and the queue's rewrite is answered "posted
// before" and counted once.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "services/leaderboards/leaderboards.h"

namespace zk {

// [SECTION] Transports

struct HttpAnswer {
    int status = 0;  // the HTTP status; 0 when no answer came (unreachable, timed out)
    std::string body;
    std::string error;  // why no answer came
};

// Sends requests on threads of its own. Every call returns at once except
// wait().
class LeaderboardTransport {
  public:
    virtual ~LeaderboardTransport() = default;
    // Starts a request ("GET" or "POST", a path with its query, a JSON
    // body); its ticket.
    virtual uint64_t send(const std::string& method, const std::string& path,
                          const std::string& body) = 0;
    // The answer of a ticket once it is in; each is handed over once.
    virtual bool take(uint64_t ticket, HttpAnswer& out) = 0;
    // Waits up to `ms` for the ticket's answer; true once it is in.
    virtual bool wait(uint64_t ticket, int ms) = 0;
    // Where it sends to, for the log.
    virtual std::string address() const = 0;
};

// The build's HTTP client (services/leaderboards/http_transport.cpp); a
// build without one (the browser's) leaves it unset and keeps the local
// board.
using LeaderboardTransportFactory =
    std::unique_ptr<LeaderboardTransport> (*)(const std::string& address);
bool leaderboard_set_transport_factory(LeaderboardTransportFactory f);
LeaderboardTransportFactory leaderboard_transport_factory();

// [SECTION] The retry queue

struct QueuedRun {
    std::string board;  // "challenge" or "daily-YYYY-MM-DD"
    std::string player;
    int score = 0;
    std::vector<uint8_t> replay;
};

// The queue file: "ZKLQ", a version, the count, then each run with its
// length and a hash of its bytes. Reading keeps every run whose bytes are
// whole and hash right and reports how many it dropped; it never reads
// past the end.
struct RunQueueFile {
    static constexpr const char* kFileName = "leaderboard-queue.dat";
    static constexpr uint16_t kVersion = 1;
    static constexpr int kMaxRuns = 8;
    // The whole file stays under the save area's read limit.
    static constexpr size_t kMaxBytes = 960 * 1024;

    static std::vector<uint8_t> write(const std::vector<QueuedRun>& runs);
    // `dropped`: runs (or trailing bytes) that could not be used.
    static std::vector<QueuedRun> read(std::span<const uint8_t> bytes, int& dropped,
                                       std::string& problem);
    static size_t size_of(const QueuedRun& r);
};

// [SECTION] The provider

class OnlineLeaderboard final : public LeaderboardProvider {
  public:
    static constexpr const char* kBoard = "challenge";
    static constexpr int kFinishFrames = 600;    // a posted run's replay is written by then
    static constexpr int kRetryFirst = 60 * 60;  // frames before the first retry
    static constexpr int kRetryMost = 16 * 60 * 60;
    static constexpr int kWaitMs = 120000;  // the longest a waiting game waits for one answer
    static constexpr size_t kMaxAnswerBytes = 256 * 1024;

    OnlineLeaderboard(std::unique_ptr<LeaderboardTransport> transport, std::string player_name);

    void post(Game& g, int score) override;
    int download(Game& g, LeaderboardList list) override;
    void frame_started(Game& g) override;
    void cancel(Game& g) override;

    const std::vector<QueuedRun>& queue() const { return queue_; }
    bool posting() const { return post_ticket_ != 0; }
    const std::string& player_name() const { return player_; }
    std::string address() const { return transport_->address(); }

    // An answer of the service as the screen's entries text: a list of
    // {"rank", "name", "score"}, or {"error": ...} for a failure.
    static std::string entries_of(LeaderboardList list, const std::string& player,
                                  const HttpAnswer& a);
    // The board a finished run goes to: the day's, when its replay was
    // played from today's or yesterday's seed; else the Challenge board.
    static std::string board_of(std::span<const uint8_t> replay, const std::string& today);

  private:
    struct Download {
        int request = -1;
        uint64_t ticket = 0;
        LeaderboardList list = LeaderboardList::Top;
        int due = 0;  // the first frame its answer may arrive on
    };
    struct PendingPost {
        bool waiting = false;
        int score = 0;
        uint64_t runs_before = 0;  // the recorder's finished runs when it was asked
        int asked = 0;
    };

    void load_queue(Game& g);
    void save_queue(Game& g);
    void enqueue(Game& g, QueuedRun run);
    void send_next(Game& g);
    void post_answered(Game& g, const HttpAnswer& a);
    bool waits(const Game& g) const;

    std::unique_ptr<LeaderboardTransport> transport_;
    std::string player_;
    std::vector<Download> downloads_;
    std::vector<uint64_t> abandoned_;  // tickets of a closed screen's downloads
    PendingPost pending_;
    std::vector<QueuedRun> queue_;
    bool queue_loaded_ = false;
    uint64_t post_ticket_ = 0;
    int next_try_ = 0;  // frame of the next post attempt
    int retry_wait_ = kRetryFirst;
};

}  // namespace zk
