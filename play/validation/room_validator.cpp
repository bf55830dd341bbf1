#include "play/validation/room_validator.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <tuple>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/state_key.h"
#include "enemies/enemy_base.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "physics/terrain.h"
#include "play/results/game_over.h"
#include "player/aftermath.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/orbs.h"
#include "state/protected/variables.h"

namespace zk {

namespace {

enum Action : uint8_t { kNone = 0, kLeft = 1, kRight = 2 };

InputFrame input_for(Action a) {
    InputFrame in{};
    in.keys[int(Key::Left)] = a == kLeft;
    in.keys[int(Key::Right)] = a == kRight;
    return in;
}

// The floor a room belongs to: the floor whose room list or pool holds it,
// or whose boss room it is; -1 if none.
int floor_of_room(const Globals& g, int room) {
    for (int f = 0; f < g.floor_count; ++f) {
        for (int r : g.floor_room[f])
            if (r == room) return f;
        if (g.floor_boss[f] == room) return f;
    }
    return -1;
}

struct Probe {
    objPlayer* hero = nullptr;
    bool dead = false;
    bool through_door = false;
};

Probe probe(Game& g) {
    Probe p;
    p.hero = g.world.first<objPlayer>();
    p.dead = g.world.count<objPlayerDead>() > 0 || g.world.count<objGameOver>() > 0;
    if (!p.hero && !p.dead) p.through_door = true;
    return p;
}

// What a room without a door is won by. With enemies: all of them fallen,
// and where a story boss left its orb, the orb taken (the hero stands frozen
// with it). Without enemies (a room still to be peopled): every plain core
// struck.
bool doorless_room_won(Game& g, const Probe& p, int cores) {
    World& w = g.world;
    if (w.count<objEnP>() == 0) return cores > 0 && cores_lit(w) == 0;
    bool all_fallen = true;
    w.with<objEnP>([&](objEnP& e) { all_fallen = all_fallen && e.fallen; });
    if (!all_fallen) return false;
    if (w.count<objOrb>() == 0) {
        // A story boss leaves its orb at the end of its blasts; the room is
        // won only once it has been left and taken.
        bool story = false;
        w.with<objEnP>([&](objEnP& e) { story = story || e.is_boss == objEnP::kStoryBoss; });
        return !story || (p.hero && p.hero->is_win);
    }
    return p.hero && p.hero->is_win;
}

// Hit points the room's bosses have left: each is one strike still to land.
int boss_hp_left(World& w) {
    int hp = 0;
    w.with<objEnP>([&](objEnP& e) {
        if (e.is_boss != objEnP::kRegular && !e.fallen) hp += std::max(0, e.hp);
    });
    return hp;
}

// True if some lit plain core can be seen.
bool lit_core_shown(World& w) {
    bool shown = false;
    w.with<objCore>([&](objCore& c) { shown = shown || (c.lit() && c.visible); });
    return shown;
}

// Enemy missiles inside the view: the ones the player sees coming (a tall
// room's far missiles are no danger yet).
int missiles_in_view(World& w) {
    const View& v = w.view;
    int n = 0;
    w.with<objEnmis>([&](objEnmis& m) {
        if (m.x >= v.x && m.x < v.x + v.width && m.y >= v.y && m.y < v.y + v.height) ++n;
    });
    return n;
}

// The rectangle [l, r) x [t, b) clipped to [cl, cr) x [ct, cb): its area.
double clipped_area(double l, double t, double r, double b, double cl, double ct, double cr,
                    double cb) {
    const double w = std::min(r, cr) - std::max(l, cl);
    const double h = std::min(b, cb) - std::max(t, ct);
    return w > 0 && h > 0 ? w * h : 0;
}

// Terrain drawn as stone: walls, coloured walls still closed, loose blocks.
std::vector<Box> wall_boxes(World& w) {
    std::vector<Box> boxes;
    w.with<objWall>([&](objWall& i) { boxes.push_back(i.box()); });
    w.with<objColourWallP>([&](objColourWallP& i) { boxes.push_back(i.box()); });
    w.with<objBreakableWall>([&](objBreakableWall& i) { boxes.push_back(i.box()); });
    return boxes;
}

// Runs one frame of play without drawing or sound.
void step(Game& g, Action a, bool damage) {
    g.world.run_frame(input_for(a));
    if (!damage) {
        Globals& gl = g.global;
        int maxhp = variable_get(gl, gl.max_hp);
        if (variable_get(gl, gl.current_hp) < maxhp && variable_get(gl, gl.current_hp) > 0)
            variable_set(gl, g.world.rng, gl.current_hp, maxhp);
    }
    // A room change asked for by the door is the goal; never let it happen.
    if (g.world.pending_room() < 0) g.world.end_frame();
}

struct Node {
    double priority;
    int index;  // into the node table
    // The queue's top is the lowest priority; of equal ones, the oldest.
    bool operator<(const Node& o) const {
        return priority != o.priority ? priority > o.priority : index > o.index;
    }
};

struct Record {
    int parent;
    Action action;
    int frames;
    int hits;
    long missile_frames;  // enemy missiles in view, summed over the route's frames so far
    int changes = 0;      // times the held input changed along the route so far
};

}  // namespace

std::vector<int> room_state_key(World& w) {
    std::vector<int> key;
    StateKeyQuery q(key);
    w.broadcast(q);
    q.finish();
    return key;
}

double wall_share(double vx, double vy, double vw, double vh, double room_w, double room_h,
                  const std::vector<Box>& walls) {
    const double view_area = vw * vh;
    if (view_area <= 0) return 0;
    // Outside the room there is nothing but the dark; inside, the walls.
    double covered = view_area - clipped_area(vx, vy, vx + vw, vy + vh, 0, 0, room_w, room_h);
    const double cl = std::max(vx, 0.0), ct = std::max(vy, 0.0);
    const double cr = std::min(vx + vw, room_w), cb = std::min(vy + vh, room_h);
    for (const Box& b : walls) {
        if (b.empty()) continue;
        covered += clipped_area(b.left, b.top, b.right + 1.0, b.bottom + 1.0, cl, ct, cr, cb);
    }
    return std::clamp(covered / view_area, 0.0, 1.0);
}

ViewFigures view_figures(World& w) {
    ViewFigures f;
    const View& v = w.view;
    f.wall = wall_share(v.x, v.y, v.width, v.height, w.room_width, w.room_height, wall_boxes(w));
    auto off = [&](double px, double py) {
        return px < v.x || px >= v.x + v.width || py < v.y || py >= v.y + v.height;
    };
    w.with<objEnP>([&](objEnP& e) {
        if (e.fallen || !e.visible) return;
        const Box b = e.box();
        if (!b.empty() && off((b.left + b.right + 1) / 2.0, (b.top + b.bottom + 1) / 2.0))
            f.target_off = true;
    });
    w.with<objCore>([&](objCore& c) {
        if (c.lit() && c.visible && off(c.centre_x(), c.centre_y())) f.target_off = true;
    });
    w.with<objDoor>([&](objDoor& d) {
        if (d.is_open() && off(d.x, d.y + 10)) f.target_off = true;
    });
    return f;
}

namespace {
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// A whole number from -n to n, each alike.
int draw_shift(uint64_t& state, int n) {
    return n <= 0 ? 0 : int(splitmix(state) % uint64_t(2 * n + 1)) - n;
}
}  // namespace

std::vector<Hold> perturb_holds(const std::vector<Hold>& holds, int shift, uint64_t& state) {
    std::vector<Hold> out = holds;
    for (Hold& h : out) {
        const int ds = draw_shift(state, shift);
        const int dl = draw_shift(state, shift);
        h.start = std::max(0, h.start + ds);
        h.length = std::max(1, h.length + dl);
    }
    return out;
}

std::vector<int> floor_named_rooms(const Globals& g) {
    std::vector<int> out;
    auto add = [&](int room) {
        if (room >= 0 && std::find(out.begin(), out.end(), room) == out.end()) out.push_back(room);
    };
    for (int f = 0; f < g.floor_count; ++f) {
        for (int r : g.floor_room[size_t(f)])
            add(r);
        if (size_t(f) < g.floor_boss.size()) add(g.floor_boss[size_t(f)]);
    }
    return out;
}

bool validator_boot(Game& g, std::string& error) {
    g.start();
    for (int f = 0; f < 60 * 30; ++f) {
        if (g.world.room() >= 2) return true;
        step_game(g);
    }
    error = "boot did not reach the logo room";
    return false;
}

namespace {
ValidationResult search(Game& g, const std::string& name, const ValidatorOptions& opts);

// The hero enters as at the start of a Normal game: no hits yet, every hit
// point, no life bonus charged.
void prepare_hero(Game& g, const ValidatorOptions& opts) {
    Globals& gl = g.global;
    gl.hit_count = 0;
    variable_set(gl, g.world.rng, gl.max_hp, opts.hit_points);
    variable_set(gl, g.world.rng, gl.current_hp_bonus, 0);
    variable_set(gl, g.world.rng, gl.current_hp, opts.hit_points);
}
}  // namespace

namespace {
// A proof leaves the game where its route ended (the hits taken, the orb
// in the hero's hands), but takes doors without their transition: the
// door's band would live on through the next room a caller enters and
// change that room 25 frames in, ending its search at once as a route
// through a door. Without a transition the door asks for the room change
// at once, which ends the search the same way.
class TransitionsOff {
  public:
    explicit TransitionsOff(Game& g) : g_(g), saved_(std::move(g.transition_start)) {
        g_.transition_start = nullptr;
    }
    ~TransitionsOff() { g_.transition_start = std::move(saved_); }

