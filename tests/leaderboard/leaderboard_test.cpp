// The Challenge leaderboard service: runs are checked by playing them, the
// board ranks what play computed, both stores behave the same, and the HTTP
// API answers every request with a bounded JSON body.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/zarkenly-leaderboard/lib/service.h"
#include "tools/zarkenly-leaderboard/lib/store.h"
#include "tools/zarkenly-leaderboard/lib/verify.h"

namespace zk::leaderboard {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// mkdtemp rewrites the six X's in place, in the buffer of t, and creates the folder, so the string
// returned is the path that now exists. An empty string means the folder could not be made.
std::string temp_dir(const std::string& what) {
    std::string t = (fs::temp_directory_path() / ("zk-lb-" + what + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) return {};
    return t;
}

// A file that cannot be opened gives an empty vector, not an error, because the iterators of a
// closed stream are at the end from the start. That is why the verify test checks that the scored
// run is not empty before it alters its bytes.
std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard base64 with padding, to build the "replay" field of a post. Three bytes become four
// characters; one byte left over becomes two characters and "==", two become three and "=". For
// example the bytes of "Man" give "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==".
std::string base64(const std::vector<uint8_t>& b) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // The bound is written as i + 2 < size, not i < size - 2, since the unsigned subtraction would
    // wrap round for an input of fewer than two bytes. When the loop ends, i stands at the first
    // byte left over.
    for (; i + 2 < b.size(); i += 3) {
        const uint32_t v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += k[(v >> s) & 63];
    }
    if (i + 1 == b.size()) {
        const uint32_t v = b[i] << 16;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == b.size()) {
        const uint32_t v = (b[i] << 16) | (b[i + 1] << 8);
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += k[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Runs recorded by zarkenly-sim from this very build: a Challenge run that
// strikes a core and falls (700 points), one that only falls (0), one cut
// off before its end, a story run, and the Daily run of 2026-12-24.
struct Runs {
    std::vector<uint8_t> scored, zero, unfinished, story, daily;
    // One line for each simulator command that failed; empty when all five recordings were made.
    // Tests assert on this before they use the bytes.
    std::string error;
};

const Runs& runs() {
    // A function-local static, so the simulator plays the five runs once, on the first call, and
    // later tests in the same process share the same read-only bytes.
    static const Runs r = [] {
        Runs out;
        const std::string dir = temp_dir("runs");
        const std::string sim = std::string(ZK_BINARY_DIR) + "/zarkenly-sim";
        {
            // The inner block closes the stream, which flushes steer.txt to disk before the first
            // simulator command reads it.
            std::ofstream s(dir + "/steer.txt");
            s << "60 right down\n200 right up\n200 left down\n";
        }
        auto record = [&](const std::string& args, const std::string& name) {
            const std::string cmd =
                sim + " --quiet " + args + " --record " + dir + "/" + name + " > /dev/null 2>&1";
            // A failed command is noted and recording goes on, so one pass reports every failure.
            // The bytes read back may then be empty.
            if (std::system(cmd.c_str()) != 0) out.error += "failed: " + cmd + "\n";
            return read_bytes(dir + "/" + name);
        };
        out.scored = record("--floor 2 --frames 4000 --input " + dir + "/steer.txt", "scored.zkr");
        out.zero = record("--floor 2 --frames 4000", "zero.zkr");
        // The same command as for the zero run but with 900 frames in place of 4000, which stops
        // the recording before the run has a result.
        out.unfinished = record("--floor 2 --frames 900", "unfinished.zkr");
        out.story = record("--floor 101 --frames 600", "story.zkr");
        out.daily = record(
            "--floor 2 --daily --utc-date 2026-12-24 --frames 4000 --input " + dir + "/steer.txt",
            "daily.zkr");
        return out;
    }();
    return r;
}

TEST(LeaderboardVerify, PlaysEachRunAndRefusesWhatDoesNotHold) {
    const Runs& r = runs();
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_FALSE(r.scored.empty());
    std::vector<uint8_t> flipped = r.scored;
    // The exclusive or with a non-zero value is certain to change the byte, whatever it held.
    flipped[flipped.size() - 3] ^= 0x5a;  // inside the input records
    std::vector<uint8_t> cut(r.scored.begin(), r.scored.begin() + r.scored.size() / 2);
    // Starts from the default limits and lowers just one, so that a refusal can come only from
    // that bound. The short_runs limits do the same for the frame count.
    VerifyLimits small;
    small.max_replay_bytes = 64;
    VerifyLimits short_runs;
    short_runs.max_frames = 500;
    struct Case {
        const char* what;
        // Points at a recording in runs() or at the local flipped and cut vectors. They are
        // declared before the table and so outlive it.
        const std::vector<uint8_t>* bytes;
        int claimed;
        VerifyLimits limits;
        bool ok;
        // Text the error must contain. An empty string is found at position 0 of any error, so the
        // changed-inputs case accepts whichever reason is given, as long as there is one.
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a struck core and a fall", &r.scored, 700, {}, true, ""},
        {"no core struck", &r.zero, 0, {}, true, ""},
        {"a claimed score the run does not make", &r.scored, 5000, {}, false, "scores 700"},
        {"a replay with its inputs changed", &flipped, 700, {}, false, ""},
        {"half a replay", &cut, 700, {}, false, "cannot be read"},
        {"a run cut off before its result", &r.unfinished, 0, {}, false, "does not end"},
        {"a story run", &r.story, 0, {}, false, "not a Challenge run"},
        {"a replay over the size bound", &r.scored, 700, small, false, "larger than 64 bytes"},
        {"a run over the frame bound", &r.scored, 700, short_runs, false, "longer than 500"},
    };
    for (const Case& c : cases) {
        const Verdict v = verify_run(*c.bytes, c.claimed, c.limits);
        EXPECT_EQ(v.ok, c.ok) << c.what << ": " << v.error;
        if (!c.ok) {
            EXPECT_FALSE(v.error.empty()) << c.what;
            EXPECT_NE(v.error.find(c.says), std::string::npos) << c.what << ": " << v.error;
        } else {
            // The score comes from the verdict, not from the claim: the same scored replay passes
            // with a claim of 700 and is refused with 5000.
            EXPECT_EQ(v.score, c.claimed) << c.what;
            EXPECT_EQ(v.replay_hash.size(), 16u);
        }
    }
}

TEST(LeaderboardNames, AreNormalisedAndBounded) {
    struct Case {
        std::string in, out;
    };
    // An empty result stands for a name that is refused. Runs of blanks and a tab shrink to single
    // spaces, but a bell character, bad UTF-8 or angle brackets refuse the whole name and are not
    // cut out of it. Length works the same way: 24 characters pass unchanged, and 25 give nothing,
    // not the first 24. The quote and semicolon name stays as typed, because the stores have to
    // cope with it.
    const std::vector<Case> cases = {
        {"Ada", "Ada"},
        {"  Ada   Lovelace ", "Ada Lovelace"},
        {"\xed\x95\x9c\xea\xb8\x80 \xe3\x81\x8b\xe3\x81\xaa",
         "\xed\x95\x9c\xea\xb8\x80 \xe3\x81\x8b\xe3\x81\xaa"},
        {"Bob'); DROP TABLE x;--", "Bob'); DROP TABLE x;--"},
        {"", ""},
        {"   ", ""},
        {"<script>", ""},
        {"tab\tinside", "tab inside"},
        {"bell\a", ""},
        {"\xff\xfe", ""},               // not UTF-8
        {"right\xe2\x80\xaeleft", ""},  // a direction override
        {std::string(24, 'x'), std::string(24, 'x')},
        {std::string(25, 'x'), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalise_player(c.in), c.out) << "\"" << c.in << "\"";
}

// [SECTION] the stores, the same suite on both back ends

// A throwaway PostgreSQL cluster in a temporary folder, on a free port,
// reached through its own socket folder; removed at the end.
class PostgresCluster {
  public:
    // Each step needs the one before it: find the binaries, make the folder, hand it over, initdb,
    // start, createdb. The constructor does not throw on a failed step; it leaves the reason in
    // error_ and returns, and open_store checks that before it connects.
    PostgresCluster() {
        const std::string bin = find_bin();
        if (bin.empty()) {
            error_ = "no PostgreSQL server binaries (postgresql is in scripts/packages)";
            return;
        }
        dir_ = temp_dir("pg");
        // The server refuses to run as root: as root, the cluster belongs to
        // the postgres user.
        const bool root = geteuid() == 0;
        // A prefix with its own trailing blank, or nothing, so it can be glued in front of each
        // server command in either case.
        as_ = root ? "runuser -u postgres -- " : "";
        // mkdtemp makes the folder readable by its owner alone, so initdb run as postgres could
        // not write in it while root owns it.
        if (root && std::system(("chown postgres " + dir_).c_str()) != 0) {
            error_ = "cannot hand " + dir_ + " to the postgres user";
            return;
        }
        std::random_device rd;
        // Gives 20000 to 39999, so the number always has five digits; open_store cuts exactly five
        // characters out of the connection string. The server opens no TCP port, so the number
        // only names the socket file in this cluster's own folder and cannot clash with another
        // server.
        port_ = 20000 + int(rd() % 20000);
        // Trust authentication lets local clients connect without a password, and the superuser is
        // named zk to match the user in conninfo().
        const std::string init = as_ + bin + "/initdb -D " + dir_ + "/data -A trust -U zk > " +
                                 dir_ + "/initdb.log 2>&1";
        if (std::system(init.c_str()) != 0) {
            error_ = "initdb failed: " + init;
            return;
        }
        // The -w flag makes pg_ctl wait until the server takes connections, which createdb needs
        // right after. The -k option puts the socket in the temporary folder, and the empty
        // listen_addresses turns TCP off.
        const std::string start = as_ + bin + "/pg_ctl -D " + dir_ + "/data -l " + dir_ +
                                  "/server.log -w -o \"-p " + std::to_string(port_) + " -k " +
                                  dir_ + " -c listen_addresses=''\" start > /dev/null 2>&1";
        if (std::system(start.c_str()) != 0) {
            error_ = "the server did not start: " + start;
            return;
        }
        // Set only after a successful start, so the destructor does not try to stop a server that
        // never ran.
        started_ = true;
        bin_ = bin;
        std::system((as_ + bin + "/createdb -h " + dir_ + " -p " + std::to_string(port_) +
                     " -U zk scores > /dev/null 2>&1")
                        .c_str());
    }
    // The server has to stop before its files are deleted under it. Immediate mode skips the
    // orderly shutdown, which costs nothing as the data is thrown away. The folder is removed even
    // if a later step failed.
    ~PostgresCluster() {
        if (started_)
            std::system(
                (as_ + bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate stop > /dev/null 2>&1")
                    .c_str());
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    const std::string& error() const { return error_; }
    // A host that is a folder path makes the client library use the socket in it. The order of the
    // parts matters: open_store reads the host from position 5 up to the first blank and the port
    // from just after "port=".
    std::string conninfo() const {
        return "host=" + dir_ + " port=" + std::to_string(port_) + " dbname=scores user=zk";
    }
    // An immediate stop acts like a crash: open connections are cut and the next start recovers
    // from the write-ahead log. The folder and port stay the same, so the connection string a
    // store already holds is still good, and -w returns once the server answers again.
    void restart() {
        std::system((as_ + bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate stop > /dev/null 2>&1")
                        .c_str());
        std::system((as_ + bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ +
                     "/server.log -w -o \"-p " + std::to_string(port_) + " -k " + dir_ +
                     " -c listen_addresses=''\" start > /dev/null 2>&1")
                        .c_str());
    }

  private:
    // Tries the newest version first and takes the first folder that holds initdb. An empty result
    // becomes the constructor's first error.
    static std::string find_bin() {
        for (const char* v : {"17", "16", "15", "14", "13"}) {
            const std::string b = std::string("/usr/lib/postgresql/") + v + "/bin";
            if (fs::exists(b + "/initdb")) return b;
        }
        return {};
    }
    std::string dir_, bin_, as_, error_;
    int port_ = 0;
    bool started_ = false;
};

// Built on the first PostgreSQL test and shared by the later ones, since initdb and a start are
// slow; its destructor runs at process exit. A run of the SQLite tests alone never starts a
// server.
PostgresCluster& cluster() {
    static PostgresCluster c;
    return c;
}

// Returns null with the reason in error when no store could be opened. If only the emptying of the
// table fails, the store is still returned and error is set, so a caller that needs an empty board
// must check both.
std::unique_ptr<ScoreStore> open_store(const std::string& kind, std::string& error) {
    if (kind == "sqlite") return open_sqlite_store(temp_dir("sqlite"), error);
    if (!cluster().error().empty()) {
        error = cluster().error();
        return nullptr;
    }
    // Each test starts on an empty table.
    auto store = open_postgres_store(cluster().conninfo(), error);
    // The wipe comes after the store is open, because createdb leaves a database without tables
    // and TRUNCATE needs one to be there.
    if (store) {
        // From "host=/tmp/f port=23456 dbname=scores user=zk" this cuts "/tmp/f" and "23456" for
        // psql.
        const std::string wipe =
            "psql -q -h " + cluster().conninfo().substr(5, cluster().conninfo().find(' ') - 5) +
            " -p " + cluster().conninfo().substr(cluster().conninfo().find("port=") + 5, 5) +
            " -U zk -d scores -c 'TRUNCATE scores' > /dev/null 2>&1";
        if (std::system(wipe.c_str()) != 0) error = "cannot empty the table: " + wipe;
    }
    return store;
}

class Stores : public ::testing::TestWithParam<std::string> {};

// Every record carries the same time text, so that field cannot settle a tie; the hash is what
// makes one run different from another.
RunRecord run(const std::string& player, int score, const std::string& hash,
              const std::string& board = "challenge") {
    return RunRecord{board, player, score, 1000, 1, hash, "2026-12-24T12:00:00Z"};
}

TEST_P(Stores, RankEachPlayersBestRunAndKeepRunsApart) {
    std::string error;
    auto store = open_store(GetParam(), error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(error.empty()) << error;
    bool dup = false;
    // Ada's later, better run counts; Bob ties Cy's score later, so Cy ranks
    // first; a daily board is apart.
    for (const RunRecord& r :
         {run("Ada", 300, "a1"), run("Cy", 500, "c1"), run("Bob", 500, "b1"), run("Ada", 900, "a2"),
          run("Dee", 100, "d1"), run("Bob'); DROP TABLE x;--", 50, "r1"),
          run("Eve", 9999, "e1", "daily-2026-12-24")})
        ASSERT_TRUE(store->add(r, dup, error)) << error;
    // A replay hash already stored is refused, and dup tells this refusal apart from a failure of
    // the store.
    EXPECT_FALSE(store->add(run("Ada", 900, "a2"), dup, error));
    EXPECT_TRUE(dup) << "the same replay twice";

    std::vector<RankedEntry> top;
    ASSERT_TRUE(store->top("challenge", 10, top, error)) << error;
    std::vector<std::string> order;
    for (const RankedEntry& e : top)
        order.push_back(std::to_string(e.rank) + " " + e.player + " " + std::to_string(e.score));
    // Six runs went to this board but five players show: Ada's 300 is hidden behind her 900. Cy
    // and Bob both have 500 and still get ranks 2 and 3, not a shared one.
    EXPECT_EQ(order, (std::vector<std::string>{"1 Ada 900", "2 Cy 500", "3 Bob 500", "4 Dee 100",
                                               "5 Bob'); DROP TABLE x;-- 50"}));
    std::optional<RankedEntry> best;
    ASSERT_TRUE(store->best("challenge", "Bob", best, error)) << error;
    ASSERT_TRUE(best);
    EXPECT_EQ(best->rank, 3);
    // An unknown player is a successful answer with no entry. best still holds Bob from the call
    // before, so the store has to clear it.
    ASSERT_TRUE(store->best("challenge", "Nobody", best, error));
    EXPECT_FALSE(best);
    std::vector<RankedEntry> around;
    // Asks for two entries starting at rank 2, with ranks counted from 1: Cy, then Bob.
    ASSERT_TRUE(store->range("challenge", 2, 2, around, error));
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0].player, "Cy");
    EXPECT_EQ(around[1].rank, 3);
    // The same vector held five entries before; a size of 1 shows that top() replaces its contents
    // and does not append.
    ASSERT_TRUE(store->top("daily-2026-12-24", 10, top, error));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].player, "Eve");
    EXPECT_TRUE(store->healthy());
    // Migrating again is a no-op that keeps every run.
    ASSERT_TRUE(store->migrate(error)) << error;
    ASSERT_TRUE(store->top("challenge", 10, top, error));
    EXPECT_EQ(top.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, Stores, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// Every run has its own player and hash, so each accepted one must be a row of its own, and the
// limit of 100 is above the 60 sent. The number of rows can then be compared directly with the
// number accepted.
TEST(PostgresStore, ARestartedServerLosesNothingAcceptedAndShowsNothingHalfWritten) {
    std::string error;
    auto store = open_store("postgres", error);
    ASSERT_TRUE(store) << error;
    bool dup = false;
    int accepted = 0, refused = 0;
    for (int i = 0; i < 60; ++i) {
        if (i == 30) cluster().restart();  // the database goes away mid-stream
        if (store->add(run("P" + std::to_string(i), i, "h" + std::to_string(i)), dup, error))
            ++accepted;
        else
            ++refused;
    }
    std::vector<RankedEntry> top;
    ASSERT_TRUE(store->top("challenge", 100, top, error)) << error;
    // Equality checks both directions: fewer rows would mean an accepted run was lost, more would
    // mean a refused one was stored after all.
    EXPECT_EQ(int(top.size()), accepted) << "refused " << refused;
    // At most two of the 60 adds may fail around the restart, so the store has to reconnect by
    // itself.
    EXPECT_GE(accepted, 58) << "a dropped connection is made again at once";
}

// [SECTION] the HTTP API

struct Server {
    std::unique_ptr<Service> service;
    std::thread thread;
    int port = 0;
    // The store gets a fresh folder, so each Server starts with empty boards. Unless the caller
    // sets a clock, the date is fixed to the day of the recorded Daily run, which keeps that day's
    // board open whenever the test runs.
    explicit Server(ServiceConfig cfg = {}) {
        std::string error;
        auto store = open_sqlite_store(temp_dir("http"), error);
        if (!cfg.today) cfg.today = [] { return std::string("2026-12-24"); };
        service = std::make_unique<Service>(std::move(store), cfg);
        // Port 0 lets the system pick a free port. The port can be read only once the socket is
        // bound, hence the wait before service->port().
        thread = std::thread([this] { service->listen("127.0.0.1", 0); });
        service->wait_until_listening(5000);
        port = service->port();
    }
    // stop() makes listen() return so that join() can finish. Destroying a thread that is still
    // joinable would end the process.
    ~Server() {
        service->stop();
        thread.join();
    }
};

// The order of the posts matters. Ada's run goes in first so that the second copy of it is a
// duplicate, and the counts near the end hold only if none of the bad posts left an entry.
TEST(LeaderboardHttp, PostsAreVerifiedAndBoardsAnswerWithBoundedJson) {
    const Runs& r = runs();
    ASSERT_TRUE(r.error.empty()) << r.error;
    Server s;
    ASSERT_GT(s.port, 0);
    httplib::Client c("127.0.0.1", s.port);
    // The server plays the whole replay before it answers a post, so the client waits up to 120
    // seconds.
    c.set_read_timeout(120, 0);
    auto post = [&](const json& body) { return c.Post("/runs", body.dump(), "application/json"); };

    auto health = c.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["store"], "sqlite");

    auto ok = post({{"player", "Ada"}, {"score", 700}, {"replay", base64(r.scored)}});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 201) << ok->body;
    EXPECT_EQ(json::parse(ok->body)["best"]["rank"], 1);

    struct Bad {
        const char* what;
        json body;
        int status;
        const char* says;
    };
    // A post with a missing field gets 400, one whose content does not hold gets 422, and a run
    // already on the board gets 409. The zero run was recorded without --daily, so its seed is not
    // that of the day's tower.
    const std::vector<Bad> bad = {
        {"a tampered score",
         {{"player", "Eve"}, {"score", 70000}, {"replay", base64(r.scored)}},
         422,
         "scores 700"},
        {"the same run again",
         {{"player", "Ada"}, {"score", 700}, {"replay", base64(r.scored)}},
         409,
         "already"},
        {"not base64", {{"player", "Eve"}, {"score", 1}, {"replay", "%%%"}}, 422, "base64"},
        {"no name", {{"player", "  "}, {"score", 0}, {"replay", base64(r.zero)}}, 422, "name"},
        {"the wrong day's seed",
         {{"player", "Eve"},
          {"score", 0},
          {"replay", base64(r.zero)},
          {"board", "daily-2026-12-24"}},
         422,
         "day's tower"},
        {"a closed day",
         {{"player", "Eve"},
          {"score", 0},
          {"replay", base64(r.zero)},
          {"board", "daily-2026-11-01"}},
         422,
         "closed"},
        {"a made-up board",
         {{"player", "Eve"}, {"score", 0}, {"replay", base64(r.zero)}, {"board", "x"}},
         422,
         "no such board"},
        {"no replay", {{"player", "Eve"}, {"score", 0}}, 400, "replay"},
    };
    for (const Bad& b : bad) {
        auto res = post(b.body);
        ASSERT_TRUE(res) << b.what;
        EXPECT_EQ(res->status, b.status) << b.what << ": " << res->body;
        EXPECT_NE(json::parse(res->body)["error"].get<std::string>().find(b.says),
                  std::string::npos)
            << b.what << ": " << res->body;
    }
    // This replay was recorded for the same date the server takes as today, so its seed matches.
    // It goes to the daily board and leaves the Challenge ranks alone.
    auto daily = post({{"player", "Bo"},
                       {"score", 700},
                       {"replay", base64(r.daily)},
                       {"board", "daily-2026-12-24"}});
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->status, 201) << daily->body;
    auto day = c.Get("/daily");
    ASSERT_TRUE(day);
    EXPECT_EQ(json::parse(day->body)["seed"], daily_seed("2026-12-24"));

    // The same replay was refused several times above under Eve's name; it is accepted here, so a
    // refused post does not use a replay up. With no board named, the run goes to the Challenge
    // board.
    ASSERT_TRUE(post({{"player", "Cy"}, {"score", 0}, {"replay", base64(r.zero)}}));
    auto top = c.Get("/boards/challenge/top?limit=5");
    ASSERT_TRUE(top);
    const json t = json::parse(top->body);
    ASSERT_EQ(t["entries"].size(), 2u);
    EXPECT_EQ(t["entries"][0]["player"], "Ada");
    EXPECT_EQ(t["entries"][1]["player"], "Cy");
    auto me = c.Get("/boards/challenge/players/Cy");
    ASSERT_TRUE(me);
    EXPECT_EQ(json::parse(me->body)["best"]["rank"], 2);
    auto around = c.Get("/boards/challenge/around/Cy?radius=1");
    ASSERT_TRUE(around);
    // A radius of 1 around rank 2 would cover ranks 1 to 3, but the board has only two players, so
    // the window is cut at its end.
    EXPECT_EQ(json::parse(around->body)["entries"].size(), 2u);
    // A limit that is too large is refused with 400, not lowered to the maximum, and even an
    // unknown path must answer with a JSON object.
    for (const auto& [path, status] :
         std::vector<std::pair<std::string, int>>{{"/boards/challenge/players/Nobody", 404},
                                                  {"/boards/challenge/top?limit=100000", 400},
                                                  {"/boards/nope/top", 404},
                                                  {"/nothing", 404}}) {
        auto res = c.Get(path.c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, status) << path;
        // With exceptions off, a body that is not JSON parses to a discarded value, which is not
        // an object, so the check fails with the path and body shown.
        EXPECT_TRUE(json::parse(res->body, nullptr, false).is_object())
            << path << ": " << res->body;
    }
    // A body over the bound is refused before it is read whole.
    auto huge = c.Post("/runs", std::string(3 << 20, 'x'), "application/json");
    ASSERT_TRUE(huge);
    // The body is 3 << 20 = 3145728 bytes of "x", which is not JSON either; the status 413 shows
    // that the size is judged first.
    EXPECT_EQ(huge->status, 413);
}

}  // namespace
}  // namespace zk::leaderboard
