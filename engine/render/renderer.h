#pragma once
// The software renderer. Everything the game shows is drawn through one
// Renderer into RGBA surfaces: the view surface (which the platform scales to
// the window), and off-screen surfaces such as the room light's map.
//
// A draw step reads like a 2D runtime's:
//   r.set_blend(BlendMode::Add);
//   r.draw_sprite_ext(spr, frame, x, y, 1, 1, 0, kWhite, 0.5);
//   r.set_blend(BlendMode::Normal);
//
// Index:
//   [SECTION] Blending and sampling state
//   [SECTION] Targets, camera, clip and the world-transform stack
//   [SECTION] Sprites, surfaces and images
//   [SECTION] Shapes
//   [SECTION] Text
//
// Coordinates are in target pixels after the world transform and the camera;
// pixel (i, j) covers [i, i + 1) x [j, j + 1) and a shape covers the pixels
// whose centres it contains, so shapes that share an edge never blend a pixel
// twice. Angles are degrees counter-clockwise on screen. Opacities are 0..1.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/affine.h"
#include "engine/render/colour.h"
#include "engine/render/image.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/surface.h"

namespace zk {

class Font;

// ---------------------------------------------------------------------------
// [SECTION] Blending and sampling state
// ---------------------------------------------------------------------------

// s = the drawn pixel after tint (straight colour), sa = its opacity after the
// draw's alpha, d / da = what the target holds; all on 0..1 here.
enum class BlendMode {
    Normal,         // s over d: d + (s - d) sa (straight-alpha "over" on clear targets)
    Add,            // d + s sa, clamped; da grows to da + sa (1 - da)
    Subtract,       // d (1 - s sa): the room is darkened by what is drawn; da stays.
                    // Drawing an inverted light map this way multiplies the room by
                    // the map (room x (1 - inverted) = room x light).
    SubtractClamp,  // d - s sa, clamped at 0; da stays
    Replace,        // blending off: the target takes s and sa as they are
    Custom,         // factor pairs, set with set_blend_factors
};

// GL-style factors for BlendMode::Custom: out = s * F_src + d * F_dst per
// channel (colour and alpha alike unless separate alpha factors are given).
enum class BlendFactor {
    Zero,
    One,
    SrcColour,
    InvSrcColour,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColour,
    InvDestColour,
    SrcAlphaSaturate,
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// The four corners of a quad, in the runtime's order: top-left, top-right,
// bottom-right, bottom-left.
struct CornerColours {
    Colour c[4] = {kWhite, kWhite, kWhite, kWhite};
};

class Renderer {
  public:
    // The base target is where drawing goes when no surface is pushed (the
    // view surface). It must outlive the renderer or be replaced first.
    explicit Renderer(Surface* base_target = nullptr);

    void set_base_target(Surface* base_target);
    // Back to the start state: normal blending, point sampling, white at
    // opacity 1, no shader, identity transform with an empty stack, left and
    // top text. Targets, camera, clip and font are kept.
    void reset_state();

    // Global drawing colour and opacity, used by shapes, text, draw_sprite and
    // draw_surface (the _ext calls take their own tint and opacity instead).
    void set_colour(Colour c) { colour_ = c; }
    Colour colour() const { return colour_; }
    void set_alpha(double alpha);
    double alpha() const { return alpha_; }

    void set_blend(BlendMode mode);
    // Switches to BlendMode::Custom with these factors for colour and alpha.
    void set_blend_factors(BlendFactor src, BlendFactor dst);
    void set_blend_factors(BlendFactor src, BlendFactor dst, BlendFactor src_alpha,
                           BlendFactor dst_alpha);
    BlendMode blend() const { return blend_; }

    // Smooth (bilinear) sampling instead of nearest pixel, for scaled and
    // turned pictures. Unscaled pictures at whole pixels look the same either way.
    void set_bilinear(bool on) { bilinear_ = on; }
    bool bilinear() const { return bilinear_; }

    // The effect applied to everything drawn until reset_shader (the shader
    // object must stay alive while set; its parameters are read at each draw).
    void set_shader(const Shader* shader) { shader_ = shader; }
    void reset_shader() { shader_ = nullptr; }
    const Shader* shader() const { return shader_; }

