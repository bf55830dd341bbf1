// The renderer's state and its drawing calls for pictures and shapes: blend
// mode, colour and opacity, the target and transform stacks, then sprites,
// surfaces, rectangles, lines, triangles and circles, each turned into a quad
// or a triangle for the rasterisers (raster.cpp). Text is in renderer_text.cpp.
//
// Index:
//   [SECTION] State, targets and transforms
//   [SECTION] Sprite and surface entry points
//   [SECTION] Shape entry points
#include "engine/render/renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/render/renderer_internal.h"
#include "engine/render/report.h"

namespace zk {

using detail::all;
using detail::sprite_place;

namespace {

// An opacity on 0..1 as a byte, 0 for NaN.
inline uint8_t alpha_byte(double alpha) {
    if (!(alpha > 0)) return 0;  // also catches NaN
    if (alpha >= 1) return 255;
    // The tests above leave only values strictly between 0 and 1, so the product stays below 255
    // and the cast cannot wrap. Halves round up: 0.5 gives 127.5, then 128.
    return uint8_t(std::lround(alpha * 255.0));
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] State, targets and transforms
// ---------------------------------------------------------------------------

Renderer::Renderer(Surface* base_target) : base_(base_target), target_(base_target) {}

void Renderer::set_base_target(Surface* base_target) {
    // A delayed clear belongs to the old base, so it is carried out before base_ changes;
    // afterwards it would fill the new surface instead.
    finish_base_clear();
    base_ = base_target;
    // With targets pushed, the bottom stack entry holds the base that the last pop_target returns
    // to. That entry is replaced, and drawing goes on into the pushed target.
    if (targets_.empty())
        target_ = base_target;
    else
        targets_.front().target = base_target;
}

// Leaves the target stack, clip, camera and custom blend factors as they are. Saved transforms are
// dropped, so a transform_pop for a push made before this call finds an empty stack.
void Renderer::reset_state() {
    colour_ = kWhite;
    alpha_ = 1.0;
    blend_ = BlendMode::Normal;
    bilinear_ = false;
    shader_ = nullptr;
    world_ = Affine();
    world_stack_.clear();
    halign_ = HAlign::Left;
    valign_ = VAlign::Top;
}

void Renderer::set_alpha(double alpha) {
    // Infinity counts as 0 here, not as fully opaque, because the finite test comes before the
    // clamp.
    alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
}

void Renderer::set_blend(BlendMode mode) {
    // BlendMode::Custom here reuses the factors set last (at first: ordinary
    // src-alpha blending).
    blend_ = mode;
}

void Renderer::set_blend_factors(BlendFactor src, BlendFactor dst) {
    set_blend_factors(src, dst, src, dst);
}

void Renderer::set_blend_factors(BlendFactor src, BlendFactor dst, BlendFactor src_alpha,
                                 BlendFactor dst_alpha) {
    // Slots 0 and 1 hold the source and destination factors for colour, 2 and 3 those for alpha.
    // They outlast a change to another blend mode, which is why set_blend can return to them.
    factors_[0] = src, factors_[1] = dst, factors_[2] = src_alpha, factors_[3] = dst_alpha;
    blend_ = BlendMode::Custom;
}

// The new target starts without a clip and with the camera at 0, 0. The world transform is neither
// saved nor reset, so it goes on applying. Only the surface's address is kept, so the surface must
// live until it is popped.
void Renderer::push_target(Surface& target) {
    targets_.push_back({target_, clip_, has_clip_, camera_x_, camera_y_});
    target_ = &target;
    has_clip_ = false;
    camera_x_ = camera_y_ = 0;
}

void Renderer::pop_target() {
    assert(!targets_.empty() && "pop_target without push_target");
    // Where asserts are compiled out, this test keeps back() from being called on an empty vector;
    // the current target then stays in use.
    if (targets_.empty()) {
        render_report("pop_target without a pushed target");
        return;
    }
    // A reference into the stack, so the fields must be copied out before pop_back destroys the
    // entry.
    const TargetState& s = targets_.back();
    target_ = s.target, clip_ = s.clip, has_clip_ = s.has_clip;
    camera_x_ = s.camera_x, camera_y_ = s.camera_y;
    targets_.pop_back();
}

void Renderer::set_camera(double x, double y) {
    camera_x_ = std::isfinite(x) ? x : 0;
    camera_y_ = std::isfinite(y) ? y : 0;
}

void Renderer::set_clip(const PixelRect& rect) {
    // Kept as given and cut to the target only when clip() reads it. Neither the camera nor the
    // world transform moves it.
    clip_ = rect;
    has_clip_ = true;
}

void Renderer::reset_clip() {
    has_clip_ = false;
}

PixelRect Renderer::clip() const {
    // No target means an empty rectangle.
    if (!target_) return {};
    return has_clip_ ? intersect(clip_, target_->bounds()) : target_->bounds();
}

void Renderer::transform_push() {
    // The current transform stays in effect after the push; the saved copy only matters to the
    // matching pop.
    world_stack_.push_back(world_);
}

void Renderer::transform_pop() {
    assert(!world_stack_.empty() && "transform_pop without transform_push");
    if (world_stack_.empty()) {
        render_report("transform_pop on an empty stack");
        return;
    }
    world_ = world_stack_.back();
    world_stack_.pop_back();
}

Affine Renderer::to_target() const {
    Affine m = world_;
    // The camera is taken off after the world transform, so its shift is in target pixels whatever
    // the world scale: a tx of 100 with the camera at 30 gives 70.
    m.tx -= camera_x_;
    m.ty -= camera_y_;
    return m;
}

void Renderer::clear(Colour c, double alpha) {
    // The flag has to go, or a later finish_base_clear would wipe what is drawn from here on.
    if (target_ == base_) base_clear_pending_ = false;  // filled over anyway
    if (target_) target_->clear(c, alpha);
}

void Renderer::clear_base_later(Colour c) {
    // Only the colour is noted, with full opacity; no pixel is written yet. A second call before
    // the fill replaces the first colour.
    base_clear_ = {c.r, c.g, c.b, 255};
    base_clear_pending_ = base_ != nullptr;
}

void Renderer::finish_base_clear() {
    if (!base_clear_pending_) return;
    // Dropped before filling, so each noted clear is carried out at most once and further calls
    // return at the test above.
    base_clear_pending_ = false;
    if (base_) base_->clear_rgba(base_clear_);
}

Renderer::Corners Renderer::make_corners(const CornerColours& cc, double alpha) const {
    Corners k;
    uint8_t a = alpha_byte(alpha);
    for (int i = 0; i < 4; ++i)
        k.c[i] = {cc.c[i].r, cc.c[i].g, cc.c[i].b, a};
    // The four alphas are the same byte, so only a difference in colour can make this false.
    k.uniform = k.c[1] == k.c[0] && k.c[2] == k.c[0] && k.c[3] == k.c[0];
    return k;
}

// One colour for the four corners needs no comparison, so uniform keeps the value a new Corners
// starts with.
Renderer::Corners Renderer::make_corners(Colour c, double alpha) const {
    Corners k;
    uint8_t a = alpha_byte(alpha);
    for (auto& x : k.c)
        x = {c.r, c.g, c.b, a};
    return k;
}

// ---------------------------------------------------------------------------
// [SECTION] Sprite and surface entry points
// ---------------------------------------------------------------------------

namespace {
// A picture whose byte count matches its size; anything else is not drawn
// (reported once) rather than read past its end.
[[gnu::noinline]] bool report_malformed(const Image& img) {
    // Shared by all pictures: the first malformed one is named, later ones are skipped silently.
    static bool reported = false;
    if (!reported) {
        reported = true;
        render_report("a picture of " + std::to_string(img.w) + " x " + std::to_string(img.h) +
                      " px holds only " + std::to_string(img.rgba.size()) + " bytes; not drawn");
    }
    return false;
}
inline bool well_formed(const Image& img) {
    if (img.empty()) return false;
    // Four bytes a pixel. The sides are widened before multiplying, since 50000 x 50000 would
    // already overflow an int. Spare bytes at the end are accepted.
    if (img.rgba.size() >= size_t(img.w) * size_t(img.h) * 4) return true;
    return report_malformed(img);
}

// The frame drawn for a frame number (Renderer::frame_image), inline for the
// drawing calls of this file.
inline const Image* frame_of(const Sprite& spr, double frame) {
    int n = spr.frame_count();
    if (n <= 0) return nullptr;
    // The cast below drops the fraction, so frame 2.7 is picture 2. NaN fails both comparisons and
    // falls through to the wrap.
    if (frame >= 0 && frame < n) {  // the usual case, without the wrap
        const Image* img = &spr.frames[size_t(frame)];
        return well_formed(*img) ? img : nullptr;
    }
    // Wraps in both directions: with 4 frames, 9.5 becomes 9, then 1. NaN and infinities select
    // frame 0.
    double f = std::isfinite(frame) ? std::fmod(std::floor(frame), double(n)) : 0.0;
    // fmod keeps the sign of its first argument. With 4 frames, -0.5 floors to -1, stays -1, and
    // becomes 3 here.
    if (f < 0) f += n;
    int i = std::clamp(int(f), 0, n - 1);
    const Image* img = &spr.frames[size_t(i)];
    return well_formed(*img) ? img : nullptr;
}
}  // namespace

const Image* Renderer::frame_image(const Sprite& spr, double frame) const {
    return frame_of(spr, frame);
}

void Renderer::draw_image(const Image& img, int left, int top, int w, int h, const Affine& place,
                          const CornerColours& colours, double alpha) {
    if (!well_formed(img)) return;
    // A part reaching outside the picture is cut to it, staying where it was.
    int l0 = std::max(left, 0), t0 = std::max(top, 0);
    int r = std::min(left + w, img.w), b = std::min(top + h, img.h);
    // Also ends the call for a part of zero or negative size.
    if (r <= l0 || b <= t0) return;
    Quad q;
    q.kind = QuadKind::Texture;
    q.img = &img;
    q.left = l0, q.top = t0, q.w = r - l0, q.h = b - t0;
    // The shift is in picture pixels and comes before place, so it is scaled and turned with the
    // rest. For left -4 and w 10, columns 0 to 5 are drawn, moved by 4, which is 8 target pixels
    // at an xscale of 2.
    Affine p =
        (l0 != left || t0 != top) ? Affine::translation(l0 - left, t0 - top).then(place) : place;
    draw_quad(q, p, make_corners(colours, alpha));
}

void Renderer::draw_sprite(const Sprite& spr, double frame, double x, double y) {
    // The tint is white, so the current drawing colour does not affect sprites; the current
    // opacity does.
    draw_sprite_ext(spr, frame, x, y, 1, 1, 0, kWhite, alpha_);
}

void Renderer::draw_sprite_ext(const Sprite& spr, double frame, double x, double y, double xscale,
                               double yscale, double angle, Colour tint, double alpha) {
    const Image* img = frame_of(spr, frame);
    if (!img) return;
    Quad q;
    q.img = img, q.w = img->w, q.h = img->h;
    // frame_of returns a pointer into spr.frames, so the subtraction gives the wrapped frame index
    // without working it out again.
    const size_t i = size_t(img - spr.frames.data());
    // There may be fewer runs than frames, and runs that do not match the picture are passed over;
    // the quad is then drawn without them.
    if (i < spr.runs.size() && spr.runs[i].matches(*img)) q.runs = &spr.runs[i];
    // The most common draw of all (missiles, lights, tiles): straight to the
    // frame's runs, without building the quad. The offset is the one
    // draw_quad works out (1 x + 0 y + t is x + t).
    if (q.runs && xscale == 1 && yscale == 1 && angle == 0 && tint == kWhite && alpha >= 1 &&
        !shader_ && (blend_ == BlendMode::Normal || blend_ == BlendMode::Add) &&
        world_.is_translation() &&
        blit_prepared(*q.runs, *img, (x - spr.xorigin) + (world_.tx - camera_x_),
                      (y - spr.yorigin) + (world_.ty - camera_y_)))
        return;
    // Also reached when blit_prepared returns false. A plain draw needs only the origin taken off:
    // x 100 with an xorigin of 16 puts the left edge at 84.
    const Affine place = xscale == 1 && yscale == 1 && angle == 0
                             ? Affine::translation(x - spr.xorigin, y - spr.yorigin)
                             : sprite_place(spr.xorigin, spr.yorigin, x, y, xscale, yscale, angle);
    draw_quad(q, place, make_corners(tint, alpha));
}

// The point x, y is where the top left of the part lands; unlike in draw_sprite, the sprite's
// origin is not used.
void Renderer::draw_sprite_part(const Sprite& spr, double frame, int left, int top, int width,
                                int height, double x, double y) {
    draw_sprite_part_ext(spr, frame, left, top, width, height, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_sprite_part_ext(const Sprite& spr, double frame, int left, int top, int width,
                                    int height, double x, double y, double xscale, double yscale,
                                    Colour tint, double alpha) {
    if (const Image* img = frame_image(spr, frame))
        draw_image(*img, left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, 0),
                   all(tint), alpha);
}

void Renderer::draw_sprite_stretched(const Sprite& spr, double frame, double x, double y, double w,
                                     double h) {
    draw_sprite_stretched_ext(spr, frame, x, y, w, h, kWhite, alpha_);
}

void Renderer::draw_sprite_stretched_ext(const Sprite& spr, double frame, double x, double y,
                                         double w, double h, Colour tint, double alpha) {
    const Image* img = frame_image(spr, frame);
    if (!img) return;
    // The scale is the wanted size over the picture's: 48 over 32 gives 1.5. Pictures rejected by
    // frame_image never reach this division.
    draw_image(*img, 0, 0, img->w, img->h, sprite_place(0, 0, x, y, w / img->w, h / img->h, 0),
               all(tint), alpha);
}

void Renderer::draw_sprite_general(const Sprite& spr, double frame, int left, int top, int width,
                                   int height, double x, double y, double xscale, double yscale,
                                   double angle, const CornerColours& colours, double alpha) {
    // The origin passed is 0, 0, so the part turns about its own top left corner, placed at x, y.
    if (const Image* img = frame_image(spr, frame))
        draw_image(*img, left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, angle),
                   colours, alpha);
}

void Renderer::draw_surface(const Surface& s, double x, double y) {
    draw_surface_ext(s, x, y, 1, 1, 0, kWhite, alpha_);
}

void Renderer::draw_surface_ext(const Surface& s, double x, double y, double xscale, double yscale,
                                double angle, Colour tint, double alpha) {
    if (!s.exists()) return;
    assert(&s != target_ && "drawing a surface into itself");
    // Reading and writing the same pixels would mix new ones into the source, so without asserts
    // the call draws nothing.
    if (&s == target_) return;
    // The flag describes this one source. It must be reset after the call, or the next picture
    // drawn would be taken for opaque too.
    source_opaque_ = s.known_opaque();
    draw_image(s.image(), 0, 0, s.width(), s.height(),
               sprite_place(0, 0, x, y, xscale, yscale, angle), all(tint), alpha);
    source_opaque_ = false;
}

void Renderer::draw_surface_part(const Surface& s, int left, int top, int width, int height,
                                 double x, double y) {
    draw_surface_part_ext(s, left, top, width, height, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_surface_part_ext(const Surface& s, int left, int top, int width, int height,
                                     double x, double y, double xscale, double yscale, Colour tint,
                                     double alpha) {
    if (!s.exists() || &s == target_) return;
    draw_image(s.image(), left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, 0),
               all(tint), alpha);
}

void Renderer::draw_surface_stretched(const Surface& s, double x, double y, double w, double h) {
    draw_surface_stretched_ext(s, x, y, w, h, kWhite, alpha_);
}

void Renderer::draw_surface_stretched_ext(const Surface& s, double x, double y, double w, double h,
                                          Colour tint, double alpha) {
    if (!s.exists() || &s == target_) return;
    // A surface 640 wide drawn at a w of 320 gets an xscale of 0.5.
    draw_image(s.image(), 0, 0, s.width(), s.height(),
               sprite_place(0, 0, x, y, w / s.width(), h / s.height(), 0), all(tint), alpha);
}

void Renderer::draw_surface_general(const Surface& s, int left, int top, int width, int height,
                                    double x, double y, double xscale, double yscale, double angle,
                                    const CornerColours& colours, double alpha) {
    if (!s.exists() || &s == target_) return;
    draw_image(s.image(), left, top, width, height, sprite_place(0, 0, x, y, xscale, yscale, angle),
               colours, alpha);
}
// ---------------------------------------------------------------------------
// [SECTION] Shape entry points
// ---------------------------------------------------------------------------

void Renderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    draw_rectangle_colour(x1, y1, x2, y2, all(colour_), outline);
}

void Renderer::draw_rectangle_colour(double x1, double y1, double x2, double y2,
                                     const CornerColours& cc, bool outline) {
    // Corners may come in either order. Colours are not swapped with them: 0 is top left, 1 top
    // right, 2 bottom right and 3 bottom left of the sorted rectangle.
    double x = std::min(x1, x2), y = std::min(y1, y2);
    // Both end pixels belong to the rectangle, so 10 to 14 is 5 wide.
    double w = std::fabs(x2 - x1) + 1, h = std::fabs(y2 - y1) + 1;
    Quad q;
    q.kind = QuadKind::Solid;
    // An outline at most 2 pixels wide or high has no inside, so it is filled as one quad, which
    // also keeps h - 2 below above zero.
    if (!outline || w <= 2 || h <= 2) {
        q.w = w, q.h = h;
        draw_quad(q, Affine::translation(x, y), make_corners(cc, alpha_));
        return;
    }
    // Four strips that do not overlap, so an additive outline has even corners.
    const Colour* c = cc.c;
    auto strip = [&](double sx, double sy, double sw, double sh, Colour a, Colour b, Colour bb,
                     Colour ab) {
        q.w = sw, q.h = sh;
        draw_quad(q, Affine::translation(sx, sy),
                  make_corners(CornerColours{{a, b, bb, ab}}, alpha_));
    };
    // Top and bottom take the corner pixels, and the sides start one lower and end one higher. At
    // 10 x 5 that is 10 + 10 + 3 + 3 = 26 pixels, each covered once.
    strip(x, y, w, 1, c[0], c[1], c[1], c[0]);
    strip(x, y + h - 1, w, 1, c[3], c[2], c[2], c[3]);
    strip(x, y + 1, 1, h - 2, c[0], c[0], c[3], c[3]);
    strip(x + w - 1, y + 1, 1, h - 2, c[1], c[1], c[2], c[2]);
}

void Renderer::draw_line_width(double x1, double y1, double x2, double y2, double width) {
    draw_line_width_colour(x1, y1, x2, y2, width, colour_, colour_);
}

void Renderer::draw_line_width_colour(double x1, double y1, double x2, double y2, double width,
                                      Colour c1, Colour c2) {
    if (!(width > 0)) return;
    double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    double ux = 1, uy = 0;
    // A line of no length keeps the direction 1, 0 and becomes a dot one pixel long and `width`
    // high.
    if (len > 0) ux = dx / len, uy = dy / len;
    // A rectangle along the line from half a pixel before the first centre to
    // half a pixel past the last, `width` across.
    double nx = -uy, ny = ux;
    // The added 0.5 moves from the pixel's corner to its centre. From 10, 20 to 14, 20 with width
    // 1, the start is 10, 20 and the quad is 5 x 1, covering pixels 10 to 14 of row 20.
    double ox = x1 + 0.5 - 0.5 * ux - 0.5 * width * nx;
    double oy = y1 + 0.5 - 0.5 * uy - 0.5 * width * ny;
    Quad q;
    q.kind = QuadKind::Solid;
    q.w = len + 1, q.h = width;
    // Both axes have unit length, so the quad's size is already in pixels before the world
    // transform. Corners 0 and 3 lie at the first end, 1 and 2 at the second.
    draw_quad(q, Affine{ux, uy, nx, ny, ox, oy},
              make_corners(CornerColours{{c1, c2, c2, c1}}, alpha_));
}

void Renderer::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                             bool outline) {
    draw_triangle_colour(x1, y1, x2, y2, x3, y3, colour_, colour_, colour_, outline);
}

void Renderer::draw_triangle_colour(double x1, double y1, double x2, double y2, double x3,
                                    double y3, Colour c1, Colour c2, Colour c3, bool outline) {
    if (outline) {
        draw_line_width_colour(x1, y1, x2, y2, 1, c1, c2);
        draw_line_width_colour(x2, y2, x3, y3, 1, c2, c3);
        draw_line_width_colour(x3, y3, x1, y1, 1, c3, c1);
        return;
    }
    // fill_triangle takes finished vertex colours instead of Corners, so the opacity byte is put
    // into each of the three here.
    uint8_t a = alpha_byte(alpha_);
    fill_triangle({x1, y1}, {x2, y2}, {x3, y3}, {c1.r, c1.g, c1.b, a}, {c2.r, c2.g, c2.b, a},
                  {c3.r, c3.g, c3.b, a});
}

void Renderer::draw_circle(double x, double y, double r, bool outline) {
    draw_circle_colour(x, y, r, colour_, colour_, outline);
}

void Renderer::draw_circle_colour(double x, double y, double r, Colour centre, Colour edge,
                                  bool outline) {
    if (!(r > 0)) return;
    Quad q;
    q.kind = outline ? QuadKind::Ring : QuadKind::Disc;
    // No extra pixel as in rectangles: a circle at x 50 with r 10 spans 40 to 60.
    q.w = q.h = 2 * r;
    q.radial = !(centre == edge);
    // These slots are not positions here: 0 carries the centre colour and the rest the edge
    // colour. With equal colours the corners come out uniform and radial is false.
    Corners k = make_corners(CornerColours{{centre, edge, edge, edge}}, alpha_);
    draw_quad(q, Affine::translation(x - r, y - r), k);
}

}  // namespace zk
