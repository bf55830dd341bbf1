/*
 * Runs the game world: it owns the instances, advances them a frame at a time, answers collision
 * queries and changes rooms. `instances_` is the owning list in id order; the per-kind lists, step
 * flags, moved list and grid refer to it and are kept in step by creation, reclaim, room entry and
 * loading. Destroying only marks an instance, so pointers hold until reclaim frees it. Within a
 * frame, draw_display reuses the order draw_room built, and end_frame comes last, because it frees
 * instances and carries out a requested room change.
 */
#include "engine/core/world.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/render/sprite.h"

namespace zk {

// [SECTION] Room sources and scripts

int RoomSource::room_index(const std::string& name) const {
    for (int i = 0; i < room_count(); ++i)
        if (room_name(i) == name) return i;
    return -1;
}

RoomScriptRegistry& RoomScriptRegistry::global() {
    static RoomScriptRegistry r;
    return r;
}

const RoomScript* RoomScriptRegistry::find(const std::string& room) const {
    auto it = scripts_.find(room);
    return it == scripts_.end() ? nullptr : &it->second;
}

// [SECTION] Life cycle

World::World(uint64_t seed) : rng(seed) {
    KindRegistry::global().finalize();
    grid_.reset(room_width, room_height);
}

World::~World() {
    // Instances may look at the world from their destructors; clear the
    // lists first so nothing sees half-destroyed neighbours.
    for (auto& i : instances_)
        i->world = nullptr;
}

// Grows the table up to the kind's index on demand. Growing can move the inner lists, so a
// reference from here must not be held across code that may create instances of a kind not seen
// yet.
std::vector<Instance*>& World::by_kind_list(const Kind* kind) {
    assert(kind && kind->index >= 0);
    if (size_t(kind->index) >= by_kind_.size()) by_kind_.resize(kind->index + 1);
    return by_kind_[kind->index];
}

const std::vector<Instance*>* World::by_kind_list_if(const Kind* kind) const {
    if (!kind || kind->index < 0 || size_t(kind->index) >= by_kind_.size()) return nullptr;
    return &by_kind_[kind->index];
}

// The order matters: the instance is in the lists and the grid before on_create runs, so that
// handler can already find it and query the world. Settings come after, so a room's values
// override what on_create chose. The result is null when the kind cannot be built, and may be an
// instance that has already destroyed itself in on_create.
Instance* World::create_kind(const Kind* kind, double x, double y, const Settings* settings,
                             double xscale) {
    if (!kind || !kind->factory) {
        report(std::string("cannot create kind ") + (kind ? kind->name : "(null)"));
        return nullptr;
    }
    if (kind->index < 0) KindRegistry::global().finalize();
    std::unique_ptr<Instance> owned = kind->factory();
    Instance* inst = owned.get();
    // Ids only grow and new instances go to the back, which keeps `instances_` sorted by id;
    // find_any's binary search depends on it.
    inst->id = next_id_++;
    inst->kind = kind;
    inst->world = this;
    inst->x.v_ = x;
    inst->y.v_ = y;
    inst->xstart = inst->xprevious = x;
    inst->ystart = inst->yprevious = y;
    inst->image_xscale.v_ = xscale;
    inst->slot_ = int32_t(instances_.size());
    instances_.push_back(std::move(owned));
    steps_.push_back(steps_of(kind));
    // Listed under each kind of the lineage, so counting or walking a parent kind takes in its
    // descendants.
    for (const Kind* k : kind->lineage)
        by_kind_list(k).push_back(inst);
    grid_.insert(inst);
    inst->on_create();
    if (settings && inst->alive()) apply_settings(*inst, *settings);
    return inst;
}

Instance* World::create_by_name(const std::string& kind_name, double x, double y) {
    const Kind* k = KindRegistry::global().find(kind_name);
    if (!k) {
        report("unknown kind " + kind_name);
        return nullptr;
    }
    return create_kind(k, x, y);
}

// Returns deactivated instances too, which find leaves out. One that is destroyed but not yet
// reclaimed is still in the list and counts as gone.
Instance* World::find_any(InstanceId id) const {
    auto it = std::lower_bound(
        instances_.begin(), instances_.end(), id,
        [](const std::unique_ptr<Instance>& a, InstanceId v) { return a->id < v; });
    if (it == instances_.end() || (*it)->id != id || (*it)->removed_) return nullptr;
    return it->get();
}

Instance* World::find(InstanceId id) const {
    Instance* i = find_any(id);
    return i && !i->deactivated_ ? i : nullptr;
}

void World::destroy(Instance* inst, bool run_destroy_handler) {
    if (!inst || inst->removed_) return;
    // Marked before the handler runs, so a destroy call for the same instance from inside
    // on_destroy returns at once. The object itself stays in memory until reclaim.
    inst->removed_ = true;
    any_removed_ = true;
    grid_.remove(inst);
    if (run_destroy_handler) inst->on_destroy();
}

void World::destroy_all(const Kind* kind) {
    with(kind, [&](Instance& i) { destroy(&i); });
}

const Kind* World::sole_answering_family(int message) {
    // The kinds that answer a message without their parent answering it;
    // when there is one, its list holds every instance that answers, in
    // creation order. The registry is final once a world exists.
    if (size_t(message) >= answering_family_.size()) answering_family_.resize(size_t(message) + 1);
    // There are two kinds of empty here: an optional without a value means not worked out yet, a
    // null kind inside it means that none or several families answer. With a parent and two
    // children all answering, only the parent counts as a top; two unrelated answering kinds give
    // 2 tops and so null.
    std::optional<const Kind*>& family = answering_family_[size_t(message)];
    if (!family) {
        const Kind* top = nullptr;
        int tops = 0;
        for (const Kind* k : KindRegistry::global().all()) {
            if (!k->answer(message) || (k->parent && k->parent->answer(message))) continue;
            top = k;
            ++tops;
        }
        family = tops == 1 ? top : nullptr;
    }
    return *family;
}

int World::broadcast_index(int message, void* m) {
    int answered = 0;
    auto answer = [&](Instance* inst) {
        if (!inst->active()) return;
        if (const MessageFn* fn = inst->kind->answer(message)) {
            (*fn)(*inst, m);
            ++answered;
        }
    };
    // By index: an answer may create instances (the list grows) or remove
    // them (they stay in the list until end_frame, inactive). Most messages
    // are answered by one family (the HUD, the enemies), so only its list is
    // walked; several families take the whole list, in the same order.
    if (const Kind* family = sole_answering_family(message)) {
        // The length is fixed before the walk, so instances made by an answer do not get this
        // message. The list is fetched anew at each step, because creating an instance may move
        // it.
        const size_t n = by_kind_list(family).size();
        for (size_t i = 0; i < n; ++i)
            answer(by_kind_list(family)[i]);
        return answered;
    }
    const size_t n = instances_.size();
    for (size_t i = 0; i < n; ++i)
        answer(instances_[i].get());
    return answered;
}

int World::count(const Kind* kind) const {
    const auto* list = by_kind_list_if(kind);
    if (!list) return 0;
    int n = 0;
    for (Instance* i : *list)
        n += i->active();
    return n;
}

Instance* World::nth(const Kind* kind, int n) const {
    const auto* list = by_kind_list_if(kind);
    if (!list || n < 0) return nullptr;
    for (Instance* i : *list) {
        if (!i->active()) continue;
        if (n-- == 0) return i;
    }
    return nullptr;
}

// [SECTION] Spatial queries

void World::note_moved(Instance* inst) {
    ++moves_noted_;
    inst->in_moved_list_ = true;
    moved_.push_back(inst);
}

void World::flush_moved() {
    // The full pass needs both 64 moved instances and at least half of the number filed: 64 moved
    // with 128 filed qualify, 64 with 200 filed are updated one by one.
    if (moved_.size() >= 64 && moved_.size() * 2 >= grid_.filed()) {
        // Most of the room moved (a crowd of missiles): every cell is filled
        // again in one pass, the moved instances with their new boxes and
        // the others with the boxes they were filed with. Queries do not
        // depend on the order of a cell's entries.
        grid_.begin_refill();
        for (auto& owned : instances_) {
            Instance* inst = owned.get();
            if (!inst->active()) continue;
            if (inst->in_moved_list_)
                grid_.refill_insert(inst);
            else if (inst->in_grid_)
                grid_.refill_keep(inst);
        }
        grid_.end_refill();
        for (Instance* inst : moved_)
            inst->in_moved_list_ = false;
        moved_.clear();
        return;
    }
    for (Instance* inst : moved_) {
        inst->in_moved_list_ = false;
        // An instance destroyed or deactivated after it moved has already left the grid; activate
        // files it again with its current box.
        if (inst->active()) grid_.update(inst);
    }
    moved_.clear();
}

bool World::overlaps(const Instance& a, const Instance& b) const {
    return a.box().overlaps(b.box());
}

namespace {
// Box::overlaps without its emptiness tests, for a filed box (never empty)
// against a query's box (tested before the visit).
inline bool filed_overlaps(const Box& filed, const Box& b) {
    return filed.left <= b.right && b.left <= filed.right && filed.top <= b.bottom &&
           b.top <= filed.bottom;
}
// Answers of a query are kept with their ids (World::Hit) so that ordering
// them by id reads no instance; 0 or 1 answers need no sort.
template <class H>
void sort_by_id(std::vector<H>& hits) {
    if (hits.size() > 1)
        std::sort(hits.begin(), hits.end(), [](const H& a, const H& b) { return a.id < b.id; });
}
template <class H>
void hits_out(const std::vector<H>& hits, std::vector<Instance*>& out) {
    out.resize(hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        out[i] = hits[i].inst;
}
}  // namespace

// The lowest id wins, that is the oldest instance, which makes the answer independent of the order
// of entries in a cell. An empty box or a null kind gives null.
Instance* World::collision_box(const Box& b, const Kind* kind, const Instance* exclude) {
    if (!kind || b.empty()) return nullptr;
    flush_moved();
    Instance* best = nullptr;
    InstanceId best_id = 0;
    grid_.visit(b, [&](const SpatialGrid::Entry& e, Instance* inst) {
        if (!filed_overlaps(e.box, b) || inst == exclude || !e.kind->is_a(kind)) return;
        if ((best && inst->id > best_id) || !inst->active()) return;
        best = inst, best_id = inst->id;
    });
    return best;
}

void World::collision_box_all(const Box& b, const Kind* kind, const Instance* exclude,
                              std::vector<Instance*>& out) {
    out.clear();
    if (!kind || b.empty()) return;
    flush_moved();
    // The scratch list is shared by queries to save allocations. That works because this visit
    // runs no game code, so no second query can start while the list is in use.
    std::vector<Hit>& hits = query_scratch_;
    hits.clear();
    grid_.visit(b, [&](const SpatialGrid::Entry& e, Instance* inst) {
        if (!filed_overlaps(e.box, b) || inst == exclude || !e.kind->is_a(kind)) return;
        if (inst->active()) hits.push_back({inst->id, inst, e.kind});
    });
    sort_by_id(hits);
    hits_out(hits, out);
}

Instance* World::place(const Instance& self, double px, double py, const Kind* kind) {
    return collision_box(self.box_at(px, py), kind, &self);
}

void World::place_all(const Instance& self, double px, double py, const Kind* kind,
                      std::vector<Instance*>& out) {
    collision_box_all(self.box_at(px, py), kind, &self, out);
}

Instance* World::position(double px, double py, const Kind* kind, const Instance* exclude) {
    // A one-pixel box chooses the cell; contains then tests the exact point. floor matters left of
    // zero: -0.5 belongs to pixel -1, where a plain cast would give 0.
    Box pb{int(std::floor(px)), int(std::floor(py)), int(std::floor(px)), int(std::floor(py))};
    if (!kind) return nullptr;
    flush_moved();
    Instance* best = nullptr;
    InstanceId best_id = 0;
    grid_.visit(pb, [&](const SpatialGrid::Entry& e, Instance* inst) {
        if (!e.box.contains(px, py) || inst == exclude || !e.kind->is_a(kind)) return;
        if ((best && inst->id > best_id) || !inst->active()) return;
        best = inst, best_id = inst->id;
    });
    return best;
}

void World::position_all(double px, double py, const Kind* kind, std::vector<Instance*>& out) {
    out.clear();
    Box pb{int(std::floor(px)), int(std::floor(py)), int(std::floor(px)), int(std::floor(py))};
    if (!kind) return;
    flush_moved();
    std::vector<Hit>& hits = query_scratch_;
    hits.clear();
    grid_.visit(pb, [&](const SpatialGrid::Entry& e, Instance* inst) {
        if (!e.box.contains(px, py) || !e.kind->is_a(kind)) return;
        if (inst->active()) hits.push_back({inst->id, inst, e.kind});
    });
    sort_by_id(hits);
    hits_out(hits, out);
}

namespace {
// Liang-Barsky: does the segment touch the box [left, right+1) x [top, bottom+1)?
bool segment_hits_box(double x1, double y1, double x2, double y2, const Box& b) {
    // t0 and t1 bound the part of the segment still inside, as fractions of its length. From (0,5)
    // to (20,5) against left 10, right 13, top 0, bottom 9, the left edge gives t0 = 10/20 = 0.5
    // and the right edge t1 = 14/20 = 0.7, so it hits. Ending at (8,5), the left edge gives 10/8 =
    // 1.25, past t1 = 1, so it misses.
    double t0 = 0, t1 = 1;
    double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, (b.right + 1) - x1, y1 - b.top, (b.bottom + 1) - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge there is no crossing to compute, and dividing by p would fail; the
        // side the start lies on decides.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            double t = q[i] / p[i];
            if (p[i] < 0) {
                if (t > t1) return false;
                if (t > t0) t0 = t;
            } else {
                if (t < t0) return false;
                if (t < t1) t1 = t;
            }
        }
    }
    return true;
}
}  // namespace

