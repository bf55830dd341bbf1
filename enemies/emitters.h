#pragma once
// Stage emitters: placed in rooms, they fire on their own without an enemy.
// The gun shoots missiles on a timer, the laser gun warns and then drops a
// laser, the turret locks on to the hero and fires along its aim line, and
// the lightning switches its bolt on and off. Each answers the clear-all
// (RoomCleared) itself; the turret also wakes with the blue set.
//
// Moving emitters turn back (velocity negated) at reversal markers and at
// solids, at most once a frame, however many they touch in that frame.
#include <vector>

#include "core/messages.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayer;
class objReverseMarker;
class objSolidParent;

// [SECTION] Gun
// Drawn at its cell's centre (x + 10, y + 10), which is also where its shots
// leave, turned by its angle. The three-way look spr3wayGun fires three shots
// 20 degrees apart. A gun that finds itself off (on 0) when its timer fires
// lets the timer lapse: it stays silent until something restarts timer 0.
class objGun : public Instance {
    ZK_KIND_BODY(objGun)
  public:
    static constexpr double kFireAnimation = 0.5;  // frames per frame
    static constexpr double kSpread = 20;          // degrees between three-way shots
    double spd = 3;                                // px/frame, the shots' speed
    int interval = 90;                             // frames between shots
    int on = 1;                                    // 0: the timer lapses without a shot
    int type = 46;                                 // 46 wall-stopped missiles, 48 plain ones
    int is_sound_play = 1;
    int turned_at = -1;  // the frame it last turned back

    static void describe(KindSetup<objGun>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_animation_end() override;
    void on_draw(Renderer& r) override;
    void fire();
    double shot_x() const { return x + 10; }
    double shot_y() const { return y + 10; }
    void touch_marker(objReverseMarker&);
    void touch_solid(objSolidParent&);
    void on_room_cleared(RoomCleared&);
    ZK_FIELDS(objGun, spd, interval, on, type, is_sound_play, turned_at);
};

// [SECTION] Laser gun
// Bolted to the ceiling: it travels, stops and shows the warned column under
// it for 60 frames, drops a laser for 120 frames, and travels on.
class objLaserGun : public Instance {
    ZK_KIND_BODY(objLaserGun)
  public:
    static constexpr int kWarnFrames = 60;
    static constexpr int kLaserFrames = 120;
    double spd = 1;           // px/frame, the travel speed kept while it stands
    double move_dir = 0;      // degrees, the travel direction kept while it stands
    int interval = 120;       // frames of travel between two lasers
    int attack_type = 0;      // 1 while the warning shows
    double laser_scale = 14;  // the laser's length in 20-px units
    int turned_at = -1;

    static void describe(KindSetup<objLaserGun>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    void touch_solid(objSolidParent&);
    void on_room_cleared(RoomCleared&);
    ZK_FIELDS(objLaserGun, spd, move_dir, interval, attack_type, laser_scale, turned_at);
};

// [SECTION] Turret
// A cycle of lock (the aim line follows the hero, 30 frames), aim (the line
// holds, 30), fire (30) and travel (100). Its core shows its status; the
// clear-all destroys it for good, the blue set wakes a dormant one.
class objTurret : public Instance {
    ZK_KIND_BODY(objTurret)
  public:
    enum : int { kDormant = 0, kActive = 1, kDestroyed = 2 };
    enum : int { kLockShutDown = -1, kLockNone = 0, kLockFollow = 1, kLockFixed = 2 };
    static constexpr int kStepFrames = 30;     // lock, aim and fire
    static constexpr int kTravelFrames = 100;  // travel before the next lock
    static constexpr double kAnimation = 0.25;
    static constexpr int kWallStoppedType = 46;  // the type whose shots walls stop
    double spd = 0;                              // px/frame, the travel speed kept while it aims
    double move_dir = 0;                         // degrees, the travel direction kept while it aims
    int status = kDormant;
    int lockon = kLockNone;
    double misspd = 2;  // px/frame, its shots' speed
    int type = 48;      // 46 wall-stopped missiles, 48 plain ones
    double dir = 0;     // degrees, the fixed aim
    int turned_at = -1;

    static void describe(KindSetup<objTurret>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    double centre_x() const { return x + 10; }
    double centre_y() const { return y + 10; }
    // Whether the aim line shows and which way it points (degrees).
    bool aim_line(double& angle) const;
    // Whether the aim line shows the tail past the solids: the shot will pass.
    bool aim_line_tail() const { return type != kWallStoppedType; }
    void lock();
    void aim();
    void fire();
    void resume();
    void touch_marker(objReverseMarker&);
    void touch_solid(objSolidParent&);
    void on_room_cleared(RoomCleared&);
    void on_colour_set_cleared(ColourSetCleared& m);
    ZK_FIELDS(objTurret, spd, move_dir, status, lockon, misspd, type, dir, turned_at);
};

// [SECTION] Lightning
// A bolt between two posts, centred on its position and as long as its
// horizontal scale x 20 px, turned by its angle. Shown for 90 frames, hidden
// for 90, fading 10 frames each way; it hurts only while nearly opaque. Its
// looped hum plays from where it stands, silent while it is hidden, and goes
// with it.
class objLightning : public Instance {
    ZK_KIND_BODY(objLightning)
  public:
    static constexpr int kToggleFrames = 90;
    static constexpr int kRebuildFrames = 2;
    static constexpr double kHumShown = 0.4, kHumStart = 0.3;
    int is_showing = 1;
    int line_count = 2;
    double alpha = 0;  // the bolt's flicker, redrawn with it
    InstanceId hum = kNoone;
    // The bolt's points, line after line, as x, y pairs in the bolt's own
    // frame (x along it from 0 to its width); bolt_sizes holds each line's
    // point count.
    std::vector<double> bolt;
    std::vector<int> bolt_sizes;

    static void describe(KindSetup<objLightning>& k);
    void on_create() override;
    void on_begin_step() override;
    void on_timer(int n) override;
    void on_end_step() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    double width_px() const { return image_xscale * 20; }
    void build_bolt();
    // The hum's volume for the state it is in: audible only while shown.
    void set_hum_volume();
    void touch_hero(objPlayer& hero);
    void on_room_cleared(RoomCleared&) { destroy(); }
    ZK_FIELDS(objLightning, is_showing, line_count, alpha, hum, bolt, bolt_sizes);
};

}  // namespace zk
