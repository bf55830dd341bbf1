// The bosses of floors 9 to 12 in their own arenas (assets/rooms): each cycle
// as a table of what is fired in which frame (how many, which kinds, at
// which angles and speeds), story and Challenge; hit points from the cores;
// the Gargoyle's floor laser, the Naga's warning lines, the Kraken's flood,
// tide and drain; the orbs and what a fall leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "enemies/boss.h"
#include "enemies/bosses_9_12.h"
#include "enemies/missiles.h"
#include "engine/core/det_math.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "stage/water.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The hero's aim point in every test: fixed, off every axis of every muzzle.
constexpr double kHeroX = 123, kHeroY = 307;

double towards(double x1, double y1, double x2, double y2) {
    double d = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
double wrap(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360;
    if (a > 360 - 1e-6) a = 0;
    return a;
}
double angle_gap(double a, double b) {
    const double d = std::fabs(wrap(a) - wrap(b));
    return std::min(d, 360 - d);
}

struct Seen {
    int frame;
    std::string kind, look;
    double x, y, direction, speed;
    int destroyable, depth;
    double spin_dir = 0, px = 0, py = 0, dispp = 0, dirpp = 0, dislimit = 0;
};
struct LaserSeen {
    int frame;
    double x, y, length, angle;
};

// Notes every missile and laser the frame's timers made, after every timer.
class tstBoss912Watcher : public Instance {
    ZK_KIND_BODY(tstBoss912Watcher)
  public:
    std::vector<Seen> shots;
    std::vector<LaserSeen> lasers;
    uint64_t start = 0;
    InstanceId last = kNoone;
    void on_create() override {
        start = world->frame_number();
        last = id;
        timer[11] = 1;
    }
    void on_timer(int n) override {
        if (n != 11) return;
        const int frame = int(world->frame_number() - start);
        InstanceId newest = last;
        world->with<objEnmis>([&](objEnmis& m) {
            if (m.id <= last) return;
            newest = std::max(newest, m.id);
            Seen s{frame,     m.kind->name,  m.sprite() ? m.sprite()->name : "",
                   m.x,       m.y,           m.direction(),
                   m.speed(), m.destroyable, m.depth};
            if (m.is<objEnmis_spin>()) {
                auto& sp = static_cast<objEnmis_spin&>(m);
                s.spin_dir = sp.dir;
                s.px = sp.px;
                s.py = sp.py;
                s.dispp = sp.dispp;
                s.dirpp = sp.dirpp;
                s.dislimit = sp.dislimit;
            }
            shots.push_back(s);
        });
        world->with<objLaser>([&](objLaser& l) {
            if (l.id <= last) return;
            newest = std::max(newest, l.id);
            lasers.push_back({frame, l.x, l.y, l.length_px(), l.image_angle});
        });
        last = newest;
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstBoss912Watcher);

class tstBoss912Striker : public Instance {
    ZK_KIND_BODY(tstBoss912Striker)
};
ZK_KIND_ROOT(tstBoss912Striker);

class Boss912Test : public ::testing::Test {
  protected:
    Boss912Test() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}
    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({frame(), std::string(name)});
        });
    }
    void TearDown() override { audio_set_play_hook({}); }

    // The arena by name, without its hero (the aim point stays where the
    // test puts it).
    void enter_arena(const std::string& room) {
        RoomDef d = test::game_room(game, room);
        ASSERT_FALSE(d.entities.empty()) << "no room " << room;
        std::vector<PlacedEntity> kept;
        for (const PlacedEntity& e : d.entities)
            if (e.kind != "objPlayer") kept.push_back(e);
        PlacedEntity watcher;
        watcher.kind = "tstBoss912Watcher";
        kept.push_back(watcher);
        d.entities = kept;
        game.global.reset_to_boot_defaults(game.world.rng);
        sounds.clear();
        game.world.start_room_def(d);
        start = game.world.frame_number();
        aim();
        ASSERT_NE(boss(), nullptr) << room << " has no boss";
    }
    void aim() {
        game.global.player_x = kHeroX;
        game.global.player_y = kHeroY;
    }
    int frame() const { return int(game.world.frame_number() - start); }
    void run_to(int f) {
        while (frame() < f) {
            step_game(game);
            aim();
        }
    }
    objEnP* boss() { return game.world.first<objEnP>(); }
    tstBoss912Watcher& watch() { return *game.world.first<tstBoss912Watcher>(); }
    std::vector<Seen> shots_at(int f) {
        std::vector<Seen> out;
        for (const Seen& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    std::vector<int> volley_frames(int from = 0, int to = 1 << 30) {
        std::vector<int> out;
        for (const Seen& s : watch().shots)
            if (s.frame >= from && s.frame <= to && (out.empty() || out.back() != s.frame))
                out.push_back(s.frame);
        return out;
    }
    std::vector<int> sound_frames(const std::string& name) {
        std::vector<int> out;
        for (const auto& s : sounds)
            if (s.second == name) out.push_back(s.first);
        return out;
    }
    void strike_all() {
        std::vector<objCore*> cores;
        game.world.with<objCore>([&](objCore& c) {
            if (c.lit() && c.kind == kind_of<objCore>()) cores.push_back(&c);
        });
        for (objCore* c : cores)
            c->strike(*game.world.create<tstBoss912Striker>(0, 0));
    }
    // Strikes the plain cores until the boss has fallen; the rounds it took.
    int defeat() {
        int rounds = 0;
        for (int guard = 0; guard < 200 && !boss()->fallen; ++guard) {
            strike_all();
            ++rounds;
            if (boss()->fallen) break;
            run_to(frame() + 61);  // the cores come back
        }
        EXPECT_TRUE(boss()->fallen);
        return rounds;
    }
    objWater* water() { return game.world.first<objWater>(); }

    HeadlessPlatform platform;
    Game game;
    uint64_t start = 0;
    std::vector<std::pair<int, std::string>> sounds;
};

// One group of shots: `count` of a kind and look, at angles `first`,
// `first + spacing`, ... measured from the aim (aimed) or from 0, at `speed`.
struct Group {
    int count;
    const char* kind;
    const char* look;
    bool aimed;
    double first, spacing, speed;
};
constexpr const char* kPlain = "objEnmis";
constexpr const char* kWall = "objEnmis_nonpass";
constexpr const char* kSpin = "objEnmis_spin";
constexpr const char* kLook = "sprEnMis2";

std::string text_of(const std::vector<Seen>& v) {
    std::string out;
    for (const Seen& s : v)
        out += "\n  " + s.kind + " " + s.look + " at " + std::to_string(s.direction) + " speed " +
               std::to_string(s.speed) + " from " + std::to_string(s.x) + "," + std::to_string(s.y);
    return out;
}

// Checks that what was fired in frame `f` is exactly the groups, in order,
// each from (sx, sy).
void expect_volley(int f, const std::vector<Group>& groups, const std::vector<Seen>& seen,
                   double sx, double sy) {
    size_t n = 0;
    for (const Group& g : groups)
        n += size_t(g.count);
    ASSERT_EQ(seen.size(), n) << "frame " << f << ":" << text_of(seen);
    size_t i = 0;
    for (const Group& g : groups) {
        for (int k = 0; k < g.count; ++k, ++i) {
            const Seen& s = seen[i];
            EXPECT_EQ(s.kind, g.kind) << "frame " << f << " shot " << i;
            EXPECT_EQ(s.look, g.look) << "frame " << f << " shot " << i;
            EXPECT_NEAR(s.speed, g.speed, 1e-6) << "frame " << f << " shot " << i;
            EXPECT_NEAR(s.x, sx, 1e-6) << "frame " << f << " shot " << i;
            EXPECT_NEAR(s.y, sy, 1e-6) << "frame " << f << " shot " << i;
            EXPECT_EQ(s.depth, objEnmis::kDepth) << "frame " << f << " shot " << i;
            const double base = g.aimed ? towards(sx, sy, kHeroX, kHeroY) : 0;
            if (g.speed > 0) {
                EXPECT_LT(angle_gap(s.direction, base + g.first + g.spacing * k), 1e-6)
                    << "frame " << f << " shot " << i << " at " << s.direction;
            }
        }
    }
}

// [SECTION] Hit points, looks and the fall

class Boss912TableTest : public Boss912Test {};

TEST_F(Boss912TableTest, HitPointsAreThePlainCoresTimesTheFactor) {
    struct Arena {
        const char* room;
        const char* kind;
        const char* label;
        int factor, boss_kind;
    };
    const Arena arenas[] = {
        {"rm9FBoss", "objBoss9F", "Gargoyle", 3, objEnP::kStoryBoss},
        {"rm9FBossA", "objBoss9FA", "Gargoyle", 3, objEnP::kChallengeBoss},
        {"rm10FBoss", "objBoss10F", "Golem", 1, objEnP::kStoryBoss},
        {"rm10FBossA", "objBoss10FA", "Golem", 1, objEnP::kChallengeBoss},
        {"rm11FBoss", "objBoss11F", "Naga", 3, objEnP::kStoryBoss},
        {"rm11FBossA", "objBoss11FA", "Naga", 3, objEnP::kChallengeBoss},
        {"rm12FBoss", "objBoss12F", "Kraken", 3, objEnP::kStoryBoss},
        {"rm12FBossA", "objBoss12FA", "Kraken", 3, objEnP::kChallengeBoss},
    };
    for (const Arena& a : arenas) {
        enter_arena(a.room);
        int plain = 0;
        game.world.with<objCore>([&](objCore& c) { plain += c.kind == kind_of<objCore>(); });
        ASSERT_GT(plain, 0) << a.room;
        objEnP* b = boss();
        EXPECT_EQ(b->kind->name, a.kind) << a.room;
        EXPECT_EQ(b->hp, plain * a.factor) << a.room;
        EXPECT_EQ(b->hp_max, b->hp) << a.room;
        EXPECT_EQ(b->name, a.label) << a.room;
        EXPECT_EQ(b->is_boss, a.boss_kind) << a.room;
        ASSERT_NE(b->sprite(), nullptr) << a.room << " is drawn with no look";
        EXPECT_GE(b->sprite()->frame_count(), 2) << a.room << ": alive and defeated";
        // The Challenge arenas are left through their door; the story ones
        // by the orb.
        EXPECT_EQ(game.world.count(kind_of<objDoor>()) > 0, a.boss_kind == objEnP::kChallengeBoss)
            << a.room;
    }
}

// The orb takes the colours of the story boss's look; a Challenge boss
// leaves none. Every fall stops the cycle and sweeps the room: no missile,
// no laser (the Gargoyle's floor included), no timer left running.
TEST_F(Boss912TableTest, StoryBossesLeaveTheOrbOfTheirLookChallengeOnesNone) {
    struct Case {
        const char* room;
        int orb;  // -1: none
    };
    for (const Case& c : {Case{"rm9FBoss", 12}, Case{"rm10FBoss", 14}, Case{"rm11FBoss", 16},
                          Case{"rm12FBoss", 18}, Case{"rm9FBossA", -1}, Case{"rm10FBossA", -1},
                          Case{"rm11FBossA", -1}, Case{"rm12FBossA", -1}}) {
        enter_arena(c.room);
        run_to(400);
        defeat();
        run_to(frame() + objEnP::kBlasts * objEnP::kBlastSpacing + 2);
        const objOrb* orb = game.world.first<objOrb>();
        if (c.orb < 0) {
            EXPECT_EQ(orb, nullptr) << c.room;
            EXPECT_EQ(boss()->image_index, objEnP::kFrameDefeated) << c.room;
        } else {
            ASSERT_NE(orb, nullptr) << c.room;
            EXPECT_EQ(int(orb->image_index), c.orb) << c.room;
        }
        EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0) << c.room;
        EXPECT_EQ(game.world.count(kind_of<objLaser>()), 0) << c.room;
        for (int t = 0; t <= objEnP::kLastAttackTimer; ++t)
            EXPECT_LT(boss()->timer[t], 0) << c.room << " timer " << t;
    }
}