    // -----------------------------------------------------------------------
    // [SECTION] Targets, camera, clip and the world-transform stack
    // -----------------------------------------------------------------------

    // Draw into a surface until the matching pop_target. The clip and camera
    // of the previous target are saved and restored; a pushed surface starts
    // with no clip and a camera at (0, 0).
    void push_target(Surface& target);
    void pop_target();
    Surface* target() const { return target_; }
    size_t target_depth() const { return targets_.size(); }

    // The view's top-left in room coordinates: everything drawn into the base
    // target is moved by (-x, -y) after the world transform. Surfaces pushed
    // as targets have their own camera, (0, 0) unless set while they are current.
    void set_camera(double x, double y);
    Point camera() const { return {camera_x_, camera_y_}; }

    // Only pixels inside the clip rectangle (target pixels) are touched.
    void set_clip(const PixelRect& rect);
    void reset_clip();
    PixelRect clip() const;

    // The world transform applies to every draw. add_* compose after the
    // current transform: a drawn point goes through the current one first.
    void transform_push();
    void transform_pop();
    void transform_set_identity() { world_ = Affine(); }
    void transform_set(const Affine& m) { world_ = m; }
    void transform_add_translation(double tx, double ty) {
        world_ = world_.then(Affine::translation(tx, ty));
    }
    void transform_add_scaling(double sx, double sy) {
        world_ = world_.then(Affine::scaling(sx, sy));
    }
    void transform_add_rotation(double degrees) { world_ = world_.then(Affine::rotation(degrees)); }
    const Affine& transform() const { return world_; }
    size_t transform_depth() const { return world_stack_.size(); }

    // Fills the whole current target (ignores clip and blending).
    void clear(Colour c, double alpha = 1.0);
    // The frame's first fill of the base target, done just before the first
    // drawing that needs it. A first drawing that replaces every pixel of the
    // base target (an opaque layer drawn over the whole view with
    // BlendMode::Replace) makes it unnecessary, and it is skipped.
    // finish_base_clear() does a fill still waiting (the end of a frame).
    void clear_base_later(Colour c);
    void finish_base_clear();

    // -----------------------------------------------------------------------
    // [SECTION] Sprites, surfaces and images
    // -----------------------------------------------------------------------
    // Frame numbers wrap: floor(frame) mod the frame count, negatives too.

    // At (x, y) by its origin, white, at the global opacity.
    void draw_sprite(const Sprite& spr, double frame, double x, double y);
    // Scaled about its origin (negative scales mirror), turned, tinted.
    void draw_sprite_ext(const Sprite& spr, double frame, double x, double y, double xscale,
                         double yscale, double angle, Colour tint, double alpha);
    // The part (left, top, width, height) of a frame with its top-left at (x, y);
    // the origin is not used.
    void draw_sprite_part(const Sprite& spr, double frame, int left, int top, int width, int height,
                          double x, double y);
    void draw_sprite_part_ext(const Sprite& spr, double frame, int left, int top, int width,
                              int height, double x, double y, double xscale, double yscale,
                              Colour tint, double alpha);
    // The whole frame stretched over [x, x + w) x [y, y + h); origin not used.
    void draw_sprite_stretched(const Sprite& spr, double frame, double x, double y, double w,
                               double h);
    void draw_sprite_stretched_ext(const Sprite& spr, double frame, double x, double y, double w,
                                   double h, Colour tint, double alpha);
    // A part, scaled and turned about its own top-left at (x, y), with a colour
    // per corner (blended bilinearly across the quad) and an opacity.
    void draw_sprite_general(const Sprite& spr, double frame, int left, int top, int width,
                             int height, double x, double y, double xscale, double yscale,
                             double angle, const CornerColours& colours, double alpha);

