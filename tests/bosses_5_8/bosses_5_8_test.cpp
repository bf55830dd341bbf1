// The bosses of floors 5 to 8 in their own arenas (assets/rooms): each cycle
// as a table of what is fired in which frame (how many, which kinds, at
// which angles and speeds), story and Challenge; hit points from the cores;
// the Hydra's phases driven by the coloured sets and the entities its
// arenas hide; the orbs; the rings of rm5FStage15.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "enemies/boss.h"
#include "enemies/bosses_5_8.h"
#include "enemies/missiles.h"
#include "enemies/spinner_rooms.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The hero's aim point in every test: fixed, off every axis of every muzzle.
constexpr double kHeroX = 123, kHeroY = 307;

// Angle from the first point to the second in degrees, counterclockwise from the right. Room y
// grows downward, so the y difference is taken as y1 - y2: a target straight above, (0, 0) to (0,
// -10), gives atan2(10, 0) = 90. Negative results from atan2 are lifted by 360, so straight down
// reads 270 and not -90.
double towards(double x1, double y1, double x2, double y2) {
    double d = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
// Folds an angle of either sign into one turn. fmod keeps the sign of its input, so -30 stays -30
// and needs the added 360 to become 330. A value a hair under 360 is snapped to 0, so that
// rounding noise such as 359.9999999 counts as the same direction as 0.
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

// A copy of one missile's values in the frame the watcher first met it. Later changes of speed or
// direction do not reach it, so tests that follow a missile in flight have to look at the world
// instead. The fields from spin_dir on stay 0 for a missile that is no spinner.
struct Seen {
    int frame;
    std::string kind, look;
    double x, y, direction, speed;
    int destroyable, depth;
    double spin_dir = 0, px = 0, py = 0, dispp = 0, dirpp = 0, dislimit = 0, center = 0;
};
struct LaserSeen {
    int frame;
    double x, y, length, angle, vspeed;
};

// Notes every missile and laser the frame's timers made, after every timer.
class tstBoss58Watcher : public Instance {
    ZK_KIND_BODY(tstBoss58Watcher)
  public:
    std::vector<Seen> shots;
    std::vector<LaserSeen> lasers;
    // World frame number at creation; the frames written into the logs are counted from it, as
    // frame() of the fixture counts from the start of the arena.
    uint64_t start = 0;
    // Highest id already dealt with. Anything with an id up to this one is taken as old, which
    // relies on later instances getting higher ids.
    InstanceId last = kNoone;
    // Starting from its own id makes the watcher pass over whatever was placed before it, so only
    // what is made during play gets logged.
    void on_create() override {
        start = world->frame_number();
        last = id;
        timer[11] = 1;
    }
    void on_timer(int n) override {
        if (n != 11) return;
        const int frame = int(world->frame_number() - start);
        InstanceId newest = last;
        // The mark `last` must not move inside the loop: several missiles can appear in one frame,
        // and raising it at the first would hide a later visited one with a lower id. The new
        // maximum is gathered in `newest` instead.
        world->with<objEnmis>([&](objEnmis& m) {
            if (m.id <= last) return;
            newest = std::max(newest, m.id);
            Seen s{frame,     m.kind->name,  m.sprite() ? m.sprite()->name : "",
                   m.x,       m.y,           m.direction(),
                   m.speed(), m.destroyable, m.depth};
            // The base-class reference is cast down only after the kind check, since the spin
            // fields exist on spinners alone.
            if (m.is<objEnmis_spin>()) {
                auto& sp = static_cast<objEnmis_spin&>(m);
                s.spin_dir = sp.dir;
                s.px = sp.px;
                s.py = sp.py;
                s.dispp = sp.dispp;
                s.dirpp = sp.dirpp;
                s.dislimit = sp.dislimit;
                s.center = sp.center;
            }
            shots.push_back(s);
        });
        // Lasers are still measured against the old mark, as both kinds draw on the same ids. Had
        // `last` been raised after the missile loop, a laser made before the frame's newest
        // missile would never be logged.
        world->with<objLaser>([&](objLaser& l) {
            if (l.id <= last) return;
            newest = std::max(newest, l.id);
            lasers.push_back({frame, l.x, l.y, l.length_px(), l.image_angle, l.vspeed});
        });
        last = newest;
        // A timer runs out once, so it is set again for the next frame; without this the watcher
        // would log one frame and stop.
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstBoss58Watcher);

// A bare instance that serves as the striking party in strike_all. The strike is called directly,
// so no collision and no real weapon are involved.
class tstBoss58Striker : public Instance {
    ZK_KIND_BODY(tstBoss58Striker)
};
ZK_KIND_ROOT(tstBoss58Striker);

class Boss58Test : public ::testing::Test {
  protected:
    Boss58Test() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}
    // The hook is set through a free function and captures this fixture, so it must not outlive
    // it: TearDown puts an empty hook in its place before the fixture and its sound list go.
    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({frame(), std::string(name)});
        });
    }
    void TearDown() override { audio_set_play_hook({}); }

    RoomDef arena_def(const std::string& room) { return test::game_room(game, room); }
    // The arena by name, without its hero (the aim point stays where the
    // test puts it).
    void enter_arena(const std::string& room) {
        RoomDef d = arena_def(room);
        std::vector<PlacedEntity> kept;
        for (const PlacedEntity& e : d.entities)
            if (e.kind != "objPlayer") kept.push_back(e);
        // The watcher goes in as the last placed entity, so that its own id, its first mark, lies
        // above those of the arena's entities. Placed earlier, it could log missiles that belong
        // to the room's layout.
        PlacedEntity watcher;
        watcher.kind = "tstBoss58Watcher";
        kept.push_back(watcher);
        d.entities = kept;
        // Globals go back to their defaults before the room starts, so that a test can enter
        // several arenas in turn without one carrying state into the next. The aim is set only
        // afterwards, because the reset would otherwise have the last word on it.
        game.global.reset_to_boot_defaults(game.world.rng);
        game.world.start_room_def(d);
        start = game.world.frame_number();
        aim();
        ASSERT_NE(boss(), nullptr) << room << " has no boss";
    }
    // Writes the aim point where the bosses read it. With the hero taken out of the arena nothing
    // else in these tests moves it, yet run_to repeats this after each step so that the next
    // frame's shots find it in place.
    void aim() {
        game.global.player_x = hero_x;
        game.global.player_y = hero_y;
    }
    int frame() const { return int(game.world.frame_number() - start); }
    // Steps until the given frame has been played, so shots_at(f) can be asked right after
    // run_to(f). A frame already passed does nothing; the world cannot be run back.
    void run_to(int f) {
        while (frame() < f) {
            step_game(game);
            aim();
        }
    }
    objEnP* boss() { return game.world.first<objEnP>(); }
    tstBoss58Watcher& watch() { return *game.world.first<tstBoss58Watcher>(); }
    std::vector<Seen> shots_at(int f) {
        std::vector<Seen> out;
        for (const Seen& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    // Frames in which at least one missile appeared, each once, with both bounds included.
    // Comparing with the last entry is enough to drop repeats because the watcher logs in rising
    // frame order: three spokes at 31 and three at 36 give 31, 36.
    std::vector<int> volley_frames(int from = 0, int to = 1 << 30) {
        std::vector<int> out;
        for (const Seen& s : watch().shots)
            if (s.frame >= from && s.frame <= to && (out.empty() || out.back() != s.frame))
                out.push_back(s.frame);
        return out;
    }
    // One entry for each playing, repeats within a frame included, unlike volley_frames. Tests use
    // this to show that a volley of many shots makes a single sound.
    std::vector<int> sound_frames(const std::string& name) {
        std::vector<int> out;
        for (const auto& s : sounds)
            if (s.second == name) out.push_back(s.first);
        return out;
    }
    // Strikes every lit core of exactly kind K. with<K> also visits derived kinds, hence the kind
    // comparison. The cores are gathered first and struck afterwards, because a strike can change
    // the world at once (the last red core removes the coloured ones) while the walk would still
    // be under way. Visibility is not asked for, so hidden cores are struck too.
    template <class K>
    void strike_all() {
        std::vector<K*> cores;
        game.world.with<K>([&](K& c) {
            if (c.lit() && c.kind == kind_of<K>()) cores.push_back(&c);
        });
        for (K* c : cores)
            c->strike(*game.world.create<tstBoss58Striker>(0, 0));
    }
    // Strikes the plain cores until the boss has fallen.
    void defeat() {
        // One round strikes each lit plain core, then waits for them to light again; a boss with
        // factor 3 needs several rounds. The fall is looked at before the wait, so the caller gets
        // control in the very frame of the fall. The guard ends the loop if the boss never falls,
        // and the assertion then reports it.
        for (int guard = 0; guard < 200 && !boss()->fallen; ++guard) {
            strike_all<objCore>();
            if (boss()->fallen) break;
            run_to(frame() + 61);  // the cores come back
        }
        ASSERT_TRUE(boss()->fallen);
    }

    // The order of these two members matters: the game is built on the platform, and members are
    // constructed in the order they are declared and destroyed in reverse.
    HeadlessPlatform platform;
    Game game;
    uint64_t start = 0;
    // Where enter_arena and run_to put the aim. Set it before enter_arena so that it holds from
    // the first frame. expect_volley measures aimed groups from kHeroX and kHeroY and not from
    // here, so a test that moves the aim may only give it groups with fixed angles.
    double hero_x = kHeroX;
    double hero_y = kHeroY;
    // Sound name and frame in order of playing. enter_arena does not empty the list while frame
    // numbers start over, so a test that needs sounds from one stretch alone has to clear it
    // first.
    std::vector<std::pair<int, std::string>> sounds;
};

// One group of shots: `count` of a kind and look, at angles `first`,
// `first + spacing`, ... measured from the aim (aimed) or from 0, at `speed`.
struct Group {
    int count;
    const char* kind;
    const char* look;
    bool aimed;
    // Degrees and pixels a frame. With a count of 1 the spacing has no effect; at speed 0 the
    // direction goes unchecked.
    double first, spacing, speed;
};
constexpr const char* kPlain = "objEnmis";
constexpr const char* kWall = "objEnmis_nonpass";
constexpr const char* kSpin = "objEnmis_spin";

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
    // The count is asserted before the loop, since the loop indexes `seen` by the number of shots
    // expected. On a mismatch the message lists everything that was fired.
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
            // Aimed groups turn with the line from muzzle to hero. A group of two with first 30
            // and spacing -60 would thus be checked at 30 degrees to either side of the aim.
            const double base = g.aimed ? towards(sx, sy, kHeroX, kHeroY) : 0;
            // A missile that stands still has no meaningful direction, so only moving ones are
            // checked. The sum may leave 0 to 360, as in 270 + 120; angle_gap wraps it.
            if (g.speed > 0) {
                EXPECT_LT(angle_gap(s.direction, base + g.first + g.spacing * k), 1e-6)
                    << "frame " << f << " shot " << i << " at " << s.direction;
            }
        }
    }
}

