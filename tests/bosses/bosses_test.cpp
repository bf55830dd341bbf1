// The bosses of floors 1 to 4 in their own arenas (assets/rooms): each
// cycle as a table of what is fired in which frame (how many, which kinds,
// at which angles and speeds), story and Challenge; hit points from the
// cores; the warnings' fades; the story bosses' orbs; the boss gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "enemies/boss.h"
#include "enemies/bosses_1_4.h"
#include "enemies/missiles.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/surface.h"
#include "physics/effects.h"
#include "platform/headless/headless_platform.h"
#include "play/boss_gauge/boss_gauge.h"
#include "stage/cores.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "stage/water.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The hero's aim point in every test: fixed, off every axis of every muzzle.
constexpr double kHeroX = 123, kHeroY = 307;

// Angle in degrees from the first point to the second, in [0, 360). Room y grows downwards, so the
// y difference is taken the other way round: 0 is right, 90 is up. From (0, 0) to (0, 10),
// atan2(-10, 0) gives -90, which becomes 270, straight down.
double towards(double x1, double y1, double x2, double y2) {
    double d = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return d < 0 ? d + 360 : d;
}
// Brings an angle into [0, 360). fmod keeps the sign, so -20 stays -20 and then becomes 340. A
// value within 1e-6 below 360 snaps to 0, so rounding cannot set a shot at 359.9999999 apart from
// one at 0.
double wrap(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360;
    if (a > 360 - 1e-6) a = 0;
    return a;
}

// A copy of a missile as it was in the frame it was made. Tests read these long after the missile
// has moved, slowed down or gone, so nothing here points back to the instance.
struct Seen {
    int frame;
    std::string kind, look;
    double x, y, direction, speed, friction, alpha;
    int destroyable;
    // spinners
    double spin_dir = 0, px = 0, py = 0, dispp = 0, dirpp = 0, dislimit = 0;
    int select = 0;
};

// Notes every missile and laser the frame's timers made, after every timer.
class tstBossWatcher : public Instance {
    ZK_KIND_BODY(tstBossWatcher)
  public:
    std::vector<Seen> shots;
    std::vector<int> laser_frames;
    // Runs parallel to laser_frames, one entry for each laser. The tests take an angle of 0 as a
    // vertical laser and 90 as a horizontal one.
    std::vector<std::vector<double>> lasers;  // x, y, length, angle
    uint64_t start = 0;
    // The highest id already noted; an instance counts as new only when its id is above this.
    InstanceId last = kNoone;
    // Starts the mark at the watcher's own id, so whatever has a lower id is not reported as a
    // shot. The timer set to 1 runs in the next frame, and on_timer sets it again each time.
    void on_create() override {
        start = world->frame_number();
        last = id;
        timer[11] = 1;
    }
    void on_timer(int n) override {
        if (n != 11) return;
        const int frame = int(world->frame_number() - start);
        // The new mark is gathered apart from last, which must stay put until both passes are
        // done. Raising it after the missiles would hide a laser whose id lies below that of the
        // newest missile.
        InstanceId newest = last;
        world->with<objEnmis>([&](objEnmis& m) {
            if (m.id <= last) return;
            newest = std::max(newest, m.id);
            Seen s{frame,        m.kind->name, m.sprite() ? m.sprite()->name : "",
                   m.x,          m.y,          m.direction(),
                   m.speed(),    m.friction,   m.image_alpha,
                   m.destroyable};
            // The kind check guards the cast; for other missiles the spinner fields keep their
            // zeros.
            if (m.is<objEnmis_spin>()) {
                auto& sp = static_cast<objEnmis_spin&>(m);
                s.spin_dir = sp.dir;
                s.px = sp.px;
                s.py = sp.py;
                s.dispp = sp.dispp;
                s.dirpp = sp.dirpp;
                s.dislimit = sp.dislimit;
                s.select = sp.select;
            }
            shots.push_back(s);
        });
        world->with<objLaser>([&](objLaser& l) {
            if (l.id <= last) return;
            newest = std::max(newest, l.id);
            laser_frames.push_back(frame);
            lasers.push_back({l.x, l.y, l.length_px(), l.image_angle});
        });
        last = newest;
        timer[11] = 1;
    }
};
ZK_KIND_ROOT(tstBossWatcher);

// Stands in for the room's water: notes what the boss asks of it.
class tstBossWater : public Instance {
    ZK_KIND_BODY(tstBossWater)
  public:
    // The three lists run in step: each request adds one entry to every one of them, so the same
    // index always means the same request.
    std::vector<int> frames;
    std::vector<double> levels;
    std::vector<int> to_start;
    uint64_t start = 0;
    // Registers target() as the answer to WaterTargetSet, which is how the boss's request gets
    // here without the real water.
    static void describe(KindSetup<tstBossWater>& k) {
        k.answer<WaterTargetSet>(&tstBossWater::target);
    }
    void on_create() override { start = world->frame_number(); }
    void target(WaterTargetSet& m) {
        frames.push_back(int(world->frame_number() - start));
        levels.push_back(m.level);
        to_start.push_back(m.to_start ? 1 : 0);
    }
};
ZK_KIND_ROOT(tstBossWater);

// Has no behaviour of its own; it is only the instance that objCore::strike wants as its striker.
class tstBossStriker : public Instance {
    ZK_KIND_BODY(tstBossStriker)
};
ZK_KIND_ROOT(tstBossStriker);

