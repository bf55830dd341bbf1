/*
 * Runs the menu buttons from input to drawing. Each step a button returns to its anchor, then
 * handles the pointer, the focused keys and the back keys, and last sets its tint. All three
 * routes end in button_action(), which an image button answers by sending ButtonPressed to its
 * parent. An action may destroy the button, so code that runs after one uses saved locals or
 * checks that the button is still there. Pointer and keys share one focus flag, navigate_hovered,
 * and the neighbour ids decide where the arrow keys take it.
 */
#include "frontend/widgets/button.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/localisation/fonts.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/transitions/transitions.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"
#include "physics/movement.h"

namespace zk {

ZK_KIND_ROOT(objButtonParent);
ZK_KIND(objImageButton, objButtonParent);
ZK_KIND(objCommonButton, objImageButton);
ZK_KIND(objCommonButtonNative, objCommonButton);
ZK_KIND(objBackButton, objCommonButtonNative);
ZK_KIND(objGroundButton, objImageButton);

// The lock is the mere existence of an objFadeInterface instance, so there is no flag to set or
// clear.
bool button_input_locked(const World& w) {
    return w.exists(kind_of<objFadeInterface>());
}

// [SECTION] objButtonParent

void objButtonParent::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    // Starting from the current pointer place keeps a button made under a resting pointer from
    // taking the focus: update_pointer() wants to see movement first.
    const Pointer p = ui_pointer_now(g);
    previous_mx = p.x;
    previous_my = p.y;
    image_speed = 0;
    button_refresh_tint();
}

double objButtonParent::width() const {
    // The box's right edge is the last pixel inside it, hence the + 1: left 8 and right 123 make
    // 116. height() counts the same way.
    const Box b = box();
    return b.empty() ? 0 : b.right + 1 - b.left;
}

double objButtonParent::height() const {
    const Box b = box();
    return b.empty() ? 0 : b.bottom + 1 - b.top;
}

// Called from the step, so that the pointer is tested against the right place, and again when
// drawing, in case the view has moved since this button's step.
void objButtonParent::follow_view() {
    if (!fixed) return;
    x = world->view.x + anchor_x;
    y = world->view.y + anchor_y;
}

