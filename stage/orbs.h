#pragma once
// [SECTION] The orb
// A story boss leaves an orb where it falls.
// The orb rises 40 px over its first 40 frames, then bobs; three coloured
// rings of light trail round it, sparks drift off it and it flashes white
// every 40 frames. Once risen the hero can take it (his rule, player.cpp):
// he freezes, the clear is called and he tells the orb OrbCollected; the
// orb then gives way to its pick-up, objOrbGet, which stays until the room
// ends and draws the camera to itself.
#include <vector>

#include "core/camera.h"
#include "engine/core/instance.h"
#include "player/player.h"

namespace zk {

class objOrb : public Instance {
    ZK_KIND_BODY(objOrb)
  public:
    static constexpr int kRings = 3;
    static constexpr int kRingLength = 16;      // trail points per ring, 0 the head
    static constexpr double kRise = 40;         // px
    static constexpr double kBob = 9;           // px
    static constexpr double kRingRadius = 18;   // px
    static constexpr double kRingFlat = 0.125;  // the rings' height over their width
    static constexpr int kSparkEvery = 4;       // frames
    static constexpr int kFlashEvery = 40;      // frames

    double animate = 0;    // +0.025 a frame; it can be taken from 1 on
    double angle = 0;      // degrees, the rings' turn, +3 a frame
    int angle_update = 0;  // frames counted, for the trail's shift every second frame
    int ring_length = kRingLength;
    double flash = 0;    // 0..1, the white flash's strength
    double start_y = 0;  // px, where it appeared
    // The trails, ring i's point j at [i * ring_length + j]: position (px),
    // depth offset (px, negative behind the orb), colour (0xRRGGBB) and
    // opacity.
    std::vector<double> ring_x, ring_y, ring_z, ring_alpha;
    std::vector<int> ring_colour;

    static void describe(KindSetup<objOrb>& k);
    void on_create() override;
    void on_begin_step() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    bool risen() const { return animate >= 1; }
    void touch_hero(objPlayer& hero) { hero.touch_orb(*this, risen()); }
    // The hero took it: the pick-up takes its place.
    void on_collected(OrbCollected&);

    // A trail point's colour and opacity, by its place j in ring i's trail,
    // for the rings turned by `angle`.
    static uint32_t point_colour(int i, int j, double angle);
    static double point_alpha(int j);

    ZK_FIELDS(objOrb, animate, angle, angle_update, ring_length, flash, start_y, ring_x, ring_y,
              ring_z, ring_alpha, ring_colour);

  private:
    void shift_trails();
    void draw_rings(Renderer& r, bool front);
};

// The orb taken: seven slow rays of light turn behind it while it blinks
// white, and the camera holds on it.
//
// While the game has no stage-clear screen of its own (nothing plays
// RoleStageClear), the pick-up does that screen's work: it records the clear
// with stage_clear() and ends play in the room at once, and after
// kClearDelay frames it goes on as the screen would, to the next floor of
// the story slot, or to the menu when no slot is in use.
class objOrbGet : public Instance {
    ZK_KIND_BODY(objOrbGet)
  public:
    static constexpr int kRays = 7;
    static constexpr double kRayLength = 200;  // px
    static constexpr int kBlink = 2;           // frames
    static constexpr int kClearDelay = 260;    // frames, as the stage-clear screen waits
    static constexpr int kBlinkTimer = 0;
    static constexpr int kClearTimer = 1;
    static constexpr int kMenuRoom = 3;

    double light_scale = 0;  // 0..1, +0.1 a frame
    double light_angle = 0;  // degrees, +1 a frame
    int flash = 1;           // 1: drawn white
    int clear_status = 0;    // the recorded clear while it stands in for the screen; 0 if not

    static void describe(KindSetup<objOrbGet>& k);
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    void on_camera_aim(CameraAim& aim) { aim.hold(x, y); }
    ZK_FIELDS(objOrbGet, light_scale, light_angle, flash, clear_status);

  private:
    void stand_in_for_stage_clear();
};

}  // namespace zk