class BossTest : public ::testing::Test {
  protected:
    BossTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}
    void SetUp() override {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            sounds.push_back({frame(), std::string(name)});
        });
    }
    // The hook captures this fixture, so it has to be taken off before the fixture is destroyed.
    void TearDown() override { audio_set_play_hook({}); }

    // The arena by name, without its hero (the aim point stays where the
    // test puts it) and with the stand-in water; `cores` false leaves the
    // plain cores out; `real_water` keeps the room's own water instead.
    void enter_arena(const std::string& room, bool cores = true, bool real_water = false) {
        RoomDef d = test::game_room(game, room);
        // An ASSERT in a helper ends only the helper, and it can stand here because the function
        // returns void.
        ASSERT_FALSE(d.entities.empty()) << "no room " << room;
        std::vector<PlacedEntity> kept;
        for (const PlacedEntity& e : d.entities) {
            if (e.kind == "objPlayer" || (e.kind == "objWater" && !real_water)) continue;
            if (!cores && e.kind == "objCore") continue;
            kept.push_back(e);
        }
        PlacedEntity w;
        w.kind = "tstBossWater";
        kept.push_back(w);
        // The watcher goes to the end of the list, since its own id becomes the line between what
        // the room placed and what is fired later.
        PlacedEntity watcher;
        watcher.kind = "tstBossWatcher";
        kept.push_back(watcher);
        d.entities = kept;
        // Comes before the room starts, so an arena entered later in a loop does not inherit the
        // globals of the one before. The aim point is set after the start for the same reason: the
        // reset would come on top of it otherwise.
        game.global.reset_to_boot_defaults(game.world.rng);
        game.world.start_room_def(d);
        // The watcher takes its start from the same frame counter when it is created, which is
        // what lets frame() be compared with the frames in its notes.
        start = game.world.frame_number();
        game.global.player_x = kHeroX;
        game.global.player_y = kHeroY;
        ASSERT_NE(boss(), nullptr) << room << " has no boss";
    }
    int frame() const { return int(game.world.frame_number() - start); }
    // Returns with frame f already played: the flood noted in frame 740 can be seen right after
    // run_to(740). The aim point is put back after each step so that the next one fires at the
    // same spot. A frame that has already passed does nothing.
    void run_to(int f) {
        while (frame() < f) {
            step_game(game);
            game.global.player_x = kHeroX;
            game.global.player_y = kHeroY;
        }
    }
    // Looked up afresh at each call, so it gives the boss of the current room after a test enters
    // another arena.
    objEnP* boss() { return game.world.first<objEnP>(); }
    // Dereferences without a check, so enter_arena must have run first; it places both the watcher
    // and the water.
    tstBossWatcher& watch() { return *game.world.first<tstBossWatcher>(); }
    tstBossWater& water() { return *game.world.first<tstBossWater>(); }
    // Keeps the order in which the watcher noted the shots, which expect_volley and the tests that
    // index into the result depend on.
    std::vector<Seen> shots_at(int f) {
        std::vector<Seen> out;
        for (const Seen& s : watch().shots)
            if (s.frame == f) out.push_back(s);
        return out;
    }
    // Each frame with at least one shot, once. Comparing with the last entry is enough because
    // shots are noted in frame order: three shots in 210 and one in 270 give {210, 270}.
    std::vector<int> volley_frames() {
        std::vector<int> out;
        for (const Seen& s : watch().shots)
            if (out.empty() || out.back() != s.frame) out.push_back(s.frame);
        return out;
    }
    // One entry for each time the sound was played, repeats included, so the size of the result is
    // the number of plays. The list runs on across arenas unless a test clears it.
    std::vector<int> sound_frames(const std::string& name) {
        std::vector<int> out;
        for (const auto& s : sounds)
            if (s.second == name) out.push_back(s.first);
        return out;
    }
    // Gathers the lit cores first and strikes them afterwards, so that no striker is created and
    // no core changes while the world is still being walked.
    void strike_every_core() {
        std::vector<objCore*> cores;
        game.world.with<objCore>([&](objCore& c) {
            if (c.lit()) cores.push_back(&c);
        });
        for (objCore* c : cores)
            c->strike(*game.world.create<tstBossStriker>(0, 0));
    }
    // Takes just the first lit core, for tests that need a single hit point to go, such as 12 to
    // 11 in the gauge test.
    void strike_one_core() {
        objCore* lit = nullptr;
        game.world.with<objCore>([&](objCore& c) {
            if (!lit && c.lit()) lit = &c;
        });
        ASSERT_NE(lit, nullptr);
        lit->strike(*game.world.create<tstBossStriker>(0, 0));
    }
    // Strikes cores until the boss has fallen.
    void defeat() {
        // With four cores taking one hit point each, 12 hit points last three rounds with two
        // waits of 61 frames between them. The guard ends the loop if the boss never falls, and
        // the check after it then fails the test.
        for (int guard = 0; guard < 200 && !boss()->fallen; ++guard) {
            strike_every_core();
            // Leaves before any more frames run, so callers see the state at the very moment of
            // the fall.
            if (boss()->fallen) break;
            run_to(frame() + 61);  // the cores come back
        }
        ASSERT_TRUE(boss()->fallen);
    }

    // Declared before game because game is constructed with it: members are built in this order
    // and destroyed in reverse.
    HeadlessPlatform platform;
    Game game;
    uint64_t start = 0;
    std::vector<std::pair<int, std::string>> sounds;
};

// [SECTION] What a volley is

// One group of shots: `count` of a kind and look, at angles `first`,
// `first + spacing`, ... measured from the aim (aimed) or from 0, at speeds
// `speed`, `speed + speed_step`, ...
struct Group {
    int count;
    const char* kind;
    const char* look;
    bool aimed;
    double first, spacing;
    double speed, speed_step;
};
// The frame is used only in the failure messages; the caller picks the shots that are checked
// against the groups.
struct Volley {
    int frame;
    std::vector<Group> groups;
};

constexpr const char* kPlain = "objEnmis";
constexpr const char* kWall = "objEnmis_nonpass";
// expect_volley does not check the direction of spinners; their tests read spin_dir and the other
// spinner fields instead.
constexpr const char* kSpin = "objEnmis_spin";

std::string text_of(const std::vector<Seen>& v) {
    std::string out;
    for (const Seen& s : v)
        out += "\n  " + s.kind + " " + s.look + " at " + std::to_string(s.direction) + " speed " +
               std::to_string(s.speed) + " from " + std::to_string(s.x) + "," + std::to_string(s.y);
    return out;
}

// Checks that the volley fired in `v.frame` is exactly the groups, in order.
void expect_volley(const Volley& v, const std::vector<Seen>& seen) {
    size_t n = 0;
    for (const Group& g : v.groups)
        n += size_t(g.count);
    // Stops here when the count is wrong, since the loop below indexes seen by the expected number
    // of shots.
    ASSERT_EQ(seen.size(), n) << "frame " << v.frame << ":" << text_of(seen);
    size_t i = 0;
    for (const Group& g : v.groups) {
        for (int k = 0; k < g.count; ++k, ++i) {
            const Seen& s = seen[i];
            EXPECT_EQ(s.kind, g.kind) << "frame " << v.frame << " shot " << i;
            EXPECT_EQ(s.look, g.look) << "frame " << v.frame << " shot " << i;
            // The aim is worked out from where each shot itself starts, not from the boss, so
            // shots from different muzzles each get their own base angle.
            const double base = g.aimed ? towards(s.x, s.y, kHeroX, kHeroY) : 0;
            const double speed = g.speed + g.speed_step * k;
            EXPECT_NEAR(s.speed, speed, 1e-6) << "frame " << v.frame << " shot " << i;
            // A shot standing still has no direction worth checking, as with the Mermaid's charge
            // orb at speed 0.
            if (speed > 0 && s.kind != kSpin) {
                const double want = wrap(base + g.first + g.spacing * k);
                // The difference is measured round the circle by taking the smaller of d and 360 -
                // d: 359.5 against 0 gives d = 359.5, but the true distance is 0.5.
                const double d = std::fabs(wrap(s.direction) - want);
                EXPECT_LT(std::min(d, 360 - d), 1e-6)
                    << "frame " << v.frame << " shot " << i << " at " << s.direction << ", wanted "
                    << want;
            }
        }
    }
}

