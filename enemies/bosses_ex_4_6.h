#pragma once
// The last three bosses of the extra stages, each with boss kind 2 (at 0 hit
// points it vanishes at once, leaves nothing and the door opens): the
// Batgirl (objBossEX4, rmE08), the Angel (objBossEX5, rmE10) and the Death
// Knight (objBossEX6, rmE12).
//
// Their laser blocks, rows and columns are in room coordinates: they belong
// to the stages that hold them, which are laid out for them. The Batgirl and
// the Angel show their attack pose through the frame they display: 0 at rest
// or firing aimed shots, 1 to 3 for the other attacks.
#include "enemies/boss.h"

namespace zk {

class objSolidParent;

// [SECTION] The Batgirl
// Rings of six spinners that open out round her while she hovers; then a
// block of five lasers down one half of the arena (the left one first, then
// the right, turn about) with aimed shots while it burns.

class objBossEX4 : public BossBase {
    ZK_KIND_BODY(objBossEX4)
  public:
    // Shown frames: rest and aimed shots, the wings spread for a ring, the
    // claws raised over a laser block.
    enum : int { kFrameRest = 0, kFrameRing = 1, kFrameSummon = 2 };
    static constexpr double kShotX = 20, kShotY = 20;  // the aimed shots' point
    // A ring: six spinners round her (her position + 20 on both axes).
    static constexpr int kRingSpinners = 6;
    static constexpr double kRingSpacing = 60;  // degrees
    static constexpr double kRingCentre = 20;   // px
    static constexpr double kRingGrowth = 1.5;  // px/frame
    static constexpr double kRingTurn = 1;      // degrees/frame, counter-clockwise
    static constexpr double kRingLimit = 999;   // px: it opens out of the room
    static constexpr int kRingsUpTo = 4;        // five rings: the count 0 to 4
    static constexpr int kRingGap = 120;
    // The laser blocks: five lasers each, 16 units (320 px) down from y 120,
    // over x 100 to 200 (left) and x 200 to 300 (right).
    static constexpr double kBlockTop = 120, kBlockHeight = 320;
    static constexpr double kLeftBlockX = 100, kRightBlockX = 200, kBlockWidth = 100;
    static constexpr int kBlockLasers = 5;
    static constexpr int kLaserUnits = 16;
    static constexpr int kLaserBurns = 240;  // frames at full width
    static constexpr int kShotsUpTo = 4;     // five aimed shots while a block burns
    static constexpr int kShotGap = 60;
    static constexpr double kShotSpeed = 3;
    // warning_area: 1 the left block's warning shows, 2 the right one's; 3
    // and 4 no warning, the next block being the right (3) or left (4) one.
    enum : int { kWarnLeft = 1, kWarnRight = 2, kNextRight = 3, kNextLeft = 4 };

    int attack_type = 0;
    double dir = 0;
    int warning_area = kNextLeft;

    objBossEX4() : BossBase("objBossEX4") {}
    void on_create() override;
    void on_draw(Renderer& r) override;
    // The area the warning stands for (left, top, width, height), and its
    // fade: the frames left on timer 2, 0 while none shows.
    Area warning() const;
    double warning_fade() const;

  protected:
    void boss_timer(int n) override;

  private:
    void ring();
    void block();
    ZK_FIELDS(objBossEX4, attack_type, dir, warning_area);
};

// [SECTION] The Angel
// She flies to and fro between the walls, turning at every solid she
// touches: spirals one way and the other, then volleys of four turning from
// a plus to a cross, then a halt and a dash at six times her speed that
// bombs the floor as she rebounds.

class objBossEX5 : public BossBase {
    ZK_KIND_BODY(objBossEX5)
  public:
    // Shown frames: rest, firing (spiral and dash), the volleys, the halt.
    enum : int { kFrameRest = 0, kFrameFire = 1, kFrameVolley = 2, kFrameHalt = 3 };
    static constexpr double kShotX = 0, kShotY = 20;  // the orb in her hands
    static constexpr double kCruise = 1;              // px/frame
    static constexpr double kDash = 6;                // px/frame
    static constexpr double kSpiralStep = 20;         // degrees a spiral shot turns
    static constexpr double kSpiralSpeed = 3;
    static constexpr int kSpiralGap = 2;
    static constexpr int kSpiralsAbove = 5;  // six spirals: the count 1 to 6
    static constexpr double kVolleyStep = 45;
    static constexpr double kVolleySpeed = 4;
    static constexpr int kVolleysAbove = 8;  // nine volleys: the count 1 to 9
    static constexpr int kVolleyGap = 60;
    static constexpr double kBombSpeed = 10;
    static constexpr int kBombGap = 5;
    static constexpr int kDashLasts = 90;

    int attack_type = 0;
    double dir = 0;

    objBossEX5() : BossBase("objBossEX5") {}
    template <class T>
    static void describe(KindSetup<T>& k) {
        BossBase::describe(k);
        k.template contact<objSolidParent>(&objBossEX5::touch_solid);
    }
    void on_create() override;
    // A solid she is heading into turns her back and mirrors her look.
    void touch_solid(objSolidParent& solid);

  protected:
    void boss_timer(int n) override;
    void on_clear_all() override;

  private:
    double cx() const { return x + kShotX; }
    double cy() const { return y + kShotY; }
    int turned_at = -1;  // the frame she last turned, so she turns once a frame
    ZK_FIELDS(objBossEX5, attack_type, dir, turned_at);
};

// [SECTION] The Death Knight
// Rows of bullets out of both walls and columns out of the floor, each with
// its puff of dust; six rings of five spinners turning alternately; then a
// still ring of 36 round his blade that bursts outward at once.

class objBossEX6 : public BossBase {
    ZK_KIND_BODY(objBossEX6)
  public:
    // Rows enter from x 100 (moving right) and x 320 (moving left) at y 120
    // + 60a; columns rise from y 440 at x 100 + 15a and 300 - 15a.
    static constexpr double kRowLeftX = 100, kRowRightX = 320, kRowTop = 120, kRowStep = 60;
    static constexpr double kColumnLeftX = 100, kColumnRightX = 300, kColumnStep = 15;
    static constexpr double kFloorY = 440;
    static constexpr double kRowSpeed = 1.5, kColumnSpeed = 1.8;  // px/frame
    static constexpr int kVolleys = 6;                            // rows, then column pairs
    static constexpr int kVolleyGap = 60;
    // The rings: five spinners from the hilt (+31, +11) round his heart
    // (+20, +20).
    static constexpr double kHiltX = 31, kHiltY = 11, kHeartX = 20, kHeartY = 20;
    static constexpr int kRings = 6;
    static constexpr int kRingSpinners = 5;
    static constexpr int kRingGap = 120;
    // The charged ring: 36 still wall-stopped bullets 30 px round his heart,
    // released at 5 px/frame.
    static constexpr int kChargedShots = 36;
    static constexpr double kChargedRadius = 30, kChargedSpeed = 5;

    int attack_type = 0;   // rows or column pairs of this series
    int attack_type2 = 0;  // rings of this series
    double dir = 0;        // degrees, the next ring's turn

    objBossEX6() : BossBase("objBossEX6") {}
    void on_create() override;

  protected:
    void boss_timer(int n) override;

  private:
    ZK_FIELDS(objBossEX6, attack_type, attack_type2, dir);
};

}  // namespace zk
