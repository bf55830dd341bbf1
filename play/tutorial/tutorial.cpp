#include "play/tutorial/tutorial.h"

#include <algorithm>
#include <string>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/input/input.h"
#include "core/messages.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "play/hud/hud.h"
#include "player/player.h"
#include "player/spawn.h"
#include "stage/cores.h"

namespace zk {

ZK_KIND_ROOT(objTutorial1Key);
ZK_KIND_ROOT(objTutorial4Trigger);

namespace {

bool tutorial_room(const Game& g, int room) {
    const Globals& G = g.global;
    const int f = floor_get_index(G, kFloorIdTutorial);
    if (f < 0 || f >= int(G.floor_room.size())) return false;
    const std::vector<int>& rooms = G.floor_room[size_t(f)];
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}

// The set-up scripts of the tutorial's first and last rooms. The first
// room's door (its placed entity 0) is open from the start by its own
// setting, and its sign is entity 1; the scripts add what is not a value.
[[maybe_unused]] const bool kTutorialRoomsRegistered = [] {
    auto& scripts = RoomScriptRegistry::global();
    scripts.add("rmTutorial01", [](World& w) {
        // A retried tutorial meets the hint that is still alive.
        if (!w.exists(kind_of<objTutorial1Key>()))
            w.create<objTutorial1Key>(0, 0)->depth = objTutorial1Key::kDepth;
        // Nothing on the tutorial counts as perfect.
        static_cast<Game*>(w.owner)->global.hit_count = 1;
    });
    scripts.add("rmTutorial04", [](World& w) { w.create<objTutorial4Trigger>(0, 0)->depth = 0; });
    return true;
}();

}  // namespace

// [SECTION] objTutorial1Key

void objTutorial1Key::on_create() {
    persistent = true;
    depth = kDepth;
    start_room = world->room();
}

bool objTutorial1Key::paused() const {
    const Kind* k = role_kind<RolePause>();
    return k && world->exists(k);
}

void objTutorial1Key::on_step() {
    if (paused() || is_fading) return;
    if (world->room() != start_room && (input_left(*this) || input_right(*this))) {
        is_fading = 1;
        timer[0] = kFadeDelay;
    }
}

void objTutorial1Key::on_timer(int n) {
    if (n != 0) return;
    if (opacity <= 0) {
        world->destroy(this);
        return;
    }
    if (!paused()) opacity -= kFadeStep;
    timer[0] = 1;
}

void objTutorial1Key::on_room_start() {
    // The hint belongs to the tutorial: the menu after its clear (or after
    // an exit from its pause) sees it no more.
    const Game& g = game_of(*this);
    if (tutorial_room(g, start_room) && !tutorial_room(g, world->room())) world->destroy(this);
}

void objTutorial1Key::on_draw_display(Renderer& r) {
    if (paused()) return;
    const objUI* hud = hud_find(game_of(*this));
    const double keys = hud ? hud->virtual_key_alpha : 0;
    const double alpha = opacity * 0.5 * keys;
    if (alpha <= 0) return;
    const SpriteBank& bank = game_of(*this).sprites;
    const Sprite* border = bank.find("sprTutorialKeyBorder");
    const Sprite* button = bank.find("sprTutorialKeyButton");
    if (!border || !button) return;
    const View& v = world->view;
    const double half = v.width / 2.0;
    const double xs = (half - 1) / 2.0;
    const double ys = (v.width - 32) / 64.0;
    const double button_y = 0.8 * v.height - 24;
    const Colour held(255, 0, 0), rest(255, 255, 255);
    const Colour left = input_left(*this) ? held : rest;
    const Colour right = input_right(*this) ? held : rest;
    r.set_blend(BlendMode::Add);
    r.draw_sprite_ext(*border, 0, 0, v.height, xs, ys, 0, left, alpha);
    r.draw_sprite_ext(*button, 0, v.width / 4.0 - 4, button_y, 1, 1, 0, left, alpha);
    r.draw_sprite_ext(*border, 0, half + 1, v.height, xs, ys, 0, right, alpha);
    r.draw_sprite_ext(*button, 1, v.width * 3 / 4.0 + 4, button_y, 1, 1, 0, right, alpha);
    r.set_blend(BlendMode::Normal);
}

// [SECTION] objTutorial4Trigger

void objTutorial4Trigger::on_end_step() {
    if (triggered) return;
    bool lit = false;
    world->with<objCore>([&](objCore& c) { lit = lit || c.lit(); });
    if (lit) return;
    triggered = 1;
    // The lesson shows the effect only: no hit point is won.
    if (objPlayer* hero = world->first<objPlayer>()) {
        if (const Kind* k = role_kind<RoleLifeUp>()) {
            Instance* l = world->create_kind(k, hero->x + 10, hero->y - 15);
            if (l) l->depth = -84;
        }
        play_sound(*hero, "sndSelfHeal");
    }
}

}  // namespace zk