Instance* World::collision_line(double x1, double y1, double x2, double y2, const Kind* kind,
                                const Instance* exclude) {
    if (!kind) return nullptr;
    flush_moved();
    // The bounding box only picks cells. A diagonal's box covers much that the line never meets,
    // so segment_hits_box has the last word.
    Box span{int(std::floor(std::min(x1, x2))), int(std::floor(std::min(y1, y2))),
             int(std::floor(std::max(x1, x2))), int(std::floor(std::max(y1, y2)))};
    Instance* best = nullptr;
    // Long segments cross many cells; walk them cell row by row only through
    // the cells of the segment's bounding box, which the grid visit does.
    InstanceId best_id = 0;
    grid_.visit(span, [&](const SpatialGrid::Entry& e, Instance* inst) {
        if (inst == exclude || !e.kind->is_a(kind)) return;
        if ((best && inst->id > best_id) || !inst->active()) return;
        if (segment_hits_box(x1, y1, x2, y2, e.box)) best = inst, best_id = inst->id;
    });
    return best;
}

// [SECTION] Deactivation

void World::deactivate(Instance* inst) {
    // A deactivated instance stays in the lists and keeps its id but leaves the grid, so neither
    // queries nor phases reach it. Repeated calls do nothing.
    if (!inst || inst->removed_ || inst->deactivated_) return;
    inst->deactivated_ = true;
    grid_.remove(inst);
}