// [SECTION] Hit points, looks and the fall

class Boss58TableTest : public Boss58Test {};

TEST_F(Boss58TableTest, HitPointsAreThePlainCoresTimesTheFactor) {
    struct Arena {
        const char* room;
        const char* kind;
        const char* label;
        int factor, boss_kind;
    };
    const Arena arenas[] = {
        {"rm5FBoss", "objBoss5F", "Griffon", 2, objEnP::kStoryBoss},
        {"rm5FBossA", "objBoss5FA", "Griffon", 2, objEnP::kChallengeBoss},
        {"rm6FBoss", "objBoss6F", "Cerberus", 3, objEnP::kStoryBoss},
        {"rm6FBossA", "objBoss6FA", "Cerberus", 3, objEnP::kChallengeBoss},
        {"rm7FBoss", "objBoss7F", "Medusa", 3, objEnP::kStoryBoss},
        {"rm7FBossA", "objBoss7FA", "Medusa", 3, objEnP::kChallengeBoss},
        {"rm8FBoss", "objBoss8F", "Hydra", 1, objEnP::kStoryBoss},
        {"rm8FBossA", "objBoss8FA", "Hydra", 1, objEnP::kChallengeBoss},
    };
    for (const Arena& a : arenas) {
        enter_arena(a.room);
        int plain = 0;
        // Coloured or otherwise derived cores are visited as well but add 0, so only plain cores
        // count toward the hit points. With six plain cores and factor 3, for example, hp would
        // have to be 18.
        game.world.with<objCore>([&](objCore& c) { plain += c.kind == kind_of<objCore>(); });
        ASSERT_GT(plain, 0) << a.room;
        objEnP* b = boss();
        EXPECT_EQ(b->kind->name, a.kind) << a.room;
        EXPECT_EQ(b->hp, plain * a.factor) << a.room;
        EXPECT_EQ(b->hp_max, b->hp) << a.room;
        EXPECT_EQ(b->name, a.label) << a.room;
        EXPECT_EQ(b->is_boss, a.boss_kind) << a.room;
        ASSERT_NE(b->sprite(), nullptr) << a.room << " is drawn with no look";
        // The Challenge arenas are left through their door; the story ones
        // by the orb.
        EXPECT_EQ(game.world.count(kind_of<objDoor>()) > 0, a.boss_kind == objEnP::kChallengeBoss)
            << a.room;
    }
}

// The orb takes the colours of the story boss's look; the Cerberus's look
// has no orb of its own and leaves the first.
TEST_F(Boss58TableTest, StoryBossesLeaveTheOrbOfTheirLookChallengeOnesNone) {
    struct Case {
        const char* room;
        int orb;  // -1: none
    };
    for (const Case& c : {Case{"rm5FBoss", 6}, Case{"rm6FBoss", 0}, Case{"rm7FBoss", 8},
                          Case{"rm8FBoss", 10}, Case{"rm5FBossA", -1}, Case{"rm6FBossA", -1},
                          Case{"rm7FBossA", -1}, Case{"rm8FBossA", -1}}) {
        enter_arena(c.room);
        // By frame 100 the story Griffon has fired since 31 and the story Cerberus and Hydra since
        // 90, so the later check that no missile is left has something to clear.
        run_to(100);
        defeat();
        // Lets the whole chain of blasts run out, plus two frames, before looking for the orb: it
        // is not expected in the frame of the fall itself.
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
        // A negative timer is one that is not running. All attack timers must be off, or a fallen
        // boss would go on firing.
        for (int t = 0; t <= objEnP::kLastAttackTimer; ++t)
            EXPECT_LT(boss()->timer[t], 0) << c.room << " timer " << t;
    }
}

