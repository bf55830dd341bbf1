// The Idol, the Rafflesia and the Axeman in their own extra stages
// (assets/rooms/rmE02, rmE04, rmE06): each cycle as a table of what is fired
// in which frame and which frame the boss shows meanwhile; the Axeman's
// wheel; and the fall of an extra boss, which vanishes in the frame of the
// last strike, leaves no orb, fades its gauge and opens the stage's door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/state_key.h"
#include "enemies/boss.h"
#include "enemies/bosses_ex_1_3.h"
#include "enemies/missiles.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "play/boss_gauge/boss_gauge.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/orbs.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The hero's aim point in every test: fixed, off every axis of every shot
// point.
constexpr double kHeroX = 97, kHeroY = 331;

double towards(double x1, double y1, double x2, double y2) {
    double d = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
double angle_gap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

struct Shot {
    int frame;
    std::string kind, look;
    double x, y, direction, speed, gravity;
    int destroyable, depth;
    // spinners only
    double px = 0, py = 0, spin_dir = 0, dispp = 0, dirpp = 0, dislimit = 0;
};

// Notes, after every timer of the frame, the missiles and dust puffs the
// frame made and the frame the boss shows.
class tstBossEx13Watcher : public Instance {
    ZK_KIND_BODY(tstBossEx13Watcher)
  public:
    std::vector<Shot> shots;
    std::vector<std::pair<int, std::pair<double, double>>> puffs;  // frame, (x, y)
    std::vector<int> shown;                                        // the boss's frame, per frame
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
            Shot s{frame,     m.kind->name, m.sprite() ? m.sprite()->name : "",
                   m.x,       m.y,          m.direction(),
                   m.speed(), m.gravity,    m.destroyable,
                   m.depth};
            if (m.is<objEnmis_spin>()) {
                auto& sp = static_cast<objEnmis_spin&>(m);
                s.px = sp.px;
                s.py = sp.py;
                s.spin_dir = sp.dir;
                s.dispp = sp.dispp;
                s.dirpp = sp.dirpp;
                s.dislimit = sp.dislimit;
            }
            shots.push_back(s);
        });
        world->with<objDust2>([&](objDust2& d) {
            if (d.id <= last) return;
            newest = std::max(newest, d.id);
            if (d.kind == kind_of<objDust2>()) puffs.push_back({frame, {d.x, d.y}});
        });
        if (objEnP* b = world->first<objEnP>()) {
            shown.resize(size_t(frame) + 1, -1);
            shown[size_t(frame)] = int(b->image_index);
        }
        last = newest;
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstBossEx13Watcher);

class tstBossEx13Striker : public Instance {
    ZK_KIND_BODY(tstBossEx13Striker)
};
ZK_KIND_ROOT(tstBossEx13Striker);