    // The same family for surfaces (origin at the top-left).
    void draw_surface(const Surface& s, double x, double y);
    void draw_surface_ext(const Surface& s, double x, double y, double xscale, double yscale,
                          double angle, Colour tint, double alpha);
    void draw_surface_part(const Surface& s, int left, int top, int width, int height, double x,
                           double y);
    void draw_surface_part_ext(const Surface& s, int left, int top, int width, int height, double x,
                               double y, double xscale, double yscale, Colour tint, double alpha);
    void draw_surface_stretched(const Surface& s, double x, double y, double w, double h);
    void draw_surface_stretched_ext(const Surface& s, double x, double y, double w, double h,
                                    Colour tint, double alpha);
    void draw_surface_general(const Surface& s, int left, int top, int width, int height, double x,
                              double y, double xscale, double yscale, double angle,
                              const CornerColours& colours, double alpha);

    // A picture of w x h pixels drawn as draw_surface(picture, x, y) would
    // draw it (global opacity, the current blend), its rows made only as they
    // are blended: make(row, first, n, out) writes pixels [first, first + n)
    // of picture row `row` to out (RGBA, straight alpha). For a picture that
    // is a function of something smaller (the room light's map brought to the
    // view's size), which then never exists whole. False, with nothing drawn,
    // where that draw would not be a copy of rows (turned by the world
    // transform, an effect, smooth sampling at a fraction, a tint): the caller
    // then makes the picture and draws it.
    using RowMaker = void (*)(void* context, int row, int first, int n, uint8_t* out);
    bool draw_rows(int w, int h, double x, double y, RowMaker make, void* context);

    // The primitive all of the above come down to: the part (left, top, w, h)
    // of img, placed by `place` (part pixels -> drawing coordinates; the world
    // transform and camera follow), with corner colours and an opacity.
    void draw_image(const Image& img, int left, int top, int w, int h, const Affine& place,
                    const CornerColours& colours, double alpha);

    // -----------------------------------------------------------------------
    // [SECTION] Shapes
    // -----------------------------------------------------------------------
    // In the global colour and opacity unless colours are given.

    // Covers x1..x2 and y1..y2 inclusive (whole-pixel corners); outline draws
    // the one-pixel border of that area.
    void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
    void draw_rectangle_colour(double x1, double y1, double x2, double y2,
                               const CornerColours& colours, bool outline);
    // From the centre of pixel (x1, y1) to the centre of (x2, y2), both end
    // pixels included; width across the line in px.
    void draw_line(double x1, double y1, double x2, double y2) {
        draw_line_width(x1, y1, x2, y2, 1);
    }
    void draw_line_width(double x1, double y1, double x2, double y2, double width);
    void draw_line_width_colour(double x1, double y1, double x2, double y2, double width, Colour c1,
                                Colour c2);
    // Corners are continuous coordinates; colours are blended across the
    // triangle. Outline draws three 1-px lines between the corners.
    void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                       bool outline);
    void draw_triangle_colour(double x1, double y1, double x2, double y2, double x3, double y3,
                              Colour c1, Colour c2, Colour c3, bool outline);
    // Pixels whose centres lie within r of (x, y); outline keeps the ring of
    // the outer 1 px. The _colour form blends from the centre to the rim.
    void draw_circle(double x, double y, double r, bool outline);
    void draw_circle_colour(double x, double y, double r, Colour centre, Colour edge, bool outline);
    void draw_point(double x, double y) { draw_rectangle(x, y, x, y, false); }

    // -----------------------------------------------------------------------
    // [SECTION] Text
    // -----------------------------------------------------------------------
    // UTF-8 text; "\n" breaks lines, each line aligned by its own width and the
    // whole block by its height. Characters the font lacks are skipped (and
    // counted by the font). Line separation -1 means the font's line height.

    void set_font(const Font* font) { font_ = font; }
    const Font* font() const { return font_; }
    void set_halign(HAlign h) { halign_ = h; }
    void set_valign(VAlign v) { valign_ = v; }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }

    void draw_text(double x, double y, std::string_view text, double line_sep = -1);
    // Each line shades from c[0] (top-left) .. c[3] (bottom-left) across its box.
    void draw_text_colour(double x, double y, std::string_view text, const CornerColours& c,
                          double alpha, double line_sep = -1);
    // Scaled and turned about (x, y).
    void draw_text_transformed(double x, double y, std::string_view text, double xscale,
                               double yscale, double angle, double line_sep = -1);
    void draw_text_general(double x, double y, std::string_view text, double xscale, double yscale,
                           double angle, const CornerColours& c, double alpha,
                           double line_sep = -1);