// The arenas are laid out for their bosses' fixed room coordinates: the
// Gargoyle's floor laser runs wall to wall along the floor, the Golem's rocks
// come loose under the ceiling, the Naga's rows leave the side walls and her
// columns the floor, the Kraken's flood and drain levels lie inside the
// vault (the drain under its floor) and its aimed shots leave open water,
// not a wall that would stop them at once.
TEST_F(Boss912TableTest, ArenasPutTheBossesFixedCoordinatesWhereTheyBelong) {
    struct Point {
        double x, y;
        bool solid;
        const char* what;
    };
    struct Arena {
        const char* room;
        std::vector<Point> points;
    };
    std::vector<Point> gargoyle = {
        {90, 350, false, "the floor laser's band"},   {210, 350, false, "the floor laser's band"},
        {330, 350, false, "the floor laser's band"},  {79, 350, true, "the wall the laser leaves"},
        {341, 350, true, "the wall the laser meets"}, {210, 361, true, "the floor under the band"},
    };
    std::vector<Point> golem = {{131, 61, false, "a rock's start"},
                                {319, 61, false, "a rock's start"},
                                {200, 39, true, "the ceiling over the rocks"}};
    std::vector<Point> golem_a = {{71, 61, false, "a rock's start"},
                                  {379, 61, false, "a rock's start"},
                                  {220, 39, true, "the ceiling over the rocks"}};
    std::vector<Point> naga;
    for (int a = 0; a <= 6; ++a) {
        const double row = 100 + 40.0 * a;
        naga.push_back({99, row, true, "the left wall a row leaves"});
        naga.push_back({101, row, false, "a row's start"});
        naga.push_back({321, row, true, "the right wall a row leaves"});
        naga.push_back({319, row, false, "a row's start"});
        for (double cx : {110 + 15.0 * a, 310 - 15.0 * a}) {
            naga.push_back({cx, 381, true, "the floor a column leaves"});
            naga.push_back({cx, 379, false, "a column's start"});
            naga.push_back({cx, 59, true, "the ceiling the down lines hang from"});
            naga.push_back({cx, 61, false, "under the ceiling"});
        }
    }
    std::vector<Point> kraken = {{190, 217, false, "the flood line"},
                                 {190, 379, false, "over the floor"},
                                 {190, 381, true, "the floor"}};
    std::vector<Point> kraken_a = {{190, 51, false, "the flood line"},
                                   {190, 39, true, "the ceiling over the flood"},
                                   {190, 390, true, "the drain line, under the floor"},
                                   {191, 133, false, "the beak the aimed shots leave"}};
    const Arena arenas[] = {{"rm9FBoss", gargoyle},  {"rm9FBossA", gargoyle}, {"rm10FBoss", golem},
                            {"rm10FBossA", golem_a}, {"rm11FBoss", naga},     {"rm11FBossA", naga},
                            {"rm12FBoss", kraken},   {"rm12FBossA", kraken_a}};
    for (const Arena& a : arenas) {
        enter_arena(a.room);
        for (const Point& p : a.points) {
            const bool solid = game.world.position(p.x, p.y, kind_of<objSolidParent>()) != nullptr;
            EXPECT_EQ(solid, p.solid) << a.room << " at (" << p.x << ", " << p.y << "): " << p.what;
        }
    }
    // Where the bosses stand: the Golem on its floor, the Kraken's beak
    // and the Gargoyle's jaws as their looks draw them.
    enter_arena("rm10FBoss");
    EXPECT_NE(game.world.position(boss()->x + 46, boss()->y + 105, kind_of<objSolidParent>()),
              nullptr)
        << "the Golem's feet stand on the floor";
    for (const char* room : {"rm12FBoss", "rm12FBossA"}) {
        enter_arena(room);
        EXPECT_DOUBLE_EQ(boss()->x + 41, 191) << room;
        EXPECT_DOUBLE_EQ(boss()->y + 51, 133) << room;
    }
}

