#pragma once
// [SECTION] World: instances, the frame, queries, rooms
//
// The frame (run_frame) goes, for every active instance in creation order:
//   1. begin steps
//   2. timers: timer 0 of every instance, then timer 1, ... timer 11; a timer
//      that reaches 0 is set to -1 and fires on_timer(n)
//   3. steps
//   4. automatic motion: x += hspeed, y += vspeed; friction toward 0;
//      gravity added; then the animation advances by image_speed
//   5. contact reactions: for every instance whose kind reacts to another
//      kind, one call per overlapping instance of that kind (in id order),
//      invisible instances included
//   6. end steps
// then draw() draws the room by depth (higher depth first, so lower depth is
// on top; equal depths in creation order) and the display layer in the same
// order, and end_frame() applies a room change asked for during the frame and
// reclaims removed instances.
//
// Creation and removal during a phase: an instance created during a phase is
// fully created at once (on_create runs inside the call that made it) and
// takes part from the next phase on. A removed instance runs on_destroy at
// once, drops out of every later phase, query and iteration, and its memory
// is reclaimed in end_frame(); its id is never given to another instance.
//
// Deactivated instances keep their state but take part in nothing (phases,
// queries, iteration, drawing) until reactivated; pausing relies on this.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/instance.h"
#include "engine/core/room.h"
#include "engine/core/spatial_grid.h"
#include "engine/core/view_size.h"
#include "engine/rng.h"

namespace zk {

struct View {
    double x = 0, y = 0;  // px, top-left of the camera in the room
    int width = kViewWidth, height = kViewHeight;
};

// Where rooms come from: the room order by position, and each room's layout.
class RoomSource {
  public:
    virtual ~RoomSource() = default;
    virtual int room_count() const = 0;
    virtual std::string room_name(int index) const = 0;
    // The room's layout; null when the room has none (an empty room).
    virtual const RoomDef* room_def(int index) = 0;
    int room_index(const std::string& name) const;
};

// A room's set-up script, run after its placed entities exist.
using RoomScript = std::function<void(World&)>;
class RoomScriptRegistry {
  public:
    static RoomScriptRegistry& global();
    void add(const std::string& room, RoomScript fn) { scripts_[room] = std::move(fn); }
    const RoomScript* find(const std::string& room) const;

  private:
    std::map<std::string, RoomScript> scripts_;
};

// The whole state of a world, for saving and restoring (debug tools, the
// room validator's search). Restoring gives back exactly the saved frame.
struct WorldSnapshot {
    std::vector<std::unique_ptr<Instance>> instances;
    InstanceId next_id = 0;
    uint64_t frame_number = 0;
    Rng rng;
    InputState input;
    View view;
    int room = -1, pending_room = -1;
    bool pending = false;
    const RoomDef* def = nullptr;
    bool def_is_hand = false;
    RoomDef hand_def;
    std::vector<InstanceId> placed;
    int room_width = 0, room_height = 0;
};

class World {
  public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- creation, lookup, removal
    template <class T>
    T* create(double x, double y) {
        return static_cast<T*>(create_kind(kind_of<T>(), x, y));
    }
    // Creates an instance of `kind` at (x, y) and runs its creation; null if
    // the kind has no factory.
    // A terrain run passes its stretch as `xscale`, set before the creation
    // runs so that the kind's creation sees its placed width.
    Instance* create_kind(const Kind* kind, double x, double y, const Settings* settings = nullptr,
                          double xscale = 1);
    Instance* create_by_name(const std::string& kind_name, double x, double y);
    // The instance with that id if it exists and is not removed (deactivated
    // instances are not found, as with every other query).
    Instance* find(InstanceId id) const;
    Instance* find_any(InstanceId id) const;  // also deactivated ones
    template <class T>
    T* find_as(InstanceId id) const {
        Instance* i = find(id);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }
    void destroy(Instance* inst, bool run_destroy_handler = true);
    void destroy_all(const Kind* kind);

    // --- iteration over active instances of a kind (and its derived kinds),
    // in creation order; instances created during the walk are not visited.
    template <class F>
    void with(const Kind* kind, F&& f) {
        if (!kind) return;
        // The list is looked up afresh for every instance: a callback that
        // makes the room's first instance of another kind grows the table of
        // lists, and a list held across it would be left dangling.
        const size_t n = by_kind_list(kind).size();
        for (size_t i = 0; i < n; ++i) {
            Instance* inst = by_kind_list(kind)[i];
            if (inst->active()) f(*inst);
        }
    }
    template <class T, class F>
    void with(F&& f) {
        with(kind_of<T>(), [&](Instance& i) { f(static_cast<T&>(i)); });
    }
    // --- messages (see kind.h): runs `inst`'s answer to `m`; false when its
    // kind has none or it is not active.
    template <class M>
    bool send(Instance& inst, M& m) {
        if (!inst.active()) return false;
        const MessageFn* fn = inst.kind->answer(message_index<M>());
        if (!fn) return false;
        (*fn)(inst, &m);
        return true;
    }
    // Every active instance whose kind answers `m`, in creation order;
    // instances made during the walk are not visited. The number answered.
    template <class M>
    int broadcast(M& m) {
        return broadcast_index(message_index<M>(), &m);
    }
    template <class M>
    int broadcast(M&& m) {
        return broadcast_index(message_index<M>(), &m);
    }

