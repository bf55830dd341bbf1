// The Batgirl, the Angel and the Death Knight in their own extra stages
// (assets/rooms rmE08, rmE10, rmE12): each cycle as a table of what is fired
// in which frame (how many, which kinds, from where, at which angles and
// speeds), the frames they show, the Batgirl's alternating laser blocks and
// their warning, the Angel's turns at the walls and after her dash, the
// Death Knight's charged ring; and how each falls: gone in the frame of the
// last strike, no orb, the gauge fading and the door open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/messages.h"
#include "enemies/boss.h"
#include "enemies/bosses_ex_4_6.h"
#include "enemies/missiles.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "platform/headless/headless_platform.h"
#include "play/boss_gauge/boss_gauge.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The hero's aim point: fixed, off every axis of every shot point.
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
    int destroyable;
    double spin_dir = 0, px = 0, py = 0, center = 0, dispp = 0, dirpp = 0, dislimit = 0;
    InstanceId p = kNoone;
};
struct LaserSeen {
    int frame;
    double x, y, length;
};

// Notes every missile, laser and puff made in a frame, after every timer of
// that frame (its own timer 11 runs last).
class tstBossEX46Watcher : public Instance {
    ZK_KIND_BODY(tstBossEX46Watcher)
  public:
    std::vector<Seen> shots;
    std::vector<LaserSeen> lasers;
    std::vector<std::pair<int, double>> puffs;  // frame, x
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
            Seen s{frame,     m.kind->name, m.sprite() ? m.sprite()->name : "",
                   m.x,       m.y,          m.direction(),
                   m.speed(), m.destroyable};
            if (m.is<objEnmis_spin>()) {
                auto& sp = static_cast<objEnmis_spin&>(m);
                s.spin_dir = sp.dir;
                s.px = sp.px;
                s.py = sp.py;
                s.center = sp.center;
                s.dispp = sp.dispp;
                s.dirpp = sp.dirpp;
                s.dislimit = sp.dislimit;
                s.p = sp.p;
            }
            shots.push_back(s);
        });
        world->with<objLaser>([&](objLaser& l) {
            if (l.id <= last) return;
            newest = std::max(newest, l.id);
            lasers.push_back({frame, l.x, l.y, l.length_px()});
        });
        world->with<objDust2>([&](objDust2& d) {
            if (d.id <= last) return;
            newest = std::max(newest, d.id);
            puffs.push_back({frame, d.x});
        });
        last = newest;
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstBossEX46Watcher);

class tstBossEX46Striker : public Instance {
    ZK_KIND_BODY(tstBossEX46Striker)
};
ZK_KIND_ROOT(tstBossEX46Striker);

