#pragma once
// [SECTION] The hero
// objPlayer jumps by himself every time he lands on something; the player
// only steers him left and right. He never attacks: touching a lit core
// strikes it, and the core's beam hurts the enemies for him.
//
// His reference point is (x + 10, y - 15) with his feet at y: his boxes and
// his drawing put the sprite's origin on his centre line x + 10.
//
// Frame order: timers (0 landing frame, 1 hurt frames, 11 play-time clock),
// the step (steering, water, the vertical move, landing and jumping), then
// the contact phase, where the doors, gimmicks and hazards that touch him
// call his touch_* routines (they declare the contact, since they lie in the
// layers above him), then the missile check in his end step, then drawing.
#include <vector>

#include "core/messages.h"
#include "core/state_key.h"
#include "engine/core/instance.h"

namespace zk {

class Game;
struct Sprite;

// Roles he needs filled by kinds of the layers above: the enemies' missile
// family (what meets his small hit box), the splash of water he falls into.
ZK_ROLE(RoleEnemyMissile);
ZK_ROLE(RoleWaterParticle);

// Told to the missile that hit him: it goes if it is destroyable.
struct MissileHitHero {};
// Told to the fountain he drank from: it shows itself drunk.
struct FountainDrunk {};
// Told to the orb he collected: it plays its pick-up.
struct OrbCollected {};

// A point of his predicted path: his feet's centre (x + 10, y), px.
struct ArcPoint {
    double x = 0, y = 0;
};

// Which way a hazard harms: spikes hurt only from the side they point to.
enum class HazardSide { Any, FromAbove, FromBelow };

class objPlayer : public Instance {
    ZK_KIND_BODY(objPlayer)
  public:
    static constexpr double kJumpSpeed = -5.5;       // px/frame, off a landing
    static constexpr double kJumpSpeedWater = -4.5;  // px/frame, when he was in water
    static constexpr double kSpringSpeed = -10;      // px/frame
    static constexpr int kInvinStart = 105;          // frames, at room start
    static constexpr int kInvinHit = 150;            // frames, after a hit
    static constexpr int kHurtFrames = 20;
    static constexpr int kLandingFrames = 10;
    static constexpr int kStrikesPerLife = 19;
    static constexpr int kClockTick = 6;       // frames, one tenth of a second
    static constexpr int kClockCap = 3599999;  // tenths: 99:59:59.9
    static constexpr int kSaveEveryTicks = 100;

    double vsp = 0;           // px/frame, positive down
    double hspd = 2.5;        // px/frame, steering out of water
    double whspd = 1.35;      // px/frame, steering in water
    int xscale = 1;           // facing: 1 right, -1 left
    int invin = kInvinStart;  // frames; harm is ignored while above 0; keeps falling below 0
    int flash = 0;            // frames of white flash left
    int floor_frame = 0;      // 1 on the frame of a landing, 0 or less otherwise
    int water_status = 0;     // 1 if he was in water at the last water test
    int is_hurt = 0;          // shows the hurt frames
    int is_win = 0;           // he has collected the orb: frozen, drawn standing
    double last_floor_y = 0;  // px, top of what he last landed on; the camera sets -10000 once used
    const Sprite* stick_sprite = nullptr;
    int time_save = 0;  // play-time ticks since the last profile save

    static void describe(KindSetup<objPlayer>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_core_bonus_tick(CoreBonusTick&);
    // For a search over moments of play: where he is and how fast he falls,
    // in coarse cells.
    void on_state_key(StateKeyQuery& q);
    void on_draw(Renderer& r) override;

    // Harm from a missile or a hazard (the caller checks invincibility).
    void hurt(Instance& cause);
    // Counts the death, removes him and puts up the game-over screen.
    void death();
    // One step of the life bonus, run for every plain core he strikes.
    void core_bonus_tick();
    // He landed on a fountain that is not drunk while below his maximum.
    void drink_fountain(Instance& fountain);
    // He touched the orb after it finished rising.
    void collect_orb(Instance& orb);

    // --- what touches him (called from the other kind's contact reaction)
    void touch_spring(Instance& spring);
    // He takes an open door on the frame he lands.
    void touch_door(Instance& door, bool open);
    // A sign speaks when he lands on it (the sign checks it is unread).
    bool may_read_sign() const;
    void touch_fountain(Instance& fountain, bool drunk);
    void touch_orb(Instance& orb, bool risen);
    bool may_press_arrow_switch() const;
    void touch_hazard(Instance& hazard, HazardSide side = HazardSide::Any);

    // The landing-arc preview: his path over the next frames, steered as he
    // is steered now, with his own motion, up to and with the frame he lands
    // (at most max_frames points). He is left exactly as he was.
    static constexpr int kArcFrames = 180;
    static constexpr int kArcDotGap = 3;  // frames between two dots
    std::vector<ArcPoint> predict_arc(int max_frames = kArcFrames);
    // The arc as a dotted line ending in a bar where he lands (the HUD
    // draws it over the room's light).
    void draw_arc_preview(Renderer& r);

    // The shown frame: 0, or 1 for the landing frame.
    int shown_frame() const { return int(image_index) & 1; }

  private:
    // One frame of his motion: steering, the water's catch, gravity and the
    // landing test; the wall he lands on, or null. `effects` makes the splash
    // and its sound (his step; the arc preview runs without them).
    Instance* motion_frame(int dir, bool effects, bool& in_water);
    void use_body_box();
    void publish_position();
    void land(Instance& contact, bool was_in_water);
    void crush();
    void break_floor(Instance& floor);
    void check_missiles();
    void draw_part(Renderer& r, const Sprite& spr, double frame, double y, bool white,
                   uint32_t tint, double alpha);
    ZK_FIELDS(objPlayer, vsp, hspd, whspd, xscale, invin, flash, floor_frame, water_status, is_hurt,
              is_win, last_floor_y, stick_sprite, time_save);
};

}  // namespace zk