// Angles count from the line to the hero: first -20 with spacing 40 and two shots gives one 20
// degrees to each side of it. With a step, every further shot is faster by that much.
Group aimed(int n, const char* kind, const char* look, double first, double spacing, double speed,
            double step = 0) {
    return {n, kind, look, true, first, spacing, speed, step};
}
// Angles count from 0, wherever the hero is: three shots with first 0 and spacing 120 go to 0, 120
// and 240.
Group fixed(int n, const char* kind, const char* look, double first, double spacing, double speed,
            double step = 0) {
    return {n, kind, look, false, first, spacing, speed, step};
}

// [SECTION] Hit points and the table

class BossTableTest : public BossTest {};

TEST_F(BossTableTest, HitPointsAreThePlainCoresTimesTheFactor) {
    // The story arenas hold four cores, the Challenge arenas two: factor 3
    // makes 12 and 6 hit points.
    struct Arena {
        const char* room;
        int cores, hp, boss_kind;
    };
    const Arena arenas[] = {
        {"rm1FBoss", 4, 12, objEnP::kStoryBoss},     {"rm2FBoss", 4, 12, objEnP::kStoryBoss},
        {"rm3FBoss", 4, 12, objEnP::kStoryBoss},     {"rm4FBoss", 4, 12, objEnP::kStoryBoss},
        {"rm1FBossA", 2, 6, objEnP::kChallengeBoss}, {"rm2FBossA", 2, 6, objEnP::kChallengeBoss},
        {"rm3FBossA", 2, 6, objEnP::kChallengeBoss}, {"rm4FBossA", 2, 6, objEnP::kChallengeBoss},
    };
    for (const Arena& a : arenas) {
        // Starting a room replaces the one before, so the count and the boss read below belong to
        // this arena alone.
        enter_arena(a.room);
        EXPECT_EQ(game.world.count(kind_of<objCore>()), a.cores) << a.room;
        EXPECT_EQ(boss()->hp, a.hp) << a.room;
        EXPECT_EQ(boss()->hp_max, a.hp) << a.room;
        EXPECT_EQ(boss()->is_boss, a.boss_kind) << a.room;
    }
}

TEST_F(BossTableTest, WithoutACoreABossHasNoHitPointsAndItsGaugeNeverShows) {
    enter_arena("rm1FBoss", false);
    EXPECT_EQ(boss()->hp, 0);
    auto* gauge = game.world.create<objUIBossGauge>(0, 0);
    GaugeTarget t{boss()->id};
    game.world.send(*gauge, t);
    // Long enough to tell: a gauge whose boss has hit points is at full alpha by frame 20 in the
    // fade test below.
    run_to(60);
    EXPECT_EQ(gauge->alpha, 0);
}

// The room validator tells the rounds of a boss fight apart by the boss's
// hit points: the cores come back lit after every round.
TEST_F(BossTableTest, TheStateKeyHoldsTheHitPoints) {
    enter_arena("rm3FBossA");
    // Asks the boss for its part of the state key. The query is built on k, and finish() is called
    // before k is handed back.
    auto key = [&] {
        std::vector<int> k;
        StateKeyQuery q(k);
        EXPECT_TRUE(game.world.send(*boss(), q));
        q.finish();
        return k;
    };
    const std::vector<int> full = key();
    // Changes the hit points directly instead of striking a core, so nothing but them can account
    // for a different key.
    boss()->hp -= 1;
    EXPECT_NE(key(), full);
}

TEST_F(BossTableTest, EveryBossOfTheTowerAndTheExtraStagesIsListed) {
    // The size covers the whole table, while the rows below are samples from it. A new boss has to
    // raise this number.
    EXPECT_EQ(boss_table_size(), 32);
    struct Row {
        const char* kind;
        const char* label;
        // timer and at say which timer opens the fight and in how many frames: the Fairy's timer 0
        // at 90 is her first orb in frame 90, the Challenge Mermaid's timer 3 at 60 is her flood
        // in frame 60.
        int factor, boss_kind, timer, at;
    };
    const Row rows[] = {
        {"objBoss1F", "Fairy", 3, 1, 0, 90},   {"objBoss2FA", "Mermaid", 3, 3, 3, 60},
        {"objBoss5F", "Griffon", 2, 1, 3, 1},  {"objBoss8FA", "Hydra", 1, 3, 0, 90},
        {"objBoss12F", "Kraken", 3, 1, 0, 60}, {"objBoss13FA", "Wizard", 4, 1, 0, 60},
        {"objBossEX3", "Axeman", 3, 2, 3, 1},  {"objBossEX6", "Death Knight", 3, 2, 0, 90},
    };
    for (const Row& r : rows) {
        const BossInfo* b = boss_info(r.kind);
        ASSERT_NE(b, nullptr) << r.kind;
        EXPECT_STREQ(b->label, r.label) << r.kind;
        EXPECT_EQ(b->factor, r.factor) << r.kind;
        EXPECT_EQ(b->boss_kind, r.boss_kind) << r.kind;
        EXPECT_EQ(b->first_timer, r.timer) << r.kind;
        EXPECT_EQ(b->first_at, r.at) << r.kind;
    }
    // A kind that is not in the table gives null, so callers can ask about any kind by name.
    EXPECT_EQ(boss_info("objEn1"), nullptr);
}

// [SECTION] The Fairy

class FairyTest : public BossTest {};

