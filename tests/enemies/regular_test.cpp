// The regular enemies' patterns, each kind in a hand-built room: when the
// first volley comes, which missiles it throws where and how fast, when the
// next one comes and how `dir` turns; then the kinds with steps of their own,
// the fields rooms set, and every kind falling with the room's last core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/audio/audio.h"
#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "enemies/regular.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/surface.h"
#include "physics/effects.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"
#include "stage/water.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The enemy stands here in every room; the hero's aim point is up and to
// the right of it, off every axis, and in a different direction from the
// enemy's origin than from its shot point.
constexpr double kEnemyX = 140, kEnemyY = 100;
constexpr double kHeroX = 220, kHeroY = 60;

constexpr const char* kBox = test::kClosedBox;

// Degrees, counter-clockwise with y down, from one point to another.
double towards(double x1, double y1, double x2, double y2) {
    double d = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
// An angle in [0, 360), with 360 - epsilon taken as 0.
double wrap360(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360;
    if (a > 360 - 1e-6) a = 0;
    return a;
}

// A missile as it was in the frame it was spawned, before it first moved.
struct Seen {
    int frame = 0;  // frames since the room started
    InstanceId id = kNoone;
    std::string kind;
    double x = 0, y = 0, direction = 0, speed = 0, hspeed = 0, vspeed = 0;
    double friction = 0, gravity = 0;
    std::string look;
    int destroyable = 1;
    int depth = 0;
    double spin_dir = 0;  // a spinner's starting angle
};

// Looks at the room at the end of every frame's timers, after every other
// timer has run, and notes each missile and sound emitter that is new.
class tstRegularWatcher : public Instance {
    ZK_KIND_BODY(tstRegularWatcher)
  public:
    std::vector<Seen> shots;
    std::vector<Seen> effects;  // sparkles and dust puffs
    struct Emitter {
        int frame;
        double x, y;
    };
    std::vector<Emitter> emitters;
    uint64_t start = 0;
    InstanceId last = kNoone;

    void on_create() override {
        start = world->frame_number();
        last = id;  // what the room made before it belongs to no volley
        timer[11] = 1;
    }
    void on_timer(int n) override {
        if (n != 11) return;
        const int frame = int(world->frame_number() - start);
        InstanceId newest = last;
        world->with<objEnmis>([&](objEnmis& m) {
            if (m.id <= last) return;
            newest = std::max(newest, m.id);
            shots.push_back({frame, m.id, m.kind->name, m.x, m.y, m.direction(), m.speed(),
                             m.hspeed, m.vspeed, m.friction, m.gravity,
                             m.sprite() ? m.sprite()->name : "", m.destroyable, m.depth});
            if (m.is<objEnmis_spin>()) shots.back().spin_dir = static_cast<objEnmis_spin&>(m).dir;
        });
        for (const Kind* k : {kind_of<objTwinkle>(), kind_of<objDust2>()})
            world->with(k, [&](Instance& i) {
                if (i.id <= last) return;
                newest = std::max(newest, i.id);
                effects.push_back({frame, i.id, i.kind->name, i.x, i.y, i.direction(), i.speed(),
                                   i.hspeed, i.vspeed, i.friction, i.gravity, "", 0, i.depth});
            });
        world->with<objAudioEmitter>([&](objAudioEmitter& e) {
            if (e.id <= last) return;
            newest = std::max(newest, e.id);
            emitters.push_back({frame, e.x, e.y});
        });
        last = newest;
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstRegularWatcher);

// Strikes cores in place of the hero.
class tstRegularStriker : public Instance {
    ZK_KIND_BODY(tstRegularStriker)
};
ZK_KIND_ROOT(tstRegularStriker);

// Stands in for the room's water: notes when it is told to switch.
class tstRegularWater : public Instance {
    ZK_KIND_BODY(tstRegularWater)
  public:
    std::vector<int> frames;
    std::vector<double> levels;
    uint64_t start = 0;
    static void describe(KindSetup<tstRegularWater>& k) {
        k.answer<WaterLevelToggle>(&tstRegularWater::toggle);
    }
    void on_create() override { start = world->frame_number(); }
    void toggle(WaterLevelToggle& m) {
        frames.push_back(int(world->frame_number() - start));
        levels.push_back(m.level);
    }
};
ZK_KIND_ROOT(tstRegularWater);

class RegularEnemyTest : public ::testing::Test {
  protected:
    RegularEnemyTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}

    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({int(game.world.frame_number() - start), std::string(name)});
        });
    }
    void TearDown() override { audio_set_play_hook({}); }

    // The box with two plain cores, the given entities and the watcher.
    void enter(const std::string& entities) {
        std::vector<std::string> errors;
        RoomDef d = parse_room(std::string("[terrain]") + kBox +
                                   "[entities]\nobjCore 40 60\nobjCore 240 60\n" + entities +
                                   "\ntstRegularWatcher 0 0\n",
                               "rmRegularTest", &game.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors[0];
        game.world.start_room_def(d);
        start = game.world.frame_number();
        game.global.player_x = kHeroX;
        game.global.player_y = kHeroY;
    }
    void enter_one(const std::string& kind, const std::string& settings = "") {
        enter(kind + " " + std::to_string(int(kEnemyX)) + " " + std::to_string(int(kEnemyY)) + " " +
              settings);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step_game(game);
    }
    // Runs until `frame` frames have passed since the room started.
    void run_to(int frame) {
        while (int(game.world.frame_number() - start) < frame)
            step_game(game);
    }
    int frame() const { return int(game.world.frame_number() - start); }

    tstRegularWatcher& watch() { return *game.world.first<tstRegularWatcher>(); }
    objEnP* enemy(int n = 0) { return static_cast<objEnP*>(game.world.nth(kind_of<objEnP>(), n)); }
    objCore* core(int n) { return static_cast<objCore*>(game.world.nth(kind_of<objCore>(), n)); }
    void strike(int n) { core(n)->strike(*game.world.create<tstRegularStriker>(0, 300)); }

    std::vector<Seen> shots_at(int f) {
        std::vector<Seen> out;
        for (const Seen& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    // The frames in which anything was fired.
    std::vector<int> volley_frames() {
        std::vector<int> out;
        for (const Seen& s : watch().shots)
            if (out.empty() || out.back() != s.frame) out.push_back(s.frame);
        return out;
    }
    int sounds_at(int f, const std::string& name) {
        return int(std::count_if(sounds.begin(), sounds.end(),
                                 [&](const auto& s) { return s.first == f && s.second == name; }));
    }
    std::vector<int> sound_frames(const std::string& name) {
        std::vector<int> out;
        for (const auto& s : sounds)
            if (s.second == name) out.push_back(s.first);
        return out;
    }

    HeadlessPlatform platform;
    Game game;
    uint64_t start = 0;
    std::vector<std::pair<int, std::string>> sounds;
};

std::string describe(const std::vector<std::tuple<std::string, double, double>>& v) {
    std::string out;
    for (const auto& [kind, angle, speed] : v)
        out += "\n  " + kind + " at " + std::to_string(angle) + " speed " + std::to_string(speed);
    return out;
}

// [SECTION] The table

// Where a shot's angle is measured from.
enum class From { Fixed, Dir, MinusDir, Hero, HeroFromOrigin };
struct Shot {
    const char* kind;
    From from;
    double offset;
    double speed;
};
constexpr const char* kWall = "objEnmis_nonpass";
constexpr const char* kPlain = "objEnmis";

// `n` shots of one kind `spacing` degrees apart from `first`.
std::vector<Shot> ring(int n, double first, double spacing, From from, const char* kind,
                       double speed) {
    std::vector<Shot> out;
    for (int i = 0; i < n; ++i)
        out.push_back({kind, from, first + spacing * i, speed});
    return out;
}
std::vector<Shot> operator+(std::vector<Shot> a, const std::vector<Shot>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// from, from + step, ..., to.
std::vector<double> upto(double from, double step, double to) {
    std::vector<double> out;
    for (double d = from; step > 0 ? d <= to + 1e-9 : d >= to - 1e-9; d += step)
        out.push_back(d);
    return out;
}
std::vector<double> operator+(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> upto_int(int from, int step, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; i += step)
        out.push_back(i);
    return out;
}

// Every shooting regular enemy.
std::vector<std::string> all_shooters() {
    std::vector<std::string> out;
    for (int n = 1; n <= 45; ++n)
        if (n != 24 && n != 27) out.push_back("objEn" + std::to_string(n));
    return out;
}

struct PatternCase {
    const char* kind;
    std::vector<Shot> volley;
    int interval;  // frames between volleys
    // The `dir` each volley is fired with, from the first; a kind that does
    // not turn is checked over three volleys at 0.
    std::vector<double> dirs;
    double shot_x = 20, shot_y = 20;  // where the volley starts, from the enemy's position
};

const From D = From::Dir, MD = From::MinusDir, H = From::Hero, HO = From::HeroFromOrigin,
           F = From::Fixed;
const std::vector<double> kStill = {0, 0, 0};

const std::vector<PatternCase>& pattern_cases() {
    static const std::vector<PatternCase> cases = {
        {"objEn1", ring(4, 0, 90, D, kWall, 2), 70, upto(0, 10, 360) + std::vector<double>{0}},
        {"objEn2", ring(3, 0, 120, D, kWall, 2) + ring(1, 0, 0, H, kPlain, 3), 120,
         upto(0, 20, 360) + std::vector<double>{0}},
        {"objEn3", ring(2, 0, 180, F, kWall, 2), 120, kStill},
        {"objEn4", ring(1, 0, 0, H, kPlain, 2), 80, kStill},
        {"objEn5", ring(2, 0, 180, D, kWall, 2), 60, upto(0, 10, 360) + std::vector<double>{0}},
        {"objEn6", ring(1, 70, 0, D, kWall, 2), 60, {0, 20, 40, 0, 20, 40, 0}},
        {"objEn7", ring(1, 0, 0, H, kWall, 2), 60, kStill},
        {"objEn8", ring(1, 180, 0, D, kWall, 2), 60, upto(0, 10, 90) + std::vector<double>{0}},
        {"objEn9", ring(3, -30, 30, H, kWall, 1.5), 80, kStill},
        {"objEn10", ring(2, 0, 180, D, kPlain, 2), 50, upto(0, 10, 360) + std::vector<double>{0}},
        {"objEn11", ring(1, 90, 0, D, kPlain, 2) + ring(1, 90, 0, MD, kPlain, 2), 90,
         upto(0, 5, 25) + std::vector<double>{0, 5}},
        {"objEn13", ring(4, 0, 90, D, kPlain, 1.5), 80, upto(0, 10, 360) + std::vector<double>{0}},
        {"objEn14", ring(1, 0, 0, D, kWall, 4), 4, upto(0, 6, 360) + std::vector<double>{0}},
        {"objEn15", ring(4, 0, 90, D, kWall, 2), 60, {0, 45, 0, 45, 0}},
        {"objEn16", ring(1, 0, 0, D, kWall, 3), 5,
         upto(0, 5, 180) + upto(175, -5, 0) + upto(5, 5, 20)},
        {"objEn18", ring(8, 0, 45, D, kPlain, 1.5), 90, upto(0, 5, 40) + std::vector<double>{0}},
        {"objEn20", ring(1, 0, 0, H, kPlain, 2), 40, kStill},
        {"objEn22", ring(4, 0, 90, D, kPlain, 2), 90, upto(0, 10, 80) + std::vector<double>{0}},
        {"objEn25", ring(3, 0, 120, D, kPlain, 1), 90,
         upto(10, 10, 360) + std::vector<double>{0, 10}},
        {"objEn26", ring(6, 0, 60, D, kWall, 0.5), 140, upto(0, 10, 90) + std::vector<double>{0}},
        {"objEn29", ring(1, 315, 0, F, kPlain, 2), 65, kStill, 30, 30},
        {"objEn30", ring(3, -30, 30, H, kPlain, 2), 90, kStill},
        {"objEn31", ring(3, -90, 90, H, kPlain, 2), 90, kStill},
        {"objEn36", ring(1, 180, 0, D, kWall, 2), 10,
         upto(0, 10, 180) + upto(170, -10, 0) + upto(10, 10, 30)},
        {"objEn38", ring(5, -60, 30, H, kWall, 2), 70, kStill},
        {"objEn39", ring(5, -60, 30, H, kPlain, 1.5), 70, kStill},
        {"objEn40", ring(3, 0, 120, D, kPlain, 1) + ring(1, 0, 0, HO, kWall, 2), 120,
         upto(10, 10, 360) + std::vector<double>{0, 10}},
        {"objEn41", ring(1, 0, 0, H, kWall, 2) + ring(8, 0, 45, F, kPlain, 2), 90, kStill},
        {"objEn42", ring(1, 0, 0, H, kWall, 2), 60, kStill},
        {"objEn43", ring(1, 0, 0, H, kPlain, 3), 30, kStill},
        {"objEn44", ring(10, 0, 36, D, kPlain, 1.5), 120, {0, 12, 24, 0, 12}},
        {"objEn45", ring(3, 0, 126, D, kWall, 2), 40, upto(0, 18, 360) + std::vector<double>{0}},
    };
    return cases;
}

class RegularPattern : public RegularEnemyTest,
                       public ::testing::WithParamInterface<PatternCase> {};

TEST_P(RegularPattern, FiresItsVolleysOnTimeWithTheirAnglesSpeedsAndKinds) {
    const PatternCase& c = GetParam();
    enter_one(c.kind);
    objEnP* e = enemy();
    ASSERT_NE(e, nullptr);
    const double sx = kEnemyX + c.shot_x, sy = kEnemyY + c.shot_y;
    const int volleys = int(c.dirs.size());
    const int last = 50 + (volleys - 1) * c.interval;
    run_to(last + c.interval - 1);

    std::vector<int> expected_frames;
    for (int k = 0; k < volleys; ++k)
        expected_frames.push_back(50 + k * c.interval);
    EXPECT_EQ(volley_frames(), expected_frames) << c.kind << ": the first volley at frame 50, then "
                                                << "one every " << c.interval << " frames";

    for (int k = 0; k < volleys; ++k) {
        const int f = 50 + k * c.interval;
        const double dir = c.dirs[size_t(k)];
        std::vector<std::tuple<std::string, double, double>> want, got;
        for (const Shot& s : c.volley) {
            double base = 0;
            switch (s.from) {
                case From::Fixed:
                    break;
                case From::Dir:
                    base = dir;
                    break;
                case From::MinusDir:
                    base = -dir;
                    break;
                case From::Hero:
                    base = towards(sx, sy, kHeroX, kHeroY);
                    break;
                case From::HeroFromOrigin:
                    base = towards(kEnemyX, kEnemyY, kHeroX, kHeroY);
                    break;
            }
            want.emplace_back(s.kind, wrap360(base + s.offset), s.speed);
        }
        for (const Seen& s : shots_at(f)) {
            got.emplace_back(s.kind, wrap360(s.direction), s.speed);
            EXPECT_NEAR(s.x, sx, 1e-9) << c.kind << " volley " << k;
            EXPECT_NEAR(s.y, sy, 1e-9) << c.kind << " volley " << k;
        }
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        bool same = want.size() == got.size();
        for (size_t i = 0; same && i < want.size(); ++i)
            same = std::get<0>(want[i]) == std::get<0>(got[i]) &&
                   std::abs(std::get<1>(want[i]) - std::get<1>(got[i])) < 1e-6 &&
                   std::abs(std::get<2>(want[i]) - std::get<2>(got[i])) < 1e-9;
        EXPECT_TRUE(same) << c.kind << " volley " << k << " (frame " << f << ", dir " << dir
                          << ")\nwanted:" << describe(want) << "\ngot:" << describe(got);
        if (!same) break;
        // sndShot where the enemy stands.
        EXPECT_EQ(sounds_at(f, "sndShot"), 1) << c.kind << " volley " << k;
    }
    bool at_enemy = false;
    for (const auto& em : watch().emitters)
        at_enemy |= em.frame == 50 && em.x == kEnemyX && em.y == kEnemyY;
    EXPECT_TRUE(at_enemy) << c.kind << ": the shot's sound is played at the enemy's position";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegularPattern, ::testing::ValuesIn(pattern_cases()),
                         [](const auto& info) { return std::string(info.param.kind); });

// [SECTION] Kinds with steps of their own

TEST_F(RegularEnemyTest, TwoEn2FireTheirVolleysInTheSameFrames) {
    // The second starts later by its settings and with another dir; the
    // first one's timer brings it along from the first volley on.
    enter("objEn2 40 200\nobjEn2 200 200 dir=40 timer0=90\n");
    run_to(50 + 3 * 120 + 119);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 170, 290, 410}));
    for (int f : {50, 170, 290, 410}) {
        const std::vector<Seen> s = shots_at(f);
        ASSERT_EQ(s.size(), 8u) << "frame " << f;
        EXPECT_EQ(sounds_at(f, "sndShot"), 2) << "frame " << f;
    }
    // Each fires at its own dir: 0 and 40 first, 20 and 60 next.
    auto wall_angles = [&](int f, double ex) {
        std::vector<double> out;
        for (const Seen& s : shots_at(f))
            if (s.kind == kWall && std::abs(s.x - ex) < 1e-9) out.push_back(wrap360(s.direction));
        std::sort(out.begin(), out.end());
        return out;
    };
    auto near = [](std::vector<double> a, std::vector<double> b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 1e-6) return false;
        return true;
    };
    EXPECT_TRUE(near(wall_angles(50, 60), {0, 120, 240}));
    EXPECT_TRUE(near(wall_angles(50, 220), {40, 160, 280}));
    EXPECT_TRUE(near(wall_angles(170, 60), {20, 140, 260}));
    EXPECT_TRUE(near(wall_angles(170, 220), {60, 180, 300}));
}

