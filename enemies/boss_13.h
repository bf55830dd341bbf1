#pragma once
// The Wizard, the boss of the rooftop and the last of the tower: objBoss13F
// in the story, objBoss13FA in the Challenge. Both fall as a story boss
// does, and both fall the same way: no blasts and no orb; he freezes white,
// the clear is recorded and objLastBossFade whitens the screen with 23 booms
// before the game moves to the ending room.
//
// He grows out of his middle row as a rippling white shape while the cores
// stay dark, then fights one fixed cycle from the point he was placed at
// (S): a ring of 36 held around him, then burst; a red laser curtain over
// one half of the arena (twice, ring and curtain); eight bursts of four
// quick volleys of five; eight splitting shots aimed at the hero. The
// curtain's lasers and their warning are room coordinates of the arenas
// rm13FBoss and rm13FBossA, laid out for them.
//
// [SECTION] index: the Wizard, the fall
#include "enemies/boss.h"
#include "engine/audio/mixer.h"

namespace zk {

// [SECTION] The Wizard

class WizardBoss : public BossBase {
  public:
    // The entrance: the cores come back at frame 100, the fade-in runs from
    // frame 20 by kFadeStep a frame (125 frames), the first attack follows
    // kFirstAttack frames after it has settled.
    static constexpr int kFadeStart = 20, kCoresBack = 100, kFirstAttack = 60;
    static constexpr double kFadeStep = 0.008;
    static constexpr double kAnimate = 0.25;     // frames of his loop per frame
    static constexpr double kHoverStep = 0.01;   // hover phase per frame: 100 frames
    static constexpr double kHoverHeight = 8;    // px above and below S
    static constexpr double kFaceMargin = 10;    // px the hero must be off his x to turn him
    static constexpr int kRingShots = 36;        // the ring: one every 10 degrees
    static constexpr double kRingRadius = 30;    // px round S
    static constexpr double kRingBurst = 5;      // px/frame once burst
    static constexpr int kCurtainLasers = 10;    // the red curtain over one half
    static constexpr int kCurtainLasts = 30;     // frames at full width
    static constexpr int kRingPasses = 2;        // ring and curtain, twice
    static constexpr int kBurstVolleyShots = 5;  // 72 degrees apart
    static constexpr double kBurstVolleyTurn = 9;
    static constexpr double kBurstTurn = 18;  // degrees each burst turns further
    static constexpr int kBursts = 8;
    static constexpr int kSplitShots = 8;
    static constexpr double kSplitSpeed = 2;
    static constexpr double kShake = 5;

    // The curtains: the warning over each half (the tall part and the strip
    // by the raised ceiling), then where its lasers start.
    static constexpr Area kWarnLeft[] = {{60, 40, 200, 300}, {180, 20, 80, 20}};
    static constexpr Area kWarnRight[] = {{240, 40, 200, 300}, {240, 20, 80, 20}};
    struct CurtainLaser {
        double x, y, units;
    };
    // Laser i of the curtain over half `half` (0 left, 1 right).
    static CurtainLaser curtain_laser(int half, int i);

    int appear_played = 0;  // 1 once the entrance sound has played
    int is_dead = 0;        // 1 once he has fallen
    int attack_type = -1;   // the half about to be lasered: 0 left, 1 right, -1 none
    int attack_type2 = 0;   // splitting shots of this series
    int attack_type3 = 0;   // ring passes, then bursts
    double dir = 0;         // degrees, the volley's turn within a burst
    double dir2 = 0;        // degrees, the burst's turn
    double animate = 0;     // hover phase, 0 to 1
    double xscale = 1;      // 1 faces left (the art's way), -1 right
    double width = 0, height = 0, xoffset = 0, yoffset = 0;  // px, of his sprite
    int delta = 1;  // sign of the entrance ripple, flips every frame

    void on_create() override;
    void on_draw(Renderer& r) override;
    // Where he fires from: the point he was placed at.
    double sx() const { return xstart; }
    double sy() const { return ystart; }
    // His hover offset this frame, px.
    double hover_offset() const;
    // The opacity he is drawn at (the entrance's fade).
    double opacity() const { return image_alpha; }

  protected:
    using BossBase::BossBase;
    void boss_timer(int n) override;
    void enemy_step() override;
    void on_clear_all() override;
    void fall_begin() override;
    // What the story and the Challenge Wizard do differently at his fall.
    virtual void fall_reports() = 0;

  private:
    void draw_entrance(Renderer& r) const;
    ZK_FIELDS(WizardBoss, appear_played, is_dead, attack_type, attack_type2, attack_type3, dir,
              dir2, animate, xscale, width, height, xoffset, yoffset, delta);
};

class objBoss13F : public WizardBoss {
    ZK_KIND_BODY(objBoss13F)
  public:
    objBoss13F() : WizardBoss("objBoss13F") {}

  protected:
    // The final boss's achievement.
    void fall_reports() override;
};

class objBoss13FA : public WizardBoss {
    ZK_KIND_BODY(objBoss13FA)
  public:
    objBoss13FA() : WizardBoss("objBoss13FA") {}

  protected:
    // The run's score counter is hidden; no achievement.
    void fall_reports() override;
};

// [SECTION] The fall
// A white panel over the view that rises by kRise a frame (white after 200
// frames) while the screen shakes and 23 booms flash, 11 frames apart; the
// 24th count stops the rumble and moves to the ending room, 253 frames
// after the fall.

class objLastBossFade : public Instance {
    ZK_KIND_BODY(objLastBossFade)
  public:
    static constexpr int kDepth = -84;
    static constexpr int kBooms = 23;
    static constexpr int kBoomGap = 11;  // frames
    static constexpr double kRise = 0.005;
    static constexpr double kShake = 5;
    static constexpr double kGrow = 8;  // px the panel reaches past the view
    static constexpr int kDust2 = 7, kDust3 = 4;

    int boom_count = 0;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    void on_destroy() override;
    void on_room_end() override;

  private:
    void boom();
    void stop_rumble();
    VoiceId rumble_;  // the looping rumble, held so that exactly it stops
    ZK_FIELDS(objLastBossFade, boom_count);
};

}  // namespace zk
