/*
 * Plays the ending: the tower scene, then the staff roll with its hopping runner. The tower scene
 * either brings up the Challenge result or fades to black and moves to rmStaffRoll. The roll
 * counts beats from its own steps, and that one count decides which texts show, when the runner is
 * created and when the menu is entered. The runner then carries the view along until it lands at
 * its stop and objPlayerStand takes its place.
 */
#include "frontend/ending/ending.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/localisation/fonts.h"
#include "engine/core/det_math.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "frontend/results/challenge.h"
#include "frontend/widgets/ui_math.h"
#include "physics/effects.h"
#include "physics/movement.h"
#include "player/aftermath.h"

namespace zk {

ZK_KIND_ROOT(objEndingTower);
ZK_KIND_ROOT(objStaffRoll);
ZK_KIND_ROOT(objStaffRollPlayer);

namespace {

constexpr double kPi = 3.14159265358979323846;

// sprTitleBackground's layers in the ending: the far sky, the back castle,
// the tower as the Wizard's fall left it, the crag and gate.
constexpr int kLayerFar = 0, kLayerBackCastle = 1, kLayerEndingTower = 10, kLayerCrag = 3;
constexpr int kLayerTowerAsBuilt = 2;  // drawn instead while the ending tower is missing

// Reaches 8 px past the view on each side, so a 288 px view gets a 304 px panel and the panel's
// outer edge stays out of sight. Without the sprite nothing is drawn.
void draw_view_panel(Game& g, Renderer& r, const View& v, Colour c, double alpha) {
    if (const Sprite* base = g.sprites.find("sprPanelBase"))
        r.draw_sprite_stretched_ext(*base, 0, v.x - 8, v.y - 8, v.width + 16, v.height + 16, c,
                                    alpha);
}

// A skin name that the sprite set lacks falls back to the given sprite, so callers need no null
// check.
const Sprite& skin(Game& g, const std::string& name, const char* fallback) {
    if (const Sprite* s = g.sprites.find(name)) return *s;
    return g.sprites.get(fallback);
}

}  // namespace

// [SECTION] The ending

void objEndingTower::on_create() {
    scroll = 0;
    delta = 0;
    // The clock of the light: it falls to 0 step by step, and drawing derives both the white flash
    // and the beam from it.
    alpha = 1.1;
    is_fading = 0;
    black_alpha = 0;
    room_moved = 0;
    // A Challenge run ends here with its result; a story game fades on to
    // the staff roll.
    if (world->first<objUIScoreCounter>())
        timer_start(kTimerResult, kChallengeResultFrames);
    else
        timer_start(kTimerFade, kFadeStartFrames);
}

// Creation started just one of these timers, depending on whether a score counter was in the world
// at that moment. A Challenge run therefore never sets is_fading, and this object does not leave
// the room.
void objEndingTower::on_timer(int n) {
    if (n == kTimerResult) {
        if (auto* o = world->create<objGameOverChallenge>(0, 0)) o->depth = kResultDepth;
    } else if (n == kTimerFade) {
        is_fading = 1;
    }
}

void objEndingTower::on_step() {
    scroll += kScrollStep;
    // Taking off one cloud width moves the row by exactly one copy, so the jump does not show.
    if (scroll >= kCloudWidth) scroll -= kCloudWidth;
    delta += kDeltaStep;
    // The beam's sin(40 pi delta) passes through 40 whole periods as delta goes from 0 to 2, so
    // the wrap leaves the flicker unbroken.
    if (delta >= 2) delta -= 2;
    alpha = std::max(alpha - kAlphaStep, 0.0);
    if (!is_fading || room_moved) return;
    black_alpha += kBlackStep;
    if (black_alpha > kBlackEnd) {
        Game& g = game_of(*this);
        const int next = g.room_index("rmStaffRoll");
        // Without the room the screen stays black and the lookup is repeated at the next step.
        // Once it is found, room_moved keeps room_goto to a single call.
        if (next < 0) return;
        room_moved = 1;
        world->room_goto(next);
    }
}

void objEndingTower::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Sprite* layers = g.sprites.find("sprTitleBackground");
    const Sprite* colour = g.sprites.find("sprTitleBackgroundColor");
    const Sprite* cloud = g.sprites.find("sprTitleBackgroundCloud");
    const Sprite* beam = g.sprites.find("sprTitieBackgroundEndingLight");
    const double cx = v.x + v.width / 2.0, cy = v.y + v.height / 2.0;
    // 0 for a view 480 px high and 1 for one of 300. At 390 it is 0.5, which lifts the castle
    // layers by 22 px and lowers the far sky by 12.
    const double k = inverse_lerp(v.height, 480, 300);
    const double gap = 44 * k;
    const double lit = inverse_lerp(alpha, 0, 0.4);

