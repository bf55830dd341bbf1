/*
 * Runs four stage emitters: a gun that fires at a steady interval, a laser gun, a turret that aims
 * at the hero, and a lightning bolt strung between two posts. Each works through its timers, where
 * a handler arms the next timer, so a cycle ends as soon as one handler does not. The first three
 * can travel and share the helper that turns them back, while the laser gun and the turret also
 * park their travel during an attack. The bolt moves between shown and hidden by a fade, and its
 * hum lives in a separate instance found by id.
 */
#include "enemies/emitters.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio_emitter.h"
#include "core/display/comfort.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/colour.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "player/player.h"
#include "stage/hazards.h"
#include "stage/warnings.h"
#include "state/globals.h"

namespace zk {

ZK_KIND_ROOT(objGun);
ZK_KIND_ROOT(objLaserGun);
ZK_KIND_ROOT(objTurret);
ZK_KIND_ROOT(objLightning);

namespace {

constexpr double kPi = 3.14159265358979323846;

const Sprite* spr(const Instance& i, const char* name) {
    return &game_of(i).sprites.get(name);
}

// Turns a mover back, once a frame: touching two markers or two wall cells
// in one frame must not undo the turn.
void turn_back(Instance& self, int& turned_at) {
    // The stamp is shared by marker and solid contacts. With hspeed 1, two wall cells in one frame
    // would give -1 and then 1 again, and the mover would push on into the wall; the second call
    // returns here instead.
    const int now = int(self.world->frame_number());
    if (turned_at == now) return;
    turned_at = now;
    self.hspeed = -self.hspeed;
    self.vspeed = -self.vspeed;
}

// Keeps the travel (speed and direction) while the mover stands.
void keep_travel(Instance& self, double& spd, double& move_dir) {
    spd = self.speed();
    // A mover at rest has no direction of its own, so the last real one is kept. The speed is
    // stored even when it is 0, and resuming then leaves the mover standing.
    if (spd > 0) move_dir = self.direction();
    self.hspeed = 0;
    self.vspeed = 0;
}

// Counterpart of keep_travel: takes the two values stored there, so a stop must come before it for
// them to match the latest travel.
void resume_travel(Instance& self, double spd, double move_dir) {
    self.motion_set(move_dir, spd);
}

}  // namespace

// [SECTION] Gun

void objGun::describe(KindSetup<objGun>& k) {
    k.contact<objReverseMarker>(&objGun::touch_marker);
    k.contact<objSolidParent>(&objGun::touch_solid);
    k.answer<RoomCleared>(&objGun::on_room_cleared);
}

void objGun::on_create() {
    set_sprite(spr(*this, "sprGun"));
    set_mask_box(0, 0, 19, 19);  // its cell
    image_speed = 0;
    image_index = 0;
    timer[0] = interval;
}

void objGun::on_timer(int n) {
    if (n != 0) return;
    // Switching the gun off does not stop the timer at once: it runs out here and is not armed
    // again. Setting on back to 1 later is therefore not enough, as timer 0 must be started too.
    if (on != 1) return;  // the timer lapses
    fire();
    timer[0] = interval;
}

void objGun::fire() {
    const Kind* k = missile_kind_for_type(type);
    const double a = image_angle;
    // The sprite decides the number of shots, so changing the look changes the attack. on_create
    // sets the single gun's sprite; a three-way gun needs its own set afterwards.
    if (sprite() == spr(*this, "spr3wayGun")) {
        for (double d : {a - kSpread, a, a + kSpread})
            missile_spawn(*world, k, shot_x(), shot_y(), spd, d);
    } else {
        missile_spawn(*world, k, shot_x(), shot_y(), spd, a);
    }
    if (is_sound_play == 1)
        audio_play_sound_at_position(game_of(*this), shot_x(), shot_y(), "sndShot", false, 1.0,
                                     false);
    // Shows the firing frames; on_animation_end puts the gun back to its still frame 0.
    image_index = 1;
    image_speed = kFireAnimation;
}

void objGun::on_animation_end() {
    image_speed = 0;
    image_index = 0;
}

void objGun::on_draw(Renderer& r) {
    // The position is the corner of a 20 px cell, so the sprite is placed at the cell's middle, 10
    // px in on both axes.
    if (!sprite()) return;
    r.draw_sprite_ext(*sprite(), image_index, x + 10, y + 10, image_xscale, image_yscale,
                      image_angle, Colour::hex(image_blend), image_alpha);
}

void objGun::touch_marker(objReverseMarker&) {
    turn_back(*this, turned_at);
}

void objGun::touch_solid(objSolidParent&) {
    // A standing gun that touches a wall is left alone and does not use up the frame's one turn.
    if (hspeed != 0 || vspeed != 0) turn_back(*this, turned_at);
}

void objGun::on_room_cleared(RoomCleared&) {
    hspeed = 0;
    vspeed = 0;
    on = 0;
}

// [SECTION] Laser gun

void objLaserGun::describe(KindSetup<objLaserGun>& k) {
    k.contact<objSolidParent>(&objLaserGun::touch_solid);
    k.answer<RoomCleared>(&objLaserGun::on_room_cleared);
}

void objLaserGun::on_create() {
    set_sprite(spr(*this, "sprLaserGun"));
    image_speed = 0;
    // The first stop comes after the warning time; from the second on, the travel between attacks
    // lasts interval frames.
    timer[0] = kWarnFrames;
}

void objLaserGun::on_timer(int n) {
    switch (n) {
        case 0:  // stop and warn
            keep_travel(*this, spd, move_dir);
            attack_type = 1;
            timer[1] = kWarnFrames;
            break;
        case 1:  // fire
            attack_type = 0;
            // The laser gets the middle of the 20 px strip that the warning marks from x, and the
            // same laser_scale sets the length of both. Change them together, or the warning no
            // longer matches the laser.
            laser_spawn(*world, x + 10, y, laser_scale, kLaserFrames);
            timer[2] = kLaserFrames;
            break;
        case 2:  // travel on
            timer[0] = interval;
            resume_travel(*this, spd, move_dir);
            break;
        default:
            break;
    }
}

void objLaserGun::on_draw(Renderer& r) {
    draw_self(r);
    if (attack_type == 1)
        draw_warning_area(r, *this, x, y, 20, objLaser::kUnit * laser_scale, timer[1]);
}

void objLaserGun::touch_solid(objSolidParent&) {
    if (hspeed != 0 || vspeed != 0) turn_back(*this, turned_at);
}

void objLaserGun::on_room_cleared(RoomCleared&) {
    hspeed = 0;
    vspeed = 0;
    attack_type = 0;
    // Ends the cycle at whichever step it stands. A timer 2 left running would call resume_travel
    // and set the gun moving again.
    for (int t = 0; t <= 2; ++t)
        timer[t] = -1;
}

// [SECTION] Turret

void objTurret::describe(KindSetup<objTurret>& k) {
    k.contact<objReverseMarker>(&objTurret::touch_marker);
    k.contact<objSolidParent>(&objTurret::touch_solid);
    k.answer<RoomCleared>(&objTurret::on_room_cleared);
    k.answer<ColourSetCleared>(&objTurret::on_colour_set_cleared);
}

void objTurret::on_create() {
    set_sprite(spr(*this, "sprTurret"));
    image_speed = kAnimation;
    timer[0] = 120;
}

void objTurret::on_timer(int n) {
    switch (n) {
        case 0:
            lock();
            break;
        case 1:
            aim();
            break;
        case 2:
            fire();
            break;
        case 3:
            resume();
            break;
        default:
            break;
    }
}

void objTurret::lock() {
    // Shut down is final for lockon: lock, aim and fire each leave it alone, so no aim line can
    // come back after it.
    if (lockon != kLockShutDown) lockon = kLockFollow;
    image_speed = 0;
    keep_travel(*this, spd, move_dir);
    timer[1] = kStepFrames;
}

void objTurret::aim() {
    if (lockon != kLockShutDown) lockon = kLockFixed;
    // The direction is taken once here and used by fire kStepFrames later, so the shot goes where
    // the hero stood at this moment and can be sidestepped.
    dir = aim_at_hero(global_of(*this), centre_x(), centre_y());
    timer[2] = kStepFrames;
}

void objTurret::fire() {
    if (lockon != kLockShutDown) lockon = kLockNone;
    missile_spawn(*world, missile_kind_for_type(type), centre_x(), centre_y(), misspd, dir);
    timer[3] = kStepFrames;
}

void objTurret::resume() {
    image_speed = kAnimation;
    resume_travel(*this, spd, move_dir);
    timer[0] = kTravelFrames;
}

void objTurret::on_draw(Renderer& r) {
    draw_self(r);
    // status doubles as the frame number of the core, so its values must keep the order of that
    // sprite's frames.
    r.draw_sprite_ext(*spr(*this, "sprTurretCore"), status, x, y, image_xscale, image_yscale,
                      image_angle, Colour::hex(image_blend), image_alpha);
    double angle = 0;
    if (aim_line(angle))
        draw_warning_line(r, *this, centre_x(), centre_y(), aim_line_tail(), angle);
}

// While following, the angle is worked out anew at each call; once fixed, it is the stored dir
// that the shot will take. On false the angle is left untouched.
bool objTurret::aim_line(double& angle) const {
    if (lockon == kLockFollow) {
        angle = aim_at_hero(global_of(*this), centre_x(), centre_y());
        return true;
    }
    if (lockon == kLockFixed) {
        angle = dir;
        return true;
    }
    return false;
}

void objTurret::touch_marker(objReverseMarker&) {
    turn_back(*this, turned_at);
}

void objTurret::touch_solid(objSolidParent&) {
    if (hspeed != 0 || vspeed != 0) turn_back(*this, turned_at);
}

void objTurret::on_room_cleared(RoomCleared&) {
    if (auto* d = world->create<objDust2>(x, y)) d->depth = -5;
    // All four steps are cancelled, since each would otherwise arm the next and timer 3 would send
    // the wreck travelling.
    for (int t = 0; t <= 3; ++t)
        timer[t] = -1;
    lockon = kLockShutDown;
    status = kDestroyed;
    hspeed = 0;
    vspeed = 0;
    image_speed = 0;
}

void objTurret::on_colour_set_cleared(ColourSetCleared& m) {
    // Only a dormant turret wakes, so a destroyed one stays destroyed and an active one does not
    // restart its cycle.
    if (m.colour != CoreColour::Blue || status != kDormant) return;
    if (auto* c = world->create<objCircleOn>(x + 10, y + 10)) c->depth = -6;
    status = kActive;
    resume();
    // Must follow resume, whose motion_set overwrites both speed components. The turret sets off
    // downward at 1 px/frame, and the next lock stores that as its travel.
    vspeed = 1;
}

// [SECTION] Lightning

void objLightning::describe(KindSetup<objLightning>& k) {
    k.contact<objPlayer>(&objLightning::touch_hero);
    k.answer<RoomCleared>(&objLightning::on_room_cleared);
}

void objLightning::on_create() {
    set_sprite(spr(*this, "sprLightning"));
    image_speed = 0.5;
    timer[0] = kToggleFrames;
    // The emitter has to exist before set_hum_volume, which looks it up by this id and replaces
    // the starting volume according to is_showing.
    hum = audio_play_sound_at_position(*this, "sndLightning", true, kHumStart, true);
    build_bolt();
    set_hum_volume();
    timer[1] = kRebuildFrames;
}

void objLightning::on_begin_step() {
    // A restored game state comes back without its sounds: the hum starts
    // again on the same emitter, so nothing else about the state changes.
    auto* e = world->find_as<objAudioEmitter>(hum);
    if (e && e->looping && e->sound >= 0 && !game_of(*this).audio.is_playing(e->voice()))
        e->start(e->sound, true);
}

void objLightning::set_hum_volume() {
    // Hiding the bolt mutes the hum but leaves it playing, so on_begin_step does not take it for a
    // lost sound.
    if (auto* e = world->find_as<objAudioEmitter>(hum)) e->volume = is_showing ? kHumShown : 0;
}

void objLightning::on_timer(int n) {
    if (n == 0) {
        is_showing = is_showing ? 0 : 1;
        set_hum_volume();
        timer[0] = kToggleFrames;
    } else if (n == 1) {
        // Hidden or out of view, the old shape is kept and no random numbers are drawn; the timer
        // is armed regardless, so rebuilding picks up again by itself.
        if (image_alpha > 0 && is_in_view(*this)) build_bolt();
        timer[1] = kRebuildFrames;
    }
}

void objLightning::on_end_step() {
    const double target = is_showing ? 1.0 : 0.0;
    // Snaps to the target within one step, with a little slack for rounding. From 0 the fade
    // reaches 0.9 and then exactly 1; going down it ends at exactly 0, which the image_alpha > 0
    // tests rely on.
    if (std::fabs(image_alpha - target) <= 0.1 + 1e-9)
        image_alpha = target;
    else
        image_alpha += image_alpha < target ? 0.1 : -0.1;
    // A room may switch it off after its creation: the hum follows the state.
    set_hum_volume();
}

// Lays all lines end to end in bolt as pairs (along, across), with each line's number of points in
// bolt_sizes; on_draw walks both in step, so they must be filled together.
void objLightning::build_bolt() {
    Rng& rng = world->rng;
    const double w = width_px();
    bolt.clear();
    bolt_sizes.clear();
    for (int i = 0; i < line_count; ++i) {
        const double strength = (1.0 - double(i) / line_count) * image_alpha;
        // Later lines are weaker and stray further. With four lines at full alpha the strengths
        // are 1, 0.75, 0.5 and 0.25, and the points lie up to 4, 4.75, 5.5 and 6.25 px off the
        // axis.
        const double amp = 7 - 3 * strength;
        int count = 1;
        bolt.push_back(8);
        bolt.push_back(0);
        double px = 0;
        while (px < w) {
            // Each step is at least 8 px, so the loop ends and the first point, at 8, is never
            // passed backwards. The last step is cut to land on the far post.
            px = std::min(w, px + rng.random_range(8, 49));
            bolt.push_back(px);
            bolt.push_back(rng.random_range(-amp, amp));
            ++count;
        }
        bolt_sizes.push_back(count);
    }
    alpha = rng.random_range(0.5, 1);
}

void objLightning::on_draw(Renderer& r) {
    const double w = width_px();
    const double a = image_angle * kPi / 180.0;
    // Room y grows downward, hence the minus before s in room_y. At 90 degrees the point at w lies
    // w / 2 above the centre and the one at 0 as far below.
    const double c = zk::det::cos(a), s = zk::det::sin(a);
    // Bolt coordinates (along, across) to the room, about the centre.
    auto room_x = [&](double bx, double by) { return x + (bx - w / 2) * c + (by - 1) * s; };
    auto room_y = [&](double bx, double by) { return y - (bx - w / 2) * s + (by - 1) * c; };
    if (image_alpha > 0 && is_in_view(*this) && line_count > 0) {
        r.set_blend(BlendMode::Add);
        const double old_alpha = r.alpha();
        const Colour old_colour = r.colour();
        // Reduced flashes: the bolt's flicker at a fraction of its glare.
        r.set_alpha(image_alpha * alpha * comfort_flash(game_of(*this)));
        size_t at = 0;
        for (int i = 0; i < int(bolt_sizes.size()); ++i) {
            const double strength = (1.0 - double(i) / line_count) * image_alpha;
            r.set_colour(colour_merge(Colour(16, 80, 144), Colour(96, 192, 255), strength));
            const int n = bolt_sizes[size_t(i)];
            // n points make n - 1 segments. The second test keeps the reads inside bolt should the
            // two lists disagree.
            for (int k = 0; k + 1 < n && at + 2 * k + 3 < bolt.size(); ++k) {
                const double x1 = bolt[at + 2 * k], y1 = bolt[at + 2 * k + 1];
                const double x2 = bolt[at + 2 * k + 2], y2 = bolt[at + 2 * k + 3];
                r.draw_line(room_x(x1, y1), room_y(x1, y1), room_x(x2, y2), room_y(x2, y2));
            }
            at += 2 * size_t(n);
        }
        r.set_alpha(old_alpha);
        r.set_colour(old_colour);
        r.set_blend(BlendMode::Normal);
    }
    // The posts at both ends, charged while the bolt shows.
    if (const Sprite* post = sprite()) {
        const int frame = image_alpha > 0 ? 1 : 0;
        // An across value of 1 cancels the - 1 in room_x and room_y, so both posts sit exactly on
        // the axis.
        r.draw_sprite_ext(*post, frame, room_x(0, 1), room_y(0, 1), 1, 1, image_angle, kWhite, 1);
        r.draw_sprite_ext(*post, frame, room_x(w, 1), room_y(w, 1), 1, 1, image_angle, kWhite, 1);
    }
}

void objLightning::touch_hero(objPlayer& hero) {
    hero.touch_hazard(*this);
}

void objLightning::on_destroy() {
    // The hum is an instance of its own and loops, so it is removed along with the bolt.
    world->destroy(world->find(hum));
}

}  // namespace zk
