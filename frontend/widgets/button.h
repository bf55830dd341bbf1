#pragma once
// The button family every menu and dialog is built from.
//
//   objButtonParent        pointer press and release, the hover focus, the
//                          neighbour links, the back keys, the tint by state
//   objImageButton         its action tells the screen that made it (its
//                          `parent`): ButtonPressed, answered by the screen
//   objCommonButton        a nine-slice panel with an icon, a caption in the
//                          small font, a corner mark and the hover pulse
//   objCommonButtonNative  the same in the language's font, shadowed, no mark
//   objBackButton          a native-font button of the back kind (type 2)
//   objGroundButton        a catcher over the whole view (type 3): nothing
//                          under it can be pressed
//
// A screen makes its buttons when it is made, one depth above itself,
// links them, gives the focus to the first (not on phones, which have no
// focus), answers ButtonPressed and calls button_child_cleanup when it goes:
//
//     resume = button_common_create(*this, true, 8, 8, 116, 38, text, icons, 0)->id;
//     button_navigate_set_vertical(w, {resume, retry, exit});
//     button_navigate_set_hovered(w, resume);
//     ...
//     void on_button_pressed(ButtonPressed& m) { last_button = m.button; ... }
//
// Positions are room pixels; a `fixed` button keeps the place it was made
// at relative to the view's top-left corner (its anchor, in view pixels).
#include <initializer_list>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/instance.h"
#include "engine/render/colour.h"

namespace zk {

// A button of the screen acted. Sent by objImageButton (and its kinds) to
// the instance that made it; the screen keeps `button` as its last_button
// and reacts by comparing it with the buttons it holds.
struct ButtonPressed {
    InstanceId button = kNoone;
};

// [SECTION] objButtonParent

class objButtonParent : public Instance {
    ZK_KIND_BODY(objButtonParent)
  public:
    // What pressing does besides the action, and what answers the back keys.
    static constexpr int kTypeConfirm = 0;  // sndConfirm
    static constexpr int kTypeSilent = 1;
    static constexpr int kTypeBack = 2;    // sndDiscard; answers the back keys
    static constexpr int kTypeGround = 3;  // silent; only catches the pointer
    static constexpr Colour kTintPressed{160, 160, 160};
    static constexpr Colour kTintDisabled{64, 64, 64};
    static constexpr int kKeyDelay = 3;  // hovered frames before keys count

    int enabled = 1;
    int pressed = 0;
    int fixed = 0;
    int type = kTypeConfirm;
    double previous_mx = 0, previous_my = 0;  // room px
    int discard_handled = 0;
    int touch_delay = 2;
    int navigate_hovered = 0;
    int navigate_pressed = 0;
    int navigate_time = 0;
    int navigate_left = kNoone, navigate_right = kNoone;
    int navigate_up = kNoone, navigate_down = kNoone;
    double anchor_x = 0, anchor_y = 0;  // view px, for fixed buttons

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    // The button's action: pressed by the pointer or a confirm key (through
    // button_activate), or by a back key.
    virtual void button_action() {}
    // The action, then the type's sound.
    void button_activate();
    // The hover highlight, drawn last; nothing for the plain parent.
    virtual void button_draw_hover(Renderer& r) {}
    // The tint from the state: grey while pressed, white, dark when disabled.
    void button_refresh_tint();
    // The back letter (X, Z on the Switch) presses back buttons too; the
    // in-game pause button answers only Backspace.
    virtual bool answers_back_letter() const { return true; }

    // Turns this button into a catcher over the whole view: the plain panel
    // stretched 8 px past every side.
    void button_as_ground();
    // The button's rectangle, room px.
    double width() const;
    double height() const;
    // Puts a fixed button back at its anchor from where the view is now.
    void follow_view();

    ZK_FIELDS(objButtonParent, enabled, pressed, fixed, type, previous_mx, previous_my,
              discard_handled, touch_delay, navigate_hovered, navigate_pressed, navigate_time,
              navigate_left, navigate_right, navigate_up, navigate_down, anchor_x, anchor_y);