    if (colour) r.draw_sprite_stretched_ext(*colour, 0, v.x, v.y, v.width, v.height, kWhite, 1);
    if (layers)
        r.draw_sprite_ext(*layers, kLayerFar, cx, cy + 24 * k, 1, 1, 0, Colour::grey(0.65), 1);
    if (cloud) {
        const double y = cy - 178 + 48 * k;
        // Starts scroll px left of the view so that the left edge is covered, then lays copies
        // until the right edge is passed.
        for (double x = v.x - scroll; x < v.x + v.width; x += kCloudWidth)
            r.draw_sprite_ext(*cloud, 0, x, y, 1, 1, 0, kWhite, 0.4);
    }
    if (layers) {
        // The far sky goes on a second time, over the clouds and as added light; the castle, tower
        // and crag then cover both, from back to front.
        r.set_blend(BlendMode::Add);
        r.draw_sprite_ext(*layers, kLayerFar, cx, cy + 24 * k, 1, 1, 0, kWhite, 0.35);
        r.set_blend(BlendMode::Normal);
        const int tower =
            layers->frame_count() > kLayerEndingTower ? kLayerEndingTower : kLayerTowerAsBuilt;
        for (int f : {kLayerBackCastle, tower, kLayerCrag})
            r.draw_sprite_ext(*layers, f, cx, cy - gap, 1, 1, 0, kWhite, 1);
    }
    if (beam && lit > 0) {
        // The flicker shrinks with alpha: at 1 the bracket swings between 0.6 and 1, while at 0.2
        // it is at most 0.04, halved again by lit. The clamp cuts off the negative part of the
        // swing.
        const double a =
            std::clamp((0.2 * alpha * det::sin(40 * kPi * delta) + alpha - 0.2) * lit, 0.0, 1.0);
        if (a > 0) {
            r.set_blend(BlendMode::Add);
            // As alpha falls from 0.4 to 0, lit falls from 1 to 0, so the beam narrows while it
            // fades.
            r.draw_sprite_ext(*beam, 0, cx - 54, cy - gap - 10, ease_in_quad(lit), 1, 0, kWhite, a);
            r.set_blend(BlendMode::Normal);
        }
    }
    // The white flash lies over the whole scene and is gone once alpha reaches 0.4; at 0.7 it is
    // half as strong as at 1.
    if (alpha > 0.4) {
        r.set_blend(BlendMode::Add);
        draw_view_panel(g, r, v, kWhite, inverse_lerp(alpha, 0.4, 1));
        r.set_blend(BlendMode::Normal);
    }
    if (black_alpha > 0) draw_view_panel(g, r, v, kBlack, std::min(black_alpha, 1.0));
}

// [SECTION] The staff roll