// Disabled wins over pressed.
void objButtonParent::button_refresh_tint() {
    Colour c = kWhite;
    if (!enabled)
        c = kTintDisabled;
    else if (pressed)
        c = kTintPressed;
    // Packed as 0xRRGGBB, so the pressed grey of 160 becomes 0xA0A0A0. tint_of() unpacks it for
    // drawing.
    image_blend = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

void objButtonParent::button_activate() {
    // The type and the game are read before the action because the action may destroy this button.
    // Nothing after button_action() may touch a member.
    const int t = type;
    Game& g = game_of(*this);
    button_action();
    if (t == kTypeConfirm)
        audio_play_sound(g, "sndConfirm");
    else if (t == kTypeBack)
        audio_play_sound(g, "sndDiscard");
}

void objButtonParent::button_as_ground() {
    Game& g = game_of(*this);
    if (const Sprite* base = g.sprites.find("sprPanelBase")) set_sprite(base);
    const View& v = world->view;
    // The anchor repeats the 8 px margin, so follow_view() would keep the same place if the button
    // were also made fixed.
    anchor_x = -8;
    anchor_y = -8;
    x = v.x - 8;
    y = v.y - 8;
    // The scale is the wanted size over the sprite's: a view 320 px wide and a 32 px sprite give
    // 336 / 32 = 10.5. The 32 stands in when there is no sprite or its size is zero, which would
    // otherwise divide by zero.
    const double sw = sprite() && sprite()->width > 0 ? sprite()->width : 32;
    const double sh = sprite() && sprite()->height > 0 ? sprite()->height : 32;
    image_xscale = (v.width + 16) / sw;
    image_yscale = (v.height + 16) / sh;
}

void objButtonParent::on_begin_step() {
    // One back press acts once: the guard of the last frame is let go.
    discard_handled = 0;
}

void objButtonParent::on_step() {
    follow_view();
    // Starts at 2 and drops before the test in update_pointer(), so the pointer is ignored in the
    // first step (1) and counts from the second (0). Later values below zero pass the test as
    // well.
    --touch_delay;
    // Read once, so the three handlers of this step agree even if an action starts a transition in
    // between.
    const bool locked = button_input_locked(*world);
    update_pointer(locked);
    // The handler just run may have acted and destroyed this button; going on would use its
    // members after that.
    if (!alive()) return;
    update_keys(locked);
    if (!alive()) return;
    answer_back_keys(locked);
    if (!alive()) return;
    button_refresh_tint();
}

void objButtonParent::update_pointer(bool locked) {
    if (locked || touch_delay > 0 || !visible || !enabled) {
        // A press held when the button gets locked, hidden or disabled is dropped, so letting go
        // later does not activate it. The previous position is not updated here, so movement made
        // meanwhile counts as movement in the first step that gets past this test.
        pressed = 0;
        return;
    }
    Game& g = game_of(*this);
    const Globals& G = g.global;
    const Pointer now = ui_pointer_now(g);
    const Pointer before = ui_pointer_before(g);
    World& w = *world;
    // Kept outside the object, like w, because button_activate() below may destroy it.
    const InstanceId self = id;
    // The search covers the whole button family, ground buttons included, and only the button it
    // returns can take the hover or start a press.
    Instance* top = instance_position_top(w, now.x, now.y, kind_of<objButtonParent>());
    if (top == this) {
        const bool hover = !ui_is_phone(G) && !ui_is_switch(G);
        // Only movement takes the focus. Without this a resting pointer would pull it back each
        // step after the arrow keys had moved it away.
        if (hover && (now.x != previous_mx || now.y != previous_my)) {
            if (!navigate_hovered) audio_play_sound(g, "sndNavigate");
            button_navigate_set_hovered(w, id);
        }
        // Needs the change from up to down, so dragging a held pointer onto a button does not
        // press it.
        if (!ui_is_switch(G) && now.down && !before.down) pressed = 1;
    }
    // The press survives the pointer sliding off the button; what counts is where it is let go.
    // Released outside the box, it ends without an action.
    if (!ui_is_switch(G) && pressed && !now.down) {
        pressed = 0;
        if (box().contains(now.x, now.y)) button_activate();
    }
    // Looked up again by id, since the action may have removed the button. The members are written
    // only if the same object is still there.
    if (Instance* me = w.find(self); me == this) {
        previous_mx = now.x;
        previous_my = now.y;
    }
}

namespace {

// Turns kNoone into null, so callers can follow a link and test one pointer.
objButtonParent* link(World& w, int id) {
    return id == kNoone ? nullptr : w.find_as<objButtonParent>(id);
}

int neighbour(const objButtonParent& b, Key k) {
    switch (k) {
        case Key::Up:
            return b.navigate_up;
        case Key::Down:
            return b.navigate_down;
        case Key::Left:
            return b.navigate_left;
        // update_keys() passes only the four arrows, so this case is Right; any other key would be
        // taken for Right too.
        default:
            return b.navigate_right;
    }
}

}  // namespace

void objButtonParent::update_keys(bool locked) {
    if (locked || !navigate_hovered) {
        navigate_time = 0;
        navigate_pressed = 0;
        return;
    }
    // Counts the steps with the focus: 1 and 2 return below, and keys work from the third. A
    // neighbour that gets the focus starts from zero, so if it steps later in the same frame it
    // cannot take the same key press and pass the focus on again. The count also drives the hover
    // pulse.
    ++navigate_time;
    if (navigate_time < kKeyDelay) return;
    Game& g = game_of(*this);
    const InputState& in = world->input;
    navigate_pressed = ui_confirm_down(g.global, in) ? 1 : 0;
    // Acts on the press, not the release, and returns at once because the action may have
    // destroyed this button.
    if (ui_confirm_pressed(g.global, in) && enabled) {
        button_activate();
        return;
    }
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        if (!ui_key_pressed(in, k)) continue;
        // Past hidden and disabled neighbours to the first that can take it.
        std::vector<int> seen{id};
        // The walk keeps to one direction. From 5, with 6 hidden and 7 usable, it passes 6 and
        // stops at 7.
        objButtonParent* t = link(*world, neighbour(*this, k));
        while (t && (!t->visible || !t->enabled)) {
            // Links may form a loop. With 5 to 6 to 7 and back to 6, and both 6 and 7 disabled,
            // the second visit to 6 ends the walk, which would otherwise never finish.
            if (std::find(seen.begin(), seen.end(), t->id) != seen.end()) {
                t = nullptr;  // a ring of buttons that cannot take it
                break;
            }
            seen.push_back(t->id);
            t = link(*world, neighbour(*t, k));
        }
        // A ring can lead back to this button; then the focus stays and no sound plays.
        if (t && t != this) {
            navigate_hovered = 0;
            navigate_time = 0;
            navigate_pressed = 0;
            t->navigate_hovered = 1;
            audio_play_sound(g, "sndNavigate");
        }
        // The first arrow found pressed settles the step, even if it led nowhere, so two arrows
        // pressed together never move the focus twice.
        return;
    }
}

