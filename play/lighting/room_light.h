#pragma once
// [SECTION] The room light
// Every play room is drawn in coloured darkness with light where things
// glow. objRoomLight (made by the HUD at depth -80 when a room starts) paints
// a light map at 1/`level` of the view's resolution each frame: the ambient
// colour, then every light added on top (the hero, the door, beams, cores,
// torches, missiles, the orb, lightning, turrets, enemies, fountains and
// lasers). It adds the small glows straight onto the room, then multiplies
// the room by the map: the map is inverted and drawn with the renderer's
// Subtract blend, which leaves room x map. Where lights pile up the map
// saturates to white and the room shows at full brightness.
//
// The ambient colour is a hue, saturation and value on 0..255 scales: the
// room's tile set picks the hue (see ambient_hue), two rooms have their own
// colour, and a room without tile art gets the castle's blue. Hiding the
// instance (`visible`) shows the room unlit.
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/render/colour.h"
#include "engine/render/surface.h"

namespace zk {

class objRoomLight : public Instance {
    ZK_KIND_BODY(objRoomLight)
  public:
    static constexpr int kDepth = -80;
    static constexpr double kPulseStep = 0.01;  // glow pulse cycles per frame
    static constexpr int kSaturation = 66, kValue = 236, kHueDefault = 160;

    int level = 4;           // the map has 1/level of the view's pixels on each axis
    int width = 0;           // px, the map's size
    int height = 0;          // px
    double light_delta = 0;  // the core glows' pulse phase
    int ambient_color = 0;   // 0xRRGGBB, the colour of unlit places

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    // The hue a tile set's rooms are lit with (0..255), 0 for none.
    static int ambient_hue(int tileset);
    // The ambient colour of a room by its name and tile set (0: no tile art).
    static Colour ambient_for(const std::string& room, int tileset);
    Colour ambient() const { return Colour::hex(uint32_t(ambient_color)); }

    // Frees the light map (the view changed size); the next drawing makes a
    // new one.
    void drop_surface() {
        map_.surface.free();
        shade_.surface.free();
    }
    const Surface& map() const { return map_.surface; }

  private:
    // The map is kept for drawing only: a copied instance (a saved state)
    // makes its own on its next drawing.
    struct MapSurface {
        Surface surface;
        MapSurface() = default;
        MapSurface(const MapSurface&) {}
        MapSurface& operator=(const MapSurface&) { return *this; }
    };
    void paint_lights(Renderer& r);
    void paint_glows(Renderer& r);
    // The inverted map is brought to the view's size with smooth sampling in
    // two passes: widen_map takes each map row to the view's width, then
    // shade_row mixes two of those rows into one row of the view's (as
    // Renderer::draw_rows asks for it). upscale_map makes the whole shade,
    // for a darkening that is not a copy of rows.
    void widen_map(int view_width, int view_height);
    static void shade_row(void* self, int y, int first, int n, uint8_t* out);
    void upscale_map(int view_width, int view_height);
    MapSurface map_;
    MapSurface shade_;

  public:
    // Where pixel i of a line `out` long samples a line `in` long scaled by
    // `level`, as smooth sampling does it: the two source pixels and the
    // second one's weight out of 256.
    struct Tap {
        int a, b, w;
    };
    // One map row (RGBA) widened to `n` pixels by the taps: each channel
    // (a (256 - w) + b w + 128) >> 8. `weights` holds eight 16-bit lanes a
    // pixel, four of 256 - w and four of w (tap_weights makes them).
    static void widen_row(uint8_t* out, const uint8_t* row, const Tap* taps,
                          const uint16_t* weights, int n);
    static void tap_weights(const std::vector<Tap>& taps, std::vector<uint16_t>& weights);
    // The taps of a line `out` long sampling one `in` long scaled by `level`.
    static void make_taps(int out, int in, int level, std::vector<Tap>& taps);

  private:
    // The map's rows widened to the view's and the taps, kept between
    // drawings only to save their allocation (a copied instance starts
    // without them).
    struct Scratch {
        std::vector<uint8_t> rows;
        std::vector<Tap> across, down;
        std::vector<uint16_t> weights;  // tap_weights of `across`
        int map_width = 0, level = 0;   // what `across` was made for
        size_t stride = 0;              // bytes, one widened row
        Scratch() = default;
        Scratch(const Scratch&) {}
        Scratch& operator=(const Scratch&) { return *this; }
    };
    Scratch scratch_;
    ZK_FIELDS(objRoomLight, level, width, height, light_delta, ambient_color);
};

}  // namespace zk
