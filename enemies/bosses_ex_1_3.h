#pragma once
// The first three bosses of the extra stages: the Idol (objBossEX1), the
// Rafflesia (objBossEX2) and the Axeman (objBossEX3). They are extra-stage
// bosses (boss kind 2): at 0 hit points they vanish at once in a double
// cloud of dust, leave no orb, and the stage's door opens.
//
// The Idol and the Rafflesia show their attack through the frame they
// display: frame 0 at rest and for aimed shots, 1 and 2 for the others. The
// Idol's rocks and the Axeman's spokes are in room coordinates: they belong
// to the stages rmE02 and rmE06, which are laid out for them.
#include "enemies/boss.h"

namespace zk {

// Every extra boss of this family shoots from C = (x + 20, y + 20).
class ExtraBossBase : public BossBase {
  public:
    static constexpr double kShotX = 20, kShotY = 20;

  protected:
    using BossBase::BossBase;
    double cx() const { return x + kShotX; }
    double cy() const { return y + kShotY; }
};

// [SECTION] The Idol
// Nine aimed shots a second apart; then it shakes nineteen rocks loose from
// the ceiling anywhere over the middle of the stage; then nineteen pairs of
// shots back to back, turning from flat to flat again over half a circle.

class objBossEX1 : public ExtraBossBase {
    ZK_KIND_BODY(objBossEX1)
  public:
    static constexpr int kAimedShots = 9;  // attack_type counts 0 .. 8
    static constexpr int kAimedGap = 60;
    static constexpr double kAimedSpeed = 3;
    static constexpr double kRockY = 60;                    // px, where the rocks come loose
    static constexpr int kRockLeft = 100, kRockSpan = 190;  // px, x 100 .. 290
    static constexpr double kRockFall = 2;                  // px/frame
    static constexpr int kRocksUpTo = 20;                   // 19 rocks: the count 1 to 19
    static constexpr int kRockGap = 20;
    static constexpr double kShake = 2;
    static constexpr double kPairSpeed = 2;
    static constexpr double kPairTurn = 10;   // degrees a pair turns
    static constexpr double kPairsEnd = 180;  // the pairs go on up to this
    static constexpr int kPairGap = 30;
    static constexpr int kPhaseGap = 120;
    static constexpr int kFrameRest = 0, kFrameQuake = 1;
    int attack_type = 0;  // shots or rocks of this phase
    double dir = 0;       // degrees, the last aimed shot; then the next pair's turn
    objBossEX1() : ExtraBossBase("objBossEX1") {}
    void on_create() override;

  protected:
    void boss_timer(int n) override;

  private:
    ZK_FIELDS(objBossEX1, attack_type, dir);
};

// [SECTION] The Rafflesia
// Six sprays of spores lobbed high over the flower, falling back over the
// stage; then nine aimed shots; then ten crosses turning by 20 degrees each.

class objBossEX2 : public ExtraBossBase {
    ZK_KIND_BODY(objBossEX2)
  public:
    static constexpr int kSprays = 6;  // attack_type counts 0 .. 5
    static constexpr int kSprayShots = 6;
    static constexpr int kSprayGap = 90;
    static constexpr int kSprayAngle = 60, kSprayAngleSpan = 60;  // degrees: 60 .. 120
    static constexpr int kSpraySpeed = 4, kSpraySpeedSpan = 4;    // px/frame: 4 .. 8
    static constexpr double kSprayGravity = 0.25;
    static constexpr int kAimedShots = 9;
    static constexpr int kAimedGap = 60;
    static constexpr double kAimedSpeed = 4;
    static constexpr double kCrossSpeed = 2;
    static constexpr double kCrossTurn = 20;
    static constexpr double kCrossesEnd = 180;
    static constexpr int kCrossGap = 60;
    static constexpr int kPhaseGap = 120;
    static constexpr int kFrameAimed = 0, kFrameSpray = 1, kFrameCross = 2;
    int attack_type = 0;  // sprays or shots of this phase
    double dir = 0;       // degrees, the next cross's turn
    objBossEX2() : ExtraBossBase("objBossEX2") {}
    void on_create() override;

  protected:
    void boss_timer(int n) override;

  private:
    ZK_FIELDS(objBossEX2, attack_type, dir);
};

// [SECTION] The Axeman
// Twenty steps build three spokes of heavy bullets round a fixed point of the
// stage, from 190 px out to the hub itself; then the spokes turn for the rest
// of the fight while the Axeman charges and fires every 180 frames.

class objBossEX3 : public ExtraBossBase {
    ZK_KIND_BODY(objBossEX3)
  public:
    static constexpr double kHubX = 200, kHubY = 260;  // px, what the spokes turn round
    static constexpr int kFirstDist = 200;             // px, the first limit + 10
    static constexpr int kSpokeGrowth = 10;            // px/frame and px between bullets
    static constexpr int kSpokeStepGap = 5;            // frames between spoke steps
    static constexpr int kSpokeSteps = 20;             // limits 190, 180, .., 0
    static constexpr int kSpokesDoneAt = 160;          // frames from the last step to the turn
    static constexpr double kTurn = 0.5;               // degrees/frame, counter-clockwise
    static constexpr int kChargeTime = 60;
    static constexpr int kChargeGap = 120;
    static constexpr double kShotSpeed = 2;
    int dist = kFirstDist;  // px, the limit of the next step's bullets + 10
    int distlength = -1;    // spoke steps taken, less one
    // Kept for the stage's data; the Axeman never reads them.
    int attack_timer = 0;
    int attack_target = 1;
    objBossEX3() : ExtraBossBase("objBossEX3") {}
    void on_create() override;

    // The search tells the moments of the fight apart by the hit points and
    // by where the wheel stands: 0 while it is built, then which 15-degree
    // step of its turn (the spokes repeat every 120 degrees). A hero waiting
    // at one place for the next gap is in another state each step.
    static constexpr double kWheelStep = 15;  // degrees
    template <class T>
    static void describe(KindSetup<T>& k) {
        k.template answer<StateKeyQuery>(&objBossEX3::on_wheel_key);
    }
    void on_wheel_key(StateKeyQuery& q);
    // 0 before the spokes turn, then 1 + the turn's step (0 .. 7).
    int wheel_phase();

  protected:
    void boss_timer(int n) override;

  private:
    ZK_FIELDS(objBossEX3, dist, distlength, attack_timer, attack_target);
};

}  // namespace zk
