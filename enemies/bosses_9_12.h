#pragma once
// The bosses of floors 9 to 12, each in a story version (boss kind 1, it
// blasts and leaves an orb) and a Challenge version (boss kind 3, it falls at
// once and the run goes on through the door): the Gargoyle (objBoss9F,
// objBoss9FA), the Golem (objBoss10F, objBoss10FA), the Naga (objBoss11F,
// objBoss11FA) and the Kraken (objBoss12F, objBoss12FA).
//
// Their floor laser, falling rocks, grid lines and flood levels are in room
// coordinates: they belong to the arenas rm9FBoss .. rm12FBoss and
// rm9FBossA .. rm12FBossA, which are laid out for them.
#include "enemies/boss.h"

namespace zk {

// [SECTION] The Gargoyle
// Once per fight the arena's floor becomes a laser that never narrows; from
// then on slow rings of six gather round the Gargoyle and are flung out at
// once, every 150 frames. Both versions fight the same way.

class GargoyleBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 26, kMuzzleY = 34;  // the open jaws
    // The floor laser: from (80, 350) to the right, 13 units (x 80 to 340).
    static constexpr double kFloorX = 80, kFloorY = 350;
    static constexpr int kFloorUnits = 13;
    static constexpr Area kFloorWarning = {80, 340, 260, 20};
    static constexpr int kRingShots = 6;
    static constexpr double kRingSpeed = 0.5;  // px/frame while it gathers
    static constexpr double kFlungSpeed = 5;   // px/frame once flung
    int attack_type = 0;                       // 1 while the floor warning shows
    double dir = 0;                            // degrees, the next ring's turn
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    using BossBase::BossBase;
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    void boss_timer(int n) override;

  private:
    ZK_FIELDS(GargoyleBoss, attack_type, dir);
};

class objBoss9F : public GargoyleBoss {
    ZK_KIND_BODY(objBoss9F)
  public:
    objBoss9F() : GargoyleBoss("objBoss9F") {}
};

class objBoss9FA : public GargoyleBoss {
    ZK_KIND_BODY(objBoss9FA)
  public:
    objBoss9FA() : GargoyleBoss("objBoss9FA") {}
};

// [SECTION] The Golem
// A fan of nine heavy shots swept from 70 degrees down to straight down (the
// Challenge Golem mirrors each one), then nineteen rocks shaken from the
// ceiling at random. One hit point per plain core: one round of the cores
// fells it.

struct GolemSteps {
    bool mirrored;  // each fan shot also at 180 - dir
    int rock_left;  // px, the leftmost rock x
    int rock_span;  // px, rocks fall at rock_left + 0 .. rock_span
};

class GolemBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 46, kMuzzleY = 48;  // the rune in its chest
    static constexpr double kFanFirst = 70;                // degrees
    static constexpr double kFanStep = 20;                 // degrees a shot turns down
    static constexpr double kFanEnd = -100;                // the sweep goes on while above
    static constexpr int kFanGap = 20;                     // frames between fan shots
    static constexpr double kRockY = 60;                   // px, where the rocks come loose
    static constexpr double kRockFall = 2;                 // px/frame
    static constexpr int kRocksUpTo = 20;                  // 19 rocks: the count 1 to 19
    static constexpr int kRockGap = 20;
    static constexpr double kShake = 2;
    int attack_type = 0;  // rocks of this cycle, counted before each one
    double dir = 70;      // degrees, the next fan shot
    void on_create() override;
    const GolemSteps& steps() const { return *steps_; }

  protected:
    GolemBoss(const char* kind, const GolemSteps& steps) : BossBase(kind), steps_(&steps) {}
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    void boss_timer(int n) override;

  private:
    const GolemSteps* steps_;
    ZK_FIELDS(GolemBoss, attack_type, dir);
};

class objBoss10F : public GolemBoss {
    ZK_KIND_BODY(objBoss10F)
  public:
    objBoss10F();
};

class objBoss10FA : public GolemBoss {
    ZK_KIND_BODY(objBoss10FA)
  public:
    objBoss10FA();
};

// [SECTION] The Naga
// A grid of bullets that closes in from the arena's walls and floor, row by
// row and column by column, then opens out again; then eight rings of
// spinners turning alternately. Warning lines with tails show where the next
// rows and columns come from, sliding over from the last ones.

class NagaBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 31, kMuzzleY = 11;  // the jewel she holds up
    // The grid: rows enter from x 100 (moving right) and x 320 (moving
    // left) at y 100 + 40a; columns rise from y 380 at x 110 + 15a and
    // 310 - 15a; the down lines hang from y 60.
    static constexpr double kRowLeftX = 100, kRowRightX = 320, kRowTop = 100, kRowStep = 40;
    static constexpr double kColumnLeftX = 110, kColumnRightX = 310, kColumnStep = 15;
    static constexpr double kFloorY = 380, kCeilingY = 60;
    static constexpr double kRowSpeed = 1.5, kColumnSpeed = 1.8;  // px/frame
    static constexpr int kClosingVolleys = 6;                     // a = 0 .. 5; opening 6 .. 0
    static constexpr int kRings = 8;
    static constexpr int kRingSpinners = 5;
    static constexpr double kLineSlide =
        60;                // frames the lines slide, counted from the timer's end
    int attack_type = 0;   // the grid's next a
    int attack_type2 = 0;  // rings of this series
    int attack_type3 = 0;  // 0 the grid closes in, 1 it opens out
    double dir = 0;        // degrees, the next ring's turn
    double linemove = 0;   // px, how far the row lines still have to slide
    double linemove2 = 0;  // px, the same for the column lines
    void on_create() override;
    void on_draw(Renderer& r) override;
    // The warning lines: whether they show, the y the row lines start at
    // (from x 100 pointing right and from x 320 pointing left) and the x of
    // the left and right column lines (up from the floor, down from the
    // ceiling).
    bool lines_showing() const;
    double line_row_y() const;
    double line_column_left_x() const;
    double line_column_right_x() const;

  protected:
    NagaBoss(const char* kind, int gap) : BossBase(kind), gap_(gap) {}
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    void boss_timer(int n) override;
    void enemy_end_step() override;

  private:
    // The four bullets of grid line a, each with its puff.
    void grid_volley(int a);
    // Moves the warning lines on by the frames left on the grid's timer.
    void slide_lines();
    // The grid line the warning lines stand for: attack_type + 1 while it
    // closes in, attack_type - 1 while it opens out.
    double line_index() const { return attack_type + (attack_type3 == 0 ? 1 : -1); }
    int gap_;  // frames between volleys and between rings
    ZK_FIELDS(NagaBoss, attack_type, attack_type2, attack_type3, dir, linemove, linemove2);
};

class objBoss11F : public NagaBoss {
    ZK_KIND_BODY(objBoss11F)
  public:
    static constexpr int kGap = 120;
    objBoss11F() : NagaBoss("objBoss11F", kGap) {}
};

class objBoss11FA : public NagaBoss {
    ZK_KIND_BODY(objBoss11FA)
  public:
    static constexpr int kGap = 90;
    objBoss11FA() : NagaBoss("objBoss11FA", kGap) {}
};

// [SECTION] The Kraken
// It rules the room's water: the story Kraken raises it once and holds it
// there until its fall drains it; the Challenge Kraken floods and drains the
// arena every 300 frames. Under both, a three-armed spiral that never stops,
// its turn swinging back and forth.

class KrakenBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 40, kMuzzleY = 23;  // the eye the spiral leaves
    static constexpr int kSpiralGap = 28;
    static constexpr double kSpiralSpeed = 1.6;
    static constexpr double kTurnBase = 6, kTurnSwing = 45;  // degrees a volley turns
    static constexpr double kSwingStep = 0.18;               // radians angle2 grows a volley
    double angle = 0;   // degrees, the spiral's first arm; random at creation
    double angle2 = 0;  // radians, the phase of the turn's swing
    void on_create() override;

  protected:
    using BossBase::BossBase;
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    // Timer 1 of both: one volley of the spiral.
    void spiral();

  private:
    ZK_FIELDS(KrakenBoss, angle, angle2);
};

class objBoss12F : public KrakenBoss {
    ZK_KIND_BODY(objBoss12F)
  public:
    static constexpr double kFloodY = 216;  // px, the surface it holds the water at
    objBoss12F() : KrakenBoss("objBoss12F") {}

  protected:
    void boss_timer(int n) override;
    void on_blast() override;
};

class objBoss12FA : public KrakenBoss {
    ZK_KIND_BODY(objBoss12FA)
  public:
    static constexpr double kFloodY = 50, kDrainY = 390;  // px
    static constexpr int kTideGap = 300;                  // frames high, then low
    static constexpr double kBeakX = 41, kBeakY = 51;     // the aimed shots' point
    static constexpr int kAimedGap = 90;
    int water_toggle = 0;  // 1 while the water is up (or rising)
    objBoss12FA() : KrakenBoss("objBoss12FA") {}
    void on_create() override;

  protected:
    void boss_timer(int n) override;

  private:
    ZK_FIELDS(objBoss12FA, water_toggle);
};

}  // namespace zk