class BossEX46Test : public ::testing::Test {
  protected:
    BossEX46Test() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}
    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({frame(), std::string(name)});
        });
    }
    void TearDown() override { audio_set_play_hook({}); }

    // The stage without its hero (the aim point stays where the test puts
    // it), with the watcher.
    void enter(RoomDef d) {
        std::vector<PlacedEntity> kept;
        for (const PlacedEntity& e : d.entities)
            if (e.kind != "objPlayer") kept.push_back(e);
        PlacedEntity watcher;
        watcher.kind = "tstBossEX46Watcher";
        kept.push_back(watcher);
        d.entities = kept;
        game.global.reset_to_boot_defaults(game.world.rng);
        sounds.clear();
        game.world.start_room_def(d);
        start = game.world.frame_number();
        aim();
        ASSERT_NE(boss(), nullptr) << d.name << " has no boss";
    }
    void enter_stage(const std::string& room) {
        RoomDef d = test::game_room(game, room);
        ASSERT_FALSE(d.entities.empty()) << "no room " << room;
        enter(d);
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
    tstBossEX46Watcher& watch() { return *game.world.first<tstBossEX46Watcher>(); }
    std::vector<Seen> shots_at(int f) {
        std::vector<Seen> out;
        for (const Seen& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    // The frames anything was fired in, from `from` to `to`.
    std::vector<int> volley_frames(int from, int to) {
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
            c->strike(*game.world.create<tstBossEX46Striker>(0, 0));
    }

    HeadlessPlatform platform;
    Game game;
    uint64_t start = 0;
    std::vector<std::pair<int, std::string>> sounds;
};

std::vector<int> steps(int first, int gap, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + gap * i);
    return v;
}

// [SECTION] The stages

struct Stage {
    const char* room;
    const char* kind;
    const char* label;
    int poses;  // shown frames its steps use
};
constexpr Stage kStages[] = {
    {"rmE08", "objBossEX4", "Batgirl", 3},
    {"rmE10", "objBossEX5", "Angel", 4},
    {"rmE12", "objBossEX6", "Death Knight", 1},
};

class BossEX46StageTest : public BossEX46Test {};

TEST_F(BossEX46StageTest, EachStageHoldsItsBossWithThreeHitPointsPerPlainCore) {
    for (const Stage& s : kStages) {
        enter_stage(s.room);
        int plain = 0;
        game.world.with<objCore>([&](objCore& c) { plain += c.kind == kind_of<objCore>(); });
        ASSERT_GT(plain, 0) << s.room;
        objEnP* b = boss();
        EXPECT_EQ(b->kind->name, s.kind) << s.room;
        EXPECT_EQ(b->hp, plain * 3) << s.room;
        EXPECT_EQ(b->hp_max, b->hp) << s.room;
        EXPECT_EQ(b->name, s.label) << s.room;
        EXPECT_EQ(b->is_boss, objEnP::kExtraBoss) << s.room;
        ASSERT_NE(b->sprite(), nullptr) << s.room << " is drawn with no look";
        EXPECT_GE(b->sprite()->frame_count(), std::max(2, s.poses)) << s.room;
        EXPECT_EQ(game.world.count(kind_of<objDoor>()), 1) << s.room << " is left by its door";
        EXPECT_EQ(game.world.count(kind_of<objOrb>()), 0) << s.room;
    }
}

// The stages are laid out for the fixed coordinates: the Batgirl's blocks
// stand in open air from y 120 down to the floor at y 440, the Death
// Knight's rows leave the side walls and his columns the floor.
TEST_F(BossEX46StageTest, StagesPutTheFixedCoordinatesWhereTheyBelong) {
    struct Point {
        double x, y;
        bool solid;
        const char* what;
    };
    std::vector<Point> batgirl;
    for (double x : {101.0, 150.0, 199.0, 201.0, 250.0, 299.0}) {
        batgirl.push_back({x, 121, false, "the top of a laser block"});
        batgirl.push_back({x, 441, true, "the floor the lasers end on"});
    }
    batgirl.push_back({200, 99, true, "the ceiling over the blocks"});
    std::vector<Point> knight;
    for (int a = 0; a < 6; ++a) {
        const double row = 120 + 60.0 * a;
        knight.push_back({99, row, true, "the left wall a row leaves"});
        knight.push_back({101, row, false, "a row's start"});
        knight.push_back({321, row, true, "the right wall a row leaves"});
        knight.push_back({319, row, false, "a row's start"});
        for (double cx : {100 + 15.0 * a, 300 - 15.0 * a}) {
            knight.push_back({cx + 1, 441, true, "the floor a column leaves"});
            knight.push_back({cx + 1, 439, false, "a column's start"});
        }
    }
    struct Case {
        const char* room;
        std::vector<Point> points;
    };
    for (const Case& c : {Case{"rmE08", batgirl}, Case{"rmE12", knight}}) {
        enter_stage(c.room);
        for (const Point& p : c.points) {
            const bool solid = game.world.position(p.x, p.y, kind_of<objSolidParent>()) != nullptr;
            EXPECT_EQ(solid, p.solid) << c.room << " at (" << p.x << ", " << p.y << "): " << p.what;
        }
    }
}

// [SECTION] The Batgirl

class BatgirlTest : public BossEX46Test {};

// Five rings of six spinners round her, 120 frames apart, her wings spread;
// 240 frames on, the claws raised over the warning; 120 frames on, the
// block of five lasers and five aimed shots, 60 frames apart; the next ring
// 480 frames after the block.
TEST_F(BatgirlTest, RingsThenABlockWithAimedShotsWhileItBurns) {
    enter_stage("rmE08");
    auto* b = static_cast<objBossEX4*>(boss());
    std::vector<int> rings = steps(90, 120, 5);
    const int summon = rings.back() + 240, block = summon + 120;
    std::vector<int> aimed = steps(block, 60, 5);
    run_to(89);
    EXPECT_EQ(int(b->image_index), objBossEX4::kFrameRest);
    run_to(90);
    EXPECT_EQ(int(b->image_index), objBossEX4::kFrameRing);
    run_to(summon - 1);
    EXPECT_EQ(int(b->image_index), objBossEX4::kFrameRing);
    EXPECT_EQ(b->warning_fade(), 0) << "no warning shows before the summons";
    run_to(summon);
    EXPECT_EQ(int(b->image_index), objBossEX4::kFrameSummon);
    EXPECT_EQ(b->warning_area, objBossEX4::kWarnLeft);
    EXPECT_GE(b->warning_fade(), 119);
    run_to(block + 300);
    EXPECT_EQ(volley_frames(0, rings.back()), rings);
    EXPECT_EQ(volley_frames(rings.back() + 1, block + 300), aimed);
    for (int f : rings) {
        const std::vector<Seen> ring = shots_at(f);
        ASSERT_EQ(ring.size(), 6u) << "frame " << f;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Seen& s = ring[i];
            EXPECT_EQ(s.kind, "objEnmis_spin");
            EXPECT_EQ(s.look, "sprEnMis2");
            EXPECT_EQ(s.p, b->id) << "the ring circles the Batgirl";
            EXPECT_DOUBLE_EQ(s.center, 20);
            EXPECT_DOUBLE_EQ(s.dispp, 1.5);
            EXPECT_DOUBLE_EQ(s.dirpp, 1);
            EXPECT_DOUBLE_EQ(s.dislimit, 999);
            EXPECT_LT(angle_gap(s.spin_dir, 60.0 * double(i)), 1e-6) << "spinner " << i;
            EXPECT_EQ(s.destroyable, 1) << "her bats break on the hero";
        }
    }
    for (int f : aimed) {
        const std::vector<Seen> v = shots_at(f);
        ASSERT_EQ(v.size(), 1u) << "frame " << f;
        EXPECT_EQ(v[0].kind, "objEnmis");
        EXPECT_NEAR(v[0].speed, 3, 1e-9);
        EXPECT_NEAR(v[0].x, b->x + 20, 1e-9);
        EXPECT_NEAR(v[0].y, b->y + 20, 1e-9);
        EXPECT_LT(angle_gap(v[0].direction, towards(b->x + 20, b->y + 20, kHeroX, kHeroY)), 1e-6);
    }
    EXPECT_EQ(int(b->image_index), objBossEX4::kFrameRest);
    EXPECT_EQ(sound_frames("sndBoss2FAtk2"), std::vector<int>{summon});
    EXPECT_EQ(sound_frames("sndBoss2FAtk1"), std::vector<int>{block});
    EXPECT_EQ(volley_frames(block + 301, block + 479), std::vector<int>{});
    run_to(block + 480);
    EXPECT_EQ(volley_frames(block + 480, block + 480), std::vector<int>{block + 480});
}