// [SECTION] The Griffon

class GriffonTest : public Boss58Test {};

TEST_F(GriffonTest, ThirteenSpokeStepsBuildThreeSpokesRoundTheHub) {
    enter_arena("rm5FBoss");
    run_to(250);
    const double mx = boss()->x + 23, my = boss()->y + 35;
    std::vector<int> steps;
    // The thirteen steps fall on 31, 36 and so on to 91, and each adds one bullet to each of the
    // three spokes.
    for (int k = 0; k < 13; ++k)
        steps.push_back(31 + 5 * k);
    EXPECT_EQ(volley_frames(0, 250), steps);
    for (int k = 0; k < 13; ++k) {
        const std::vector<Seen> s = shots_at(31 + 5 * k);
        ASSERT_EQ(s.size(), 3u) << k;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s[i].kind, kSpin);
            EXPECT_EQ(s[i].look, "sprBossMis2");
            EXPECT_EQ(s[i].depth, -5);
            EXPECT_EQ(s[i].destroyable, 0);
            EXPECT_DOUBLE_EQ(s[i].px, 183);
            EXPECT_DOUBLE_EQ(s[i].py, 190);
            EXPECT_DOUBLE_EQ(s[i].dispp, 15);
            EXPECT_DOUBLE_EQ(s[i].dirpp, 0);
            // The limit shrinks by 15 with each step, from 185 for the first to 5 for the last, so
            // the earliest bullets travel farthest and later ones stop behind them.
            EXPECT_DOUBLE_EQ(s[i].dislimit, 185 - 15 * k) << k;
            // Three spokes a third of a turn apart: 90, 210 and 330.
            EXPECT_DOUBLE_EQ(s[i].spin_dir, 90 + 120 * i);
        }
    }
    EXPECT_EQ(sound_frames("sndBoss2FAtk2"), std::vector<int>{1});
    EXPECT_EQ(sound_frames("sndBoss4FAtk1").size(), 13u);
    // The spokes stand still, thirteen bullets each, 15 px apart from 15 to
    // 195 px out.
    std::set<int> radii;
    game.world.with<objEnmis_spin>([&](objEnmis_spin& s) {
        // Bullets move 15 px at a time and stop once at or past their limit: the one with limit
        // 185 goes from 180 on to 195, the one with limit 5 stops at 15. Distances are rounded to
        // whole pixels so that they can be compared as a set.
        radii.insert(int(std::lround(s.dis)));
        EXPECT_DOUBLE_EQ(s.dirpp, 0);
    });
    std::set<int> want;
    for (int r = 15; r <= 195; r += 15)
        want.insert(r);
    EXPECT_EQ(radii, want);
    // Every bullet of a spoke lies on its line through the hub.
    game.world.with<objEnmis_spin>(
        [&](objEnmis_spin& s) { EXPECT_LT(angle_gap(towards(183, 190, s.x, s.y), s.dir), 1e-6); });
    (void)mx;
    (void)my;
}

TEST_F(GriffonTest, SpokesTurnOneHundredSixtyFramesAfterTheLastStepEachVersionItsWay) {
    struct Case {
        const char* room;
        double turn;
    };
    for (const Case& c : {Case{"rm5FBoss", 0.5}, Case{"rm5FBossA", -0.4}}) {
        enter_arena(c.room);
        // The last step is at 91, and 91 + 160 = 251. Checking 250 as well as 251 pins the start
        // of the turn to a single frame.
        run_to(250);
        game.world.with<objEnmis_spin>([&](objEnmis_spin& s) { EXPECT_EQ(s.dirpp, 0); });
        run_to(251);
        int n = 0;
        game.world.with<objEnmis_spin>([&](objEnmis_spin& s) {
            EXPECT_DOUBLE_EQ(s.dirpp, c.turn) << c.room;
            ++n;
        });
        // Thirteen steps of three bullets. The count also keeps the check above from passing on an
        // empty arena.
        EXPECT_EQ(n, 39) << c.room;
    }
}

TEST_F(GriffonTest, StoryChargesEveryOneHundredEightyFramesAndFiresOneShot) {
    enter_arena("rm5FBoss");
    // The ball is gone when its shot leaves.
    run_to(312);
    int balls = 0;
    // Counted among the living missiles and not in the watcher's log, because the log keeps the
    // ball of frame 251 after it has gone.
    game.world.with<objEnmis>([&](objEnmis& m) { balls += m.has_look("sprBossMis1"); });
    EXPECT_EQ(balls, 0);
    run_to(800);
    const double mx = boss()->x + 23, my = boss()->y + 35;
    // A charge ball at 251, its shot 60 frames later; then every 180.
    for (int c : {251, 431, 611}) {
        const std::vector<Seen> ball = shots_at(c);
        ASSERT_EQ(ball.size(), 1u) << c;
        EXPECT_EQ(ball[0].look, "sprBossMis1");
        EXPECT_EQ(ball[0].speed, 0);
        expect_volley(c + 60, {{1, kPlain, "sprEnMis2", true, 0, 0, 2}}, shots_at(c + 60), mx, my);
    }
    // The range starts at 100 to leave out the spoke steps, which end at 91. The last entry, 791,
    // is a fourth ball whose shot would leave at 851, after the run has ended.
    EXPECT_EQ(volley_frames(100, 800), (std::vector<int>{251, 311, 431, 491, 611, 671, 791}));
}

TEST_F(GriffonTest, ChallengeChargeReleasesThreeShotsFifteenFramesApart) {
    enter_arena("rm5FBossA");
    run_to(700);
    const double mx = boss()->x + 23, my = boss()->y + 35;
    // The ball at 251 leads to shots at 311, 326 and 341; the next ball comes 135 frames after the
    // third shot, at 476. That makes a period of 225 frames against 180 in the story version.
    EXPECT_EQ(volley_frames(100, 700), (std::vector<int>{251, 311, 326, 341, 476, 536, 551, 566}));
    for (int f : {311, 326, 341, 536})
        expect_volley(f, {{1, kPlain, "sprEnMis2", true, 0, 0, 2.5}}, shots_at(f), mx, my);
    EXPECT_EQ(sound_frames("sndChargeShot"), (std::vector<int>{311, 326, 341, 536, 551, 566}));
}

// [SECTION] The Cerberus

class CerberusTest : public Boss58Test {};