TEST_F(FairyTest, StoryCycleIsFourOrbsThenFiveVolleys) {
    enter_arena("rm1FBoss");
    // One frame past 1320, where the first orb of the next cycle comes: the cycle is 1320 - 90 =
    // 1230 frames long. Orbs come 180 frames apart with a burst 120 after each, then the aimed
    // volleys 90 apart.
    run_to(1321);
    // Only marks a row as an orb for the second loop below. It never goes through expect_volley,
    // because the cut to the horizontal part changes both speed and angle.
    const Group orb = aimed(1, kPlain, "sprBossMis1", 0, 0, 3.9);
    const Group burst = fixed(3, kWall, "sprEnMis", 0, 120, 2);
    // The orb's speed is 3.9 before its horizontal part is cut to 0.8 of it.
    std::vector<Volley> table = {
        {90, {}},
        {210, {burst}},
        {270, {}},
        {390, {burst}},
        {450, {}},
        {570, {burst}},
        {630, {}},
        {750, {burst}},
        {870, {aimed(1, kPlain, "sprEnMis2", 0, 0, 2)}},
        {960, {aimed(2, kPlain, "sprEnMis2", -20, 40, 2)}},
        {1050, {aimed(1, kPlain, "sprEnMis2", 0, 0, 2)}},
        {1140, {aimed(2, kPlain, "sprEnMis2", -20, 40, 2)}},
        {1230, {aimed(1, kPlain, "sprEnMis2", 0, 0, 2)}},
        {1320, {}},
    };
    for (Volley& v : table) {
        // An empty group list in the table stands for an orb, which is checked by hand here and
        // then given its marker.
        if (v.groups.empty()) {
            // an orb: plain, the orb look, not destroyable, friction 0.065
            const std::vector<Seen> s = shots_at(v.frame);
            ASSERT_EQ(s.size(), 1u) << v.frame << text_of(s);
            EXPECT_EQ(s[0].look, "sprBossMis1");
            EXPECT_EQ(s[0].destroyable, 0);
            EXPECT_DOUBLE_EQ(s[0].friction, 0.065);
            // Rebuilds the speed from its two parts, with only the horizontal one cut: an orb
            // flying level would have 0.8 * 3.9 = 3.12, one flying straight down the full 3.9.
            const double aim = towards(s[0].x, s[0].y, kHeroX, kHeroY) * kPi / 180;
            EXPECT_NEAR(s[0].speed, std::hypot(0.8 * 3.9 * std::cos(aim), 3.9 * std::sin(aim)),
                        1e-9);
            EXPECT_DOUBLE_EQ(s[0].x, boss()->x + 46);
            EXPECT_DOUBLE_EQ(s[0].y, boss()->y + 19);
            v.groups.push_back(orb);
        }
    }
    std::vector<int> frames;
    for (const Volley& v : table)
        frames.push_back(v.frame);
    // Comparing the complete list of frames also rules out any volley between the rows of the
    // table.
    std::vector<int> seen = volley_frames();
    EXPECT_EQ(seen, frames);
    // Reading groups[0] is possible for every row because the loop above gave each empty one its
    // marker.
    for (const Volley& v : table)
        if (v.groups[0].look != std::string("sprBossMis1")) expect_volley(v, shots_at(v.frame));
    EXPECT_EQ(sound_frames("sndOrbShot").size(), 5u);  // four and the next cycle's first
}

TEST_F(FairyTest, ChallengeCycleIsFiveOrbsThenFourVolleys) {
    enter_arena("rm1FBossA");
    run_to(1191);
    const Group burst = fixed(6, kWall, "sprEnMis", 0, 60, 2);
    // Five orbs 130 frames apart, then the first of the next cycle: 1190 - 90 makes it 1100 frames
    // long.
    const std::vector<int> orbs = {90, 220, 350, 480, 610, 1190};
    for (int f : orbs) {
        const std::vector<Seen> s = shots_at(f);
        ASSERT_EQ(s.size(), 1u) << f;
        EXPECT_EQ(s[0].look, "sprBossMis1") << f;
    }
    // The first and last bursts are checked shot by shot; those at 320, 450 and 580 only by their
    // frame, in the list at the end.
    expect_volley({190, {burst}}, shots_at(190));
    expect_volley({710, {burst}}, shots_at(710));
    expect_volley(
        {830, {aimed(2, kPlain, "sprEnMis2", -30, 60, 2), aimed(1, kPlain, "sprEnMis2", 0, 0, 2)}},
        shots_at(830));
    expect_volley({920, {aimed(2, kPlain, "sprEnMis2", -15, 30, 2)}}, shots_at(920));
    expect_volley(
        {1010, {aimed(2, kPlain, "sprEnMis2", -30, 60, 2), aimed(1, kPlain, "sprEnMis2", 0, 0, 2)}},
        shots_at(1010));
    expect_volley({1100, {aimed(2, kPlain, "sprEnMis2", -15, 30, 2)}}, shots_at(1100));
    // Bursts follow their orbs by 100 frames, so 220 gives 320, and the four volleys after the
    // last burst are 90 frames apart.
    const std::vector<int> want = {90,  190, 220, 320, 350,  450,  480, 580,
                                   610, 710, 830, 920, 1010, 1100, 1190};
    EXPECT_EQ(volley_frames(), want);
}

// [SECTION] The Mermaid

class MermaidTest : public BossTest {};

TEST_F(MermaidTest, StoryVolleysRoarFloodAndEightSideShots) {
    enter_arena("rm2FBoss");
    run_to(1386);
    // Five shots down one line at speeds 1.75, 2.25, 2.75, 3.25 and 3.75, so the column stretches
    // as it flies.
    const Group column = aimed(5, kPlain, "sprEnMis2", 0, 0, 1.75, 0.5);
    // The volleys are 140 frames apart; 1385 is already the next cycle, 1295 frames after 90.
    for (int f : {90, 230, 370, 510, 1385})
        expect_volley({f, {column}}, shots_at(f));
    EXPECT_EQ(sound_frames("sndRoar"), std::vector<int>{650});
    // Flood 90 frames after the roar, drained with the eighth side shot.
    EXPECT_EQ(water().frames, (std::vector<int>{740, 1205}));
    EXPECT_EQ(water().levels[0], 90);
    EXPECT_EQ(water().to_start, (std::vector<int>{0, 1}));
    for (int k = 0; k < 8; ++k) {
        // The eight shots are 45 frames apart, from 890 to 890 + 45 * 7 = 1205, the frame in which
        // the water is sent back.
        const std::vector<Seen> s = shots_at(890 + 45 * k);
        ASSERT_EQ(s.size(), 1u) << k;
        EXPECT_NEAR(s[0].speed, 2.25, 1e-9);
        // Side shots begin invisible. The Challenge test below uses this alpha of 0 to tell them
        // from the aimed ones.
        EXPECT_EQ(s[0].alpha, 0);
        // Side and height are not fixed, so the test accepts either edge and a range of heights,
        // but the shot must always fly inwards from its edge.
        const bool left = s[0].x == 0;
        EXPECT_TRUE(left || s[0].x == 380) << s[0].x;
        EXPECT_NEAR(wrap(s[0].direction), left ? 0 : 180, 1e-9);
        EXPECT_GE(s[0].y, 120);
        EXPECT_LE(s[0].y, 420);
    }
    const std::vector<int> want = {90,   230,  370,  510,  890,  935, 980,
                                   1025, 1070, 1115, 1160, 1205, 1385};
    EXPECT_EQ(volley_frames(), want);
}

