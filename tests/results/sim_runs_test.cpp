// Whole runs through the headless runner: a death in Perfect mode starts the
// floor again behind the band by itself, and a Challenge run that dies ends
// on its result screen, counts its score up, offers Retry and Exit and keeps
// the score in profile0.dat. The Perfect run is played twice, by the session
// the sim uses inside this process (to follow it frame by frame) and by the
// zarkenly-sim binary (which must show the same at the same frames).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "frontend/results/challenge.h"
#include "frontend/results/results.h"
#include "frontend/transitions/transitions.h"
#include "persistence/save_format.h"
#include "platform/headless/headless_platform.h"
#include "play/results/game_over.h"
#include "play/sim_hooks.h"
#include "player/player.h"
#include "state/protected/variables.h"

namespace zk {
namespace {

std::string bin(const char* tool) {
    return std::string(ZK_BINARY_DIR) + "/" + tool;
}

std::string scratch() {
    std::string tmpl = testing::TempDir() + "/zk-runs-XXXXXX";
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

int run(const std::string& command, const std::string& dir) {
    const int rc = std::system((command + " >" + dir + "/out.txt 2>" + dir + "/err.txt").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

nlohmann::json read_json(const std::string& path) {
    const std::string text = slurp(path);
    if (text.empty()) return nlohmann::json();
    return nlohmann::json::parse(text, nullptr, false);
}

int count_kind(const nlohmann::json& dump, const std::string& kind) {
    int n = 0;
    if (dump.contains("instances"))
        for (const nlohmann::json& i : dump["instances"])
            if (i.value("kind", "") == kind) ++n;
    return n;
}

const nlohmann::json* first_kind(const nlohmann::json& dump, const std::string& kind) {
    if (dump.contains("instances"))
        for (const nlohmann::json& i : dump["instances"])
            if (i.value("kind", "") == kind) return &i;
    return nullptr;
}

// A profile whose first story slot plays floor 101 in Perfect mode.
void write_perfect_profile(const std::string& dir) {
    Globals g;
    g.save_stage[0] = 101;
    g.save_mode[0] = 1;
    const std::vector<uint8_t> bytes = system_save_profile_bytes(g);
    std::ofstream(dir + "/profile0.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// [SECTION] Perfect mode

// What the in-process run saw: the frames (Game::frames_run after them) of
// the death, the band's start and the room change, and the room played.
struct PerfectRun {
    bool died = false;
    uint64_t death = 0, band = 0, restart = 0;
    int first_room = -1;
    bool restarted = false;
    int hp_after = -1, floor_number_after = -1, hit_count_after = -1;
};

PerfectRun play_perfect(uint64_t seed, const std::string& dir, int limit) {
    HeadlessConfig c;
    c.seed = seed;
    c.save_dir = dir;
    HeadlessPlatform platform(c);
    GameOptions o;
    o.seed = seed;
    Game game(platform, o);
    SimSession session(game);
    std::string err;
    PerfectRun r;
    if (!session.set_floor_after_boot(101, err)) return r;
    session.story_slot_after_boot = 0;
    game.start();
    World& w = game.world;
    for (int f = 0; f < limit; ++f) {
        session.before_frame();
        step_game(game);
        const uint64_t now = game.frames_run() - 1;
        if (r.first_room < 0 && w.count<objPlayer>() > 0) r.first_room = w.room();
        if (!r.died && w.count<objGameOverPerfect>() > 0) {
            r.died = true;
            r.death = now;
        }
        if (r.died && !r.band && w.count<objFadeNextDoor>() > 0) r.band = now;
        if (r.band && !r.restart && w.room() == r.first_room && w.count<objPlayer>() > 0 &&
            w.count<objGameOverPerfect>() == 0) {
            r.restart = now;
            r.restarted = true;
            r.hp_after = variable_get(game.global, game.global.current_hp);
            r.floor_number_after = game.global.floor_current_number;
            r.hit_count_after = game.global.hit_count;
            break;
        }
    }
    return r;
}

TEST(SimRuns, APerfectModeDeathStartsTheFloorAgainBehindTheBand) {
    // Early rooms forgive a hero who stands still; some of 1F's rooms do
    // not. The first seed whose first room hurts him is the one played.
    PerfectRun r;
    uint64_t seed = 0;
    for (uint64_t s = 1; s <= 40 && !r.died; ++s) {
        const std::string dir = scratch();
        write_perfect_profile(dir);
        r = play_perfect(s, dir, 2400);
        seed = s;
    }
    ASSERT_TRUE(r.died) << "no seed from 1 to 40 gives a first room of 1F where standing still "
                           "costs the hero his one hit point";
    ASSERT_TRUE(r.restarted) << "the floor never started again after the death at frame "
                             << r.death;
    // 100 frames of the game over, then the band (which changes the room on
    // its 25th frame).
    EXPECT_EQ(r.band - r.death, uint64_t(objGameOverPerfect::kDelay)) << "seed " << seed;
    EXPECT_GE(r.restart - r.band, 24u);
    EXPECT_LE(r.restart - r.band, 26u);
    EXPECT_EQ(r.hp_after, 1) << "Perfect mode: one hit point";
    EXPECT_EQ(r.floor_number_after, 0);
    EXPECT_EQ(r.hit_count_after, 0);

    // The binary, on the same seed and profile: the game over at the death,
    // the band 100 frames later, the floor's first room with a new hero and
    // no game over after the band.
    const std::string dir = scratch();
    write_perfect_profile(dir);
    const uint64_t after = r.restart + 30;
    const std::string cmd =
        bin("zarkenly-sim") + " --quiet --seed " + std::to_string(seed) + " --save-dir " + dir +
        " --slot 0 --floor 101 --frames " + std::to_string(after + 1) + " --dump " +
        std::to_string(r.death) + ":" + dir + "/death.json --dump " + std::to_string(r.band) + ":" +
        dir + "/band.json --dump " + std::to_string(after) + ":" + dir + "/after.json";
    ASSERT_EQ(run(cmd, dir), 0) << slurp(dir + "/err.txt");
    const nlohmann::json death = read_json(dir + "/death.json");
    const nlohmann::json band = read_json(dir + "/band.json");
    const nlohmann::json again = read_json(dir + "/after.json");
    ASSERT_TRUE(death.is_object() && band.is_object() && again.is_object());
    EXPECT_EQ(death["globals"]["floor_current_mode"], 1);
    EXPECT_EQ(count_kind(death, "objGameOverPerfect"), 1);
    EXPECT_EQ(count_kind(band, "objFadeNextDoor"), 1);
    EXPECT_EQ(again["room_index"], r.first_room);
    EXPECT_EQ(count_kind(again, "objPlayer"), 1);
    EXPECT_EQ(count_kind(again, "objGameOverPerfect"), 0);
    EXPECT_EQ(count_kind(again, "objGameOver"), 0) << "Perfect mode offers no Retry and Exit";
    EXPECT_EQ(again["globals"]["current_hp"], 1);
    EXPECT_EQ(again["globals"]["floor_current_number"], 0);
}

// [SECTION] The Challenge

// The frame the run's first room starts in, and that room's name.
struct RunStart {
    uint64_t frame = 0;
    std::string room;
};

RunStart challenge_start(const std::string& dir) {
    RunStart s;
    if (run(bin("zarkenly-sim") + " --quiet --floor 2 --frames 120 --record " + dir + "/probe.zkr",
            dir) != 0)
        return s;
    run(bin("zarkenly-sim") + " --replay-info " + dir + "/probe.zkr", dir);
    const nlohmann::json info = nlohmann::json::parse(slurp(dir + "/out.txt"), nullptr, false);
    if (!info.is_object()) return s;
    s.frame = info.value("start_frame", uint64_t(0));
    if (run(bin("zarkenly-sim") + " --quiet --floor 2 --frames " + std::to_string(s.frame + 1) +
                " --dump " + std::to_string(s.frame) + ":" + dir + "/first.json",
            dir) != 0)
        return s;
    s.room = read_json(dir + "/first.json").value("room", "");
    return s;
}

TEST(SimRuns, AChallengeRunThatDiesEndsOnItsScoredResultAndKeepsTheScore) {
    const std::string dir = scratch();
    const RunStart start = challenge_start(dir);
    ASSERT_FALSE(start.room.empty()) << slurp(dir + "/err.txt");
    // The validator's route through the first arena: its cores struck, its
    // door taken. The next arena is not played, and it kills the hero.
    ASSERT_EQ(run(bin("room-validator") + " --script-dir " + dir + " " + start.room, dir), 0)
        << slurp(dir + "/out.txt");
    std::ostringstream route;
    {
        std::istringstream in(slurp(dir + "/" + start.room + ".txt"));
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream l(line);
            uint64_t f = 0;
            std::string rest;
            l >> f;
            std::getline(l, rest);
            route << (f + start.frame) << rest << "\n";
        }
    }
    std::ofstream(dir + "/route.txt") << route.str();

    // First the run alone, looked at every 25 frames, to find the death.
    std::string dumps;
    constexpr uint64_t kStep = 25, kLast = 6000;
    for (uint64_t f = kStep; f < kLast; f += kStep)
        dumps += " --dump " + std::to_string(f) + ":" + dir + "/at" + std::to_string(f) + ".json";
    ASSERT_EQ(run(bin("zarkenly-sim") + " --quiet --floor 2 --input " + dir + "/route.txt" +
                      " --frames " + std::to_string(kLast) + dumps,
                  dir),
              0)
        << slurp(dir + "/err.txt");
    uint64_t shown = 0;
    int doors = 0;
    for (uint64_t f = kStep; f < kLast && !shown; f += kStep) {
        const nlohmann::json d = read_json(dir + "/at" + std::to_string(f) + ".json");
        if (count_kind(d, "objGameOverChallenge") > 0) {
            shown = f;
            doors = d["globals"].value("floor_current_number", -1);
        }
    }
    ASSERT_GT(shown, 0u) << "the run never reached its result screen";
    EXPECT_GE(doors, 1) << "the route took the first arena's door";

    // Then again with Enter pressed every 10 frames once the screen shows,
    // in a save folder of its own: the rows count up, the pop-up comes.
    const std::string saves = scratch();
    std::string script = route.str();
    for (uint64_t f = shown + 1; f < shown + 400; f += 10)
        script += std::to_string(f) + " enter down\n" + std::to_string(f + 1) + " enter up\n";
    std::ofstream(dir + "/confirm.txt") << script;
    const uint64_t end = shown + 420;
    std::string looks;
    for (uint64_t f = shown + 5; f <= end; f += 5)
        looks += " --dump " + std::to_string(f) + ":" + dir + "/c" + std::to_string(f) + ".json";
    ASSERT_EQ(run(bin("zarkenly-sim") + " --quiet --save-dir " + saves + " --floor 2 --input " +
                      dir + "/confirm.txt --frames " + std::to_string(end + 1) + " --dump " +
                      std::to_string(shown) + ":" + dir + "/shown.json" + looks,
                  dir),
              0)
        << slurp(dir + "/err.txt");
    const nlohmann::json at_shown = read_json(dir + "/shown.json");
    const nlohmann::json* screen = first_kind(at_shown, "objGameOverChallenge");
    ASSERT_NE(screen, nullptr);
    const nlohmann::json total = (*screen)["fields"]["total"];
    ASSERT_EQ(total.size(), 3u);
    const int score = total[0], combo = total[1], floor_bonus = total[2];
    EXPECT_GE(score, 700) << "the route struck the first arena's cores";
    EXPECT_EQ(score % 5, 0);
    EXPECT_EQ(floor_bonus, objGameOverChallenge::kDoorBonus * doors);
    EXPECT_GE(combo, 0);
    EXPECT_EQ(count_kind(at_shown, "objUIScoreCounter"), 0) << "the counter goes with the result";

    // The rows count up to their totals, then the pop-up takes the screen's
    // place; the next Enter is Retry (it starts highlighted): a new run.
    uint64_t popup = 0;
    bool counted = false;
    for (uint64_t f = shown + 5; f <= end && !popup; f += 5) {
        const nlohmann::json d = read_json(dir + "/c" + std::to_string(f) + ".json");
        if (const nlohmann::json* s = first_kind(d, "objGameOverChallenge"))
            counted = counted || (*s)["fields"]["display"] == total;
        if (count_kind(d, "objGameOverPopup") == 1 && count_kind(d, "objGameOverChallenge") == 0)
            popup = f;
    }
    EXPECT_TRUE(counted) << "the rows never showed their totals";
    ASSERT_GT(popup, 0u) << "no Retry and Exit after the count";
    const nlohmann::json at_end = read_json(dir + "/c" + std::to_string(end) + ".json");
    EXPECT_EQ(count_kind(at_end, "objUIScoreCounter"), 1) << "Retry starts a new Challenge run";

    // The score is in the profile the run saved.
    const std::string bytes = slurp(saves + "/profile0.dat");
    ASSERT_FALSE(bytes.empty()) << "no profile0.dat after the run";
    Globals g;
    system_load_bytes(g, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(g.local_scores, 1);
    ASSERT_EQ(g.local_score_point.size(), 1u);
    EXPECT_EQ(g.local_score_point[0], score + combo + floor_bonus);
    ASSERT_EQ(g.local_score_date.size(), 1u);
    EXPECT_GT(g.local_score_date[0], 40000.0) << "an OLE date of this century";
}

}  // namespace
}  // namespace zk
