/*
 * Covers the view, changes the room while it is covered, then uncovers it. transition_make picks
 * the object for a fade and sets its target room and depth; after that the object's own steps
 * advance one progress value, from which drawing derives the picture. The doors change rooms on a
 * timer, the band and objFoFiWhite when their progress reaches a set point, and objFadeWhite
 * changes no room. Each object destroys itself at the end of its run.
 */
#include "frontend/transitions/transitions.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/game_flow/game_flow.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "play/hud/hud.h"

namespace zk {

ZK_KIND_ROOT(objFadeInterface);
ZK_KIND_ROOT(objFadeNextDoor);
ZK_KIND_ROOT(objFadeWhite);
ZK_KIND_ROOT(objFoFiWhite);

namespace {

constexpr double kSpare = 8;  // px the full-view pictures reach past every edge

const Colour kTitleGrey(112, 112, 112);

}  // namespace

// [SECTION] The closing doors

void objFadeInterface::on_create() {
    persistent = true;
    depth = kDepth;
    animate = 0;
    state = kClosing;
    enabled = 1;
    // Must outlast the closing, which takes 31 steps (30 of 0.033 reach 0.99, the next snaps to
    // 1); a shorter timer would change the room with the doors still moving.
    timer[0] = kChangeFrames;
}

// kShut matches neither branch, so shut doors stand still until on_timer sets kOpening. The played
// flags hold each sound to one play, since the branches run every step.
void objFadeInterface::on_step() {
    Game& g = game_of(*this);
    if (state == kClosing) {
        if (!played_start) {
            played_start = 1;
            audio_play_sound(g, "sndDoorOpen");
        }
        if (animate + kStep < 1) {
            animate += kStep;
        } else {
            animate = 1;
            state = kShut;
        }
        if (!played_close && animate > 0.65) {
            played_close = 1;
            audio_play_sound(g, "sndDoorClose");
        }
    } else if (state == kOpening) {
        if (!played_open) {
            played_open = 1;
            audio_play_sound(g, "sndDoorOpen");
        }
        if (animate > 0) animate -= kStep;
        if (animate <= 0) destroy();
    }
}

void objFadeInterface::on_timer(int n) {
    if (n != 0) return;
    // The game behind the doors is over: its HUD and pause button go before
    // the next room starts.
    World& w = *world;
    if (const Kind* hud = kind_of<objUI>()) w.destroy_all(hud);
    if (const Kind* button = role_kind<RolePauseButton>()) w.destroy_all(button);
    if (target_room >= 0 && target_room < int(game_of(*this).room_order.size()))
        w.room_goto(target_room);
    else
        game_of(*this).log("closing doors: no room " + std::to_string(target_room));
    // Set even when the target is out of range, so the doors open again on the old room instead of
    // staying shut.
    state = kOpening;
}

// Both curves give 0 from animate 0.8 up, so nothing jumps when the state changes at 1. At 0.4, p
// is 0.5: closing still gives 0.9375, while opening gives 2^-5, about 0.03, leaving most of its
// travel to the last steps.
double objFadeInterface::opening() const {
    const double p = std::min(1.0, animate / 0.8);
    if (state == kClosing) return 1 - p * p * p * p;
    return p >= 1 ? 0 : zk::det::pow(2.0, -10 * p);
}

double objFadeInterface::title_alpha() const {
    return std::clamp((animate - 0.7) / 0.3, 0.0, 1.0);
}

void objFadeInterface::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Sprite& door = g.sprites.get("sprBigDoor");
    const double cx = v.x + v.width / 2.0, cy = v.y + v.height / 2.0;
    const double o = opening();
    // The upper half's pieces hang above their line, the lower half's stand
    // below theirs (the strip's origin is its top centre).
    const double upper = cy - o * (v.height / 2.0 + kOverhang);
    const double lower = cy + o * (v.height / 2.0 + kOverhang);
    // Tiles needed on each side of the centre, rounded up: a 480 px view gives 3, so 7 columns.
    // Rows count per half and come on top of its edge tile.
    const int columns = int(std::ceil(v.width / kTileWidth / 2));
    const int rows = int(std::ceil(v.height / kTileHeight / 2));
    for (int dx = -columns; dx <= columns; ++dx) {
        const double x = cx + kTileWidth * dx;
        r.draw_sprite_ext(door, 1, x, upper - kTileHeight, 1, 1, 0, kWhite, 1);
        r.draw_sprite_ext(door, 2, x, lower, 1, 1, 0, kWhite, 1);
        for (int k = 1; k <= rows; ++k) {
            r.draw_sprite_ext(door, 0, x, upper - kTileHeight * (k + 1), 1, 1, 0, kWhite, 1);
            r.draw_sprite_ext(door, 0, x, lower + kTileHeight * k, 1, 1, 0, kWhite, 1);
        }
    }
    if (!enabled) return;
    const double t = title_alpha();
    if (t <= 0) return;
    const double scale = 1 + (1 - t) * 0.1;
    r.draw_sprite_ext(g.sprites.get("sprTitleGrayscale"), 0, cx, cy, scale, scale, 0, kTitleGrey,
                      t);
}

