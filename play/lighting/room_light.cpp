/*
 * Darkens the room by a light map that is painted small, inverted and subtracted. on_create fixes
 * the ambient colour and on_step moves the glow pulse; on_draw does the rest in a fixed order:
 * lights into the map, inversion, glows onto the room, widening, darkening. The widening passes
 * share scratch_: widen_map leaves the widened rows, the stride and the vertical taps there, and
 * shade_row and upscale_map read them, so widen_map has to run first with the same view size.
 * Lights and glows are placed in room coordinates, and the transform set in on_draw fits the
 * lights to the map.
 */
#include "play/lighting/room_light.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/display/comfort.h"
#include "core/game.h"
#include "core/messages.h"
#include "enemies/emitters.h"
#include "enemies/enemy_base.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "physics/movement.h"
#include "play/hud/hud.h"
#include "player/attack.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/gimmicks.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "stage/tile_layer.h"

namespace zk {

ZK_KIND_ROOT(objRoomLight);
ZK_KIND_PLAYS(objRoomLight, RoleRoomLight);

namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// One light or glow: a light sprite tinted, added where it falls.
void add_light(Renderer& r, const Sprite& s, double x, double y, double xscale, double yscale,
               double angle, uint32_t rgb, double alpha) {
    // A light faded to nothing is skipped, so callers may pass an alpha of 0; above 1 it is
    // capped.
    if (alpha <= 0) return;
    r.draw_sprite_ext(s, 0, x, y, xscale, yscale, angle, Colour::hex(rgb), std::min(alpha, 1.0));
}

// The light and the glow of a core by its colour.
struct CoreLook {
    uint32_t light, glow;
};
// A core that is none of the three kinds tested gets the green pair.
CoreLook core_look(const objCoreP& c) {
    if (c.is<objBlueCore>()) return {0x0030CF, 0x2060CF};
    if (c.is<objYellowCore>()) return {0xAB5400, 0x9B6420};
    if (c.is<objRedCore>()) return {0xFF0000, 0xFF00DD};
    return {0x00BB00, 0x20BB20};
}

// A torch's flicker, -1..1, from the frame it shows.
double torch_flicker(const objTorch& t) {
    // Rounding makes the flicker move in steps: index 0 gives 1, index 3 gives cos(3 / pi), about
    // 0.58.
    return zk::det::cos(std::round(t.image_index) / kPi);
}

using Tap = objRoomLight::Tap;
void taps(int out, int in, int level, std::vector<Tap>& t) {
    t.resize(size_t(out));
    for (int i = 0; i < out; ++i) {
        // The centre of output pixel i, measured from the centres of the map's pixels. At level 4,
        // pixel 5 gives 5.5 / 4 - 0.5 = 0.875: map pixels 0 and 1, with weight 224 of 256 on the
        // second.
        const double u = (i + 0.5) / level - 0.5;
        const int k = int(std::floor(u));
        const int w = int(std::lround((u - k) * 256));
        // Past the outer pixel centres both indices clamp to the same pixel, so the weight stops
        // mattering. At level 4, pixel 0 gives u = -0.375 and k = -1, and both a and b become 0.
        t[size_t(i)] = {std::clamp(k, 0, in - 1), std::clamp(k + 1, 0, in - 1), w};
    }
}

}  // namespace

void objRoomLight::make_taps(int out, int in, int level, std::vector<Tap>& t) {
    taps(out, in, level, t);
}

// The lanes follow the byte order widen_row loads: the four channels of a, then the four of b. A
// weight of 224 becomes 32 four times, then 224 four times.
void objRoomLight::tap_weights(const std::vector<Tap>& taps, std::vector<uint16_t>& weights) {
    weights.resize(taps.size() * 8);
    for (size_t i = 0; i < taps.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            weights[i * 8 + size_t(k)] = uint16_t(256 - taps[i].w);
            weights[i * 8 + 4 + size_t(k)] = uint16_t(taps[i].w);
        }
}