TEST_F(CerberusTest, StoryFourSeriesOfARingFiveAimedShotsAndTheBurst) {
    enter_arena("rm6FBoss");
    const double mx = boss()->x + 41, my = boss()->y + 51;
    run_to(1011);
    const Group ring = {8, kPlain, "sprEnMis2", false, 0, 45, 0.3};
    const Group shot = {1, kWall, "sprEnMis", true, 0, 0, 3};
    std::vector<int> want;
    for (int s = 0; s < 4; ++s) {
        // Series start at 90, 335, 580 and 825. Each has its ring at r, aimed shots from r + 30 to
        // r + 150, and the burst at r + 185, so the first burst is at 275.
        const int r = 90 + 245 * s;
        want.push_back(r);
        expect_volley(r, {ring}, shots_at(r), mx, my);
        for (int k = 1; k <= 5; ++k) {
            want.push_back(r + 30 * k);
            expect_volley(r + 30 * k, {shot}, shots_at(r + 30 * k), mx, my);
        }
    }
    // The burst frames are missing from this list on purpose: a burst speeds up missiles that are
    // already there and makes none, so only its sound marks it.
    EXPECT_EQ(volley_frames(0, 1011), want);
    EXPECT_EQ(sound_frames("sndBlast"), (std::vector<int>{275, 520, 765, 1010}));
}

// At the burst the ring flies out at 5; the aimed wall-stopped shots keep 3.
TEST_F(CerberusTest, StoryBurstLeavesTheAimedShotsAtTheirSpeed) {
    // Aimed up and over the plinth, where nothing stops the shots.
    hero_x = 210;
    hero_y = 60;
    // The arena is entered after the aim has been moved, so the shots of the first series already
    // go the new way.
    enter_arena("rm6FBoss");
    // One frame before the burst. The last aimed shot left at 240 at 3 px a frame and has gone
    // about 100 px, so it can still be met in flight together with the ring.
    run_to(274);
    int slow = 0;
    game.world.with<objEnmis>([&](objEnmis& m) { slow += m.has_look("sprEnMis2"); });
    ASSERT_EQ(slow, 8);
    run_to(275);
    int ring = 0, aimed = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        if (m.has_look("sprEnMis")) {
            ++aimed;
            EXPECT_NEAR(m.speed(), 3, 1e-9);
        } else {
            ++ring;
            EXPECT_NEAR(m.speed(), 5, 1e-9);
        }
    });
    EXPECT_EQ(ring, 8);
    EXPECT_GT(aimed, 0) << "no aimed shot was still in flight at the burst";
    hero_x = kHeroX;
    hero_y = kHeroY;
}

TEST_F(CerberusTest, StoryBandTenPairsStopThenSplitIntoRisingAndSinkingLines) {
    enter_arena("rm6FBoss");
    auto* b = static_cast<objBoss6F*>(boss());
    const double mx = b->x + 41, my = b->y + 51;
    // The band's middle is 60 + 300 / 2 = 210 across and 200 + 20 / 2 = 210 down. The pairs leave
    // from the muzzle to the left and right, so the warned band and the line they form agree only
    // if the muzzle sits there.
    EXPECT_DOUBLE_EQ(my, 210) << "the band is (60, 200, 300, 20): the jaws must be on its middle";
    EXPECT_DOUBLE_EQ(mx, 210);
    // The warning comes 120 frames after the fourth burst at 1010 and stands for 120 frames, until
    // the first pair at 1250. Testing 1129 and 1130 fixes the frame in which it appears.
    run_to(1129);
    EXPECT_EQ(b->attack_type3, 0);
    run_to(1130);
    EXPECT_EQ(b->attack_type3, 1) << "the band warning shows";
    EXPECT_EQ(sound_frames("sndBoss2FAtk2").back(), 1130);
    run_to(1340);
    const Group pair = {2, kPlain, "sprEnMis2", false, 0, 180, 4};
    std::vector<int> pairs;
    for (int k = 0; k < 10; ++k) {
        pairs.push_back(1250 + 10 * k);
        // The tenth pair is stopped with the rest in the frame it leaves.
        if (k < 9) expect_volley(1250 + 10 * k, {pair}, shots_at(1250 + 10 * k), mx, my);
        ASSERT_EQ(shots_at(1250 + 10 * k).size(), 2u);
        for (const Seen& s : shots_at(1250 + 10 * k))
            EXPECT_EQ(s.destroyable, 0);
    }
    EXPECT_EQ(volley_frames(1011, 1340), pairs);
    EXPECT_NE(b->attack_type3, 1) << "the warning goes with the first pair";
    // After the tenth pair every missile stands still.
    int moving = 0, line = 0;
    // Comparisons are added up as 0 or 1. Together the two sums show that nothing moves and that
    // everything left lies on the muzzle's height.
    game.world.with<objEnmis>([&](objEnmis& m) {
        moving += m.speed() > 0;
        line += std::fabs(m.y - my) < 1e-9;
    });
    EXPECT_EQ(moving, 0);
    const int standing = game.world.count(kind_of<objEnmis>());
    EXPECT_EQ(line, standing);
    EXPECT_GE(standing, 14)
        << "the line is the twenty pair bullets, less those faded past the walls";
    run_to(1400);
    int up = 0, down = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        EXPECT_EQ(m.hspeed, 0);
        // Exact comparison works here because 0.5 has an exact binary form and the speed is set,
        // not built up. Equal sums mean that each sinking missile has a rising one.
        up += m.vspeed == -0.5;
        down += m.vspeed == 0.5;
        if (m.vspeed == 0.5) {
            EXPECT_EQ(m.destroyable, 0);
        }
    });
    EXPECT_GT(up, 0);
    EXPECT_EQ(up, down);
    // Six heavy shots, 60 apart, then the cycle again.
    run_to(1821);
    std::vector<int> heavy;
    for (int k = 0; k < 6; ++k) {
        heavy.push_back(1430 + 60 * k);
        const std::vector<Seen> s = shots_at(1430 + 60 * k);
        ASSERT_EQ(s.size(), 1u);
        // These start one pixel left of the muzzle but are aimed from the muzzle itself.
        // expect_volley takes a single point for both, so position and direction are checked by
        // hand.
        EXPECT_DOUBLE_EQ(s[0].x, mx - 1);
        EXPECT_LT(angle_gap(s[0].direction, towards(mx, my, kHeroX, kHeroY)), 1e-9);
        EXPECT_NEAR(s[0].speed, 2, 1e-9);
    }
    EXPECT_EQ(volley_frames(1401, 1800), heavy);
    // The sixth heavy shot is at 1730 and the new cycle's ring 90 frames later, just as the first
    // ring came 90 frames after the start.
    EXPECT_EQ(volley_frames(1801, 1821), std::vector<int>{1820});
}

TEST_F(CerberusTest, StoryFallHidesTheBandWarning) {
    enter_arena("rm6FBoss");
    auto* b = static_cast<objBoss6F*>(boss());
    run_to(1140);
    ASSERT_EQ(b->attack_type3, 1);
    defeat();
    EXPECT_EQ(b->attack_type3, 0);
}