  private:
    void update_pointer(bool locked);
    void update_keys(bool locked);
    void answer_back_keys(bool locked);
    void back_key();
};

// [SECTION] objImageButton

class objImageButton : public objButtonParent {
    ZK_KIND_BODY(objImageButton)
  public:
    int parent = kNoone;  // the screen that made it
    void button_action() override;
    ZK_FIELDS(objImageButton, parent);
};

// [SECTION] objCommonButton

class objCommonButton : public objImageButton {
    ZK_KIND_BODY(objCommonButton)
  public:
    static constexpr double kHoverAlpha = 0.7, kHoverPulse = 0.3, kHoverRate = 0.1;

    std::string caption;
    const Sprite* image = nullptr;      // the icon, none when null
    int image_frame = 0;                // frame of the icon and of the mark
    const Sprite* image_sub = nullptr;  // the corner mark, none when null
    int panel_frame = 0;                // frame of sprUIButton (and of the hover)

    void on_create() override;
    void on_draw(Renderer& r) override;
    void button_draw_hover(Renderer& r) override;
    // Width and height in px through the panel's scale.
    void set_size(double w, double h);

    ZK_FIELDS(objCommonButton, caption, image, image_frame, image_sub, panel_frame);

  protected:
    // The content: icon, mark and caption over the panel, in the style of
    // the kind (small font here, the language's font for the native kind).
    virtual void draw_content(Renderer& r);
};

class objCommonButtonNative : public objCommonButton {
    ZK_KIND_BODY(objCommonButtonNative)
  protected:
    void draw_content(Renderer& r) override;
};

// [SECTION] The back kind and the ground kind

class objBackButton : public objCommonButtonNative {
    ZK_KIND_BODY(objBackButton)
  public:
    void on_create() override;
};

class objGroundButton : public objImageButton {
    ZK_KIND_BODY(objGroundButton)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override {}
};

// [SECTION] Making, linking and removing buttons

// A button of kind T (objCommonButton or one built on it) one depth above
// `caller`, at (x, y) (view px when fixed, else room px), w x h px, with
// the caption, icon and icon frame given; its parent is the caller.
template <class T>
T* button_create(Instance& caller, bool fixed, double x, double y, double w, double h,
                 const std::string& caption, const Sprite* image, int image_frame);
objCommonButton* button_common_create(Instance& caller, bool fixed, double x, double y, double w,
                                      double h, const std::string& caption,
                                      const Sprite* image = nullptr, int image_frame = 0);
objCommonButtonNative* button_native_create(Instance& caller, bool fixed, double x, double y,
                                            double w, double h, const std::string& caption,
                                            const Sprite* image = nullptr, int image_frame = 0);

// Removes every button (objImageButton and its kinds) whose parent is `owner`.
void button_child_cleanup(World& w, const Instance& owner);

// Links each pair in order: the earlier's right (down) is the later, the
// later's left (up) the earlier. No wrap; kNoone links nothing.
void button_navigate_set_horizontal(World& w, std::initializer_list<InstanceId> chain);
void button_navigate_set_horizontal(World& w, const std::vector<InstanceId>& chain);
void button_navigate_set_vertical(World& w, std::initializer_list<InstanceId> chain);
void button_navigate_set_vertical(World& w, const std::vector<InstanceId>& chain);

// Clears the focus of every button and gives it to `b` (kNoone: no one).
void button_navigate_set_hovered(World& w, InstanceId b);
// The button holding the focus, kNoone when none does.
InstanceId button_hovered(World& w);

// True while a screen transition runs: buttons take no input then.
bool button_input_locked(const World& w);

// Sprite names the family draws with.
inline constexpr const char* kButtonPanel = "sprUIButton";
inline constexpr const char* kButtonHover = "sprUIButtonHover";

}  // namespace zk
