#pragma once
// The bosses of floors 5 to 8, each in a story version (boss kind 1, it
// blasts and leaves an orb) and a Challenge version (boss kind 3, it falls at
// once and the run goes on through the door): the Griffon (objBoss5F,
// objBoss5FA), the Cerberus (objBoss6F, objBoss6FA), the Medusa (objBoss7F,
// objBoss7FA) and the Hydra (objBoss8F, objBoss8FA).
//
// Their spokes, bands, columns and floor lasers are in room coordinates: they
// belong to the arenas rm5FBoss .. rm8FBoss and rm5FBossA .. rm8FBossA, which
// are laid out for them. The Hydra is the one boss the hero drives: each
// coloured set he clears moves it on to its next phase.
#include <vector>

#include "enemies/boss.h"

namespace zk {

// [SECTION] The Griffon
// Thirteen steps build three spokes of heavy bullets round a fixed point of
// the arena; then the spokes sweep the room for the rest of the fight while
// the Griffon charges and fires.

class GriffonBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 23, kMuzzleY = 35;  // the beak
    static constexpr double kHubX = 183, kHubY = 190;      // px, what the spokes turn round
    static constexpr double kSpokeGrowth = 15;             // px/frame and px between bullets
    static constexpr int kSpokeStepGap = 5;                // frames between spoke steps
    static constexpr int kSpokeSteps = 13;
    static constexpr int kSpokesDoneAt = 160;  // frames from the last step to the turn
    int dist = 200;                            // px, the limit of the next step's bullets + 15
    int distlength = -1;                       // spoke steps taken, less one
    // Kept for the arena's data; the Griffon never reads them.
    int attack_timer = 0;
    int attack_target = 1;
    void on_create() override;

  protected:
    GriffonBoss(const char* kind, double turn) : BossBase(kind), turn_(turn) {}
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    // Timers 3, 0, 1 and 2, alike in both versions.
    void griffon_timer(int n);
    // Degrees/frame the spokes turn once built (positive counter-clockwise).
    double spoke_turn() const { return turn_; }

  private:
    double turn_;
    ZK_FIELDS(GriffonBoss, dist, distlength, attack_timer, attack_target);
};

class objBoss5F : public GriffonBoss {
    ZK_KIND_BODY(objBoss5F)
  public:
    static constexpr double kTurn = 0.5;
    objBoss5F() : GriffonBoss("objBoss5F", kTurn) {}

  protected:
    void boss_timer(int n) override;
};

class objBoss5FA : public GriffonBoss {
    ZK_KIND_BODY(objBoss5FA)
  public:
    static constexpr double kTurn = -0.4;
    static constexpr int kShotsPerCharge = 3;
    int attack_type2 = 0;  // shots of this charge released so far
    objBoss5FA() : GriffonBoss("objBoss5FA", kTurn) {}
    void on_create() override;

  protected:
    void boss_timer(int n) override;
    ZK_FIELDS(objBoss5FA, attack_type2);
};

// [SECTION] The Cerberus
// Slow rings that burst outward after a string of aimed shots; the story
// Cerberus then lays a line of bullets across the arena that opens into two
// drifting lines, the Challenge one freezes and thaws its rings and throws
// splitting shots.

class CerberusBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 41, kMuzzleY = 51;  // the middle head's jaws
    int attack_type = 0;
    int attack_type2 = 0;
    int attack_type3 = 0;
    int attack_type4 = 0;
    // The rings' missiles stopped by a freeze keep their direction here,
    // beside their ids: a stopped missile has none of its own.
    std::vector<int> stopped;
    std::vector<double> stopped_dir;
    void on_create() override;

  protected:
    using BossBase::BossBase;
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    // The direction a missile flies, or flew before a freeze stopped it.
    double heading(const objEnmis& m) const;
    // Stops a missile, keeping its direction.
    void stop(objEnmis& m);
    // Gives a missile `speed` along its heading.
    void go(objEnmis& m, double speed);
    // The burst: every missile but the wall-stopped shots (sprEnMis) speeds to 5.
    void burst();
    ZK_FIELDS(CerberusBoss, attack_type, attack_type2, attack_type3, attack_type4, stopped,
              stopped_dir);
};

class objBoss6F : public CerberusBoss {
    ZK_KIND_BODY(objBoss6F)
  public:
    objBoss6F() : CerberusBoss("objBoss6F") {}
    void on_draw(Renderer& r) override;
    // The band the line of bullets will lie in (left, top, width, height).
    static constexpr Area kBand = {60, 200, 300, 20};

  protected:
    void boss_timer(int n) override;
    void on_clear_all() override;
};

class objBoss6FA : public CerberusBoss {
    ZK_KIND_BODY(objBoss6FA)
  public:
    objBoss6FA() : CerberusBoss("objBoss6FA") {}

  protected:
    void boss_timer(int n) override;
};