// [SECTION] The Gargoyle

class GargoyleTest : public Boss912Test {};

// The warning shows once per fight, 90 frames; then the floor laser, which
// stays at full width for as long as the fight lasts.
TEST_F(GargoyleTest, FloorWarningOnceThenALaserThatNeverNarrows) {
    for (const char* room : {"rm9FBoss", "rm9FBossA"}) {
        enter_arena(room);
        auto* b = static_cast<GargoyleBoss*>(boss());
        run_to(89);
        EXPECT_EQ(b->attack_type, 0) << room;
        run_to(90);
        EXPECT_EQ(b->attack_type, 1) << room << ": the floor warning shows";
        EXPECT_DOUBLE_EQ(b->telegraph_fade(1), 90) << room;
        run_to(179);
        EXPECT_EQ(b->attack_type, 1) << room;
        run_to(180);
        EXPECT_EQ(b->attack_type, 0) << room;
        ASSERT_EQ(watch().lasers.size(), 1u) << room;
        const LaserSeen& l = watch().lasers[0];
        EXPECT_EQ(l.frame, 180);
        EXPECT_DOUBLE_EQ(l.x, 80);
        EXPECT_DOUBLE_EQ(l.y, 350);
        EXPECT_DOUBLE_EQ(l.length, 260) << "x 80 to 340";
        EXPECT_DOUBLE_EQ(l.angle, 90) << "reaching right";
        run_to(3000);
        EXPECT_EQ(watch().lasers.size(), 1u) << room << ": one floor laser per fight";
        const objLaser* floor = game.world.first<objLaser>();
        ASSERT_NE(floor, nullptr) << room << ": the floor laser went";
        EXPECT_DOUBLE_EQ(floor->image_xscale, 1) << room;
        EXPECT_EQ(floor->scaleon, 0) << room;
        EXPECT_EQ(sound_frames("sndBoss2FAtk2"), std::vector<int>{90}) << room;
        EXPECT_EQ(sound_frames("sndBoss2FAtk1"), std::vector<int>{180}) << room;
        EXPECT_EQ(b->attack_type, 0) << room;
    }
}

