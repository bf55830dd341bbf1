// Cores, the door and the enemy contract, in hand-built rooms.
#include <gtest/gtest.h>

#include <string>

#include "core/camera.h"
#include "core/game.h"
#include "core/messages.h"
#include "enemies/enemy_base.h"
#include "enemies/missiles.h"
#include "enemies/regular.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"
#include "stage/door.h"

namespace zk {
namespace {

// Strikes cores like the hero but counts its bonus ticks.
class tstStriker : public Instance {
    ZK_KIND_BODY(tstStriker)
  public:
    int ticks = 0;
    // Registers tick() as this kind's answer to CoreBonusTick, so each bonus a struck core sends
    // adds one to ticks. That count is how the tests tell a strike that took effect from one that
    // was ignored.
    static void describe(KindSetup<tstStriker>& k) { k.answer<CoreBonusTick>(&tstStriker::tick); }
    void tick(CoreBonusTick&) { ++ticks; }
};
ZK_KIND_ROOT(tstStriker);

// A boss with a settable boss kind and hit points.
class tstBoss : public objEnP {
    ZK_KIND_BODY(tstBoss)
  public:
    // The base's on_create() runs first, so the sprite and boss kind set here stand over whatever
    // it sets. A room line can still choose another kind: the story boss tests pass is_boss=1 and
    // get the fall with blasts.
    void on_create() override {
        objEnP::on_create();
        set_sprite(&game_of(*this).sprites.get("sprEn0"));
        is_boss = kChallengeBoss;
    }
};
ZK_KIND(tstBoss, objEnP);

class StageTest : public ::testing::Test {
  protected:
    StageTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}

