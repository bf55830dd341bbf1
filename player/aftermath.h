#pragma once
// [SECTION] What follows a hit, a death and a clear
// objPlayerHurtEffect: the red edges over the whole view after every hit
// (and the crush), with a short white flash; gone after 20 frames.
// objPlayerDead: the fallen body, thrown by the killing hit; it rebounds
// from floors and walls with the hero's own movement routines and stays.
// objPlayerStand: the hero standing in the door after a clear; he turns,
// walks in, darkens and fades out.
#include "core/camera.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayerHurtEffect : public Instance {
    ZK_KIND_BODY(objPlayerHurtEffect)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
};

class objPlayerDead : public Instance {
    ZK_KIND_BODY(objPlayerDead)
  public:
    static constexpr double kFloorRebound = 0.185;  // part of the landing speed kept
    static constexpr double kFloorFriction = 0.75;  // horizontal speed kept per landing
    static constexpr double kWallRebound = 0.7;     // horizontal speed kept off a wall

    double hsp = 0;  // px/frame
    double vsp = 0;  // px/frame, positive down
    int xscale = 1;  // facing when drawn

    static void describe(KindSetup<objPlayerDead>& k);
    // The camera follows the falling body.
    void on_camera_aim(CameraAim& aim) { aim.hold(x, y - 10); }
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objPlayerDead, hsp, vsp, xscale);
};

class objPlayerStand : public Instance {
    ZK_KIND_BODY(objPlayerStand)
  public:
    static constexpr int kStandFrames = 60;

    int fade = 0;      // 1 once he walks in
    double blend = 0;  // 0 his own colours .. 1 black

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objPlayerStand, fade, blend);
};

}  // namespace zk