// After the floor, a slow ring of six every 150 frames, each turned 10
// degrees on (back to 0 once past 60), flung out at 5 px/frame 90 frames
// after it left, every missile keeping its direction.
TEST_F(GargoyleTest, SlowRingsOfSixFlungOutEveryOneHundredFiftyFrames) {
    for (const char* room : {"rm9FBoss", "rm9FBossA"}) {
        enter_arena(room);
        auto* b = boss();
        const double mx = b->x + 26, my = b->y + 34;
        const double turns[] = {0, 10, 20, 30, 40, 50, 60, 0, 10};
        std::vector<int> rings, flings;
        for (int k = 0; k < 9; ++k) {
            const int r = 240 + 150 * k;
            rings.push_back(r);
            flings.push_back(r + 90);
            run_to(r);
            expect_volley(r, {{6, kPlain, kLook, false, turns[k], 60, 0.5}}, shots_at(r), mx, my);
            std::vector<std::pair<InstanceId, double>> ring;
            game.world.with<objEnmis>([&](objEnmis& m) { ring.push_back({m.id, m.direction()}); });
            run_to(r + 90);
            for (const auto& [id, d] : ring) {
                const Instance* m = game.world.find(id);
                if (!m) continue;
                EXPECT_NEAR(m->speed(), 5, 1e-9) << room << " ring " << k;
                EXPECT_LT(angle_gap(m->direction(), d), 1e-6) << room << " ring " << k;
            }
        }
        EXPECT_EQ(volley_frames(), rings) << room;
        const std::vector<int> charge = sound_frames("sndCharge"), beam = sound_frames("sndBeam");
        EXPECT_EQ(charge, rings) << room;
        EXPECT_EQ(std::vector<int>(beam.begin(), beam.begin() + 9), flings) << room;
    }
}

