#include "stage/water.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "player/player.h"
#include "player/spawn.h"
#include "stage/tile_layer.h"

namespace zk {

ZK_KIND_ROOT(objWater);
ZK_KIND_PLAYS(objWater, RoleWater);
ZK_KIND_ROOT(objWaterParticle);
ZK_KIND_PLAYS(objWaterParticle, RoleWaterParticle);
ZK_KIND_ROOT(objWaterBubble);

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWaterArtSets = 13;  // one frame of the water art per tile set

const Sprite* spr(const Instance& i, const char* name) {
    return &game_of(i).sprites.get(name);
}

// Whether the row lies below the surface of any water.
bool under_some_surface(World& w, double py) {
    bool under = false;
    w.with<objWater>([&](objWater& water) { under = under || py > water.surface(); });
    return under;
}

}  // namespace

// [SECTION] The water body

void objWater::describe(KindSetup<objWater>& k) {
    k.answer<WaterLevelToggle>(&objWater::on_level_toggle);
    k.answer<WaterTargetSet>(&objWater::on_target_set);
    k.answer<StateKeyQuery>(&objWater::on_state_key);
}

void objWater::on_create() {
    depth = kDefaultDepth;
    visible = true;
    image_speed = 0;
    x = 0;
    start_y = target_y = previous_target_y = current_y = y;
    time = 0;
    fit_box();
    timer[0] = kFirstBubbles;
}

void objWater::on_room_start() {
    // Placed settings are in by now: a room may give the water another
    // start level, or start it moving toward a target.
    if (tileset == 0) {
        if (const objTileLayer* layer = world->first<objTileLayer>()) tileset = layer->tileset;
    }
    fit_box();
}

void objWater::fit_box() {
    // From the surface down to the room's bottom, the room's whole width.
    const int height = std::max(1, int(std::ceil(world->room_height - double(y))));
    set_mask_box(0, 0, std::max(1, world->room_width) - 1, height - 1);
}

void objWater::on_step() {
    if (target_y != previous_target_y) {
        play_sound(*this, target_y > previous_target_y ? "sndFloodDrain" : "sndFlood");
        previous_target_y = target_y;
    }
    time += kTimeStep;
    if (time >= 1) time -= 1;
    const double gap = target_y - current_y;
    current_y =
        std::fabs(gap) <= walk_speed ? target_y : current_y + std::copysign(walk_speed, gap);
    y += (current_y - y) / std::max(1.0, ease);
    fit_box();
}

void objWater::on_timer(int n) {
    if (n != 0) return;
    spawn_bubbles();
    timer[0] = kBubbleEvery;
}

void objWater::spawn_bubbles() {
    World& w = *world;
    if (const objPlayer* hero = w.first<objPlayer>()) {
        if (hero->bbox_top() > surface() && w.rng.irandom_range(0, 1) == 0) {
            auto* b = w.create<objWaterBubble>(
                w.rng.random_range(hero->bbox_left() + 2, hero->bbox_right() - 2),
                hero->bbox_top() + 8);
            b->depth = hero->depth + 1;
        }
    }
    if (w.rng.irandom_range(0, 2) != 0) return;
    std::vector<Instance*> walls;
    w.collision_box_all(box(), kind_of<objWall>(), this, walls);
    for (Instance* wall : walls) {
        if (wall->bbox_top() <= surface() || w.rng.irandom_range(0, 14) != 0) continue;
        auto* b = w.create<objWaterBubble>(
            w.rng.random_range(wall->bbox_left() + 2, wall->bbox_right() - 2),
            wall->bbox_top() - 4);
        b->depth = wall->depth + 1;
    }
}

void objWater::on_level_toggle(WaterLevelToggle& m) {
    if (target_y == start_y)
        target_y = m.level;
    else if (target_y == m.level)
        target_y = start_y;
}

void objWater::on_target_set(WaterTargetSet& m) {
    target_y = m.to_start ? start_y : m.level;
}

void objWater::on_state_key(StateKeyQuery& q) {
    q.add_cell(y, 20);
    q.add_cell(target_y, 20);
}

bool water_covers(World& w, double px, double py) {
    return w.position(px, py, kind_of<objWater>()) != nullptr;
}

// [SECTION] Drawing