    int count(const Kind* kind) const;
    template <class T>
    int count() const {
        return count(kind_of<T>());
    }
    bool exists(const Kind* kind) const { return count(kind) > 0; }
    // The n-th active instance of the kind in creation order, or null.
    Instance* nth(const Kind* kind, int n) const;
    template <class T>
    T* first() const {
        return static_cast<T*>(nth(kind_of<T>(), 0));
    }
    // Every instance, active or not, in creation order (for dumps and tools).
    const std::vector<std::unique_ptr<Instance>>& all_instances() const { return instances_; }

    // --- collision queries; `self` is excluded, inactive instances never match
    // First (lowest id) instance of `kind` overlapping `self` placed at (px, py).
    Instance* place(const Instance& self, double px, double py, const Kind* kind);
    bool place_meeting(const Instance& self, double px, double py, const Kind* kind) {
        return place(self, px, py, kind) != nullptr;
    }
    // Every overlapping instance of `kind`, in id order.
    void place_all(const Instance& self, double px, double py, const Kind* kind,
                   std::vector<Instance*>& out);
    Instance* collision_box(const Box& b, const Kind* kind, const Instance* exclude = nullptr);
    void collision_box_all(const Box& b, const Kind* kind, const Instance* exclude,
                           std::vector<Instance*>& out);
    Instance* position(double px, double py, const Kind* kind, const Instance* exclude = nullptr);
    void position_all(double px, double py, const Kind* kind, std::vector<Instance*>& out);
    // First instance (lowest id) whose box the segment touches.
    Instance* collision_line(double x1, double y1, double x2, double y2, const Kind* kind,
                             const Instance* exclude = nullptr);
    // True if `a` and `b` overlap where they stand.
    bool overlaps(const Instance& a, const Instance& b) const;

    // --- deactivation
    void deactivate(Instance* inst);
    void activate(Instance* inst);
    void deactivate_all(const Instance* except = nullptr);
    void activate_all();
    void deactivate_kind(const Kind* kind);
    void activate_kind(const Kind* kind);

    // --- the frame
    void run_frame(const InputFrame& in);  // phases 1 to 6
    void draw(Renderer& r) {               // room by depth, then the display layer
        draw_room(r);
        draw_display(r);
    }
    void draw_room(Renderer& r);
    void draw_display(Renderer& r);
    void end_frame();  // room change, reclamation
    uint64_t frame_number() const { return frame_number_; }
    // The counters a recorded run's start puts back (replays): the id the
    // next instance gets (never below one given out) and the frame number.
    InstanceId next_id() const { return next_id_; }
    void set_next_id(InstanceId id) { next_id_ = id; }
    void set_frame_number(uint64_t n) { frame_number_ = n; }
    // Which handler is running (for diagnostics); "" outside the frame.
    const char* current_phase() const { return phase_; }
    // The timer the timer phase is counting (0..11), -1 outside it.
    int timer_being_counted() const { return timer_counting_; }

    // --- rooms
    void set_room_source(RoomSource* src) { rooms_ = src; }
    RoomSource* room_source() const { return rooms_; }
    // Enters a room at once (boot and tests); later changes use room_goto.
    void start_room(int index);
    void room_goto(int index);  // applied at the end of the frame
    void room_goto_next() { room_goto(room_ + 1); }
    void room_restart() { room_goto(room_); }
    int room() const { return room_; }
    int pending_room() const { return pending_room_; }
    std::string room_name() const;
    // A room made by hand (tests, --room FILE) entered at once, as index -1
    // unless given.
    void start_room_def(const RoomDef& def, int index = -1);
    const RoomDef* room_def() const { return current_def_; }
    int room_width = kViewWidth, room_height = kViewHeight;  // px
    // Ids of the current room's placed entities, in list order.
    const std::vector<InstanceId>& placed() const { return placed_; }
    Instance* placed_entity(int n) const {
        return n >= 0 && n < int(placed_.size()) ? find(placed_[n]) : nullptr;
    }
    // Settings a placed entity is given, applied right after its creation.
    // Unknown keys are reported through `log`.
    void apply_settings(Instance& inst, const Settings& s);

