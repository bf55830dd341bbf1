// The desktop's own online board over a stand-in service: a finished
// Challenge run goes out with its replay once the recorder has written it,
// waits in the save folder's queue while the service is away (across a
// restart too), leaves it once the service has answered; downloads come
// back with their request ids in the screen's form; a damaged queue file
// keeps what it can; and the Daily run is offered, seeded and boarded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/daily_run.h"
#include "core/replay/playback.h"
#include "core/replay/recorder.h"
#include "frontend/challenge/challenge_mode.h"
#include "frontend/challenge/leaderboard_screen.h"
#include "frontend/menu/screens.h"
#include "frontend/results/challenge.h"
#include "frontend/widgets/button.h"
#include "platform/headless/headless_platform.h"
#include "services/leaderboards/leaderboards.h"
#include "services/leaderboards/online.h"
#include "services/settings.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// [SECTION] A stand-in service

struct Request {
    std::string method, path, body;
};

// What the stand-in answers and what it was asked; shared with the test,
// since the board owns its transport.
struct FakeService {
    std::vector<Request> requests;
    std::function<HttpAnswer(const Request&)> respond = [](const Request& r) {
        if (r.method == "POST") return HttpAnswer{201, R"({"best":{"rank":1,"score":0}})", ""};
        return HttpAnswer{200, R"({"entries":[]})", ""};
    };
    bool hold = false;  // answers wait for release()
    std::map<uint64_t, HttpAnswer> done;
    std::vector<std::pair<uint64_t, Request>> held;
    uint64_t next = 1;

    void release() {
        for (auto& [t, r] : held)
            done[t] = respond(r);
        held.clear();
    }
    int posts() const {
        int n = 0;
        for (const Request& r : requests)
            n += r.method == "POST";
        return n;
    }
};

class FakeTransport final : public LeaderboardTransport {
  public:
    explicit FakeTransport(std::shared_ptr<FakeService> s) : s_(std::move(s)) {}
    uint64_t send(const std::string& m, const std::string& p, const std::string& b) override {
        Request r{m, p, b};
        s_->requests.push_back(r);
        const uint64_t t = s_->next++;
        if (s_->hold)
            s_->held.push_back({t, r});
        else
            s_->done[t] = s_->respond(r);
        return t;
    }
    bool take(uint64_t t, HttpAnswer& out) override {
        auto it = s_->done.find(t);
        if (it == s_->done.end()) return false;
        out = it->second;
        s_->done.erase(it);
        return true;
    }
    // No threads here: a held answer never comes by waiting.
    bool wait(uint64_t t, int) override { return s_->done.count(t) > 0; }
    std::string address() const override { return "http://stand-in"; }

  private:
    std::shared_ptr<FakeService> s_;
};

// [SECTION] The fixture

class OnlineBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "zk-online-XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        dir_ = t;
    }
    void TearDown() override {
        game_.reset();
        platform_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A desktop game on the test's save folder, booted, with the stand-in
    // as its online board. `waits`: the headless choice (answers on their
    // frame); false plays as the desktop does.
    void start(bool waits = true, bool online = true) {
        game_.reset();
        platform_.reset();
        HeadlessConfig c;
        c.display_width = kViewWidth;
        c.display_height = kViewHeight;
        c.save_dir = dir_;
        c.utc_date = "2026-12-24";
        platform_ = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.wait_for_sound_groups = waits;
        game_ = std::make_unique<Game>(*platform_, o);
        if (online) leaderboard_use_transport(*game_, std::make_unique<FakeTransport>(service_));
        if (waits) {
            ASSERT_TRUE(test::boot(*game_)) << "boot never handed over";
            return;
        }
        // As on the desktop, the sound groups load in the background and
        // boot goes on once they are in: frames here take no time, so give
        // the loaders some between them (a loaded machine needs it).
        game_->start();
        for (int f = 0; f < 20000 && !game_->booted(); ++f) {
            step_game(*game_);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(game_->booted()) << "boot never handed over";
    }

    Game& g() { return *game_; }
    World& w() { return game_->world; }
    void frame(const InputFrame& in = {}) { g().frame(in); }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void tap(Key k) {
        idle(objButtonParent::kKeyDelay + 1);
        InputFrame f;
        f.keys[size_t(k)] = true;
        frame(f);
        frame();
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : game_->debug_log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string log_text() const {
        std::string all;
        for (const std::string& l : game_->debug_log)
            all += l + "\n";
        return all;
    }
    OnlineLeaderboard* board() { return leaderboard_online_board(g()); }

    // A Challenge run played to its result with no steering: the hero falls
    // in the first arena. Runs until the result has been up a frame.
    int play_challenge_to_its_result() {
        game_set_floor(g().global, 2);
        g().start_floor_now();
        for (int i = 0; i < 6000 && !w().first<objGameOverChallenge>(); ++i)
            frame();
        auto* r = w().first<objGameOverChallenge>();
        EXPECT_NE(r, nullptr) << "the run never reached its result";
        return r ? r->result() : -1;
    }
    std::vector<QueuedRun> queue_file() {
        std::vector<uint8_t> bytes;
        std::string error;
        if (platform_->read_save_file(RunQueueFile::kFileName, bytes, error) != FileState::Ok)
            return {};
        int dropped = 0;
        std::string problem;
        return RunQueueFile::read(bytes, dropped, problem);
    }

    std::string dir_;
    std::shared_ptr<FakeService> service_ = std::make_shared<FakeService>();
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
};

QueuedRun sample_run(int score, std::string board = "challenge") {
    QueuedRun r;
    r.board = std::move(board);
    r.player = "Ada";
    r.score = score;
    r.replay = {'Z', 'K', 'R', uint8_t(score), 1, 2, 3};
    return r;
}

// [SECTION] The queue file

TEST(RunQueue, KeepsWhatIsWholeAndDropsTheRest) {
    const std::vector<QueuedRun> three = {sample_run(1), sample_run(2, "daily-2026-12-24"),
                                          sample_run(3)};
    const std::vector<uint8_t> good = RunQueueFile::write(three);
    // Offsets of the second run's body: header 8, first run 12 + body.
    const size_t first_body = RunQueueFile::size_of(three[0]) - 12;
    const size_t second_body_at = 8 + 12 + first_body + 12;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::vector<int> kept;  // scores
        int dropped;
    } cases[] = {
        {"whole", [](auto&) {}, {1, 2, 3}, 0},
        {"a byte flipped in the second run",
         [&](auto& b) { b[second_body_at + 4] ^= 0x40; },
         {1, 3},
         1},
        {"cut in the third run", [](auto& b) { b.resize(b.size() - 3); }, {1, 2}, 1},
        {"cut inside the header", [](auto& b) { b.resize(5); }, {}, 1},
        {"another file's magic", [](auto& b) { b[0] = 'X'; }, {}, 1},
        {"a later version", [](auto& b) { b[4] = 9; }, {}, 1},
        {"bytes after the last run", [](auto& b) { b.push_back(0); }, {1, 2, 3}, 1},
        {"a count beyond the runs", [](auto& b) { b[6] = 5; }, {1, 2, 3}, 2},
        {"empty", [](auto& b) { b.clear(); }, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        c.damage(b);
        int dropped = -1;
        std::string problem;
        const std::vector<QueuedRun> got = RunQueueFile::read(b, dropped, problem);
        std::vector<int> scores;
        for (const QueuedRun& r : got)
            scores.push_back(r.score);
        EXPECT_EQ(scores, c.kept) << c.what;
        EXPECT_EQ(dropped, c.dropped) << c.what;
        EXPECT_EQ(problem.empty(), c.dropped == 0) << c.what << ": " << problem;
    }
    int dropped = 0;
    std::string problem;
    const auto back = RunQueueFile::read(good, dropped, problem);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].board, "daily-2026-12-24");
    EXPECT_EQ(back[1].player, "Ada");
    EXPECT_EQ(back[1].replay, three[1].replay);
}

