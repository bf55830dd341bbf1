/*
 * Runs the spikes that slide in and out, the balls that turn back at solid terrain, and a spike
 * floor that climbs after the hero until a stop line halts it. Their contacts pass the hero's
 * touch to his own hazard rule, and their StateKeyQuery answers reduce each hazard to coarse cells
 * and flags. The climbing floor waits for timer 0, accelerates, brakes once it touches the line
 * and halts when a countdown ends. It owns a separate wall, held by id, which it moves in each
 * step and destroys along with itself.
 */
#include "stage/spikes.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/camera.h"
#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "player/player.h"
#include "stage/terrain_moving.h"

namespace zk {

ZK_KIND_ROOT(objSpike);
ZK_KIND(objSpike2, objSpike);
ZK_KIND_ROOT(objSpikyBall);
ZK_KIND_ROOT(objBottomSpike);
ZK_KIND_ROOT(objBottomSpikeStop);

namespace {

const Sprite& spr(const Instance& i, const char* name) {
    return game_of(i).sprites.get(name);
}

// Moves `v` toward `target` by `step`, landing on it once within a step.
double approach(double v, double target, double step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

}  // namespace

// [SECTION] Spikes

void objSpike::describe(KindSetup<objSpike>& k) {
    k.contact<objPlayer>(&objSpike::touch_hero);
    k.answer<RoomCleared>(&objSpike::on_room_cleared);
    k.answer<StateKeyQuery>(&objSpike::on_state_key);
}

void objSpike::on_create() {
    set_sprite(&spr(*this, "sprSpike"));
    image_speed = 0;
    image_index = 0;
}

void objSpike2::describe(KindSetup<objSpike2>& k) {
    k.contact<objPlayer>(&objSpike2::touch_hero_below);
}

void objSpike2::on_create() {
    // The base goes first, since it would otherwise put its own sprite back.
    objSpike::on_create();
    set_sprite(&spr(*this, "sprSpike2"));
}

// Re-arms itself, so once started the toggling goes on until on_room_cleared disarms it. Creation
// does not start the timer here.
void objSpike::on_timer(int n) {
    if (n != 0) return;
    is_showing = !is_showing;
    timer[0] = kToggleFrames;
}

void objSpike::on_end_step() {
    // The timer only flips the target; the opacity gets there gradually, and the drawn frame and
    // the hazard rule both follow the opacity.
    image_alpha = approach(image_alpha, is_showing ? 1.0 : 0.0, kFade);
}

void objSpike::on_draw(Renderer& r) {
    const Sprite* s = sprite();
    if (!s) return;
    // Opaque whatever its opacity: the frame shows how far in it has gone.
    const double frame = std::floor((1 - image_alpha) * (s->frame_count() - 1) + 1e-9);
    // With five frames, opacity 1 shows frame 0, 0.5 shows frame 2 and 0 shows frame 4. The small
    // addition keeps a rounding error from dropping back a frame.
    r.draw_sprite_ext(*s, frame, x, y, image_xscale, image_yscale, image_angle,
                      Colour::hex(image_blend), 1);
}

void objSpike::touch_hero(objPlayer& hero) {
    hero.touch_hazard(*this, HazardSide::FromAbove);
}

void objSpike2::touch_hero_below(objPlayer& hero) {
    hero.touch_hazard(*this, HazardSide::FromBelow);
}

void objSpike::on_room_cleared(RoomCleared&) {
    // Both lines are needed: the first makes the spike fade out, the second keeps the timer from
    // bringing it back.
    is_showing = 0;
    timer[0] = -1;
}

void objSpike::on_state_key(StateKeyQuery& q) {
    q.add_flag(is_showing != 0);
    // This is the opacity from which the hazard rule lets a spike hurt, so the key tells harmful
    // spikes from harmless ones.
    q.add_flag(image_alpha >= 0.9);
    if (timer[0] >= 0) q.add_cell(timer[0], 10);
}

// [SECTION] Spiky ball

void objSpikyBall::describe(KindSetup<objSpikyBall>& k) {
    k.contact<objPlayer>(&objSpikyBall::touch_hero);
    k.contact<objSolidParent>(&objSpikyBall::touch_solid);
    k.answer<RoomCleared>(&objSpikyBall::on_room_cleared);
    k.answer<StateKeyQuery>(&objSpikyBall::on_state_key);
}

void objSpikyBall::on_create() {
    set_sprite(&spr(*this, "sprSpikyBall"));
    image_speed = 0.2;
}

void objSpikyBall::touch_hero(objPlayer& hero) {
    hero.touch_hazard(*this, HazardSide::Any);
}

void objSpikyBall::touch_solid(objSolidParent&) {
    const int64_t now = int64_t(world->frame_number());
    // A ball touching two solids in one frame would otherwise reverse twice and carry on into
    // them.
    if (turned_frame == now) return;
    turned_frame = now;
    // Both speeds flip, so the ball retraces its path instead of glancing off: (3, -2) becomes
    // (-3, 2).
    if (vspeed != 0) vspeed = -vspeed;
    if (hspeed != 0) hspeed = -hspeed;
}

void objSpikyBall::on_room_cleared(RoomCleared&) {
    if (auto* d = world->create<objDust2>(x + 10, y + 10)) d->depth = -5;
    destroy();
}

void objSpikyBall::on_state_key(StateKeyQuery& q) {
    // Coarse: a ball only ever costs a hit, and finer cells would make every
    // moment of its patrol a state of its own.
    q.add_cell(x, 40);
    q.add_cell(y, 40);
}

// [SECTION] Rising spikes

void objBottomSpike::describe(KindSetup<objBottomSpike>& k) {
    k.contact<objPlayer>(&objBottomSpike::touch_hero);
    k.contact<objBottomSpikeStop>(&objBottomSpike::touch_stop);
    k.answer<CameraAim>(&objBottomSpike::on_camera_aim);
    k.answer<StateKeyQuery>(&objBottomSpike::on_state_key);
}

void objBottomSpike::on_create() {
    World& w = *world;
    set_sprite(&spr(*this, "sprSpike"));
    image_speed = 0;
    x = 0;
    image_xscale = std::max(1.0, double(w.room_width) / kCellSize);
    auto* f = w.create<objBottomWall>(0, y + 10);
    f->depth = depth + 1;
    f->place(y + 10);
    // Keeps the id rather than the pointer, so later lookups can find that the wall is gone.
    floor = f->id;
    timer[0] = kWaitFrames;
}

void objBottomSpike::on_timer(int n) {
    if (n == 0) enabled = 1;
}

bool objBottomSpike::paused() const {
    const Kind* pause = role_kind<RolePause>();
    return pause && world->exists(pause);
}

void objBottomSpike::on_begin_step() {
    // Returning here freezes the speed, the climb and the braking countdown together.
    if (paused()) return;
    // Clearing enabled does not stop the floor at once; the speed runs down by the same amount per
    // frame as it built up.
    vsp = enabled ? std::min(kTopSpeed, vsp + kAccel) : std::max(0.0, vsp - kAccel);
    if (stop_ready) {
        y -= vsp;
    } else {
        // Up to 120 px below the hero it climbs at its speed; from 120 to
        // 320 px the factor grows to 2, and it stays 2 farther down.
        const double behind = (y - (global_of(*this).player_y + 120)) / 200;
        // With the hero at 500 and the spikes at 720, behind is (720 - 620) / 200 = 0.5, so they
        // climb at 1.5 times their speed. While braking, the branch above leaves this catch-up
        // out.
        y -= vsp * (1 + std::clamp(behind, 0.0, 1.0));
    }
    // The count goes down only while braking. When it runs out, any speed left is dropped, and
    // enabled stays 0, so touching the line again has no effect.
    if (stop_ready && --stop_count <= 0) {
        audio_play_sound(*this, "sndBottomStop");
        screen_shake(game_of(*this), 7);
        vsp = 0;
        stop_ready = 0;
    }
}

void objBottomSpike::on_step() {
    World& w = *world;
    if (!paused() && vsp > 0) {
        // It shakes harder as it comes up into view.
        const double seen =
            std::clamp((w.view.y + w.view.height - y + 80 - kFloorBelow) / 160, 0.0, 1.0);
        // The view factor is 0 when the wall's line is 80 px below the view's bottom edge, 0.5 at
        // the edge and 1 at 80 px above it. A speed of 0.5 in full view gives power 1 and a shake
        // of (1 - 0.5^4) * 1.5, about 1.41.
        const double power = (vsp / 0.5) * seen;
        screen_shake(game_of(*this), (1 - zk::det::pow(1 - vsp * power, 4)) * 1.5);
        if (w.exists(kind_of<objPlayer>()))
            rumble(power);
        else
            stop_rumble();
    } else {
        stop_rumble();
    }
    // The limit in on_end_step comes after this, so the wall follows that correction one step
    // later.
    if (auto* f = w.find_as<objBottomWall>(floor)) f->place(y + kFloorBelow);
}

// Called each step, it starts a voice only when none is playing and otherwise just adjusts the
// gain, so sounds do not pile up. The gain runs from 0.2 at power 0 to 1 at power 1.
void objBottomSpike::rumble(double power) {
    Game& g = game_of(*this);
    const float gain = float(power * 0.8 + 0.2);
    if (!g.audio.is_playing(shake_sound))
        shake_sound = audio_play_sound(g, "sndBottomSpike", 0, true, gain);
    else
        g.audio.set_gain(shake_sound, gain);
}

void objBottomSpike::stop_rumble() {
    if (!shake_sound) return;
    game_of(*this).audio.stop(shake_sound);
    // Clearing the id turns further calls into no-ops until rumble starts a new voice.
    shake_sound = VoiceId{};
}

void objBottomSpike::on_end_step() {
    // Larger y is lower, so this caps how far the spikes trail the hero. It does not look at
    // enabled or the pause, so a climbing hero pulls them up even during the initial wait.
    const double lowest = global_of(*this).player_y + kMaxBehind;
    if (y > lowest) y = lowest;
}

void objBottomSpike::on_destroy() {
    // The sound and the wall are separate from this instance and would outlast it if they were not
    // ended here.
    stop_rumble();
    if (Instance* f = world->find(floor)) f->destroy();
}

void objBottomSpike::touch_hero(objPlayer& hero) {
    hero.touch_hazard(*this, HazardSide::Any);
}

void objBottomSpike::touch_stop(objBottomSpikeStop&) {
    // Contact can last many frames; without this check each one would refill the countdown and the
    // brake would never finish.
    if (!enabled) return;
    stop_ready = 1;
    stop_count = kBrakeFrames;
    enabled = 0;
}

void objBottomSpike::on_draw(Renderer& r) {
    const View& v = world->view;
    const double bottom = v.y + v.height;
    // The dark below the floor first, so the floor's plank shows over it.
    if (y + kFloorBelow < bottom) {
        r.set_colour(Colour(0, 0, 0));
        r.set_alpha(1);
        r.draw_rectangle(v.x - 16, y + kFloorBelow, v.x + v.width + 16, bottom, false);
        r.set_colour(kWhite);
    }
    const Sprite& spike = spr(*this, "sprSpike");
    const Sprite& plank = spr(*this, "sprFlipFloor");
    // Starts less than or exactly one cell left of the view, so a partly visible column is still
    // drawn. If a cell were 20 px, a view at x = 50 would start at 40.
    const double first = std::ceil(v.x / kCellSize) * kCellSize - kCellSize;
    for (double px = first; px <= v.x + v.width; px += kCellSize) {
        r.draw_sprite(spike, 0, px, y);
        r.draw_sprite(plank, 0, px, y + kFloorBelow);
    }
}

void objBottomSpike::on_state_key(StateKeyQuery& q) {
    q.add_cell(y, 10);
    q.add_cell(vsp, 0.1);
    q.add_flag(enabled != 0);
    q.add_flag(stop_ready != 0);
    // A negative timer is idle and adds no cell.
    if (timer[0] >= 0) q.add_cell(timer[0], 10);
}

// [SECTION] Stop line

void objBottomSpikeStop::describe(KindSetup<objBottomSpikeStop>& k) {
    k.answer<CameraAim>(&objBottomSpikeStop::on_camera_aim);
    k.answer<StateKeyQuery>(&objBottomSpikeStop::on_state_key);
}

void objBottomSpikeStop::on_create() {
    x = 0;
    image_xscale = std::max(1.0, double(world->room_width) / kCellSize);
    // The box is one cell wide; the width scale above stretches the line across the room.
    set_mask_box(0, 0, kCellSize - 1, kCellSize - 1);
    depth = kDepth;
}

void objBottomSpikeStop::on_step() {
    // Nothing here lowers delta, so the shade moves across the line once and stays at 1.
    if (is_over) delta = std::min(1.0, delta + kDeltaStep);
}

void objBottomSpikeStop::on_draw(Renderer& r) {
    const View& v = world->view;
    const double left = v.x - 10, right = v.x + v.width + 10;
    const double top = v.y - 10, bottom = v.y + v.height + 10;
    const double mark = y - 30;  // the line's top mark
    const Sprite& shade = spr(*this, "sprSpikeShade");
    // The lower bound of 1 avoids dividing by a zero sprite width.
    const double shade_scale = (right - left) / std::max(1, shade.width);
    r.set_colour(Colour(0, 0, 0));
    // Above the line until the hero has climbed past it...
    if (delta < 1 && v.y <= mark + 20) {
        // The two shades cross-fade: at delta 0.25 the upper one has opacity 0.5625 and the lower
        // one 0.1875.
        const double a = 0.75 * (1 - delta);
        r.set_alpha(a);
        r.draw_rectangle(left, top, right, mark, false);
        r.draw_sprite_ext(shade, 0, left, mark, shade_scale, 1, 0, kWhite, a);
    }
    // ... then below it.
    if (delta > 0 && v.y + v.height > mark) {
        const double a = 0.75 * delta;
        r.set_alpha(a);
        r.draw_rectangle(left, y - 10, right, bottom, false);
        r.draw_sprite_ext(shade, 1, left, mark, shade_scale, 1, 0, kWhite, a);
    }
    // Colour and opacity are renderer state, so they are put back for whatever draws next.
    r.set_alpha(1);
    r.set_colour(kWhite);
}

}  // namespace zk
