#pragma once
// Spikes: the plain spikes that retract and return, the spiky balls that
// rebound from solids, and the rising spikes that climb a room from below,
// carrying the rising floor, until their stop line brakes them. Each declares
// its contact with the hero and calls his hazard rule, which spares him
// while the hazard's opacity is below 0.9 or he is invincible.
#include "core/camera.h"
#include "core/messages.h"
#include "core/state_key.h"
#include "engine/audio/mixer.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayer;
class objSolidParent;
class objBottomSpikeStop;

// [SECTION] Spikes
// A spike pointing up; it hurts only a hero coming down onto it. A room may
// give it timer 0: it then goes in and comes out every 120 frames. Its
// opacity follows `is_showing` over 10 frames and picks the frame it shows
// (the art goes in as the opacity falls); it is drawn opaque.
class objSpike : public Instance {
    ZK_KIND_BODY(objSpike)
  public:
    static constexpr int kToggleFrames = 120;
    static constexpr double kFade = 0.1;  // opacity per frame
    int is_showing = 1;                   // whether it is out

    static void describe(KindSetup<objSpike>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_end_step() override;
    void on_draw(Renderer& r) override;
    void touch_hero(objPlayer& hero);
    // The room is cleared: in for good.
    void on_room_cleared(RoomCleared&);
    // For a search over moments of play: out or in, harmful or not, and how
    // long until it turns, in 10-frame steps.
    void on_state_key(StateKeyQuery& q);
    ZK_FIELDS(objSpike, is_showing);
};

// A spike pointing down; it hurts only a hero coming up into it. It retracts
// like the spike pointing up when its room gives it a timer.
class objSpike2 : public objSpike {
    ZK_KIND_BODY(objSpike2)
  public:
    static void describe(KindSetup<objSpike2>& k);
    void on_create() override;
    void touch_hero_below(objPlayer& hero);
};

// [SECTION] Spiky ball
// Moves by automatic motion at the speed its room gives it and turns back,
// on both axes, when it touches a solid: once a frame, however many solids
// it touches (a wall of stacked cells would otherwise turn it back twice).
class objSpikyBall : public Instance {
    ZK_KIND_BODY(objSpikyBall)
  public:
    int64_t turned_frame = -1;  // the frame it last turned back in

    static void describe(KindSetup<objSpikyBall>& k);
    void on_create() override;
    void touch_hero(objPlayer& hero);
    void touch_solid(objSolidParent&);
    // The room is cleared: it goes in a puff of dust.
    void on_room_cleared(RoomCleared&);
    void on_state_key(StateKeyQuery& q);
};

// [SECTION] Rising spikes
// A row of spikes as wide as the room that waits 180 frames, then climbs,
// faster the farther it is below the hero, and never more than 380 px below
// him. It carries the rising floor 20 px below its line and holds the view
// above itself. Touching its stop line it brakes for 45 frames and stops for
// good with a thud. It rumbles and shakes the view while it moves.
class objBottomSpike : public Instance {
    ZK_KIND_BODY(objBottomSpike)
  public:
    static constexpr int kWaitFrames = 180;
    static constexpr double kAccel = 0.007;    // px/frame per frame
    static constexpr double kTopSpeed = 0.35;  // px/frame
    static constexpr int kBrakeFrames = 45;
    static constexpr double kMaxBehind = 380;  // px below the hero's point
    static constexpr double kFloorBelow = 20;  // px from its line to the floor's top

    double vsp = 0;  // climbing speed, px/frame, upward
    int enabled = 0;
    int stop_ready = 0;  // 1 while it brakes at a stop line
    int stop_count = 40;
    InstanceId floor = kNoone;  // the rising floor it carries
    VoiceId shake_sound;        // the rumble while it plays

    static void describe(KindSetup<objBottomSpike>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void on_room_end() override { destroy(); }
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    void touch_hero(objPlayer& hero);
    void touch_stop(objBottomSpikeStop&);
    void on_camera_aim(CameraAim& aim) { aim.limit_below(y); }
    void on_state_key(StateKeyQuery& q);
    ZK_FIELDS(objBottomSpike, vsp, enabled, stop_ready, stop_count, floor);

  private:
    bool paused() const;
    void rumble(double power);
    void stop_rumble();
};

// The rising spikes' stop line: they brake on touching it. Once the hero has
// climbed past it the view keeps above it, and its shade, which lay above
// the line, crosses below it over 20 frames.
class objBottomSpikeStop : public Instance {
    ZK_KIND_BODY(objBottomSpikeStop)
  public:
    static constexpr int kDepth = -81;
    static constexpr double kDeltaStep = 0.05;
    bool is_over = false;  // the hero has climbed past it (set by the camera's aim)
    double delta = 0;      // 0 to 1 once is_over

    static void describe(KindSetup<objBottomSpikeStop>& k);
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    void on_camera_aim(CameraAim& aim) { aim.stop_line(y, is_over); }
    void on_state_key(StateKeyQuery& q) { q.add_flag(is_over); }
    ZK_FIELDS(objBottomSpikeStop, is_over, delta);
};

}  // namespace zk