const std::vector<StaffRollSection>& staff_roll_sections() {
    // Who made the game and how; the fonts' authors close the roll (their licences travel with the
    // game in share/doc).
    static const std::vector<StaffRollSection> sections = {
        {"Team Zarkenly", "", 32, 48},
        {"Game Design", "Team Zarkenly", 48, 64},
        {"Programming", "Team Zarkenly\nEngine, game and tools", 64, 80},
        {"Pixel Art", "Team Zarkenly\nDrawn by our own generators", 80, 96},
        {"Level Design", "Team Zarkenly\nEvery room proven clearable", 96, 112},
        {"Cutscene Pictures", "Team Zarkenly", 112, 128},
        {"Music and Sound", "Team Zarkenly\nSynthesised from text", 128, 144},
        {"English and Korean Text", "Team Zarkenly", 144, 160},
        {"Japanese Text", "Team Zarkenly", 160, 176},
        {"Testing", "Team Zarkenly\nand the room validator", 176, 192},
        {"Special Thanks",
         "Kim Jeong-Hwan: Baekmuk fonts\nYasuyuki Furukawa and the\n/efont/ Project: Shinonome "
         "fonts",
         192, 204},
        {"Thanks for playing", "The witch's castle sleeps at last.", 204, 216},
    };
    // Each section ends on the beat where the next one starts, which the sliding in
    // draw_staff_roll_text relies on.
    return sections;
}

void draw_staff_roll_text(Game& g, Renderer& r, const std::string& heading,
                          const std::string& lines, double beat, double start, double end) {
    // Shown from two beats before start, because the text slides in ahead of its section.
    if (!(start - 2 < beat && beat < end)) return;
    const View& v = g.world.view;
    // Comes in from 400 px right of the centre during the two beats before start and leaves 400 px
    // to the left during the two before end. With sections that adjoin, one text leaves while the
    // next arrives: at beat 47 the first is going and the second coming.
    const double x = v.x + v.width / 2.0 +
                     400 * ease_in_out_quartic(inverse_lerp(beat, start, start - 2)) -
                     400 * ease_in_out_quartic(inverse_lerp(beat, end - 2, end));
    const double heading_h = r.string_height(heading);
    // The heading is centred 60 px above the view's middle, and lines below it push it up by half
    // their height plus 6. In a 300 px view with a 10 px heading and 20 px of lines, y goes from
    // 85 to 69 and the lines start at 85.
    double y = v.y + v.height / 2.0 - 60 - heading_h / 2;
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Top);
    if (!lines.empty()) {
        y -= r.string_height(lines) / 2.0 + 6;
        r.set_colour(kWhite);
        r.draw_text(std::round(x), std::round(y + heading_h + 6), lines);
    }
    r.set_colour(objStaffRoll::kHeadingColour);
    r.draw_text(std::round(x), std::round(y), heading);
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
}

void objStaffRoll::on_create() {
    Game& g = game_of(*this);
    bpm = kBpm;
    beat = 0;
    player_created = 0;
    room_moved = 0;
    music = 0;
    if (g.global.is_music_on) {
        audio_play_sound(g, "sndBG9", kMusicPriority, false);
        music = 1;
    }
    // The height is set once here, while x stays at 0 until the runner begins to move it.
    world->view.y = std::round(world->room_height / 2.0 - world->view.height / 2.0);
    world->view.x = 0;
}

void objStaffRoll::on_step() {
    Game& g = game_of(*this);
    // Beats a minute over 3600 steps a minute. The count does not come from the music, so the roll
    // keeps its timing with the music off.
    beat += bpm / 3600;
    if (beat >= kRunnerBeat && !player_created) {
        player_created = 1;
        world->create<objStaffRollPlayer>(kRunnerX, kRunnerY);
    }
    if (beat >= kMenuBeat && !room_moved) {
        const int menu = g.room_index("rmMenu");
        // Leaves room_moved unset, so the menu is looked up again at the next step.
        if (menu < 0) return;
        room_moved = 1;
        game_goto(g, menu, kFadeInterface);
    }
}

