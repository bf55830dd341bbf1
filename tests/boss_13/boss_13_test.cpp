// The Wizard in his own arenas (assets/rooms), story and Challenge: the
// entrance (dark cores, the fade, the first attack at frame 204), the cycle
// as a table of what is fired in which frame (how many, which kinds, where,
// at which angles and speeds), the ring that bobs while it charges, the red
// curtain and the warning that covers exactly its lasers, hit points from
// the cores, and the fall: no blasts, no orb, 23 booms, the ending room 253
// frames later, the achievement of the story Wizard and the hidden score
// counter of the Challenge one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/camera.h"
#include "core/game.h"
#include "core/game_flow/score_counter.h"
#include "core/services.h"
#include "enemies/boss.h"
#include "enemies/boss_13.h"
#include "enemies/missiles.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The hero's aim point in every test: fixed, off every axis of the globe.
constexpr double kHeroX = 123, kHeroY = 307;

double towards(double x1, double y1, double x2, double y2) {
    double d = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
double angle_gap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

std::string join(const std::vector<int>& v) {
    std::string out;
    for (int x : v)
        out += std::to_string(x) + " ";
    return out;
}

struct Seen {
    int frame;
    std::string kind, look;
    double x, y, direction, speed;
};
struct LaserSeen {
    int frame;
    double x, y, length, angle;
    std::string look;
    int depth;
};

// Notes every missile and laser the frame's timers made, after every timer.
class tstWizardWatcher : public Instance {
    ZK_KIND_BODY(tstWizardWatcher)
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
            shots.push_back({frame, m.kind->name, m.sprite() ? m.sprite()->name : "", m.x, m.y,
                             m.direction(), m.speed()});
        });
        world->with<objLaser>([&](objLaser& l) {
            if (l.id <= last) return;
            newest = std::max(newest, l.id);
            lasers.push_back({frame, l.x, l.y, l.length_px(), l.image_angle,
                              l.sprite() ? l.sprite()->name : "", l.depth});
        });
        last = newest;
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstWizardWatcher);

class tstWizardStriker : public Instance {
    ZK_KIND_BODY(tstWizardStriker)
};
ZK_KIND_ROOT(tstWizardStriker);

// Records what the game reports to the platform's services.
class RecordingSeam : public ServiceSeam {
  public:
    std::vector<std::pair<Progress, int>> reports;
    void achievement_set(Game&, Progress kind, int value) override {
        reports.push_back({kind, value});
    }
    void vibration_start(Game&, Rumble) override {}
    void sign_in(Game&) override {}
    void initialize_console(Game&) override {}
    bool reported(Progress kind) const {
        for (const auto& r : reports)
            if (r.first == kind) return true;
        return false;
    }
};