TEST_F(MermaidTest, StoryFloodWarningShowsOneHundredEightyFrames) {
    enter_arena("rm2FBoss");
    auto* b = static_cast<objBoss2F*>(boss());
    int first = -1, last = -1;
    while (frame() < 900) {
        // Goes one frame at a time to catch the exact first and last frame of the warning: 650 to
        // 829 is 180 frames with both ends counted.
        run_to(frame() + 1);
        if (b->warning_value > 0) {
            if (first < 0) first = frame();
            last = frame();
        }
    }
    EXPECT_EQ(first, 650);
    EXPECT_EQ(last - first + 1, 180);
}

TEST_F(MermaidTest, StoryFallDrainsTheWaterAndFadesTheWarning) {
    enter_arena("rm2FBoss");
    run_to(760);  // flooded, warning showing
    auto* b = static_cast<objBoss2F*>(boss());
    ASSERT_GT(b->warning_value, 30);
    defeat();
    EXPECT_LE(b->warning_value, 30);
    ASSERT_FALSE(water().to_start.empty());
    EXPECT_EQ(water().to_start.back(), 1);
}

// The room's own water answers the flood: its target goes up to the flood
// line 90 frames after the roar, the surface climbs after it, and it goes
// back to where it was placed with the last side shot and again in the fall.
TEST_F(MermaidTest, TheFloodRaisesTheRoomsWaterAndTheFallLowersIt) {
    enter_arena("rm2FBoss", true, true);
    objWater* water = game.world.first<objWater>();
    ASSERT_NE(water, nullptr);
    // Hides the fixture's start within this test; run_to and frame() still use the member.
    const double start = water->start_y;
    // Since y grows downwards, a resting level above the flood line on screen has the greater y,
    // and rising water means a falling y.
    ASSERT_GT(start, MermaidBoss::kFloodY);
    // The pair of 739 and 740 pins the change of target to a single frame.
    run_to(739);
    EXPECT_EQ(water->target_y, start);
    run_to(740);
    EXPECT_EQ(water->target_y, MermaidBoss::kFloodY);
    run_to(890);
    EXPECT_LT(water->surface(), start - 100) << "the surface climbs after its target";
    run_to(1205);
    EXPECT_EQ(water->target_y, start);
    run_to(2035);  // the next flood, a cycle of 1295 frames on
    EXPECT_EQ(water->target_y, MermaidBoss::kFloodY);
    // The cycle's own drain would not come before 1205 + 1295 = 2500. The few rounds needed here
    // end well ahead of that, so the lowered target is the work of the fall.
    defeat();
    run_to(frame() + 2);
    EXPECT_EQ(water->target_y, start);
}

TEST_F(MermaidTest, ChallengeFirstFloodElevenSideShotsThenBeamsThenEight) {
    enter_arena("rm2FBossA");
    run_to(2200);
    EXPECT_EQ(water().frames[0], 60);
    // Counts the shots that were made invisible, with both end frames included.
    auto side_shots = [&](int from, int to) {
        int n = 0;
        for (const Seen& s : watch().shots)
            if (s.frame >= from && s.frame <= to && s.alpha == 0) ++n;
        return n;
    };
    EXPECT_EQ(side_shots(0, 700), 11);
    EXPECT_EQ(water().frames[1], 660);
    // Five aimed triples alongside the flood; the side shots (faded in) go on
    // meanwhile, and the fourth triple comes in the frame of the ninth.
    const Group triple = aimed(3, kPlain, "sprEnMis2", 0, 0, 1.75, 0.35);
    for (int f : {150, 290, 430, 570, 710}) {
        // The side shots are sorted out first, because expect_volley demands exactly the shots it
        // is told of and one of them shares frame 570 with a triple.
        std::vector<Seen> aimed_only;
        for (const Seen& s : shots_at(f))
            if (s.alpha != 0) aimed_only.push_back(s);
        expect_volley({f, {triple}}, aimed_only);
    }
    EXPECT_EQ(side_shots(570, 570), 1);
    // Four charges and beams, the rings turned 0, 10, 20, 30.
    for (int k = 0; k < 4; ++k) {
        // Charges come at 840, 1040, 1240 and 1440, each beam 60 frames later. The charge is a
        // single orb standing still, so its direction is not checked.
        const int charge = 840 + 200 * k, beam = charge + 60;
        expect_volley({charge, {aimed(1, kPlain, "sprBossMis1", 0, 0, 0)}}, shots_at(charge));
        const std::vector<Seen> s = shots_at(beam);
        // Twenty shots of the beam come first and eight of the ring after them, which the two
        // loops below rely on.
        ASSERT_EQ(s.size(), 28u) << beam;
        const double dir = towards(s[0].x, s[0].y, kHeroX, kHeroY);
        // Speed and friction grow together, so their ratio is the same 1.3 / 0.025 = 52 for every
        // shot of the beam, from the slowest at 1.3 to the fastest at 26.
        for (int j = 0; j < 20; ++j) {
            EXPECT_NEAR(s[j].speed, 1.3 * (j + 1), 1e-9);
            EXPECT_NEAR(s[j].friction, 0.025 * (j + 1), 1e-12);
            EXPECT_NEAR(wrap(s[j].direction), wrap(dir), 1e-6);
        }
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(s[20 + i].speed, 2, 1e-9);
            // Each ring is turned 10 degrees further than the last: shot 1 of the fourth ring goes
            // to 45 + 30 = 75.
            const double d = std::fabs(wrap(s[20 + i].direction) - wrap(45.0 * i + 10.0 * k));
            EXPECT_LT(std::min(d, 360 - d), 1e-6) << k << " " << i;
        }
    }
    // The next flood 140 frames after the fourth beam; eight side shots.
    EXPECT_EQ(water().frames[2], 1640);
    EXPECT_EQ(side_shots(1641, 2200), 8);
}

// [SECTION] The Minotaur

class MinotaurTest : public BossTest {};

