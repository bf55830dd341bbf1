#pragma once
// The statements both back ends share. Placeholders are $1, $2, ... in order
// of first use, which PostgreSQL reads as positions and SQLite as named
// parameters numbered in the same order.
#include <string>
#include <vector>

namespace zk::leaderboard::sql {

// A player's best run on a board: no run of theirs scores more, or as much
// and earlier.
inline constexpr const char* kBestRows =
    "SELECT s.player, s.score, s.frames, s.created_at, s.id FROM scores s "
    "WHERE s.board = $1 AND NOT EXISTS (SELECT 1 FROM scores t WHERE t.board = s.board "
    "AND t.player = s.player AND (t.score > s.score OR (t.score = s.score AND t.id < s.id)))";

inline const std::string kTop =
    std::string(kBestRows) + " ORDER BY s.score DESC, s.id ASC LIMIT $2";
inline const std::string kRange =
    std::string(kBestRows) + " ORDER BY s.score DESC, s.id ASC LIMIT $2 OFFSET $3";
inline const std::string kBestOf = std::string(kBestRows) + " AND s.player = $2";
// How many players rank above a best run of (score, id).
inline const std::string kRankAbove = "SELECT COUNT(*) FROM (" + std::string(kBestRows) +
                                      ") b WHERE b.score > $2 OR (b.score = $2 AND b.id < $3)";
inline constexpr const char* kInsert =
    "INSERT INTO scores (board, player, score, frames, seed, replay_hash, created_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7)";
inline constexpr const char* kHasReplay =
    "SELECT COUNT(*) FROM scores WHERE board = $1 AND replay_hash = $2";

// The migrations, in order; each back end has its own spelling of the
// first (the id column).
inline std::vector<std::string> migrations(bool postgres) {
    return {
        std::string("CREATE TABLE scores (") +
            (postgres ? "id BIGSERIAL PRIMARY KEY" : "id INTEGER PRIMARY KEY AUTOINCREMENT") +
            ", board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, "
            "frames INTEGER NOT NULL, seed BIGINT NOT NULL, replay_hash TEXT NOT NULL, "
            "created_at TEXT NOT NULL, UNIQUE (board, replay_hash))",
        "CREATE INDEX scores_by_board ON scores (board, score DESC, id)",
        "CREATE INDEX scores_by_player ON scores (board, player)",
    };
}

}  // namespace zk::leaderboard::sql
