#pragma once
// The in-game HUD and room controller, objUI.
//
// One objUI exists while a game is in play: the hero spawns it (depth -90) in
// the first room, and it lives on through the rooms of that game. Its work is
// spread over the files of play/hud, one concern each:
//
//   hud.cpp          the controller's life: creation, the frame, room start
//   camera.cpp       following the hero, the lead, the shake, the view's aim
//   room_music.cpp   each room's track
//   play_spawns.cpp  pause button, floor banner, room light, boss gauges
//   touch_zones.cpp  the steering zones on phones
//   door_guide.cpp   the arrow that points to the open door
//   hud_draw.cpp     hearts, room strip and caption
//   hud_layout.cpp   where the hearts and the strip's marks go
//
// The kinds below play are named by their classes (the hero, the door, the
// enemies); the kinds of play the controller makes are reached through the
// roles below, and whatever pulls the camera answers CameraAim.
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/game.h"
#include "core/input/input.h"
#include "core/messages.h"
#include "engine/core/instance.h"
#include "play/hud/door_guide.h"
#include "play/hud/hud_layout.h"

namespace zk {

class Font;

// [SECTION] Roles and messages of play's own kinds

// The pause button in the top right corner, made with the HUD.
ZK_ROLE(RolePauseButton);
// The floor's name banner, made with the HUD on a named floor.
ZK_ROLE(RoleFloorBanner);
// The pause screen; while one exists the HUD holds still and draws nothing.
ZK_ROLE(RolePauseScreen);
// The room's light, made once per room (depth -80).
ZK_ROLE(RoleRoomLight);
// A boss's gauge, one per boss at room start.
ZK_ROLE(RoleBossGauge);

// Tells a new boss gauge the boss it follows. Sent by the HUD to each gauge
// it makes; answered by the gauge.
struct GaugeTarget {
    InstanceId boss = kNoone;
};

// [SECTION] The camera's view of the hero

// What the camera reads of the hero: his box (px, room), his x plus half his
// sprite width, and the top of the last thing he landed on (-1000 or more is
// a landing the camera has not used yet; it is set to -10000 once used).
struct HeroSight {
    double top = 0, bottom = 0;
    double centre_x = 0;
    double last_floor_y = -10000;
};

// [SECTION] objUI

class objUI : public Instance {
    ZK_KIND_BODY(objUI)
  public:
    static constexpr int kDepth = -90;
    static constexpr int kBlinkTimer = 0;
    static constexpr int kBlinkFrames = 12;
    static constexpr double kFadeStep = 0.025;         // HUD opacity per frame
    static constexpr double kTouchFadeStep = 0.03334;  // touch zones' opacity per frame
    static constexpr double kVerticalOffset = -20;     // px, the dead zone sits this much higher
    static constexpr double kMaxVerticalStep = 6;      // px/frame the camera may move up or down
    static constexpr double kTouchDrop = 40;           // px the view sits lower with touch zones

    // 0 after the game ends: the HUD fades out and goes at the room's end.
    int enabled = 1;
    // image_alpha (the Instance's) is the HUD's opacity, 0 at creation.
    double shake_size = 0;                          // px
    double shake_step = 0;                          // degrees
    double push_x = 0;                              // px, the lead in the steering direction
    double push_x_max = 30;                         // px
    double view_sight_y = 150;                      // px, height of the vertical dead zone
    double view_target_x = 0, view_target_y = 0;    // px, where the camera centre wants to be
    double view_current_x = 0, view_current_y = 0;  // px, where it is
    int last_hp = 0;
    int last_hp_bonus = 0;
    double live_flash = 0;    // 0..1
    double live_animate = 0;  // 0..1 cycle
    // Touch zones, in view pixels, with the key each presses and its handle.
    int virtual_keys = 0;
    std::vector<double> virtual_key_x, virtual_key_y, virtual_key_width, virtual_key_height;
    std::vector<int> virtual_key_code, virtual_key;
    int virtual_key_visible = 0;
    double virtual_key_alpha = 0;
    int previous_touch_pressed = 0;
    int current_room_position = 0;
    // The shake placed last, px: the drawn view keeps only the share of it
    // the player's shake strength allows. Drawing only, so not among the
    // dumped fields.
    double shake_placed_x = 0, shake_placed_y = 0;
    void on_view_draw_shift(ViewDrawShift& m);
    std::string current_room_string;
    int current_room_flash = 1;
    int current_music = -1;  // sound id of the playing track, -1 none

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    void on_room_start() override;
    void on_room_end() override;
    static void describe(KindSetup<objUI>& k);
    void on_screen_shake(ScreenShake& m);
    void on_room_music_change(RoomMusicChange& m);
    void on_play_ended(PlayEnded&);
    void on_touch_key_query(TouchKeyQuery& q) {
        q.held = q.held || virtual_key_held(world->input.current(), q.key);
    }
    void fields(FieldVisitor& v) override;

    // --- the camera's rules, on this controller's fields (no world needed)
    // Target rule for the hero; `steer` is right minus left (-1, 0, 1).
    void target_follow_hero(HeroSight& hero, int steer);
    // A camera sight pulls the target toward (sx, sy) by `follow`; the lead goes.
    void target_pull(double sx, double sy, double follow);
    // The centre eases toward the target (a tenth a frame, at most 6 px
    // vertically), then the lead decays.
    void follow_step();
    // This frame's shake offset (from the strength before the update), then
    // the shake decays.
    void shake_update(Rng& rng, double& shake_x, double& shake_y);
    // The healing and hit-point flash from this frame's values.
    void live_update(int hp, int hp_bonus);

    // --- touch zones (phones)
    int virtual_key_add(double x, double y, double w, double h, int key);
    void virtual_keys_clear();
    // True while a touch point is down inside a zone that presses `key`.
    bool virtual_key_held(const InputFrame& in, int key) const;

  private:
    bool pause_open() const;
    bool phone() const;
    // camera.cpp
    void compute_target();
    void place_view(double shake_x, double shake_y);
    // door_guide.cpp
    void door_guide();
    void draw_door_arrows(Renderer& r);
    // room_music.cpp
    void choose_music();
    void stop_room_music();
    // play_spawns.cpp
    void spawn_game_entities();
    void spawn_room_entities();
    // touch_zones.cpp
    void rebuild_touch_zones();
    // hud_draw.cpp
    const Font* small_font();
    void draw_hearts(Renderer& r, double left, double top);
    void draw_room_strip(Renderer& r, double centre, double bottom);
    // run_timer_display.cpp: the run's time, when the player asks for it.
    void draw_run_timer(Renderer& r, double centre, double top);

    struct PixelZone {
        int x1, y1, x2, y2;  // screen px, right and bottom exclusive
    };
    std::vector<PixelZone> zone_pixels_;
};

// [SECTION] Entry points other kinds call

// Adds a touch zone in view pixels that presses `key` (a key code: 37 Left,
// 39 Right, ...) while touched; its index, or -1 when no HUD exists.
int ui_virtual_key_add(Game& g, double x, double y, double width, double height, int key);

// True while a touch zone that presses `key` is touched (input reads this
// with the keyboard, so a touched zone and a held key look the same).
bool ui_virtual_key_held(Game& g, int key);

// The HUD, or null outside play.
objUI* hud_find(Game& g);

}  // namespace zk