class WizardTest : public ::testing::Test {
  protected:
    WizardTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}
    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({frame(), std::string(name)});
        });
        saved_seam = game.services;
        game.services = &seam;
    }
    void TearDown() override {
        audio_set_play_hook({});
        game.services = saved_seam;
    }

    // The arena by name, without its hero (the aim point stays where the
    // test puts it).
    void enter_arena(const std::string& room) {
        RoomDef d = test::game_room(game, room);
        ASSERT_FALSE(d.entities.empty()) << "no room " << room;
        std::vector<PlacedEntity> kept;
        for (const PlacedEntity& e : d.entities)
            if (e.kind != "objPlayer") kept.push_back(e);
        PlacedEntity watcher;
        watcher.kind = "tstWizardWatcher";
        kept.push_back(watcher);
        d.entities = kept;
        game.global.reset_to_boot_defaults(game.world.rng);
        sounds.clear();
        seam.reports.clear();
        game.world.start_room_def(d);
        start = game.world.frame_number();
        aim();
        ASSERT_NE(wizard(), nullptr) << room << " has no Wizard";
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
    WizardBoss* wizard() {
        objEnP* e = game.world.first<objEnP>();
        return e ? dynamic_cast<WizardBoss*>(e) : nullptr;
    }
    tstWizardWatcher& watch() { return *game.world.first<tstWizardWatcher>(); }
    std::vector<Seen> shots_at(int f) {
        std::vector<Seen> out;
        for (const Seen& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    // The frames he fired on: shots from his globe or his ring round it
    // (not the pieces a splitting shot bursts into at a wall).
    std::vector<int> volley_frames(int from, int to) {
        std::vector<int> out;
        const double sx = wizard()->xstart, sy = wizard()->ystart;
        for (const Seen& s : watch().shots) {
            if (std::hypot(s.x - sx, s.y - sy) > WizardBoss::kRingRadius + 1e-6) continue;
            if (s.frame >= from && s.frame <= to && (out.empty() || out.back() != s.frame))
                out.push_back(s.frame);
        }
        return out;
    }
    std::vector<int> sound_frames(const std::string& name) {
        std::vector<int> out;
        for (const auto& s : sounds)
            if (s.second == name) out.push_back(s.first);
        return out;
    }
    int lit_plain() {
        int n = 0;
        game.world.with<objCore>([&](objCore& c) {
            if (c.kind == kind_of<objCore>() && c.lit()) ++n;
        });
        return n;
    }
    void strike_all() {
        std::vector<objCore*> cores;
        game.world.with<objCore>([&](objCore& c) {
            if (c.lit() && c.kind == kind_of<objCore>()) cores.push_back(&c);
        });
        for (objCore* c : cores)
            c->strike(*game.world.create<tstWizardStriker>(0, 0));
    }
    // Strikes the plain cores until he has fallen; the strikes it took.
    int defeat() {
        int strikes = 0;
        for (int guard = 0; guard < 50 && !wizard()->fallen; ++guard) {
            std::vector<objCore*> cores;
            game.world.with<objCore>([&](objCore& c) {
                if (c.lit() && c.kind == kind_of<objCore>()) cores.push_back(&c);
            });
            for (objCore* c : cores) {
                if (wizard()->fallen) break;
                c->strike(*game.world.create<tstWizardStriker>(0, 0));
                ++strikes;
            }
            if (wizard()->fallen) break;
            run_to(frame() + 61);  // the cores come back
        }
        EXPECT_TRUE(wizard()->fallen);
        return strikes;
    }

    HeadlessPlatform platform;
    Game game;
    RecordingSeam seam;
    ServiceSeam* saved_seam = nullptr;
    uint64_t start = 0;
    std::vector<std::pair<int, std::string>> sounds;
};

const char* const kArenas[] = {"rm13FBoss", "rm13FBossA"};

// [SECTION] The entrance

TEST_F(WizardTest, CoresStayDarkForAHundredFramesAndTheFirstAttackComesAt204) {
    for (const char* room : kArenas) {
        SCOPED_TRACE(room);
        enter_arena(room);
        EXPECT_EQ(wizard()->opacity(), 0);
        run_to(1);
        EXPECT_EQ(lit_plain(), 0) << "every plain core is switched off at once";
        run_to(99);
        EXPECT_EQ(lit_plain(), 0);
        EXPECT_TRUE(sound_frames("sndSwitchReturn").empty());
        run_to(100);
        EXPECT_EQ(lit_plain(), 3);
        EXPECT_EQ(sound_frames("sndSwitchReturn"), std::vector<int>{100});
        EXPECT_EQ(sound_frames("sndLastBossAppear"), std::vector<int>{20}) << "once, on frame 20";
        run_to(143);
        EXPECT_LT(wizard()->opacity(), 1);
        run_to(144);
        EXPECT_EQ(wizard()->opacity(), 1) << "125 steps of the fade, from frame 20";
        run_to(203);
        EXPECT_TRUE(watch().shots.empty()) << "nothing fired before the first attack";
        run_to(204);
        EXPECT_EQ(shots_at(204).size(), size_t(WizardBoss::kRingShots));
        EXPECT_EQ(sound_frames("sndDragonBlast"), std::vector<int>{204});
    }
}

// [SECTION] The cycle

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
constexpr const char* kPlainLook = "sprEnMis2";
constexpr const char* kWallLook = "sprEnMis";
constexpr const char* kSplitLook = "sprBossMis3";

struct Volley {
    int frame;
    Group group;
};

// Every volley of one full cycle, and the first of the next.
std::vector<Volley> cycle_table() {
    std::vector<Volley> v;
    // Two passes of the ring (speed 0, placed round S; checked apart) and
    // the curtain: rings at 204 and 504.
    for (int b = 0; b < 8; ++b)
        for (int k = 0; k < 4; ++k)
            v.push_back(
                {804 + 75 * b + 5 * k, {5, kPlain, kPlainLook, false, 18.0 * b + 9.0 * k, 72, 1}});
    for (int s = 0; s < 8; ++s)
        v.push_back({1494 + 60 * s, {1, kWall, kSplitLook, true, 0, 0, 2}});
    return v;
}

TEST_F(WizardTest, FiresTheCycleFromHisStartPointStoryAndChallenge) {
    const std::vector<Volley> table = cycle_table();
    for (const char* room : kArenas) {
        SCOPED_TRACE(room);
        enter_arena(room);
        const double sx = wizard()->xstart, sy = wizard()->ystart;
        run_to(2040);
        std::vector<int> expected = {204, 504};
        for (const Volley& v : table)
            expected.push_back(v.frame);
        expected.push_back(2034);  // the next cycle's ring
        EXPECT_EQ(volley_frames(0, 2040), expected) << "fired on " << join(volley_frames(0, 2040));

        for (int ring : {204, 504, 2034}) {
            const std::vector<Seen> seen = shots_at(ring);
            ASSERT_EQ(seen.size(), size_t(WizardBoss::kRingShots)) << ring;
            for (int i = 0; i < WizardBoss::kRingShots; ++i) {
                const double a = 10.0 * i * kPi / 180.0;
                EXPECT_EQ(seen[size_t(i)].kind, kWall);
                EXPECT_EQ(seen[size_t(i)].look, kWallLook);
                EXPECT_EQ(seen[size_t(i)].speed, 0);
                EXPECT_NEAR(seen[size_t(i)].x, sx + 30 * std::cos(a), 1e-9) << ring << " " << i;
                EXPECT_NEAR(seen[size_t(i)].y, sy - 30 * std::sin(a), 1e-9) << ring << " " << i;
            }
        }
        for (const Volley& v : table) {
            const std::vector<Seen> seen = shots_at(v.frame);
            ASSERT_EQ(seen.size(), size_t(v.group.count)) << v.frame;
            const double base = v.group.aimed ? towards(sx, sy, kHeroX, kHeroY) : 0;
            for (int k = 0; k < v.group.count; ++k) {
                const Seen& s = seen[size_t(k)];
                EXPECT_EQ(s.kind, v.group.kind) << v.frame;
                EXPECT_EQ(s.look, v.group.look) << v.frame;
                EXPECT_NEAR(s.speed, v.group.speed, 1e-9) << v.frame;
                EXPECT_NEAR(s.x, sx, 1e-9) << v.frame;
                EXPECT_NEAR(s.y, sy, 1e-9) << v.frame;
                EXPECT_LT(angle_gap(s.direction, base + v.group.first + v.group.spacing * k), 1e-6)
                    << v.frame << " shot " << k << " at " << s.direction;
            }
        }
        // The curtain twice, 180 frames after each ring; ten lasers each.
        std::vector<int> laser_frames;
        for (const LaserSeen& l : watch().lasers)
            if (laser_frames.empty() || laser_frames.back() != l.frame)
                laser_frames.push_back(l.frame);
        EXPECT_EQ(laser_frames, (std::vector<int>{384, 684}));
        EXPECT_EQ(watch().lasers.size(), 20u);
        EXPECT_EQ(sound_frames("sndWideShot"), (std::vector<int>{264, 564}));
        EXPECT_EQ(sound_frames("sndBoss2FAtk2"), (std::vector<int>{304, 604}));
        EXPECT_EQ(sound_frames("sndEarthquake"), (std::vector<int>{384, 684}));
    }
}

// While it charges the ring rides up and down with him; once burst every
// missile flies straight out along its own spoke at 5 px a frame.
TEST_F(WizardTest, TheChargedRingBobsWithHimAndFliesStraightOnceBurst) {
    enter_arena("rm13FBoss");
    run_to(205);
    WizardBoss& w = *wizard();
    for (int f = 205; f < 264; f += 7) {
        run_to(f);
        const double off = w.y - w.ystart;
        game.world.with<objEnmis>([&](objEnmis& m) {
            EXPECT_NEAR(m.y, m.ystart + off, 1e-9) << "frame " << f;
            EXPECT_EQ(m.speed(), 0) << "frame " << f;
        });
    }
    run_to(264);
    struct Spoke {
        double hsp, vsp;
    };
    std::vector<Spoke> spokes;
    int i = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        EXPECT_NEAR(m.speed(), WizardBoss::kRingBurst, 1e-9);
        EXPECT_LT(angle_gap(m.direction(), 10.0 * i), 1e-6) << "shot " << i;
        spokes.push_back({m.hspeed, m.vspeed});
        ++i;
    });
    EXPECT_EQ(i, WizardBoss::kRingShots);
    run_to(270);
    i = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        ASSERT_LT(size_t(i), spokes.size());
        EXPECT_EQ(m.hspeed, spokes[size_t(i)].hsp);
        EXPECT_EQ(m.vspeed, spokes[size_t(i)].vsp);
        ++i;
    });
}