    // Starts a room from entity lines and optional terrain rows, and may be called several times
    // in a test. It returns void because ASSERT_TRUE needs that; a failure there leaves this
    // helper only, not the calling test. errors[0] is read only when the assertion fails, so an
    // empty list is never indexed.
    void enter(const std::string& entities, const std::string& terrain = "") {
        std::vector<std::string> errors;
        RoomDef d = parse_room("[terrain]\n" + terrain + "\n[entities]\n" + entities, "rmTest",
                               &game.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors[0];
        game.world.start_room_def(d);
    }
    // Counts from 0 in the current room, so look instances up again after another enter().
    template <class T>
    T* nth(int n) {
        return static_cast<T*>(game.world.nth(kind_of<T>(), n));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step_game(game);
    }

    // Declared before game, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the platform outlives the game.
    HeadlessPlatform platform;
    Game game;
};

TEST_F(StageTest, DoorStartsOpenOnlyWithoutLitPlainCores) {
    enter("objBlueCore 0 0\nobjDoor 100 100\n");
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
    enter("objCore 0 0\nobjDoor 100 100\n");
    EXPECT_FALSE(nth<objDoor>(0)->is_open());
    // A door made before its room's cores sees none.
    enter("objDoor 100 100\nobjCore 0 0\n");
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
    // The door's own frame=1 opens it although a lit plain core was made before it.
    enter("objCore 0 0\nobjDoor 100 100 frame=1\n");
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
}

TEST_F(StageTest, StruckCoreIgnoresFurtherTouches) {
    enter("objCore 0 0\ntstStriker 0 0\n");
    auto* core = nth<objCore>(0);
    auto* s = nth<tstStriker>(0);
    // Set it moving first, so that the zero speed below can only come from the strike.
    core->hspeed = 2;
    core->strike(*s);
    EXPECT_FALSE(core->lit());
    EXPECT_EQ(core->hspeed, 0);
    EXPECT_EQ(s->ticks, 1);
    core->strike(*s);
    EXPECT_EQ(s->ticks, 1);
}

TEST_F(StageTest, RegularEnemiesFallWhenTheLastPlainCoreIsStruck) {
    enter(
        "objCore 0 0\nobjCore 40 0\nobjEn0 100 100\nobjEn0 160 100\nobjEn0 100 160\nobjDoor 200 "
        "200\n");
    auto* a = nth<objCore>(0);
    auto* b = nth<objCore>(1);
    // Placed away from everything else, because the tests call strike() directly. No frame is
    // stepped here, so all the results below happen inside the strike calls.
    auto* s = game.world.create<tstStriker>(0, 300);
    a->strike(*s);  // the beam hits every enemy
    game.world.with<objEnP>([](objEnP& e) {
        EXPECT_EQ(int(e.image_index), 0);  // flashed, alive
        EXPECT_EQ(e.flash, 1);
    });
    EXPECT_FALSE(nth<objDoor>(0)->is_open());
    b->strike(*s);
    game.world.with<objEnP>([](objEnP& e) { EXPECT_EQ(int(e.image_index), 1); });
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
}

TEST_F(StageTest, ClearAllRemovesEveryMissileAndOnlyVisibleOnesLeaveAGlow) {
    enter("objCore 0 0\nobjEn0 100 100\nobjDoor 200 200\n");
    auto* bright = game.world.create<objEnmis>(50, 150);
    bright->hspeed = 2;
    auto* faded = game.world.create<objEnmis>(150, 150);
    faded->image_alpha = 0.2;  // fading out: it leaves nothing
    // The room's only plain core, so this single strike clears the room.
    nth<objCore>(0)->strike(*game.world.create<tstStriker>(0, 300));
    EXPECT_EQ(game.world.count<objEnmis>(), 0);
    ASSERT_EQ(game.world.count<objEnemyMissileEffect>(), 1);
    auto* glow = game.world.first<objEnemyMissileEffect>();
    // An x of 50 shows the glow came from the bright missile, not the faded one at 150.
    EXPECT_EQ(double(glow->x), 50);
    EXPECT_DOUBLE_EQ(glow->hspeed, 2);  // it carries on with the missile's motion
}

TEST_F(StageTest, BossLosesOnePointPerStrikeAndCoresRelight) {
    // Three cores against six hit points take two full rounds: 6 - 3 = 3 after the first, 3 - 3 =
    // 0 after the second.
    enter(
        "objCore 0 0\nobjCore 40 0\nobjCore 80 0\ntstBoss 100 100 hp=6 hp_max=6\nobjDoor 200 "
        "200\n");
    auto* boss = nth<tstBoss>(0);
    auto* s = game.world.create<tstStriker>(0, 300);
    auto strike = [&](int i) { nth<objCore>(i)->strike(*s); };
    strike(0);
    strike(1);
    // One core is still lit, so no recovery may start yet.
    EXPECT_EQ(game.world.count<objCoreRecovery>(), 0);
    strike(2);
    EXPECT_EQ(boss->hp, 3);
    EXPECT_EQ(game.world.count<objCoreRecovery>(), 1);
    // The cores come back together on the 60th frame after the last strike, so both sides of that
    // edge are checked.
    frames(59);
    EXPECT_EQ(cores_lit(game.world), 0);
    frames(1);
    EXPECT_EQ(cores_lit(game.world), 3);
    strike(0);
    strike(1);
    strike(2);  // the sixth: it falls and no recovery comes
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(int(boss->image_index), 1);
    EXPECT_EQ(game.world.count<objCoreRecovery>(), 0);
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
}

TEST_F(StageTest, StoryBossFallsWithEightBlastsElevenFramesApart) {
    enter("objCore 0 0\ntstBoss 100 100 hp=1 hp_max=1 is_boss=1\nobjDoor 200 200\n");
    auto* boss = nth<tstBoss>(0);
    nth<objCore>(0)->strike(*game.world.create<tstStriker>(0, 300));
    EXPECT_EQ(boss->beat, 1);  // the first blast comes at once
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
    // Blast n comes 11 * (n - 1) frames after the strike: the second at 11, the eighth at 77.
    // Eleven more frames give the 88 checked after the loop.
    for (int blast = 2; blast <= 8; ++blast) {
        frames(10);
        EXPECT_EQ(boss->beat, blast - 1);
        frames(1);
        EXPECT_EQ(boss->beat, blast);
    }
    frames(10);
    EXPECT_EQ(int(boss->image_index), 0);
    frames(1);  // 88 frames after the fall: the death effects
    EXPECT_EQ(int(boss->image_index), 1);
    EXPECT_EQ(boss->beat, 8);
    EXPECT_EQ(boss->timer[objEnP::kBlastTimer], -1);
}

TEST_F(StageTest, FallenStoryBossIgnoresTheCoresStillLit) {
    // Two hit points against three cores, so the boss falls while the third core is still lit.
    enter(
        "objCore 0 0\nobjCore 40 0\nobjCore 80 0\ntstBoss 100 100 hp=2 hp_max=2 is_boss=1\n"
        "objDoor 200 200\n");
    auto* boss = nth<tstBoss>(0);
    auto* s = game.world.create<tstStriker>(0, 300);
    nth<objCore>(0)->strike(*s);
    nth<objCore>(1)->strike(*s);  // its last hit point: the fall begins
    ASSERT_TRUE(boss->fallen);
    EXPECT_EQ(boss->beat, 1);
    EXPECT_EQ(game.world.count<objCameraSight>(), 1);
    frames(5);
    nth<objCore>(2)->strike(*s);  // a core still lit, struck during the blasts
    EXPECT_EQ(boss->beat, 1) << "no second fall";
    // The countdown has simply run for five frames; a second fall would have started it afresh.
    EXPECT_EQ(boss->timer[objEnP::kBlastTimer], objEnP::kBlastSpacing - 5);
    EXPECT_EQ(game.world.count<objCameraSight>(), 1);
    EXPECT_EQ(game.world.count<objCoreRecovery>(), 0);
    // With the five frames already run this makes 93, past the 88 that the whole fall takes.
    frames(88);
    EXPECT_EQ(int(boss->image_index), objEnP::kFrameDefeated);
    EXPECT_EQ(boss->beat, objEnP::kBlasts);
}

TEST_F(StageTest, SurvivingBossBesideAFallenOneBringsNoCoresBack) {
    // The first boss falls on the first strike and takes the room with it:
    // the second falls too and must not relight the cores of a cleared room.
    enter(
        "objCore 0 0\nobjCore 40 0\ntstBoss 100 100 hp=1 hp_max=1 is_boss=1\n"
        "tstBoss 160 100 hp=5 hp_max=5 is_boss=1\nobjDoor 200 200\n");
    auto* s = game.world.create<tstStriker>(0, 300);
    nth<objCore>(0)->strike(*s);
    game.world.with<tstBoss>([](tstBoss& b) { EXPECT_TRUE(b.fallen); });
    // Its hit points are untouched, so it fell with the room and not from damage.
    EXPECT_EQ(nth<tstBoss>(1)->hp, 5) << "a fallen boss takes no more hits";
    nth<objCore>(1)->strike(*s);
    EXPECT_EQ(game.world.count<objCoreRecovery>(), 0);
    // One frame more than the 60 a recovery needs, so a relight would have shown by now.
    frames(61);
    EXPECT_EQ(cores_lit(game.world), 0);
    EXPECT_TRUE(nth<objDoor>(0)->is_open());
}

TEST_F(StageTest, EachRegularEnemyFallsOnceWhenTheRoomIsCleared) {
    enter("objCore 0 0\nobjEn0 100 100\nobjEn0 160 100\nobjEn0 100 160\nobjDoor 200 200\n");
    nth<objCore>(0)->strike(*game.world.create<tstStriker>(0, 300));
    // Eight pieces for each of the three, plus the beam's two off each.
    EXPECT_EQ(game.world.count<objPiece>(), 3 * 8 + 3 * 2);
    // One flash for each enemy; falling twice would raise this count and the pieces above.
    EXPECT_EQ(game.world.count<objFlash>(), 3);
}

TEST_F(StageTest, LastRedCoreOpensTheGreenWallsAndShowsTheCoreBehind) {
    // The hidden core shares the wall's position. The enemy matters too: without one, striking the
    // last core of a colour leaves its walls standing, as the next test shows.
    enter(
        "objRedCore 0 0\nobjRedCore 40 0\nobjGreenWall 100 100\nobjCore 100 100 visible=0\nobjEn0 "
        "200 200\n");
    auto* s = game.world.create<tstStriker>(0, 300);
    nth<objRedCore>(0)->strike(*s);
    EXPECT_EQ(game.world.count<objGreenWall>(), 1);
    nth<objRedCore>(1)->strike(*s);
    EXPECT_EQ(game.world.count<objGreenWall>(), 0);
    EXPECT_TRUE(nth<objCore>(0)->visible);
    EXPECT_EQ(s->ticks, 0);  // coloured strikes give no bonus
}

TEST_F(StageTest, ColourSetWithoutEnemiesLeavesWallsStanding) {
    enter("objBlueCore 0 0\nobjBlueWall 100 100\n");
    nth<objBlueCore>(0)->strike(*game.world.create<tstStriker>(0, 300));
    EXPECT_EQ(game.world.count<objBlueWall>(), 1);
}

TEST_F(StageTest, MovingCoreTurnsAtWallsAndStopsWhenStruck) {
    // Cells are 20 px wide and the bars at the ends take up none, so five open cells put the wall
    // at x=100. Unhindered, the core would reach 40 + 60 * 2 = 160.
    enter("objCore 40 0 hspeed=2\n", "|.....#|");
    auto* c = nth<objCore>(0);
    double max_x = 0;
    for (int i = 0; i < 60; ++i) {
        step_game(game);
        // Keeps the furthest point reached, since the core may be well on its way back when the
        // loop ends.
        max_x = std::max(max_x, double(c->x));
    }
    EXPECT_LT(max_x, 100 + 1);  // the wall at x=100 sent it back
    c->strike(*game.world.create<tstStriker>(0, 300));
    double stop = c->x;
    // At its old speed the core would cover 20 px in this time.
    frames(10);
    EXPECT_EQ(c->x, stop);
}

}  // namespace
}  // namespace zk
