#pragma once
// Short-lived effects spawned by play: rings, flashes, sparkles, dust, the
// glow left by a vanished missile, light sparks and the broken pieces that
// fall and rebound. None of them affects play.
#include "engine/core/instance.h"

namespace zk {

// Green ring where a core is struck (a spawner may re-tint it). Additive.
class objCircleOn : public Instance {
    ZK_KIND_BODY(objCircleOn)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
};

// Two-frame full-view white flash.
class objFlash : public Instance {
    ZK_KIND_BODY(objFlash)
  public:
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
};

// Effects that play their animation once and go.
class objAnimOnce : public Instance {
    ZK_KIND_BODY(objAnimOnce)
  public:
    void on_animation_end() override { destroy(); }
};

class objTwinkle : public objAnimOnce {
    ZK_KIND_BODY(objTwinkle)
  public:
    void on_create() override;
};

// Dust puffs slow down by a factor every frame after their move.
class objDustP : public objAnimOnce {
    ZK_KIND_BODY(objDustP)
  public:
    void on_end_step() override;
    double decay = 0.925;  // speed factor per frame
};

class objDust : public objDustP {
    ZK_KIND_BODY(objDust)
  public:
    void on_create() override;
};

class objDust2 : public objDustP {
    ZK_KIND_BODY(objDust2)
  public:
    void on_create() override;
};

class objDust3 : public objDust2 {
    ZK_KIND_BODY(objDust3)
  public:
    void on_create() override;
};

// What a removed enemy missile leaves: the vanish animation of its look
// (the look's name with "Vanish" after it, sprEnMis2Vanish for sprEnMis2),
// or the plain ring for a look without one of its own.
class objEnemyMissileEffect : public objAnimOnce {
    ZK_KIND_BODY(objEnemyMissileEffect)
  public:
    void on_create() override;
    // Shows the vanish animation of a missile's look (null: the plain ring).
    void set_missile_look(const Sprite* look);
};

class objLightPiece : public objDustP {
    ZK_KIND_BODY(objLightPiece)
  public:
    void on_create() override;
};

// A broken piece: falls, rebounds off solids and fades while it rests.
class objPiece : public Instance {
    ZK_KIND_BODY(objPiece)
  public:
    double hsp = 0;  // px/frame
    double vsp = 0;  // px/frame, positive down
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objPiece, hsp, vsp);
};

// Sprays `n` instances of an effect kind around (cx, cy), each displaced by
// up to `spread` px on each axis, moving in a random direction at a speed in
// [smin, smax).
void spawn_spray(World& w, const Kind* kind, int n, double cx, double cy, double spread,
                 double smin, double smax, int depth);

}  // namespace zk
