#pragma once
// The bosses of the first four floors, each in a story version (boss kind 1,
// it blasts and leaves an orb) and a Challenge version (boss kind 3, denser or
// faster, it falls at once and the run goes on through the door): the Fairy
// (objBoss1F, objBoss1FA), the Mermaid (objBoss2F, objBoss2FA), the Minotaur
// (objBoss3F, objBoss3FA) and the Sphinx (objBoss4F, objBoss4FA).
//
// Their walls of bullets, flood levels, warning blocks and lasers are in room
// coordinates: they belong to the arenas rm1FBoss .. rm4FBoss and
// rm1FBossA .. rm4FBossA, which are laid out for them.
#include "enemies/boss.h"
#include "stage/water.h"

namespace zk {

// [SECTION] The Fairy
// Orbs that burst into wall-stopped shots, then aimed volleys.

struct FairySteps {
    int burst_at;     // frames from an orb to its burst
    int burst_count;  // wall-stopped shots per burst, evenly round
    int orbs_while;   // more orbs while attack_type is below this
    int next_orb;     // frames from a burst to the next orb
    int even_count;   // volley shots while attack_type is even ...
    double even_offsets[3];
    int odd_count;  // ... and while it is odd
    double odd_offsets[3];
};

class FairyBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 46, kMuzzleY = 19;
    int attack_type = 0;
    void on_create() override;

  protected:
    FairyBoss(const char* kind, const FairySteps& steps) : BossBase(kind), steps_(&steps) {}
    void boss_timer(int n) override;

  private:
    const FairySteps* steps_;
    ZK_FIELDS(FairyBoss, attack_type);
};

class objBoss1F : public FairyBoss {
    ZK_KIND_BODY(objBoss1F)
  public:
    objBoss1F();
};
class objBoss1FA : public FairyBoss {
    ZK_KIND_BODY(objBoss1FA)
  public:
    objBoss1FA();
};

// [SECTION] The Mermaid

class MermaidBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 31, kMuzzleY = 41;
    static constexpr double kFloodY = 90;  // px, the flooded surface line
    // Side shots come in from either room edge at these x, at y from
    // kSideTop to kSideTop + kSideSpread.
    static constexpr double kSideLeftX = 0, kSideRightX = 380;
    static constexpr int kSideTop = 120, kSideSpread = 300;
    static constexpr double kSideSpeed = 2.25;
    static constexpr int kSideShotsUpTo = 10;

  protected:
    using BossBase::BossBase;
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    void flood();
    void drain();
    // One side shot from a random edge, fading in.
    void side_shot();
};

class objBoss2F : public MermaidBoss {
    ZK_KIND_BODY(objBoss2F)
  public:
    static constexpr int kWarningFrames = 180;
    int attack_type = 0;
    int warning_value = 0;  // frames the flood warning still shows (its fade)
    objBoss2F() : MermaidBoss("objBoss2F") {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void enemy_begin_step() override;
    void boss_timer(int n) override;
    void on_clear_all() override;
    void on_blast() override;
    ZK_FIELDS(objBoss2F, attack_type, warning_value);
};

class objBoss2FA : public MermaidBoss {
    ZK_KIND_BODY(objBoss2FA)
  public:
    static constexpr int kLineShots = 20;
    int attack_type = 0;
    int attack_type2 = 0;
    int lockon = 0;  // 1 the warning line follows the hero, 2 it holds `dir`
    double dir = 0;
    objBoss2FA() : MermaidBoss("objBoss2FA") {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void boss_timer(int n) override;
    void on_clear_all() override;
    ZK_FIELDS(objBoss2FA, attack_type, attack_type2, lockon, dir);
};

// [SECTION] The Minotaur
// Walls of bullets across the arena at one of five heights, then a set of
// bullets hung from the ceiling that drops.

class MinotaurBoss : public BossBase {
  public:
    static constexpr double kRowLeftX = 45, kRowRightX = 455;
    static constexpr double kHangY = 20;
    static constexpr double kHangDrift = 0.1;  // px/frame
    int attack_type = 0;
    int attack_y = 0;  // px, the top of the rows' band
    int toggle = 0;    // 0: the next hanging set is the seven, -30: the six
    int toggle2 = 0;   // 0: the next rows come from the left, 1: from the right

  protected:
    using BossBase::BossBase;
    void pick_row();
    // Three rows of `count` heavy bullets from the side whose turn it is.
    void fire_rows(int count, double speed_step);
    // The set whose turn it is hangs from the ceiling, each with a puff;
    // `look` is what the hanging bullets show.
    void hang_set(const char* look);
    void draw_row_warning(Renderer& r, double fade) const;
    void draw_drop_lines(Renderer& r) const;
    ZK_FIELDS(MinotaurBoss, attack_type, attack_y, toggle, toggle2);
};

class objBoss3F : public MinotaurBoss {
    ZK_KIND_BODY(objBoss3F)
  public:
    objBoss3F() : MinotaurBoss("objBoss3F") {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void boss_timer(int n) override;
    void on_clear_all() override;
};

class objBoss3FA : public MinotaurBoss {
    ZK_KIND_BODY(objBoss3FA)
  public:
    static constexpr double kRingX = 20, kRingY = 20;  // px from (x, y), the axe's head
    double dir = 0;
    objBoss3FA() : MinotaurBoss("objBoss3FA") {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void boss_timer(int n) override;
    ZK_FIELDS(objBoss3FA, dir);
};

// [SECTION] The Sphinx
// Orbs circling its face that burst, then a feint: a warning block jumps
// from side to side, faster and faster, and the lasers strike where it stops.

class SphinxBoss : public BossBase {
  public:
    static constexpr double kMuzzleX = 52, kMuzzleY = 13;
    int attack_type = 0;
    int attack_timer = 0;
    int attack_target = 1;  // 1 the left (or top) block, -1 the right (or bottom)

  protected:
    using BossBase::BossBase;
    double mx() const { return x + kMuzzleX; }
    double my() const { return y + kMuzzleY; }
    // One run of a feint's flipping step on timer `t`: `first_type` is the
    // attack_type of its first run, which becomes `shown_type` with a fresh
    // count from `counts`; then a flip at 3 + `spread`·(count / top)², or the
    // end, with `then` started at `then_at`.
    void feint_step(int t, int first_type, int shown_type, int count_lo, double spread, double top,
                    int then, int then_at);
    void fire_lasers(bool horizontal, int lasts);
    // The feint's fade: full while it flips, then the fade of timer `t`.
    double feint_fade(int t) const { return attack_timer >= 0 ? 45 : telegraph_fade(t); }
    void draw_vertical_block(Renderer& r, double fade) const;
    void draw_horizontal_block(Renderer& r, double fade) const;
    ZK_FIELDS(SphinxBoss, attack_type, attack_timer, attack_target);
};

class objBoss4F : public SphinxBoss {
    ZK_KIND_BODY(objBoss4F)
  public:
    objBoss4F() : SphinxBoss("objBoss4F") {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void boss_timer(int n) override;
    void on_clear_all() override;
};

class objBoss4FA : public SphinxBoss {
    ZK_KIND_BODY(objBoss4FA)
  public:
    objBoss4FA() : SphinxBoss("objBoss4FA") {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void boss_timer(int n) override;
};

// The frames to a feint's next flip with `count` flips left: 3 + spread ·
// (count / top)², rounded to whole frames.
int feint_interval(int count, double spread, double top);

}  // namespace zk