void World::activate(Instance* inst) {
    if (!inst || inst->removed_ || !inst->deactivated_) return;
    inst->deactivated_ = false;
    grid_.insert(inst);
}

void World::deactivate_all(const Instance* except) {
    for (auto& i : instances_)
        if (i.get() != except) deactivate(i.get());
}

void World::activate_all() {
    for (auto& i : instances_)
        activate(i.get());
}

void World::deactivate_kind(const Kind* kind) {
    if (!kind) return;
    for (auto& i : instances_)
        if (i->kind->is_a(kind)) deactivate(i.get());
}

void World::activate_kind(const Kind* kind) {
    if (!kind) return;
    for (auto& i : instances_)
        if (i->kind->is_a(kind)) activate(i.get());
}

// [SECTION] The frame

size_t World::run_phase(const char* name, void (Instance::*fn)(), uint8_t step) {
    phase_ = name;
    // `n` is taken once, so an instance created during the phase waits for a later one. The step
    // bits come from the kind, and an instance whose kind lacks this step is skipped without being
    // read.
    size_t n = instances_.size(), ran = 0;
    for (size_t i = 0; i < n; ++i) {
        // steps_ is read by index: a step may create instances (it grows).
        if (i + kPrefetchAhead < n && (steps_[i + kPrefetchAhead] & step)) prefetch_ahead(i);
        if (!(steps_[i] & step)) continue;
        Instance* inst = instances_[i].get();
        if (inst->active()) {
            (inst->*fn)();
            ++ran;
        }
    }
    return ran;
}

