// The embedded store: one SQLite file, written in transactions (WAL), busy
// waits bounded, one connection behind a lock (SQLite serialises writers
// anyway; reads are a few milliseconds).
#include <sqlite3.h>

#include <filesystem>
#include <mutex>

#include "tools/zarkenly-leaderboard/lib/store.h"
#include "tools/zarkenly-leaderboard/lib/store_sql.h"

namespace zk::leaderboard {

namespace {

// Keeps the board's runs in a SQLite file through the C interface. Statement owns one prepared
// statement from its constructor to its destructor, so the early returns in the store release
// theirs. SqliteStore holds its mutex while it uses the handle, and turns SQLite's result codes
// into false plus a message. Its private helpers exec, fail and rollback take no lock and count on
// the caller for it. open_sqlite_store opens the file, passes the handle to the store and returns
// it only after migrate has succeeded.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& text) {
        ok_ = sqlite3_prepare_v2(db, text.c_str(), -1, &st_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(st_); }
    bool ok() const { return ok_; }
    void bind(int i, const std::string& s) {
        // Parameters are numbered from 1, the columns read below from 0. SQLITE_TRANSIENT makes
        // SQLite copy the bytes, so s need not outlive this call.
        sqlite3_bind_text(st_, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
    int step() { return sqlite3_step(st_); }
    int64_t integer(int c) { return sqlite3_column_int64(st_, c); }
    std::string text(int c) {
        // SQLite gives a null pointer for a NULL column, and a std::string must not be built from
        // one.
        const unsigned char* p = sqlite3_column_text(st_, c);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }

  private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

class SqliteStore : public ScoreStore {
  public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override { sqlite3_close(db_); }
    std::string kind() const override { return "sqlite"; }

    bool migrate(std::string& error) override {
        std::lock_guard lock(mu_);
        if (!exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", error))
            return false;
        int64_t version = 0;
        {
            // The braces finalize this read before the first step's transaction begins.
            Statement st(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
            if (!st.ok() || st.step() != SQLITE_ROW) return fail(error);
            version = st.integer(0);
        }
        const auto steps = sql::migrations(false);
        // Each step commits together with its version row. If the second step fails, the version
        // stays 1 and the next start resumes at steps[1].
        for (size_t i = size_t(version); i < steps.size(); ++i) {
            if (!exec("BEGIN IMMEDIATE", error)) return false;
            Statement mark(db_, "INSERT INTO schema_version (version) VALUES ($1)");
            if (!exec(steps[i], error) || !mark.ok()) {
                // exec writes error only when it fails, so a ROLLBACK that works keeps the failed
                // step's message.
                exec("ROLLBACK", error);
                return false;
            }
            mark.bind(1, int64_t(i + 1));
            if (mark.step() != SQLITE_DONE || !exec("COMMIT", error)) {
                std::string ignored;
                exec("ROLLBACK", ignored);
                return fail(error);
            }
        }
        return true;
    }

    bool add(const RunRecord& r, bool& duplicate, std::string& error) override {
        std::lock_guard lock(mu_);
        duplicate = false;
        // IMMEDIATE takes the write lock before the duplicate check, so no other process can
        // insert the same run between the check and the insert.
        if (!exec("BEGIN IMMEDIATE", error)) return false;
        {
            Statement has(db_, sql::kHasReplay);
            if (!has.ok()) return rollback(error);
            has.bind(1, r.board);
            has.bind(2, r.replay_hash);
            if (has.step() != SQLITE_ROW) return rollback(error);
            if (has.integer(0) > 0) {
                duplicate = true;
                std::string ignored;
                exec("ROLLBACK", ignored);
                error = "this run is on the board already";
                return false;
            }
        }
        Statement st(db_, sql::kInsert);
        if (!st.ok()) return rollback(error);
        st.bind(1, r.board);
        st.bind(2, r.player);
        st.bind(3, int64_t(r.score));
        st.bind(4, int64_t(r.frames));
        st.bind(5, int64_t(r.seed));
        st.bind(6, r.replay_hash);
        st.bind(7, r.created_at);
        if (st.step() != SQLITE_DONE) return rollback(error);
        return exec("COMMIT", error);
    }

    bool top(const std::string& board, int limit, std::vector<RankedEntry>& out,
             std::string& error) override {
        // No lock here: range takes mu_, and a std::mutex must not be locked twice by one thread.
        return range(board, 1, limit, out, error);
    }

    bool range(const std::string& board, int64_t first_rank, int count,
               std::vector<RankedEntry>& out, std::string& error) override {
        std::lock_guard lock(mu_);
        out.clear();
        if (first_rank < 1) first_rank = 1;
        Statement st(db_, sql::kRange);
        if (!st.ok()) return fail(error);
        st.bind(1, board);
        st.bind(2, int64_t(count));
        // LIMIT takes the count and OFFSET the rows to skip, so first_rank 11 is bound as 10.
        st.bind(3, first_rank - 1);
        int64_t rank = first_rank;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            out.push_back(
                {rank++, st.text(0), int(st.integer(1)), uint32_t(st.integer(2)), st.text(3)});
        // The loop stops at anything but a row. SQLITE_DONE is the normal end, also for a page
        // past the last player; other codes are errors.
        return rc == SQLITE_DONE || fail(error);
    }

    bool best(const std::string& board, const std::string& player, std::optional<RankedEntry>& out,
              std::string& error) override {
        std::lock_guard lock(mu_);
        out.reset();
        Statement st(db_, sql::kBestOf);
        if (!st.ok()) return fail(error);
        st.bind(1, board);
        st.bind(2, player);
        const int rc = st.step();
        // No row means the player has no run on this board: success, with out left empty.
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) return fail(error);
        RankedEntry e{0, st.text(0), int(st.integer(1)), uint32_t(st.integer(2)), st.text(3)};
        const int64_t id = st.integer(4);
        Statement above(db_, sql::kRankAbove);
        if (!above.ok()) return fail(error);
        above.bind(1, board);
        // The id settles ties as range sorts them, the lower id first. If the top two runs both
        // score 900 with ids 5 and 8, the second counts one run above it and ranks 2.
        above.bind(2, int64_t(e.score));
        above.bind(3, id);
        if (above.step() != SQLITE_ROW) return fail(error);
        e.rank = above.integer(0) + 1;
        out = e;
        return true;
    }

    bool healthy() override {
        std::lock_guard lock(mu_);
        Statement st(db_, "SELECT 1");
        return st.ok() && st.step() == SQLITE_ROW;
    }

  private:
    bool exec(const std::string& text, std::string& error) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        // msg is copied into error before it is freed. It can be null, and then the handle's last
        // message is used.
        error = msg ? msg : sqlite3_errmsg(db_);
        sqlite3_free(msg);
        return false;
    }
    bool fail(std::string& error) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    bool rollback(std::string& error) {
        // The message is taken first, because the ROLLBACK is another call on the handle and
        // replaces it.
        fail(error);
        std::string ignored;
        exec("ROLLBACK", ignored);
        return false;
    }

    // Owned by the store. sqlite3_close refuses a handle that still has unfinalized statements, so
    // a Statement must not outlive the method that made it.
    sqlite3* db_;
    std::mutex mu_;
};

}  // namespace

std::unique_ptr<ScoreStore> open_sqlite_store(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir + ": " + ec.message();
        return nullptr;
    }
    const std::string path = dir + "/leaderboard.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still give a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // A crash mid-write leaves the last committed state: the write-ahead log
    // with full syncs.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
    // The store owns db from here on, so when migrate fails its destructor closes the handle.
    auto store = std::make_unique<SqliteStore>(db);
    if (!store->migrate(error)) return nullptr;
    return store;
}

}  // namespace zk::leaderboard