// The Challenge rings freeze on the odd steps and move on on the even ones,
// each in the direction it had: a stopped missile keeps no direction of its
// own, so the boss must.
TEST_F(CerberusTest, ChallengeRingsFreezeAndMoveOnInTheirOwnDirections) {
    enter_arena("rm6FBossA");
    const double mx = boss()->x + 41, my = boss()->y + 51;
    run_to(90);
    expect_volley(90, {{8, kPlain, "sprEnMis2", false, 0, 45, 2}}, shots_at(90), mx, my);
    // The ids of the first ring are kept so that the same eight missiles can be found again once
    // others are in the arena. They are listed in the order of firing, which the angle check
    // further down relies on.
    std::vector<InstanceId> ring;
    game.world.with<objEnmis>([&](objEnmis& m) { ring.push_back(m.id); });
    run_to(130);
    expect_volley(130, {{1, kWall, "sprEnMis", true, 0, 0, 3}}, shots_at(130), mx, my);
    for (size_t i = 0; i < ring.size(); ++i)
        EXPECT_EQ(game.world.find(ring[i])->speed(), 0);
    run_to(180);
    // The second ring is turned by 10 degrees; the first moves on.
    expect_volley(180, {{8, kPlain, "sprEnMis2", false, 10, 45, 2}}, shots_at(180), mx, my);
    for (size_t i = 0; i < ring.size(); ++i) {
        Instance* m = game.world.find(ring[i]);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->speed(), 2, 1e-9);
        // Missile i was fired at 45 * i degrees, so the fourth, i = 3, must go on at 135. A boss
        // that restarted the ring in one common direction would pass the speed check but fail
        // here.
        EXPECT_LT(angle_gap(m->direction(), 45.0 * double(i)), 1e-6) << i;
    }
    run_to(481);
    // Rings leave at 90, 180, 280 and 380, aimed shots with each freeze at 130, 230, 330 and 430.
    // Each ring is turned 10 degrees further than the one before, so the third, at 280, starts
    // from 20.
    EXPECT_EQ(volley_frames(0, 481), (std::vector<int>{90, 130, 180, 230, 280, 330, 380, 430}));
    expect_volley(280, {{8, kPlain, "sprEnMis2", false, 20, 45, 2}}, shots_at(280), mx, my);
    // The series ends frozen (the seventh step, 430); the burst 100 frames
    // later sends every ring missile out at 5 along its own line.
    run_to(529);
    int frozen = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        if (m.has_look("sprEnMis2")) frozen += m.speed() == 0;
    });
    EXPECT_GT(frozen, 0);
    run_to(530);
    EXPECT_EQ(sound_frames("sndBlast"), std::vector<int>{530});
    // Only the ring's look is examined, since the aimed wall-stopped shots are not part of the
    // burst. The direction is compared with the line from the muzzle to the missile, with up to
    // one degree allowed.
    game.world.with<objEnmis>([&](objEnmis& m) {
        if (!m.has_look("sprEnMis2")) return;
        EXPECT_NEAR(m.speed(), 5, 1e-9);
        // Outward: away from the muzzle.
        const double out = towards(mx, my, m.x, m.y);
        EXPECT_LT(angle_gap(m.direction(), out), 1) << m.id;
    });
}

TEST_F(CerberusTest, ChallengeThreeSeriesThenFiveSplittingShotsThenTheRoomIsCleared) {
    enter_arena("rm6FBossA");
    const double mx = boss()->x + 41, my = boss()->y + 51;
    // Series: a ring at 90, seven steps 50 apart from 130, the burst 50
    // after the eighth run; three series 500 apart.
    run_to(2011);
    EXPECT_EQ(sound_frames("sndBlast"), (std::vector<int>{530, 1030, 1530}));
    std::vector<int> splitting;
    for (int k = 0; k < 5; ++k) {
        splitting.push_back(1650 + 90 * k);
        expect_volley(1650 + 90 * k, {{1, kWall, "sprBossMis3", true, 0, 0, 2}},
                      shots_at(1650 + 90 * k), mx, my);
    }
    std::vector<int> launched;
    // Picked out by look instead of with volley_frames, because missiles that come from the
    // splitting would otherwise show up between the five launches.
    for (const Seen& sh : watch().shots)
        if (sh.look == "sprBossMis3") launched.push_back(sh.frame);
    EXPECT_EQ(launched, splitting);
    // The fifth splitting shot is at 1650 + 4 * 90 = 2010, and the clearing follows at 2160.
    run_to(2160);
    // timer 7, 150 after the fifth: every missile removed; the cycle again 30 on.
    EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
    run_to(2191);
    EXPECT_EQ(volley_frames(2161, 2191), std::vector<int>{2190});
    // The ring of the new cycle starts at 0 degrees again: the turn of 10 per ring does not carry
    // over from the last series.
    expect_volley(2190, {{8, kPlain, "sprEnMis2", false, 0, 45, 2}}, shots_at(2190), mx, my);
}

// [SECTION] The Medusa

class MedusaTest : public Boss58Test {};

TEST_F(MedusaTest, ColumnsAreThreeDifferentCellsOfTheGridAndTheLasersFallOnThem) {
    struct Case {
        const char* room;
        double length;
        int volleys;
    };
    for (const Case& c : {Case{"rm7FBoss", 200, 4}, Case{"rm7FBossA", 280, 3}}) {
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            // Seeded before the arena starts, so that the columns follow from the seed and a
            // failure can be repeated. Several seeds give the checks several draws instead of one
            // lucky choice.
            game.world.rng.seed_with(seed);
            enter_arena(c.room);
            auto* b = static_cast<MedusaBoss*>(boss());
            // The last frame of the warning: the targets are chosen and shown, but the lasers have
            // not fallen yet.
            run_to(149);
            ASSERT_EQ(b->attack_type, 1) << c.room;
            // A set drops equal values, so a size of 3 means that no column was drawn twice. Steps
            // of 20 from 80 to 340 leave 14 columns to draw from.
            std::set<int> cols(b->targ_x.begin(), b->targ_x.end());
            EXPECT_EQ(cols.size(), 3u) << c.room << " seed " << seed;
            for (int tx : b->targ_x) {
                EXPECT_GE(tx, 80);
                EXPECT_LE(tx, 340);
                EXPECT_EQ(tx % 20, 0);
            }
            // Copied before the step, so that the lasers are compared with the columns that were
            // shown, whatever the boss does with its list when it fires.
            const std::vector<int> at = b->targ_x;
            run_to(150);
            EXPECT_EQ(b->attack_type, 0);
            ASSERT_EQ(watch().lasers.size(), 3u) << c.room;
            for (int i = 0; i < 3; ++i) {
                const LaserSeen& l = watch().lasers[size_t(i)];
                EXPECT_EQ(l.frame, 150);
                // A target is the left edge of a 20 px cell and the laser falls down its middle:
                // target 80 puts the laser at x = 90.
                EXPECT_DOUBLE_EQ(l.x, at[size_t(i)] + 10);
                EXPECT_DOUBLE_EQ(l.y, 80);
                EXPECT_DOUBLE_EQ(l.length, c.length);
                EXPECT_DOUBLE_EQ(l.angle, 0);
            }
        }
    }
}