// [SECTION] Posting

TEST_F(OnlineBoard, AFinishedRunIsPostedWithItsReplayOnceTheReplayIsWritten) {
    start();
    const int score = play_challenge_to_its_result();
    // The result posts on its first frame; the replay is written at the end
    // of the frame after, so nothing has gone out yet.
    EXPECT_EQ(service_->posts(), 0);
    idle(3);
    ASSERT_EQ(service_->posts(), 1) << log_text();
    const json body = json::parse(service_->requests.back().body);
    EXPECT_EQ(service_->requests.back().path, "/runs");
    EXPECT_EQ(body["score"], score);
    EXPECT_EQ(body["player"], "Player");
    EXPECT_EQ(body["board"], "challenge");
    // The replay is the recorder's, whole: it plays back to the same result.
    const std::vector<uint8_t>& run = replay_recorder(g()).last_run();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(body["replay"].get<std::string>().size(), (run.size() + 2) / 3 * 4);
    EXPECT_TRUE(board()->queue().empty()) << "accepted: out of the queue";
    EXPECT_TRUE(queue_file().empty());
    idle(120);
    EXPECT_EQ(service_->posts(), 1) << "posted once";
}

TEST_F(OnlineBoard, ARunWaitsInTheQueueWhileTheServiceIsAwayEvenOverARestart) {
    int calls = 0;
    service_->respond = [&](const Request& r) {
        ++calls;
        return HttpAnswer{0, "", "Connection"};  // nobody there
    };
    start();
    play_challenge_to_its_result();
    idle(3);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(logged("stays queued")) << log_text();
    ASSERT_EQ(queue_file().size(), 1u) << "kept in the save folder";
    // Tried again after a minute, not before.
    idle(OnlineLeaderboard::kRetryFirst - 10);
    EXPECT_EQ(calls, 1);
    idle(20);
    EXPECT_EQ(calls, 2);

    // The game closes; the next start posts it, and it leaves the queue.
    service_->respond = [](const Request&) {
        return HttpAnswer{201, R"({"best":{"rank":3,"score":0}})", ""};
    };
    const size_t before = service_->requests.size();
    start();
    idle(2);
    ASSERT_EQ(service_->requests.size(), before + 1) << log_text();
    EXPECT_EQ(service_->requests.back().path, "/runs");
    EXPECT_TRUE(queue_file().empty());
    EXPECT_TRUE(logged("best rank 3")) << log_text();
}