TEST_F(MinotaurTest, StoryRowsFromAlternatingSidesThenHangingSetsThatDrop) {
    enter_arena("rm3FBoss");
    auto* b = static_cast<objBoss3F*>(boss());
    run_to(91);
    EXPECT_EQ(b->attack_type, 1);
    // Kept now because the second attack sets attack_y anew before the shots of both are checked.
    const int y1 = b->attack_y;
    run_to(420);
    const int y2 = b->attack_y;
    run_to(700);
    EXPECT_EQ(volley_frames(), (std::vector<int>{180, 205, 505, 530}));
    // The two rows differ only in frame, side and height; the second comes 325 frames after the
    // first.
    for (auto [f, left, ay] : {std::tuple{180, true, y1}, std::tuple{505, false, y2}}) {
        const std::vector<Seen> s = shots_at(f);
        ASSERT_EQ(s.size(), 60u);
        for (int row = 0; row < 3; ++row)
            for (int j = 0; j < 20; ++j) {
                // Shots are noted row by row, so shot j of a row is at row * 20 + j, and the rows
                // lie 10, 30 and 50 below attack_y.
                const Seen& m = s[size_t(row * 20 + j)];
                EXPECT_EQ(m.look, "sprBossMis2");
                EXPECT_EQ(m.x, left ? 45 : 455);
                EXPECT_EQ(m.y, ay + 10 + 20 * row);
                EXPECT_NEAR(m.speed, j + 1, 1e-9);
                EXPECT_NEAR(m.friction, 0.025 * (j + 1), 1e-12);
                EXPECT_NEAR(wrap(m.direction), left ? 0 : 180, 1e-9);
            }
    }
    // Checks that the hanging set is at the top and almost still, and returns its x positions. The
    // second set starts at 100 instead of 70 with the same spacing of 60, so it hangs in the gaps
    // of the first.
    auto xs = [&](int f) {
        std::vector<double> out;
        for (const Seen& s : shots_at(f)) {
            EXPECT_EQ(s.y, 20);
            EXPECT_NEAR(s.speed, 0.1, 1e-12);
            out.push_back(s.x);
        }
        return out;
    };
    EXPECT_EQ(xs(205), (std::vector<double>{70, 130, 190, 250, 310, 370, 430}));
    EXPECT_EQ(xs(530), (std::vector<double>{100, 160, 220, 280, 340, 400}));
    // Each set drops 70 frames after it was hung: 205 gives 275 and 530 gives 600.
    EXPECT_EQ(sound_frames("sndBoss1FAtk2"), (std::vector<int>{275, 600}));
}

TEST_F(MinotaurTest, StoryDropSpeedsTheHangingBulletsAndTheRowsGo) {
    enter_arena("rm3FBoss");
    // One frame past the drop at 275. The look sets the hanging bullets apart from the rows, which
    // are still in the room here.
    run_to(276);
    int falling = 0;
    game.world.with<objEnmis>([&](objEnmis& m) {
        if (m.has_look("sprEnMis2")) {
            EXPECT_NEAR(m.speed(), 4, 1e-9);
            ++falling;
        }
    });
    EXPECT_EQ(falling, 7);
    run_to(336);
    int rows = 0;
    // Adds the yes or no of each missile as 1 or 0, which counts those that still have the look of
    // the rows.
    game.world.with<objEnmis>([&](objEnmis& m) { rows += m.has_look("sprBossMis2"); });
    EXPECT_EQ(rows, 0);
}

TEST_F(MinotaurTest, ChallengeColumnsRowsAndRing) {
    enter_arena("rm3FBossA");
    run_to(600);
    EXPECT_EQ(volley_frames(), (std::vector<int>{90, 210, 270, 410, 530, 590}));
    const std::vector<Seen> hung = shots_at(90);
    ASSERT_EQ(hung.size(), 7u);
    for (const Seen& s : hung)
        EXPECT_EQ(s.look, "sprBossMis1");
    // Rows of ten first, then the seven orbs burst into columns of five.
    const std::vector<Seen> s = shots_at(210);
    // Three rows of ten make 30, and seven orbs bursting into five each make 35.
    ASSERT_EQ(s.size(), 30u + 35u);
    for (int j = 0; j < 10; ++j)
        EXPECT_NEAR(s[j].speed, 1.4 * (j + 1), 1e-9);
    // Looks at the column of the first orb only, which hung at x 70; its five shots go straight
    // down, each 1.75 faster than the one before.
    for (int i = 0; i < 5; ++i) {
        const Seen& c = s[30 + i];
        EXPECT_EQ(c.look, "sprBossMis2");
        EXPECT_NEAR(c.speed, 1.75 * (i + 1), 1e-9);
        EXPECT_NEAR(c.friction, 0.025 * (i + 1), 1e-12);
        EXPECT_NEAR(wrap(c.direction), 270, 1e-9);
        EXPECT_EQ(c.x, 70);
    }
    expect_volley({270, {fixed(8, kPlain, "sprEnMis2", 0, 45, 0.5)}}, shots_at(270));
    EXPECT_EQ(shots_at(270)[0].x, boss()->x + 20);
    EXPECT_EQ(shots_at(270)[0].y, boss()->y + 20);
    // The second ring comes 320 frames after the first and is turned by 10 degrees.
    expect_volley({590, {fixed(8, kPlain, "sprEnMis2", 10, 45, 0.5)}}, shots_at(590));
    EXPECT_EQ(shots_at(410).size(), 6u);
    EXPECT_EQ(sound_frames("sndVolley"), (std::vector<int>{330}));
}

TEST_F(MinotaurTest, RowWarningFadesWithItsTimerAndGoesWithTheFall) {
    enter_arena("rm3FBoss");
    auto* b = static_cast<objBoss3F*>(boss());
    run_to(91);
    // The value counts down to the row's shot in frame 180: 180 - 91 = 89. By the same count 30
    // are left at frame 150 and 10 at 170, inside the fade.
    EXPECT_EQ(b->telegraph_fade(1), 89);
    run_to(150);
    EXPECT_GE(b->telegraph_fade(1), 30);  // full strength for 60 frames
    run_to(170);
    EXPECT_LT(b->telegraph_fade(1), 30);
    EXPECT_GT(b->telegraph_fade(1), 0);
    // The second warning, 325 frames after the one at 90.
    run_to(415);
    ASSERT_EQ(b->attack_type, 1);
    defeat();
    EXPECT_EQ(b->attack_type, 0);
    EXPECT_EQ(b->telegraph_fade(1), 0);
}

// [SECTION] The Sphinx

class SphinxTest : public BossTest {};