// The order is fixed: input, previous positions, begin step, timers, step, motion, contacts, end
// step. A step can thus set a speed that applies in the same frame, and contacts see positions
// after the motion.
void World::run_frame(const InputFrame& in) {
    ++frame_number_;
    input.advance(in);
    // The same walk notes which instances have a timer running: when no
    // begin step runs (nothing can change in between), that is the timer
    // phase's list, and the phase need not read every instance again.
    std::vector<size_t>& running = timer_scratch_;
    running.clear();
    for (size_t i = 0, n = instances_.size(); i < n; ++i) {
        prefetch_ahead(i, 0, 2);  // position and identity
        prefetch_ahead(i, 4, 1);  // the timers
        Instance* inst = instances_[i].get();
        inst->xprevious = inst->x.get();
        inst->yprevious = inst->y.get();
        if (!inst->active()) continue;
        for (int t = 0; t < kTimerCount; ++t)
            if (inst->timer[t] > 0) {
                running.push_back(i);
                break;
            }
    }

    const size_t begun = run_phase("begin step", &Instance::on_begin_step, kHasBeginStep);

    phase_ = "timers";
    {
        // Timer 0 of every instance, then timer 1, ...: walked over the
        // instances that had a timer running when the phase began, found in
        // one pass. A timer that fires may set others, so after a firing the
        // rest of that timer's walk and the next timer's take every instance.
        const size_t n = instances_.size();
        auto find_running = [&] {
            running.clear();
            for (size_t i = 0; i < n; ++i) {
                prefetch_ahead(i, 4, 1);
                const Instance* inst = instances_[i].get();
                if (!inst->active()) continue;
                for (int t = 0; t < kTimerCount; ++t)
                    if (inst->timer[t] > 0) {
                        running.push_back(i);
                        break;
                    }
            }
        };
        // Begin steps may have set timers or created instances, so the list from the first walk no
        // longer holds.
        if (begun > 0) find_running();
        bool all = false;
        // Counts one timer down and tells whether it fired. A timer set to 3 fires on its third
        // tick. It is put to -1 before on_timer, so the handler can set it again and that value
        // stays.
        auto tick = [&](size_t i, int t) {
            Instance* inst = instances_[i].get();
            if (!inst->active() || inst->timer[t] <= 0) return false;
            if (--inst->timer[t] != 0) return false;
            inst->timer[t] = -1;
            inst->on_timer(t);
            return true;
        };
        for (int t = 0; t < kTimerCount; ++t) {
            timer_counting_ = t;
            if (all) {
                // `|=` calls tick for each instance even after one has fired, where `||` would
                // stop ticking. A walk without a firing ran no handler, so the short list can be
                // trusted again and is rebuilt for the next timer.
                bool fired = false;
                for (size_t i = 0; i < n; ++i)
                    fired |= tick(i, t);
                if (!fired) {
                    all = false;
                    if (t + 1 < kTimerCount) find_running();
                }
                continue;
            }
            for (size_t k = 0; k < running.size(); ++k) {
                if (!tick(running[k], t)) continue;
                // The firing may have started this timer on an instance that is not in the list,
                // so the rest of the walk takes every later index. Earlier ones have had their
                // turn for this timer.
                for (size_t i = running[k] + 1; i < n; ++i)
                    tick(i, t);
                all = true;
                break;
            }
        }
        timer_counting_ = -1;
    }

    run_phase("step", &Instance::on_step, kHasStep);

    phase_ = "motion";
    {
        constexpr double kPi = 3.14159265358979323846;
        size_t n = instances_.size();
        for (size_t i = 0; i < n; ++i) {
            prefetch_ahead(i, 0, 4);
            Instance* inst = instances_[i].get();
            if (!inst->active()) continue;
            // The position moves by the speed from before this frame's friction and gravity, which
            // show from the next frame on. The test keeps a resting instance from being marked as
            // moved and filed again for nothing.
            if (inst->hspeed != 0 || inst->vspeed != 0) {
                inst->x += inst->hspeed;
                inst->y += inst->vspeed;
            }
            if (inst->friction != 0) {
                double s = inst->speed();
                if (s > 0) {
                    // Scales both parts by one factor, so the direction stays. Speeds (3, 4) have
                    // length 5; friction 1 leaves 4, a factor of 0.8, hence (2.4, 3.2). max stops
                    // at rest instead of reversing, and s > 0 guards the division.
                    double ns = std::max(0.0, s - inst->friction);
                    inst->hspeed *= ns / s;
                    inst->vspeed *= ns / s;
                }
            }
            if (inst->gravity != 0) {
                // Degrees run anticlockwise while y grows downwards, hence the minus: direction
                // 270 has sine -1, so gravity 0.5 adds 0.5 to vspeed and pulls down.
                double r = inst->gravity_direction * kPi / 180.0;
                inst->hspeed += inst->gravity * zk::det::cos(r);
                inst->vspeed -= inst->gravity * zk::det::sin(r);
            }
            int frames = inst->image_speed != 0 ? inst->frame_count() : 0;
            if (frames > 0) {
                inst->image_index += inst->image_speed;
                // Wraps into range before the handler runs: with 4 frames, 4.25 becomes 0.25, and
                // playing backwards -0.25 becomes 3.75, since floor(-0.0625) is -1. A step over
                // several lengths still calls on_animation_end once.
                if (inst->image_index >= frames) {
                    inst->image_index -= frames * std::floor(inst->image_index / frames);
                    inst->on_animation_end();
                } else if (inst->image_index < 0) {
                    inst->image_index -= frames * std::floor(inst->image_index / frames);
                    inst->on_animation_end();
                }
            }
        }
    }

    phase_ = "contacts";
    {
        // One query per instance for all the kinds it reacts to; its answers
        // serve each rule in turn until a reaction runs (which may move or
        // make instances), after which each rule asks again. Boxes are the
        // ones the index holds, which are the instances' own once the moved
        // ones are filed again.
        std::vector<Instance*> hits;
        std::vector<Hit>& found = contact_scratch_;
        size_t n = instances_.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kPrefetchAhead < n && (steps_[i + kPrefetchAhead] & kHasContacts))
                prefetch_ahead(i);
            if (!(steps_[i] & kHasContacts)) continue;
            Instance* inst = instances_[i].get();
            if (!inst->active()) continue;
            const std::vector<ContactRule>& rules = inst->kind->contacts;
            const Box box = filed_box(*inst);
            found.clear();
            grid_.visit(
                box, [&](const SpatialGrid::Entry& e, Instance* other)
                         __attribute__((always_inline)) {
                             if (other == inst || !filed_overlaps(e.box, box)) return;
                             for (const ContactRule& rule : rules)
                                 if (e.kind->is_a(rule.other)) {
                                     // One entry per instance even if several rules match it; each
                                     // rule picks its own from the list later. The 0 is filled in
                                     // below when there are ids to compare.
                                     found.push_back({0, other, e.kind});
                                     break;
                                 }
                         });
            if (found.empty()) continue;
            // Ids only where there is an order to find: one answer (the
            // usual case) reads no other instance here.
            if (found.size() > 1) {
                for (Hit& h : found)
                    h.id = h.inst->id;
                sort_by_id(found);
            }
            // While nothing is filed, moved or removed, the answers stand as
            // found: every one is active and overlaps inst as filed.
            const uint64_t asked_at = changes();
            bool asked = true;  // `found` still answers for inst
            for (const ContactRule& rule : rules) {
                if (!inst->active()) break;
                const bool unchanged = changes() == asked_at;
                // If the first rule finds nothing to react to, the second still uses `found`. If
                // the first ran a reaction, the second queries anew, as the reaction may have
                // moved inst away or created new neighbours.
                if (asked) {
                    hits.clear();
                    for (const Hit& h : found)
                        if (h.kind->is_a(rule.other) && (unchanged || h.inst->active()))
                            hits.push_back(h.inst);
                } else {
                    collision_box_all(filed_box(*inst), rule.other, inst, hits);
                }
                for (Instance* other : hits) {
                    asked = false;
                    if (!inst->active()) break;
                    // The list for this rule was made before its own reactions, so once anything
                    // has changed, each further pair must show again that it is active and
                    // overlapping.
                    if (changes() != asked_at) {
                        if (!other->active()) continue;
                        // Both may have moved in an earlier reaction this frame.
                        if (!filed_box(*inst).overlaps(filed_box(*other))) continue;
                    }
                    rule.fn(*inst, *other);
                }
            }
        }
    }

    run_phase("end step", &Instance::on_end_step, kHasEndStep);
    phase_ = "";
}

