// The controller's life: what it sets up when the hero makes it, the order
// of its work in a frame and at a room's start, the messages it answers and
// its fields. The work itself lives in the other files of play/hud.
#include "play/hud/hud.h"

#include <algorithm>

#include "engine/core/world.h"
#include "play/hud/hud_math.h"

namespace zk {

ZK_KIND_ROOT(objUI);
ZK_KIND_PLAYS(objUI, RoleHud);

bool objUI::phone() const {
    return world && global_of(*this).runtime_type == 2;
}

bool objUI::pause_open() const {
    const Kind* k = role_kind<RolePauseScreen>();
    return k && world->exists(k);
}

void objUI::on_create() {
    Globals& gl = global_of(*this);
    depth = kDepth;
    persistent = true;
    image_alpha = 0;
    set_sprite(nullptr);
    last_hp = hud::hp_value(gl, gl.current_hp);
    last_hp_bonus = hud::hp_value(gl, gl.current_hp_bonus);
    virtual_key_visible = phone() ? 1 : 0;
    virtual_key_alpha = phone() ? 1 : 0;
    gl.warning_step = 0;
    small_font();
    spawn_game_entities();
}

void objUI::on_step() {
    Globals& gl = global_of(*this);
    image_alpha = hud::approach(image_alpha, enabled ? 1.0 : 0.0, kFadeStep);
    // With the pause screen open the camera, the shake, the warning blink and
    // the door arrows all hold still.
    if (pause_open()) return;
    gl.warning_step = (gl.warning_step + 1) % 40;
    virtual_key_alpha =
        hud::approach(virtual_key_alpha, virtual_key_visible ? 1.0 : 0.0, kTouchFadeStep);
    compute_target();
    follow_step();
    double sx = 0, sy = 0;
    shake_update(world->rng, sx, sy);
    place_view(sx, sy);
    live_update(hud::hp_value(gl, gl.current_hp), hud::hp_value(gl, gl.current_hp_bonus));
    door_guide();
}

void objUI::live_update(int hp, int hp_bonus) {
    live_flash = std::max(0.0, live_flash - 0.125);
    live_animate += 0.04;
    if (live_animate > 1) live_animate = 0;
    if (hp < last_hp) live_flash = 0;
    if (hp > last_hp || hp_bonus > last_hp_bonus) {
        live_flash = 1;
        live_animate = 0;
    }
    last_hp = hp;
    last_hp_bonus = hp_bonus;
}

void objUI::on_timer(int n) {
    if (n != kBlinkTimer) return;
    current_room_flash = current_room_flash ? 0 : 1;
    timer[kBlinkTimer] = kBlinkFrames;
}

void objUI::on_room_start() {
    Globals& gl = global_of(*this);
    // The strip shows this room.
    current_room_position = gl.floor_current_number;
    current_room_flash = 1;
    current_room_string = hud_room_pool_string(gl, world->room());
    timer[kBlinkTimer] = kBlinkFrames;

    // The camera starts on the hero.
    view_sight_y = 150;
    view_target_x = 0;
    view_target_y = 0;
    compute_target();
    view_current_x = view_target_x;
    view_current_y = view_target_y;
    push_x = 0;
    place_view(0, 0);

    choose_music();
    spawn_room_entities();
    if (phone()) rebuild_touch_zones();
}

void objUI::on_room_end() {
    // A new game makes a new controller.
    if (!enabled) destroy();
}

void objUI::describe(KindSetup<objUI>& k) {
    k.answer<ScreenShake>(&objUI::on_screen_shake);
    k.answer<ViewDrawShift>(&objUI::on_view_draw_shift);
    k.answer<RoomMusicChange>(&objUI::on_room_music_change);
    k.answer<PlayEnded>(&objUI::on_play_ended);
    k.answer<TouchKeyQuery>(&objUI::on_touch_key_query);
}

void objUI::on_screen_shake(ScreenShake& m) {
    shake_size = std::max(shake_size, m.size);
}

void objUI::on_play_ended(PlayEnded&) {
    // Play has ended in this room (game over, clear, leaving): the music
    // stops and the HUD fades out.
    stop_room_music();
    enabled = 0;
}

void objUI::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("enabled", enabled);
    v.field("image_alpha", image_alpha);
    v.field("shake_size", shake_size);
    v.field("shake_step", shake_step);
    v.field("push_x", push_x);
    v.field("push_x_max", push_x_max);
    v.field("view_sight_y", view_sight_y);
    v.field("view_target_x", view_target_x);
    v.field("view_target_y", view_target_y);
    v.field("view_current_x", view_current_x);
    v.field("view_current_y", view_current_y);
    v.field("last_hp", last_hp);
    v.field("last_hp_bonus", last_hp_bonus);
    v.field("live_flash", live_flash);
    v.field("live_animate", live_animate);
    v.field("virtual_keys", virtual_keys);
    v.field("virtual_key_x", virtual_key_x);
    v.field("virtual_key_y", virtual_key_y);
    v.field("virtual_key_width", virtual_key_width);
    v.field("virtual_key_height", virtual_key_height);
    v.field("virtual_key_code", virtual_key_code);
    v.field("virtual_key", virtual_key);
    v.field("virtual_key_visible", virtual_key_visible);
    v.field("virtual_key_alpha", virtual_key_alpha);
    v.field("previous_touch_pressed", previous_touch_pressed);
    v.field("current_room_position", current_room_position);
    v.field("current_room_string", current_room_string);
    v.field("current_room_flash", current_room_flash);
    v.field("current_music", current_music);
}

objUI* hud_find(Game& g) {
    return g.world.first<objUI>();
}

}  // namespace zk