// Both paths give the same bytes, since they use the same weights, rounding and shift. Only the
// SSE2 path reads `weights`; the plain loop works from the taps.
void objRoomLight::widen_row(uint8_t* out, const uint8_t* row, const Tap* taps,
                             const uint16_t* weights, int n) {
    int x = 0;
#if defined(__SSE2__)
    // Two pixels at a time in 16-bit lanes, where each takes two neighbouring
    // map pixels (b = a + 1: everywhere but the clamped ends): one 8-byte
    // load gives both, and 255 x 256 + 128 still fits a lane.
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
    for (; x + 2 <= n; x += 2) {
        const Tap t0 = taps[x], t1 = taps[x + 1];
        // At the right end a and b are both the last map pixel, so an 8-byte load there would run
        // past the row. Such a pair is done one pixel at a time: with n = 1 the call skips this
        // loop and falls to the plain one.
        if (t0.b != t0.a + 1 || t1.b != t1.a + 1) {
            for (int k = 0; k < 2; ++k)
                widen_row(out + 4 * (x + k), row, taps + x + k, weights + 8 * (x + k), 1);
            continue;
        }
        const __m128i v0 = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 4 * t0.a)), zero);  // a0 b0
        const __m128i v1 = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 4 * t1.a)), zero);  // a1 b1
        const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x));
        const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x + 8));
        const __m128i m0 = _mm_mullo_epi16(v0, w0), m1 = _mm_mullo_epi16(v1, w1);
        // a w_a beside b w_b in each: add the halves, pixel 0 low, 1 high.
        const __m128i lo = _mm_unpacklo_epi64(m0, m1), hi = _mm_unpackhi_epi64(m0, m1);
        // The shift has to be the logical one: a sum can reach 255 x 256 + 128 = 65408, which a
        // signed shift would take for a negative number. The two weights add up to 256, so the sum
        // of both products never overflows the lane.
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, hi), round), 8);
        const __m128i px = _mm_packus_epi16(sum, sum);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), px);
    }
#endif
    // Takes the odd last pixel after the pairs, or the whole row without SSE2. With a = 100, b =
    // 200 and w = 64: (19200 + 12800 + 128) >> 8 = 125.
    for (; x < n; ++x) {
        const Tap t = taps[x];
        const uint8_t* pa = row + t.a * 4;
        const uint8_t* pb = row + t.b * 4;
        const unsigned wa = unsigned(256 - t.w), wb = unsigned(t.w);
        uint8_t* d = out + 4 * x;
        for (int c = 0; c < 4; ++c)
            d[c] = uint8_t((pa[c] * wa + pb[c] * wb + 128) >> 8);
    }
}

void objRoomLight::widen_map(int vw, int vh) {
    const Image& src = map_.surface.image();
    std::vector<Tap>& across = scratch_.across;
    // All three sizes decide the horizontal taps, so a change in one of them rebuilds the taps and
    // their weights together; widen_row needs the two to match.
    if (int(across.size()) != vw || scratch_.map_width != src.w || scratch_.level != level) {
        // The taps hold while the sizes do.
        taps(vw, src.w, level, across);
        tap_weights(across, scratch_.weights);
        scratch_.map_width = src.w, scratch_.level = level;
    }
    taps(vh, src.h, level, scratch_.down);
    // Across each map row first (here), then down between two of those rows
    // (shade_row, for each row of the view).
    const size_t stride = size_t(vw) * 4;
    // shade_row receives nothing but the instance pointer and a row position, so the stride is
    // kept for it here.
    scratch_.stride = stride;
    std::vector<uint8_t>& rows = scratch_.rows;
    rows.resize(size_t(src.h) * stride);
    for (int y = 0; y < src.h; ++y)
        widen_row(&rows[size_t(y) * stride], src.at(0, y), across.data(), scratch_.weights.data(),
                  vw);
}

// Static with a plain `self` pointer so that draw_rows can take it as a callback. `y` must lie
// within the height last given to widen_map, and `first` and `n` within its width; `out` receives
// n RGBA pixels starting at column `first`.
void objRoomLight::shade_row(void* self, int y, int first, int n, uint8_t* out) {
    const Scratch& s = static_cast<objRoomLight*>(self)->scratch_;
    const size_t stride = s.stride;
    const Tap t = s.down[size_t(y)];
    // The map is opaque, so the alpha bytes stay 255 this way too.
    mix_rows(out, &s.rows[size_t(t.a) * stride + size_t(first) * 4],
             &s.rows[size_t(t.b) * stride + size_t(first) * 4], t.w, size_t(n) * 4);
}

// Fills the whole shade through the same shade_row, so both ways of darkening use the same values.
// The surface is made again only when the view's size changes.
void objRoomLight::upscale_map(int vw, int vh) {
    Surface& out = shade_.surface;
    if (out.width() != vw || out.height() != vh) out.create(vw, vh);
    Image& dst = out.image();
    for (int y = 0; y < vh; ++y)
        shade_row(this, y, 0, vw, dst.at(0, y));
}

// The 0 returned for sets 5 and 11 is used as a hue like the others; a set not listed gets
// kHueDefault.
int objRoomLight::ambient_hue(int tileset) {
    switch (tileset) {
        case 1:
        case 3:
            return 140;
        case 2:
        case 7:
            return 220;
        case 4:
        case 13:
            return 180;
        case 6:
        case 8:
            return 20;
        case 9:
        case 10:
            return 160;
        case 5:
        case 11:
            return 0;
        case 12:
            return 120;
        default:
            return kHueDefault;
    }
}