// [SECTION] The Golem

class GolemTest : public Boss912Test {};

// Nine fan shots 20 frames apart sweeping 70 down to -90 degrees; 90 frames
// on, nineteen rocks 20 apart, each with a shake, a puff and a rumble; 60
// frames on, the fan again. The Challenge fan fires mirrored pairs and its
// rocks come down over a wider span.
TEST_F(GolemTest, FanOfNineThenNineteenRocksThenTheFanAgain) {
    struct Case {
        const char* room;
        bool mirrored;
        double rock_lo, rock_hi;
    };
    for (const Case& c : {Case{"rm10FBoss", false, 130, 320}, Case{"rm10FBossA", true, 70, 380}}) {
        enter_arena(c.room);
        auto* b = boss();
        const double mx = b->x + 46, my = b->y + 48;
        run_to(781);
        std::vector<int> fan;
        for (int k = 0; k < 9; ++k) {
            const int f = 90 + 20 * k;
            fan.push_back(f);
            const double d = 70 - 20.0 * k;
            if (c.mirrored)
                expect_volley(
                    f,
                    {{1, kPlain, kLook, false, d, 0, 2}, {1, kPlain, kLook, false, 180 - d, 0, 2}},
                    shots_at(f), mx, my);
            else
                expect_volley(f, {{1, kPlain, kLook, false, d, 0, 2}}, shots_at(f), mx, my);
        }
        std::vector<int> heavy = fan;
        heavy.push_back(780);  // the next fan's first shot
        EXPECT_EQ(sound_frames("sndHeavyShot"), heavy) << c.room;
        std::vector<int> rocks;
        for (int k = 0; k < 19; ++k) {
            const int f = 340 + 20 * k;
            rocks.push_back(f);
            const std::vector<Seen> s = shots_at(f);
            ASSERT_EQ(s.size(), 1u) << c.room << " rock " << k;
            EXPECT_EQ(s[0].kind, kPlain);
            EXPECT_DOUBLE_EQ(s[0].y, 60);
            EXPECT_GE(s[0].x, c.rock_lo) << c.room;
            EXPECT_LE(s[0].x, c.rock_hi) << c.room;
            EXPECT_EQ(s[0].x, std::floor(s[0].x)) << "a whole pixel";
            EXPECT_NEAR(s[0].speed, 2, 1e-9);
            EXPECT_LT(angle_gap(s[0].direction, 270), 1e-6) << "falling";
        }
        std::vector<int> want = fan;
        want.insert(want.end(), rocks.begin(), rocks.end());
        want.push_back(780);
        EXPECT_EQ(volley_frames(0, 781), want) << c.room;
        EXPECT_EQ(sound_frames("sndEarthquake"), rocks) << c.room;
        EXPECT_EQ(static_cast<GolemBoss*>(b)->attack_type, 0);
    }
}

// Each rock comes loose with a puff of dust where it starts, above the
// missiles.
TEST_F(GolemTest, EachRockLeavesAPuffWhereItStarts) {
    enter_arena("rm10FBoss");
    run_to(339);
    const int before = game.world.count(kind_of<objDust2>());
    run_to(340);
    const std::vector<Seen> rock = shots_at(340);
    ASSERT_EQ(rock.size(), 1u);
    int at_rock = 0;
    game.world.with<objDust2>([&](objDust2& d) {
        if (std::fabs(d.xstart - rock[0].x) < 1e-9 && std::fabs(d.ystart - 60) < 1e-9) {
            ++at_rock;
            EXPECT_EQ(d.depth, -5);
        }
    });
    EXPECT_EQ(at_rock, 1);
    EXPECT_EQ(game.world.count(kind_of<objDust2>()), before + 1);
}