void World::draw_room(Renderer& r) {
    phase_ = "draw";
    draw_order_.clear();
    for (auto& i : instances_)
        if (i->active() && i->visible) draw_order_.push_back(i.get());
    // Greater depth is drawn first and so lies underneath. The stable sort keeps creation order
    // among equal depths.
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](Instance* a, Instance* b) { return a->depth > b->depth; });
    for (Instance* i : draw_order_)
        if (i->active() && i->visible) i->on_draw(r);
    phase_ = "";
}

// Needs the list left by draw_room, and must run before end_frame, which could free instances the
// list still points to. The list is cleared at the end, so a second call draws nothing.
void World::draw_display(Renderer& r) {
    // Same order as the room drawing of this frame.
    phase_ = "draw display";
    for (Instance* i : draw_order_)
        if (i->active() && i->visible) i->on_draw_display(r);
    draw_order_.clear();
    phase_ = "";
}

// A change asked for during the frame happens here, outside the walks over instances. An index
// outside the source's range gives a null definition, which enter_room treats as an empty room of
// the view's size.
void World::end_frame() {
    if (pending_) {
        pending_ = false;
        int idx = pending_room_;
        pending_room_ = -1;
        const RoomDef* def = nullptr;
        if (rooms_ && idx >= 0 && idx < rooms_->room_count()) def = rooms_->room_def(idx);
        do_room_change(idx, def);
    }
    reclaim();
}