    // --- saving and restoring the whole state (between frames only)
    void save_state(WorldSnapshot& out) const;
    void load_state(const WorldSnapshot& in);

    // --- shared state
    InputState input;
    View view;
    Rng rng;
    // Diagnostic sink for the debug log; never shown to the player.
    std::function<void(const std::string&)> log;
    void report(const std::string& line) const {
        if (log) log(line);
    }
    // Runs after a room's placed entities exist, before its set-up script
    // (the game adds its per-room layers here).
    std::function<void(World&, const RoomDef*)> on_room_created;
    // Resolves sprite names for settings ("sprite=sprCoreBlue").
    std::function<const Sprite*(const std::string&)> sprite_lookup;
    // Owned by the game layer (the engine never looks inside).
    void* owner = nullptr;

  private:
    friend class Instance;
    // A query's answer with its id.
    struct Hit {
        InstanceId id;
        Instance* inst;
        const Kind* kind;
    };
    // Grows with every change to what the index answers (a filing, a
    // removal, a box changed, a move noted).
    uint64_t changes() const { return grid_.changes() + moves_noted_; }
    uint64_t moves_noted_ = 0;
    int broadcast_index(int message, void* m);
    // The one kind family answering `message`, or null (none, or several).
    const Kind* sole_answering_family(int message);
    std::vector<Instance*>& by_kind_list(const Kind* kind);
    const std::vector<Instance*>* by_kind_list_if(const Kind* kind) const;
    void note_moved(Instance* inst);
    void flush_moved();
    // An active instance's box, read from the index (filing moved ones first).
    Box filed_box(const Instance& inst) {
        // Filed boxes are boxes as they were when filed; once the moved
        // instances are filed again, an active instance's filed box is its
        // box (an instance out of the index has an empty one).
        if (!moved_.empty()) flush_moved();
        return inst.in_grid_ ? inst.grid_box_ : Box{};
    }
    // The steps an instance's kind has (kHasBeginStep, ...), kept by slot
    // beside the instance list so that a phase skips the instances whose
    // kind does nothing in it without reading them.
    static constexpr uint8_t kHasBeginStep = 1, kHasStep = 2, kHasEndStep = 4, kHasContacts = 8;
    static uint8_t steps_of(const Kind* k) {
        return uint8_t((k->has_begin_step ? kHasBeginStep : 0) | (k->has_step ? kHasStep : 0) |
                       (k->has_end_step ? kHasEndStep : 0) |
                       (k->contacts.empty() ? 0 : kHasContacts));
    }
    // Runs `fn` of every active instance whose kind has that step; how many ran.
    size_t run_phase(const char* name, void (Instance::*fn)(), uint8_t step);
    void do_room_change(int index, const RoomDef* def);
    void enter_room(const RoomDef* def);
    void reclaim();

    // The instances live apart on the heap, so a phase that walks them all
    // asks for the lines it will read of the one a few places ahead.
    static constexpr size_t kPrefetchAhead = 6;
    void prefetch_ahead(size_t i, int from_line = 0, int lines = 1) const {
#if defined(__GNUC__)
        if (i + kPrefetchAhead < instances_.size()) {
            const char* p = reinterpret_cast<const char*>(instances_[i + kPrefetchAhead].get());
            for (int l = from_line; l < from_line + lines; ++l)
                __builtin_prefetch(p + 64 * l);
        }
#else
        (void)i, (void)from_line, (void)lines;
#endif
    }

    std::vector<std::unique_ptr<Instance>> instances_;  // creation order = id order
    std::vector<uint8_t> steps_;                        // by slot: steps_of(kind)
    std::vector<std::vector<Instance*>> by_kind_;       // indexed by kind index
    std::vector<Instance*> moved_;
    SpatialGrid grid_;
    InstanceId next_id_ = 100000;
    uint64_t frame_number_ = 0;
    bool any_removed_ = false;
    const char* phase_ = "";
    int timer_counting_ = -1;
    // By message index: the one family answering it (null: none or
    // several), once worked out.
    std::vector<std::optional<const Kind*>> answering_family_;
    RoomSource* rooms_ = nullptr;
    int room_ = -1;
    int pending_room_ = -1;
    bool pending_ = false;
    const RoomDef* current_def_ = nullptr;
    RoomDef hand_def_;  // for start_room_def
    std::vector<InstanceId> placed_;
    std::vector<Instance*> draw_order_;
    std::vector<size_t> timer_scratch_;  // the timer phase's running list
    std::vector<Hit> contact_scratch_;   // one instance's contact answers
    std::vector<Hit> query_scratch_;     // the answers of one *_all query (no user code runs)
};

// Used by game code that has only an instance at hand.
inline World& world_of(const Instance& i) {
    return *i.world;
}

}  // namespace zk