// Unlike update_keys() this needs no focus: every unlocked button listens, and back_key() decides
// which one answers.
void objButtonParent::answer_back_keys(bool locked) {
    if (locked) return;
    Game& g = game_of(*this);
    const InputState& in = world->input;
    const bool backspace = ui_key_pressed(in, Key::Backspace);
    const bool letter = answers_back_letter() && ui_key_pressed(in, ui_back_letter(g.global));
    if (backspace || letter) back_key();
}

// Only the back button with the highest id answers, so of 12 and 40 it is 40. Should 40 step first
// and destroy itself, 12 would then be the highest; discard_handled, set on every button, keeps it
// from acting on the same press.
void objButtonParent::back_key() {
    if (type != kTypeBack || discard_handled) return;
    World& w = *world;
    bool newer = false;
    w.with<objButtonParent>([&](objButtonParent& b) {
        if (b.id > id && b.type == kTypeBack) newer = true;
    });
    if (newer) return;
    // A disabled button does nothing here but still uses up the press, so an older back button
    // behind it does not react.
    if (enabled) {
        // The sound comes before the action here, as this button may be gone afterwards. From then
        // on only w is used.
        audio_play_sound(game_of(*this), "sndDiscard");
        button_action();
    }
    w.with<objButtonParent>([](objButtonParent& b) { b.discard_handled = 1; });
    // Buttons the action made this frame are not visited by the walk above
    // when they came after it started; the walk looks the list up afresh, so
    // a second walk catches any made since.
    w.with<objButtonParent>([](objButtonParent& b) { b.discard_handled = 1; });
}

void objButtonParent::on_draw(Renderer& r) {
    follow_view();
    if (sprite()) draw_self(r);
    button_draw_hover(r);
}

// [SECTION] objImageButton

void objImageButton::button_action() {
    // Found by id at each press, because the owner may have gone before its button; the press then
    // does nothing.
    Instance* owner = parent == kNoone ? nullptr : world->find(parent);
    if (!owner) return;
    ButtonPressed m{id};
    world->send(*owner, m);
}

// [SECTION] objCommonButton

void objCommonButton::on_create() {
    objImageButton::on_create();
    // Has to happen at creation: button_create() calls set_size() next, and that works the scale
    // out from this sprite's size.
    if (const Sprite* panel = game_of(*this).sprites.find(kButtonPanel)) set_sprite(panel);
}

// A 116 x 38 button on a 32 px panel gets scales of 3.625 and 1.1875. They serve to give the box
// its size; on_draw() builds the panel from width() and height(), so its corners are not
// stretched.
void objCommonButton::set_size(double w, double h) {
    const double sw = sprite() && sprite()->width > 0 ? sprite()->width : 32;
    const double sh = sprite() && sprite()->height > 0 ? sprite()->height : 32;
    image_xscale = w / sw;
    image_yscale = h / sh;
}

namespace {

Colour tint_of(const Instance& i) {
    return Colour::hex(i.image_blend);
}

}  // namespace

