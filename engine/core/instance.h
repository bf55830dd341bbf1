#pragma once
// [SECTION] Instances
// An instance is one entity in a room: position, sprite and animation, depth,
// motion, twelve timers and the handlers the frame calls. Kinds override the
// handlers they need; an override of on_create() calls its base's first.
//
// Instances are referred to by id (`InstanceId`), never by a pointer kept
// across frames: a removed instance stays in memory until the end of the
// frame (see World), so a pointer is safe within one frame only.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/core/det_math.h"

#include "engine/core/kind.h"

namespace zk {

class World;
class Renderer;
struct Sprite;

using InstanceId = int32_t;
constexpr InstanceId kNoone = -4;  // "no entity"
constexpr int kTimerCount = 12;

// Visits a kind's own named fields, for the state dump and for the settings a
// room gives a placed entity. Kinds list their fields with ZK_FIELDS (below),
// which visits the base kind's fields first.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, double& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, std::vector<double>& v) = 0;
    virtual void field(const char* name, std::vector<int>& v) = 0;
    virtual void field(const char* name, std::vector<std::string>& v) = 0;
    virtual void sprite_field(const char* name, const Sprite*& v) = 0;
};

// A coordinate or scale whose writes the spatial index must see. It reads
// like a double; every write that changes the value marks the owner so the
// index re-files it before the next query.
class Tracked {
  public:
    operator double() const { return v_; }
    double get() const { return v_; }
    Tracked& operator=(double nv) {
        if (nv != v_) {
            v_ = nv;
            touch();
        }
        return *this;
    }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked& o) { return *this = o.v_; }
    Tracked& operator+=(double d) { return *this = v_ + d; }
    Tracked& operator-=(double d) { return *this = v_ - d; }
    Tracked& operator*=(double d) { return *this = v_ * d; }
    Tracked& operator/=(double d) { return *this = v_ / d; }

  private:
    friend class Instance;
    friend class World;
    explicit Tracked(Instance* owner, double v) : v_(v), owner_(owner) {}
    void touch();
    double v_;
    Instance* owner_;
};

// Collision box edges in whole pixels; right and bottom are the last column
// and row covered (inclusive).
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    bool overlaps(const Box& o) const {
        return !empty() && !o.empty() && left <= o.right && o.left <= right && top <= o.bottom &&
               o.top <= bottom;
    }
    bool contains(double px, double py) const {
        return !empty() && px >= left && px < right + 1 && py >= top && py < bottom + 1;
    }
};

class Instance {
  public:
    Instance();
    virtual ~Instance() = default;
    Instance& operator=(const Instance&) = delete;
    // Every kind can be copied whole (ZK_KIND_BODY), which is how the game
    // state is saved and restored; kinds keep ids, never pointers, to other
    // instances, so a copy needs no fixing up.
    virtual std::unique_ptr<Instance> zk_clone() const = 0;

    // --- handlers the frame calls (defaults do nothing, draw draws the sprite)
    virtual void on_create() {}
    virtual void on_begin_step() {}
    virtual void on_timer(int n) {}
    virtual void on_step() {}
    virtual void on_end_step() {}
    virtual void on_animation_end() {}
    virtual void on_draw(Renderer& r);
    virtual void on_draw_display(Renderer& r) {}
    virtual void on_room_start() {}
    virtual void on_room_end() {}
    virtual void on_destroy() {}
    virtual void fields(FieldVisitor& v) {}

    // --- identity
    InstanceId id = kNoone;

  private:
    // Every phase of a frame asks each instance whether it is active, and
    // the motion phase reads its sprite: kept in the instance's first cache
    // line beside the identity, so that a phase over 10,000 missiles with
    // nothing to do touches one line of each.
    bool removed_ = false;
    bool deactivated_ = false;
    bool in_moved_list_ = false;
    bool in_grid_ = false;

  public:
    const Kind* kind = nullptr;
    World* world = nullptr;

  private:
    const Sprite* sprite_ = nullptr;
    const Sprite* mask_ = nullptr;
    // The box as the spatial index last filed it: the contact phase reads
    // it with the identity, so it fills the first line (and the timers
    // below then lie in one line of their own).
    Box grid_box_;

