#pragma once
// [SECTION] Where the scores live
// One interface, two back ends: SQLite (one file, nothing to set up) and
// PostgreSQL (a server, for a deployment that outgrows one machine). Both
// hold the same table, made and upgraded by the same numbered migrations,
// and are reached through parameterised statements only: no text a player
// sends is ever part of a statement.
//
// A board ranks each player's best run: equal scores rank by who made them
// first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zk::leaderboard {

struct RunRecord {
    std::string board;   // "challenge", or "daily-YYYY-MM-DD"
    std::string player;  // validated and normalised (normalise_player)
    int score = 0;
    uint32_t frames = 0;
    uint64_t seed = 0;
    std::string replay_hash;
    std::string created_at;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

struct RankedEntry {
    int64_t rank = 0;  // 1 is the best
    std::string player;
    int score = 0;
    uint32_t frames = 0;
    std::string created_at;
};

class ScoreStore {
  public:
    virtual ~ScoreStore() = default;
    virtual std::string kind() const = 0;  // "sqlite", "postgresql"
    // Makes or upgrades the table; false with the reason.
    virtual bool migrate(std::string& error) = 0;
    // Adds a run in one transaction. False with the reason; `duplicate` when
    // this very replay is on the board already.
    virtual bool add(const RunRecord& run, bool& duplicate, std::string& error) = 0;
    // The best `limit` players of a board.
    virtual bool top(const std::string& board, int limit, std::vector<RankedEntry>& out,
                     std::string& error) = 0;
    // A player's best run with its rank (nullopt: no run).
    virtual bool best(const std::string& board, const std::string& player,
                      std::optional<RankedEntry>& out, std::string& error) = 0;
    // The ranks from `rank - radius` to `rank + radius` around a rank.
    virtual bool range(const std::string& board, int64_t first_rank, int count,
                       std::vector<RankedEntry>& out, std::string& error) = 0;
    virtual bool healthy() = 0;
};

// A file in `dir` (made if missing): leaderboard.sqlite.
std::unique_ptr<ScoreStore> open_sqlite_store(const std::string& dir, std::string& error);
// A PostgreSQL connection string ("host=... port=... dbname=... user=...").
std::unique_ptr<ScoreStore> open_postgres_store(const std::string& conninfo, std::string& error);

// A player's name as shown on a board: spaces at the ends dropped, runs of
// spaces made one, 1 to 24 characters of printable UTF-8 (no control
// characters, no markup brackets). Empty when the name cannot be used.
std::string normalise_player(const std::string& name);

}  // namespace zk::leaderboard