// The warning of each curtain covers exactly the cells its lasers burn:
// none of the warned cells is spared and no laser leaves the warning. The
// half is drawn at random, and over several seeds both come.
TEST_F(WizardTest, TheWarningCoversExactlyTheLasersThatFollowAndTheHalfAlternates) {
    std::set<int> halves;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        game.world.rng.seed_with(seed);
        enter_arena("rm13FBoss");
        game.world.rng.seed_with(seed);
        for (int pass : {304, 604}) {
            run_to(pass + 1);
            const int half = wizard()->attack_type;
            ASSERT_TRUE(half == 0 || half == 1) << "the warning shows after the choice";
            halves.insert(half);
            run_to(pass + 80);
            ASSERT_EQ(wizard()->attack_type, -1);
            std::set<std::pair<int, int>> warned, burnt;
            for (const BossBase::Area& a :
                 half == 0 ? WizardBoss::kWarnLeft : WizardBoss::kWarnRight)
                for (int cx = int(a.x); cx < int(a.x + a.w); cx += 10)
                    for (int cy = int(a.y); cy < int(a.y + a.h); cy += 10)
                        warned.insert({cx, cy});
            int n = 0;
            for (const LaserSeen& l : watch().lasers) {
                if (l.frame != pass + 80) continue;
                ++n;
                EXPECT_EQ(l.angle, 0) << "pointing down";
                EXPECT_EQ(l.look, "sprEnLaserRed");
                EXPECT_EQ(l.y + l.length, 340) << "every laser reaches the floor";
                for (int cx = int(l.x - 10); cx < int(l.x + 10); cx += 10)
                    for (int cy = int(l.y); cy < int(l.y + l.length); cy += 10)
                        burnt.insert({cx, cy});
            }
            EXPECT_EQ(n, WizardBoss::kCurtainLasers);
            EXPECT_EQ(burnt, warned) << "seed " << seed << " half " << half;
        }
    }
    EXPECT_EQ(halves, (std::set<int>{0, 1}));
}