TEST_F(OnlineBoard, WhatTheServiceAnswersForGoodLeavesTheQueue) {
    struct Case {
        int status;
        const char* body;
        bool stays;
        const char* says;
    } cases[] = {
        {201, R"({"best":{"rank":1,"score":700}})", false, "is ranked"},
        {409, R"({"error":"this run is on the board already"})", false, "counts once"},
        {422, R"({"error":"the run scores 700, not the 5000 claimed"})", false,
         "refused the run of Ada (score 5000) on challenge: the run scores 700, not the 5000 "
         "claimed"},
        {400, R"({"error":"the body is not a JSON object"})", false, "refused"},
        {503, R"({"error":"too many runs are being checked"})", true, "too many runs"},
        {500, "", true, "answered 500"},
        {0, "", true, "cannot be reached"},
    };
    for (const Case& c : cases) {
        fs::remove(fs::path(dir_) / RunQueueFile::kFileName);
        {
            // A run left by an earlier session.
            const auto bytes = RunQueueFile::write({sample_run(5000)});
            std::ofstream(fs::path(dir_) / RunQueueFile::kFileName, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        }
        service_->respond = [&](const Request&) { return HttpAnswer{c.status, c.body, ""}; };
        start();
        idle(2);
        EXPECT_EQ(queue_file().size(), c.stays ? 1u : 0u) << c.status;
        EXPECT_TRUE(logged(c.says)) << c.status << "\n" << log_text();
    }
}

TEST_F(OnlineBoard, ADamagedQueueFileKeepsItsGoodRunsAndIsSetAside) {
    std::vector<uint8_t> bytes = RunQueueFile::write({sample_run(11), sample_run(22)});
    bytes[bytes.size() - 2] ^= 0xff;  // inside the second run's replay
    std::ofstream(fs::path(dir_) / RunQueueFile::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    service_->hold = true;  // nothing answers: what is kept stays in view
    start();
    idle(2);
    EXPECT_TRUE(logged("was damaged")) << log_text();
    ASSERT_EQ(board()->queue().size(), 1u);
    EXPECT_EQ(board()->queue()[0].score, 11);
    EXPECT_EQ(queue_file().size(), 1u) << "written back without the damage";
    EXPECT_TRUE(fs::exists(fs::path(dir_) / (std::string(RunQueueFile::kFileName) + ".bad")));
    ASSERT_EQ(service_->posts(), 1);
    EXPECT_EQ(json::parse(service_->requests.back().body)["score"], 11);
}

TEST_F(OnlineBoard, TheQueueIsBoundedTheOldestWaitingRunsGiveWay) {
    std::vector<QueuedRun> full;
    for (int i = 0; i < RunQueueFile::kMaxRuns; ++i)
        full.push_back(sample_run(100 + i));
    const auto bytes = RunQueueFile::write(full);
    std::ofstream(fs::path(dir_) / RunQueueFile::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    service_->hold = true;  // the first is on its way and stays so
    start();
    const int score = play_challenge_to_its_result();
    idle(3);
    const auto& q = board()->queue();
    ASSERT_EQ(int(q.size()), RunQueueFile::kMaxRuns);
    EXPECT_EQ(q.front().score, 100) << "the run on its way is kept";
    EXPECT_EQ(q[1].score, 102) << "the oldest waiting one gave way";
    EXPECT_EQ(q.back().score, score);
    EXPECT_TRUE(logged("the queue is full")) << log_text();
}

TEST_F(OnlineBoard, AReplayPlayedBackIsNeverPosted) {
    start();
    replay_recorder(g()).enabled = false;
    play_challenge_to_its_result();
    idle(3);
    EXPECT_EQ(service_->posts(), 0);
    EXPECT_TRUE(logged("not posted (no replay of the run is being recorded)")) << log_text();
}

// [SECTION] Downloads

TEST_F(OnlineBoard, DownloadsAnswerWithTheirRequestIdsInTheScreensForm) {
    const std::string around = [] {
        json e = json::array();
        for (int r = 1; r <= 15; ++r)
            e.push_back({{"rank", r},
                         {"player", r == 8 ? "Player" : "p" + std::to_string(r)},
                         {"score", 1000 - r},
                         {"frames", 1},
                         {"created_at", ""}});
        return json{{"entries", e}}.dump();
    }();
    service_->respond = [&](const Request& r) -> HttpAnswer {
        if (r.path.rfind("/boards/challenge/top", 0) == 0)
            return {200, R"({"entries":[{"rank":1,"player":"Ada","score":900}]})", ""};
        if (r.path.rfind("/boards/challenge/around/Player", 0) == 0) return {200, around, ""};
        if (r.path == "/boards/challenge/players/Player")
            return {404, R"({"error":"no run of Player on challenge"})", ""};
        if (r.path.rfind("/boards/daily-2026-12-24/top", 0) == 0) return {500, "oops", ""};
        return {404, R"({"error":"no such request"})", ""};
    };
    start();
    struct Case {
        LeaderboardList list;
        bool good;
        std::vector<int> ranks;
    } cases[] = {
        {LeaderboardList::Top, true, {1}},
        {LeaderboardList::AroundPlayer, true, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {LeaderboardList::Friends, true, {}},  // no run yet: an empty page, not a failure
        {LeaderboardList::DailyTop, false, {}},
    };
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(leaderboard_download(g(), c.list));
    // Handed over at the start of the frame they are due on: that frame's
    // steps see them, as they see the local board's.
    idle(LeaderboardProvider::kAnswerFrames);
    EXPECT_TRUE(leaderboard_answers(g()).empty()) << "not before the frame they are due on";
    idle(1);
    const std::vector<LeaderboardAnswer> got = leaderboard_answers(g());
    ASSERT_EQ(got.size(), std::size(cases)) << log_text();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].request, ids[i]);
        std::vector<LeaderboardEntry> rows;
        EXPECT_EQ(leaderboard_decode_entries(got[i].entries, rows), cases[i].good) << i;
        std::vector<int> ranks;
        for (const auto& e : rows)
            ranks.push_back(e.rank);
        EXPECT_EQ(ranks, cases[i].ranks) << i;
    }
    EXPECT_EQ(service_->requests[0].path, "/boards/challenge/top?limit=50");
}

TEST_F(OnlineBoard, TheDesktopNeverWaitsForAnAnswer) {
    service_->hold = true;
    start(/*waits=*/false);
    auto* s = w().create<objLeaderboard>(0, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->pages, objLeaderboard::kMaxPages) << "the Daily run's page with an online board";
    idle(LeaderboardProvider::kAnswerFrames + 30);
    for (int p = 1; p < s->pages; ++p)
        EXPECT_EQ(s->request_status[size_t(p)], objLeaderboard::kRetrieving) << p;
    service_->release();
    idle(2);
    EXPECT_EQ(s->request_status[1], objLeaderboard::kReady);
    // The stand-in's empty list is a good answer: nothing to show.
    EXPECT_EQ(s->count[1], 0);
}

TEST_F(OnlineBoard, AFailedDownloadShowsThePagesFailure) {
    service_->respond = [](const Request&) { return HttpAnswer{0, "", "Connection"}; };
    start();
    auto* s = w().create<objLeaderboard>(0, 0);
    ASSERT_NE(s, nullptr);
    idle(LeaderboardProvider::kAnswerFrames + 1);
    for (int p = 1; p < s->pages; ++p)
        EXPECT_EQ(s->request_status[size_t(p)], objLeaderboard::kFailed) << p;
    EXPECT_TRUE(logged("cannot be reached")) << log_text();
}

// The screen's answers are part of the game's state while they wait; once
// the screen has closed, none of them may live on into a run that starts
// after it (a run's replay must play back from its start alone).
TEST_F(OnlineBoard, AnswersOfAClosedScreenAreDropped) {
    service_->hold = true;  // still on their way when it closes
    start();
    auto* s = w().create<objLeaderboard>(0, 0);
    ASSERT_NE(s, nullptr);
    idle(5);
    ASSERT_NE(w().first<objLeaderboardMailbox>(), nullptr);
    s->destroy();
    idle(1);
    EXPECT_EQ(w().first<objLeaderboardMailbox>(), nullptr);
    service_->release();
    idle(LeaderboardProvider::kAnswerFrames + 5);
    EXPECT_EQ(w().first<objLeaderboardMailbox>(), nullptr) << "a late answer has nowhere to go";
    EXPECT_TRUE(leaderboard_answers(g()).empty());
}

// [SECTION] The Daily run

TEST(DailyRun, DaysAndSeeds) {
    struct Case {
        const char* day;
        bool valid;
        const char* before;
    } cases[] = {
        {"2026-12-24", true, "2026-12-23"},
        {"2026-03-01", true, "2026-02-28"},
        {"2024-03-01", true, "2024-02-29"},
        {"2027-01-01", true, "2026-12-31"},
        {"2026-02-29", false, ""},
        {"2026-13-01", false, ""},
        {"2026-1-01", false, ""},
        {"2026-12-24T", false, ""},
        {"", false, ""},
        {"1970-01-01", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utc_day_valid(c.day), c.valid) << c.day;
        EXPECT_EQ(utc_day_before(c.day), c.before) << c.day;
    }
    EXPECT_NE(challenge_daily_seed("2026-12-24"), challenge_daily_seed("2026-12-25"));
    EXPECT_EQ(challenge_daily_seed("2026-12-24") & 1, 1u) << "never 0";
}

TEST_F(OnlineBoard, TheDailyRunIsOfferedOnlyWithTheOnlineBoard) {
    for (bool online : {false, true}) {
        start(true, online);
        RoomDef room;
        room.name = "rmDailyTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        w().start_room_def(room);
        open_challenge_mode(w(), 0, false);
        auto* m = w().first<objChallengeMode>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->button_daily != kNoone, online) << online;
        if (!online) continue;
        EXPECT_EQ(m->daily_day, "2026-12-24");
        tap(Key::Down);
        EXPECT_EQ(button_hovered(w()), m->button_daily);
        tap(Key::Down);
        EXPECT_EQ(button_hovered(w()), m->button_leaderboard);
        tap(Key::Up);
        tap(Key::Enter);
        EXPECT_EQ(m->started, 1);
        EXPECT_EQ(g().global.floor_current, floor_get_index(g().global, 2));
        EXPECT_EQ(g().global.save_current, -1);
    }
}