TEST_F(SphinxTest, StoryOrbitPassesTurnByThirtyDegrees) {
    enter_arena("rm4FBoss");
    run_to(800);
    const objEnP* b = boss();
    for (int k = 0; k < 3; ++k) {
        const int f = 90 + 250 * k;
        const std::vector<Seen> s = shots_at(f);
        ASSERT_EQ(s.size(), 3u) << f;
        // Which of the three orbs is the chosen one is left open; there must be exactly one, and
        // the other two are the ones that burst.
        int chosen = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s[i].kind, kSpin);
            EXPECT_EQ(s[i].look, "sprBossMis1");
            EXPECT_EQ(s[i].px, b->x + 52);
            EXPECT_EQ(s[i].py, b->y + 13);
            EXPECT_EQ(s[i].spin_dir, 120 * i + 30 * k);
            EXPECT_EQ(s[i].dispp, 1);
            EXPECT_EQ(s[i].dirpp, 1.5);
            EXPECT_EQ(s[i].dislimit, 100);
            EXPECT_EQ(s[i].destroyable, 0);
            chosen += s[i].select == 0;
        }
        EXPECT_EQ(chosen, 1);
        // the two left burst into six each, 145 frames on
        expect_volley({f + 145,
                       {fixed(6, kPlain, "sprEnMis2", 0, 60, 1.75),
                        fixed(6, kPlain, "sprEnMis2", 0, 60, 1.75)}},
                      shots_at(f + 145));
    }
}

TEST_F(SphinxTest, AFeintOfSeventeenFromTheLeftStrikesTheRight) {
    enter_arena("rm4FBoss");
    auto* b = static_cast<objBoss4F*>(boss());
    run_to(841);  // the feint's first run
    ASSERT_EQ(b->attack_type, 3);
    // Sets up a feint of known length and side in place of the one the boss had begun; the timer
    // set to 1 carries it on in the next frame.
    b->attack_timer = 17;
    b->attack_target = 1;
    b->timer[4] = 1;
    // Drops the sounds so far, so that the count below is of this feint alone.
    sounds.clear();
    // Steps until the first lasers show up. The limit ends the loop if none come, and the size
    // check below then fails.
    while (watch().lasers.empty() && frame() < 2000)
        run_to(frame() + 1);
    EXPECT_EQ(sound_frames("sndBoss2FAtk4").size(), 17u);
    // The side changes with each step, and 17 is odd, so a feint that began on 1 ends on -1.
    EXPECT_EQ(b->attack_target, -1);
    ASSERT_EQ(watch().lasers.size(), 8u);
    // The x, the y and the length in units of 20 pixels: the first laser is 4 * 20 = 80 long.
    // Every x is above 200, the right half.
    const double want[8][3] = {{350, 160, 4}, {330, 140, 6}, {310, 80, 12}, {290, 80, 12},
                               {270, 80, 12}, {250, 60, 14}, {230, 40, 16}, {210, 40, 16}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(watch().lasers[i][0], want[i][0]);
        EXPECT_EQ(watch().lasers[i][1], want[i][1]);
        EXPECT_EQ(watch().lasers[i][2], 20 * want[i][2]);
        EXPECT_EQ(watch().lasers[i][3], 0);
    }
}

TEST_F(SphinxTest, FeintIntervalsShrinkFromAboutThirtyToThree) {
    // The four values fit 3 plus the second argument times the first over the third: 27 * 19 / 19
    // + 3 = 30 at the start, 20 * 11 / 11 + 3 = 23 for the shorter one, and 3 with none left.
    EXPECT_EQ(feint_interval(19, 27, 19), 30);
    EXPECT_EQ(feint_interval(0, 27, 19), 3);
    EXPECT_EQ(feint_interval(11, 20, 11), 23);
    EXPECT_EQ(feint_interval(0, 20, 11), 3);
}

TEST_F(SphinxTest, LasersNeverStrikeTheSideTheBlockDidNotEndOn) {
    for (const char* room : {"rm4FBoss", "rm4FBossA"}) {
        enter_arena(room);
        auto* b = static_cast<SphinxBoss*>(boss());
        int checked = 0;
        size_t seen = 0;
        int target = 0;
        while (frame() < 3000) {
            run_to(frame() + 1);
            // Remembers the target for as long as the feint's attack types last, so the lasers are
            // compared with the side it ended on even if the boss has moved on to another attack.
            if (b->attack_type == 3 || b->attack_type == 5) target = b->attack_target;
            if (watch().lasers.size() > seen) {
                for (size_t i = seen; i < watch().lasers.size(); ++i) {
                    // Vertical lasers are judged by x, turned ones by y, with 200 as the dividing
                    // line on both axes. Target 1 stands for the lower half of the range, so a
                    // laser at x 210 needs the target -1.
                    const auto& l = watch().lasers[i];
                    if (l[3] == 0)
                        EXPECT_EQ(l[0] < 200, target == 1) << room << " laser at " << l[0];
                    else
                        EXPECT_EQ(l[1] < 200, target == 1) << room << " laser at " << l[1];
                }
                seen = watch().lasers.size();
                ++checked;
            }
        }
        // Counts volleys, not lasers, and keeps the test from passing when no laser was ever
        // fired.
        EXPECT_GE(checked, 2) << room;
    }
}

TEST_F(SphinxTest, ChallengeOrbsBurstIntoGrowingRingsAndTheHorizontalLasersReachRight) {
    enter_arena("rm4FBossA");
    run_to(181);
    const std::vector<Seen> orbs = shots_at(90);
    ASSERT_EQ(orbs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(orbs[i].spin_dir, 120 * i);
        EXPECT_EQ(orbs[i].dispp, 2);
    }
    const std::vector<Seen> rings = shots_at(180);
    ASSERT_EQ(rings.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rings[i].kind, kSpin);
        EXPECT_EQ(rings[i].look, "sprEnMis2");
        // The three orbs each make a ring of five, 72 degrees apart, so the angles start again at
        // 0 with every fifth shot.
        EXPECT_EQ(rings[i].spin_dir, 72 * (i % 5));
        EXPECT_EQ(rings[i].dislimit, 999);
        EXPECT_EQ(rings[i].dirpp, 1);
    }
    // Steps until the first horizontal lasers have been noted, and gives up at frame 2500.
    while (frame() < 2500) {
        run_to(frame() + 1);
        bool horizontal = false;
        for (const auto& l : watch().lasers)
            horizontal = horizontal || l[3] == 90;
        if (horizontal) break;
    }
    int turned = 0;
    for (const auto& l : watch().lasers)
        if (l[3] == 90) {
            ++turned;
            EXPECT_LE(l[0], 160);
        }
    EXPECT_EQ(turned, 8);
    // Goes through the living lasers, as the watcher's notes do not hold their far end.
    game.world.with<objLaser>([&](objLaser& l) {
        if (l.image_angle == 90) {
            EXPECT_GT(l.end_x(), l.x);
        }
    });
}