void objStaffRoll::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    r.set_font(&font_small(g));
    // Black until beat 32, cleared by beat 33, and closing again from 214 to 216. It is drawn
    // before the texts, so they stay readable on it.
    const double dark = std::max(inverse_lerp(beat, 33, 32), inverse_lerp(beat, 214, 216));
    if (dark > 0) draw_view_panel(g, r, v, kBlack, dark);
    if (beat < 24) {
        r.set_halign(HAlign::Centre);
        r.set_valign(VAlign::Middle);
        r.set_colour(kHeadingColour);
        r.set_alpha(inverse_lerp(beat, 24, 16));
        r.draw_text(std::round(v.x + v.width / 2.0), std::round(v.y + v.height / 2.0),
                    "Congratulations!");
        r.set_alpha(1);
    }
    for (const StaffRollSection& s : staff_roll_sections())
        draw_staff_roll_text(g, r, s.heading, s.lines, beat, s.start, s.end);
    g.reset_draw_state();
}

// [SECTION] The runner

void objStaffRollPlayer::on_create() {
    Game& g = game_of(*this);
    set_sprite(&skin(g, g.global.player_skin_idle, "sprPlayerIdle"));
    // The frame is chosen by hand: 1 just after a landing, 0 otherwise.
    image_speed = 0;
    image_index = 0;
    hsp = kRunSpeed;
    vsp = 0;
    finished = 0;
    land_frames = 0;
}

void objStaffRollPlayer::on_step() {
    if (land_frames > 0 && --land_frames == 0) image_index = 0;
    // Null while in the air; otherwise the instance landed on, whose top places the dust and the
    // standing player.
    Instance* floor = entity_gravity_step(*this, vsp);
    if (!finished) {
        // Stops exactly at kStopX instead of overshooting. The hop in progress still goes on,
        // straight up or down, until the next landing.
        if (x + hsp >= kStopX) {
            x = kStopX;
            finished = 1;
        } else {
            x += hsp;
        }
    }
    // The view follows x + 10, the same middle line that on_draw centres the sprites on.
    world->view.x = std::round(x + 10 - world->view.width / 2.0);
    if (!floor) return;
    image_index = 1;
    land_frames = kLandFrames;
    // Each landing starts the next hop at once, so the runner bounces along rather than walks.
    vsp = kJumpSpeed;
    const double top = floor->bbox_top();
    // One puff to each side, the left one mirrored by its negative scale.
    for (int side : {-1, 1}) {
        if (auto* d = world->create<objDust>(x + 10, top)) {
            d->hspeed = side * kDustSpeed;
            d->image_xscale = side;
        }
    }
    // Checked only on a landing, so the swap for the standing player happens on the floor and not
    // in mid-air.
    if (finished) {
        world->create<objPlayerStand>(x, top);
        destroy();
    }
}

void objStaffRollPlayer::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const Globals& G = g.global;
    const Sprite* body = sprite();
    if (!body) return;
    // Puts a sprite's middle at x + 10 wherever its origin lies. A sprite 20 px wide with its
    // origin at 4 is drawn at x + 10 + 20 * (0.2 - 0.5) = x + 4, so it spans x to x + 20.
    auto place = [&](const Sprite& s) {
        return x + 10 + s.width * (s.xorigin / double(s.width) - 0.5);
    };
    r.draw_sprite_ext(*body, image_index, place(*body), y, 1, 1, 0, kWhite, 1);
    if (const Sprite* stick = g.sprites.find("sprPlayerStick1"))
        r.draw_sprite_ext(*stick, 0, place(*stick), y, 1, 1, 0, kWhite, 1);
    const Sprite& hand = skin(g, G.player_skin_hand, "sprPlayerHand");
    r.draw_sprite_ext(hand, image_index, place(hand), y, 1, 1, 0, kWhite, 1);
}

// [SECTION] The rooms

namespace {

void ending_room_setup(World& w) {
    w.create<objEndingTower>(0, 0);
}

// Registered during static initialisation, as the value of a constant that is not read otherwise.
[[maybe_unused]] const bool kEndingRoomRegistered = [] {
    RoomScriptRegistry::global().add("rmEnding", ending_room_setup);
    return true;
}();

}  // namespace

}  // namespace zk
