#pragma once
// The in-game HUD and room controller, objUI, and the camera's helpers.
//
// One objUI exists while a game is in play: the hero spawns it (depth -90) in
// the first room, and it lives on through the rooms of that game. It drives
// the camera (following the hero, leading in the steering direction, the
// shake, the special targets), chooses and starts each room's music, draws
// the hearts, the room strip and the floor caption, points at the open door,
// spawns what belongs to play (room light, boss gauges, floor banner, pause
// button) and, on phones, lays out the two touch zones that steer the hero.
//
// Index:
//   [SECTION] Layout helpers (hearts, room strip, easing)
//   [SECTION] Camera and door-guide rules
//   [SECTION] objUI
//   [SECTION] objCameraSight
//   [SECTION] Entry points other kinds call
//
// Kinds the controller works with but does not own (the hero, the door, the
// enemies, the rising spikes, the pause screen, ...) are reached by kind name
// and by their named fields, so the controller runs in any room whatever
// kinds it holds, and a kind plugs in once it is registered.
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/game.h"
#include "core/input/input.h"
#include "core/messages.h"
#include "engine/core/instance.h"

namespace zk {

// ---------------------------------------------------------------------------
// [SECTION] Layout helpers (hearts, room strip, easing)
// ---------------------------------------------------------------------------

// Frames of sprUIHeart (18 x 13): 0 the empty socket, 1 the full heart, 2 the
// healing charge, 3 the white flash.
constexpr int kHeartFrameEmpty = 0, kHeartFrameFull = 1, kHeartFrameCharge = 2,
              kHeartFrameFlash = 3;
constexpr int kHeartWidth = 18, kHeartHeight = 13;  // px
constexpr int kHeartSpacing = 16;                   // px from one heart to the next
// Core strikes that make one hit point; the charge runs 0..18.
constexpr int kChargePerLife = 19;

// One draw of a heart frame: heart `index` (0 = leftmost), the bottom `rows`
// rows of `frame` (kHeartHeight for the whole frame), at opacity `alpha`
// (before the HUD's own opacity).
struct HeartPart {
    int index = 0;
    int frame = 0;
    int rows = kHeartHeight;
    double alpha = 1;
    bool operator==(const HeartPart&) const = default;
};

// Rows of the first empty heart the healing charge fills, from the bottom.
int hud_heart_fill_rows(int charge);
// Everything the hearts draw, in drawing order.
std::vector<HeartPart> hud_heart_parts(int hp, int max_hp, int charge, double live_animate,
                                       double live_flash);

// Marks of the room strip: one per room of the game, plus the boss room on a
// random floor. Shown only for 2 to 10 marks.
struct RoomMark {
    int x = 0;      // px, the mark's x (its middle is one pixel right of it)
    int frame = 0;  // sprUIRoomInfo: 0 a room, 1 the boss room
    bool current = false;
};
int hud_room_mark_count(int rooms_in_game, bool random_with_boss);
// Empty when `count` is outside 2..10.
std::vector<RoomMark> hud_room_marks(int count, bool boss_last, int current, double centre_x);
// The room's 1-based place in the floor's room list when that list has 3 or
// more rooms and holds the room; "" otherwise (the boss room, small floors,
// no floor).
std::string hud_room_pool_string(const Globals& g, int room);

// Quartic ease-in-out on 0..1.
double ease_quart_in_out(double t);

// ---------------------------------------------------------------------------
// [SECTION] Camera and door-guide rules
// ---------------------------------------------------------------------------

// What the camera reads of the hero: his box (px, room), his x plus half his
// sprite width, and the top of the last thing he landed on (-1000 or more is
// a landing the camera has not used yet; it is set to -10000 once used).
struct HeroSight {
    double top = 0, bottom = 0;
    double centre_x = 0;
    double last_floor_y = -10000;
};

// The door guide arrow's state, as the door keeps it.
struct DoorArrow {
    int show = 0;
    int attach = 0;
    double x = 0, y = 0;       // px
    double angle = 0;          // degrees
    double animate = 0;        // 0..1 cycle
    double animate_delta = 0;  // 0..1, how far the attached bounce has opened
};

// One frame of the guide of an open door at (door_x, door_y), with the view's
// centre and the hero's position.
void door_arrow_update(DoorArrow& a, double door_x, double door_y, double view_cx, double view_cy,
                       double hero_x, double hero_y);
// Where the arrow is drawn and at which angle (sprite angle, degrees).
void door_arrow_pose(const DoorArrow& a, double& draw_x, double& draw_y, double& draw_angle);

// Signed shortest turn from `from` to `to`, degrees in (-180, 180].
double angle_difference(double to, double from);

// ---------------------------------------------------------------------------
// [SECTION] objUI
// ---------------------------------------------------------------------------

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
    void compute_target();
    void place_view(double shake_x, double shake_y);
    void door_guide();
    void choose_music();
    void spawn_room_entities();
    void rebuild_touch_zones();
    bool phone() const;

    struct PixelZone {
        int x1, y1, x2, y2;  // screen px, right and bottom exclusive
    };
    std::vector<PixelZone> zone_pixels_;
    // Spike stops the hero has risen more than 20 px above, for good.
    std::vector<InstanceId> passed_stops_;
};

// ---------------------------------------------------------------------------
// [SECTION] Entry points other kinds call
// ---------------------------------------------------------------------------

// Adds a touch zone in view pixels that presses `key` (a key code: 37 Left,
// 39 Right, ...) while touched; its index, or -1 when no HUD exists.
int ui_virtual_key_add(Game& g, double x, double y, double width, double height, int key);

// True while a touch zone that presses `key` is touched (input reads this
// with the keyboard, so a touched zone and a held key look the same).
bool ui_virtual_key_held(Game& g, int key);

// The HUD, or null outside play.
objUI* hud_find(Game& g);

}  // namespace zk
