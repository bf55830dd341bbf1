/*
 * Animates a collectable orb with its ring trails and, once it is collected, the pick-up that
 * takes its place. Each orb step shifts the trails on alternate frames, rewrites the ring heads,
 * then advances the turn and the height; drawing splits the points by depth offset so that the orb
 * sits between them. The OrbCollected message makes the orb create its successor, hand over its
 * sprite and frame and destroy itself. The pick-up looks for a stage-clear screen as it is created
 * and, finding none, ends play, records the clear and arms the timer that later changes the room.
 */
#include "stage/orbs.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/messages.h"
#include "engine/core/world.h"
#include "engine/render/colour.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/effects.h"

namespace zk {

ZK_KIND_ROOT(objOrb);
ZK_KIND_ROOT(objOrbGet);

namespace {

constexpr double kPi = 3.14159265358979323846;

double dcos(double deg) {
    return zk::det::cos(deg * kPi / 180);
}
double dsin(double deg) {
    return zk::det::sin(deg * kPi / 180);
}

// Packs to 0xRRGGBB, the form that draw_rings hands back to Colour::hex.
uint32_t rgb(Colour c) {
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

}  // namespace

// [SECTION] The orb

void objOrb::describe(KindSetup<objOrb>& k) {
    k.contact<objPlayer>(&objOrb::touch_hero);
    k.answer<OrbCollected>(&objOrb::on_collected);
}

void objOrb::on_create() {
    // The boss sets the sprite and frame after making it; a placed orb
    // shows the first boss's.
    set_sprite(&game_of(*this).sprites.get("sprOrbs"));
    image_speed = 0;
    image_index = 0;
    animate = 0;
    angle = 0;
    angle_update = 0;
    ring_length = kRingLength;
    flash = 0;
    // Each step computes y afresh from this value, so an outside change to y lasts only until the
    // next step.
    start_y = y;
    const size_t n = size_t(kRings * ring_length);
    ring_x.assign(n, x);
    ring_y.assign(n, y);
    ring_z.assign(n, 0);
    ring_colour.assign(n, 0xFFFFFF);
    ring_alpha.assign(n, 0);
    // Opacity depends only on a point's place in the trail, so it is filled in once here and
    // shift_trails leaves it alone.
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j < ring_length; ++j)
            ring_alpha[size_t(i * ring_length + j)] = point_alpha(j);
    // Starting both at 1 brings the first spark and flash almost at once instead of after 4 and 40
    // frames.
    timer[0] = 1;  // sparks
    timer[1] = 1;  // flashes
}

// Points 0 to 7 clamp to 1, point 8 gets about 0.93 and point 15 gets 0, which draw_rings skips.
double objOrb::point_alpha(int j) {
    return std::clamp(2 * (1 - j / double(kRingLength - 1)), 0.0, 1.0);
}

// The rings start 85.33 hue units apart, and a full turn of 360 degrees moves each hue by 60.
// Along the trail the colour runs from white at the head through the middle hue to the end hue:
// point 3 has v = 0.2 and so lies 0.4 of the way from white to the middle.
uint32_t objOrb::point_colour(int i, int j, double angle) {
    const double hue = i * 85.33 + angle / 6;
    const Colour middle = colour_hsv(hue, 192, 232);
    const Colour end = colour_hsv(hue - 40, 128, 192);
    const double v = j / double(kRingLength - 1);
    if (v < 0.5) return rgb(colour_merge(kWhite, middle, v / 0.5));
    return rgb(colour_merge(middle, end, (v - 0.5) / 0.5));
}

void objOrb::on_begin_step() {
    // A flash set to 1 is used up after four of these steps.
    flash = std::max(0.0, flash - 0.25);
}

void objOrb::on_timer(int n) {
    World& w = *world;
    if (n == 0) {
        // A spark drifts off, just in front of the orb.
        const double sx = x + w.rng.random_range(-13, 13);
        const double sy = y + w.rng.random_range(-13, 13);
        w.create<objLightPiece>(sx, sy)->depth = depth - 1;
        timer[0] = kSparkEvery;
    } else if (n == 1) {
        flash = 1;
        timer[1] = kFlashEvery;
    }
}

// Copies from the tail towards the head, so each point takes its neighbour's old value; the other
// direction would smear the head over the whole trail. Point 0 is left as it was, and on_step
// overwrites it straight afterwards.
void objOrb::shift_trails() {
    for (int i = 0; i < kRings; ++i) {
        const size_t base = size_t(i * ring_length);
        for (int j = ring_length - 1; j >= 1; --j) {
            ring_x[base + size_t(j)] = ring_x[base + size_t(j - 1)];
            ring_y[base + size_t(j)] = ring_y[base + size_t(j - 1)];
            ring_z[base + size_t(j)] = ring_z[base + size_t(j - 1)];
        }
        // Colours are worked out again rather than shifted, because they belong to a place in the
        // trail and change with the angle.
        for (int j = 0; j < ring_length; ++j)
            ring_colour[base + size_t(j)] = int(point_colour(i, j, angle));
    }
}

void objOrb::on_step() {
    const double progress = std::clamp(animate, 0.0, 1.0);
    // The shift must come before the heads are rewritten, or the old head positions would be lost.
    // At 3 degrees a frame and one shift every two frames, neighbouring trail points lie 6 degrees
    // apart.
    if (angle_update++ % 2 == 0) shift_trails();
    // Each ring's head runs round a flat ellipse; the half above the orb's
    // centre line is behind it.
    for (int i = 0; i < kRings; ++i) {
        const double a = angle + 120.0 * i;
        const size_t head = size_t(i * ring_length);
        // The radius opens from 0 to 18 px as the orb rises, while the flattening keeps the height
        // to at most 2.25 px either way.
        ring_x[head] = x + kRingRadius * progress * dcos(a);
        ring_y[head] = y - kRingRadius * progress * dsin(a) * kRingFlat;
        // The offset is measured from the orb's height at this moment and travels with the point,
        // so later bobbing does not change which side of the orb a trail point is drawn on.
        ring_z[head] = ring_y[head] - y;
    }
    angle += 3;
    animate += 0.025;
    // A fast-then-slow rise over the first 40 frames, and a slow bob.
    const double ease = 1 - zk::det::pow(2.0, -10 * progress);
    // Half way through the rise the ease is 1 - 2^-5, or about 0.97, so 38.75 of the 40 px are
    // already covered. The sine takes radians: with animate growing by 0.025, one bob lasts about
    // 126 frames.
    y = start_y - kRise * ease - kBob * zk::det::sin(2 * animate);
}

void objOrb::draw_rings(Renderer& r, bool front) {
    const Sprite& dot = game_of(*this).sprites.get("sprOrbsRing");
    for (size_t k = 0; k < ring_x.size(); ++k) {
        // An offset of exactly 0 counts as in front, so each point is drawn in just one of the two
        // passes.
        if ((ring_z[k] >= 0) != front) continue;
        if (ring_alpha[k] <= 0) continue;
        r.draw_sprite_ext(dot, 0, ring_x[k], ring_y[k], 1, 1, 0,
                          Colour::hex(uint32_t(ring_colour[k])), ring_alpha[k]);
    }
}

void objOrb::on_draw(Renderer& r) {
    draw_rings(r, false);
    if (const Sprite* s = sprite()) {
        if (flash > 0) {
            r.set_shader(&game_of(*this).shaFlash);
            r.draw_sprite_ext(*s, image_index, x, y, 1, 1, 0, kWhite, flash);
            r.reset_shader();
        } else {
            r.draw_sprite_ext(*s, image_index, x, y, 1, 1, 0, kWhite, 1);
        }
    }
    draw_rings(r, true);
}

void objOrb::on_collected(OrbCollected&) {
    // Keeps a repeated message from making a second pick-up after the orb has been destroyed.
    if (!alive()) return;
    // The pick-up shows the orb as it was at that moment.
    auto* get = world->create<objOrbGet>(x, y);
    get->depth = -81;
    get->set_sprite(sprite());
    get->image_index = std::floor(image_index);
    get->image_speed = 0;
    destroy();
}

// [SECTION] The pick-up

void objOrbGet::describe(KindSetup<objOrbGet>& k) {
    k.answer<CameraAim>(&objOrbGet::on_camera_aim);
}

void objOrbGet::on_create() {
    image_speed = 0;
    light_scale = 0;
    light_angle = 0;
    flash = 1;
    timer[kBlinkTimer] = kBlink;
    stand_in_for_stage_clear();
}

void objOrbGet::stand_in_for_stage_clear() {
    // The hero put up the stage-clear screen just before he told the orb;
    // while no kind plays that screen, the pick-up records the clear itself
    // and later starts what comes next, as the screen will.
    const Kind* screen = role_kind<RoleStageClear>();
    // With the screen present, clear_status stays 0 and the clear timer is not armed, so the room
    // change is left to the screen.
    if (screen && world->exists(screen)) return;
    Game& g = game_of(*this);
    world->broadcast(PlayEnded{});
    clear_status = stage_clear(g);
    timer[kClearTimer] = kClearDelay;
}

void objOrbGet::on_step() {
    light_scale = std::min(1.0, light_scale + 0.1);
    light_angle += 1;
}

void objOrbGet::on_timer(int n) {
    if (n == kBlinkTimer) {
        // Swaps between 1 and 0 and re-arms itself, giving two frames white and two frames plain.
        flash = 1 - flash;
        timer[kBlinkTimer] = kBlink;
        return;
    }
    if (n != kClearTimer) return;
    Game& g = game_of(*this);
    const int slot = g.global.save_current;
    // A slot outside the range, such as -1, leads to the menu room.
    if (slot >= 0 && slot < Globals::kSlots)
        game_advance_story_slot(g);
    else
        game_goto(g, kMenuRoom, kFadeInterface);
}

void objOrbGet::on_draw(Renderer& r) {
    // Seven rays of light, additive, bright at the orb and dark at the ends.
    const double half = 360.0 / kRays * 0.25 * light_scale;
    if (half > 0) {
        r.set_blend(BlendMode::Add);
        const Colour centre = Colour::hex(0x404040);
        for (int k = 0; k < kRays; ++k) {
            const double a = light_angle + k * 360.0 / kRays;
            const double x1 = x + kRayLength * dcos(a - half);
            const double y1 = y - kRayLength * dsin(a - half);
            const double x2 = x + kRayLength * dcos(a + half);
            const double y2 = y - kRayLength * dsin(a + half);
            r.draw_triangle_colour(x, y, x1, y1, x2, y2, centre, kBlack, kBlack, false);
        }
        // Additive blending has to end here, or the orb's sprite below would be added to the
        // picture too.
        r.set_blend(BlendMode::Normal);
    }
    const Sprite* s = sprite();
    if (!s) return;
    if (flash == 1) {
        r.set_shader(&game_of(*this).shaFlash);
        r.draw_sprite_ext(*s, image_index, x, y, 1, 1, 0, kWhite, 1);
        r.reset_shader();
    } else {
        r.draw_sprite_ext(*s, image_index, x, y, 1, 1, 0, kWhite, 1);
    }
}

}  // namespace zk