// Frees what destroy marked. The kind lists and moved_ are cleaned first, because they hold plain
// pointers and read removed_ through them; the grid let go in destroy. remove_if keeps the order,
// so ids stay sorted, and slots and step flags are renumbered to match.
void World::reclaim() {
    if (!any_removed_) return;
    any_removed_ = false;
    for (auto& list : by_kind_)
        list.erase(
            std::remove_if(list.begin(), list.end(), [](Instance* i) { return i->removed_; }),
            list.end());
    moved_.erase(
        std::remove_if(moved_.begin(), moved_.end(), [](Instance* i) { return i->removed_; }),
        moved_.end());
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [](const std::unique_ptr<Instance>& i) { return i->removed_; }),
                     instances_.end());
    steps_.resize(instances_.size());
    for (size_t s = 0; s < instances_.size(); ++s) {
        instances_[s]->slot_ = int32_t(s);
        steps_[s] = steps_of(instances_[s]->kind);
    }
}

// [SECTION] Rooms

std::string World::room_name() const {
    if (current_def_ && !current_def_->name.empty()) return current_def_->name;
    if (rooms_ && room_ >= 0 && room_ < rooms_->room_count()) return rooms_->room_name(room_);
    return "";
}

// Only records the wish; end_frame carries it out. A later call in the same frame replaces an
// earlier one. Without a room source the index is not checked.
void World::room_goto(int index) {
    if (rooms_ && (index < 0 || index >= rooms_->room_count())) {
        report("room_goto: no room at position " + std::to_string(index));
        return;
    }
    pending_ = true;
    pending_room_ = index;
}