// The two named rooms are tested first and ignore their tile set, with a saturation and value of
// their own. Elsewhere only the hue varies.
Colour objRoomLight::ambient_for(const std::string& room, int tileset) {
    if (room == "rmE01") return colour_hsv(160, 128, 64);
    if (room == "rmE12") return colour_hsv(0, 96, 192);
    const int hue = tileset > 0 ? ambient_hue(tileset) : kHueDefault;
    return colour_hsv(hue, kSaturation, kValue);
}

void objRoomLight::on_create() {
    depth = kDepth;
    image_speed = 0;
    light_delta = 0;
    // The room's terrain art (its tile layer) is made before play's kinds.
    const objTileLayer* layer = world->first<objTileLayer>();
    const Colour c = ambient_for(world->room_name(), layer ? layer->tileset : 0);
    // Packed as 0xRRGGBB, the form ambient() unpacks: (255, 128, 0) becomes 0xFF8000. It is worked
    // out once here, so a later change of tile set would not alter it.
    ambient_color = int(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
}

void objRoomLight::on_step() {
    // The pulse holds still while the game is paused.
    const Kind* pause = role_kind<RolePause>();
    if (pause && world->exists(pause)) return;
    // paint_glows multiplies this by 2 pi, so a step of 0.01 makes one pulse last 100 frames.
    light_delta += kPulseStep;
}

void objRoomLight::paint_lights(Renderer& r) {
    World& w = *world;
    Game& g = game_of(*this);
    const Sprite& light = g.sprites.get("sprLight");
    const Sprite& band = g.sprites.get("sprLaserLight");
    const Sprite& centred = g.sprites.get("sprLaserLightCenter");

    w.with<objPlayer>(
        [&](objPlayer& p) { add_light(r, light, p.x, p.y - 4, 4, 4, 0, 0x808080, 1); });
    w.with<objDoor>([&](objDoor& d) { add_light(r, light, d.x, d.y + 5, 5, 5, 0, 0x808080, 1); });
    // A beam's light runs from 20 px behind its start to 20 px past its end.
    w.with<objPlAtk>([&](objPlAtk& b) {
        // y grows downwards, so a step along the angle adds the cosine to x and subtracts the sine
        // from y; stepping back swaps both signs. The 40 in the length is the 20 px at each end.
        const double a = rad(b.image_angle);
        add_light(r, band, b.x - 20 * zk::det::cos(a), b.y + 20 * zk::det::sin(a),
                  (b.image_xscale * 48 + 40) / 32, b.image_yscale * 0.8, b.image_angle, 0xFF4040,
                  b.image_alpha);
    });
    w.with<objCoreP>([&](objCoreP& c) {
        if (!c.visible || !c.lit() || !is_in_view(c)) return;
        add_light(r, light, c.centre_x(), c.centre_y(), 3, 3, 0, core_look(c).light, 1);
    });
    w.with<objTorch>([&](objTorch& t) {
        if (!t.gives_light() || !is_in_view(t)) return;
        add_light(r, light, t.x, t.y - 4, 6, 6, 0, 0xFFB080, 1);
    });
    w.with<objEnmis>(
        [&](objEnmis& m) { add_light(r, light, m.x, m.y, 2.5, 2.5, 0, 0xB0B0B0, m.image_alpha); });
    w.with<objOrb>([&](objOrb& o) { add_light(r, light, o.x, o.y, 3, 3, 0, 0xFFFFFF, 1); });
    // comfort_flash scales the lightning here and in paint_glows alike; change both together or
    // its light and its glow drift apart.
    w.with<objLightning>([&](objLightning& l) {
        const double a = rad(l.image_angle);
        add_light(r, centred, l.x + 4 * zk::det::cos(a), l.y - 4 * zk::det::sin(a),
                  l.image_xscale * 0.625 + 1.2, 1.25, l.image_angle, 0x6090C0,
                  l.alpha * l.image_alpha * comfort_flash(g));
    });
    // Turrets are drawn from their cell's corner; their light is on the core.
    w.with<objTurret>([&](objTurret& t) {
        if (t.status != objTurret::kActive) return;
        add_light(r, light, t.centre_x(), t.centre_y(), 3, 3, 0, 0x00FF00, 1);
    });
    w.with<objEnP>([&](objEnP& e) {
        if (!e.visible) return;
        add_light(r, light, e.x + 20, e.y + 20, 6, 6, 0, 0xFF9090, 1);
    });
    w.with<objFountain>([&](objFountain& f) {
        if (!f.gives_light()) return;
        add_light(r, light, f.x + 20, f.y + 20, 6, 6, 0, 0xFFFFFF, 1);
    });
    // A laser's light reaches 30 px beyond both of its ends.
    w.with<objLaser>([&](objLaser& l) {
        // The laser's length follows image_yscale, across its image_angle. The band starts 30 px
        // out along angle + 90 and runs back the other way: a yscale of 5 gives 5 x 20 + 60 = 160
        // px, 30 of them beyond each end.
        const double a = rad(l.image_angle + 90);
        add_light(r, band, l.x + 30 * zk::det::cos(a), l.y - 30 * zk::det::sin(a),
                  (l.image_yscale * 20 + 60) / 32, 1.5, l.image_angle - 90, 0x804080,
                  l.image_alpha);
    });
}

void objRoomLight::paint_glows(Renderer& r) {
    World& w = *world;
    Game& g = game_of(*this);
    const Sprite& light = g.sprites.get("sprLight");
    const Sprite& centred = g.sprites.get("sprLaserLightCenter");

    w.with<objTorch>([&](objTorch& t) {
        if (!t.gives_light()) return;
        const double f = torch_flicker(t);
        add_light(r, light, t.x + 10, t.y + 8, 3 + 0.05 * f, 3 + 0.05 * f, 0, 0x281400,
                  0.9 + 0.1 * f);
    });
    w.with<objCoreP>([&](objCoreP& c) {
        if (!c.visible || !c.lit()) return;
        // Swings between 0 and 0.4. The core's position shifts the phase, so cores in different
        // places need not pulse in step.
        const double pulse = 0.2 + 0.2 * zk::det::cos(2 * kPi * light_delta + c.x / 99 + c.y / 99);
        add_light(r, light, c.centre_x(), c.centre_y(), 1, 1, 0, core_look(c).glow, pulse);
    });
    w.with<objEnP>([&](objEnP& e) {
        // The glow needs the alive frame as well, while the light in paint_lights needs only
        // `visible`.
        if (!e.visible || int(e.image_index) != objEnP::kFrameAlive) return;
        add_light(r, light, e.x + 20, e.y + 20, 4, 4, 0, 0x400000, 1);
    });
    w.with<objLightning>([&](objLightning& l) {
        const double a = rad(l.image_angle);
        add_light(r, centred, l.x + 4 * zk::det::cos(a), l.y - 4 * zk::det::sin(a),
                  l.image_xscale * 0.625 + 0.7, l.alpha, l.image_angle, 0x102840,
                  l.alpha * l.image_alpha * comfort_flash(g));
    });
}

void objRoomLight::on_draw(Renderer& r) {
    // Draws only when no other target is pushed; a level below 1 would break the divisions below.
    if (r.target_depth() != 0 || level < 1) return;
    const View& v = world->view;
    const double cam_x = r.camera().x, cam_y = r.camera().y;
    // Rounded up so the map covers the whole view: 290 px at level 4 gives 293 / 4 = 73, where 72
    // would cover only 288.
    width = (v.width + level - 1) / level;
    height = (v.height + level - 1) / level;
    Surface& map = map_.surface;
    if (map.width() != width || map.height() != height) map.create(width, height);

    const bool was_bilinear = r.bilinear();
    r.set_bilinear(true);
    r.push_target(map);
    r.clear(ambient());
    r.set_blend(BlendMode::Add);
    r.transform_push();
    // Together these take a room point to (point - camera) / level: x 140 with the camera at 100
    // and level 4 lands on map x 10.
    r.transform_add_translation(-cam_x, -cam_y);
    r.transform_add_scaling(1.0 / level, 1.0 / level);
    paint_lights(r);
    r.transform_pop();
    r.pop_target();
    // Inverted only once every light is in, because Subtract needs the darkness, not the light.
    map.invert_rgb();

    // Still adding: the glows go straight onto the room.
    r.set_bilinear(false);
    // The glows go down before the darkening, so the map dims them along with the room.
    paint_glows(r);
    r.set_bilinear(true);
    // room x (1 - inverted map) = room x map, the map brought smoothly to
    // the view's size row by row as each row of the room is darkened (where
    // that is a plain copy of rows; otherwise the whole shade is made first).
    widen_map(v.width, v.height);
    // A room channel of 200 under a map value of 128 (127 once inverted) comes out near 200 x 128
    // / 255 = 100.
    r.set_blend(BlendMode::Subtract);
    if (!r.draw_rows(v.width, v.height, cam_x, cam_y, &objRoomLight::shade_row, this)) {
        upscale_map(v.width, v.height);
        r.draw_surface(shade_.surface, cam_x, cam_y);
    }
    // Blend and sampling are put back for whatever draws next.
    r.set_blend(BlendMode::Normal);
    r.set_bilinear(was_bilinear);
}

}  // namespace zk