// The blocks alternate for the whole fight, the left one first; each is
// five lasers standing on the five cells of its half, 320 px down from y
// 120, exactly under the warning that showed, and each burns 240 frames.
TEST_F(BatgirlTest, BlocksAlternateLeftFirstAndEachBurns240Frames) {
    enter_stage("rmE08");
    auto* b = static_cast<objBossEX4*>(boss());
    // A cycle: five rings, 240 to the summons, 120 to the block, 480 to the
    // next ring.
    const int first = 90 + 4 * 120 + 240 + 120;
    const int cycle = 4 * 120 + 240 + 120 + 480;
    const double lefts[] = {100, 200, 100, 200};
    for (int k = 0; k < 4; ++k) {
        const int block = first + cycle * k;
        run_to(block - 1);
        const BossBase::Area w = b->warning();
        EXPECT_DOUBLE_EQ(w.x, lefts[k]) << "block " << k;
        EXPECT_DOUBLE_EQ(w.y, 120);
        EXPECT_DOUBLE_EQ(w.w, 100);
        EXPECT_DOUBLE_EQ(w.h, 320);
        EXPECT_GT(b->warning_fade(), 0) << "block " << k << ": the warning shows";
        run_to(block);
        EXPECT_EQ(b->warning_fade(), 0) << "block " << k << ": the warning goes with the block";
        std::vector<LaserSeen> made;
        for (const LaserSeen& l : watch().lasers)
            if (l.frame == block) made.push_back(l);
        ASSERT_EQ(made.size(), 5u) << "block " << k;
        std::sort(made.begin(), made.end(),
                  [](const LaserSeen& a, const LaserSeen& c) { return a.x < c.x; });
        for (int i = 0; i < 5; ++i) {
            // Each laser is drawn round its x: the cell from lefts + 20i.
            EXPECT_DOUBLE_EQ(made[size_t(i)].x, lefts[k] + 20 * i + 10) << "block " << k;
            EXPECT_DOUBLE_EQ(made[size_t(i)].y, 120);
            EXPECT_DOUBLE_EQ(made[size_t(i)].length, 320);
        }
        run_to(block + 239);
        int burning = 0;
        game.world.with<objLaser>([&](objLaser& l) { burning += l.scaleon == 0; });
        EXPECT_EQ(burning, 5) << "block " << k << " still burns in its 240th frame";
        run_to(block + 240);
        game.world.with<objLaser>(
            [&](objLaser& l) { EXPECT_EQ(l.scaleon, 1) << "block " << k << " narrows away"; });
    }
    EXPECT_EQ(watch().lasers.size(), 20u);
}