// One hit point per plain core: one round of strikes fells it.
TEST_F(GolemTest, OneRoundOfTheCoresFellsIt) {
    for (const char* room : {"rm10FBoss", "rm10FBossA"}) {
        enter_arena(room);
        run_to(100);
        EXPECT_EQ(defeat(), 1) << room;
    }
}

// [SECTION] The Naga

class NagaTest : public Boss912Test {};

// The four bullets of grid line a: the rows from the side walls, the columns
// up from the floor, each with its puff.
void expect_grid(int f, int a, const std::vector<Seen>& s) {
    ASSERT_EQ(s.size(), 4u) << "frame " << f << ":" << text_of(s);
    struct Want {
        double x, y, dir, speed;
    };
    const Want want[] = {{100, 100 + 40.0 * a, 0, 1.5},
                         {320, 100 + 40.0 * a, 180, 1.5},
                         {110 + 15.0 * a, 380, 90, 1.8},
                         {310 - 15.0 * a, 380, 90, 1.8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s[size_t(i)].kind, kPlain) << "frame " << f;
        EXPECT_DOUBLE_EQ(s[size_t(i)].x, want[i].x) << "frame " << f << " a " << a;
        EXPECT_DOUBLE_EQ(s[size_t(i)].y, want[i].y) << "frame " << f << " a " << a;
        EXPECT_LT(angle_gap(s[size_t(i)].direction, want[i].dir), 1e-6) << "frame " << f;
        EXPECT_NEAR(s[size_t(i)].speed, want[i].speed, 1e-9) << "frame " << f;
    }
}

// Six closing volleys (a = 0 to 5), seven opening (a = 6 down to 0), eight
// rings of five spinners turning alternately, then the grid again; the
// Challenge Naga waits 90 frames where the story one waits 120.
TEST_F(NagaTest, GridClosesInSixVolleysOpensOutSevenThenEightRings) {
    struct Case {
        const char* room;
        int gap;
    };
    for (const Case& c : {Case{"rm11FBoss", 120}, Case{"rm11FBossA", 90}}) {
        enter_arena(c.room);
        auto* b = static_cast<NagaBoss*>(boss());
        const double mx = b->x + 31, my = b->y + 11;
        int f = 90;
        std::vector<int> grid;
        for (int a = 0; a < 6; ++a, f += c.gap) {
            run_to(f);
            grid.push_back(f);
            expect_grid(f, a, shots_at(f));
            EXPECT_EQ(b->attack_type3, a == 5 ? 1 : 0) << c.room;
        }
        for (int a = 6; a >= 0; --a) {
            run_to(f);
            grid.push_back(f);
            expect_grid(f, a, shots_at(f));
            if (a > 0) f += c.gap;
        }
        EXPECT_EQ(b->attack_type, 0) << c.room;
        EXPECT_EQ(b->attack_type3, 0) << c.room;
        EXPECT_EQ(sound_frames("sndEarthquake"), grid) << c.room;
        // The rings: 180 frames after the last grid volley, then every gap.
        std::vector<int> rings;
        for (int r = 0; r < 8; ++r) {
            const int rf = f + 180 + c.gap * r;
            rings.push_back(rf);
            run_to(rf);
            const std::vector<Seen> s = shots_at(rf);
            ASSERT_EQ(s.size(), 5u) << c.room << " ring " << r;
            for (int i = 0; i < 5; ++i) {
                const Seen& sp = s[size_t(i)];
                EXPECT_EQ(sp.kind, kSpin);
                EXPECT_EQ(sp.look, kLook);
                EXPECT_DOUBLE_EQ(sp.px, mx);
                EXPECT_DOUBLE_EQ(sp.py, my);
                EXPECT_DOUBLE_EQ(sp.spin_dir, 72.0 * i + 10.0 * r) << c.room << " ring " << r;
                EXPECT_DOUBLE_EQ(sp.dispp, 1);
                EXPECT_DOUBLE_EQ(sp.dislimit, 999);
                EXPECT_DOUBLE_EQ(sp.dirpp, r % 2 == 0 ? -1 : 1) << c.room << " ring " << r;
            }
        }
        EXPECT_EQ(sound_frames("sndSpinShot"), rings) << c.room;
        EXPECT_DOUBLE_EQ(b->dir, 0) << c.room;
        EXPECT_EQ(b->attack_type2, 0) << c.room;
        // The grid again: 100 then 90 frames after the eighth ring.
        const int again = rings.back() + 190;
        run_to(again);
        EXPECT_EQ(volley_frames(rings.back() + 1, again), std::vector<int>{again}) << c.room;
        expect_grid(again, 0, shots_at(again));
    }
}