// [SECTION] Hit points and the fall

TEST_F(WizardTest, ThreeCoresGiveTwelveHitPointsAndTheTwelfthStrikeEndsTheFight) {
    struct Case {
        const char* room;
        const char* kind;
    };
    for (const Case& c : {Case{"rm13FBoss", "objBoss13F"}, Case{"rm13FBossA", "objBoss13FA"}}) {
        SCOPED_TRACE(c.room);
        enter_arena(c.room);
        WizardBoss& w = *wizard();
        EXPECT_EQ(w.kind->name, std::string(c.kind));
        EXPECT_EQ(w.name, "Wizard");
        EXPECT_EQ(w.hp, 12);
        EXPECT_EQ(w.hp_max, 12);
        EXPECT_EQ(w.is_boss, objEnP::kStoryBoss) << "both versions fall as a story boss";
        ASSERT_NE(w.sprite(), nullptr);
        run_to(400);
        EXPECT_EQ(defeat(), 12);
        EXPECT_EQ(w.is_dead, 1);
        EXPECT_EQ(w.hp, 0);
        run_to(frame() + 120);
        EXPECT_EQ(w.beat, 0) << "no blasts";
        EXPECT_EQ(game.world.first<objOrb>(), nullptr) << "no orb";
        EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
        EXPECT_EQ(game.world.count(kind_of<objLaser>()), 0);
        EXPECT_EQ(game.world.count(kind_of<objLastBossFade>()), 1);
        EXPECT_EQ(w.attack_type, -1) << "no warning left showing";
        // Frozen: he no longer hovers nor turns.
        const double y = w.y, xs = w.xscale;
        game.global.player_x = w.x + 100;
        step_game(game);
        EXPECT_EQ(w.y, y);
        EXPECT_EQ(w.xscale, xs);
    }
}