TEST_F(RegularEnemyTest, TheLaterEn2BringsTheEarlierAlong) {
    // Here the second one's timer runs out first.
    enter("objEn2 40 200\nobjEn2 200 200 timer0=30\n");
    run_to(30 + 2 * 120 + 119);
    EXPECT_EQ(volley_frames(), (std::vector<int>{30, 150, 270}));
    EXPECT_EQ(shots_at(150).size(), 8u);
}

TEST_F(RegularEnemyTest, En12FiresBurstsOfExactlyFourThenWaitsAlm) {
    enter_one("objEn12", "alm=40");
    run_to(195);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 60, 70, 80, 120, 130, 140, 150, 190}));
    const double aim = towards(kEnemyX + 20, kEnemyY + 20, kHeroX, kHeroY);
    for (int burst : {50, 120})
        for (int k = 0; k < 4; ++k) {
            const std::vector<Seen> s = shots_at(burst + 10 * k);
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0].kind, k == 0 ? kPlain : kWall) << "shot " << k;
            EXPECT_NEAR(s[0].direction, aim, 1e-6);
            EXPECT_NEAR(s[0].speed, 2, 1e-9);
            EXPECT_EQ(sounds_at(burst + 10 * k, "sndShot"), 1);
        }
    EXPECT_EQ(get_number_field(*enemy(), "shot"), 1);
}

