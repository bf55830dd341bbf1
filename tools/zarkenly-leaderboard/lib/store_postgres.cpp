// The PostgreSQL store: the same table and migrations, one connection behind
// a lock, made again after the server went away (every statement of a
// request runs in one transaction, so a request the server dropped half-way
// left nothing behind).
#include <pqxx/pqxx>

#include <mutex>

#include "tools/zarkenly-leaderboard/lib/store.h"
#include "tools/zarkenly-leaderboard/lib/store_sql.h"

namespace zk::leaderboard {

namespace {

// Keeps the board's runs in a PostgreSQL database. The database methods hand a callback to run,
// which holds the mutex, connects if there is no open connection, and wraps the callback in one
// transaction committed when it returns. Results leave through variables the callbacks capture by
// reference, and an exception becomes false plus a message. Ranks are worked out while reading and
// not stored. open_postgres_store gives out a store only once migrate has succeeded.
class PostgresStore : public ScoreStore {
  public:
    explicit PostgresStore(std::string conninfo) : conninfo_(std::move(conninfo)) {}
    std::string kind() const override { return "postgresql"; }

    bool migrate(std::string& error) override {
        return run(error, [&](pqxx::work& w) {
            w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            // One migrating server at a time.
            w.exec("LOCK TABLE schema_version IN EXCLUSIVE MODE");
            // Read after the lock, so a server that waited sees the version the other one
            // committed. COALESCE gives 0 for an empty table.
            const int64_t version =
                w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int64_t>();
            const auto steps = sql::migrations(true);
            // The version is the number of steps applied, and so the index of the next: at version
            // 1 the loop starts at steps[1] and records 2. Existing steps must keep their places.
            for (size_t i = size_t(version); i < steps.size(); ++i) {
                w.exec(steps[i]);
                w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", int64_t(i + 1));
            }
        });
    }

    bool add(const RunRecord& r, bool& duplicate, std::string& error) override {
        duplicate = false;
        bool dup = false;
        const bool ok = run(error, [&](pqxx::work& w) {
            // Returning early still lets run commit, so ok is true and dup alone tells a refused
            // run from a stored one.
            if (w.exec_params(sql::kHasReplay, r.board, r.replay_hash)[0][0].as<int64_t>() > 0) {
                dup = true;
                return;
            }
            w.exec_params(sql::kInsert, r.board, r.player, r.score, int64_t(r.frames),
                          int64_t(r.seed), r.replay_hash, r.created_at);
        });
        if (ok && dup) {
            duplicate = true;
            error = "this run is on the board already";
            return false;
        }
        return ok;
    }

    bool top(const std::string& board, int limit, std::vector<RankedEntry>& out,
             std::string& error) override {
        return range(board, 1, limit, out, error);
    }

    bool range(const std::string& board, int64_t first_rank, int count,
               std::vector<RankedEntry>& out, std::string& error) override {
        out.clear();
        if (first_rank < 1) first_rank = 1;
        return run(error, [&](pqxx::work& w) {
            int64_t rank = first_rank;
            // The offset counts from 0: first_rank 11 with count 10 skips 10 rows and numbers the
            // next ones 11 to 20. No rows is still success.
            for (const auto& row : w.exec_params(sql::kRange, board, count, first_rank - 1))
                out.push_back({rank++, row[0].as<std::string>(), row[1].as<int>(),
                               uint32_t(row[2].as<int64_t>()), row[3].as<std::string>()});
        });
    }

    bool best(const std::string& board, const std::string& player, std::optional<RankedEntry>& out,
              std::string& error) override {
        out.reset();
        return run(error, [&](pqxx::work& w) {
            const pqxx::result r = w.exec_params(sql::kBestOf, board, player);
            // A player without a run is success with out left empty.
            if (r.empty()) return;
            RankedEntry e{0, r[0][0].as<std::string>(), r[0][1].as<int>(),
                          uint32_t(r[0][2].as<int64_t>()), r[0][3].as<std::string>()};
            const int64_t id = r[0][4].as<int64_t>();
            // Three best runs above give rank 4.
            e.rank = w.exec_params(sql::kRankAbove, board, e.score, id)[0][0].as<int64_t>() + 1;
            out = e;
        });
    }

    bool healthy() override {
        std::string ignored;
        return run(ignored, [](pqxx::work& w) { w.exec("SELECT 1"); });
    }

  private:
    template <typename F>
    bool run(std::string& error, F&& body) {
        std::lock_guard lock(mu_);
        // A dropped connection is made again once, at once; a server that is
        // still away fails this request, and the next one tries again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (!conn_ || !conn_->is_open())
                    conn_ = std::make_unique<pqxx::connection>(conninfo_);
                // If body throws, w is destroyed without a commit, which rolls its statements
                // back.
                pqxx::work w(*conn_);
                body(w);
                w.commit();
                return true;
            } catch (const pqxx::broken_connection& e) {
                // This handler must stay ahead of the std::exception one, which would also match
                // and return without the second attempt.
                conn_.reset();
                error = std::string("the database is unreachable: ") + e.what();
            } catch (const std::exception& e) {
                error = std::string("the database refused: ") + e.what();
                if (conn_ && !conn_->is_open()) conn_.reset();
                return false;
            }
        }
        return false;
    }

    std::string conninfo_;
    std::unique_ptr<pqxx::connection> conn_;
    std::mutex mu_;
};

}  // namespace

std::unique_ptr<ScoreStore> open_postgres_store(const std::string& conninfo, std::string& error) {
    auto store = std::make_unique<PostgresStore>(conninfo);
    if (!store->migrate(error)) return nullptr;
    return store;
}

}  // namespace zk::leaderboard