// Fallen at frame F: the first boom at once, then one every 11 frames, 23
// in all; white by F + 200; the ending room from F + 253 on, whoever does
// what meanwhile. A camera sight holds the view on him until then.
TEST_F(WizardTest, TheFallBoomsTwentyThreeTimesAndReachesTheEnding253FramesLater) {
    const int ending = game.room_index("rmEnding");
    ASSERT_GE(ending, 0);
    for (const char* room : kArenas) {
        SCOPED_TRACE(room);
        enter_arena(room);
        const int arena_room = game.world.room();
        run_to(400);
        defeat();
        const int fall = frame();
        std::vector<int> booms;
        for (int f : sound_frames("sndBossboom"))
            if (f >= fall) booms.push_back(f - fall);
        ASSERT_EQ(booms, std::vector<int>{0}) << "the first boom at the fall";
        EXPECT_EQ(sound_frames("sndBottomSpike").size(), 1u);
        run_to(fall + 150);
        const objCameraSight* sight = game.world.first<objCameraSight>();
        ASSERT_NE(sight, nullptr);
        EXPECT_LT(sight->timer[objCameraSight::kLifeTimer], 0) << "the sight stays";
        run_to(fall + 200);
        const objLastBossFade* fade = game.world.first<objLastBossFade>();
        ASSERT_NE(fade, nullptr);
        EXPECT_GE(fade->image_alpha, 1 - 1e-9);
        EXPECT_EQ(fade->depth, objLastBossFade::kDepth);
        run_to(fall + 252);
        EXPECT_EQ(game.world.room(), arena_room);
        EXPECT_TRUE(sound_frames("sndEndingTower").empty());
        run_to(fall + 253);
        EXPECT_EQ(game.world.room(), ending);
        booms.clear();
        for (int f : sound_frames("sndBossboom"))
            if (f >= fall) booms.push_back(f - fall);
        std::vector<int> expected;
        for (int k = 0; k < objLastBossFade::kBooms; ++k)
            expected.push_back(11 * k);
        EXPECT_EQ(booms, expected);
        const std::vector<int> tower = sound_frames("sndEndingTower");
        ASSERT_EQ(tower.size(), 1u);
        EXPECT_EQ(tower[0] - fall, 253) << "the ending's sound as the room changes";
        // The ending room has no content of its own yet: it must still run.
        run_to(fall + 400);
        EXPECT_EQ(game.world.room(), ending);
    }
}

TEST_F(WizardTest, OnlyTheStoryWizardUnlocksTheAchievementTheChallengeOneHidesTheScore) {
    struct Case {
        const char* room;
        bool achievement;
    };
    for (const Case& c : {Case{"rm13FBoss", true}, Case{"rm13FBossA", false}}) {
        SCOPED_TRACE(c.room);
        enter_arena(c.room);
        objUIScoreCounter* counter = game.world.create<objUIScoreCounter>(0, 0);
        ASSERT_NE(counter, nullptr);
        const InstanceId counter_id = counter->id;
        counter->visible = true;  // as in a room of the run with the hero in it
        run_to(400);
        defeat();
        EXPECT_EQ(seam.reported(Progress::FinalBossDefeated), c.achievement);
        if (c.achievement) {
            for (const auto& r : seam.reports)
                if (r.first == Progress::FinalBossDefeated) {
                    EXPECT_EQ(r.second, 1);
                }
        }
        Instance* still = game.world.find(counter_id);
        ASSERT_NE(still, nullptr);
        EXPECT_EQ(still->visible, c.achievement) << "the Challenge Wizard hides the counter";
        still->destroy();
    }
}

}  // namespace
}  // namespace zk