TEST_F(RegularEnemyTest, En12WaitsEightyFramesByDefault) {
    enter_one("objEn12");
    run_to(170);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 60, 70, 80, 160, 170}));
}

TEST_F(RegularEnemyTest, En16FiresBothEndsOncePerPassAndNeverOutside) {
    enter_one("objEn16");
    // Three passes of 72 shots (0 up to 180 and back).
    run_to(50 + 3 * 72 * 5);
    std::vector<double> angles;
    for (const Seen& s : watch().shots)
        angles.push_back(wrap360(s.direction));
    ASSERT_EQ(angles.size(), 3u * 72 + 1);
    int zeros = 0, tops = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const double a = angles[i] > 359 ? angles[i] - 360 : angles[i];
        EXPECT_GE(a, -1e-6) << "shot " << i;
        EXPECT_LE(a, 180 + 1e-6) << "shot " << i;
        zeros += std::abs(a) < 1e-6;
        tops += std::abs(a - 180) < 1e-6;
        if (i > 0) {
            const double prev = angles[i - 1] > 359 ? angles[i - 1] - 360 : angles[i - 1];
            EXPECT_NEAR(std::abs(a - prev), 5, 1e-6) << "shot " << i << " follows its sweep";
        }
    }
    EXPECT_EQ(zeros, 4);  // the start and the end of each pass
    EXPECT_EQ(tops, 3);
}

