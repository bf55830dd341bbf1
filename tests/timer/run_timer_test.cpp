// The run timer: its text forms and files, the splits of a scripted run
// against the frames its rooms changed on, the pause holding the time, a
// boss's fall and a floor's clear as splits, personal bests kept in the save
// folder, the event feed's lines (and their way to a real listening socket),
// and the time on the HUD only when the player's options ask for it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/replay/recorder.h"
#include "core/timer/run_timer.h"
#include "enemies/regular.h"
#include "frontend/pause/pause.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "player/player.h"

namespace zk {
namespace {

std::string scratch() {
    std::string tmpl = testing::TempDir() + "/zk-timer-XXXXXX";
    char* d = mkdtemp(tmpl.data());
    EXPECT_NE(d, nullptr);
    return d ? std::string(d) : testing::TempDir();
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// [SECTION] Text forms

TEST(RunTimeText, MinutesSecondsAndHundredthsFromFrames) {
    struct Case {
        uint64_t frames;
        const char* hud;
        const char* feed;
    } cases[] = {
        {0, "0:00.00", "0:00:00.000"},
        {1, "0:00.01", "0:00:00.016"},
        {59, "0:00.98", "0:00:00.983"},
        {60, "0:01.00", "0:00:01.000"},
        {60 * 61 + 30, "1:01.50", "0:01:01.500"},
        {60 * 3600, "1:00:00.00", "1:00:00.000"},
        {60 * 3600 * 25 + 6, "25:00:00.10", "25:00:00.100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_time_text(c.frames), c.hud) << c.frames;
        EXPECT_EQ(run_time_feed_text(c.frames), c.feed) << c.frames;
    }
}

TEST(RunTimerOptions, ReadsItsFileAndNamesEveryBadLine) {
    struct Case {
        const char* text;
        bool show, feed;
        int port;
        int problems;
    } cases[] = {
        {"", false, false, 16834, 0},
        {"show_timer 1\n", true, false, 16834, 0},
        {"# a comment\nshow_timer 1 # on\r\nevent_feed 1\nevent_feed_port 9000\n", true, true, 9000,
         0},
        {"show_timer 2\n", false, false, 16834, 1},
        {"event_feed_port 70000\nevent_feed_port 0\n", false, false, 16834, 2},
        {"show_timer\nshow_timer yes\nwhat 1\nshow_timer 1 1\n", false, false, 16834, 4},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const RunTimerOptions o = run_timer_parse_options(c.text, &problems);
        EXPECT_EQ(o.show_timer, c.show) << c.text;
        EXPECT_EQ(o.event_feed, c.feed) << c.text;
        EXPECT_EQ(o.event_feed_port, c.port) << c.text;
        EXPECT_EQ(int(problems.size()), c.problems) << c.text;
    }
    // What the game writes reads back the same.
    const RunTimerOptions o{true, true, 4242};
    std::vector<std::string> problems;
    const RunTimerOptions back = run_timer_parse_options(run_timer_options_text(o), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back.show_timer, true);
    EXPECT_EQ(back.event_feed, true);
    EXPECT_EQ(back.event_feed_port, 4242);
}

TEST(PersonalBests, ReadBackAsWrittenNamesWithSpacesIncluded) {
    PersonalBests b;
    b.floors[101] = {5400,
                     {{SplitKind::Room, "rm1FStage03", 900},
                      {SplitKind::Boss, "Giant Armour # 2", 5000},
                      {SplitKind::Floor, "1F", 5400}}};
    b.floors[2] = {1200, {}};
    b.story = 123456;
    b.story_slots[1] = 777;
    const PersonalBests back = run_timer_parse_bests(run_timer_bests_text(b));
    ASSERT_EQ(back.floors.size(), 2u);
    EXPECT_EQ(back.floors.at(101).frames, 5400u);
    EXPECT_EQ(back.floors.at(101).splits, b.floors[101].splits);
    EXPECT_EQ(back.floors.at(2).frames, 1200u);
    EXPECT_EQ(back.story, 123456u);
    EXPECT_EQ(back.story_slots, b.story_slots);
    // Damaged lines are skipped, never read past.
    const PersonalBests bad = run_timer_parse_bests(
        "floor 101\nfloor x 5\nsplit 999 room 5 rmX\nsplit 101 room\nstory -3\nfloor 7 0\n"
        "story_slot 9 5\nfloor 3 60\nsplit 3 door 5 rm\nsplit 3 boss 50\n");
    ASSERT_EQ(bad.floors.size(), 1u);
    ASSERT_EQ(bad.floors.at(3).splits.size(), 1u);
    EXPECT_EQ(bad.floors.at(3).splits[0].kind, SplitKind::Boss);
    EXPECT_EQ(bad.story, 0u);
    EXPECT_TRUE(bad.story_slots.empty());
}

// [SECTION] Runs

// A game on floor ID as the sim plays it (SimSession), the HUD's hooks in,
// optionally with a save folder and an input script.
class TimedRun {
  public:
    TimedRun(int floor, const std::string& save_dir = "", const std::string& script = "",
             uint64_t seed = 1) {
        HeadlessConfig c;
        c.seed = seed;
        c.save_dir = save_dir;
        platform = std::make_unique<HeadlessPlatform>(c);
        std::string err;
        if (!script.empty()) {
            EXPECT_TRUE(platform->script().parse(script, err)) << err;
        }
        GameOptions o;
        o.seed = seed;
        game = std::make_unique<Game>(*platform, o);
        session = std::make_unique<SimSession>(*game);
        EXPECT_TRUE(session->set_floor_after_boot(floor, err)) << err;
        game->start();
    }
    // One frame; true when the room changed at its end. `frame` is the
    // frame's number (Game::frames_run while it ran).
    bool step(uint64_t* frame = nullptr) {
        const int before = game->world.room();
        const size_t players = size_t(game->world.count<objPlayer>());
        if (frame) *frame = game->frames_run();
        session->before_frame();
        step_game(*game);
        (void)players;
        return game->world.room() != before;
    }
    // Until the run's first room plays, with the hero in it.
    bool reach_play(int limit = 600, bool need_hero = true) {
        for (int i = 0; i < limit; ++i) {
            if (game->speedrun_timer && game->speedrun_timer->running() &&
                (!need_hero || game->world.count<objPlayer>() > 0))
                return true;
            step();
        }
        return false;
    }
    RunTimer& timer() { return run_timer(*game); }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    std::unique_ptr<SimSession> session;
};

// The frame game_start ran in on floor ID, and the first room's name.
struct Start {
    uint64_t frame = 0;
    std::string room;
};
Start run_start(int floor) {
    TimedRun r(floor);
    Start s;
    for (int i = 0; i < 600; ++i) {
        uint64_t f = 0;
        const bool was = r.game->speedrun_timer && r.game->speedrun_timer->running();
        r.step(&f);
        if (!was && r.game->speedrun_timer && r.game->speedrun_timer->running()) {
            s.frame = f;
            s.room = r.game->world.room_name();
            break;
        }
    }
    return s;
}

TEST(RunTimer, TheSplitsOfAScriptedRunAreTheFramesItsRoomsChangedOn) {
    const Start start = run_start(101);
    ASSERT_FALSE(start.room.empty()) << "floor 101 never started";
    // The validator's route through the first room, from the run's start.
    const std::string dir = scratch();
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/room-validator --script-dir " + dir +
                            " " + start.room + " >" + dir + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir + "/out.txt");
    std::istringstream in(slurp(dir + "/" + start.room + ".txt"));
    std::ostringstream script;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        uint64_t f = 0;
        std::string rest;
        l >> f;
        std::getline(l, rest);
        script << (f + start.frame) << rest << "\n";
    }
    TimedRun r(101, "", script.str());
    std::vector<uint64_t> changes;
    uint64_t first = 0;
    for (int i = 0; i < 4000 && changes.size() < 2; ++i) {
        uint64_t f = 0;
        const bool changed = r.step(&f);
        if (r.game->speedrun_timer && r.game->speedrun_timer->running() && first == 0) first = f;
        if (changed && first) changes.push_back(f);
    }
    ASSERT_EQ(first, start.frame);
    // The first change enters the first room (no split: the run begins
    // there); the second is the door's.
    ASSERT_EQ(changes.size(), 2u) << "the route never took the first room's door";
    const std::vector<RunSplit>& splits = r.timer().splits();
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(splits[0].kind, SplitKind::Room);
    EXPECT_EQ(splits[0].name, start.room);
    // Frames count from game_start's frame, that frame included.
    EXPECT_EQ(splits[0].frame, changes[1] - first + 1);
    EXPECT_TRUE(r.timer().running());
}

TEST(RunTimer, ThePauseScreenHoldsTheTime) {
    TimedRun r(101);
    ASSERT_TRUE(r.reach_play());
    for (int i = 0; i < 40; ++i)
        r.step();
    const uint64_t before = r.timer().frames();
    int paused = 0, total = 0;
    InputFrame esc;
    esc.keys[size_t(Key::Escape)] = true;
    r.session->before_frame();
    r.game->frame(esc);
    ++total;
    for (int i = 0; i < 90; ++i) {
        r.session->before_frame();
        r.game->frame({});
        ++total;
        if (r.game->world.count<objUIPauseScreen>() > 0) ++paused;
    }
    ASSERT_GT(paused, 80) << "the pause screen did not open";
    r.game->frame(esc);  // Resume
    ++total;
    for (int i = 0; i < 10; ++i) {
        r.game->frame({});
        ++total;
    }
    ASSERT_EQ(r.game->world.count<objUIPauseScreen>(), 0);
    // Every frame counted but those that ended with the screen open.
    EXPECT_LE(r.timer().frames() - before, uint64_t(total - paused));
    EXPECT_GE(r.timer().frames() - before, uint64_t(total - paused - 2));
    EXPECT_LT(r.timer().frames() - before, 20u);
}

TEST(RunTimer, ABossFallAndAFloorClearSplitAndTheClearKeepsTheBest) {
    const std::string dir = scratch();
    uint64_t first_time = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        TimedRun r(101, dir);
        ASSERT_TRUE(r.reach_play());
        World& w = r.game->world;
        for (int i = 0; i < 30 + attempt * 20; ++i)
            r.step();
        objEn0* boss = w.create<objEn0>(w.view.x + 40, w.view.y + 40);
        ASSERT_NE(boss, nullptr);
        boss->is_boss = objEnP::kStoryBoss;
        boss->name = "Big Bad";
        r.step();
        EXPECT_TRUE(r.timer().splits().empty()) << "a boss standing is no split";
        boss->fallen = true;
        r.step();
        r.step();  // once per boss, however long its fall
        ASSERT_EQ(r.timer().splits().size(), 1u);
        EXPECT_EQ(r.timer().splits()[0].kind, SplitKind::Boss);
        EXPECT_EQ(r.timer().splits()[0].name, "Big Bad");
        // The clear ends the run with the floor's split at the run's time.
        stage_clear(*r.game);
        const uint64_t at = r.timer().frames();
        EXPECT_FALSE(r.timer().running());
        ASSERT_EQ(r.timer().splits().size(), 2u);
        EXPECT_EQ(r.timer().splits()[1].kind, SplitKind::Floor);
        EXPECT_EQ(r.timer().splits()[1].frame, at);
        r.step();
        EXPECT_EQ(r.timer().frames(), at) << "the time stops with the run";
        const PersonalBests bests =
            run_timer_parse_bests(slurp(dir + "/splits/personal-bests.txt"));
        ASSERT_EQ(bests.floors.count(101), 1u);
        if (attempt == 0) {
            first_time = at;
            EXPECT_TRUE(r.timer().last_run_was_best());
            EXPECT_EQ(bests.floors.at(101).frames, at);
            EXPECT_EQ(bests.floors.at(101).splits, r.timer().splits());
        } else {
            // A slower clear leaves the best as it was.
            EXPECT_GT(at, first_time);
            EXPECT_FALSE(r.timer().last_run_was_best());
            EXPECT_EQ(bests.floors.at(101).frames, first_time);
        }
        const std::string last = slurp(dir + "/splits/last-run.txt");
        EXPECT_NE(last.find("boss "), std::string::npos) << last;
        EXPECT_NE(last.find("Big Bad"), std::string::npos) << last;
        // The options file is there to be found, with everything off.
        const RunTimerOptions o = run_timer_parse_options(slurp(dir + "/speedrun.txt"), nullptr);
        EXPECT_FALSE(o.show_timer);
        EXPECT_FALSE(o.event_feed);
    }
}

TEST(RunTimer, AStorysTimeAddsEveryRunOfItsSlotDeathsIncludedUntilTheLastFloor) {
    const std::string dir = scratch();
    uint64_t total = 0;
    // The first tower floor dies once and is cleared, the last is cleared.
    struct Step {
        int floor;
        bool clear;
    } steps[] = {{101, false}, {101, true}, {1301, true}};
    for (const Step& s : steps) {
        TimedRun r(s.floor, dir);
        r.session->story_slot_after_boot = 0;
        // (The story's last floor is timed whether or not its room is built.)
        ASSERT_TRUE(r.reach_play(600, false)) << s.floor;
        for (int i = 0; i < 30; ++i)
            r.step();
        if (s.clear) {
            stage_clear(*r.game);  // saves the slot's play time
        } else {
            game_over(*r.game);
            r.game->save_profile();  // as the hero's death does
        }
        r.step();
        total += r.timer().frames();
        const PersonalBests b = run_timer_parse_bests(slurp(dir + "/splits/personal-bests.txt"));
        if (s.floor == 1301) {
            EXPECT_EQ(b.story, total) << "the whole story, the death's run included";
            EXPECT_EQ(b.story_slots.count(0), 0u) << "a finished story starts no further time";
        } else {
            ASSERT_EQ(b.story_slots.count(0), 1u);
            EXPECT_EQ(b.story_slots.at(0), total);
            EXPECT_EQ(b.story, 0u);
        }
    }
}

TEST(RunTimer, AGameInMemoryWritesNoFiles) {
    TimedRun r(101);
    ASSERT_TRUE(r.reach_play());
    stage_clear(*r.game);
    r.step();
    EXPECT_FALSE(r.timer().running());
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_NE(r.platform->read_save_file("splits/personal-bests.txt", bytes, error), FileState::Ok);
}

TEST(RunTimer, AReplayPlayedBackIsTimedButSetsNoBest) {
    const std::string dir = scratch();
    TimedRun r(101, dir);
    // What playback does to the recorder: a replay is no run of its own.
    replay_recorder(*r.game).enabled = false;
    ASSERT_TRUE(r.reach_play());
    for (int i = 0; i < 20; ++i)
        r.step();
    EXPECT_GT(r.timer().frames(), 20u);
    stage_clear(*r.game);
    r.step();
    ASSERT_EQ(r.timer().splits().size(), 1u);
    EXPECT_FALSE(r.timer().last_run_was_best());
    EXPECT_TRUE(r.timer().bests(*r.game).floors.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/splits/personal-bests.txt"));
}

TEST(RunTimer, TheFeedStartsTheToolsTimerSetsGameTimeAndSplits) {
    TimedRun r(101);
    r.timer().keep_feed_lines = true;
    ASSERT_TRUE(r.reach_play());
    std::vector<std::string>& lines = r.timer().feed_lines;
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> start(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(start,
              (std::vector<std::string>{"reset\r\n", "initgametime\r\n", "starttimer\r\n",
                                        "pausegametime\r\n", "setgametime 0:00:00.000\r\n"}));
    lines.clear();
    for (int i = 0; i < 60; ++i)
        r.step();
    // The game time, ten times a second.
    int sets = 0;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.rfind("setgametime ", 0), 0u) << l;
        ++sets;
    }
    EXPECT_GE(sets, 9);
    EXPECT_LE(sets, 11);
    lines.clear();
    stage_clear(*r.game);
    const std::string at = "setgametime " + run_time_feed_text(r.timer().frames()) + "\r\n";
    EXPECT_EQ(lines, (std::vector<std::string>{at, "split\r\n"}));
}

TEST(RunTimer, TheFeedReachesAToolListeningOnThePort) {
    // A tool listening on a port of this machine that the system chose.
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    socklen_t len = sizeof a;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const int port = ntohs(a.sin_port);

    const std::string dir = scratch();
    std::ofstream(dir + "/speedrun.txt")
        << "event_feed 1\nevent_feed_port " << port << "\nshow_timer 0\n";
    TimedRun r(101, dir);
    ASSERT_TRUE(r.reach_play());
    std::string got;
    int client = -1;
    for (int i = 0; i < 600 && got.find("split") == std::string::npos; ++i) {
        if (i == 100) stage_clear(*r.game);
        r.step();
        pollfd p{client < 0 ? server : client, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) continue;
        if (client < 0) {
            client = ::accept(server, nullptr, nullptr);
            continue;
        }
        char buf[512];
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n > 0) got.append(buf, size_t(n));
    }
    if (client >= 0) ::close(client);
    ::close(server);
    EXPECT_NE(got.find("starttimer\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("setgametime 0:00:0"), std::string::npos) << got;
    EXPECT_NE(got.find("split\r\n"), std::string::npos) << got;
}

// [SECTION] The HUD

TEST(RunTimer, TheHudShowsTheTimeOnlyWhenTheOptionsAskForIt) {
    struct Case {
        const char* options;
        bool shown;
    } cases[] = {{"show_timer 1\n", true}, {"show_timer 0\n", false}, {"", false}};
    // The same run without any options file is the picture to compare with.
    const std::string plain_dir = scratch();
    TimedRun plain(101, plain_dir);
    ASSERT_TRUE(plain.reach_play());
    for (int i = 0; i < 125; ++i)
        plain.step();
    const Image want = plain.game->view_surface.image();
    for (const Case& c : cases) {
        const std::string dir = scratch();
        if (*c.options) std::ofstream(dir + "/speedrun.txt") << c.options;
        TimedRun r(101, dir);
        ASSERT_TRUE(r.reach_play());
        for (int i = 0; i < 125; ++i)
            r.step();
        const Image& got = r.game->view_surface.image();
        ASSERT_EQ(got.w, want.w);
        // Where the pictures differ: nowhere, or only in a box at the top
        // centre (the time's text).
        int differ = 0, outside = 0;
        for (int y = 0; y < got.h; ++y)
            for (int x = 0; x < got.w; ++x) {
                if (std::equal(got.at(x, y), got.at(x, y) + 4, want.at(x, y))) continue;
                ++differ;
                if (y > 40 || std::abs(x - got.w / 2) > 40) ++outside;
            }
        EXPECT_EQ(differ > 20, c.shown) << c.options << differ;
        EXPECT_EQ(outside, 0) << c.options;
    }
}

}  // namespace
}  // namespace zk