TEST_F(OnlineBoard, ADailyRunIsPlayedFromTheDaysSeedAndPostedToTheDaysBoard) {
    start();
    const uint64_t seed = challenge_daily_seed("2026-12-24");
    ASSERT_TRUE(challenge_daily_start(g(), "2026-12-24"));
    Rng expected(seed);
    // The run starts from the day's generator: its header says so.
    for (int i = 0; i < 6000 && !w().first<objGameOverChallenge>(); ++i)
        frame();
    idle(3);
    ASSERT_EQ(service_->posts(), 1) << log_text();
    EXPECT_EQ(json::parse(service_->requests.back().body)["board"], "daily-2026-12-24");
    Replay r;
    std::string error;
    ASSERT_TRUE(replay_parse(replay_recorder(g()).last_run(), r, error)) << error;
    EXPECT_EQ(r.header.seed, seed);
    EXPECT_EQ(r.header.rng_state, expected.state());
    EXPECT_EQ(r.header.rng_stream, expected.stream());
    // Yesterday's tower still goes to yesterday's board; another seed to
    // the Challenge's.
    const auto& bytes = replay_recorder(g()).last_run();
    EXPECT_EQ(OnlineLeaderboard::board_of(bytes, "2026-12-25"), "daily-2026-12-24");
    EXPECT_EQ(OnlineLeaderboard::board_of(bytes, "2026-12-26"), "challenge");
    EXPECT_EQ(OnlineLeaderboard::board_of(bytes, "not a day"), "challenge");
}

