#pragma once
// [SECTION] Gimmicks
// The small things of a room the hero meets on his way up: springs that
// throw him high, fountains that give back a hit point once per floor,
// torches that water puts out, the gun triggers that wake the guns up as he
// passes, the secret trigger that opens a hidden passage for a hero who has
// not been hit, and the key that reveals the secret floor. Signs are in
// stage/signs.h, the boss's orb in stage/orbs.h.
//
// Each gimmick declares its contact with the hero and calls his touch_*
// routine (player/player.h), which keeps his side of the rule; what happens
// to the gimmick itself is here. All are one 20 x 20 cell with origin 0 0.
#include "core/messages.h"
#include "core/state_key.h"
#include "engine/core/instance.h"
#include "player/player.h"

namespace zk {

class objCoreTrigger;
class objReverseMarker;
class objSolidParent;

// [SECTION] Springs
// Landing on a spring from above throws the hero up at 10 px/frame; the
// spring shows its compressed frame for 9 frames. A spring its room sets
// moving turns back at a reversal marker.
class objSpring : public Instance {
    ZK_KIND_BODY(objSpring)
  public:
    static constexpr int kCompressedFrames = 9;

    static void describe(KindSetup<objSpring>& k);
    void on_create() override;
    void on_timer(int n) override;
    // Frame 1 while compressed.
    bool compressed() const { return int(image_index) == 1; }
    void touch_hero(objPlayer& hero) { hero.touch_spring(*this); }
    void touch_marker(Instance&) { reverse(); }

  protected:
    // A moving spring's velocity turns round; a resting one stays put.
    void reverse();
};

// A spring on a carriage: an active core trigger under it sets it moving
// (vertically for the trigger's action 0, horizontally for 1), and it turns
// back at solids as well as at reversal markers.
class objDoubleSpring : public objSpring {
    ZK_KIND_BODY(objDoubleSpring)
  public:
    static void describe(KindSetup<objDoubleSpring>& k);
    void on_create() override;
    void touch_trigger(objCoreTrigger& trigger);
    void touch_solid(Instance&) { reverse(); }
};

// [SECTION] Fountains
// Flowing, it loops every frame but its last at 0.5 frames per frame. The
// hero who lands in it below his maximum drinks (his rule, player.cpp): he
// tells it FountainDrunk, and it shows its dry last frame for the rest of
// the room. A flowing fountain gives light.
class objFountain : public Instance {
    ZK_KIND_BODY(objFountain)
  public:
    int drink = 0;  // 1 once drunk

    static void describe(KindSetup<objFountain>& k);
    void on_create() override;
    void on_end_step() override;
    void on_drunk(FountainDrunk&);
    void touch_hero(objPlayer& hero) { hero.touch_fountain(*this, drink != 0); }
    bool gives_light() const { return drink == 0; }
    ZK_FIELDS(objFountain, drink);
};

// [SECTION] Torches
// A lit torch flickers (0.25 frames per frame, from a random frame) and
// gives light; water over its middle puts it out for the rest of the room,
// with a puff of smoke. It lights nothing else and harms nothing.
class objTorch : public Instance {
    ZK_KIND_BODY(objTorch)
  public:
    int is_lit = 1;

    void on_create() override;
    void on_step() override;
    // Water reached it: the flame goes out in a puff (once).
    void put_out();
    bool gives_light() const { return is_lit != 0; }
    ZK_FIELDS(objTorch, is_lit);
};

// [SECTION] Gun triggers
// The guns are enemies-layer kinds the stage cannot name; the trigger tells
// them through this message, and every gun whose box overlaps `area` takes
// the settings.
//
// A gun that answers GunTrigger must, when `area` overlaps its box:
//   - set its shot speed `spd` to `shotspd`,
//   - set its own motion: hspeed = `hspd`, vspeed = `vspd`,
//   - set its `interval` to `interval`,
//   - fire its first shot `interval` + `firstshot_interval` frames from now
//     (its shot timer set to that sum), then every `interval` as usual,
//   - count itself in `guns`.
struct GunTrigger {
    Box area;                    // px, the trigger's box
    double shotspd = 0;          // px/frame, the speed of each shot
    double hspd = 0;             // px/frame, the gun's own horizontal motion
    double vspd = 0;             // px/frame, the gun's own vertical motion
    int interval = 0;            // frames between two shots
    int firstshot_interval = 0;  // frames the first shot waits beyond one interval
    int guns = 0;                // how many guns took the settings

    // Whether a gun at this box is one the trigger configures.
    bool covers(const Instance& gun) const { return area.overlaps(gun.box()); }
    // The frames until a configured gun's first shot.
    int first_shot() const { return interval + firstshot_interval; }
};

// Touched by the hero: every objGunTrigger2 of the room switches on, and
// this trigger goes. Invisible.
class objGunTrigger : public Instance {
    ZK_KIND_BODY(objGunTrigger)
  public:
    static void describe(KindSetup<objGunTrigger>& k);
    void on_create() override;
    void touch_hero(objPlayer& hero);
};

// Switched on, on its next frame it hands its settings to every gun its box
// overlaps and goes. Invisible.
class objGunTrigger2 : public Instance {
    ZK_KIND_BODY(objGunTrigger2)
  public:
    int on = 0;
    double shotspd = 0;  // px/frame
    double hspd = 0;     // px/frame
    double vspd = 0;     // px/frame
    int interval = 0;    // frames
    int firstshot_interval = 0;

    void on_create() override;
    void on_step() override;
    ZK_FIELDS(objGunTrigger2, on, shotspd, hspd, vspd, interval, firstshot_interval);
};

// [SECTION] Secrets
// Touched by a hero who has taken no hit in this game, it switches on; on
// its next frame every solid its box overlaps goes (the hidden passage
// opens), and so does the trigger. A hero who has been hit can touch it
// without effect. Invisible.
class objSecretTrigger : public Instance {
    ZK_KIND_BODY(objSecretTrigger)
  public:
    int on = 0;

    static void describe(KindSetup<objSecretTrigger>& k);
    void on_create() override;
    void on_step() override;
    void touch_hero(objPlayer& hero);
    // For a search over moments of play: the passage still shut. The solids
    // it removes are plain walls that say nothing of themselves, so without
    // this the moments before and after it opens would look the same.
    void on_state_key(StateKeyQuery& q) { q.add_flag(on == 0); }
    ZK_FIELDS(objSecretTrigger, on);
};

// The key to the secret floor: the first touch marks the secret found and
// saves the profile; the stage select then offers the floor.
class objCowLevelKey : public Instance {
    ZK_KIND_BODY(objCowLevelKey)
  public:
    static void describe(KindSetup<objCowLevelKey>& k);
    void on_create() override;
    void touch_hero(objPlayer& hero);
};

}  // namespace zk