TEST_F(RegularEnemyTest, En36SweepsTheLowerHalf) {
    enter_one("objEn36");
    run_to(50 + 2 * 36 * 10);
    for (const Seen& s : watch().shots) {
        const double a = wrap360(s.direction) < 1e-6 ? 360 : wrap360(s.direction);
        EXPECT_GE(a, 180 - 1e-6);
        EXPECT_LE(a, 360 + 1e-6);
    }
    EXPECT_EQ(get_number_field(*enemy(), "rev"), 0);
}

TEST_F(RegularEnemyTest, En6CyclesThroughExactlyThreeAngles) {
    enter_one("objEn6");
    run_to(50 + 9 * 60);
    std::vector<double> got;
    for (const Seen& s : watch().shots)
        got.push_back(std::round(s.direction * 1e6) / 1e6);
    EXPECT_EQ(got, (std::vector<double>{70, 90, 110, 70, 90, 110, 70, 90, 110, 70}));
}

TEST_F(RegularEnemyTest, En17CoresSparkleTenTimesThenFireAtTheEnemy) {
    enter_one("objEn17");
    strike(1);  // one core struck, one still lit: the enemy only flashes
    ASSERT_FALSE(enemy()->fallen);
    run_to(250);
    // Ten turns of sparkles 5 frames apart from frame 50, one at each core,
    // rising; the next ten 145 frames later.
    std::vector<int> turns;
    for (const Seen& t : watch().effects) {
        if (t.kind != "objTwinkle") continue;
        if (turns.empty() || turns.back() != t.frame) turns.push_back(t.frame);
        EXPECT_EQ(t.depth, -5);
        EXPECT_EQ(t.vspeed, -1);
        bool by_a_core = false;
        for (int c : {0, 1})
            for (double dx : {5, 10, 15})
                for (double dy : {5, 10, 15})
                    by_a_core |= t.x == core(c)->x + dx && t.y == core(c)->y + dy;
        EXPECT_TRUE(by_a_core) << t.x << " " << t.y;
    }
    std::vector<int> want_turns = {50,  55,  60,  65,  70,  75,  80,  85,  90,  95,
                                   195, 200, 205, 210, 215, 220, 225, 230, 235, 240};
    EXPECT_EQ(turns, want_turns);
    EXPECT_EQ(std::count_if(watch().effects.begin(), watch().effects.end(),
                            [](const Seen& t) { return t.kind == "objTwinkle"; }),
              2 * want_turns.size());
    EXPECT_EQ(volley_frames(), (std::vector<int>{105, 250}));
    const std::vector<Seen> v = shots_at(105);
    ASSERT_EQ(v.size(), 2u);
    const double tx = kEnemyX + 20, ty = kEnemyY + 20;
    EXPECT_NE(v[0].kind, v[1].kind) << "one from each core";
    for (const Seen& s : v) {
        const objCore* from = s.x == core(0)->x + 10 ? core(0) : core(1);
        EXPECT_EQ(s.x, from->x + 10);
        EXPECT_EQ(s.y, from->y + 10);
        EXPECT_NEAR(s.direction, towards(from->x, from->y, tx, ty), 1e-6);
        EXPECT_NEAR(s.speed, 2, 1e-9);
        // Wall-stopped from the lit core, plain from the struck one.
        EXPECT_EQ(s.kind, from->lit() ? kWall : kPlain);
    }
    EXPECT_EQ(sounds_at(105, "sndShot"), 1);
    EXPECT_EQ(sound_frames("sndShot"), (std::vector<int>{105, 250}));
}