TEST_F(MedusaTest, StoryFourVolleysEachWithThreeAimedShotsThenTheRisingFloor) {
    enter_arena("rm7FBoss");
    auto* b = static_cast<MedusaBoss*>(boss());
    const double mx = b->x + 30, my = b->y;
    // A volley every 210 frames: warning, columns 60 later, three shots 20
    // apart from 60 after that, the next warning 30 after the last run.
    run_to(1300);
    std::vector<int> laser_frames;
    for (const LaserSeen& l : watch().lasers)
        laser_frames.push_back(l.frame);
    // Four volleys of three columns, 210 frames apart, and then a single entry for the floor laser
    // at 1020. It is the last one logged, which is why the floor checks can take it from the end
    // of the list.
    EXPECT_EQ(laser_frames,
              (std::vector<int>{150, 150, 150, 360, 360, 360, 570, 570, 570, 780, 780, 780, 1020}));
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 3; ++k)
            expect_volley(210 + 210 * v + 20 * k, {{1, kPlain, "sprEnMis2", true, 0, 0, 2}},
                          shots_at(210 + 210 * v + 20 * k), mx, my);
    // The floor laser: across from (80, 270), 300 px, rising a quarter
    // pixel a frame; warned 60 frames before.
    const LaserSeen& floor = watch().lasers.back();
    EXPECT_DOUBLE_EQ(floor.x, 80);
    EXPECT_DOUBLE_EQ(floor.y, 270);
    EXPECT_DOUBLE_EQ(floor.length, 300);
    EXPECT_DOUBLE_EQ(floor.angle, 90);
    EXPECT_DOUBLE_EQ(floor.vspeed, -0.25);
    EXPECT_EQ(sound_frames("sndBoss2FAtk2"), (std::vector<int>{90, 300, 510, 720, 960}));
    EXPECT_EQ(sound_frames("sndBoss2FAtk1"), (std::vector<int>{150, 360, 570, 780, 1020}));
    // The spiral: nine volleys 30 apart from 1050.
    std::vector<int> spiral;
    for (int k = 0; k < 9; ++k)
        spiral.push_back(1050 + 30 * k);
    // The last aimed shot of the fourth volley is at 210 + 630 + 40 = 880, so a range from 900
    // holds the spiral alone.
    EXPECT_EQ(volley_frames(900, 1300), spiral);
    // The next series 540 frames after the floor laser.
    run_to(1561);
    // The floor laser fires at 1020, and 1020 + 540 = 1560 is where the warning sound and the
    // column warning must be back.
    EXPECT_EQ(sound_frames("sndBoss2FAtk2").back(), 1560);
    EXPECT_EQ(b->attack_type, 1);
}

// The spiral turns toward the side the hero was on at its first volley.
TEST_F(MedusaTest, SpiralTurnsByThePlusOrMinusStepFromTheHerosSide) {
    struct Case {
        const char* room;
        double hero_x, step;
        int floor_at, volleys, gap;
    };
    // Each version runs with the hero on either side of the muzzle at x = 220: from 100 the
    // volleys turn by a positive step, from 300 by the same step negated.
    for (const Case& c :
         {Case{"rm7FBoss", 100, 10, 1020, 9, 30}, Case{"rm7FBoss", 300, -10, 1020, 9, 30},
          Case{"rm7FBossA", 100, 15, 1410, 7, 40}, Case{"rm7FBossA", 300, -15, 1410, 7, 40}}) {
        hero_x = c.hero_x;
        enter_arena(c.room);
        auto* b = static_cast<MedusaBoss*>(boss());
        const double mx = b->x + 30, my = b->y;
        // Makes sure that 100 and 300 really lie on opposite sides of the muzzle; if the boss
        // stood elsewhere, the expected signs would mean nothing.
        ASSERT_EQ(mx, 220);
        const int first = c.floor_at + 30;
        run_to(first + c.gap * c.volleys + 1);
        for (int k = 0; k < c.volleys; ++k) {
            // Three arms 120 degrees apart turn together. In the story version the ninth volley (k
            // = 8) has d = 80 and fires at 110, 230 and 350; with the hero on the right, d = -80
            // takes the first arm to -50, which counts as 310.
            const double d = c.step * k;
            expect_volley(first + c.gap * k,
                          {{1, kPlain, "sprEnMis2", false, 30 + d, 0, 1.5},
                           {1, kPlain, "sprEnMis2", false, 150 + d, 0, 1.5},
                           {1, kPlain, "sprEnMis2", false, 270 + d, 0, 1.5}},
                          shots_at(first + c.gap * k), mx, my);
        }
        // One full gap after the last volley must stay empty, which proves that the spiral ends
        // after its count. In the story version the last volley is at 1290 and the range is 1291
        // to 1320.
        EXPECT_EQ(volley_frames(first + c.gap * (c.volleys - 1) + 1, first + c.gap * c.volleys),
                  std::vector<int>{})
            << c.room;
    }
    hero_x = kHeroX;
}

TEST_F(MedusaTest, ChallengeRingsOfTwelveThreeVolleysAndEightStillFloorLasers) {
    enter_arena("rm7FBossA");
    auto* b = static_cast<MedusaBoss*>(boss());
    const double mx = b->x + 30, my = b->y;
    run_to(1500);
    // Columns at 150, rings at 210, 290, 370; the next warning 60 after
    // the last run of timer 2 (450).
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k)
            expect_volley(
                210 + 420 * v + 80 * k,
                {{1, kPlain, "sprEnMis2", true, 0, 0, 2}, {11, kWall, "sprEnMis", true, 30, 30, 2}},
                shots_at(210 + 420 * v + 80 * k), mx, my);
    std::vector<LaserSeen> floor;
    std::vector<int> volley;
    // Columns and floor lasers share one log and are told apart by their angle, 0 or 90. Column
    // frames are kept once per volley, though each volley logs three lasers.
    for (const LaserSeen& l : watch().lasers) {
        if (l.angle == 90)
            floor.push_back(l);
        else if (volley.empty() || volley.back() != l.frame)
            volley.push_back(l.frame);
    }
    EXPECT_EQ(volley, (std::vector<int>{150, 570, 990}));
    ASSERT_EQ(floor.size(), 8u);
    // Two groups of four, 20 px apart within a group, with 140 px between 150 and 290 left free.
    // They stand still, unlike the rising laser of the story version.
    const double ys[] = {90, 110, 130, 150, 290, 310, 330, 350};
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(floor[size_t(i)].x, 80);
        EXPECT_DOUBLE_EQ(floor[size_t(i)].y, ys[i]);
        EXPECT_DOUBLE_EQ(floor[size_t(i)].length, 300);
        EXPECT_DOUBLE_EQ(floor[size_t(i)].vspeed, 0);
        EXPECT_EQ(floor[size_t(i)].frame, 1410);
    }
    EXPECT_EQ(sound_frames("sndBoss2FAtk2"), (std::vector<int>{90, 510, 930, 1350}));
}

TEST_F(MedusaTest, StoryFallHidesItsWarnings) {
    enter_arena("rm7FBoss");
    auto* b = static_cast<MedusaBoss*>(boss());
    run_to(100);
    ASSERT_EQ(b->attack_type, 1);
    defeat();
    EXPECT_EQ(b->attack_type, 0);
}

// [SECTION] The Hydra

class HydraTest : public Boss58Test {};