void objCommonButton::on_draw(Renderer& r) {
    follow_view();
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    // draw_sprite_panel() takes its tint and alpha from the renderer, so both are set before it
    // and put back at the end.
    r.set_colour(tint_of(*this));
    r.set_alpha(image_alpha);
    if (sprite()) draw_sprite_panel(r, *sprite(), panel_frame, x, y, width(), height());
    draw_content(r);
    button_draw_hover(r);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

void objCommonButton::draw_content(Renderer& r) {
    Game& g = game_of(*this);
    const Colour tint = tint_of(*this);
    double cx = std::floor(x + width() / 2);
    const double cy = y + height() / 2;
    r.set_font(&font_small(g));
    if (image) {
        // Icon and caption are centred as a pair. With a middle of 58, a 16 px icon and a 40 px
        // caption, the icon is drawn at 58 - 42 / 2 = 37 and the caption is centred on 58 + 8 + 2
        // = 68. Without a caption the icon stays at 58.
        const double caption_w = caption.empty() ? 0 : 2 + r.string_width(caption);
        r.draw_sprite_ext(*image, image_frame, std::floor(cx - caption_w / 2), cy, 1, 1, 0, tint,
                          image_alpha);
        cx += std::floor(image->width / 2.0) + 2;
    }
    if (image_sub)
        r.draw_sprite_ext(*image_sub, image_frame, x + 7, y + 7, 1, 1, 0, tint, image_alpha);
    if (!caption.empty()) {
        const HAlign h = r.halign();
        const VAlign v = r.valign();
        r.set_halign(HAlign::Centre);
        r.set_valign(VAlign::Middle);
        r.set_colour(tint);
        r.draw_text(cx, cy + 1, caption);
        r.set_halign(h);
        r.set_valign(v);
    }
}

void objCommonButton::button_draw_hover(Renderer& r) {
    if (!navigate_hovered) return;
    const Sprite* hover = game_of(*this).sprites.find(kButtonHover);
    if (!hover) return;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_blend(BlendMode::Add);
    r.set_colour(kWhite);
    // Swings between 0.4 and 1.0 around 0.7, one round in about 63 steps. navigate_time is zero
    // when the focus arrives, so the pulse starts from the middle.
    r.set_alpha(kHoverAlpha + kHoverPulse * zk::det::sin(kHoverRate * navigate_time));
    draw_sprite_panel(r, *hover, panel_frame, x, y, width(), height());
    // Goes back to Normal rather than to a saved mode, so callers should not expect another blend
    // mode to survive this call.
    r.set_blend(BlendMode::Normal);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

void objCommonButtonNative::draw_content(Renderer& r) {
    Game& g = game_of(*this);
    const Colour tint = tint_of(*this);
    double cx = std::floor(x + width() / 2);
    const double cy = y + height() / 2;
    r.set_font(&language_font(g));
    if (image) {
        // Rounded down to an even width, 41 to 40, so that half of it is a whole number of pixels.
        const double text_w = caption.empty() ? 0 : std::floor(r.string_width(caption) / 2.0) * 2;
        const double caption_w = caption.empty() ? 0 : 2 + text_w;
        r.draw_sprite_ext(*image, image_frame, std::floor(cx - caption_w / 2) - 1, cy, 1, 1, 0,
                          tint, image_alpha);
        cx += std::floor(image->width / 2.0) + 2;
    }
    if (!caption.empty()) {
        const HAlign h = r.halign();
        const VAlign v = r.valign();
        r.set_halign(HAlign::Centre);
        r.set_valign(VAlign::Middle);
        r.set_colour(tint);
        draw_text_shadowed(g, r, cx, cy + 1, caption);
        r.set_halign(h);
        r.set_valign(v);
    }
    // Leaves the small font set, as the plain button's draw_content() does, so the native font
    // does not leak into what is drawn next.
    r.set_font(&font_small(g));
}

// [SECTION] The back kind and the ground kind

void objBackButton::on_create() {
    objCommonButtonNative::on_create();
    type = kTypeBack;
}

void objGroundButton::on_create() {
    objImageButton::on_create();
    // This type matches neither sound in button_activate(). The action still runs, and sends
    // ButtonPressed if a parent has been set.
    type = kTypeGround;
    button_as_ground();
}

void objGroundButton::on_step() {
    objImageButton::on_step();
    if (!alive()) return;
    // The catcher stays over the view wherever the camera goes.
    x = world->view.x - 8;
    y = world->view.y - 8;
}

// [SECTION] Making, linking and removing buttons

template <class T>
T* button_create(Instance& caller, bool fixed, double x, double y, double w, double h,
                 const std::string& caption, const Sprite* image, int image_frame) {
    World& wd = *caller.world;
    // A fixed button at 8 with the view at 200 is created at 208, while its anchor stays 8 for
    // follow_view().
    const double rx = fixed ? wd.view.x + x : x;
    const double ry = fixed ? wd.view.y + y : y;
    T* b = wd.create<T>(rx, ry);
    if (!b) return nullptr;
    b->depth = caller.depth - 1;
    b->fixed = fixed ? 1 : 0;
    b->anchor_x = x;
    b->anchor_y = y;
    b->caption = caption;
    b->image = image;
    b->image_frame = image_frame;
    b->parent = caller.id;
    b->set_size(w, h);
    return b;
}
// The template's body is only in this source file, so each kind that other files create needs its
// own instantiation here, or linking fails.
template objCommonButton* button_create<objCommonButton>(Instance&, bool, double, double, double,
                                                         double, const std::string&, const Sprite*,
                                                         int);
template objCommonButtonNative* button_create<objCommonButtonNative>(Instance&, bool, double,
                                                                     double, double, double,
                                                                     const std::string&,
                                                                     const Sprite*, int);
template objBackButton* button_create<objBackButton>(Instance&, bool, double, double, double,
                                                     double, const std::string&, const Sprite*,
                                                     int);

objCommonButton* button_common_create(Instance& caller, bool fixed, double x, double y, double w,
                                      double h, const std::string& caption, const Sprite* image,
                                      int image_frame) {
    return button_create<objCommonButton>(caller, fixed, x, y, w, h, caption, image, image_frame);
}

objCommonButtonNative* button_native_create(Instance& caller, bool fixed, double x, double y,
                                            double w, double h, const std::string& caption,
                                            const Sprite* image, int image_frame) {
    return button_create<objCommonButtonNative>(caller, fixed, x, y, w, h, caption, image,
                                                image_frame);
}

void button_child_cleanup(World& w, const Instance& owner) {
    // Collected first and destroyed afterwards, so that no button is removed while with() is still
    // walking the instances.
    std::vector<Instance*> gone;
    w.with<objImageButton>([&](objImageButton& b) {
        if (b.parent == owner.id) gone.push_back(&b);
    });
    for (Instance* b : gone)
        w.destroy(b);
}

namespace {

// Writes only the links between members of the chain; the outer links of the first and last button
// keep their values, so chains can be joined.
template <class List>
void link_chain(World& w, const List& chain, bool vertical) {
    objButtonParent* prev = nullptr;
    for (InstanceId id : chain) {
        objButtonParent* b = link(w, id);
        if (prev && b) {
            (vertical ? prev->navigate_down : prev->navigate_right) = b->id;
            (vertical ? b->navigate_up : b->navigate_left) = prev->id;
        }
        // Also set when the id was not found, so a gap is not bridged: in 5, kNoone, 7 the buttons
        // 5 and 7 stay unlinked.
        prev = b;
    }
}

}  // namespace

void button_navigate_set_horizontal(World& w, std::initializer_list<InstanceId> chain) {
    link_chain(w, chain, false);
}
void button_navigate_set_horizontal(World& w, const std::vector<InstanceId>& chain) {
    link_chain(w, chain, false);
}
void button_navigate_set_vertical(World& w, std::initializer_list<InstanceId> chain) {
    link_chain(w, chain, true);
}
void button_navigate_set_vertical(World& w, const std::vector<InstanceId>& chain) {
    link_chain(w, chain, true);
}

void button_navigate_set_hovered(World& w, InstanceId b) {
    // Clearing everyone first keeps the focus with one button at most. The one that loses it
    // resets its own key counter in its next update_keys().
    w.with<objButtonParent>([&](objButtonParent& i) { i.navigate_hovered = 0; });
    if (objButtonParent* t = link(w, b)) t->navigate_hovered = 1;
}

InstanceId button_hovered(World& w) {
    InstanceId out = kNoone;
    w.with<objButtonParent>([&](objButtonParent& i) {
        // The walk runs to the end, but the first focused button it meets is kept.
        if (i.navigate_hovered && out == kNoone) out = i.id;
    });
    return out;
}

}  // namespace zk
