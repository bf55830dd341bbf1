#include "physics/movement.h"
#include "engine/core/det_math.h"

#include <cmath>

#include "engine/core/world.h"
#include "physics/terrain.h"

namespace zk {

namespace {

// The routines' approach loops run (speed + 1) steps at most; a fractional
// count gives its whole part (1.175 allows one step, 7 allows seven).
int approach_steps(double speed) {
    return int(std::floor(std::fabs(speed) + 1));
}

double sign_of(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

const Kind* wall_kinds() {
    return kind_of<objSolidParent>();
}
const Kind* solid_kinds() {
    return kind_of<objSolidParent>();
}
const Kind* one_way_floors() {
    return kind_of<objFloor>();
}

namespace {
const Kind* water_stand_in = nullptr;
const Kind* rising_stand_in = nullptr;
}  // namespace

const Kind* water_kind() {
    return water_stand_in ? water_stand_in : role_kind<RoleWater>();
}

const Kind* rising_floor_kind() {
    return rising_stand_in ? rising_stand_in : role_kind<RoleRisingFloor>();
}

void movement_use_kinds(const Kind* water, const Kind* rising_floor) {
    water_stand_in = water;
    rising_stand_in = rising_floor;
}

bool is_one_way_floor(const Instance& i) {
    return i.is_a(one_way_floors());
}

bool one_way_floor_solid(const Instance& i) {
    return int(std::floor(i.image_index)) == 0;
}

void move_contact_instance(Instance& self, const Instance& target, double dx, double dy, int n) {
    const Box tb = target.box();
    for (int i = 0; i < n; ++i) {
        double nx = self.x + dx, ny = self.y + dy;
        if (self.box_at(nx, ny).overlaps(tb)) return;
        self.x = nx;
        self.y = ny;
    }
}

std::vector<Instance*> instance_place_array(const Instance& self, double px, double py,
                                            const Kind* kind) {
    std::vector<Instance*> out;
    world_of(self).place_all(self, px, py, kind, out);
    if (out.empty()) out.push_back(nullptr);
    return out;
}

namespace {

// The end of both gravity steps: with a contact, snap y to a whole pixel and
// step up to it one pixel at a time (a landing when falling or resting, a
// bump of the head, which is no landing, when rising); without, fall by vsp
// and gain speed up to the terminal speed.
Instance* settle_vertical(Instance& self, double& vsp, Instance* contact, bool in_water) {
    if (contact) {
        self.y = std::round(double(self.y));
        if (vsp >= 0) {
            move_contact_instance(self, *contact, 0, 1, approach_steps(vsp));
            vsp = 0;
            return contact;
        }
        move_contact_instance(self, *contact, 0, -1, approach_steps(vsp));
        vsp = 0;
        return nullptr;
    }
    self.y += vsp;
    vsp += in_water ? kGravityWater : kGravity;
    if (vsp > kTerminalSpeed) vsp = kTerminalSpeed;
    return nullptr;
}

}  // namespace

Instance* entity_gravity_step(Instance& self, double& vsp) {
    World& w = world_of(self);
    // A rising floor lifts the mover wherever it stands, so that nobody is
    // ever left below it.
    if (const Kind* rising = rising_floor_kind()) {
        w.with(rising, [&](Instance& floor) {
            int below = self.bbox_bottom() - floor.bbox_top();
            if (below > 0) self.y -= below;
        });
    }
    // The probe reaches one pixel beyond the move, so a mover resting on a
    // floor meets it again on every frame.
    const double probe_y = vsp < 0 ? self.y + vsp - 1 : self.y + vsp + 1;
    const bool in_water = water_kind() && w.place_meeting(self, self.x, self.y, water_kind());

    std::vector<Instance*> found;
    w.place_all(self, self.x, probe_y, wall_kinds(), found);
    const int bottom = self.bbox_bottom();
    Instance* contact = nullptr;
    for (Instance* c : found) {
        if (is_one_way_floor(*c) &&
            !(one_way_floor_solid(*c) && vsp >= 0 && bottom <= c->bbox_top()))
            continue;
        if (!contact || c->bbox_top() < contact->bbox_top()) contact = c;
    }

    return settle_vertical(self, vsp, contact, in_water);
}

bool entity_move_horizontal(Instance& self, double dx) {
    if (dx == 0) return true;
    World& w = world_of(self);
    const double probe_x = self.x + dx + sign_of(dx);
    std::vector<Instance*> found;
    w.place_all(self, probe_x, self.y, wall_kinds(), found);
    Instance* blocker = nullptr;
    for (Instance* c : found) {
        if (is_one_way_floor(*c)) continue;
        blocker = c;
        break;
    }
    if (!blocker) {
        self.x += dx;
        return true;
    }
    // x keeps its fraction while it steps up to the wall.
    move_contact_instance(self, *blocker, sign_of(dx), 0, approach_steps(dx));
    return false;
}

Instance* piece_gravity_step(Instance& self, double& vsp) {
    World& w = world_of(self);
    const double probe_y = vsp < 0 ? self.y + vsp - 1 : self.y + vsp + 1;
    const bool in_water = water_kind() && w.place_meeting(self, self.x, self.y, water_kind());
    Instance* contact = w.place(self, self.x, probe_y, solid_kinds());
    return settle_vertical(self, vsp, contact, in_water);
}

bool piece_move_horizontal(Instance& self, double dx) {
    if (dx == 0) return true;
    World& w = world_of(self);
    Instance* blocker = w.place(self, self.x + dx + sign_of(dx), self.y, solid_kinds());
    if (!blocker) {
        self.x += dx;
        return true;
    }
    move_contact_instance(self, *blocker, sign_of(dx), 0, approach_steps(dx));
    return false;
}

Instance* instance_position_top(World& w, double px, double py, const Kind* kind) {
    std::vector<Instance*> found;
    w.position_all(px, py, kind, found);
    Instance* top = nullptr;
    for (Instance* c : found) {
        if (!top || c->depth < top->depth || (c->depth == top->depth && c->id < top->id)) top = c;
    }
    return top;
}

double raycast_distance(const Instance& self, double ox, double oy, const Kind* kind, double angle,
                        double max) {
    World& w = world_of(self);
    const double rad = angle * M_PI / 180.0;
    const double cx = zk::det::cos(rad), cy = -zk::det::sin(rad);
    auto hits = [&](double from, double to) {
        return w.collision_line(ox + from * cx, oy + from * cy, ox + to * cx, oy + to * cy, kind,
                                &self) != nullptr;
    };
    // Long coarse segments first, so a clear ray costs a handful of tests.
    double low = 0, high = 0;
    bool hit = false;
    for (double i = 0; i < max; i += 512) {
        double j = std::min(i + 512, max);
        if (hits(i, j)) {
            low = i;
            high = j;
            hit = true;
            break;
        }
    }
    if (!hit) return max;
    double mid = low;
    while (high - low >= 1) {
        mid = (low + high) / 2;
        if (hits(0, mid))
            high = mid;
        else
            low = mid;
    }
    return mid;
}

bool is_in_view(const Instance& self) {
    const View& v = world_of(self).view;
    const double x = self.x, y = self.y;
    return !(x < v.x - 100 || y < v.y - 100 || x > v.x + v.width + 100 || y > v.y + v.height + 100);
}

}  // namespace zk