TEST_F(HydraTest, TheArenasHideTheEntitiesTheHydraUses) {
    struct Case {
        const char* room;
        int hidden, plain;
    };
    for (const Case& c : {Case{"rm8FBoss", 18, 6}, Case{"rm8FBossA", 24, 8}}) {
        // The hidden entities are counted in the room's definition, before play, because the
        // running arena shows more of them as the fight goes on.
        const RoomDef d = arena_def(c.room);
        int hidden = 0;
        for (const PlacedEntity& e : d.entities)
            for (const auto& [k, v] : e.settings)
                if (k == "visible" && v == "0") ++hidden;
        EXPECT_EQ(hidden, c.hidden) << c.room;
        enter_arena(c.room);
        int shown_plain = 0, plain = 0, shown_colour = 0;
        game.world.with<objCore>([&](objCore& k) {
            ++plain;
            shown_plain += k.visible;
        });
        // Yellow cores are left out of the count, since they may show from the start; blue and red
        // ones must not.
        game.world.with<objColorCoreP>(
            [&](objColorCoreP& k) { shown_colour += k.visible && !k.is<objYellowCore>(); });
        EXPECT_EQ(plain, c.plain) << c.room;
        EXPECT_EQ(shown_plain, 0) << c.room << ": a plain core shows before the red set";
        EXPECT_EQ(shown_colour, 0)
            << c.room << ": a blue or red core shows before its block breaks";
        EXPECT_EQ(boss()->hp, c.plain) << c.room;
    }
}

TEST_F(HydraTest, StoryPhasesFollowTheSets) {
    enter_arena("rm8FBoss");
    auto* b = static_cast<HydraBoss*>(boss());
    const double mx = b->x + 40, my = b->y + 22;
    run_to(211);
    // Phase 1: pairs every 60, at 0/180 then 90/270.
    expect_volley(90, {{2, kPlain, "sprEnMis2", false, 0, 180, 2}}, shots_at(90), mx, my);
    expect_volley(150, {{2, kPlain, "sprEnMis2", false, 90, 180, 2}}, shots_at(150), mx, my);
    expect_volley(210, {{2, kPlain, "sprEnMis2", false, 0, 180, 2}}, shots_at(210), mx, my);
    // The yellow set: every missile goes with a puff, phase 2 60 later.
    strike_all<objYellowCore>();
    EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
    EXPECT_LT(b->timer[0], 0);
    // From here on each phase is timed from the frame its set was completed, not from the start of
    // the arena, so later numbers hold wherever the strike falls.
    const int yellow = frame();
    run_to(yellow + 61);
    expect_volley(
        yellow + 60,
        {{1, kPlain, "sprEnMis2", true, 30, 0, 1}, {1, kPlain, "sprEnMis2", true, -30, 0, 1}},
        shots_at(yellow + 60), mx, my);
    run_to(yellow + 181);
    // Both bounds are inclusive, so this also shows that nothing is fired at 120 after the strike,
    // where the Challenge version has a single straight shot.
    EXPECT_EQ(volley_frames(yellow, yellow + 181), (std::vector<int>{yellow + 60, yellow + 180}));
    // The blue set: the lock-on 60 later, the orb 90 after, its burst 90
    // after that into four growing spinners, the next lock-on 60 later.
    game.world.with<objBlueCore>([](objBlueCore& c) { EXPECT_TRUE(c.visible); });
    strike_all<objBlueCore>();
    const int blue = frame();
    run_to(blue + 60);
    EXPECT_EQ(b->lockon, 1);
    // The locked direction must be the line to the hero at the moment of the lock-on.
    EXPECT_NEAR(b->dir2, towards(mx, my, kHeroX, kHeroY), 1e-9);
    run_to(blue + 150);
    EXPECT_EQ(b->lockon, 0);
    const std::vector<Seen> orb = shots_at(blue + 150);
    ASSERT_EQ(orb.size(), 1u);
    EXPECT_EQ(orb[0].look, "sprBossMis1");
    EXPECT_EQ(orb[0].destroyable, 0);
    EXPECT_NEAR(orb[0].speed, 3.9, 1e-9);
    run_to(blue + 240);
    const std::vector<Seen> burst = shots_at(blue + 240);
    ASSERT_EQ(burst.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(burst[size_t(k)].kind, kSpin);
        EXPECT_DOUBLE_EQ(burst[size_t(k)].spin_dir, 90.0 * k);
        EXPECT_DOUBLE_EQ(burst[size_t(k)].dispp, 2);
        EXPECT_DOUBLE_EQ(burst[size_t(k)].dirpp, 1);
        EXPECT_DOUBLE_EQ(burst[size_t(k)].dislimit, 999);
        EXPECT_DOUBLE_EQ(burst[size_t(k)].center, 0);
    }
    run_to(blue + 300);
    EXPECT_EQ(b->lockon, 1);
    // The red set: coloured cores gone, the plain ones out of the floor,
    // climbing; rings of eight every 90.
    game.world.with<objRedCore>([](objRedCore& c) { EXPECT_TRUE(c.visible); });
    // Heights before the rise, in visiting order. The later loop reads them back by index, so both
    // walks must meet the cores in the same order and no plain core may come or go in between.
    std::vector<double> buried;
    game.world.with<objCore>([&](objCore& c) { buried.push_back(c.y); });
    strike_all<objRedCore>();
    const int red = frame();
    EXPECT_EQ(b->lockon, 0);
    EXPECT_EQ(game.world.count(kind_of<objColorCoreP>()), 0);
    EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
    size_t i = 0;
    game.world.with<objCore>([&](objCore& c) {
        EXPECT_TRUE(c.visible);
        EXPECT_DOUBLE_EQ(c.y, buried[i++] - 40);
        EXPECT_DOUBLE_EQ(c.vspeed, -2);
    });
    // The timers left from the earlier phases must be off, or their shots would mix with the
    // rings.
    for (int t : {2, 3, 4})
        EXPECT_LT(b->timer[t], 0);
    // The rings start from the last aim of phase 2, then run 0, 5, ... 40.
    const double last_aim = b->dir;
    EXPECT_NEAR(last_aim, towards(mx, my, kHeroX, kHeroY), 1e-9);
    run_to(red + 241);
    // The first ring takes over the direction that phase 2 left behind and is therefore checked at
    // the last aim, not at 0. The second starts the count at 0 and the third is at 5.
    expect_volley(red + 60, {{8, kPlain, "sprEnMis2", false, last_aim, 45, 1}}, shots_at(red + 60),
                  mx, my);
    expect_volley(red + 150, {{8, kPlain, "sprEnMis2", false, 0, 45, 1}}, shots_at(red + 150), mx,
                  my);
    expect_volley(red + 240, {{8, kPlain, "sprEnMis2", false, 5, 45, 1}}, shots_at(red + 240), mx,
                  my);
    // Each plain core once fells it.
    strike_all<objCore>();
    // The story Hydra has as many hit points as plain cores, six, so a single round is enough once
    // all of them are lit.
    EXPECT_TRUE(b->fallen);
}

TEST_F(HydraTest, TheBlueSetDuringPhaseOneRunsPhaseThreeBesideIt) {
    enter_arena("rm8FBoss");
    auto* b = static_cast<HydraBoss*>(boss());
    run_to(100);
    // Open the yellow blocks' cores by hand: the blue cores can be struck
    // while hidden.
    strike_all<objBlueCore>();
    const int blue = frame();
    run_to(blue + 61);
    EXPECT_EQ(b->lockon, 1);
    // Timer 0 still running and timer 1 off show that the blue set neither ended phase 1 nor began
    // phase 2: the phases hang on their own sets, not on the order in which the sets fall.
    EXPECT_GT(b->timer[0], 0) << "phase 1 goes on";
    EXPECT_LT(b->timer[1], 0);
}