  private:
    Game& g_;
    std::function<bool(Game&, int, int)> saved_;
};

// The game as it stood before a search from a room in play, put back after.
class RestoreAfter {
  public:
    explicit RestoreAfter(Game& g) : g_(g) { g_.save_state(before_); }
    ~RestoreAfter() { g_.load_state(before_); }

  private:
    Game& g_;
    GameSnapshot before_;
};
}  // namespace

ValidationResult validate_room(Game& g, int room_index, const ValidatorOptions& opts) {
    TransitionsOff no_transitions(g);
    Globals& gl = g.global;
    gl.floor_current = floor_of_room(gl, room_index);
    gl.floor_current_list = {room_index};
    gl.floor_current_number = 0;
    prepare_hero(g, opts);
    g.world.start_room(room_index);
    return search(g, g.room_order.name_at(room_index), opts);
}

ValidationResult validate_room_def(Game& g, const RoomDef& def, const ValidatorOptions& opts) {
    TransitionsOff no_transitions(g);
    Globals& gl = g.global;
    gl.floor_current = -1;
    gl.floor_current_list.clear();
    gl.floor_current_number = 0;
    prepare_hero(g, opts);
    g.world.start_room_def(def);
    return search(g, def.name, opts);
}

ValidationResult validate_current_room(Game& g, const ValidatorOptions& opts) {
    RestoreAfter restore(g);
    return search(g, g.world.room_name(), opts);
}

namespace {
// How long the hero is still invincible, in steps of half a second: a state
// with more of it left can pass where one without cannot.
int invincible_steps(const objPlayer& hero) {
    return hero.invin > 0 ? (hero.invin + 29) / 30 : 0;
}

ValidationResult search(Game& g, const std::string& name, const ValidatorOptions& opts) {
    ValidationResult res;
    res.room = name;
    Globals& gl = g.global;

    Probe p0 = probe(g);
    if (!p0.hero) {
        res.reason = "the room has no hero";
        return res;
    }
    res.cores = g.world.count<objCore>();
    // Hits count from the room's start (the tutorial marks the game as hit).
    const int hits_before = gl.hit_count;
    for (int f = 0; f < opts.start_delay; ++f) {
        step(g, kNone, opts.damage);
        p0 = probe(g);
        if (!p0.hero) {
            res.reason = "the hero did not live through the start delay";
            return res;
        }
    }

    std::vector<Record> records;
    std::vector<std::unique_ptr<GameSnapshot>> states;
    std::priority_queue<Node> open;
    // What makes two moments of play the same for the search: every kind
    // whose state matters says what distinguishes it (the hero his coarse
    // position and fall speed, the cores whether they are struck and where
    // the moving ones are, how many breakable walls are left, whether the
    // door is open). With damage on, each key keeps the hits taken and the
    // invincibility left of the states kept there: a new one is skipped if
    // one of them took no more hits and had no less invincibility.
    struct Seen {
        int hits;
        int invincible;
    };
    std::map<std::vector<int>, std::vector<Seen>> seen;
    auto visit = [&](int hits, const objPlayer& hero) {
        std::vector<Seen>& at = seen[room_state_key(g.world)];
        const Seen s{opts.damage ? hits : 0, opts.damage ? invincible_steps(hero) : 0};
        for (const Seen& o : at)
            if (o.hits <= s.hits && o.invincible >= s.invincible) return false;
        at.push_back(s);
        return true;
    };
    auto score = [&](Instance& hero, int frames, int hits) {
        // Strikes still to land first (lit cores, and a boss's hit points,
        // which outlast its cores' rounds), then the nearest target: a lit
        // core, else an orb to take, else an open door.
        int lit = cores_lit(g.world);
        const int boss_left = boss_hp_left(g.world);
        double best = 1e9;
        double hx = hero.x + 10, hy = hero.y - 15;
        // While every lit plain core is hidden (the floor-8 boss's arenas
        // bury theirs until its last set), the room is played through its
        // coloured sets: every lit coloured core, shown or still behind its
        // block, is a strike to land first (so that clearing a set, which
        // shows the next, never looks like a step back), and the nearest one
        // in sight is the target.
        int sets_left = 0;
        if (lit > 0 && !lit_core_shown(g.world)) {
            g.world.with<objColorCoreP>([&](objColorCoreP& c) {
                if (!c.lit()) return;
                ++sets_left;
                if (c.visible)
                    best = std::min(best, zk::det::hypot(c.centre_x() - hx, c.centre_y() - hy));
            });
            if (best == 1e9) sets_left = 0;  // none in sight: steer by the plain cores
        }
        if (sets_left > 0) {
            // steering by the sets
        } else if (lit > 0) {
            g.world.with<objCore>([&](objCore& c) {
                if (c.lit())
                    best = std::min(best, zk::det::hypot(c.centre_x() - hx, c.centre_y() - hy));
            });
        } else {
            g.world.with<objOrb>(
                [&](objOrb& o) { best = std::min(best, zk::det::hypot(o.x - hx, o.y - hy)); });
            g.world.with<objDoor>([&](objDoor& d) {
                if (d.is_open()) best = std::min(best, zk::det::hypot(d.x - hx, d.y + 10 - hy));
            });
            if (best == 1e9) best = 400;  // the door waits on something else (a boss)
        }
        return (lit + boss_left + sets_left) * 2000.0 + best + frames * 0.25 +
               (opts.damage ? hits * opts.hit_cost : 0);
    };

    records.push_back({-1, kNone, opts.start_delay, gl.hit_count - hits_before, 0});
    states.push_back(std::make_unique<GameSnapshot>());
    g.save_state(*states.back());
    // The search's first moment, kept for the replays of the route.
    GameSnapshot start;
    g.save_state(start);
    open.push({score(*p0.hero, records[0].frames, records[0].hits), 0});
    visit(records[0].hits, *p0.hero);

    const bool doorless = g.world.count<objDoor>() == 0;
    int goal = -1;
    int hurt_out = 0;  // moves that ended in a death or one hit too many
    while (!open.empty() && res.expansions < opts.max_expansions) {
        Node n = open.top();
        open.pop();
        ++res.expansions;
        std::unique_ptr<GameSnapshot> state = std::move(states[n.index]);
        if (!state) continue;
        for (Action a : {kNone, kLeft, kRight}) {
            g.load_state(*state);
            const Record parent = records[n.index];
            const int changes = parent.changes + (n.index > 0 && a != parent.action ? 1 : 0);
            int frames = parent.frames;
            long missiles = parent.missile_frames;
            Probe p;
            bool finished = false;
            for (int f = 0; f < opts.decision_frames; ++f) {
                step(g, a, opts.damage);
                ++frames;
                missiles += missiles_in_view(g.world);
                p = probe(g);
                if (p.dead || p.through_door || g.world.pending_room() >= 0 ||
                    (doorless && doorless_room_won(g, p, res.cores))) {
                    finished = true;
                    break;
                }
            }
            const int hits = gl.hit_count - hits_before;
            // A route that has taken as many hits as the hero has hit points
            // is one no player could count on, even where strikes healed him.
            if (opts.damage && (p.dead || hits >= opts.hit_points)) {
                ++hurt_out;
                continue;
            }
            if (finished && !p.dead) {
                records.push_back({n.index, a, frames, hits, missiles, changes});
                goal = int(records.size()) - 1;
                break;
            }
            if (finished || !p.hero || frames > opts.max_route_frames) continue;
            if (!visit(hits, *p.hero)) continue;
            records.push_back({n.index, a, frames, hits, missiles, changes});
            states.push_back(std::make_unique<GameSnapshot>());
            g.save_state(*states.back());
            open.push({score(*p.hero, frames, hits) + changes * opts.change_cost,
                       int(records.size()) - 1});
        }
        if (goal >= 0) break;
    }

    if (goal < 0) {
        res.reason = open.empty() ? "no route: every reachable state was searched"
                                  : "no route within the search budget";
        if (hurt_out > 0)
            res.reason += " (" + std::to_string(hurt_out) +
                          " moves ended with the hero dead or hit " +
                          std::to_string(opts.hit_points) + " times)";
        return res;
    }
    res.ok = true;
    res.route_frames = records[goal].frames;
    res.route_hits = records[goal].hits;
    const int searched = records[goal].frames - opts.start_delay;
    res.route_missiles = searched > 0 ? double(records[goal].missile_frames) / searched : 0;
    // Rebuild the route as an input script.
    std::vector<Action> actions;
    for (int i = goal; records[i].parent >= 0; i = records[i].parent)
        actions.push_back(records[i].action);
    std::reverse(actions.begin(), actions.end());
    {
        int frame = 0;
        for (Action a : actions) {
            const int key = a == kLeft ? -1 : a == kRight ? 1 : 0;
            if (key != 0) {
                if (!res.holds.empty() && res.holds.back().key == key &&
                    res.holds.back().start + res.holds.back().length == frame)
                    res.holds.back().length += opts.decision_frames;
                else
                    res.holds.push_back({key, frame, opts.decision_frames});
            }
            frame += opts.decision_frames;
        }
    }

    // Plays held inputs from the search's first moment until the room is
    // won (true), the hero dies or is hit as often as he has hit points, or
    // `limit` frames pass; `each` sees every frame.
    auto play_out = [&](const std::vector<Hold>& holds, int limit, auto&& each) {
        g.load_state(start);
        std::vector<int8_t> keys;
        for (const Hold& h : holds) {
            if (int(keys.size()) < h.start + h.length) keys.resize(size_t(h.start + h.length), 0);
            for (int f = h.start; f < h.start + h.length; ++f)
                keys[size_t(f)] = int8_t(h.key);
        }
        for (int f = 0; f < limit; ++f) {
            const int k = f < int(keys.size()) ? keys[size_t(f)] : 0;
            step(g, k < 0 ? kLeft : k > 0 ? kRight : kNone, opts.damage);
            each();
            const Probe p = probe(g);
            const int hits = gl.hit_count - hits_before;
            if (p.dead || (opts.damage && hits >= opts.hit_points)) return false;
            if (p.through_door || g.world.pending_room() >= 0 ||
                (doorless && doorless_room_won(g, p, res.cores)))
                return true;
        }
        return false;
    };

    // Forgiveness: the route a few frames early or late, hold by hold.
    if (opts.forgiveness_trials > 0) {
        uint64_t rng_state = opts.forgiveness_seed;
        int cleared = 0;
        for (int t = 0; t < opts.forgiveness_trials; ++t) {
            const std::vector<Hold> shifted =
                perturb_holds(res.holds, opts.forgiveness_shift, rng_state);
            if (play_out(shifted, searched + opts.forgiveness_slack, [] {})) ++cleared;
        }
        res.trials = opts.forgiveness_trials;
        res.forgiveness = double(cleared) / opts.forgiveness_trials;
    }

    // Framing, and the missiles alive, on the route itself; played last so
    // the game is left where the route ends.
    {
        double wall = 0;
        long off = 0, alive = 0, frames = 0;
        play_out(res.holds, searched, [&] {
            const ViewFigures f = view_figures(g.world);
            wall += f.wall;
            off += f.target_off;
            alive += g.world.count<objEnmis>();
            ++frames;
        });
        if (frames > 0) {
            res.wall_share = wall / frames;
            res.target_off_share = double(off) / frames;
            res.missiles_alive = double(alive) / frames;
        }
    }
    Action held = kNone;
    int frame = opts.start_delay;
    auto key_name_of = [](Action a) { return a == kLeft ? "left" : "right"; };
    for (Action a : actions) {
        if (a != held) {
            if (held != kNone)
                res.script += std::to_string(frame) + " " + key_name_of(held) + " up\n";
            if (a != kNone) res.script += std::to_string(frame) + " " + key_name_of(a) + " down\n";
            held = a;
        }
        frame += opts.decision_frames;
    }
    if (held != kNone) res.script += std::to_string(frame) + " " + key_name_of(held) + " up\n";
    return res;
}
}  // namespace

}  // namespace zk