// Changes room at once, unlike room_goto, and frees instances, so it must not be called from a
// handler or during a walk over the instances.
void World::start_room(int index) {
    const RoomDef* def = nullptr;
    if (rooms_ && index >= 0 && index < rooms_->room_count()) def = rooms_->room_def(index);
    do_room_change(index, def);
    reclaim();
}

void World::start_room_def(const RoomDef& def, int index) {
    // Copied, because current_def_ keeps pointing at the definition after this call and the
    // caller's may be gone.
    hand_def_ = def;
    do_room_change(index, &hand_def_);
    reclaim();
}

void World::do_room_change(int index, const RoomDef* def) {
    // Entering a room settles any change that was still waiting.
    pending_ = false;
    // Cleared before the handlers, so a room_goto made in on_room_end or during room creation
    // survives and takes effect at a later end_frame.
    pending_room_ = -1;
    // Leaving: room-end handlers, then everything that is not persistent goes
    // without its destroy handler (it belongs to the room, not to the game).
    phase_ = "room end";
    {
        size_t n = instances_.size();
        for (size_t i = 0; i < n; ++i) {
            Instance* inst = instances_[i].get();
            if (inst->active()) inst->on_room_end();
        }
    }
    for (auto& i : instances_)
        if (!i->persistent) destroy(i.get(), false);
    reclaim();
    room_ = index;
    enter_room(def);
}