// [SECTION] The black band

void objFadeNextDoor::on_create() {
    persistent = true;
    depth = kDepth;
    animate = 0;
    moved = 0;
}

void objFadeNextDoor::on_step() {
    if (animate + kStep >= 1) {
        destroy();
        return;
    }
    animate += kStep;
    // The test stays true for the rest of the run, so moved is what limits it to one room change.
    // From 0.5 on_draw starts at full cover, which hides the switch.
    if (!moved && animate >= 0.5) {
        moved = 1;
        World& w = *world;
        if (target_room >= 0 && target_room < int(game_of(*this).room_order.size()))
            w.room_goto(target_room);
        else
            game_of(*this).log("band: no room " + std::to_string(target_room));
    }
}

void objFadeNextDoor::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Sprite& panel = g.sprites.get("sprPanelBase");
    const double left = v.x - kSpare;
    const double width = v.width + 2 * kSpare;
    // One band grows from the middle, then two shrink towards the top and bottom edges. At 0.5 the
    // two meet and cover what the full single band would, so the handover is seamless. The fourth
    // power keeps the start slow: at 0.25 the band has a sixteenth of its full height.
    if (animate < 0.5) {
        const double q = animate / 0.5;
        const double h = (v.height + 2 * kSpare) * q * q * q * q;
        r.draw_sprite_stretched_ext(panel, 0, left, v.y + v.height / 2.0 - h / 2, width, h, kBlack,
                                    1);
    } else {
        const double q = (1 - animate) / 0.5;
        const double h = (v.height / 2.0 + kSpare) * q * q * q * q;
        r.draw_sprite_stretched_ext(panel, 0, left, v.y - kSpare, width, h, kBlack, 1);
        r.draw_sprite_stretched_ext(panel, 0, left, v.y + v.height + kSpare - h, width, h, kBlack,
                                    1);
    }
}

// [SECTION] The white fades

void draw_white_over_view(Game& g, Renderer& r, double alpha) {
    const View& v = g.world.view;
    const Sprite& white = g.sprites.get("sprFadeWhite");
    const double sx = (v.width + 2 * kSpare) / 32.0, sy = (v.height + 2 * kSpare) / 32.0;
    // The clamp matters to objFoFiWhite, whose alpha climbs to about 2 and draws as solid white
    // above 1.
    r.draw_sprite_ext(white, 0, v.x - kSpare, v.y - kSpare, sx, sy, 0, kWhite,
                      std::clamp(alpha, 0.0, 1.0));
}

void objFadeWhite::on_create() {
    persistent = true;
    depth = kDepth;
    image_alpha = 1;
}

void objFadeWhite::on_step() {
    image_alpha -= kStep;
    if (image_alpha < 0) destroy();
}

void objFadeWhite::on_draw(Renderer& r) {
    draw_white_over_view(game_of(*this), r, image_alpha);
}

void objFoFiWhite::on_create() {
    persistent = true;
    image_alpha = 0;
    alphaon = 0;
    is_next = 1;
    next_phase_limit = 1;
    increase_limit = 2;
}

void objFoFiWhite::on_step() {
    if (alphaon == 0) {
        image_alpha += kStep;
        if (image_alpha > increase_limit) alphaon = 1;
        return;
    }
    image_alpha -= kStep;
    // Repeated steps of 0.05 need not land exactly on the limit, hence the tolerance. It is far
    // smaller than a step, so the match comes at most once, and a limit off the 0.05 grid, such as
    // 1.02, would never match. In the last room nothing changes and the white just clears.
    if (is_next == 1 && std::fabs(image_alpha - next_phase_limit) < 0.00001) {
        World& w = *world;
        if (w.room() >= 0 && w.room() + 1 < int(game_of(*this).room_order.size()))
            w.room_goto(w.room() + 1);
    }
    if (image_alpha < 0) destroy();
}

void objFoFiWhite::on_draw(Renderer& r) {
    draw_white_over_view(game_of(*this), r, image_alpha);
}

// [SECTION] The game flow's room changes

bool transition_make(Game& g, int fade, int room) {
    World& w = g.world;
    switch (fade) {
        case kFadeInterface: {
            auto* t = w.create<objFadeInterface>(0, 0);
            t->target_room = room;
            t->depth = objFadeInterface::kDepth;
            return true;
        }
        case kFadeNextDoor:
        case kFadeDoor: {
            const double y = fade == kFadeDoor ? w.view.height / 2.0 : 0;
            auto* t = w.create<objFadeNextDoor>(0, y);
            t->target_room = room;
            // Has to follow creation, because on_create sets -100 for both fades.
            t->depth = fade == kFadeDoor ? objFadeNextDoor::kDoorDepth : objFadeNextDoor::kDepth;
            return true;
        }
        default:
            return false;
    }
}

namespace {

void install_transitions(Game& g) {
    g.transition_start = [](Game& game, int fade, int room) {
        return transition_make(game, fade, room);
    };
}

}  // namespace

ZK_GAME_PLUGIN(transitions, install_transitions);

}  // namespace zk