// [SECTION] The Angel

class AngelTest : public BossEX46Test {};

// Six spirals of nineteen shots, two frames apart, counter-clockwise and
// clockwise in turn, with 60 frames between; then nine volleys of four, a
// plus and a cross in turn; then the halt and the dash, bombing the floor
// every 5 frames for 90 frames.
TEST_F(AngelTest, SpiralsVolleysHaltAndDash) {
    enter_stage("rmE10");
    auto* b = static_cast<objBossEX5*>(boss());
    EXPECT_DOUBLE_EQ(b->hspeed, 1) << "she sets off to the right";
    int f = 90;
    for (int spiral = 0; spiral < 6; ++spiral) {
        for (int k = 0; k < 19; ++k, f += 2) {
            run_to(f);
            const std::vector<Seen> v = shots_at(f);
            ASSERT_EQ(v.size(), 1u) << "spiral " << spiral << " shot " << k;
            const double want = spiral % 2 == 0 ? 20.0 * k : 360 - 20.0 * k;
            EXPECT_EQ(v[0].kind, "objEnmis");
            EXPECT_NEAR(v[0].speed, 3, 1e-9);
            EXPECT_LT(angle_gap(v[0].direction, want), 1e-6)
                << "spiral " << spiral << " shot " << k;
            // She flies on by a pixel after the frame's timers.
            EXPECT_NEAR(v[0].x, b->x, 1.01) << "from the orb on her centre line";
            EXPECT_NEAR(v[0].y, b->y + 20, 1e-9);
            EXPECT_EQ(int(b->image_index),
                      k < 18 ? objBossEX5::kFrameFire : objBossEX5::kFrameRest);
        }
        f += 60 - 2;
    }
    // The last spiral ends with 120 frames to the volleys.
    f += 120 - 60;
    EXPECT_EQ(volley_frames(90, f - 1).size(), 6u * 19u);
    for (int v = 0; v < 9; ++v, f += 60) {
        run_to(f);
        const std::vector<Seen> volley = shots_at(f);
        ASSERT_EQ(volley.size(), 4u) << "volley " << v;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(volley[size_t(k)].speed, 4, 1e-9);
            EXPECT_LT(angle_gap(volley[size_t(k)].direction, (v % 2) * 45.0 + 90.0 * k), 1e-6)
                << "volley " << v << " shot " << k;
        }
        EXPECT_EQ(int(b->image_index), v < 8 ? objBossEX5::kFrameVolley : objBossEX5::kFrameRest);
    }
    const int halt = f - 60 + 120;
    run_to(halt);
    EXPECT_EQ(int(b->image_index), objBossEX5::kFrameHalt);
    EXPECT_EQ(b->hspeed, 0);
    const double stood = b->x;
    run_to(halt + 59);
    EXPECT_DOUBLE_EQ(b->x, stood) << "she hangs still before the dash";
    const int dash = halt + 60;
    run_to(dash);
    EXPECT_EQ(int(b->image_index), objBossEX5::kFrameFire);
    EXPECT_DOUBLE_EQ(std::fabs(b->hspeed), 6);
    run_to(dash + 91);
    const std::vector<int> bombs = volley_frames(dash, dash + 91);
    EXPECT_EQ(bombs, steps(dash, 5, 19)) << "a bomb at once and every 5 frames to the dash's end";
    for (int bf : bombs) {
        const std::vector<Seen> v = shots_at(bf);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].kind, "objEnmis_nonpass");
        EXPECT_NEAR(v[0].speed, 10, 1e-9);
        EXPECT_LT(angle_gap(v[0].direction, 270), 1e-6);
    }
    EXPECT_EQ(int(b->image_index), objBossEX5::kFrameRest);
    EXPECT_DOUBLE_EQ(std::fabs(b->hspeed), 1);
    EXPECT_EQ(sound_frames("sndBoss2FAtk2"), std::vector<int>{halt});
    // 60 frames on, the next cycle's first spiral: nineteen shots from 0
    // round to 360 again, though the volleys left their turn at 45.
    const int next = dash + 90 + 60;
    run_to(next + 2 * 19);
    for (int k = 0; k < 19; ++k) {
        const std::vector<Seen> v = shots_at(next + 2 * k);
        ASSERT_EQ(v.size(), 1u) << "shot " << k;
        EXPECT_LT(angle_gap(v[0].direction, 20.0 * k), 1e-6) << "shot " << k;
    }
    EXPECT_EQ(volley_frames(next, next + 2 * 19), steps(next, 2, 19));
}

