#pragma once
// Enemy missiles: everything thrown at the hero. One family, objEnmis and
// three kinds derived from it; every step that acts on missiles acts on all
// four. A missile hurts the hero through his small hit box, and the
// clear-all removes it.
//
// The look (sprite) is part of a missile's state: several rules test it
// (a wall-stopped missile showing sprEnMis2 passes walls, sprBossMis3 bursts
// into six at a wall, bosses remove missiles by look).
//
// Spawning (every enemy, boss and emitter goes through these):
//
//     auto* m = missile_spawn<objEnmis_nonpass>(w, x, y, 3, aim_at_hero(g, x, y));
//     m->set_look("sprBossMis3");
//
// A missile is created at layer -10 (drawn above the world) moving at the
// given speed and direction; a spawner then sets what else it needs (look,
// friction, gravity, destroyable, opacity).
#include "engine/core/instance.h"
#include "player/player.h"

namespace zk {

struct Globals;

// The plain missile: it passes through every solid.
class objEnmis : public Instance {
    ZK_KIND_BODY(objEnmis)
  public:
    static constexpr int kDepth = -10;  // layer every spawner uses
    double flash = 1;                   // spawn flash, falls by 0.125 per frame
    int out = 0;                        // 1 once the missile has left the room; it then fades out
    double spd = 0;                     // a spare speed slot (a freeze keeps the speed here)
    int destroyable = 1;                // 1: removed when it hurts the hero
    static void describe(KindSetup<objEnmis>& k);
    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    // It hit the hero: a destroyable missile stops and goes.
    void on_hit_hero(MissileHitHero&);
    // Removes the missile, leaving its vanish effect (unless it had faded).
    void vanish() { destroy(); }
    // Shows another look by sprite name ("sprBossMis1"); the animation keeps
    // its frame.
    void set_look(const char* name);
    // True if the missile shows the look of that name.
    bool has_look(const char* name) const;

  protected:
    // The kind's own motion, run every frame after the common step (fading,
    // spawn flash).
    virtual void missile_step() {}
    ZK_FIELDS(objEnmis, flash, out, spd, destroyable);
};

// The wall-stopped missile: removed when it touches a solid (one-way floors
// excepted), unless it shows sprEnMis2; showing sprBossMis3 it bursts into
// six plain missiles there.
class objEnmis_nonpass : public objEnmis {
    ZK_KIND_BODY(objEnmis_nonpass)
  public:
    static void describe(KindSetup<objEnmis_nonpass>& k);
    void on_create() override;
    // Touching a solid (or anything else that stops it): the wall rule.
    void touch_solid(Instance& solid);
};

// The lobbed missile: its horizontal speed decays and its fall is capped.
class objEnmis_friction : public objEnmis {
    ZK_KIND_BODY(objEnmis_friction)
  public:
    static constexpr double kDecay = 0.98;  // horizontal speed factor per frame
    static constexpr double kMaxFall = 6;   // px/frame
    void on_create() override;

  protected:
    void missile_step() override;
};

// The spinner: circles a centre (a fixed point, or an instance) instead of
// flying; it has no speed of its own.
class objEnmis_spin : public objEnmis {
    ZK_KIND_BODY(objEnmis_spin)
  public:
    InstanceId p = kNoone;    // the instance it circles while px is -1
    double px = -1, py = -1;  // px, a fixed centre; px -1: circle p
    double center = 0;        // px, added to both coordinates of the centre
    double dis = 0;           // px, the current radius
    double dispp = 3;         // px/frame the radius grows
    double dislimit = 48;     // px, the radius stops growing once past this
    double dir = 0;           // degrees, the current angle
    double dirpp = 2;         // degrees/frame, positive counter-clockwise
    int select = 0;           // a mark spawners use to pick spinners out
    // Where p last stood (px): a spinner whose centre instance is gone keeps
    // circling this point.
    double last_cx = 0, last_cy = 0;
    int has_last = 0;
    void on_create() override;

  protected:
    void missile_step() override;
    ZK_FIELDS(objEnmis_spin, p, px, py, center, dis, dispp, dislimit, dir, dirpp, select, last_cx,
              last_cy, has_last);
};

// [SECTION] Spawning

// Creates a missile of `kind` (objEnmis or a kind derived from it) at (x, y),
// layer -10, moving at `speed` px/frame along `direction` (degrees,
// counter-clockwise, 0 to the right). Null if `kind` is not a missile kind.
objEnmis* missile_spawn(World& w, const Kind* kind, double x, double y, double speed,
                        double direction);
template <class T = objEnmis>
T* missile_spawn(World& w, double x, double y, double speed, double direction) {
    return static_cast<T*>(missile_spawn(w, kind_of<T>(), x, y, speed, direction));
}

// One step of the three spokes a boss builds round a fixed hub: a bullet
// of `look` born at (x, y) on each of 90, 210 and 330 degrees, at `depth`,
// flying out `growth` px a frame to `limit` px from (hub_x, hub_y), not
// turning until told; the hero's hit leaves them.
void spoke_step_spawn(World& w, double x, double y, double hub_x, double hub_y, int depth,
                      const char* look, double growth, double limit);

// A boss's ring of `count` spinners of `look` born at (x, y), spread evenly
// from `first` degrees, opening out 1 px a frame round the fixed point
// (cx, cy) with no limit to speak of, turning `turn` degrees a frame.
void spinner_ring_spawn(World& w, double x, double y, double cx, double cy, int count, double first,
                        const char* look, double turn);

// The direction (degrees, counter-clockwise, y down) from (x, y) to the
// hero's aim point (global.player_x, global.player_y).
double aim_at_hero(const Globals& g, double x, double y);

// The missile kind a gun's or turret's `type` names: 46 the wall-stopped
// missile, 48 (and anything else) the plain missile.
constexpr int kMissileTypeWallStopped = 46;
constexpr int kMissileTypePlain = 48;
const Kind* missile_kind_for_type(int type);

// Removes every enemy missile (each leaves its vanish effect).
void missiles_remove_all(World& w);

}  // namespace zk