    // Width of the widest line and height of the block, in px of the current
    // font (0 without a font).
    int string_width(std::string_view text) const;
    int string_height(std::string_view text, double line_sep = -1) const;
    // The pixels draw_text(x, y, text) may touch with the current alignment,
    // without transforms: every opaque glyph pixel lies inside it and the
    // glyphs reach each of its edges.
    PixelRect text_bounds(double x, double y, std::string_view text, double line_sep = -1) const;

  private:
    enum class QuadKind { Texture, Solid, Disc, Ring };
    struct Quad {
        QuadKind kind = QuadKind::Texture;
        const Image* img = nullptr;
        const FrameRuns* runs = nullptr;  // img's runs, for the whole-frame blit
        int left = 0, top = 0;            // part of img
        double w = 0, h = 0;              // part size in source units (px for textures)
        bool radial = false;  // discs: colour from c[0] at the centre to c[1] at the rim
    };
    // Per-corner colours with opacity on 0..255.
    struct Corners {
        Rgba c[4];
        bool uniform = true;
    };

    Corners make_corners(const CornerColours& cc, double alpha) const;
    Corners make_corners(Colour c, double alpha) const;
    void draw_quad(const Quad& q, const Affine& place, const Corners& colours);
    void quad_blit(const Quad& q, int dx, int dy, const Corners& colours);
    // A prepared frame at target offset (tx, ty), unturned, unscaled, untinted,
    // in normal or additive blending; the same bytes as draw_quad. False (and
    // nothing drawn) when the offset needs the general path.
    // Both are internal to the library, so that the calls to them are direct.
    [[gnu::visibility("hidden")]] bool blit_prepared(const FrameRuns& runs, const Image& img,
                                                     double tx, double ty);
    [[gnu::visibility("hidden")]] void blit_runs(const FrameRuns& runs, const Image& img, int dx,
                                                 int dy);
    void quad_general(const Quad& q, const Affine& m, const Corners& colours);
    void fill_triangle(Point p0, Point p1, Point p2, Rgba c0, Rgba c1, Rgba c2);
    void blend_span(uint8_t* dst, const uint8_t* src, int n) const;
    void draw_text_impl(double x, double y, std::string_view text, double xscale, double yscale,
                        double angle, bool transformed, const CornerColours& c, double alpha,
                        double line_sep);
    Affine to_target() const;

    const Image* frame_image(const Sprite& spr, double frame) const;

    struct TargetState {
        Surface* target;
        PixelRect clip;
        bool has_clip;
        double camera_x, camera_y;
    };

    Surface* base_ = nullptr;
    Surface* target_ = nullptr;
    std::vector<TargetState> targets_;
    PixelRect clip_{};
    bool has_clip_ = false;
    double camera_x_ = 0, camera_y_ = 0;

    Affine world_;
    std::vector<Affine> world_stack_;

    Colour colour_ = kWhite;
    double alpha_ = 1.0;
    BlendMode blend_ = BlendMode::Normal;
    BlendFactor factors_[4] = {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha,
                               BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha};
    bool bilinear_ = false;
    // The surface being drawn is known to be opaque (draw_surface_ext), so a
    // plain copy of it keeps an opaque target opaque.
    bool source_opaque_ = false;
    // The target's pixels for a draw in the current blend mode; a mode that
    // can leave a pixel less than opaque makes the target forget that it is
    // (every mode but replace and custom factors keeps alpha 255 at 255).
    Image& target_pixels(bool opaque_copy = false);
    const Shader* shader_ = nullptr;

    const Font* font_ = nullptr;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;

    // Scratch for one row of shaded source pixels (RGBA) and the per-row and
    // per-column tables of the wave and magic effects.
    std::vector<uint8_t> span_;
    // An unturned smooth draw's source columns mixed vertically for the row
    // (three channels and whether both texels are opaque).
    std::vector<uint32_t> column_mix_;
    bool base_clear_pending_ = false;
    Rgba base_clear_{};
    std::vector<float> table_a_, table_b_, table_c_, table_d_;
};

}  // namespace zk