// The first lines slide into place from 20 px above the first row and from
// 15 px beside the first columns during the wait's first 30 frames, then
// rest on the lines the next volley comes from.
TEST_F(NagaTest, FirstWarningLinesSlideIntoPlaceFromTwentyPixelsAbove) {
    enter_arena("rm11FBoss");
    auto* b = static_cast<NagaBoss*>(boss());
    run_to(0);
    ASSERT_TRUE(b->lines_showing());
    EXPECT_NEAR(b->line_row_y(), 80, 1.0);
    EXPECT_NEAR(b->line_column_left_x(), 110 - 7.5, 0.5);
    EXPECT_NEAR(b->line_column_right_x(), 310 + 7.5, 0.5);
    double last = b->line_row_y();
    for (int f = 1; f <= 29; ++f) {
        run_to(f);
        EXPECT_GT(b->line_row_y(), last) << "frame " << f << ": sliding down";
        last = b->line_row_y();
    }
    for (int f : {31, 60, 89}) {
        run_to(f);
        EXPECT_NEAR(b->line_row_y(), 100, 1.0) << "frame " << f;
        EXPECT_NEAR(b->line_column_left_x(), 110, 0.5) << "frame " << f;
        EXPECT_NEAR(b->line_column_right_x(), 310, 0.5) << "frame " << f;
        EXPECT_DOUBLE_EQ(b->line_row_y(), last) << "resting from frame 30 on";
    }
}

// While the grid closes in the lines slide from the row just fired to the
// next one and rest there; while it opens out they rest on the row the
// next volley comes from; during the rings they are gone.
TEST_F(NagaTest, WarningLinesRestWhereTheNextVolleyComesFrom) {
    struct Case {
        const char* room;
        int gap;
    };
    for (const Case& c : {Case{"rm11FBoss", 120}, Case{"rm11FBossA", 90}}) {
        enter_arena(c.room);
        auto* b = static_cast<NagaBoss*>(boss());
        std::vector<int> volleys;
        for (int k = 0; k < 13; ++k)
            volleys.push_back(90 + c.gap * k);
        for (size_t k = 0; k + 1 < volleys.size(); ++k) {
            run_to(volleys[k + 1] - 1);
            ASSERT_TRUE(b->lines_showing()) << c.room << " before volley " << k + 1;
            const int next = k + 1 < 6 ? int(k) + 1 : 12 - int(k + 1);
            EXPECT_NEAR(b->line_row_y(), 100 + 40.0 * next, 1.0) << c.room << " volley " << k + 1;
            EXPECT_NEAR(b->line_column_left_x(), 110 + 15.0 * next, 0.5) << c.room;
            EXPECT_NEAR(b->line_column_right_x(), 310 - 15.0 * next, 0.5) << c.room;
            run_to(volleys[k + 1]);
            const std::vector<Seen> s = shots_at(volleys[k + 1]);
            ASSERT_EQ(s.size(), 4u) << c.room;
            EXPECT_DOUBLE_EQ(s[0].y, 100 + 40.0 * next) << c.room;
        }
        run_to(volleys.back() + 1);
        EXPECT_FALSE(b->lines_showing())
            << c.room << ": no lines over the rings; timers " << b->timer[0] << " " << b->timer[1]
            << " " << b->timer[2] << " attack_type " << b->attack_type;
        // Between the last ring and the next grid (timer 3), none either;
        // once timer 0 runs again the next cycle's lines are up.
        run_to(volleys.back() + 180 + 7 * c.gap + 50);
        EXPECT_FALSE(b->lines_showing()) << c.room;
        run_to(volleys.back() + 180 + 7 * c.gap + 101);
        EXPECT_TRUE(b->lines_showing()) << c.room;
    }
}

// [SECTION] The Kraken

class KrakenTest : public Boss912Test {};

