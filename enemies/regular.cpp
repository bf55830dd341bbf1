#include "enemies/regular.h"

#include <cassert>
#include <string>

#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "state/globals.h"

namespace zk {

// [SECTION] The pattern table
// One row per kind whose volley is a set of shots and whose `dir` turns by a
// fixed step. A volley is up to two groups of shots; a group is `count`
// shots of one missile kind and speed, the first at `first` degrees and each
// next one `spacing` further, measured from the group's base:

namespace {

enum class Base {
    None,            // the offsets alone
    Dir,             // dir + offset
    MinusDir,        // offset - dir (a mirror of Dir)
    Hero,            // toward the hero from the shot point, + offset
    HeroFromOrigin,  // toward the hero measured from the enemy's origin, + offset
};
enum class Missile { Plain, Wall };

constexpr double kSpd = -1;  // speed: the kind's `spd`
constexpr int kAlm = -1;     // interval: the kind's `alm`

struct Group {
    int count = 0;
    double first = 0;    // degrees
    double spacing = 0;  // degrees
    Base base = Base::None;
    Missile missile = Missile::Plain;
    double speed = 0;  // px/frame, or kSpd
};

// After (or before) each volley `dir` grows by `step`; then the wrap rule.
enum class Wrap {
    None,      // it never turns
    Above,     // back to 0 once above `limit`
    Reaching,  // back to 0 on reaching `limit`
    Sweep,     // up to 180 and back down to 0 (regular_sweep)
};
struct Turn {
    double step = 0;
    Wrap wrap = Wrap::None;
    double limit = 0;
    bool before = false;  // it turns before the volley instead of after
};

// `n` shots at base + first, + first + spacing, ...
constexpr Group ring(int n, double first, double spacing, Base b, Missile m, double speed) {
    return {n, first, spacing, b, m, speed};
}
// One shot at base + offset.
constexpr Group one(Base b, double offset, Missile m, double speed) {
    return {1, offset, 0, b, m, speed};
}
// `n` shots fanned `spacing` apart around the hero's direction.
constexpr Group fan(int n, double spacing, Base b, Missile m, double speed) {
    return {n, -spacing * (n - 1) / 2, spacing, b, m, speed};
}
constexpr Turn none() {
    return {};
}
constexpr Turn above(double step, double limit) {
    return {step, Wrap::Above, limit, false};
}
constexpr Turn reaching(double step, double limit) {
    return {step, Wrap::Reaching, limit, false};
}
constexpr Turn sweep(double step) {
    return {step, Wrap::Sweep, 180, false};
}
constexpr Turn first_above(double step, double limit) {
    return {step, Wrap::Above, limit, true};
}

constexpr Base D = Base::Dir, MD = Base::MinusDir, H = Base::Hero, HO = Base::HeroFromOrigin,
               F = Base::None;
constexpr Missile W = Missile::Wall, P = Missile::Plain;

}  // namespace

struct RegularPattern {
    int kind;  // N of objEnN
    Group a, b;
    Turn turn;
    int interval;    // frames, or kAlm
    int alm = 0;     // the creation value of `alm`, where the interval is alm
    double spd = 0;  // the creation value of `spd`, where a speed is spd
    double shot_x = RegularEnemy::kShotX, shot_y = RegularEnemy::kShotY;
};

namespace {

// objEn2, 22, 23, 26 and 42 fire their rows from steps of their own
// (regular_special.cpp); the intervals of 22 and 26 are their whole cycles,
// which those steps time.
// clang-format off
constexpr RegularPattern kPatterns[] = {
//  kind  first group                    second group              dir turn                 interval alm spd
    {1,  ring(4, 0, 90, D, W, 2),        {},                       above(10, 360),          70},
    {2,  ring(3, 0, 120, D, W, 2),       one(H, 0, P, 3),          above(20, 360),          120},
    {3,  ring(2, 0, 180, F, W, 2),       {},                       none(),                  120},
    {4,  one(H, 0, P, 2),                {},                       none(),                  80},
    {5,  ring(2, 0, 180, D, W, 2),       {},                       above(10, 360),          kAlm, 60},
    {6,  one(D, 70, W, 2),               {},                       reaching(20, 60),        60},
    {7,  one(H, 0, W, kSpd),             {},                       none(),                  kAlm, 60, 2},
    {8,  one(D, 180, W, 2),              {},                       above(10, 90),           kAlm, 60},
    {9,  fan(3, 30, H, W, 1.5),          {},                       none(),                  kAlm, 80},
    {10, ring(2, 0, 180, D, P, 2),       {},                       above(10, 360),          50},
    {11, one(D, 90, P, 2),               one(MD, 90, P, 2),        above(5, 25),            90},
    {13, ring(4, 0, 90, D, P, kSpd),     {},                       above(10, 360),          kAlm, 80, 1.5},
    {14, one(D, 0, W, 4),                {},                       above(6, 360),           4},
    {15, ring(4, 0, 90, D, W, 2),        {},                       above(45, 45),           60},
    {16, one(D, 0, W, 3),                {},                       sweep(5),                5},
    {18, ring(8, 0, 45, D, P, kSpd),     {},                       reaching(5, 45),         kAlm, 90, 1.5},
    {20, one(H, 0, P, 2),                {},                       none(),                  40},
    {22, ring(4, 0, 90, D, P, 2),        {},                       reaching(10, 90),        90},
    {23, one(D, 0, P, 4),                {},                       above(10, 360),          10},
    {25, ring(3, 0, 120, D, P, 1),       {},                       first_above(10, 360),    90},
    {26, ring(6, 0, 60, D, W, 0.5),      {},                       above(10, 90),           140},
    {29, one(F, 315, P, 2),              {},                       none(),                  65, 0, 0, 30, 30},
    {30, fan(3, 30, H, P, 2),            {},                       none(),                  kAlm, 90},
    {31, fan(3, 90, H, P, 2),            {},                       none(),                  90},
    {36, one(D, 180, W, 2),              {},                       sweep(10),               10},
    {38, fan(5, 30, H, W, 2),            {},                       none(),                  70},
    {39, fan(5, 30, H, P, 1.5),          {},                       none(),                  70},
    {40, ring(3, 0, 120, D, P, 1),       one(HO, 0, W, 2),         first_above(10, 360),    120},
    {41, one(H, 0, W, 2),                ring(8, 0, 45, F, P, 2),  none(),                  90},
    {42, one(H, 0, W, 2),                {},                       none(),                  60},
    {43, one(H, 0, P, 3),                {},                       none(),                  30},
    {44, ring(10, 0, 36, D, P, 1.5),     {},                       reaching(12, 36),        120},
    // For each of its three shots the angle grows by 6 more: start, start + 126, start + 252.
    {45, ring(3, 0, 126, D, W, 2),       {},                       above(18, 360),          40},
};
// clang-format on

const RegularPattern* pattern_of(int kind) {
    for (const RegularPattern& p : kPatterns)
        if (p.kind == kind) return &p;
    return nullptr;
}

}  // namespace

// [SECTION] Every shooting regular enemy

void RegularEnemy::on_create() {
    objEnP::on_create();
    const std::string look = "sprEn" + std::to_string(number_);
    const SpriteBank& bank = game_of(*this).sprites;
    set_sprite(&bank.get(look));
    idle_ = bank.find(look + "Idle");
    show_frame(kFrameAlive);
    timer[0] = kFirstVolley;
}

void RegularEnemy::on_draw(Renderer& r) {
    regular_enemy_draw(*this, idle_, r);
}

double RegularEnemy::aim() const {
    return aim_at_hero(global_of(*this), shot_x(), shot_y());
}

objEnmis* RegularEnemy::shoot(const Kind* kind, double sx, double sy, double speed,
                              double direction) {
    return missile_spawn(*world, kind, sx, sy, speed, direction);
}

void RegularEnemy::sound(const char* name) {
    audio_play_sound_at_position(*this, name, false, 1.0, false);
}

void regular_enemy_draw(objEnP& e, const Sprite* idle, Renderer& r) {
    if (!idle || int(e.image_index) != objEnP::kFrameAlive || e.flash > 0) {
        e.objEnP::on_draw(r);
        return;
    }
    // The loop runs with the room's clock.
    const double frame = double(e.world->frame_number()) * RegularEnemy::kIdleRate;
    r.draw_sprite_ext(*idle, frame, e.x, e.y, e.image_xscale, e.image_yscale, e.image_angle,
                      Colour::hex(e.image_blend), e.image_alpha);
}

void regular_sweep(double& dir, int& rev, double step) {
    dir += rev == 0 ? step : -step;
    if (dir >= 180) rev = 1;
    if (dir <= 0) rev = 0;
}

// [SECTION] The table-driven kinds

PatternEnemy::PatternEnemy(int number) : RegularEnemy(number), pattern_(pattern_of(number)) {
    assert(pattern_ && "a pattern kind without its row");
}

void PatternEnemy::on_create() {
    RegularEnemy::on_create();
    dir = 0;
    rev = 0;
    alm = pattern_->alm;
    spd = pattern_->spd;
}

int PatternEnemy::interval() const {
    return pattern_->interval == kAlm ? alm : pattern_->interval;
}

void PatternEnemy::enemy_timer(int n) {
    if (n != 0) return;
    fire_volley();
    timer[0] = interval();
}

void PatternEnemy::turn() {
    const Turn& t = pattern_->turn;
    switch (t.wrap) {
        case Wrap::None:
            break;
        case Wrap::Above:
            dir += t.step;
            if (dir > t.limit) dir = 0;
            break;
        case Wrap::Reaching:
            dir += t.step;
            if (dir >= t.limit) dir = 0;
            break;
        case Wrap::Sweep:
            regular_sweep(dir, rev, t.step);
            break;
    }
}

void PatternEnemy::fire_volley() {
    const RegularPattern& p = *pattern_;
    if (p.turn.before) turn();
    const double sx = x + p.shot_x, sy = y + p.shot_y;
    for (const Group* g : {&p.a, &p.b}) {
        double base = 0;
        switch (g->base) {
            case Base::None:
                break;
            case Base::Dir:
            case Base::MinusDir:
                base = dir;
                break;
            case Base::Hero:
                base = aim_at_hero(global_of(*this), sx, sy);
                break;
            case Base::HeroFromOrigin:
                base = aim_at_hero(global_of(*this), x, y);
                break;
        }
        const Kind* kind =
            g->missile == Missile::Wall ? kind_of<objEnmis_nonpass>() : kind_of<objEnmis>();
        const double speed = g->speed == kSpd ? spd : g->speed;
        for (int i = 0; i < g->count; ++i) {
            const double offset = g->first + g->spacing * i;
            const double angle = g->base == Base::MinusDir ? offset - base : base + offset;
            shoot(kind, sx, sy, speed, angle);
        }
    }
    sound("sndShot");
    if (!p.turn.before) turn();
}

// [SECTION] Registration

ZK_KIND(objEn0, objEnP);
ZK_KIND(objEn1, objEnP);
ZK_KIND(objEn2, objEnP);
ZK_KIND(objEn3, objEnP);
ZK_KIND(objEn4, objEnP);
ZK_KIND(objEn5, objEnP);
ZK_KIND(objEn6, objEnP);
ZK_KIND(objEn7, objEnP);
ZK_KIND(objEn8, objEnP);
ZK_KIND(objEn9, objEnP);
ZK_KIND(objEn10, objEnP);
ZK_KIND(objEn11, objEnP);
ZK_KIND(objEn12, objEnP);
ZK_KIND(objEn13, objEnP);
ZK_KIND(objEn14, objEnP);
ZK_KIND(objEn15, objEnP);
ZK_KIND(objEn16, objEnP);
ZK_KIND(objEn17, objEnP);
ZK_KIND(objEn18, objEnP);
ZK_KIND(objEn19, objEnP);
ZK_KIND(objEn20, objEnP);
ZK_KIND(objEn21, objEnP);
ZK_KIND(objEn22, objEnP);
ZK_KIND(objEn23, objEnP);
ZK_KIND(objEn25, objEnP);
ZK_KIND(objEn26, objEnP);
ZK_KIND(objEn28, objEnP);
ZK_KIND(objEn29, objEnP);
ZK_KIND(objEn30, objEnP);
ZK_KIND(objEn31, objEnP);
ZK_KIND(objEn32, objEnP);
ZK_KIND(objEn33, objEnP);
ZK_KIND(objEn34, objEnP);
ZK_KIND(objEn35, objEnP);
ZK_KIND(objEn36, objEnP);
ZK_KIND(objEn37, objEnP);
ZK_KIND(objEn38, objEnP);
ZK_KIND(objEn39, objEnP);
ZK_KIND(objEn40, objEnP);
ZK_KIND(objEn41, objEnP);
ZK_KIND(objEn42, objEnP);
ZK_KIND(objEn43, objEnP);
ZK_KIND(objEn44, objEnP);
ZK_KIND(objEn45, objEnP);

// [SECTION] objEn0

void objEn0::on_create() {
    objEnP::on_create();
    set_sprite(&game_of(*this).sprites.get("sprEn0"));
    show_frame(0);
}

void objEn0::on_draw(Renderer& r) {
    regular_enemy_draw(*this, &game_of(*this).sprites.get("sprEn0Idle"), r);
}

}  // namespace zk
