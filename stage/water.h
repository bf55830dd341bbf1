#pragma once
// [SECTION] Water
// objWater floods a room from its surface line down to the room's bottom,
// across the room's whole width. Movement meets it through RoleWater (the
// hero and the pieces fall slower in it, the hero steers and jumps softer),
// the hero's entry throws splash drops (objWaterParticle, through
// RoleWaterParticle), and bubbles (objWaterBubble) rise from the hero and
// from the walls under the surface.
//
// The surface follows its target level: a point walks toward the target at
// `walk_speed` px a frame and the surface eases after that point by
// 1/`ease` of the gap a frame. Enemies and bosses move the target through
// the messages below; a torch asks water_covers() whether it is drowned.
//
// Drawing: the room's picture below the surface is copied, brightened at the
// surface line, split into a blue and a warm copy a pixel apart, and put
// back through the wave effect; then the floor's own water art (the body's
// colour wash and the surface's glints, one frame per tile set) lies over it.
#include "core/state_key.h"
#include "engine/core/instance.h"
#include "engine/render/surface.h"

namespace zk {

// [SECTION] Messages

// The switching enemy floods or drains the room: a water body whose target
// level is its start level takes `level` as its target, one whose target is
// `level` takes its start level back, any other is left alone. Broadcast by
// the enemy; answered by the water.
struct WaterLevelToggle {
    double level = 80;  // px, the flooded surface line
};

// A boss floods or drains its room: every water body takes `level` as its
// target, or its start level back with `to_start`. Broadcast by the boss;
// answered by the water.
struct WaterTargetSet {
    double level = 0;  // px, the surface line to go to
    bool to_start = false;
};

// A picture kept only for drawing. A copied instance (a saved state) starts
// without one and makes its own on its next drawing, so states stay small
// and never share pixels.
struct DrawingSurface {
    Surface surface;
    DrawingSurface() = default;
    DrawingSurface(const DrawingSurface&) {}
    DrawingSurface& operator=(const DrawingSurface&) { return *this; }
};

// [SECTION] The water body

class objWater : public Instance {
    ZK_KIND_BODY(objWater)
  public:
    static constexpr int kDefaultDepth = -50;   // over the world, under the room light
    static constexpr double kTimeStep = 0.008;  // wave cycles per frame (125 frames a cycle)
    static constexpr int kFirstBubbles = 2;     // frames from creation to the first bubbles
    static constexpr int kBubbleEvery = 4;      // frames

    double start_y = 0;            // px, the surface line it was placed at
    double target_y = 0;           // px, where the surface is to go
    double previous_target_y = 0;  // px, the target seen last frame
    double current_y = 0;          // px, the point walking toward the target
    double walk_speed = 4;         // px/frame, the walking point's speed
    double ease = 25;              // the surface closes 1/ease of its gap to the point a frame
    double time = 0;               // wave phase, 0..1
    int tileset = 0;               // the floor's water art; 0: the room's tile set

    static void describe(KindSetup<objWater>& k);
    void on_create() override;
    void on_room_start() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    void on_level_toggle(WaterLevelToggle& m);
    void on_target_set(WaterTargetSet& m);
    // For a search over moments of play: the surface and its target, in
    // 20-px cells.
    void on_state_key(StateKeyQuery& q);

    // The surface line (px, room coordinates).
    double surface() const { return y; }
    // Frees the drawing copy (the view changed size); the next drawing makes
    // a new one.
    void drop_surface() { copy_.surface.free(); }

  private:
    void fit_box();
    void spawn_bubbles();
    DrawingSurface copy_;
    ZK_FIELDS(objWater, start_y, target_y, previous_target_y, current_y, walk_speed, ease, time,
              tileset);
};

// Whether any water covers the point (x, y): a torch there goes out.
bool water_covers(World& w, double x, double y);

// [SECTION] Splash drops and bubbles

// A drop thrown up by the hero's entry: it flies by the automatic motion
// (gravity 0.185 down, friction 0.01), fades by 0.02 a frame, goes at a
// solid, and at the water once it is `destroyable` (from its third frame),
// so a drop thrown up falls back in and vanishes.
class objWaterParticle : public Instance {
    ZK_KIND_BODY(objWaterParticle)
  public:
    static constexpr double kGravity = 0.185;
    static constexpr double kFriction = 0.01;
    static constexpr double kFade = 0.02;
    static constexpr int kSafeFrames = 2;
    int destroyable = 0;

    static void describe(KindSetup<objWaterParticle>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void touch_solid(Instance&) { destroy(); }
    void touch_water(Instance&) {
        if (destroyable) destroy();
    }
    ZK_FIELDS(objWaterParticle, destroyable);
};

// A bubble rising on a wobble; it goes once its top is out of the water or
// when it meets a solid. Its frame (its size) is fixed: small ones are the
// most common, and bigger ones rise faster.
class objWaterBubble : public Instance {
    ZK_KIND_BODY(objWaterBubble)
  public:
    double delta = 0;  // radians, the wobble's phase
    double spd = 0;    // px/frame, rising

    static void describe(KindSetup<objWaterBubble>& k);
    void on_create() override;
    void on_step() override;
    void touch_solid(Instance&) { destroy(); }
    ZK_FIELDS(objWaterBubble, delta, spd);
};

}  // namespace zk