// Three arms every 28 frames from 130 frames after the flood call, turned
// each time by 6 + 45 cos(angle2), angle2 growing by 0.18: the spiral runs
// for as long as the fight lasts.
TEST_F(KrakenTest, SpiralOfThreeArmsEveryTwentyEightFramesThatNeverStops) {
    for (const char* room : {"rm12FBoss", "rm12FBossA"}) {
        enter_arena(room);
        auto* b = static_cast<KrakenBoss*>(boss());
        const double mx = b->x + 40, my = b->y + 23;
        double angle = b->angle, angle2 = 0;
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
        const int last = 190 + 28 * 60;  // past a whole swing of the turn (35 volleys)
        run_to(last);
        std::vector<int> want;
        for (int f = 190; f <= last; f += 28) {
            want.push_back(f);
            std::vector<Seen> arms;
            for (const Seen& s : shots_at(f))
                if (s.kind == kPlain) arms.push_back(s);
            expect_volley(f,
                          {{1, kPlain, kLook, false, angle, 0, 1.6},
                           {1, kPlain, kLook, false, angle + 120, 0, 1.6},
                           {1, kPlain, kLook, false, angle + 240, 0, 1.6}},
                          arms, mx, my);
            angle += 6 + 45 * det::cos(angle2);
            angle2 += 0.18;
        }
        EXPECT_EQ(sound_frames("sndShot"), want) << room << ": one sound a spiral volley";
        // The turn swings between -39 and +51 degrees a volley.
        EXPECT_NEAR(b->angle2, 0.18 * double(want.size()), 1e-9);
    }
}

// The story Kraken raises the water to y 216 at 60 frames and holds it; its
// blasts send the water back to its start level, so the water goes down
// while it explodes.
TEST_F(KrakenTest, StoryFloodsOnceAndTheWaterGoesDownWhileItExplodes) {
    enter_arena("rm12FBoss");
    objWater* w = water();
    ASSERT_NE(w, nullptr);
    const double start_level = w->start_y;
    run_to(59);
    EXPECT_DOUBLE_EQ(w->target_y, start_level);
    run_to(60);
    EXPECT_DOUBLE_EQ(w->target_y, 216);
    run_to(1500);
    EXPECT_DOUBLE_EQ(w->target_y, 216);
    EXPECT_NEAR(w->surface(), 216, 2) << "the surface has risen after its target";
    defeat();
    run_to(frame() + 2);
    EXPECT_DOUBLE_EQ(w->target_y, start_level) << "down with the first blast";
    ASSERT_FALSE(game.world.first<objOrb>()) << "the blasts are still running";
    run_to(frame() + objEnP::kBlasts * objEnP::kBlastSpacing + 2);
    EXPECT_NE(game.world.first<objOrb>(), nullptr);
    EXPECT_GT(w->surface(), 216 + 20) << "the water is going down";
}

// The Challenge tide: up to y 50 at 60 frames, then every 300 frames down
// to y 390 and up again; an aimed wall-stopped shot from the beak every 90
// frames, without a sound of its own.
TEST_F(KrakenTest, ChallengeTideEveryThreeHundredFramesAndAimedShotsEveryNinety) {
    enter_arena("rm12FBossA");
    auto* b = static_cast<objBoss12FA*>(boss());
    objWater* w = water();
    ASSERT_NE(w, nullptr);
    const double start_level = w->start_y;
    struct Tide {
        int frame;
        double target;
        int toggle;
    };
    const Tide tides[] = {{59, start_level, 0}, {60, 50, 1},   {359, 50, 1},
                          {360, 390, 0},        {659, 390, 0}, {660, 50, 1},
                          {960, 390, 0},        {1260, 50, 1}, {1560, 390, 0}};
    for (const Tide& t : tides) {
        run_to(t.frame);
        EXPECT_DOUBLE_EQ(w->target_y, t.target) << "frame " << t.frame;
        EXPECT_EQ(b->water_toggle, t.toggle) << "frame " << t.frame;
    }
    const double bx = b->x + 41, by = b->y + 51;
    std::vector<int> aimed, want;
    for (const Seen& s : watch().shots)
        if (s.kind == kWall) {
            aimed.push_back(s.frame);
            EXPECT_DOUBLE_EQ(s.x, bx);
            EXPECT_DOUBLE_EQ(s.y, by);
            EXPECT_NEAR(s.speed, 3, 1e-9);
            EXPECT_LT(angle_gap(s.direction, towards(bx, by, kHeroX, kHeroY)), 1e-6);
        }
    for (int f = 190; f <= 1560; f += 90)
        want.push_back(f);
    EXPECT_EQ(aimed, want);
    // Only the spiral sounds.
    for (int f : sound_frames("sndShot"))
        EXPECT_EQ((f - 190) % 28, 0) << "frame " << f;
}

// The Challenge Kraken's fall leaves the water where it is, high or low.
TEST_F(KrakenTest, ChallengeFallLeavesTheWaterWhereItIs) {
    for (int when : {300, 600}) {
        enter_arena("rm12FBossA");
        objWater* w = water();
        run_to(when);
        defeat();
        const double target = w->target_y;
        run_to(frame() + 700);
        EXPECT_DOUBLE_EQ(w->target_y, target) << "fell after " << when;
    }
}

}  // namespace
}  // namespace zk