TEST_F(RegularEnemyTest, En22FirstFiringStopsEveryMissileAlreadyInTheRoom) {
    enter_one("objEn22");
    auto* early = missile_spawn<objEnmis>(game.world, 150, 200, 1, 200);
    auto* other = missile_spawn<objEnmis_nonpass>(game.world, 100, 250, 0.5, 30);
    const InstanceId early_id = early->id, other_id = other->id;
    watch().last = other_id;  // placed by the test, not fired
    run_to(50);
    EXPECT_EQ(game.world.find(early_id)->speed(), 0);
    EXPECT_EQ(game.world.find(other_id)->speed(), 0);
    const std::vector<Seen> v = shots_at(50);
    ASSERT_EQ(v.size(), 4u);
    for (const Seen& s : v)
        EXPECT_NEAR(game.world.find(s.id)->speed(), 2, 1e-9) << "the volley itself flies on";

    // 45 frames later every missile stops and keeps its speed.
    run_to(94);
    EXPECT_NEAR(game.world.find(v[0].id)->speed(), 2, 1e-9);
    run_to(95);
    game.world.with<objEnmis>([](objEnmis& m) { EXPECT_EQ(m.speed(), 0) << m.id; });
    std::vector<std::pair<double, double>> stopped;
    for (const Seen& s : v) {
        auto* m = static_cast<objEnmis*>(game.world.find(s.id));
        EXPECT_NEAR(m->spd, 2, 1e-9);
        stopped.push_back({m->x, m->y});
    }
    run_to(139);
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(game.world.find(v[i].id)->x, stopped[i].first) << "frozen in place";

    // The next volley sets them going again the way they flew; the early
    // ones, never stopped by it, stay where they are.
    run_to(140);
    for (const Seen& s : v) {
        Instance* m = game.world.find(s.id);
        EXPECT_NEAR(m->speed(), 2, 1e-9);
        EXPECT_NEAR(wrap360(m->direction()), wrap360(s.direction), 1e-6);
    }
    EXPECT_EQ(game.world.find(early_id)->speed(), 0);
    EXPECT_EQ(game.world.find(other_id)->speed(), 0);
    EXPECT_EQ(shots_at(140).size(), 4u);
}

TEST_F(RegularEnemyTest, En23FiresAStreamAndASilentAimedShot) {
    enter_one("objEn23", "timer1=55");
    run_to(240);
    std::vector<int> stream, aimed;
    for (const Seen& s : watch().shots) {
        if (s.kind == kPlain) {
            EXPECT_NEAR(s.speed, 4, 1e-9);
            EXPECT_NEAR(wrap360(s.direction), wrap360(10.0 * stream.size()), 1e-6);
            stream.push_back(s.frame);
        } else {
            EXPECT_EQ(s.kind, kWall);
            EXPECT_NEAR(s.speed, 4, 1e-9);
            EXPECT_NEAR(s.direction, towards(kEnemyX, kEnemyY, kHeroX, kHeroY), 1e-6);
            EXPECT_EQ(s.x, kEnemyX + 20);
            aimed.push_back(s.frame);
        }
    }
    EXPECT_EQ(stream, upto_int(50, 10, 240));
    EXPECT_EQ(aimed, (std::vector<int>{55, 145, 235}));
    // Only the stream plays its shot.
    EXPECT_EQ(sound_frames("sndShot"), upto_int(50, 10, 240));
}

TEST_F(RegularEnemyTest, En23StartsBothStreamsAtFifty) {
    enter_one("objEn23");
    run_to(50);
    EXPECT_EQ(shots_at(50).size(), 2u);
}

TEST_F(RegularEnemyTest, En26SpeedsEveryMissileUpASecondAfterItsVolley) {
    enter_one("objEn26");
    auto* other = missile_spawn<objEnmis>(game.world, 150, 250, 1, 200);
    const InstanceId other_id = other->id;
    watch().last = other_id;
    run_to(50);
    const std::vector<Seen> v = shots_at(50);
    ASSERT_EQ(v.size(), 6u);
    run_to(109);
    EXPECT_NEAR(game.world.find(v[0].id)->speed(), 0.5, 1e-9);
    run_to(110);
    for (const Seen& s : v) {
        Instance* m = game.world.find(s.id);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->speed(), 5, 1e-9);
        EXPECT_NEAR(wrap360(m->direction()), wrap360(s.direction), 1e-6);
    }
    EXPECT_NEAR(game.world.find(other_id)->speed(), 5, 1e-9);
    EXPECT_NEAR(game.world.find(other_id)->direction(), 200, 1e-6);
    run_to(189);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50}));
    run_to(190);
    EXPECT_EQ(shots_at(190).size(), 6u);
}

TEST_F(RegularEnemyTest, En28LobsFourAtRandomAnglesAndSpeeds) {
    enter_one("objEn28");
    run_to(50 + 3 * 110);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 160, 270, 380}));
    std::vector<double> angles;
    for (const Seen& s : watch().shots) {
        EXPECT_EQ(s.kind, "objEnmis_friction");
        EXPECT_EQ(s.gravity, 0.25);
        const double a = std::round(s.direction * 1e6) / 1e6;
        const double v = std::round(s.speed * 1e6) / 1e6;
        EXPECT_GE(a, 60);
        EXPECT_LE(a, 120);
        EXPECT_EQ(a, std::floor(a)) << "a whole number of degrees";
        EXPECT_GE(v, 4);
        EXPECT_LE(v, 8);
        EXPECT_EQ(v, std::floor(v));
        angles.push_back(a);
    }
    EXPECT_EQ(shots_at(50).size(), 4u);
    std::sort(angles.begin(), angles.end());
    EXPECT_GT(std::unique(angles.begin(), angles.end()) - angles.begin(), 1) << "not all alike";
    EXPECT_EQ(sounds_at(50, "sndShot"), 1);
}