TEST_F(HydraTest, ChallengeDifferences) {
    enter_arena("rm8FBossA");
    auto* b = static_cast<HydraBoss*>(boss());
    const double mx = b->x + 40, my = b->y + 22;
    // Runs past the fifth pair at 290. Since a pair is two opposite shots, the fourth turn of 45
    // gives the same line as the first, and k % 4 brings the angle back to 0.
    run_to(291);
    // Pairs every 50, turning by 45.
    for (int k = 0; k < 5; ++k)
        expect_volley(90 + 50 * k, {{2, kPlain, "sprEnMis2", false, 45.0 * (k % 4), 180, 2}},
                      shots_at(90 + 50 * k), mx, my);
    strike_all<objYellowCore>();
    const int yellow = frame();
    run_to(yellow + 181);
    expect_volley(
        yellow + 60,
        {{1, kPlain, "sprEnMis2", true, 30, 0, 1}, {1, kPlain, "sprEnMis2", true, -30, 0, 1}},
        shots_at(yellow + 60), mx, my);
    expect_volley(yellow + 120, {{1, kPlain, "sprEnMis2", true, 0, 0, 1}}, shots_at(yellow + 120),
                  mx, my);
    expect_volley(
        yellow + 180,
        {{1, kPlain, "sprEnMis2", true, 30, 0, 1}, {1, kPlain, "sprEnMis2", true, -30, 0, 1}},
        shots_at(yellow + 180), mx, my);
    strike_all<objBlueCore>();
    const int blue = frame();
    // Lock-on at 60, the orb 60 later, its burst 80 after, the next lock-on 30 on.
    run_to(blue + 60);
    EXPECT_EQ(b->lockon, 1);
    run_to(blue + 120);
    EXPECT_EQ(shots_at(blue + 120).size(), 1u);
    run_to(blue + 200);
    EXPECT_EQ(shots_at(blue + 200).size(), 4u);
    run_to(blue + 230);
    EXPECT_EQ(b->lockon, 1);
    strike_all<objRedCore>();
    const int red = frame();
    // Read after the red set has been struck and before any ring leaves, since the ring steps
    // change this direction.
    const double last_aim = b->dir;
    // The pairs and phase 2 volleys may have logged the same sound. Emptied here, the list shows
    // that the ring of eight makes just one.
    sounds.clear();
    run_to(red + 60);
    expect_volley(red + 60, {{8, kPlain, "sprEnMis2", false, last_aim, 45, 1}}, shots_at(red + 60),
                  mx, my);
    EXPECT_EQ(sound_frames("sndShot"), std::vector<int>{red + 60});
}

// [SECTION] rm5FStage15's rings

class SpinnerRoomTest : public Boss58Test {};

TEST_F(SpinnerRoomTest, Stage15HangsTwoRingsOnItsFifthEntity) {
    RoomDef d;
    d.name = "rm5FStage15";
    d.width = 400;
    d.height = 400;
    // Four fillers push the next entity to index 4, the fifth place. The rings are hung by place
    // in the list and not by kind, so the number of fillers must match kStage15Centre.
    for (int i = 0; i < 4; ++i)
        d.entities.push_back({"objCore", double(20 + 20 * i), 20, {}, 0});
    d.entities.push_back({"objEn0", 180, 180, {}, 0});
    game.global.reset_to_boot_defaults(game.world.rng);
    game.world.start_room_def(d);
    Instance* centre = game.world.placed_entity(kStage15Centre);
    ASSERT_NE(centre, nullptr);
    std::vector<objEnmis_spin*> spin;
    // The pointers are used again after the steps below, so the eight spinners have to stay alive
    // through all 90 frames.
    game.world.with<objEnmis_spin>([&](objEnmis_spin& s) { spin.push_back(&s); });
    ASSERT_EQ(spin.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        objEnmis_spin& s = *spin[i];
        EXPECT_EQ(s.p, centre->id);
        EXPECT_DOUBLE_EQ(s.xstart, 204);
        EXPECT_DOUBLE_EQ(s.ystart, 204);
        EXPECT_DOUBLE_EQ(s.center, 20);
        EXPECT_DOUBLE_EQ(s.dispp, 2);
        EXPECT_DOUBLE_EQ(s.dir, 90.0 * double(i % 4));
        // The first four form the outer ring, limit 120, the last four the inner one, limit 80,
        // and the two turn in opposite directions. Within a ring the four sit 90 degrees apart.
        EXPECT_DOUBLE_EQ(s.dirpp, i < 4 ? 0.5 : -0.5);
        EXPECT_DOUBLE_EQ(s.dislimit, i < 4 ? 120 : 80);
        EXPECT_EQ(s.destroyable, 0);
        EXPECT_TRUE(s.has_look("sprEnMis2"));
        EXPECT_EQ(s.depth, -10);
    }
    // At 2 px a frame the outer ring needs about 60 frames to reach 120 and the inner about 40 to
    // reach 80, so 90 frames leave both fully open.
    for (int f = 0; f < 90; ++f)
        step_game(game);
    // The rings have opened out round (x + 20, y + 20) and turn against
    // each other.
    for (size_t i = 0; i < 8; ++i) {
        // The centre is the entity at (180, 180) plus 20 each way, so (200, 200), and not the
        // spinners' own start point of 204.
        const double r = std::hypot(spin[i]->x - 200, spin[i]->y - 200);
        EXPECT_NEAR(r, i < 4 ? 120 : 80, 1e-6) << i;
    }
    // These two both began at direction 0, one in each ring, so they can only differ if the rings
    // turn differently.
    EXPECT_NE(spin[0]->dir, spin[4]->dir);
}

// The room itself: its fifth entity is the keeper the rings turn round.
TEST_F(SpinnerRoomTest, Stage15sOwnLayoutPutsTheRingsOnItsKeeper) {
    RoomDef d = arena_def("rm5FStage15");
    // Asserted before the list is indexed, as a shorter layout would make the next line read past
    // its end.
    ASSERT_GT(d.entities.size(), size_t(kStage15Centre));
    EXPECT_EQ(d.entities[size_t(kStage15Centre)].kind, "objEn0");
    game.global.reset_to_boot_defaults(game.world.rng);
    game.world.start_room_def(d);
    Instance* keeper = game.world.placed_entity(kStage15Centre);
    ASSERT_NE(keeper, nullptr);
    int rings = 0;
    // Counts only spinners tied to the keeper's id, so rings hung on any other entity would not
    // satisfy the test.
    game.world.with<objEnmis_spin>([&](objEnmis_spin& s) { rings += s.p == keeper->id; });
    EXPECT_EQ(rings, 8);
}

// Any other room keeps its placed things bare.
TEST_F(SpinnerRoomTest, OtherRoomsGetNoRings) {
    RoomDef d;
    d.name = "rm5FStage14";
    d.width = 400;
    d.height = 400;
    // Five entities, so the fifth place is filled here too. With only the room's name to tell it
    // apart, an empty result shows that the rings depend on the name.
    for (int i = 0; i < 5; ++i)
        d.entities.push_back({"objEn0", double(20 + 40 * i), 100, {}, 0});
    game.world.start_room_def(d);
    EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0);
}

}  // namespace
}  // namespace zk