  public:
    bool is_a(const Kind* k) const { return kind && kind->is_a(k); }
    template <class T>
    bool is() const {
        return is_a(kind_of<T>());
    }
    bool alive() const { return !removed_; }
    bool active() const { return !removed_ && !deactivated_; }

    // --- position and drawing
    Tracked x{this, 0};
    Tracked y{this, 0};
    double xstart = 0, ystart = 0;        // px, where it was created
    double xprevious = 0, yprevious = 0;  // px, position at the start of this frame
    Tracked image_xscale{this, 1};
    Tracked image_yscale{this, 1};
    Tracked image_angle{this, 0};     // degrees, counter-clockwise
    double image_index = 0;           // frame, fractional while animating
    double image_speed = 1;           // frames per game frame
    uint32_t image_blend = 0xFFFFFF;  // tint as 0xRRGGBB
    double image_alpha = 1;
    int depth = 0;  // lower is drawn on top
    bool visible = true;
    bool persistent = false;  // lives on through room changes

    const Sprite* sprite() const { return sprite_; }
    void set_sprite(const Sprite* s);
    // Collision uses the mask sprite if set, else the sprite.
    const Sprite* mask() const { return mask_; }
    void set_mask(const Sprite* s);
    // A collision box given in local pixels around (x, y), for kinds without
    // a sprite (markers, test fixtures). Scaled like a sprite box.
    void set_mask_box(int left, int top, int right, int bottom);
    int frame_count() const;

    // --- motion (px/frame); speed and direction are views of hspeed, vspeed
    double hspeed = 0;
    double vspeed = 0;
    double friction = 0;             // px/frame taken off the speed each frame
    double gravity = 0;              // px/frame added each frame
    double gravity_direction = 270;  // degrees, 270 is down
    double speed() const { return zk::det::hypot(hspeed, vspeed); }
    double direction() const;
    void set_speed(double s);
    void set_direction(double deg);
    void motion_set(double deg, double s);
    void motion_add(double deg, double s);

    // --- timers: counted down once per frame; reaching 0 fires on_timer(n).
    // A timer at -1 (or any negative) is off.
    std::array<int, kTimerCount> timer{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Starts timer `n` so that it fires exactly `frames` frames from now.
    // The timer phase counts timer 0 of every instance, then timer 1, ...,
    // so a higher timer set while a lower one is being counted (from its
    // handler) is counted once more in this frame: it starts one higher.
    // Writing `timer[n]` directly keeps the raw count.
    void timer_start(int n, int frames);

    // --- collision box at the current position, or at a trial position
    Box box() const;
    Box box_at(double px, double py) const;
    int bbox_left() const { return box().left; }
    int bbox_top() const { return box().top; }
    int bbox_right() const { return box().right; }
    int bbox_bottom() const { return box().bottom; }

    // Draws the sprite at x, y with the instance's frame, scale, angle, tint
    // and opacity.
    void draw_self(Renderer& r);

    // --- removal and deactivation (see World for timing)
    void destroy(bool run_destroy_handler = true);

  protected:
    Instance(const Instance& o);

  private:
    friend class World;
    friend class Tracked;
    friend class SpatialGrid;
    void mark_moved();

    bool has_custom_box_ = false;
    int custom_box_[4] = {0, 0, -1, -1};
    uint32_t query_stamp_ = 0;
    int32_t slot_ = -1;  // position in World's instance list
    int grid_x0_ = 0, grid_y0_ = 0, grid_x1_ = -1, grid_y1_ = -1;  // cells filed under
};

inline void Tracked::touch() {
    if (owner_) owner_->mark_moved();
}

}  // namespace zk

namespace zk {
// Sets a kind's own numeric field by name (as listed by fields()); false if
// the kind has no such field, which the caller must handle. For tools and
// tests that address fields by the names data uses; game code reaches other
// kinds through their C++ types and messages, never by field name.
bool set_number_field(Instance& inst, const char* name, double value);
// Reads a kind's own numeric field by name; `fallback` if there is none.
double get_number_field(Instance& inst, const char* name, double fallback = 0);
}  // namespace zk

