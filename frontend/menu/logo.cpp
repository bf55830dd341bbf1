#include "frontend/menu/logo.h"

#include <algorithm>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "frontend/transitions/transitions.h"
#include "frontend/widgets/ui_input.h"
#include "frontend/widgets/ui_math.h"

namespace zk {

ZK_KIND_ROOT(objLogo);

namespace {

// The logo room holds the logo alone.
[[maybe_unused]] const bool kLogoRoomRegistered = [] {
    RoomScriptRegistry::global().add("rmLogo", [](World& w) { w.create<objLogo>(0, 0); });
    return true;
}();

// sprLogo's cards: 0 the studio, 1 the engine, 2 the desktop, 3 the console.
constexpr int kCardStudio = 0, kCardEngine = 1, kCardDesktop = 2, kCardConsole = 3;

}  // namespace

void objLogo::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    // The platform's own card opens the set.
    const int platform_card = ui_is_switch(g.global) ? kCardConsole : kCardDesktop;
    cards = {platform_card, kCardStudio, kCardEngine};
    if (const Sprite* s = g.sprites.find("sprLogo")) set_sprite(s);
    image_speed = 0;
    image_alpha = 1;
    started = 0;
    fade = 0;
    animate = 0;
    frame = 0;
    delay = kCardFrames;
    timer[kTimerStart] = kWaitFrames;
}

void objLogo::start() {
    if (started) return;
    timer[kTimerStart] = -1;
    started = 1;
    logo_voice = audio_play_sound(*this, "sndLogo");
    timer_start(kTimerCard, kFirstCardFrames);
}

void objLogo::begin_fade() {
    if (fade) return;
    fade = 1;
    // The jingle belongs to the cards: it stops with them.
    game_of(*this).audio.stop(logo_voice);
}

void objLogo::on_timer(int n) {
    if (n == kTimerStart) {
        start();
    } else if (n == kTimerCard) {
        if (frame + 1 < int(cards.size())) {
            ++frame;
            animate = 0;
            timer_start(kTimerCard, delay);
        } else {
            begin_fade();
        }
    }
}

bool objLogo::skip_pressed() {
    Game& g = game_of(*this);
    if (ui_is_switch(g.global)) return false;
    const InputState& in = world->input;
    if (ui_key_pressed(in, Key::Backspace)) return true;
    if (ui_is_phone(g.global)) return ui_pointer_now(g).down && !ui_pointer_before(g).down;
    return false;
}

void objLogo::skip() {
    if (!started) {
        start();
    } else if (frame + 1 < int(cards.size())) {
        // The card timer runs on: the new card shows for what is left of it.
        ++frame;
        animate = 0;
    } else if (!fade) {
        timer[kTimerCard] = -1;
        animate = 1;
        begin_fade();
    }
}

void objLogo::finish() {
    if (finished) return;
    finished = 1;
    Game& g = game_of(*this);
    Globals& G = g.global;
    // The white flash lives on into the next room and clears there.
    world->create<objFadeWhite>(0, 0);
    if (G.need_tutorial == 1) {
        // A first run goes through the tutorial before it ever sees the menu.
        G.save_current = -1;
        game_set_floor(G, kFloorIdTutorial);
        game_start(g, kFadeNone);
    } else {
        world->room_goto(g.room_index("rmMenu"));
    }
}

void objLogo::on_step() {
    if (finished) return;
    if (skip_pressed()) skip();
    if (started) animate = std::min(animate + kSlideStep, 1.0);
    if (fade) {
        image_alpha -= kFadeStep;
        if (image_alpha <= 0) finish();
    }
}

void objLogo::on_draw(Renderer& r) {
    if (!started || !sprite() || cards.empty()) return;
    const View& v = world->view;
    const double alpha = std::max(0.0, double(image_alpha));
    const double p = 0.5 + 0.7 * ease_in_back(1 - animate);
    const double y = v.y + v.height / 2.0;
    const int current = cards[size_t(std::clamp(frame, 0, int(cards.size()) - 1))];
    r.draw_sprite_ext(*sprite(), current, v.x + v.width * p, y, 1, 1, 0, kWhite, animate * alpha);
    if (animate < 1 && frame > 0) {
        const int previous = cards[size_t(std::clamp(frame - 1, 0, int(cards.size()) - 1))];
        r.draw_sprite_ext(*sprite(), previous, v.x + v.width * (p - 0.7), y, 1, 1, 0, kWhite,
                          (1 - animate) * alpha);
    }
}

}  // namespace zk