void objWater::on_draw(Renderer& r) {
    Surface* view = r.target();
    if (!view || !view->exists() || r.target_depth() != 0) return;
    // The room drawn so far is what the water bends, so any fill still
    // waiting must be in it.
    r.finish_base_clear();
    const double cam_x = r.camera().x, cam_y = r.camera().y;
    // Nothing is drawn past the room's bottom.
    const int vw = view->width();
    const int vh = std::min(view->height(), int(std::ceil(world->room_height - cam_y)));
    const int line = int(std::lround(double(y) - cam_y + 3 * zk::det::cos(2 * kPi * time)));
    if (line >= vh) return;
    const int top = std::max(0, line);

    Surface& copy = copy_.surface;
    if (copy.width() != vw || copy.height() != view->height()) copy.create(vw, view->height());
    const int from = std::max(0, line - 8);
    copy.copy_from(*view, 0, from, vw, vh - from, 0, from);

    r.push_target(copy);
    r.set_blend(BlendMode::Add);
    // A bright line that shimmers at the surface: the rows just under it,
    // shifted out to both sides.
    if (line >= 0) {
        for (int i = 1; i <= 3; ++i) {
            r.draw_surface_part_ext(*view, 0, line, vw, i, -i, line, 1, 1, kWhite, 0.6);
            r.draw_surface_part_ext(*view, 0, line, vw, i, i, line, 1, 1, kWhite, 0.6);
        }
    }
    // The body: a blue copy a pixel to the right, a warm one a pixel to the left.
    r.draw_surface_part_ext(*view, 0, top, vw, vh - top, 1, top, 1, 1, Colour::hex(0x3060FF), 1);
    r.draw_surface_part_ext(*view, 0, top, vw, vh - top, -1, top, 1, 1, Colour::hex(0x907060), 1);
    r.set_blend(BlendMode::Normal);
    r.pop_target();

    // Back onto the room through the wave, from a row above the line.
    const int back = std::max(0, line - 1);
    Shader& wave = game_of(*this).shaWave;
    wave.set_uniform("u_fTime", float(time));
    wave.set_uniform("u_fColorWave", 0.2f);
    wave.set_uniform("u_vPower", 0.012f, 0.009f);
    r.set_shader(&wave);
    r.draw_surface_part_ext(copy, 0, back, vw, vh - back, cam_x, cam_y + back, 1, 1, kWhite, 1);
    r.reset_shader();

    // The floor's water: its colour deepening downward, then glints that
    // drift along the surface.
    const int frame = std::clamp(tileset, 1, kWaterArtSets) - 1;
    const Sprite* body = spr(*this, "sprWaterBody");
    const Sprite* glints = spr(*this, "sprWaterSurface");
    if (body->width > 0 && body->height > 0) {
        // The gradient spans body->height x 4 px under the line; deeper water
        // keeps its last row.
        const double span = body->height * 4.0;
        r.draw_sprite_stretched_ext(*body, frame, cam_x, cam_y + line, vw, span, kWhite, 1);
        if (line + span < vh)
            r.draw_sprite_part_ext(*body, frame, 0, body->height - 1, body->width, 1, cam_x,
                                   cam_y + line + span, double(vw) / body->width,
                                   vh - (line + span), kWhite, 1);
    }
    if (glints->width > 0 && line >= -glints->height) {
        const double drift = std::fmod(time * glints->width * 2, double(glints->width));
        for (double gx = -drift; gx < vw; gx += glints->width)
            r.draw_sprite_ext(*glints, frame, cam_x + gx, cam_y + line, 1, 1, 0, kWhite, 1);
    }
}

// [SECTION] Splash drops

void objWaterParticle::describe(KindSetup<objWaterParticle>& k) {
    k.contact<objSolidParent>(&objWaterParticle::touch_solid);
    k.contact<objWater>(&objWaterParticle::touch_water);
}

void objWaterParticle::on_create() {
    set_sprite(spr(*this, "sprWaterParticle"));
    image_speed = 0;
    image_index = world->rng.irandom_range(0, std::max(0, frame_count() - 1));
    gravity = kGravity;
    gravity_direction = 270;
    friction = kFriction;
    destroyable = 0;
    timer[0] = kSafeFrames;
}

void objWaterParticle::on_timer(int n) {
    if (n == 0) destroyable = 1;
}

void objWaterParticle::on_step() {
    image_alpha -= kFade;
    // 50 frames from full opacity (the small rest is rounding).
    if (image_alpha <= kFade / 2) destroy();
}

// [SECTION] Bubbles

void objWaterBubble::describe(KindSetup<objWaterBubble>& k) {
    k.contact<objSolidParent>(&objWaterBubble::touch_solid);
}

void objWaterBubble::on_create() {
    World& w = *world;
    set_sprite(spr(*this, "sprWaterBubble"));
    image_speed = 0;
    // Three nested draws: small bubbles are the most common.
    const int r1 = w.rng.irandom_range(0, std::max(0, frame_count() - 1));
    const int r2 = w.rng.irandom_range(0, r1);
    image_index = w.rng.irandom_range(0, r2);
    image_alpha = 0.5;
    delta = w.rng.random(kPi);
    spd = w.rng.random_range(0.6, 0.9) + 0.2 * image_index;
}

void objWaterBubble::on_step() {
    if (!under_some_surface(*world, bbox_top())) {
        destroy();
        return;
    }
    x += 0.25 * zk::det::cos(delta);
    y -= spd;
    delta += 0.1 + 0.05 * spd;
}

}  // namespace zk