TEST_F(RegularEnemyTest, En34ThrowsAVTurnedByTheRoomsFirstEn34) {
    enter("objEn34 40 200\nobjEn34 200 200 dir=50\n");
    run_to(50 + 13 * 90);
    // The first one's dir: 0, 10, ..., 120, then 0 again. The first fires
    // by its dir and then turns it; the second, firing after it in the same
    // frame, already goes by the turned one.
    std::vector<double> d = upto(0, 10, 120) + std::vector<double>{0, 10};
    for (size_t k = 0; k + 1 < d.size(); ++k) {
        const std::vector<Seen> v = shots_at(50 + 90 * int(k));
        ASSERT_EQ(v.size(), 4u) << "volley " << k;
        for (const Seen& s : v) {
            EXPECT_EQ(s.kind, "objEnmis_friction");
            EXPECT_EQ(s.gravity, 0.2);
            EXPECT_NEAR(s.speed, 4, 1e-9);
            const double by = s.x < 100 ? d[k] : d[k + 1];
            const double a = wrap360(s.direction);
            EXPECT_TRUE(std::abs(a - wrap360(30 + by)) < 1e-6 ||
                        std::abs(a - wrap360(150 - by)) < 1e-6)
                << "volley " << k << " from x " << s.x << " angle " << a;
        }
    }
    // The second one turns its own dir all the same: from 50 up to 120, back
    // to 0 and up again, 14 turns in all.
    EXPECT_EQ(get_number_field(*enemy(1), "dir"), 60);
}

TEST_F(RegularEnemyTest, En32ChargesFiresItsLineAndClears) {
    enter_one("objEn32");
    auto& e = *static_cast<objEn32*>(enemy());
    EXPECT_EQ(e.lockon, 1);
    const double aim = towards(kEnemyX + 20, kEnemyY + 20, kHeroX, kHeroY);
    run_to(50);
    EXPECT_EQ(e.lockon, 2);
    EXPECT_NEAR(e.dir, aim, 1e-6);
    std::vector<Seen> v = shots_at(50);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].kind, kPlain);
    EXPECT_EQ(v[0].look, "sprBossMis1");
    EXPECT_EQ(v[0].speed, 0);
    EXPECT_EQ(sounds_at(50, "sndCharge"), 1);

    // The hero moves: the locked line stays.
    game.global.player_x = 40;
    run_to(110);
    EXPECT_EQ(e.lockon, 0);
    EXPECT_EQ(game.world.find(v[0].id), nullptr) << "the charge ball goes";
    v = shots_at(110);
    ASSERT_EQ(v.size(), 20u);
    std::sort(v.begin(), v.end(), [](const Seen& a, const Seen& b) { return a.speed < b.speed; });
    for (int j = 0; j < 20; ++j) {
        EXPECT_EQ(v[size_t(j)].kind, kPlain);
        EXPECT_NEAR(v[size_t(j)].speed, 1.3 * (j + 1), 1e-9);
        EXPECT_NEAR(v[size_t(j)].friction, 0.025 * (j + 1), 1e-12);
        EXPECT_NEAR(v[size_t(j)].direction, aim, 1e-6);
    }
    EXPECT_EQ(sounds_at(110, "sndBeam"), 1);
    run_to(199);
    EXPECT_GT(game.world.count<objEnmis>(), 0) << "the line stands";
    run_to(200);
    EXPECT_EQ(game.world.count<objEnmis>(), 0);
    EXPECT_EQ(e.lockon, 1);
    run_to(240);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 110, 240}));
}

// Counts the pixels an enemy's drawing covers at all.
int covered(Instance& e) {
    Surface s(300, 360);
    Renderer r(&s);
    e.on_draw(r);
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.get_pixel(x, y).a > 0;
    return n;
}

TEST_F(RegularEnemyTest, En32DrawsItsWarningLineWhileItAims) {
    enter_one("objEn32");
    auto& e = *static_cast<objEn32*>(enemy());
    frames(1);
    e.lockon = 0;
    const int bare = covered(e);
    e.lockon = 1;
    EXPECT_GT(covered(e), bare + 20) << "the line toward the hero";
    e.lockon = 2;
    e.dir = 270;
    EXPECT_GT(covered(e), bare + 20) << "the locked line";
    e.lockon = 1;
    e.show_frame(objEnP::kFrameDefeated);
    EXPECT_LT(covered(e), bare + 20) << "no line once defeated";
}

TEST_F(RegularEnemyTest, En33ClearsTheRoomThenFiresThreeSpeeds) {
    enter_one("objEn33");
    auto* a = missile_spawn<objEnmis>(game.world, 100, 250, 1, 0);
    auto* b = missile_spawn<objEnmis_spin>(game.world, 200, 250, 0, 0);
    const InstanceId ida = a->id, idb = b->id;
    watch().last = idb;
    run_to(50);
    EXPECT_EQ(game.world.find(ida), nullptr);
    EXPECT_EQ(game.world.find(idb), nullptr);
    int dust = 0;
    for (const Seen& s : watch().effects)
        dust += s.kind == "objDust2" && s.frame == 50;
    EXPECT_EQ(dust, 2);
    std::vector<Seen> v = shots_at(50);
    ASSERT_EQ(v.size(), 3u);
    std::vector<double> speeds;
    for (const Seen& s : v) {
        EXPECT_EQ(s.kind, kPlain);
        EXPECT_NEAR(s.direction, towards(kEnemyX + 20, kEnemyY + 20, kHeroX, kHeroY), 1e-6);
        speeds.push_back(std::round(s.speed * 1e9) / 1e9);
    }
    std::sort(speeds.begin(), speeds.end());
    EXPECT_EQ(speeds, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(game.world.count<objEnmis>(), 3) << "its own shots are all that is left";
    run_to(170);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 170}));
    EXPECT_EQ(game.world.count<objEnmis>(), 3);
}

TEST_F(RegularEnemyTest, En35WithNotwhipNeverFiresButStillSwitchesTheWater) {
    enter_one("objEn35", "notwhip=1");
    game.world.create<tstRegularWater>(0, 300);
    // The water was made after the room started: its frames count from 0 too.
    run_to(50 + 3 * 240);
    EXPECT_TRUE(watch().shots.empty());
    EXPECT_TRUE(sound_frames("sndShot").empty());
    const auto& w = *game.world.first<tstRegularWater>();
    EXPECT_EQ(w.frames, (std::vector<int>{50, 290, 530, 770}));
    for (double l : w.levels)
        EXPECT_EQ(l, 80);
}