// A hall as wide as `cells`, with the Angel under its ceiling and one core.
RoomDef angel_hall(Game& g, int cells) {
    std::string text = "tileset = 10\n[terrain]\n";
    for (int row = 0; row < 12; ++row) {
        std::string line(size_t(cells), '.');
        line.front() = line.back() = '#';
        if (row == 0 || row == 11) line.assign(size_t(cells), '#');
        text += line + "\n";
    }
    text += "[entities]\nobjCore 40 180\nobjBossEX5 100 40\n";
    std::vector<std::string> errors;
    RoomDef d = parse_room(text, "tstAngelHall", &g.rooms->default_legend(), errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return d;
}

// After the dash she cruises on at 1 px/frame the way she is heading when
// it ends: to the right after no rebound or two, to the left after one.
// Her look turns with her at every wall.
TEST_F(AngelTest, AfterTheDashSheCruisesTheWaySheIsHeading) {
    struct Case {
        int cells;      // the hall's width
        double from;    // where she stands at the halt
        int rebounds;   // walls she meets in the 90 frames at 6 px/frame
        double cruise;  // her speed once the dash ends
    };
    // The hall of 20 cells leaves her x 44 to 356 (her wings reach 24 px
    // each side): 540 px of dash from x 100 meet the right wall once, from
    // x 300 the right wall and then the left.
    const Case cases[] = {{40, 100, 0, 1}, {20, 100, 1, -1}, {20, 300, 2, 1}};
    for (const Case& c : cases) {
        enter(angel_hall(game, c.cells));
        auto* b = static_cast<objBossEX5*>(boss());
        // The halt: the timer that stops her.
        while (b->hspeed != 0 && frame() < 4000)
            run_to(frame() + 1);
        ASSERT_EQ(b->hspeed, 0) << "she never halted";
        b->x = c.from;
        b->image_xscale = 1;
        double last_scale = 1;
        int turns = 0;
        const int dash = frame() + 60;
        run_to(dash);
        ASSERT_DOUBLE_EQ(b->hspeed, 6) << "the dash sets off to the right";
        while (frame() < dash + 90) {
            run_to(frame() + 1);
            if (b->image_xscale != last_scale) {
                ++turns;
                last_scale = b->image_xscale;
                EXPECT_EQ(b->hspeed > 0, b->image_xscale > 0) << "her look faces her way";
            }
        }
        EXPECT_EQ(turns, c.rebounds) << c.cells << " cells from x " << c.from;
        EXPECT_DOUBLE_EQ(b->hspeed, c.cruise) << c.cells << " cells from x " << c.from;
    }
}

// Sunk into a wall by her dash, she turns once and works her way out at
// cruising speed; she never sticks turning to and fro in the wall.
TEST_F(AngelTest, ADashIntoAWallNeverTrapsHer) {
    enter(angel_hall(game, 20));
    auto* b = static_cast<objBossEX5*>(boss());
    b->timer[0] = -1;
    b->x = 350;
    b->hspeed = 6;
    run_to(2);  // 6 px into the right wall's reach: she turns
    ASSERT_LT(b->hspeed, 0);
    b->hspeed = -1;  // the dash ends while she is still in it
    run_to(40);
    EXPECT_DOUBLE_EQ(b->hspeed, -1);
    EXPECT_LT(b->x, 340) << "she leaves the wall";
}

// [SECTION] The Death Knight

class DeathKnightTest : public BossEX46Test {};

// Six rows from both walls, six pairs of columns from the floor stepping
// in by 15 px, six rings of five turning in turn, then the charged ring of
// 36 that bursts outward; then the rows again.
TEST_F(DeathKnightTest, RowsColumnsRingsAndTheChargedRing) {
    enter_stage("rmE12");
    auto* b = static_cast<objBossEX6*>(boss());
    const std::vector<int> rows = steps(90, 60, 6);
    const std::vector<int> columns = steps(rows.back() + 60, 60, 6);
    const std::vector<int> rings = steps(columns.back() + 180, 120, 6);
    const int charge = rings.back() + 100, release = charge + 120, again = release + 120;
    run_to(charge - 1);
    for (int a = 0; a < 6; ++a) {
        const std::vector<Seen> r = shots_at(rows[size_t(a)]);
        ASSERT_EQ(r.size(), 2u) << "row " << a;
        EXPECT_DOUBLE_EQ(r[0].x, 100);
        EXPECT_DOUBLE_EQ(r[0].y, 120 + 60.0 * a);
        EXPECT_LT(angle_gap(r[0].direction, 0), 1e-6);
        EXPECT_DOUBLE_EQ(r[1].x, 320);
        EXPECT_DOUBLE_EQ(r[1].y, 120 + 60.0 * a);
        EXPECT_LT(angle_gap(r[1].direction, 180), 1e-6);
        for (const Seen& s : r) {
            EXPECT_EQ(s.kind, "objEnmis");
            EXPECT_NEAR(s.speed, 1.5, 1e-9);
        }
        const std::vector<Seen> c = shots_at(columns[size_t(a)]);
        ASSERT_EQ(c.size(), 2u) << "columns " << a;
        EXPECT_DOUBLE_EQ(c[0].x, 100 + 15.0 * a);
        EXPECT_DOUBLE_EQ(c[1].x, 300 - 15.0 * a);
        for (const Seen& s : c) {
            EXPECT_DOUBLE_EQ(s.y, 440);
            EXPECT_EQ(s.kind, "objEnmis");
            EXPECT_NEAR(s.speed, 1.8, 1e-9);
            EXPECT_LT(angle_gap(s.direction, 90), 1e-6);
        }
        const std::vector<Seen> ring = shots_at(rings[size_t(a)]);
        ASSERT_EQ(ring.size(), 5u) << "ring " << a;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Seen& s = ring[i];
            EXPECT_EQ(s.kind, "objEnmis_spin");
            EXPECT_EQ(s.look, "sprEnMis2");
            EXPECT_DOUBLE_EQ(s.px, b->x + 20);
            EXPECT_DOUBLE_EQ(s.py, b->y + 20);
            EXPECT_DOUBLE_EQ(s.dispp, 1);
            EXPECT_DOUBLE_EQ(s.dislimit, 999);
            EXPECT_DOUBLE_EQ(s.dirpp, a % 2 == 0 ? -1 : 1) << "ring " << a;
            EXPECT_LT(angle_gap(s.spin_dir, 72.0 * double(i) + 10 * a), 1e-6)
                << "ring " << a << " spinner " << i;
        }
    }
    std::vector<int> fired = rows;
    fired.insert(fired.end(), columns.begin(), columns.end());
    fired.insert(fired.end(), rings.begin(), rings.end());
    EXPECT_EQ(volley_frames(0, charge - 1), fired);
    // Each row and column comes out of a puff of dust.
    int puffs = 0;
    for (const auto& p : watch().puffs)
        puffs += std::count(fired.begin(), fired.end(), p.first) > 0;
    EXPECT_GE(puffs, 24);
    EXPECT_EQ(sound_frames("sndEarthquake").size(), 12u);
    EXPECT_EQ(sound_frames("sndSpinShot").size(), 6u);

    run_to(charge);
    int still = 0, other = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        if (m.is<objEnmis_nonpass>() && m.speed() == 0) {
            ++still;
            const double d = std::hypot(m.x - (b->x + 20), m.y - (b->y + 20));
            EXPECT_NEAR(d, 30, 1e-6) << "on the circle round his heart";
        } else {
            ++other;
        }
    });
    EXPECT_EQ(still, 36);
    EXPECT_EQ(other, 0) << "everything else was swept away";
    EXPECT_EQ(sound_frames("sndDragonBlastCharge"), std::vector<int>{charge});
    run_to(release);
    std::vector<double> headings;
    game.world.with<objEnmis_nonpass>([&](objEnmis_nonpass& m) {
        EXPECT_NEAR(m.speed(), 5, 1e-9);
        // Outward: along the line from his heart.
        const double out = towards(b->x + 20, b->y + 20, m.x, m.y);
        EXPECT_LT(angle_gap(m.direction(), out), 0.5);
        headings.push_back(wrap(m.direction()));
    });
    EXPECT_EQ(headings.size(), 36u);
    std::sort(headings.begin(), headings.end());
    for (size_t i = 0; i < headings.size(); ++i)
        EXPECT_LT(angle_gap(headings[i], 10.0 * double(i)), 1e-6);
    EXPECT_EQ(sound_frames("sndDragonBlast"), std::vector<int>{release});
    run_to(again);
    const std::vector<Seen> r = shots_at(again);
    ASSERT_EQ(r.size(), 2u) << "the rows again";
    EXPECT_DOUBLE_EQ(r[0].y, 120);
}