// Keeps the pointer in current_def_, so the definition must outlive the stay in the room.
void World::enter_room(const RoomDef* def) {
    current_def_ = def;
    placed_.clear();
    room_width = def && def->width > 0 ? def->width : kViewWidth;
    room_height = def && def->height > 0 ? def->height : kViewHeight;
    grid_.reset(room_width, room_height);
    moved_.clear();
    // Those still here came along from the last room. The reset emptied the grid, so their filing
    // marks are void; they are cleared, and each active one is filed afresh.
    for (auto& i : instances_) {
        i->in_moved_list_ = false;
        i->in_grid_ = false;
        if (i->active()) grid_.insert(i.get());
    }
    phase_ = "room creation";
    if (def) {
        // Terrain first, row by row, then the placed entities in list order.
        for (int row = 0; row < int(def->terrain.size()); ++row) {
            const std::string& r = def->terrain[row];
            for (int col = 0; col < int(r.size()); ++col) {
                char c = r[col];
                auto it = def->legend.find(c);
                if (it == def->legend.end()) continue;
                const LegendEntry& e = it->second;
                // A merged run becomes one wide instance: "###" from column 2 in row 1 is created
                // at x = 40, y = 20 with xscale 3, and col then skips the 2 cells already covered.
                // Without merge, run stays 1.
                int run = 1;
                if (e.merge)
                    while (col + run < int(r.size()) && r[col + run] == c)
                        ++run;
                const Kind* k = KindRegistry::global().find(e.kind);
                if (!k) {
                    report("room " + def->name + ": unknown terrain kind " + e.kind);
                    col += run - 1;
                    continue;
                }
                create_kind(k, col * kCellSize, row * kCellSize, &e.settings, run);
                col += run - 1;
            }
        }
        for (const PlacedEntity& pe : def->entities) {
            const Kind* k = KindRegistry::global().find(pe.kind);
            if (!k) {
                report("room " + def->name + " line " + std::to_string(pe.line) +
                       ": unknown kind " + pe.kind);
                // A failed entity still takes its place in placed_, so the n-th entry belongs to
                // the n-th entity.
                placed_.push_back(kNoone);
                continue;
            }
            Instance* inst = create_kind(k, pe.x, pe.y, &pe.settings);
            placed_.push_back(inst ? inst->id : kNoone);
        }
        if (on_room_created) on_room_created(*this, def);
        if (const RoomScript* script = RoomScriptRegistry::global().find(def->name))
            (*script)(*this);
    } else if (on_room_created) {
        on_room_created(*this, def);
    }
    phase_ = "room start";
    // Persistent instances get the call too, as do those made by the script; ones created by these
    // handlers do not.
    size_t n = instances_.size();
    for (size_t i = 0; i < n; ++i) {
        Instance* inst = instances_[i].get();
        if (inst->active()) inst->on_room_start();
    }
    phase_ = "";
}

}  // namespace zk

namespace zk {

// [SECTION] Saving and restoring

void World::save_state(WorldSnapshot& out) const {
    out.instances.clear();
    out.instances.reserve(instances_.size());
    for (const auto& i : instances_)
        if (!i->removed_) out.instances.push_back(i->zk_clone());
    out.next_id = next_id_;
    out.frame_number = frame_number_;
    out.rng = rng;
    out.input = input;
    out.view = view;
    out.room = room_;
    out.pending_room = pending_room_;
    out.pending = pending_;
    // A pointer to hand_def_ would lead into this world, so that definition is saved by value and
    // a flag notes it. Other definitions are saved as pointers and must outlive the snapshot.
    out.def_is_hand = current_def_ == &hand_def_;
    out.def = out.def_is_hand ? nullptr : current_def_;
    out.hand_def = out.def_is_hand ? hand_def_ : RoomDef{};
    out.placed = placed_;
    out.room_width = room_width;
    out.room_height = room_height;
}

// Replaces everything with fresh clones, so one snapshot can be loaded repeatedly. It calls no
// create or destroy handlers. Kind lists, step flags and grid are not in the snapshot but built
// again from the clones, in saved order, which keeps ids sorted.
void World::load_state(const WorldSnapshot& in) {
    for (auto& i : instances_)
        i->world = nullptr;
    instances_.clear();
    steps_.clear();
    by_kind_.clear();
    moved_.clear();
    any_removed_ = false;
    next_id_ = in.next_id;
    frame_number_ = in.frame_number;
    rng = in.rng;
    input = in.input;
    view = in.view;
    room_ = in.room;
    pending_room_ = in.pending_room;
    pending_ = in.pending;
    if (in.def_is_hand) {
        hand_def_ = in.hand_def;
        current_def_ = &hand_def_;
    } else {
        current_def_ = in.def;
    }
    placed_ = in.placed;
    room_width = in.room_width;
    room_height = in.room_height;
    grid_.reset(room_width, room_height);
    instances_.reserve(in.instances.size());
    for (const auto& src : in.instances) {
        std::unique_ptr<Instance> copy = src->zk_clone();
        Instance* inst = copy.get();
        inst->world = this;
        inst->slot_ = int32_t(instances_.size());
        // The clone may carry the filing marks of its original, which say nothing about this grid.
        inst->in_moved_list_ = false;
        inst->in_grid_ = false;
        instances_.push_back(std::move(copy));
        steps_.push_back(steps_of(inst->kind));
        for (const Kind* k : inst->kind->lineage)
            by_kind_list(k).push_back(inst);
        if (inst->active()) grid_.insert(inst);
    }
}

}  // namespace zk