TEST_F(RegularEnemyTest, En35FloodsAndDrainsTheRoomsWater) {
    enter_one("objEn35", "notwhip=1");
    auto* w = game.world.create<objWater>(0, 240);
    ASSERT_EQ(w->start_y, 240);
    run_to(49);
    EXPECT_EQ(w->target_y, 240);
    run_to(50);
    EXPECT_EQ(w->target_y, 80) << "flooded up to 80";
    run_to(289);
    EXPECT_EQ(w->target_y, 80);
    run_to(290);
    EXPECT_EQ(w->target_y, 240) << "drained back to where it was placed";
    run_to(530);
    EXPECT_EQ(w->target_y, 80);
    // Water a boss has sent elsewhere is left alone.
    w->target_y = 150;
    run_to(770);
    EXPECT_EQ(w->target_y, 150);
}

TEST_F(RegularEnemyTest, En35SweepsItsStreamFromNinety) {
    enter_one("objEn35");
    game.world.create<tstRegularWater>(0, 300);
    run_to(90 + 72 * 5);
    std::vector<double> want = upto(0, 5, 180) + upto(175, -5, 0);
    ASSERT_EQ(watch().shots.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const Seen& s = watch().shots[i];
        EXPECT_EQ(s.frame, 90 + 5 * int(i));
        EXPECT_EQ(s.kind, kWall);
        EXPECT_NEAR(s.speed, 3, 1e-9);
        EXPECT_NEAR(wrap360(s.direction), wrap360(want[i]), 1e-6) << "shot " << i;
    }
    EXPECT_EQ(game.world.first<tstRegularWater>()->frames, (std::vector<int>{50, 290}));
}

TEST_F(RegularEnemyTest, En37ThrowsAnOrbThatBurstsIntoThree) {
    enter_one("objEn37");
    run_to(50);
    std::vector<Seen> v = shots_at(50);
    ASSERT_EQ(v.size(), 1u);
    const Seen orb = v[0];
    const double aim = towards(kEnemyX + 20, kEnemyY + 20, kHeroX, kHeroY) * kPi / 180;
    EXPECT_EQ(orb.kind, kPlain);
    EXPECT_EQ(orb.look, "sprBossMis1");
    EXPECT_NEAR(orb.hspeed, 3.9 * std::cos(aim) * 0.8, 1e-9);
    EXPECT_NEAR(orb.vspeed, -3.9 * std::sin(aim), 1e-9);
    EXPECT_EQ(orb.friction, 0.065);
    EXPECT_EQ(orb.destroyable, 0);
    EXPECT_EQ(sounds_at(50, "sndOrbShot"), 1);
    run_to(159);
    const Instance* o = game.world.find(orb.id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->speed(), 0) << "it has slowed to a stop";
    const double ox = o->x, oy = o->y;
    run_to(160);
    EXPECT_EQ(game.world.find(orb.id), nullptr);
    v = shots_at(160);
    ASSERT_EQ(v.size(), 3u);
    std::vector<double> angles;
    for (const Seen& s : v) {
        EXPECT_EQ(s.kind, kPlain);
        EXPECT_EQ(s.x, ox);
        EXPECT_EQ(s.y, oy);
        EXPECT_NEAR(s.speed, 2, 1e-9);
        angles.push_back(std::round(wrap360(s.direction) * 1e6) / 1e6);
    }
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<double>{0, 120, 240}));
    EXPECT_EQ(sounds_at(160, "sndBurst"), 1);
    run_to(220);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 160, 220}));
}

struct RingCase {
    const char* kind;
    int count;
    double grow;
};