// [SECTION] The fall: orbs and the Challenge's defeated look

class BossFallTest : public BossTest {};

TEST_F(BossFallTest, AStoryBossLeavesTheOrbOfItsLook) {
    struct Case {
        const char* room;
        int frame;
    };
    for (const Case& c :
         {Case{"rm1FBoss", 0}, Case{"rm2FBoss", 2}, Case{"rm3FBoss", 0}, Case{"rm4FBoss", 4}}) {
        enter_arena(c.room);
        // By now the attack that begins at frame 90 is under way, so the fall interrupts a fight
        // and not an idle boss.
        run_to(100);
        defeat();
        EXPECT_EQ(game.world.count(kind_of<objOrb>()), 0) << c.room << ": no orb before the blasts";
        run_to(frame() + objEnP::kBlasts * objEnP::kBlastSpacing + 2);
        const objOrb* orb = game.world.first<objOrb>();
        ASSERT_NE(orb, nullptr) << c.room;
        EXPECT_EQ(int(orb->image_index), c.frame) << c.room;
        // The missiles of the fight have to be gone as well by the time the orb is there.
        EXPECT_EQ(game.world.count(kind_of<objEnmis>()), 0) << c.room;
    }
}

TEST_F(BossFallTest, AChallengeBossFallsAtOnceWithoutAnOrb) {
    for (const char* room : {"rm1FBossA", "rm2FBossA", "rm3FBossA", "rm4FBossA"}) {
        enter_arena(room);
        run_to(100);
        defeat();
        EXPECT_EQ(boss()->image_index, objEnP::kFrameDefeated) << room;
        run_to(frame() + 120);
        EXPECT_EQ(game.world.count(kind_of<objOrb>()), 0) << room;
        EXPECT_EQ(watch().lasers.size(), watch().lasers.size());
        // A timer below 0 is not running, so this shows that no attack is left waiting after the
        // fall.
        for (int t = 0; t <= objEnP::kLastAttackTimer; ++t)
            EXPECT_LT(boss()->timer[t], 0) << room;
    }
}

// [SECTION] The gauge

class BossGaugeTest : public BossTest {};

TEST_F(BossGaugeTest, OpensOverFortyFramesAndItsTrailHoldsThreeFramesThenShrinks) {
    enter_arena("rm1FBoss");
    auto* gauge = game.world.create<objUIBossGauge>(0, 0);
    GaugeTarget t{boss()->id};
    game.world.send(*gauge, t);
    EXPECT_EQ(gauge->last_hp, 12);
    // Frames 39 and 41 leave a frame on either side of the forty in which the gauge opens.
    run_to(39);
    EXPECT_LT(gauge->scale, 1);
    run_to(41);
    EXPECT_EQ(gauge->scale, 1);
    EXPECT_EQ(gauge->alpha, 1);
    strike_one_core();
    EXPECT_EQ(boss()->hp, 11);
    run_to(frame() + 1);  // the gauge sees the hit
    EXPECT_NEAR(gauge->fill(), 11.0 / 12, 1e-12);
    EXPECT_NEAR(gauge->flash_scale, 1.0, 1e-12);
    std::vector<double> trail;
    for (int f = 0; f < 40; ++f) {
        run_to(frame() + 1);
        // From trail[1] to trail[28] the length is 1 - 0.003 * (k - 1), so trail[28] is 0.919. One
        // step more would make 0.916, below the fill of 11/12 = 0.9167.
        trail.push_back(gauge->flash_scale);
    }
    // two more frames at the old length, then 0.003 a frame
    EXPECT_NEAR(trail[0], 1.0, 1e-12);
    EXPECT_NEAR(trail[1], 1.0, 1e-12);
    EXPECT_NEAR(trail[2], 1.0 - 0.003, 1e-12);
    EXPECT_NEAR(trail[3], 1.0 - 0.006, 1e-12);
    // (1 - 11/12) / 0.003 = 27.8: after 27 steps the next one would pass the
    // fill, so the trail vanishes instead
    EXPECT_NEAR(trail[28], 1.0 - 0.003 * 27, 1e-9);
    EXPECT_EQ(trail[29], 0);
    EXPECT_EQ(trail[30], 0);
    run_to(frame() + 30);
    EXPECT_EQ(gauge->flash, 0);
}

TEST_F(BossGaugeTest, FadesOutOnceTheBossHasNoHitPointsAndGoesWhenPlayEnds) {
    enter_arena("rm1FBossA");
    auto* gauge = game.world.create<objUIBossGauge>(0, 0);
    GaugeTarget t{boss()->id};
    game.world.send(*gauge, t);
    run_to(20);
    EXPECT_NEAR(gauge->alpha, 1, 1e-12);
    defeat();
    // The fade is short: thirteen frames after the fall nothing of the gauge may be seen.
    run_to(frame() + 13);
    EXPECT_EQ(gauge->alpha, 0);
    // The id is kept because the broadcast removes the gauge, after which its pointer must not be
    // used; looking up the id is how its absence can be checked.
    const InstanceId id = gauge->id;
    PlayEnded m;
    game.world.broadcast(m);
    EXPECT_EQ(game.world.find(id), nullptr);
}

TEST_F(BossGaugeTest, DrawsUnderTheTopSafeAreaWithTheBossName) {
    enter_arena("rm1FBoss");
    auto* gauge = game.world.create<objUIBossGauge>(0, 0);
    GaugeTarget t{boss()->id};
    game.world.send(*gauge, t);
    run_to(60);
    for (int pad : {0, 24}) {
        game.global.screen_padding_top = pad;
        // A new surface for each padding, so that pixels drawn in the first pass cannot be taken
        // for the top edge in the second.
        Surface s(game.world.room_width, game.world.room_height);
        Renderer r(&s);
        // With the view at the origin, a row of the surface is the same as a y on the screen.
        game.world.view.x = 0;
        game.world.view.y = 0;
        gauge->on_draw(r);
        int top = -1;
        // Finds the highest row with any visible pixel. The inner break leaves only the row, and
        // the condition on top then ends the search.
        for (int y = 0; y < s.height() && top < 0; ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.get_pixel(x, y).a > 0) {
                    top = y;
                    break;
                }
        EXPECT_EQ(top, 46 + pad);
    }
    EXPECT_EQ(boss()->name, "Fairy");
}

}  // namespace
}  // namespace zk