// [SECTION] The Medusa
// Laser columns on three different cells of the grid, each volley followed
// by shots; after a few volleys the floor phase (a rising laser, or in the
// Challenge eight still ones) and a spiral from her crown.

struct MedusaSteps {
    int column_units;    // laser length, 20 px a unit
    int column_lasts;    // frames at full width
    double column_h;     // px, the column warning's height
    int volleys;         // laser volleys before the floor phase
    int next_volley;     // frames from the last follow-up to the next volley
    int follow_ups;      // follow-ups after each volley
    int follow_gap;      // frames between them
    bool rings;          // false: single aimed shots; true: rings of twelve
    double spiral_step;  // degrees a volley turns the spiral
    int spiral_volleys;
    int spiral_gap;  // frames between spiral volleys
};

class MedusaBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 30, kMuzzleY = 0;  // the gem of her crown
    static constexpr int kColumns = 14;                   // cells from x 80 to x 360
    static constexpr double kColumnLeft = 80, kColumnTop = 80;
    static constexpr int kFloorLasts = 360;
    static constexpr double kRise = 0.25;  // px/frame the story floor laser climbs
    int attack_type = 0;                   // 1 the column warnings show, 2 the floor warning
    int attack_type2 = 0;                  // follow-ups of this volley
    int attack_type3 = 0;                  // laser volleys of this series
    std::vector<int> targ_x{0, 0, 0};      // px, the left edges of the three columns
    double dir = 30;                       // degrees, the spiral's turn
    double dir_add_amount = 10;            // degrees a spiral volley adds
    int dircount = 0;                      // spiral volleys of this series
    void on_create() override;
    void on_draw(Renderer& r) override;
    const MedusaSteps& steps() const { return *steps_; }

  protected:
    MedusaBoss(const char* kind, const MedusaSteps& steps) : BossBase(kind), steps_(&steps) {}
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    void boss_timer(int n) override;
    // The floor phase's lasers and warnings, the one step the versions do
    // not share beyond their numbers.
    virtual void floor_lasers() = 0;
    virtual void draw_floor_warning(Renderer& r, double fade) const = 0;

  private:
    const MedusaSteps* steps_;
    ZK_FIELDS(MedusaBoss, attack_type, attack_type2, attack_type3, targ_x, dir, dir_add_amount,
              dircount);
};

class objBoss7F : public MedusaBoss {
    ZK_KIND_BODY(objBoss7F)
  public:
    static constexpr Area kFloorWarning = {80, 260, 300, 20};
    objBoss7F();

  protected:
    void floor_lasers() override;
    void draw_floor_warning(Renderer& r, double fade) const override;
    void on_clear_all() override;
};

class objBoss7FA : public MedusaBoss {
    ZK_KIND_BODY(objBoss7FA)
  public:
    objBoss7FA();

  protected:
    void floor_lasers() override;
    void draw_floor_warning(Renderer& r, double fade) const override;
};

// [SECTION] The Hydra
// Four phases, each moved on by a coloured set the hero clears: yellow ends
// the crossing pairs, blue the aimed pairs, red the lock-on orbs; then the
// room's plain cores show and the Hydra turns rings until they are struck.

struct HydraSteps {
    int pair_turns;       // phase 1: 2 alternates 0/180 and 90/270; 4 turns by 45
    int pair_gap;         // frames between phase-1 pairs
    bool single_between;  // phase 2: a single aimed shot every other time
    int aimed_gap;        // frames between phase-2 shots
    int lock_on;          // frames from the lock-on to the orb
    int orb_flight;       // frames from the orb to its burst
    int next_lock_on;     // frames from the burst to the next lock-on
    bool sound_first;     // phase 4: sndShot before the ring
};

class HydraBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 40, kMuzzleY = 22;  // the middle head's jaws
    static constexpr double kRisingCoreLift = 40;          // px a core on a trigger jumps
    static constexpr double kRisingCoreSpeed = 2;          // px/frame it then rises
    int attack_type = 0;
    int attack_type3 = 0;  // the Challenge's phase 2: 0 a pair next, 1 a single shot
    double dir = 0;
    double dir2 = 0;
    int lockon = 0;
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    HydraBoss(const char* kind, const HydraSteps& steps) : BossBase(kind), steps_(&steps) {}
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    void boss_timer(int n) override;
    void on_colour_set(CoreColour colour) override;
    void on_clear_all() override;

  private:
    // What every set does first: a puff at the Hydra and every missile gone,
    // each with its own puff.
    void phase_change();
    const HydraSteps* steps_;
    ZK_FIELDS(HydraBoss, attack_type, attack_type3, dir, dir2, lockon);
};

class objBoss8F : public HydraBoss {
    ZK_KIND_BODY(objBoss8F)
  public:
    objBoss8F();
};

class objBoss8FA : public HydraBoss {
    ZK_KIND_BODY(objBoss8FA)
  public:
    objBoss8FA();
};

}  // namespace zk