// [SECTION] The fall

class BossEX46FallTest : public BossEX46Test {};

// The last strike: in that very frame it is gone, with no orb and nothing
// left firing; its gauge fades out and the stage's door opens.
TEST_F(BossEX46FallTest, VanishesInTheFrameOfTheLastStrikeNoOrbGaugeFadesDoorOpens) {
    for (const Stage& s : kStages) {
        enter_stage(s.room);
        auto* gauge = game.world.create<objUIBossGauge>(0, 0);
        GaugeTarget t{boss()->id};
        game.world.send(*gauge, t);
        run_to(1000);  // in the middle of its cycle
        EXPECT_NEAR(gauge->alpha, 1, 1e-12) << s.room;
        int rounds = 0;
        while (!boss()->fallen && rounds < 20) {
            const int hp = boss()->hp;
            strike_all();
            ++rounds;
            if (boss()->hp > 0) {
                EXPECT_TRUE(boss()->visible) << s.room;
                EXPECT_LT(boss()->hp, hp);
                run_to(frame() + 61);  // the cores come back
            }
        }
        ASSERT_TRUE(boss()->fallen) << s.room;
        EXPECT_EQ(boss()->hp, 0);
        EXPECT_FALSE(boss()->visible) << s.room << ": gone in the frame of the last strike";
        objDoor* door = game.world.first<objDoor>();
        ASSERT_NE(door, nullptr);
        EXPECT_TRUE(door->is_open()) << s.room;
        run_to(frame() + 30);
        EXPECT_EQ(game.world.count(kind_of<objOrb>()), 0) << s.room;
        EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0) << s.room;
        EXPECT_EQ(game.world.count(kind_of<objLaser>()), 0) << s.room;
        EXPECT_EQ(gauge->alpha, 0) << s.room << ": the gauge has faded";
        for (int tm = 0; tm <= objEnP::kLastAttackTimer; ++tm)
            EXPECT_LT(boss()->timer[tm], 0) << s.room << " timer " << tm;
        EXPECT_FALSE(boss()->visible) << s.room;
    }
}

// The Batgirl's warning is drawn only while a block is coming: once she
// falls during one, it is gone with her.
TEST_F(BossEX46FallTest, TheBatgirlsWarningGoesWithHer) {
    enter_stage("rmE08");
    auto* b = static_cast<objBossEX4*>(boss());
    run_to(90 + 4 * 120 + 240 + 10);
    ASSERT_GT(b->warning_fade(), 0);
    for (int guard = 0; guard < 20 && !b->fallen; ++guard) {
        strike_all();
        if (!b->fallen) {
            b->timer[2] = 100;  // hold the warning up through the rounds
            run_to(frame() + 61);
        }
    }
    ASSERT_TRUE(b->fallen);
    EXPECT_EQ(b->warning_fade(), 0);
}

}  // namespace
}  // namespace zk