// [SECTION] Settings

TEST(OnlineBoardSettings, TheAddressIsReadAndOldFilesStillLoad) {
    struct Case {
        const char* text;
        const char* address;
        bool unavailable;
        bool problem;
    } cases[] = {
        {"leaderboard = local\n", "", false, false},
        {"leaderboard = unavailable\n", "", true, false},
        {"leaderboard = http://127.0.0.1:8088\n", "http://127.0.0.1:8088", false, false},
        {"leaderboard = https://boards.example.org/\n", "https://boards.example.org", false, false},
        {"leaderboard = ftp://x\n", "", false, true},
        {"leaderboard = http://\n", "", false, true},
        {"leaderboard = http://a b:1\n", "", false, true},
        {"leaderboard = http://host:0\n", "", false, true},
        {"leaderboard = http://host:99999\n", "", false, true},
        {"leaderboard = http://host/path\n", "", false, true},
        {"player_name = Ada\n", "", false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const ServiceSettings s = ServiceSettings::parse(c.text, problems);
        EXPECT_EQ(s.leaderboard_address, c.address) << c.text;
        EXPECT_EQ(s.leaderboard_unavailable, c.unavailable) << c.text;
        EXPECT_EQ(!problems.empty(), c.problem) << c.text;
    }
}

}  // namespace
}  // namespace zk
