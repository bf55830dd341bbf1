// The services behind gameplay's reports: which achievements each progress
// report clears and what each platform is told; our own desktop store and
// its card; the boards' answers on a fixed frame; the console's log-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/services.h"
#include "platform/headless/headless_platform.h"
#include "services/achievements/achievements.h"
#include "services/achievements/store.h"
#include "services/achievements/toast.h"
#include "services/leaderboards/leaderboards.h"
#include "services/leaderboards/switch_listener.h"
#include "services/settings.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A platform that keeps what the store's service is told.
class RecordingPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    // Calls are kept in arrival order, repeats included, so a test that compares the whole vector
    // also catches an achievement posted twice.
    void achievement_post(const std::string& id) override { posted.push_back(id); }
    void stat_set(const std::string& name, int value) override {
        // Name and value become one string, such as "STAT_ZARKENLY_07=250", which lets a test
        // check names, values and order in a single comparison.
        stats.push_back(name + "=" + std::to_string(value));
    }
    std::vector<std::string> posted, stats;
};

// A save folder of its own, removed afterwards.
struct TempDir {
    TempDir() {
        // mkdtemp writes the folder's final name over the six X characters, so it needs a writable
        // buffer. That is why the template is a local std::string and not a literal.
        std::string t = (fs::temp_directory_path() / "zk-services-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        // The error_code overload reports failure instead of throwing. An exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Fixture for the tests of the services. make() has to run before g(), G(), p() or the helpers
// that read the game, because both pointers are empty until then. It may run again within a test,
// which gives a fresh game and platform.
class Services : public ::testing::Test {
  protected:
    void make(int runtime, const std::string& save_dir = "") {
        // The old game refers to the old platform, so it has to go before platform_ is replaced
        // further down.
        game_.reset();
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.save_dir = save_dir;
        platform_ = std::make_unique<RecordingPlatform>(c);
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        // This fixture does not go through test::boot, so the runtime type is written into the
        // globals here as well as into the platform's configuration.
        G().runtime_type = runtime;
        RoomDef room;
        room.name = "rmServicesTest";
        room.width = 288;
        room.height = 360;
        g().world.start_room_def(room);
    }
    Game& g() { return *game_; }
    Globals& G() { return game_->global; }
    RecordingPlatform& p() { return *platform_; }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            g().frame({});
    }
    // Numbers whose entry is present but false are left out. The result is a sorted set, so the
    // order of clearing plays no part in a comparison.
    std::set<int> cleared() const {
        std::set<int> out;
        for (const auto& [n, on] : game_->global.achievement_map)
            if (on) out.insert(n);
        return out;
    }
    // Matches a complete log line. Use logged_part() where just a piece of the text is known, or
    // to show that some text is absent from the log.
    bool logged(const std::string& line) const {
        const auto& log = game_->debug_log;
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool logged_part(const std::string& part) const {
        for (const std::string& l : game_->debug_log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Declared before game_ because members are destroyed in reverse order: the game goes first,
    // while the platform it refers to still exists.
    std::unique_ptr<RecordingPlatform> platform_;
    std::unique_ptr<Game> game_;
};

// [SECTION] Which achievements a report clears

TEST_F(Services, EachProgressKindClearsItsAchievementsAtTheirThresholds) {
    // The value is a running total and the thresholds are inclusive: 19 signs clear 1 alone, 20
    // clear 1 and 2. A jump clears the lower steps too, so 250 cores in one report give both 5 and
    // 6. A kind outside the known ones clears nothing, whatever its value.
    struct Case {
        const char* what;
        Progress kind;
        int value;
        std::set<int> clears;
    } cases[] = {
        {"the first sign read", Progress::SignsRead, 1, {1}},
        {"nineteen signs", Progress::SignsRead, 19, {1}},
        {"twenty signs", Progress::SignsRead, 20, {1, 2}},
        {"a first fountain", Progress::FountainFloors, 1, {3}},
        {"five floors' fountains", Progress::FountainFloors, 5, {3, 4}},
        {"49 cores", Progress::CoresStruck, 49, {}},
        {"50 cores", Progress::CoresStruck, 50, {5}},
        {"250 cores at once", Progress::CoresStruck, 250, {5, 6}},
        {"1000 cores", Progress::CoresStruck, 1000, {5, 6, 7}},
        {"4 hit points regained", Progress::HitPointsRegained, 4, {}},
        {"5 hit points regained", Progress::HitPointsRegained, 5, {8}},
        {"25 hit points", Progress::HitPointsRegained, 25, {8, 9}},
        {"125 hit points", Progress::HitPointsRegained, 125, {8, 9, 10}},
        {"a clear after four hits", Progress::ClearAfterHits, 1, {11}},
        {"the final boss", Progress::FinalBossDefeated, 1, {12}},
        {"a perfect clear", Progress::PerfectFloors, 1, {13}},
        {"five perfect floors", Progress::PerfectFloors, 5, {13, 14}},
        {"the thirteenth perfect floor", Progress::PerfectFloors, 13, {13, 14, 15}},
        {"no such kind", Progress(9), 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each row, since achievements cleared by one row would otherwise still be
        // in the map for the next.
        make(kRuntimeDesktop);
        achievement_set(g(), c.kind, c.value);
        EXPECT_EQ(cleared(), c.clears);
        for (int n : c.clears)
            EXPECT_TRUE(logged("Achievement cleared: " + std::to_string(n))) << n;
    }
}

// Sends the same two reports on four runtimes. The desktop gets posts and statistics, the phone
// gets posts under differently built names, and the other two get neither, though the game's own
// record is the same on all four.
TEST_F(Services, EachPlatformIsToldInItsOwnNamesOnceARun) {
    struct Case {
        int runtime;
        std::vector<std::string> posted;
        std::vector<std::string> stats;
    } cases[] = {
        {kRuntimeDesktop,
         {"ACH_ZARKENLY_05", "ACH_ZARKENLY_06"},
         {"STAT_ZARKENLY_07=250", "STAT_ZARKENLY_07=251"}},
        {kRuntimePhone, {"zark05enly", "zark06enly"}, {}},
        {kRuntimeSwitch, {}, {}},  // recorded, nothing reported
        {kRuntimeOther, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime);
        make(c.runtime);
        achievement_set(g(), Progress::CoresStruck, 250);
        // 251 lies past the threshold of 250 and short of 1000. The posts must therefore stay at
        // two, while the desktop's statistic is sent again with its new value.
        achievement_set(g(), Progress::CoresStruck, 251);  // nothing new to clear
        EXPECT_EQ(cleared(), (std::set<int>{5, 6}));
        EXPECT_EQ(p().posted, c.posted);
        EXPECT_EQ(p().stats, c.stats);
    }
}

// [SECTION] The desktop's own store and its card

TEST_F(Services, AFirstUnlockShowsItsCardAndUnlocksQueueInTheSameCard) {
    make(kRuntimeDesktop);
    achievement_set(g(), Progress::CoresStruck, 250);
    ASSERT_EQ(g().world.count<objAchievementToast>(), 1);
    auto* t = g().world.first<objAchievementToast>();
    // Both unlocks come from one report. The front of the queue is the one on show, and 6 waits
    // behind 5 in the same instance, so the count above stays at 1.
    EXPECT_EQ(t->queue, (std::vector<int>{5, 6}));
    EXPECT_TRUE(t->persistent) << "an unlock may come with the door";
    idle(objAchievementToast::kShow);
    EXPECT_EQ(t->queue, (std::vector<int>{6}));
    // One frame more than a full showing: by then 6 has had its turn, the queue has run out and
    // the card has removed itself.
    idle(objAchievementToast::kShow + 1);
    EXPECT_EQ(g().world.count<objAchievementToast>(), 0);
}

TEST_F(Services, TheCardShowsTheAchievementsIconAtTheTopOfTheView) {
    // This test needs a drawn picture, so it boots a game of its own and leaves the fixture's
    // pointers empty.
    HeadlessConfig c;
    HeadlessPlatform platform(c);
    Game game(platform, GameOptions{});
    ASSERT_TRUE(test::boot(game));
    const Image& view = game.view_surface.image();
    // Where the icon sits once the card is down: the card centred, 4 px from
    // the top, the icon 6 px into it.
    const int ix = (view.w - int(objAchievementToast::kWidth)) / 2 + 6;
    const int iy = 4 + 6;
    // Copies the 24 by 24 pixel square, four bytes a pixel, so each call returns 2304 bytes. It
    // has to be a copy because view refers to the live surface, which later frames draw over.
    auto icon_area = [&] {
        std::vector<uint8_t> px;
        for (int y = iy; y < iy + 24; ++y)
            for (int x = ix; x < ix + 24; ++x)
                px.insert(px.end(), view.at(x, y), view.at(x, y) + 4);
        return px;
    };
    step_game(game);
    const std::vector<uint8_t> before = icon_area();
    achievement_toast_show(game, 7);
    // Lets the card finish sliding in, so that the icon sits at the computed place when the pixels
    // are taken.
    for (int i = 0; i < objAchievementToast::kSlide + 1; ++i)
        step_game(game);
    const std::vector<uint8_t> shown = icon_area();
    EXPECT_NE(shown, before) << "the card and its icon are drawn";
    // The icons differ from one another: the card shows the one it was given.
    achievement_toast_show(game, 12);
    // 12 has been queued behind 7. The frames already spent on the slide plus these are enough to
    // end the showing of 7, which leaves 12 alone in the queue.
    for (int i = 0; i < objAchievementToast::kShow; ++i)
        step_game(game);
    EXPECT_EQ(game.world.first<objAchievementToast>()->queue, (std::vector<int>{12}));
    // The card for 12 needs its own slide before its icon reaches the compared square.
    for (int i = 0; i < objAchievementToast::kSlide + 1; ++i)
        step_game(game);
    EXPECT_NE(icon_area(), shown);
}

TEST_F(Services, TheStoreKeepsUnlocksAndStatisticsAcrossRuns) {
    TempDir dir;
    make(kRuntimeDesktop, dir.path);
    achievement_set(g(), Progress::SignsRead, 1);
    ASSERT_TRUE(fs::exists(dir.path + "/" + AchievementStore::kFileName));
    // Ends the first run, game before platform. What the second run knows can then come from the
    // files in dir alone.
    game_.reset();
    platform_.reset();

    // The next run: the platform is told again, the card does not show.
    make(kRuntimeDesktop, dir.path);
    DesktopAchievements* d = achievement_desktop(g());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->store.unlocked(g(), "ACH_ZARKENLY_01"));
    EXPECT_EQ(d->store.stat(g(), "STAT_ZARKENLY_02"), 1);
    // The achievement map starts empty in the new run, so a total of 2 passes the threshold of 1
    // again and the platform is told once more. The store already holds the unlock, which keeps
    // the card away.
    achievement_set(g(), Progress::SignsRead, 2);
    EXPECT_EQ(p().posted, (std::vector<std::string>{"ACH_ZARKENLY_01"}));
    EXPECT_EQ(g().world.count<objAchievementToast>(), 0);
}

TEST_F(Services, ACorruptStoreIsReportedMovedAsideAndCostsNothingElse) {
    TempDir dir;
    // Stand-alone bytes that the store has no business with. They are compared at the end to show
    // that handling the bad file left its neighbour alone.
    const std::string profile = "the profile's bytes";
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the game opens the folder.
    std::ofstream(dir.path + "/profile0.dat") << profile;
    std::ofstream(dir.path + "/" + AchievementStore::kFileName) << "\x01garbage\nmore";
    make(kRuntimeDesktop, dir.path);
    achievement_set(g(), Progress::FountainFloors, 1);
    EXPECT_TRUE(logged_part(std::string("achievements: ") + AchievementStore::kFileName +
                            " cannot be read"));
    EXPECT_EQ(cleared(), (std::set<int>{3}));
    EXPECT_EQ(g().world.count<objAchievementToast>(), 1);
    // The bad file is kept for a look; a good one takes its name.
    EXPECT_TRUE(fs::exists(dir.path + "/" + AchievementStore::kBadName));
    std::stringstream now, kept;
    now << std::ifstream(dir.path + "/" + AchievementStore::kFileName).rdbuf();
    // The unlock made while the old file was unreadable must be in the newly written one.
    EXPECT_NE(now.str().find("achievement ACH_ZARKENLY_03"), std::string::npos);
    kept << std::ifstream(dir.path + "/profile0.dat").rdbuf();
    EXPECT_EQ(kept.str(), profile);
}

TEST_F(Services, TheStoreTextIsReadBackExactlyAndAnythingElseIsRefused) {
    // The text needs its header line with version 1; after that come "achievement NAME" or "stat
    // NAME NUMBER" lines. Windows line ends are accepted. A name with a space, a number with
    // trailing letters, and 99999999999, which does not fit a 32-bit int, each make the whole text
    // fail.
    struct Case {
        const char* text;
        bool good;
    } cases[] = {
        {"zarkenly achievements 1\nachievement ACH_ZARKENLY_01\nstat STAT_ZARKENLY_07 57\n", true},
        {"zarkenly achievements 1\r\nachievement ACH_ZARKENLY_01\r\n", true},
        {"zarkenly achievements 1\n", true},
        {"", false},
        {"zarkenly achievements 2\n", false},
        {"zarkenly achievements 1\nachievement ACH ZARKENLY\n", false},
        {"zarkenly achievements 1\nstat STAT_ZARKENLY_07 5x\n", false},
        {"zarkenly achievements 1\nstat STAT_ZARKENLY_07 99999999999\n", false},
        {"zarkenly achievements 1\nsomething else\n", false},
    };
    for (const Case& c : cases) {
        std::map<std::string, int> a, s;
        std::string problem;
        EXPECT_EQ(AchievementStore::decode(c.text, a, s, problem), c.good) << c.text;
    }
    std::map<std::string, int> a, s;
    std::string problem;
    ASSERT_TRUE(AchievementStore::decode(cases[0].text, a, s, problem));
    // An unlocked achievement is held in the map with the value 1.
    EXPECT_EQ(a.at("ACH_ZARKENLY_01"), 1);
    EXPECT_EQ(s.at("STAT_ZARKENLY_07"), 57);
}

// [SECTION] The boards

TEST_F(Services, AnswersArriveOnAFixedFrameWithTheirRequest) {
    make(kRuntimeDesktop);
    G().local_scores = 2;
    G().local_score_point = {5000, 3000};
    G().local_score_date = {1, 2};
    const int top = leaderboard_download(g(), LeaderboardList::Top);
    const int friends = leaderboard_download(g(), LeaderboardList::Friends);
    EXPECT_NE(top, friends);
    // Stops one frame short, so the empty result here and the two answers a frame later pin the
    // delay exactly. Both requests were made in the same frame and fall due together.
    idle(LeaderboardProvider::kAnswerFrames - 1);
    EXPECT_TRUE(leaderboard_answers(g()).empty());
    idle(1);
    const std::vector<LeaderboardAnswer> got = leaderboard_answers(g());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].request, top);
    EXPECT_EQ(got[1].request, friends);
    std::vector<LeaderboardEntry> rows;
    ASSERT_TRUE(leaderboard_decode_entries(got[0].entries, rows));
    ASSERT_EQ(rows.size(), 2u);
    // Ranks count from 1, so the second local score, 3000, comes back as rank 2.
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[1].score, 3000);
    EXPECT_TRUE(leaderboard_answers(g()).empty()) << "each answer is handed over once";
}

TEST_F(Services, OnlyAListOfWholeRecordsDecodes) {
    struct Case {
        const char* text;
        bool good;
        size_t rows;
    } cases[] = {
        {R"([])", true, 0},
        {R"([{"rank":1,"name":"a","score":10}])", true, 1},
        {R"({"error":"unavailable"})", false, 0},
        {R"([{"rank":1,"name":"a"}])", false, 0},
        {R"([{"rank":"1","name":"a","score":10}])", false, 0},
        {R"([{"rank":1,"name":"a","score":1e3}])", false, 0},
        {R"([{"rank":1,"name":"a","score":99999999999}])", false, 0},
        {R"([1,2])", false, 0},
        {R"([{"rank":1,"name":"a","score":10})", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // The output starts with a leftover row. A refused text must end with zero rows and "[]"
        // must too, which shows that decoding empties the vector and does not add to it.
        std::vector<LeaderboardEntry> rows{{9, "x", 9}};
        EXPECT_EQ(leaderboard_decode_entries(c.text, rows), c.good) << c.text;
        EXPECT_EQ(rows.size(), c.rows) << c.text;
    }
}

TEST_F(Services, AScoreIsPostedToThePlatformsBoard) {
    struct Case {
        int runtime;
        const char* line;
    } cases[] = {
        {kRuntimeDesktop,
         "leaderboard: Challenge score 2700 posted to CHALLENGE_MODE (the local board)"},
        {kRuntimePhone, "leaderboard: Challenge score 2700 posted to zarkenly_challenge_mode"},
        {kRuntimeOther, "leaderboard: Challenge score 2700 not posted (no board)"},
    };
    for (const Case& c : cases) {
        // The same score is posted on each runtime; the expected line names the board that took
        // it, or says that there was none.
        make(c.runtime);
        leaderboard_post(g(), 2700);
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
}

// [SECTION] The console's log-in

TEST_F(Services, TheConsoleLogInWritesItsLinesAsItGoes) {
    // The log-in passes four gates in turn: network, open account, online log-in, game server. The
    // index becomes 0 once an open account is found, so it is already 0 in the row where the
    // online log-in fails, although that row expects no "user_index 0" line.
    struct Case {
        const char* what;
        bool network, open_account, online, gameserver_ok;
        int user_index;
        std::vector<std::string> lines;  // in this order
        bool logged_in_event;
    } cases[] = {
        {"no network",
         false,
         true,
         true,
         true,
         -1,
         {"initialising leaderboards....", "switch_login_failed : NETWORK ERROR"},
         false},
        {"no account open",
         true,
         false,
         true,
         true,
         -1,
         {"initialising leaderboards....", "switch_login_failed"},
         false},
        {"the online log-in fails",
         true,
         true,
         false,
         true,
         0,
         {"initialising leaderboards....", "switch_login_failed"},
         false},
        {"the game server refuses",
         true,
         true,
         true,
         false,
         0,
         {"initialising leaderboards....", "user_index 0", "login failed - 4097"},
         false},
        {"all well",
         true,
         true,
         true,
         true,
         0,
         {"initialising leaderboards....", "user_index 0", "social event: ", "game server event",
          "user logged in: 0x01000000cafe0001 (0)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(kRuntimeSwitch);
        ConsoleLeaderboard* b = leaderboard_console(g());
        ASSERT_NE(b, nullptr);
        // The simulated console is set up before services_initialize_console() runs, because that
        // call starts the log-in which reads these values.
        b->console.network_connected = c.network;
        b->console.accounts[0].open = c.open_account;
        b->console.online_login_succeeds = c.online;
        // 0 stands for success. Another result ends up in the log, here as "login failed - 4097".
        b->console.gameserver_result = c.gameserver_ok ? 0 : 4097;
        b->gameserver_access_key = "c0ffee42";
        services_initialize_console(g());
        EXPECT_EQ(g().world.count<objSwitchLeaderboard>(), 1);
        EXPECT_EQ(G().user_index, c.user_index);
        // Allows the game server's delayed answer to arrive, plus one frame for it to be handled.
        idle(LeaderboardProvider::kAnswerFrames + 1);
        // Each line in order, the JSON of the event only by its start.
        size_t at = 0;
        // Each search begins just after the previous match, so other lines may stand between the
        // wanted ones but the order must hold. rfind(want, 0) == 0 is true when the line starts
        // with the wanted text.
        for (const std::string& want : c.lines) {
            const auto& log = g().debug_log;
            auto it = std::find_if(log.begin() + long(at), log.end(),
                                   [&](const std::string& l) { return l.rfind(want, 0) == 0; });
            ASSERT_NE(it, log.end()) << want;
            at = size_t(it - log.begin()) + 1;
        }
        EXPECT_EQ(logged_part("user logged in"), c.logged_in_event);
        EXPECT_FALSE(logged_part("c0ffee42")) << "the access key never reaches the log";
        if (c.logged_in_event) {
            // The nickname, then the nickname with its record.
            ASSERT_EQ(b->console.common_data.size(), 2u);
            EXPECT_EQ(b->console.common_data[0], "Player");
            // "Player|" is seven characters long. What follows the bar is left unchecked.
            EXPECT_EQ(b->console.common_data[1].substr(0, 7), "Player|");
        }
    }
}

TEST_F(Services, TheSettingsFileIsReadLineByLineAndBadLinesAreReported) {
    std::vector<std::string> problems;
    const ServiceSettings s = ServiceSettings::parse(
        "# a comment\nleaderboard = unavailable\nplayer_name = Zed\ngameserver_id = 123456789\n"
        "gameserver_access_key = 0a1B2c3D\ngameserver_id = 12\nwhat = 1\nnothing here\n",
        problems);
    EXPECT_TRUE(s.leaderboard_unavailable);
    EXPECT_EQ(s.player_name, "Zed");
    // The later line "gameserver_id = 12" is refused and leaves the earlier good value in place.
    EXPECT_EQ(s.gameserver_id, 123456789u);
    EXPECT_EQ(s.gameserver_access_key, "0a1B2c3D");
    // The three are the refused second id, the unknown name "what", and the line without an equals
    // sign. The comment line does not count.
    EXPECT_EQ(problems.size(), 3u);
}

}  // namespace
}  // namespace zk