class RegularRing : public RegularEnemyTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RegularRing, GrowsARingOfSpinnersAroundTheEnemy) {
    const RingCase& c = GetParam();
    enter_one(c.kind);
    run_to(50);
    std::vector<Seen> v = shots_at(50);
    ASSERT_EQ(int(v.size()), c.count);
    std::vector<double> dirs;
    for (const Seen& s : v) {
        EXPECT_EQ(s.kind, "objEnmis_spin");
        EXPECT_EQ(s.look, "sprEnMis2");
        EXPECT_EQ(s.x, kEnemyX + 24);
        EXPECT_EQ(s.y, kEnemyY + 24);
        auto& m = *static_cast<objEnmis_spin*>(game.world.find(s.id));
        EXPECT_EQ(m.p, enemy()->id);
        EXPECT_EQ(m.center, 20);
        EXPECT_EQ(m.dirpp, 1);
        EXPECT_EQ(m.dislimit, 999);
        EXPECT_EQ(m.dispp, c.grow);
        dirs.push_back(s.spin_dir);
    }
    std::sort(dirs.begin(), dirs.end());
    std::vector<double> want;
    for (int i = 0; i < c.count; ++i)
        want.push_back(360.0 / c.count * i);
    EXPECT_EQ(dirs, want);
    EXPECT_EQ(sounds_at(50, "sndShot"), 1);
    // It grows around the shot point.
    run_to(60);
    auto& m = *static_cast<objEnmis_spin*>(game.world.find(v[0].id));
    EXPECT_NEAR(std::hypot(m.x - (kEnemyX + 20), m.y - (kEnemyY + 20)), m.dis, 1e-9);
    EXPECT_NEAR(m.dis, 11 * c.grow, 1e-9) << "it grows from the frame it is made in";
    run_to(50 + 2 * 120);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 170, 290}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegularRing,
                         ::testing::Values(RingCase{"objEn19", 6, 1.5}, RingCase{"objEn21", 4, 2}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(RegularEnemyTest, En42TurnsTwoArmsFromItsCreation) {
    // In the middle of the room, so that the arms stay inside it.
    enter("objEn42 130 160\n");
    std::vector<objEnmis_spin*> arms;
    game.world.with<objEnmis_spin>([&](objEnmis_spin& s) { arms.push_back(&s); });
    ASSERT_EQ(arms.size(), 32u);
    std::vector<std::pair<double, double>> got;  // start angle, growth limit
    for (objEnmis_spin* s : arms) {
        EXPECT_EQ(s->x, 150);
        EXPECT_EQ(s->y, 180);
        EXPECT_EQ(s->sprite()->name, "sprEnMis2");
        EXPECT_EQ(s->p, enemy()->id);
        EXPECT_EQ(s->center, 20);
        EXPECT_EQ(s->dispp, 2);
        EXPECT_EQ(s->dirpp, -0.5);
        EXPECT_EQ(s->destroyable, 0);
        got.push_back({s->dir, s->dislimit});
    }
    std::vector<std::pair<double, double>> want;
    for (double arm : {0.0, 180.0})
        for (int i = 0; i < 16; ++i)
            want.push_back({arm, 10.0 * i});
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    // A bar 150 px on each side, turning clockwise.
    run_to(120);
    double far = 0;
    game.world.with<objEnmis_spin>([&](objEnmis_spin& s) { far = std::max(far, s.dis); });
    EXPECT_GE(far, 150);
    EXPECT_LT(far, 152);
    EXPECT_EQ(game.world.count<objEnmis_spin>(), 32);
}

// [SECTION] Fields

TEST_F(RegularEnemyTest, FieldsStartAtTheirCreationValuesAndRoomsSetThem) {
    struct Field {
        const char* kind;
        const char* name;
        double initial;
    };
    const Field fields[] = {
        {"objEn5", "alm", 60},   {"objEn7", "alm", 60},    {"objEn8", "alm", 60},
        {"objEn9", "alm", 80},   {"objEn12", "alm", 80},   {"objEn13", "alm", 80},
        {"objEn18", "alm", 90},  {"objEn30", "alm", 90},   {"objEn7", "spd", 2},
        {"objEn13", "spd", 1.5}, {"objEn18", "spd", 1.5},  {"objEn16", "rev", 0},
        {"objEn35", "rev", 0},   {"objEn36", "rev", 0},    {"objEn12", "shot", 0},
        {"objEn17", "delay", 0}, {"objEn32", "lockon", 1}, {"objEn35", "notwhip", 0},
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (const Field& f : fields) {
        enter_one(f.kind);
        EXPECT_EQ(get_number_field(*enemy(), f.name, none), f.initial) << f.kind << " " << f.name;
    }
    for (const char* k :
         {"objEn1", "objEn2", "objEn12", "objEn19", "objEn32", "objEn35", "objEn45"}) {
        enter_one(k, "dir=30");
        EXPECT_EQ(get_number_field(*enemy(), "dir", none), 30) << k;
    }
    enter_one("objEn17");
    EXPECT_TRUE(std::isnan(get_number_field(*enemy(), "dir", none))) << "objEn17 has no dir";
    enter_one("objEn1");
    EXPECT_TRUE(std::isnan(get_number_field(*enemy(), "alm", none))) << "objEn1 has no alm";
}

TEST_F(RegularEnemyTest, RoomsSetTheIntervalAndSpeed) {
    enter_one("objEn7", "alm=25 spd=3.5");
    run_to(100);
    EXPECT_EQ(volley_frames(), (std::vector<int>{50, 75, 100}));
    for (const Seen& s : watch().shots)
        EXPECT_NEAR(s.speed, 3.5, 1e-9);
}

TEST_F(RegularEnemyTest, EveryEnemyIsARegularWithOneHitPoint) {
    for (const std::string& k : all_shooters()) {
        enter_one(k);
        objEnP* e = enemy();
        ASSERT_NE(e, nullptr) << k;
        EXPECT_EQ(e->is_boss, objEnP::kRegular) << k;
        EXPECT_EQ(e->hp, 1) << k;
        EXPECT_EQ(e->sprite()->name, "sprEn" + k.substr(5)) << k;
        EXPECT_EQ(e->image_index, objEnP::kFrameAlive) << k;
        EXPECT_EQ(e->timer[0], 50) << k;
    }
}

// [SECTION] The fall

class RegularFall : public RegularEnemyTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RegularFall, FallsWithTheRoomsLastPlainCoreAndNeverFiresAgain) {
    const std::string k = GetParam();
    enter_one(k);
    game.world.create<tstRegularWater>(0, 300);
    run_to(60);
    strike(0);
    run_to(70);
    EXPECT_FALSE(enemy()->fallen) << k;
    strike(1);
    objEnP* e = enemy();
    EXPECT_TRUE(e->fallen) << k;
    for (int t = 0; t <= objEnP::kLastAttackTimer; ++t)
        EXPECT_EQ(e->timer[t], -1) << k << " timer " << t;
    EXPECT_EQ(e->image_index, objEnP::kFrameDefeated) << k;
    const size_t shots = watch().shots.size();
    const size_t toggles = game.world.first<tstRegularWater>()->frames.size();
    run_to(600);
    EXPECT_EQ(watch().shots.size(), shots) << k << " fired after its fall";
    EXPECT_EQ(game.world.first<tstRegularWater>()->frames.size(), toggles) << k;
    EXPECT_EQ(e->image_index, objEnP::kFrameDefeated) << k;
    int spinners = game.world.count<objEnmis>();
    EXPECT_EQ(spinners, 0) << k;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegularFall, ::testing::ValuesIn(all_shooters()),
                         [](const auto& info) { return info.param; });

TEST(RegularKinds, EveryNumberButTwentyFourAndTwentySevenIsAKind) {
    KindRegistry::global().finalize();
    for (int n = 0; n <= 45; ++n) {
        const Kind* k = KindRegistry::global().find("objEn" + std::to_string(n));
        if (n == 24 || n == 27) {
            EXPECT_EQ(k, nullptr) << n;
        } else {
            ASSERT_NE(k, nullptr) << n;
            EXPECT_TRUE(k->is_a(kind_of<objEnP>())) << n;
        }
    }
}
}  // namespace
}  // namespace zk