class BossEx13Test : public ::testing::Test {
  protected:
    BossEx13Test() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}
    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({frame(), std::string(name)});
        });
    }
    void TearDown() override { audio_set_play_hook({}); }

    // The stage by name, without its hero (the aim point stays where the
    // test puts it), with the watcher last.
    void enter_stage(const std::string& room) {
        RoomDef d = test::game_room(game, room);
        ASSERT_FALSE(d.entities.empty()) << "no room " << room;
        std::vector<PlacedEntity> kept;
        for (const PlacedEntity& e : d.entities)
            if (e.kind != "objPlayer") kept.push_back(e);
        PlacedEntity watcher;
        watcher.kind = "tstBossEx13Watcher";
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
    tstBossEx13Watcher& watch() { return *game.world.first<tstBossEx13Watcher>(); }
    std::vector<Shot> shots_at(int f) {
        std::vector<Shot> out;
        for (const Shot& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    // The frames in [from, to] in which anything was fired.
    std::vector<int> volley_frames(int from, int to) {
        std::vector<int> out;
        for (const Shot& s : watch().shots)
            if (s.frame >= from && s.frame <= to && (out.empty() || out.back() != s.frame))
                out.push_back(s.frame);
        return out;
    }
    std::vector<int> sound_frames(const std::string& name, int from = 0, int to = 1 << 30) {
        std::vector<int> out;
        for (const auto& s : sounds)
            if (s.second == name && s.first >= from && s.first <= to) out.push_back(s.first);
        return out;
    }
    // The frames in [from, to] that showed boss frame `f`, as runs
    // [first, last].
    std::vector<std::pair<int, int>> runs_showing(int f, int from, int to) {
        std::vector<std::pair<int, int>> out;
        const auto& shown = watch().shown;
        for (int i = from; i <= to && i < int(shown.size()); ++i) {
            if (shown[size_t(i)] != f) continue;
            if (!out.empty() && out.back().second == i - 1)
                out.back().second = i;
            else
                out.push_back({i, i});
        }
        return out;
    }
    int plain_cores() {
        int n = 0;
        game.world.with<objCore>([&](objCore& c) { n += c.kind == kind_of<objCore>(); });
        return n;
    }
    void strike_all() {
        std::vector<objCore*> cores;
        game.world.with<objCore>([&](objCore& c) {
            if (c.lit() && c.kind == kind_of<objCore>()) cores.push_back(&c);
        });
        for (objCore* c : cores)
            c->strike(*game.world.create<tstBossEx13Striker>(0, 0));
    }

    HeadlessPlatform platform;
    Game game;
    uint64_t start = 0;
    std::vector<std::pair<int, std::string>> sounds;
};

// Every frame from `first` on, `gap` apart, `count` of them.
std::vector<int> series(int first, int gap, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(first + gap * i);
    return out;
}

std::vector<int> joined(std::vector<std::vector<int>> parts) {
    std::vector<int> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// [SECTION] The stages and their bosses

TEST_F(BossEx13Test, EachStageHoldsItsBossWithThreeHitPointsAPlainCore) {
    struct Stage {
        const char* room;
        const char* kind;
        const char* label;
        const char* look;
        int poses;  // frames of the look its steps show
    };
    const Stage stages[] = {
        {"rmE02", "objBossEX1", "Idol", "sprBossEX1", 2},
        {"rmE04", "objBossEX2", "Rafflesia", "sprBossEX2", 3},
        {"rmE06", "objBossEX3", "Axeman", "sprBossEX3", 1},
    };
    for (const Stage& s : stages) {
        enter_stage(s.room);
        objEnP* b = boss();
        EXPECT_EQ(b->kind->name, s.kind) << s.room;
        EXPECT_EQ(b->name, s.label) << s.room;
        EXPECT_EQ(b->is_boss, objEnP::kExtraBoss) << s.room;
        ASSERT_GT(plain_cores(), 0) << s.room;
        EXPECT_EQ(b->hp, 3 * plain_cores()) << s.room;
        EXPECT_EQ(b->hp_max, b->hp) << s.room;
        ASSERT_NE(b->sprite(), nullptr) << s.room << ": drawn with no look";
        EXPECT_EQ(b->sprite()->name, s.look) << s.room;
        EXPECT_GE(b->sprite()->frame_count(), s.poses) << s.room;
        EXPECT_EQ(game.world.count(kind_of<objDoor>()), 1) << s.room << ": left by its door";
    }
}

// The stages are laid out for their bosses' fixed room coordinates: the
// Idol's rocks come loose in the open under the cellar's ceiling all the way
// from x 100 to 290, and each boss's shot point is in the open; the
// Axeman's wheel (radius 190 round (200, 260)) stays inside the pen's walls,
// and its two low pockets lie past the spokes' reach, roofed by wall so the
// hero waiting there never bounces up into them.
TEST_F(BossEx13Test, StagesPutTheBossesFixedCoordinatesWhereTheyBelong) {
    auto solid = [&](double px, double py) {
        return game.world.position(px, py, kind_of<objSolidParent>()) != nullptr;
    };
    enter_stage("rmE02");
    for (double rx : {100.0, 150.0, 195.0, 240.0, 290.0}) {
        EXPECT_FALSE(solid(rx, 60)) << "a rock's start at x " << rx;
        EXPECT_TRUE(solid(rx, 39)) << "the ceiling over x " << rx;
    }
    for (const char* room : {"rmE02", "rmE04", "rmE06"}) {
        enter_stage(room);
        EXPECT_FALSE(solid(boss()->x + 20, boss()->y + 20)) << room << ": the shot point";
    }
    enter_stage("rmE06");
    EXPECT_EQ(boss()->x + 20, objBossEX3::kHubX) << "the Axeman stands on his hub";
    EXPECT_EQ(boss()->y + 20, objBossEX3::kHubY);
    const double reach = objBossEX3::kFirstDist - objBossEX3::kSpokeGrowth;
    for (int a = 0; a < 360; a += 15) {
        const double rad = a * kPi / 180;
        const double px = objBossEX3::kHubX + reach * std::cos(rad);
        const double py = objBossEX3::kHubY - reach * std::sin(rad);
        EXPECT_GT(px, 0) << "a spoke's end at " << a;
        EXPECT_LT(px, 400) << "a spoke's end at " << a;
        EXPECT_GT(py, 20) << "a spoke's end at " << a;
        EXPECT_LT(py, 460) << "a spoke's end at " << a;
    }
    // The pockets: open cells roofed at y 380..400, their nearest corner
    // past the spokes' ends.
    for (double side : {-1.0, 1.0}) {
        const double inner_x = objBossEX3::kHubX + side * 140;  // the pocket's inner edge
        EXPECT_TRUE(solid(objBossEX3::kHubX + side * 170, 390)) << "the pocket's roof";
        EXPECT_FALSE(solid(objBossEX3::kHubX + side * 170, 430)) << "the pocket";
        EXPECT_GT(std::hypot(inner_x - objBossEX3::kHubX, 400 - objBossEX3::kHubY), reach + 6)
            << "the pocket lies past the wheel";
    }
}

// [SECTION] The Idol

// One cycle from rmE02: nine aimed shots a second apart from frame 90, the
// rocks from 120 frames after the last, nineteen of them 20 frames apart,
// the pairs from 120 frames after the twentieth count, nineteen of them 30
// frames apart, and the aimed shots again 120 frames after the last pair.
TEST_F(BossEx13Test, IdolFiresNineAimedShotsNineteenRocksNineteenPairs) {
    enter_stage("rmE02");
    const double cx = boss()->x + 20, cy = boss()->y + 20;
    const std::vector<int> aimed = series(90, 60, 9);     // 90 .. 570
    const std::vector<int> rocks = series(690, 20, 19);   // 690 .. 1050
    const std::vector<int> pairs = series(1190, 30, 19);  // 1190 .. 1730
    const std::vector<int> again = series(1850, 60, 2);   // the next cycle
    run_to(1911);
    EXPECT_EQ(volley_frames(0, 1910), joined({aimed, rocks, pairs, again}));

    for (int f : aimed) {
        auto v = shots_at(f);
        ASSERT_EQ(v.size(), 1u) << "frame " << f;
        EXPECT_EQ(v[0].kind, "objEnmis") << "frame " << f;
        EXPECT_NEAR(v[0].x, cx, 1e-9);
        EXPECT_NEAR(v[0].y, cy, 1e-9);
        EXPECT_NEAR(v[0].speed, 3, 1e-9);
        EXPECT_LT(angle_gap(v[0].direction, towards(cx, cy, kHeroX, kHeroY)), 1e-6);
        EXPECT_EQ(v[0].depth, objEnmis::kDepth);
    }
    std::vector<double> xs;
    for (int f : rocks) {
        auto v = shots_at(f);
        ASSERT_EQ(v.size(), 1u) << "frame " << f;
        EXPECT_EQ(v[0].kind, "objEnmis");
        EXPECT_NEAR(v[0].y, 60, 1e-9) << "frame " << f;
        EXPECT_GE(v[0].x, 100) << "frame " << f;
        EXPECT_LE(v[0].x, 290) << "frame " << f;
        EXPECT_EQ(v[0].x, std::floor(v[0].x)) << "a whole pixel";
        EXPECT_NEAR(v[0].speed, 2, 1e-9);
        EXPECT_LT(angle_gap(v[0].direction, 270), 1e-6) << "straight down";
        xs.push_back(v[0].x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_GT(xs.back() - xs.front(), 60) << "the rocks fall all over the stage";
    for (int k = 0; k < int(pairs.size()); ++k) {
        auto v = shots_at(pairs[size_t(k)]);
        ASSERT_EQ(v.size(), 2u) << "pair " << k;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(v[size_t(i)].x, cx, 1e-9);
            EXPECT_NEAR(v[size_t(i)].speed, 2, 1e-9);
            EXPECT_LT(angle_gap(v[size_t(i)].direction, 10.0 * k + 180 * i), 1e-6)
                << "pair " << k << " shot " << i;
        }
    }
    // The next cycle's first shot is aimed again, not at the pairs' turn.
    auto next = shots_at(1850);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_LT(angle_gap(next[0].direction, towards(cx, cy, kHeroX, kHeroY)), 1e-6);

    // The sounds go with the steps.
    EXPECT_EQ(sound_frames("sndShot", 0, 1910), joined({aimed, pairs, again}));
    EXPECT_EQ(sound_frames("sndEarthquake", 0, 1910), rocks);
}

TEST_F(BossEx13Test, IdolShowsItsQuakeOnlyFromTheFirstRockUntilThePairs) {
    enter_stage("rmE02");
    run_to(3800);  // two cycles
    const std::vector<std::pair<int, int>> quake = {{690, 1189}, {690 + 1760, 1189 + 1760}};
    EXPECT_EQ(runs_showing(1, 0, 3799), quake);
    for (int f = 1; f < 3800; ++f) {
        const int shown = watch().shown[size_t(f)];
        EXPECT_TRUE(shown == 0 || shown == 1) << "frame " << f << " shows " << shown;
    }
}

TEST_F(BossEx13Test, IdolsRocksEachLeaveAPuffWhereTheyComeLoose) {
    enter_stage("rmE02");
    run_to(1051);
    int rocks = 0;
    for (const Shot& s : watch().shots) {
        if (s.frame < 690 || s.frame > 1050) continue;
        ++rocks;
        int at = 0;
        for (const auto& p : watch().puffs)
            if (p.first == s.frame && p.second.first == s.x && p.second.second == s.y) ++at;
        EXPECT_EQ(at, 1) << "rock of frame " << s.frame;
    }
    EXPECT_EQ(rocks, 19);
}

// [SECTION] The Rafflesia

// One cycle from rmE04: six sprays 90 frames apart from frame 90, nine aimed
// shots from 120 frames after the last spray, ten crosses from 120 frames
// after the last shot, and the sprays again 120 frames after the last cross.
TEST_F(BossEx13Test, RafflesiaSpraysSixTimesAimsNineShotsAndTurnsTenCrosses) {
    enter_stage("rmE04");
    const double cx = boss()->x + 20, cy = boss()->y + 20;
    const std::vector<int> sprays = series(90, 90, 6);      // 90 .. 540
    const std::vector<int> aimed = series(660, 60, 9);      // 660 .. 1140
    const std::vector<int> crosses = series(1260, 60, 10);  // 1260 .. 1800
    const std::vector<int> again = series(1920, 90, 1);
    run_to(1921);
    EXPECT_EQ(volley_frames(0, 1920), joined({sprays, aimed, crosses, again}));
    for (int f : sprays) {
        auto v = shots_at(f);
        ASSERT_EQ(v.size(), 6u) << "frame " << f;
        for (const Shot& s : v) {
            EXPECT_EQ(s.kind, "objEnmis_friction") << "lobbed";
            EXPECT_NEAR(s.x, cx, 1e-9);
            EXPECT_NEAR(s.y, cy, 1e-9);
            EXPECT_NEAR(s.gravity, 0.25, 1e-12);
            const double a = std::round(s.direction), sp = std::round(s.speed);
            EXPECT_NEAR(s.direction, a, 1e-6) << "whole degrees";
            EXPECT_NEAR(s.speed, sp, 1e-6) << "whole px/frame";
            EXPECT_GE(a, 60);
            EXPECT_LE(a, 120);
            EXPECT_GE(sp, 4);
            EXPECT_LE(sp, 8);
        }
    }
    for (int f : aimed) {
        auto v = shots_at(f);
        ASSERT_EQ(v.size(), 1u) << "frame " << f;
        EXPECT_EQ(v[0].kind, "objEnmis");
        EXPECT_NEAR(v[0].speed, 4, 1e-9);
        EXPECT_LT(angle_gap(v[0].direction, towards(cx, cy, kHeroX, kHeroY)), 1e-6);
    }
    for (int k = 0; k < int(crosses.size()); ++k) {
        auto v = shots_at(crosses[size_t(k)]);
        ASSERT_EQ(v.size(), 4u) << "cross " << k;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[size_t(i)].kind, "objEnmis");
            EXPECT_NEAR(v[size_t(i)].speed, 2, 1e-9);
            EXPECT_LT(angle_gap(v[size_t(i)].direction, 20.0 * k + 90 * i), 1e-6)
                << "cross " << k << " arm " << i;
        }
    }
    EXPECT_EQ(sound_frames("sndShot", 0, 1920), joined({sprays, aimed, crosses, again}));
}

// Spray, aimed and cross poses: 1 from the first spray until the aimed
// shots, 0 through them, 2 from the first cross until the next spray.
TEST_F(BossEx13Test, RafflesiaShowsTheFrameOfEachAttack) {
    enter_stage("rmE04");
    run_to(1981);
    EXPECT_EQ(runs_showing(1, 0, 1980),
              (std::vector<std::pair<int, int>>{{90, 659}, {1920, 1980}}));
    EXPECT_EQ(runs_showing(0, 90, 1980), (std::vector<std::pair<int, int>>{{660, 1259}}));
    EXPECT_EQ(runs_showing(2, 0, 1980), (std::vector<std::pair<int, int>>{{1260, 1919}}));
}

// The sprays come from the room's generator: another seed, other angles.
TEST_F(BossEx13Test, RafflesiaSpraysDifferFromSprayToSpray) {
    enter_stage("rmE04");
    run_to(181);
    auto a = shots_at(90), b = shots_at(180);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    bool differ = false;
    for (size_t i = 0; i < 6; ++i)
        differ |= a[i].direction != b[i].direction || a[i].speed != b[i].speed;
    EXPECT_TRUE(differ);
}

// [SECTION] The Axeman

// From rmE06: the cue at frame 1, twenty spoke steps 5 frames apart from
// frame 31, each three heavy spinners round (200, 260) with limits 190 down
// to 0; 160 frames after the last step the spokes turn and the charging
// starts: a charge ball, 60 frames later the shot, every 180 frames.
TEST_F(BossEx13Test, AxemanBuildsTwentySpokeStepsThenTurnsAndCharges) {
    enter_stage("rmE06");
    const double cx = boss()->x + 20, cy = boss()->y + 20;
    const std::vector<int> steps = series(31, 5, 20);  // 31 .. 126
    const int turn = 126 + 160;
    run_to(turn + 400);
    EXPECT_EQ(sound_frames("sndBoss2FAtk2"), std::vector<int>{1});
    EXPECT_EQ(sound_frames("sndBoss4FAtk1"), steps);
    EXPECT_EQ(volley_frames(0, turn + 399),
              joined({steps, {turn, turn + 60, turn + 180, turn + 240, turn + 360}}));
    for (int k = 0; k < 20; ++k) {
        auto v = shots_at(steps[size_t(k)]);
        ASSERT_EQ(v.size(), 3u) << "step " << k;
        const double angles[] = {90, 210, 330};
        for (int i = 0; i < 3; ++i) {
            const Shot& s = v[size_t(i)];
            EXPECT_EQ(s.kind, "objEnmis_spin");
            EXPECT_EQ(s.look, "sprBossMis2");
            EXPECT_EQ(s.depth, -5);
            EXPECT_EQ(s.destroyable, 0);
            EXPECT_EQ(s.px, 200);
            EXPECT_EQ(s.py, 260);
            EXPECT_NEAR(s.spin_dir, angles[i], 1e-9);
            EXPECT_EQ(s.dispp, 10);
            EXPECT_EQ(s.dirpp, 0);
            EXPECT_EQ(s.dislimit, 190 - 10 * k) << "step " << k;
        }
    }
    // The charge ball sits at C; sixty frames later it is gone and one
    // aimed shot at 2 px/frame leaves C.
    for (int f : {turn, turn + 180, turn + 360}) {
        auto v = shots_at(f);
        ASSERT_EQ(v.size(), 1u) << "frame " << f;
        EXPECT_EQ(v[0].look, "sprBossMis1");
        EXPECT_EQ(v[0].speed, 0);
        EXPECT_NEAR(v[0].x, cx, 1e-9);
        EXPECT_NEAR(v[0].y, cy, 1e-9);
    }
    for (int f : {turn + 60, turn + 240}) {
        auto v = shots_at(f);
        ASSERT_EQ(v.size(), 1u) << "frame " << f;
        EXPECT_EQ(v[0].kind, "objEnmis");
        EXPECT_NEAR(v[0].speed, 2, 1e-9);
        EXPECT_LT(angle_gap(v[0].direction, towards(cx, cy, kHeroX, kHeroY)), 1e-6);
    }
    EXPECT_EQ(sound_frames("sndCharge"), (std::vector<int>{turn, turn + 180, turn + 360}));
    EXPECT_EQ(sound_frames("sndChargeShot"), (std::vector<int>{turn + 60, turn + 240}));
    // Only the ball of the charge in hand is left.
    int balls = 0;
    boss()->world->with<objEnmis>([&](objEnmis& m) { balls += m.has_look("sprBossMis1"); });
    EXPECT_EQ(balls, 1);
}

// Built, the wheel is three straight spokes of twenty bullets, 10 px apart,
// out from the hub; it holds still until the turn and then turns at half a
// degree a frame, counter-clockwise, as one.
TEST_F(BossEx13Test, AxemansSpokesStandStraightAndTurnAsOne) {
    enter_stage("rmE06");
    auto spoke_angles = [&] {
        std::vector<std::pair<double, double>> out;  // (radius, angle) of every spinner
        game.world.with<objEnmis_spin>([&](objEnmis_spin& s) {
            const double dx = s.x - 200, dy = s.y - 260;
            out.push_back({std::hypot(dx, dy), std::atan2(-dy, dx) * 180 / kPi});
        });
        return out;
    };
    run_to(280);
    auto built = spoke_angles();
    ASSERT_EQ(built.size(), 60u);
    std::vector<int> radii;
    for (const auto& b : built) {
        radii.push_back(int(std::lround(b.first)));
        if (b.first > 1) {
            double best = 360;
            for (double a : {90.0, 210.0, 330.0})
                best = std::min(best, angle_gap(b.second, a));
            EXPECT_LT(best, 1e-6) << "a bullet off its spoke at radius " << b.first;
        }
    }
    std::sort(radii.begin(), radii.end());
    for (int k = 0; k < 20; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radii[size_t(3 * k + i)], 10 * k);
    // 100 frames into the turn every bullet off the hub has turned by 50.
    run_to(286 + 100);
    for (const auto& b : spoke_angles()) {
        if (b.first <= 1) continue;
        double best = 360;
        for (double a : {140.0, 260.0, 20.0})
            best = std::min(best, angle_gap(b.second, a));
        EXPECT_LT(best, 0.6) << "radius " << b.first;
    }
}

// The search tells the fight's moments apart by the Axeman's answer: while
// the wheel is built it is one moment, then each 15 degrees of its turn is
// another, and a third of a turn brings the wheel, and the answer, back.
TEST_F(BossEx13Test, AxemansSearchKeyFollowsTheWheelsTurn) {
    enter_stage("rmE06");
    auto key = [&] {
        std::vector<int> k;
        StateKeyQuery q(k);
        EXPECT_TRUE(game.world.send(*boss(), q));
        q.finish();
        return k;
    };
    auto* axeman = static_cast<objBossEX3*>(boss());
    run_to(200);
    EXPECT_EQ(axeman->wheel_phase(), 0) << "the wheel is still being built";
    const std::vector<int> built = key();
    run_to(280);
    EXPECT_EQ(key(), built) << "standing still, the wheel is one moment";
    // The turn starts at frame 286; each step of 15 degrees is 30 frames.
    std::vector<int> phases;
    for (int f = 290; f < 290 + 240 + 30; f += 30) {
        run_to(f);
        phases.push_back(axeman->wheel_phase());
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
    EXPECT_NE(key(), built);
    // The hit points stay in the key: the rounds are told apart too.
    const std::vector<int> before = key();
    axeman->hp -= 1;
    EXPECT_NE(key(), before);
}

// [SECTION] The fall

// Each stage's boss fought down with its cores: in the frame of the last
// strike it is invisible with its double dust and nothing else (no pieces,
// no blasts, no orb); the missiles go, its timers stop, the gauge fades out
// and the door opens.
TEST_F(BossEx13Test, AtNoHitPointsTheBossVanishesAtOnceAndTheDoorOpens) {
    for (const char* room : {"rmE02", "rmE04", "rmE06"}) {
        SCOPED_TRACE(room);
        enter_stage(room);
        auto* gauge = game.world.create<objUIBossGauge>(0, 0);
        GaugeTarget t{boss()->id};
        game.world.send(*gauge, t);
        run_to(700);  // into the cycle: missiles in flight
        EXPECT_NEAR(gauge->alpha, 1, 1e-12);
        EXPECT_GT(game.world.count(kind_of<objEnmis>()), 0);
        objDoor* door = game.world.first<objDoor>();
        ASSERT_NE(door, nullptr);
        EXPECT_FALSE(door->is_open());
        const int rounds_needed = boss()->hp / plain_cores();
        int rounds = 0;
        for (int guard = 0; guard < 20 && !boss()->fallen; ++guard) {
            EXPECT_TRUE(boss()->visible) << "round " << rounds;
            // The fall's dust comes out of the boss's middle, within 5 px
            // (the cores' and the missiles' own effects are elsewhere).
            auto dust = [&] {
                std::pair<int, int> n{0, 0};  // objDust2, objDust3
                const double bx = boss()->centre_x(), by = boss()->centre_y();
                game.world.with<objDust2>([&](objDust2& d) {
                    if (std::fabs(d.x - bx) > 5 || std::fabs(d.y - by) > 5) return;
                    (d.kind == kind_of<objDust3>() ? n.second : n.first) += 1;
                });
                return n;
            };
            const std::pair<int, int> before = dust();
            strike_all();
            ++rounds;
            if (boss()->fallen) {
                // The frame of the last strike.
                EXPECT_FALSE(boss()->visible);
                EXPECT_EQ(boss()->hp, 0);
                const std::pair<int, int> after = dust();
                // Twice a fall's dust: 4 clouds, not 2, and at least 12
                // puffs (the beams' own puffs land there too).
                EXPECT_EQ(after.second - before.second, 4) << "twice the clouds of a fall";
                EXPECT_GE(after.first - before.first, 12) << "twice the puffs of a fall";
                EXPECT_EQ(game.world.count(kind_of<objPiece>()), 0) << "no pieces";
                EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
                EXPECT_EQ(boss()->timer[objEnP::kBlastTimer], -1) << "no blasts";
                break;
            }
            run_to(frame() + 61);  // the cores come back
        }
        EXPECT_EQ(rounds, rounds_needed);
        run_to(frame() + 30);
        EXPECT_EQ(game.world.first<objOrb>(), nullptr) << "an extra boss leaves no orb";
        EXPECT_FALSE(boss()->visible);
        EXPECT_EQ(boss()->beat, 0) << "no blasts";
        for (int tn = 0; tn < kTimerCount; ++tn)
            EXPECT_LT(boss()->timer[tn], 0) << "timer " << tn;
        EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
        EXPECT_EQ(gauge->alpha, 0) << "the gauge has faded out";
        EXPECT_TRUE(door->is_open());
    }
}

}  // namespace
}  // namespace zk
