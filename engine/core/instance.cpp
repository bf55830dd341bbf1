/*
 * Keeps an instance's motion, collision box and timers, and tells its world when the box may have
 * changed. Writes to position, scale or angle and changes of sprite or mask all end in
 * mark_moved(), which queues the instance with the world. Velocity is stored only as hspeed and
 * vspeed; speed and direction are computed from them and written back through motion_set(). Boxes
 * are computed afresh on each call, and trigonometry goes through zk::det so that results repeat
 * bit for bit.
 */
#include "engine/core/instance.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace zk {

namespace {
constexpr double kPi = 3.14159265358979323846;
double deg2rad(double d) {
    return d * kPi / 180.0;
}
}  // namespace

Instance::Instance() = default;

// Tracked fields are rebuilt with `this` as owner, otherwise writes to the copy would mark the
// original. The grid and moved-list members are left at their defaults, so a copy starts out
// unfiled and unqueued although it keeps its id, world and slot_.
Instance::Instance(const Instance& o)
    : id(o.id),
      removed_(o.removed_),
      deactivated_(o.deactivated_),
      kind(o.kind),
      world(o.world),
      sprite_(o.sprite_),
      mask_(o.mask_),
      x(this, o.x.get()),
      y(this, o.y.get()),
      xstart(o.xstart),
      ystart(o.ystart),
      xprevious(o.xprevious),
      yprevious(o.yprevious),
      image_xscale(this, o.image_xscale.get()),
      image_yscale(this, o.image_yscale.get()),
      image_angle(this, o.image_angle.get()),
      image_index(o.image_index),
      image_speed(o.image_speed),
      image_blend(o.image_blend),
      image_alpha(o.image_alpha),
      depth(o.depth),
      visible(o.visible),
      persistent(o.persistent),
      hspeed(o.hspeed),
      vspeed(o.vspeed),
      friction(o.friction),
      gravity(o.gravity),
      gravity_direction(o.gravity_direction),
      timer(o.timer),
      has_custom_box_(o.has_custom_box_),
      custom_box_{o.custom_box_[0], o.custom_box_[1], o.custom_box_[2], o.custom_box_[3]},
      slot_(o.slot_) {}

void Instance::mark_moved() {
    if (world && !in_moved_list_ && active()) world->note_moved(this);
}

void Instance::set_sprite(const Sprite* s) {
    if (s == sprite_) return;
    sprite_ = s;
    // With a mask set, the sprite plays no part in the box.
    if (!mask_) mark_moved();
}

void Instance::set_mask(const Sprite* s) {
    if (s == mask_) return;
    mask_ = s;
    mark_moved();
}

void Instance::set_mask_box(int left, int top, int right, int bottom) {
    has_custom_box_ = true;
    custom_box_[0] = left;
    custom_box_[1] = top;
    custom_box_[2] = right;
    custom_box_[3] = bottom;
    mark_moved();
}

int Instance::frame_count() const {
    return sprite_ ? sprite_->frame_count() : 0;
}

double Instance::direction() const {
    // At rest the direction reads 0, so set_speed() on a still instance sends it right, and
    // set_direction() leaves it still.
    if (hspeed == 0 && vspeed == 0) return 0;
    double d = zk::det::atan2(-vspeed, hspeed) * 180.0 / kPi;
    // atan2 gives -180..180: falling straight down gives -90, returned as 270.
    return d < 0 ? d + 360 : d;
}

void Instance::set_speed(double s) {
    motion_set(direction(), s);
}

void Instance::set_direction(double deg) {
    motion_set(deg, speed());
}

void Instance::motion_set(double deg, double s) {
    hspeed = s * zk::det::cos(deg2rad(deg));
    vspeed = -s * zk::det::sin(deg2rad(deg));
}

void Instance::motion_add(double deg, double s) {
    hspeed += s * zk::det::cos(deg2rad(deg));
    vspeed -= s * zk::det::sin(deg2rad(deg));
}

Box Instance::box() const {
    return box_at(x.get(), y.get());
}

Box Instance::box_at(double px, double py) const {
    double l, t, r, b;  // local box relative to the origin, right/bottom exclusive
    const Sprite* m = mask_ ? mask_ : sprite_;
    // A mask sprite wins over the custom box, which wins over the instance's own sprite.
    if (has_custom_box_ && !mask_) {
        l = custom_box_[0];
        t = custom_box_[1];
        r = custom_box_[2] + 1.0;
        b = custom_box_[3] + 1.0;
    } else if (m && m->has_box()) {
        l = m->bbox_left - m->xorigin;
        t = m->bbox_top - m->yorigin;
        r = m->bbox_right + 1.0 - m->xorigin;
        b = m->bbox_bottom + 1.0 - m->yorigin;
    } else {
        return Box{};
    }
    double sx = image_xscale.get(), sy = image_yscale.get();
    l *= sx;
    r *= sx;
    t *= sy;
    b *= sy;
    // A negative scale mirrors the box: edges -2 and 6 at scale -1 become 2 and -6, swapped to -6
    // and 2.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    double ang = image_angle.get();
    if (ang != 0) {
        double c = zk::det::cos(deg2rad(ang)), s = zk::det::sin(deg2rad(ang));
        // The result is the upright box around the four turned corners, so a 10 by 10 box at 45
        // degrees grows to about 14 by 14.
        double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
        double nl = 1e300, nr = -1e300, nt = 1e300, nb = -1e300;
        for (int i = 0; i < 4; ++i) {
            // y grows downward, angles turn counter-clockwise on screen
            double rx = xs[i] * c + ys[i] * s;
            double ry = -xs[i] * s + ys[i] * c;
            nl = std::min(nl, rx);
            nr = std::max(nr, rx);
            nt = std::min(nt, ry);
            nb = std::max(nb, ry);
        }
        l = nl;
        r = nr;
        t = nt;
        b = nb;
    }
    Box out;
    // Both edges round the same way before the exclusive one drops by 1, which keeps whole widths:
    // px 10.5 with edges -8 and 8 covers columns 3 to 18, still 16.
    out.left = int(std::floor(px + l + 0.5));
    out.right = int(std::floor(px + r + 0.5)) - 1;
    out.top = int(std::floor(py + t + 0.5));
    out.bottom = int(std::floor(py + b + 0.5)) - 1;
    return out;
}

void Instance::destroy(bool run_destroy_handler) {
    if (world) world->destroy(this, run_destroy_handler);
}

void Instance::timer_start(int n, int frames) {
    const int counting = world ? world->timer_being_counted() : -1;
    // While timer 2 is being counted, timer_start(5, 10) stores 11 and timer_start(1, 10) stores
    // 10.
    timer[size_t(n)] = frames + (counting >= 0 && n > counting ? 1 : 0);
}

}  // namespace zk
