#include "play/hud/hud.h"

#include "core/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "core/game_flow/game_flow.h"
#include "core/input/input.h"
#include "core/localisation/font_atlas.h"
#include "state/protected/variables.h"
#include "enemies/enemy_base.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "stage/door.h"

namespace zk {

ZK_KIND_ROOT(objUI);
ZK_KIND_PLAYS(objUI, RoleHud);

namespace {

constexpr double kPi = 3.14159265358979323846;
double dcos(double deg) {
    return std::cos(deg * kPi / 180.0);
}
double dsin(double deg) {
    return std::sin(deg * kPi / 180.0);
}
// Angles are counter-clockwise with y growing downward.
double lengthdir_x(double len, double deg) {
    return len * dcos(deg);
}
double lengthdir_y(double len, double deg) {
    return -len * dsin(deg);
}
double point_direction(double x1, double y1, double x2, double y2) {
    double a = std::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi;
    return a < 0 ? a + 360 : a;
}
double approach(double v, double target, double step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

const Kind* kind_named(const char* name) {
    return KindRegistry::global().find(name);
}

template <class F>
void with_named(World& w, const char* name, F&& f) {
    if (const Kind* k = kind_named(name)) w.with(k, f);
}

Instance* first_named(World& w, const char* name) {
    const Kind* k = kind_named(name);
    return k ? w.nth(k, 0) : nullptr;
}

int hp_value(const Globals& g, int slot) {
    return g.variables.is_live(slot) ? variable_get(g, slot) : 0;
}

// The camera leads the way the hero is steered: right minus left, touch
// zones included, exactly as he reads them.
int steer_direction(const Instance& ui) {
    return int(input_right(ui)) - int(input_left(ui));
}

bool key_code_to_key(int code, Key& out) {
    switch (code) {
        case 37:
            out = Key::Left;
            return true;
        case 38:
            out = Key::Up;
            return true;
        case 39:
            out = Key::Right;
            return true;
        case 40:
            out = Key::Down;
            return true;
        case 13:
            out = Key::Enter;
            return true;
        case 90:
            out = Key::Z;
            return true;
        case 88:
            out = Key::X;
            return true;
        case 8:
            out = Key::Backspace;
            return true;
        default:
            return false;
    }
}

const Colour kGreyBlue(96, 112, 160);
const Colour kArrowShadow(36, 53, 87);

// The small font, built from its sprite strip the first time the HUD needs it.
const Font* small_font(Game& g) {
    if (const Font* f = g.font(g.global.font_small)) return f;
    const Sprite* strip = g.sprites.find("sprFontSmall");
    if (!strip) return nullptr;
    g.global.font_small =
        g.add_font(Font::from_sprite(*strip, g.global.font_small_includes, kSmallFontSpaceAdvance));
    return g.font(g.global.font_small);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Layout helpers
// ---------------------------------------------------------------------------

int hud_heart_fill_rows(int charge) {
    if (charge <= 0) return 0;
    int rows = int(std::ceil(double(charge) / kChargePerLife * 12.0));
    return std::clamp(rows, 0, kHeartHeight);
}

std::vector<HeartPart> hud_heart_parts(int hp, int max_hp, int charge, double live_animate,
                                       double live_flash) {
    std::vector<HeartPart> out;
    for (int i = 0; i < max_hp; ++i) {
        out.push_back({i, kHeartFrameEmpty, kHeartHeight, 1});
        if (hp > i) out.push_back({i, kHeartFrameFull, kHeartHeight, 1});
        if (i == hp && charge > 0) {
            // The charge fills the first empty heart from the bottom, pulsing.
            int rows = hud_heart_fill_rows(charge);
            out.push_back(
                {i, kHeartFrameCharge, rows, 1 - 0.6 * std::min(1.0, live_animate / 0.5)});
            out.push_back({i, kHeartFrameFlash, rows, live_flash});
        } else if (charge <= 0 && i == hp - 1) {
            // A hit point just gained flashes on the last full heart.
            out.push_back({i, kHeartFrameFlash, kHeartHeight, live_flash});
        }
    }
    return out;
}

int hud_room_mark_count(int rooms_in_game, bool random_with_boss) {
    return rooms_in_game + (random_with_boss ? 1 : 0);
}

std::vector<RoomMark> hud_room_marks(int count, bool boss_last, int current, double centre_x) {
    std::vector<RoomMark> out;
    if (count < 2 || count > 10) return out;
    const int first = int(std::round(centre_x)) - int(std::floor((count - 1) * 6.0)) - 1;
    for (int i = 0; i < count; ++i) {
        RoomMark m;
        m.x = first + 12 * i;
        m.frame = boss_last && i == count - 1 ? 1 : 0;
        m.current = i == current;
        out.push_back(m);
    }
    return out;
}

std::string hud_room_pool_string(const Globals& g, int room) {
    const int f = g.floor_current;
    if (f < 0 || f >= int(g.floor_room.size())) return "";
    const std::vector<int>& list = g.floor_room[size_t(f)];
    if (list.size() < 3) return "";
    auto it = std::find(list.begin(), list.end(), room);
    if (it == list.end()) return "";
    return std::to_string(int(it - list.begin()) + 1);
}

double ease_quart_in_out(double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t < 0.5) return 0.5 * std::pow(2 * t, 4);
    return 1 - 0.5 * std::pow(2 - 2 * t, 4);
}

// ---------------------------------------------------------------------------
// [SECTION] Camera and door-guide rules
// ---------------------------------------------------------------------------

double angle_difference(double to, double from) {
    double d = std::fmod(to - from, 360.0);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

void door_arrow_update(DoorArrow& a, double door_x, double door_y, double view_cx, double view_cy,
                       double hero_x, double hero_y) {
    // The view distance stretches x a third, so the arrow lets go sooner
    // when the door is off to the side of the narrow view.
    const double d_view = std::hypot(door_x * 1.333 - view_cx * 1.333, door_y + 2 - view_cy);
    const double d_hero = std::hypot(door_x - hero_x, door_y + 2 - hero_y);
    a.animate += 0.03;
    if (a.animate > 1) a.animate -= 1;
    if (d_view >= 140)
        a.attach = 0;
    else if (d_hero <= 96 || d_view <= 96)
        a.attach = 1;
    if (a.attach) {
        const double tx = door_x, ty = door_y - 17;
        if (a.show) {
            a.angle += angle_difference(270, a.angle) * 0.175;
            a.x += (tx - a.x) * 0.175;
            a.y += (ty - a.y) * 0.175;
        } else {
            a.angle = 270;
            a.x = tx;
            a.y = ty;
        }
        a.animate_delta += (1 - a.animate_delta) * 0.2;
    } else {
        a.angle = point_direction(hero_x, hero_y, door_x, door_y + 2);
        a.x = hero_x + lengthdir_x(32, a.angle);
        a.y = hero_y + lengthdir_y(32, a.angle);
        a.animate_delta = 0;
    }
    a.show = 1;
}

void door_arrow_pose(const DoorArrow& a, double& draw_x, double& draw_y, double& draw_angle) {
    const double bounce = std::pow(std::abs(0.5 - a.animate) * 2, 2) * 6 * a.animate_delta;
    draw_x = std::round(a.x - lengthdir_x(bounce, a.angle));
    draw_y = std::round(a.y - lengthdir_y(bounce, a.angle));
    // The sprite points down; it turns in steps of 11.25 degrees so the
    // half-scale arrow keeps crisp pixels.
    draw_angle = std::round((a.angle + 90) / 11.25) * 11.25;
}

// ---------------------------------------------------------------------------
// [SECTION] objUI
// ---------------------------------------------------------------------------

bool objUI::phone() const {
    return world && global_of(*this).runtime_type == 2;
}

void objUI::on_create() {
    Game& g = game_of(*this);
    Globals& gl = g.global;
    depth = kDepth;
    persistent = true;
    image_alpha = 0;
    set_sprite(nullptr);
    last_hp = hp_value(gl, gl.current_hp);
    last_hp_bonus = hp_value(gl, gl.current_hp_bonus);
    virtual_key_visible = phone() ? 1 : 0;
    virtual_key_alpha = phone() ? 1 : 0;
    gl.warning_step = 0;
    small_font(g);

    World& w = *world;
    if (const Kind* button = kind_named("objUIPauseButton")) {
        const double bx = w.view.width - 10 - gl.screen_padding_right;
        const double by = 10 + gl.screen_padding_top;
        if (Instance* b = w.create_kind(button, bx, by)) b->depth = depth;
    }
    const int f = gl.floor_current;
    if (f >= 0 && f < int(gl.floor_id.size()) && gl.floor_id[size_t(f)] != 1 &&
        f < int(gl.floor_name_index.size()) && gl.floor_name_index[size_t(f)] >= 0) {
        if (const Kind* banner = kind_named("objFloorStart")) {
            if (Instance* b = w.create_kind(banner, 0, 0)) b->depth = depth;
        }
    }
}

bool objUI::pause_open() const {
    const Kind* k = kind_named("objUIPauseScreen");
    return k && world->exists(k);
}

void objUI::on_begin_step() {
    if (!phone()) return;
    const InputFrame& in = world->input.current();
    bool touched = false;
    for (int i = 0; i < kMaxTouches; ++i)
        touched = touched || in.touches[size_t(i)].down;
    if (!previous_touch_pressed) {
        // A zone's key held with no touch: a keyboard or a pad is in use.
        const InputState& keys = world->input;
        for (int code : virtual_key_code) {
            Key k;
            const bool held = code == 37   ? input_left(keys)
                              : code == 39 ? input_right(keys)
                                           : key_code_to_key(code, k) && keys.key_down(k);
            if (held) virtual_key_visible = 0;
        }
    } else {
        virtual_key_visible = 1;
    }
    previous_touch_pressed = touched ? 1 : 0;
}

void objUI::target_follow_hero(HeroSight& hero, int steer) {
    const double h = view_sight_y / 2;
    if (hero.top < view_target_y - h + kVerticalOffset) {
        view_target_y = hero.top + h - kVerticalOffset;
    } else if (hero.bottom > view_target_y + h + kVerticalOffset) {
        view_target_y = hero.bottom - h - kVerticalOffset;
    } else if (hero.last_floor_y >= -1000) {
        // A new landing: settle on it, once.
        view_target_y = hero.last_floor_y - h - kVerticalOffset;
        hero.last_floor_y = -10000;
    }
    view_target_x = hero.centre_x;
    push_x = std::clamp(push_x + 3.0 * steer, -push_x_max, push_x_max);
}

void objUI::target_pull(double sx, double sy, double follow) {
    view_target_x += (sx - view_target_x) * follow;
    view_target_y += (sy - view_target_y) * follow;
    push_x = 0;
}

void objUI::follow_step() {
    view_current_x += (view_target_x + push_x - view_current_x) / 10;
    view_current_y +=
        std::clamp((view_target_y - view_current_y) / 10, -kMaxVerticalStep, kMaxVerticalStep);
    push_x -= std::clamp(push_x * 0.925, -1.0, 1.0);
}

void objUI::shake_update(Rng& rng, double& shake_x, double& shake_y) {
    shake_x = shake_size * 0.5 * dcos(shake_step);
    shake_y = -shake_size * dsin(shake_step);
    if (shake_size < 0.01) {
        shake_size = 0;
    } else {
        shake_step += rng.random_range(120, 190);
        shake_size *= 0.9;
    }
    if (shake_step > 360) shake_step -= 360;
}

void objUI::live_update(int hp, int hp_bonus) {
    live_flash = std::max(0.0, live_flash - 0.125);
    live_animate += 0.04;
    if (live_animate > 1) live_animate = 0;
    if (hp < last_hp) live_flash = 0;
    if (hp > last_hp || hp_bonus > last_hp_bonus) {
        live_flash = 1;
        live_animate = 0;
    }
    last_hp = hp;
    last_hp_bonus = hp_bonus;
}

void objUI::compute_target() {
    World& w = *world;
    Instance* hero = first_named(w, "objPlayer");
    if (hero) {
        HeroSight s;
        s.top = hero->bbox_top();
        s.bottom = hero->bbox_bottom();
        s.centre_x = hero->x + (hero->sprite() ? hero->sprite()->width / 2.0 : 0.0);
        s.last_floor_y = get_number_field(*hero, "last_floor_y", -10000);
        const double before = s.last_floor_y;
        target_follow_hero(s, steer_direction(*this));
        if (s.last_floor_y != before) set_number_field(*hero, "last_floor_y", s.last_floor_y);

        // The rising spikes: the camera never sinks so far that they fill
        // the bottom of the view.
        const double m = std::min(140.0, w.view.height / 2.0 - 40);
        with_named(w, "objBottomSpike",
                   [&](Instance& spike) { view_target_y = std::min(view_target_y, spike.y - m); });
        with_named(w, "objBottomSpikeStop", [&](Instance& stop) {
            auto it = std::find(passed_stops_.begin(), passed_stops_.end(), stop.id);
            bool passed = it != passed_stops_.end();
            if (!passed && hero->y < stop.y - 20) {
                passed_stops_.push_back(stop.id);
                passed = true;
            }
            if (passed) view_target_y = std::min(view_target_y, stop.y - m - 16);
        });
    }
    // Whatever draws the view answers in turn: sights, the hero's falling
    // body, the orb's pick-up.
    CameraAim aim{view_target_x, view_target_y, push_x};
    w.broadcast(aim);
    view_target_x = aim.target_x;
    view_target_y = aim.target_y;
    push_x = aim.push_x;
}

void objUI::place_view(double shake_x, double shake_y) {
    View& v = world->view;
    const double touch = ease_quart_in_out(virtual_key_alpha) * kTouchDrop;
    v.x = std::round(view_current_x - v.width / 2.0 + shake_x);
    v.y = std::round(view_current_y - v.height / 2.0 + shake_y + touch);
}

void objUI::on_step() {
    Game& g = game_of(*this);
    Globals& gl = g.global;
    image_alpha = approach(image_alpha, enabled ? 1.0 : 0.0, kFadeStep);
    // With the pause screen open the camera, the shake, the warning blink and
    // the door arrows all hold still.
    if (pause_open()) return;
    gl.warning_step = (gl.warning_step + 1) % 40;
    virtual_key_alpha =
        approach(virtual_key_alpha, virtual_key_visible ? 1.0 : 0.0, kTouchFadeStep);
    compute_target();
    follow_step();
    double sx = 0, sy = 0;
    shake_update(world->rng, sx, sy);
    place_view(sx, sy);
    live_update(hp_value(gl, gl.current_hp), hp_value(gl, gl.current_hp_bonus));
    door_guide();
}

void objUI::door_guide() {
    World& w = *world;
    const Globals& gl = global_of(*this);
    Instance* hero = first_named(w, "objPlayer");
    const double cx = w.view.x + w.view.width / 2.0;
    const double cy = w.view.y + w.view.height / 2.0;
    w.with<objDoor>([&](objDoor& door) {
        if (!hero || !door.is_open()) {
            door.arrow_show = 0;
            return;
        }
        DoorArrow a{door.arrow_show,
                    door.arrow_attach,
                    door.arrow_x,
                    door.arrow_y,
                    door.arrow_angle,
                    door.arrow_animate,
                    door.arrow_animate_delta};
        // The hero's position is the one he publishes, the middle of his body.
        door_arrow_update(a, door.x, door.y, cx, cy, gl.player_x, gl.player_y);
        door.arrow_show = a.show;
        door.arrow_attach = a.attach;
        door.arrow_x = a.x;
        door.arrow_y = a.y;
        door.arrow_angle = a.angle;
        door.arrow_animate = a.animate;
        door.arrow_animate_delta = a.animate_delta;
    });
}

void objUI::on_timer(int n) {
    if (n != kBlinkTimer) return;
    current_room_flash = current_room_flash ? 0 : 1;
    timer[kBlinkTimer] = kBlinkFrames;
}

void objUI::on_draw(Renderer& r) {
    if (pause_open()) return;
    Game& g = game_of(*this);
    const Globals& gl = g.global;
    const View& v = world->view;

    // 1. Door arrows, at full opacity whatever the HUD's.
    const Sprite& guide = g.sprites.get("sprDoorGuide");
    world->with<objDoor>([&](objDoor& door) {
        if (!door.arrow_show) return;
        DoorArrow a{door.arrow_show,
                    door.arrow_attach,
                    door.arrow_x,
                    door.arrow_y,
                    door.arrow_angle,
                    door.arrow_animate,
                    door.arrow_animate_delta};
        double dx, dy, da;
        door_arrow_pose(a, dx, dy, da);
        r.draw_sprite_ext(guide, 0, dx + 1, dy + 1, 0.5, 0.5, da, kArrowShadow, 1);
        r.draw_sprite_ext(guide, 0, dx, dy, 0.5, 0.5, da, kWhite, 1);
    });

    // 2. The rest fades with the HUD.
    const double alpha = image_alpha;
    if (alpha <= 0) return;
    const double left = v.x + 10 + gl.screen_padding_left;
    const double top = v.y + 10 + gl.screen_padding_top;
    const double right = v.x + v.width - 10 - gl.screen_padding_right;
    const double bottom = v.y + v.height - 10 - gl.screen_padding_bottom;
    const double centre = (left + right) / 2;
    const int f = gl.floor_current;
    const bool has_floor = f >= 0 && f < int(gl.floor_type.size());
    const int type = has_floor ? gl.floor_type[size_t(f)] : 1;

    // 3. Hearts (the guided tutorial has none).
    if (type != 0) {
        const Sprite& heart = g.sprites.get("sprUIHeart");
        const int hp = hp_value(gl, gl.current_hp);
        const int max = hp_value(gl, gl.max_hp);
        const int charge = hp_value(gl, gl.current_hp_bonus);
        for (const HeartPart& p : hud_heart_parts(hp, max, charge, live_animate, live_flash)) {
            const double hx = left + kHeartSpacing * p.index;
            const double a = p.alpha * alpha;
            if (a <= 0 || p.rows <= 0) continue;
            if (p.rows >= kHeartHeight) {
                r.draw_sprite_ext(heart, p.frame, hx, top, 1, 1, 0, kWhite, a);
            } else {
                const int from = kHeartHeight - p.rows;
                r.draw_sprite_part_ext(heart, p.frame, 0, from, kHeartWidth, p.rows, hx, top + from,
                                       1, 1, kWhite, a);
            }
        }
    }

    const Font* font = small_font(g);
    r.set_font(font);
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_alpha(alpha);

    // 4. Room strip.
    if (has_floor) {
        const bool random = type == 2;
        const bool boss = random && f < int(gl.floor_boss.size()) && gl.floor_boss[size_t(f)] >= 0;
        const int n = hud_room_mark_count(int(gl.floor_current_list.size()), boss);
        const double my = bottom - 19;
        const Sprite& mark = g.sprites.get("sprUIRoomInfo");
        const Sprite& line = g.sprites.get("sprUIRoomInfoLine");
        const std::vector<RoomMark> marks =
            hud_room_marks(n, random, current_room_position, centre);
        for (size_t i = 0; i < marks.size(); ++i) {
            const RoomMark& m = marks[i];
            const Colour c = m.current && current_room_flash ? kWhite : kGreyBlue;
            r.draw_sprite_ext(mark, m.frame, m.x, my, 1, 1, 0, c, alpha);
            if (i + 1 < marks.size())
                r.draw_sprite_ext(line, 0, m.x + 6, my, 1, 1, 0, kGreyBlue, alpha);
            if (m.current && random && font && !current_room_string.empty()) {
                r.set_colour(kGreyBlue);
                r.draw_text(m.x + 1, my - 10, current_room_string);
            }
        }
        // 5. The floor caption.
        if (font && f < int(gl.floor_caption.size())) {
            r.set_colour(kWhite);
            r.draw_text(std::round(centre), bottom - 5, gl.floor_caption[size_t(f)]);
        }
    }
    g.reset_draw_state();
}

void objUI::on_room_start() {
    Game& g = game_of(*this);
    Globals& gl = g.global;
    // 1. The strip.
    current_room_position = gl.floor_current_number;
    current_room_flash = 1;
    current_room_string = hud_room_pool_string(gl, world->room());
    timer[kBlinkTimer] = kBlinkFrames;
    passed_stops_.clear();

    // 2. The camera starts on the hero.
    view_sight_y = 150;
    view_target_x = 0;
    view_target_y = 0;
    compute_target();
    view_current_x = view_target_x;
    view_current_y = view_target_y;
    push_x = 0;
    place_view(0, 0);

    // 3. to 5.
    choose_music();
    spawn_room_entities();

    // 6. Touch zones.
    if (phone()) rebuild_touch_zones();
}

void objUI::choose_music() {
    Game& g = game_of(*this);
    Globals& gl = g.global;
    const int f = gl.floor_current;
    if (f < 0 || f >= int(gl.floor_music.size())) return;
    AudioSystem& audio = g.audio;
    const std::vector<std::string>& tracks = gl.floor_music[size_t(f)];
    auto start_random_track = [&] {
        if (tracks.empty()) return;
        const std::string& name = tracks[world->rng.below(uint32_t(tracks.size()))];
        const int id = audio.sound_id(name);
        if (id < 0) return;  // reported by the bank
        audio_play_sound(g, name, 100, true);
        current_music = id;
    };

    const objEnP* enemy = world->first<objEnP>();
    if (enemy && enemy->is_boss != objEnP::kExtraBoss) {
        const bool random = f < int(gl.floor_type.size()) && gl.floor_type[size_t(f)] == 2;
        const bool boss_room = random && current_room_position >= int(gl.floor_current_list.size());
        if (!gl.is_music_on || tracks.empty()) return;
        const std::string boss_track =
            f < int(gl.floor_music_boss.size()) ? gl.floor_music_boss[size_t(f)] : "";
        if (boss_room && !boss_track.empty()) {
            const int id = audio.sound_id(boss_track);
            if (id < 0) return;
            if (!audio.is_sound_playing(id)) {
                if (current_music >= 0) audio.stop_sound(current_music);
                audio_play_sound(g, boss_track, 100, true);
            }
            current_music = id;
        } else if (current_music < 0) {
            // Elsewhere the first room's track plays on through the game.
            start_random_track();
        }
    } else {
        // No enemy, or an extra-stage boss: keep whatever plays, else a track.
        if (gl.is_music_on && !(current_music >= 0 && audio.is_sound_playing(current_music)))
            start_random_track();
    }
}

void objUI::spawn_room_entities() {
    World& w = *world;
    if (const Kind* light = kind_named("objRoomLight")) {
        if (!w.exists(light)) {
            if (Instance* l = w.create_kind(light, 0, 0)) l->depth = -80;
        }
    }
    const Kind* gauge = kind_named("objUIBossGauge");
    if (!gauge) return;
    std::vector<Instance*> bosses;
    w.with<objEnP>([&](objEnP& e) {
        if (e.is_boss != objEnP::kRegular) bosses.push_back(&e);
    });
    for (Instance* boss : bosses) {
        if (Instance* gi = w.create_kind(gauge, boss->x, boss->y)) {
            gi->depth = depth;
            // The gauge follows its boss when it knows one.
            set_number_field(*gi, "target", boss->id);
        }
    }
}

void objUI::rebuild_touch_zones() {
    const View& v = world->view;
    const Globals& gl = global_of(*this);
    virtual_keys_clear();
    const double half = v.width / 2.0;
    const double h = std::round(v.height - 48 - gl.screen_padding_top);
    const double y = v.height - h;
    virtual_key_add(0, y, half, h, 37);
    virtual_key_add(v.width - half, y, half, h, 39);
}

int objUI::virtual_key_add(double x, double y, double w, double h, int key) {
    // One factor for both axes: the picture fills the phone's display.
    const int view_w = world ? world->view.width : kViewWidth;
    const int screen_w = world ? global_of(*this).screen_width : view_w;
    const double k = view_w > 0 && screen_w > 0 ? double(screen_w) / view_w : 1.0;
    PixelZone z{int(std::round(x * k)), int(std::round(y * k)), int(std::round((x + w) * k)),
                int(std::round((y + h) * k))};
    const int index = virtual_keys;
    zone_pixels_.push_back(z);
    virtual_key_x.push_back(x);
    virtual_key_y.push_back(y);
    virtual_key_width.push_back(w);
    virtual_key_height.push_back(h);
    virtual_key_code.push_back(key);
    virtual_key.push_back(index);
    virtual_keys = index + 1;
    return index;
}

void objUI::virtual_keys_clear() {
    zone_pixels_.clear();
    virtual_key_x.clear();
    virtual_key_y.clear();
    virtual_key_width.clear();
    virtual_key_height.clear();
    virtual_key_code.clear();
    virtual_key.clear();
    virtual_keys = 0;
}

bool objUI::virtual_key_held(const InputFrame& in, int key) const {
    for (size_t i = 0; i < zone_pixels_.size(); ++i) {
        if (virtual_key_code[i] != key) continue;
        const PixelZone& z = zone_pixels_[i];
        for (const TouchPoint& t : in.touches) {
            if (t.down && t.x >= z.x1 && t.x < z.x2 && t.y >= z.y1 && t.y < z.y2) return true;
        }
    }
    return false;
}

void objUI::on_room_end() {
    // A new game makes a new controller.
    if (!enabled) destroy();
}

void objUI::describe(KindSetup<objUI>& k) {
    k.answer<ScreenShake>(&objUI::on_screen_shake);
    k.answer<RoomMusicChange>(&objUI::on_room_music_change);
    k.answer<PlayEnded>(&objUI::on_play_ended);
    k.answer<TouchKeyQuery>(&objUI::on_touch_key_query);
}

void objUI::on_screen_shake(ScreenShake& m) { shake_size = std::max(shake_size, m.size); }

void objUI::on_room_music_change(RoomMusicChange& m) {
    Game& g = game_of(*this);
    g.audio.stop_sound(current_music);
    audio_play_sound(g, m.sound, 100, true);
    current_music = g.audio.sound_id(m.sound);
}

void objUI::on_play_ended(PlayEnded&) {
    // Play has ended in this room (game over, clear, leaving): the music
    // stops and the HUD fades out.
    Game& g = game_of(*this);
    if (current_music >= 0 && g.audio.is_sound_playing(current_music))
        g.audio.stop_sound(current_music);
    enabled = 0;
}

void objUI::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("enabled", enabled);
    v.field("image_alpha", image_alpha);
    v.field("shake_size", shake_size);
    v.field("shake_step", shake_step);
    v.field("push_x", push_x);
    v.field("push_x_max", push_x_max);
    v.field("view_sight_y", view_sight_y);
    v.field("view_target_x", view_target_x);
    v.field("view_target_y", view_target_y);
    v.field("view_current_x", view_current_x);
    v.field("view_current_y", view_current_y);
    v.field("last_hp", last_hp);
    v.field("last_hp_bonus", last_hp_bonus);
    v.field("live_flash", live_flash);
    v.field("live_animate", live_animate);
    v.field("virtual_keys", virtual_keys);
    v.field("virtual_key_x", virtual_key_x);
    v.field("virtual_key_y", virtual_key_y);
    v.field("virtual_key_width", virtual_key_width);
    v.field("virtual_key_height", virtual_key_height);
    v.field("virtual_key_code", virtual_key_code);
    v.field("virtual_key", virtual_key);
    v.field("virtual_key_visible", virtual_key_visible);
    v.field("virtual_key_alpha", virtual_key_alpha);
    v.field("previous_touch_pressed", previous_touch_pressed);
    v.field("current_room_position", current_room_position);
    v.field("current_room_string", current_room_string);
    v.field("current_room_flash", current_room_flash);
    v.field("current_music", current_music);
}

// ---------------------------------------------------------------------------
// [SECTION] Entry points
// ---------------------------------------------------------------------------

objUI* hud_find(Game& g) {
    return g.world.first<objUI>();
}

int ui_virtual_key_add(Game& g, double x, double y, double width, double height, int key) {
    objUI* ui = hud_find(g);
    return ui ? ui->virtual_key_add(x, y, width, height, key) : -1;
}

bool ui_virtual_key_held(Game& g, int key) {
    objUI* ui = hud_find(g);
    return ui && ui->virtual_key_held(g.world.input.current(), key);
}

}  // namespace zk
