/*
 * Runs a beam through one cycle of width: each step widens it until timer 0 sets the narrowing
 * flag, and from then on the same step shrinks it until the laser destroys itself. Opacity is
 * derived from the width, and the hero's hazard rule reads it, so drawing ignores it and paints at
 * full strength. The spawn function creates the laser first and then replaces the defaults set in
 * on_create, so its settings have to come last.
 */
#include "stage/hazards.h"
#include "engine/core/det_math.h"

#include <cmath>
#include <vector>

#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "player/player.h"

namespace zk {

ZK_KIND_ROOT(objLaser);

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// [SECTION] Lasers

void objLaser::describe(KindSetup<objLaser>& k) {
    k.contact<objPlayer>(&objLaser::touch_hero);
    k.answer<RoomCleared>(&objLaser::on_room_cleared);
}

void objLaser::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprLaser"));
    bottomindex = game_of(*this).sprites.find("sprLaserCap");
    image_speed = 1.0 / 3.0;
    image_xscale = 0;
    image_alpha = 0.5;
    depth = kDefaultDepth;
    timer[0] = kDefaultLasts;
}

void objLaser::on_step() {
    double w = image_xscale;
    // Ten additions of 0.1 give 0.9999999999999999, so the small tolerance is what lets the tenth
    // step land on exactly 1.
    if (scaleon == 0) {
        // Snaps to full width when within one step of it.
        w = w + kWidthStep >= 1 - 1e-9 ? 1.0 : w + kWidthStep;
        image_xscale = w;
    } else {
        w -= kWidthStep;
        // Ten steps down from 1 leave a tiny positive remainder, so the eleventh step is the one
        // that destroys it.
        if (w < 0) {
            destroy();
            return;
        }
        image_xscale = w;
    }
    image_alpha = image_xscale >= 0.99 ? 1.0 : 0.5;
}

void objLaser::on_timer(int n) {
    if (n == 0) scaleon = 1;
}

void objLaser::touch_hero(objPlayer& hero) {
    hero.touch_hazard(*this);
}

double objLaser::end_x() const {
    // At angle 0 the cosine is 0 and the sine -1, so a beam of 5 units ends 100 px straight below
    // its origin.
    return x + length_px() * zk::det::cos((image_angle - 90) * kPi / 180.0);
}

double objLaser::end_y() const {
    return y - length_px() * zk::det::sin((image_angle - 90) * kPi / 180.0);
}

void objLaser::on_draw(Renderer& r) {
    if (!sprite() || image_xscale <= 0) return;
    r.draw_sprite_ext(*sprite(), image_index, x, y, image_xscale, image_yscale, image_angle, kWhite,
                      1);
    if (!bottomindex) return;
    const double w = image_xscale;
    const double ex = end_x(), ey = end_y();
    auto cap = [&](double cx, double cy, double angle) {
        r.draw_sprite_ext(*bottomindex, image_index, cx, cy, w, w, angle, kWhite, 1);
    };
    cap(ex, ey, image_angle);
    // A lone laser's cap is drawn twice, for a brighter end. Where two
    // lasers meet head on, the older one draws both meeting caps.
    std::vector<Instance*> others;
    world->place_all(*this, x, y, kind, others);
    if (others.empty()) {
        cap(ex, ey, image_angle);
        return;
    }
    for (Instance* o : others) {
        const double turn = std::fmod(std::fabs(o->image_angle - image_angle), 360.0);
        // Comparing ids lets just one laser of a facing pair draw the extra caps.
        if (turn == 180 && o->id > id) {
            cap(ex, ey, image_angle);
            cap(x, y, image_angle + 180);
            return;
        }
    }
}

objLaser* laser_spawn(World& w, double x, double y, double units, int lasts, double angle,
                      int depth) {
    auto* l = w.create<objLaser>(x, y);
    if (!l) return nullptr;
    l->image_yscale = units;
    l->image_angle = angle;
    l->timer[0] = lasts;
    l->depth = depth;
    return l;
}

}  // namespace zk