// [SECTION] Field lists
// A kind lists its named fields once, last in its class body, each by its
// member name (which is also its name in the dump and in a room's settings):
//
//     class objDoor : public Instance {
//         ZK_KIND_BODY(objDoor)
//       public:
//         double arrow_x = 0;
//         const Sprite* arrow_look = nullptr;
//         ...
//         ZK_FIELDS(objDoor, arrow_x, arrow_look);
//     };
//
// It defines fields(), which visits the fields of the nearest base kind that
// lists its own (none for a direct child of Instance), then these in the
// order given. The member's type picks the visit: double, int, bool,
// std::string and vectors of double, int and std::string are plain fields; a
// `const Sprite*` is a sprite field (dumped by the sprite's name, set by a
// sprite name). Any other type does not compile. The macro leaves the class
// body private, like ZK_KIND_BODY.
namespace zk::detail {
template <class T>
void visit_field(FieldVisitor& v, const char* name, T& member) {
    v.field(name, member);
}
inline void visit_field(FieldVisitor& v, const char* name, const Sprite*& member) {
    v.sprite_field(name, member);
}
// Below every kind's own list: Instance has no named fields. Each ZK_FIELDS
// adds an overload for its class whose last parameter converts from a
// derived pointer; overload resolution picks the nearest base that lists its
// fields, and the constraint keeps a class from picking its own.
template <class T>
void zk_base_fields(T&, FieldVisitor&, const Instance*) {}
}  // namespace zk::detail

#define ZK_FIELDS_PARENS ()
// Rescans the list enough times for a list of up to 300 fields.
#define ZK_FIELDS_EXPAND(...) \
    ZK_FIELDS_EXPAND4(ZK_FIELDS_EXPAND4(ZK_FIELDS_EXPAND4(ZK_FIELDS_EXPAND4(__VA_ARGS__))))
#define ZK_FIELDS_EXPAND4(...) \
    ZK_FIELDS_EXPAND3(ZK_FIELDS_EXPAND3(ZK_FIELDS_EXPAND3(ZK_FIELDS_EXPAND3(__VA_ARGS__))))
#define ZK_FIELDS_EXPAND3(...) \
    ZK_FIELDS_EXPAND2(ZK_FIELDS_EXPAND2(ZK_FIELDS_EXPAND2(ZK_FIELDS_EXPAND2(__VA_ARGS__))))
#define ZK_FIELDS_EXPAND2(...) \
    ZK_FIELDS_EXPAND1(ZK_FIELDS_EXPAND1(ZK_FIELDS_EXPAND1(ZK_FIELDS_EXPAND1(__VA_ARGS__))))
#define ZK_FIELDS_EXPAND1(...) __VA_ARGS__
#define ZK_FIELDS_EACH(first, ...)                  \
    ::zk::detail::visit_field(zk_v, #first, first); \
    __VA_OPT__(ZK_FIELDS_EACH_AGAIN ZK_FIELDS_PARENS(__VA_ARGS__))
#define ZK_FIELDS_EACH_AGAIN() ZK_FIELDS_EACH

#define ZK_FIELDS(Name, ...)                                                                 \
  public:                                                                                    \
    void fields(::zk::FieldVisitor& zk_v) override {                                         \
        using ::zk::detail::zk_base_fields;                                                  \
        zk_base_fields(*this, zk_v, static_cast<const Name*>(this));                         \
        __VA_OPT__(ZK_FIELDS_EXPAND(ZK_FIELDS_EACH(__VA_ARGS__)))                            \
    }                                                                                        \
    template <class Derived>                                                                 \
    requires(std::is_base_of_v<Name, Derived> && !std::is_same_v<Name, Derived>) friend void \
    zk_base_fields(Derived& self, ::zk::FieldVisitor& v, const Name*) {                      \
        static_cast<Name&>(self).Name::fields(v);                                            \
    }                                                                                        \
                                                                                             \
  private:                                                                                   \
    static_assert(true)
