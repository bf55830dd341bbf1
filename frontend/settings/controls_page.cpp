/*
 * Shows a keyboard cell and a pad cell for each action and lets the player rebind them. Choosing a
 * cell starts a capture that on_step carries through kWaitRelease, kWaitPress and kSettle back to
 * kIdle, reading the physical input frames instead of button messages. While it runs the page's
 * buttons are disabled and hold no focus, and on_button_pressed ignores presses. An accepted
 * control goes into the preferences' bindings and is saved; a refusal becomes a timed message
 * under the rows. Captions are rebuilt from the bindings on every step, so a change made elsewhere
 * shows up as well.
 */
#include "frontend/settings/controls_page.h"

#include <algorithm>
#include <cmath>

#include "core/display/screen_mode.h"
#include "core/input/key_bindings.h"
#include "core/input/pad_mapping.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/settings/settings.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

// [SECTION] index
//   texts and labels
//   objSettingsControls: layout, captions, waiting for a key, drawing
//   opening the page

namespace zk {

ZK_KIND_ROOT(objSettingsControls);

// [SECTION] texts and labels

namespace {

// Elements of text_controls.
enum ControlsText : int {
    // These are positions in the language table, so the two must keep the same order. kTextJobs
    // and kTextRefusals are bases: an action's index or a refusal's offset is added to them, and a
    // text inserted inside either run would shift the ones after it.
    kTextTitle = 0,
    kTextKeyboard = 1,
    kTextPad = 2,
    kTextJobs = 3,  // 3..10: left, right, up, down, confirm, cancel, pause, back
    kTextReset = 11,
    kTextPressKey = 12,
    kTextPressButton = 13,
    kTextRefusals = 14,  // 14..20: BindRefusal::ReservedKey .. NoBack
    kTextResetDone = 22,
    kTextNone = 23,
    kTextCancelHint = 24,
};

// Gives an empty string when there is no language table, so the callers can draw the result
// unchecked.
std::string text(Game& g, int i) {
    const objLanguage* t = language_table(g);
    return t ? objLanguage::element(t->text_controls, i) : std::string();
}

// The row's words: the letters' jobs change places on the Switch, where X
// confirms and Z goes back.
int job_text(const Globals& G, int action) {
    // Just the words are exchanged: on the Switch the kBindConfirm row reads 3 + kBindCancel,
    // while the cells beside it still show and change kBindConfirm.
    int a = action;
    if (ui_is_switch(G) && (a == kBindConfirm || a == kBindCancel))
        a = a == kBindConfirm ? kBindCancel : kBindConfirm;
    return kTextJobs + a;
}

void set_caption(World& w, int id, const std::string& caption) {
    if (auto* b = w.find_as<objCommonButton>(id)) b->caption = caption;
}

// A screen made at `depth`: it and its buttons (one layer above) go there.
void move_to_depth(World& w, Instance& screen, int depth) {
    // Matches buttons by parent id, so the page's buttons must exist before this runs.
    screen.depth = depth;
    for (const auto& i : w.all_instances())
        if (i->alive() && i->is<objImageButton>())
            if (static_cast<objImageButton&>(*i).parent == screen.id) i->depth = depth - 1;
}

// Restores the alignment but leaves the small font set, so a caller that goes on drawing in the
// language's font has to set it again.
void draw_centred(Game& g, Renderer& r, double x, double y, const std::string& s) {
    const HAlign h = r.halign();
    const VAlign v = r.valign();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    draw_text_shadowed(g, r, x, y, s);
    r.set_font(&font_small(g));
    r.set_halign(h);
    r.set_valign(v);
}

// True on the frame a press starts, not while it lasts. Touches are compared slot by slot, so a
// second finger counts although the first is still down.
bool pointer_pressed(const InputFrame& now, const InputFrame& before) {
    if (now.mouse_left && !before.mouse_left) return true;
    for (int t = 0; t < kMaxTouches; ++t)
        if (now.touches[size_t(t)].down && !before.touches[size_t(t)].down) return true;
    return false;
}

// Anything of the keyboard, the pads, the mouse or the touches held.
bool anything_held(const InputFrame& in) {
    for (int c = 0; c < kKeyCodeCount; ++c)
        if (physical_key_held(in, c)) return true;
    for (const PadState& p : in.pads) {
        if (!p.connected) continue;
        for (int s = 0; s < kPadSlots; ++s)
            if (pad_slot_held(p, s)) return true;
        for (bool b : p.buttons)
            if (b) return true;
    }
    if (in.mouse_left || in.mouse_right) return true;
    for (const TouchPoint& t : in.touches)
        if (t.down) return true;
    return false;
}

}  // namespace

// [SECTION] objSettingsControls

void objSettingsControls::describe(KindSetup<objSettingsControls>& k) {
    k.answer<ButtonPressed>(&objSettingsControls::on_button_pressed);
}

// The heads, one step per action and the message strip make up the height, so the window grows by
// itself when an action is added.
double objSettingsControls::window_height() const {
    return 6 + kHeaderHeight + kRowStep * int(kBindActions) + kMessageHeight;
}

double objSettingsControls::window_left() const {
    // A narrow view shrinks the window to leave 4 px on each side. on_create and on_draw work out
    // the same width again, so the three must change together.
    return std::floor((world->view.width - std::min(kWindowWidth, world->view.width - 8.0)) / 2);
}

double objSettingsControls::window_top() const {
    return std::floor(world->view.height / 2.0 - window_height() / 2 - 9);
}

// The labels follow the pad in use: the Switch first, then the device used last, whose number is
// the family plus one, then the first connected pad. With none of these the Standard names are
// shown.
PadFamily objSettingsControls::pad_family() const {
    const Game& g = game_of(*this);
    if (ui_is_switch(g.global)) return PadFamily::Nintendo;
    const int last = input_last_device(g);
    if (last >= 1) return PadFamily(last - 1);
    for (const PadState& p : world->input.current().pads)
        if (p.connected) return p.family;
    return PadFamily::Standard;
}

void objSettingsControls::on_create() {
    Instance::on_create();
    World& w = *world;
    const double left = window_left();
    const double width = std::min(kWindowWidth, w.view.width - 8.0);
    // The columns are measured from the right edge: the pad cell ends 8 px inside the window and
    // the key cell stands 4 px to its left. on_draw centres the column heads with the same
    // numbers.
    const double key_x = left + width - 8 - 2 * kCellWidth - 4;
    const double pad_x = left + width - 8 - kCellWidth;
    double y = window_top() + 6 + kHeaderHeight;
    button_keys.assign(kBindActions, kNoone);
    button_pads.assign(kBindActions, kNoone);
    for (int a = 0; a < kBindActions; ++a) {
        button_keys[size_t(a)] =
            button_common_create(*this, true, key_x, y, kCellWidth, kCellHeight, "")->id;
        button_pads[size_t(a)] =
            button_common_create(*this, true, pad_x, y, kCellWidth, kCellHeight, "")->id;
        // Moves once per action, after both cells, so that they share a row.
        y += kRowStep;
    }
    const double cx = std::floor(w.view.width / 2.0);
    const double by = window_top() + window_height() + 6;
    button_back = button_create<objBackButton>(*this, true, cx - objSettings::kBackWidth / 2, by,
                                               objSettings::kBackWidth, objSettings::kBackHeight,
                                               "", nullptr, 0)
                      ->id;
    // Reset stands to the left of Back by kSideGap, on the same line under the window.
    button_reset = button_native_create(*this, true,
                                        cx - objSettings::kBackWidth / 2 - objSettings::kSideGap -
                                            objSettings::kSideWidth,
                                        by, objSettings::kSideWidth, objSettings::kBackHeight, "")
                       ->id;
    // Two columns down to the foot: the keys to Reset, the buttons to Back.
    std::vector<InstanceId> keys(button_keys.begin(), button_keys.end());
    std::vector<InstanceId> pads(button_pads.begin(), button_pads.end());
    keys.push_back(button_reset);
    pads.push_back(button_back);
    button_navigate_set_vertical(w, keys);
    button_navigate_set_vertical(w, pads);
    // The vertical links run down each column; these join the two cells of a row, so the focus can
    // cross at any height.
    for (int a = 0; a < kBindActions; ++a)
        button_navigate_set_horizontal(w, {button_keys[size_t(a)], button_pads[size_t(a)]});
    button_navigate_set_horizontal(w, {button_reset, button_back});
    if (!ui_is_phone(game_of(*this).global)) button_navigate_set_hovered(w, button_keys[0]);
    controls_refresh_captions();
}

void objSettingsControls::on_destroy() {
    button_child_cleanup(*world, *this);
}

// A cell shows dots while it is being captured, a dash when nothing is bound, otherwise the
// control's label. kSettle still counts as waiting, so a new label appears once everything has
// been let go.
void objSettingsControls::controls_refresh_captions() {
    Game& g = game_of(*this);
    World& w = *world;
    const InputBindings& b = g.preferences.bindings;
    const PadFamily family = pad_family();
    for (int a = 0; a < kBindActions; ++a) {
        const bool waits = capture_state != kIdle && capture_action == a;
        const int key = b.keys[size_t(a)], pad = b.pad[size_t(a)];
        set_caption(w, button_keys[size_t(a)],
                    waits && !capture_pad ? "..."
                    : key == kBindNone    ? "-"
                                          : key_code_label(key));
        set_caption(w, button_pads[size_t(a)],
                    waits && capture_pad ? "..."
                    : pad == kBindNone   ? "-"
                                         : pad_control_label(pad, family));
    }
    if (auto* r = w.find_as<objCommonButton>(button_reset)) {
        r->caption = text(g, kTextReset);
    }
    if (const objLanguage* t = language_table(g)) set_caption(w, button_back, t->text_back);
}

void objSettingsControls::set_buttons_enabled(bool on) {
    World& w = *world;
    // The walk covers every button in the world, so the parent test is what keeps other screens'
    // buttons untouched. The tint is refreshed after the flag so the look follows it.
    w.with<objButtonParent>([&](objButtonParent& b) {
        if (b.is<objImageButton>() && static_cast<objImageButton&>(b).parent == id) {
            b.enabled = on ? 1 : 0;
            b.button_refresh_tint();
        }
    });
}

// Starts with a wait for release, because the press that chose the cell may still be held and
// would otherwise be taken as the new binding. The cell's id is kept so the focus can return to
// it, and any older message is cleared.
void objSettingsControls::capture_begin(int action, bool pad, int cell) {
    capture_state = kWaitRelease;
    capture_action = action;
    capture_pad = pad ? 1 : 0;
    capture_timer = kWaitFrames;
    capture_cell = cell;
    message = -1;
    // The other buttons rest, and nothing holds the focus, so the key that
    // comes next moves and presses nothing.
    set_buttons_enabled(false);
    button_navigate_set_hovered(*world, kNoone);
    controls_refresh_captions();
}

void objSettingsControls::capture_end() {
    // Everything let go before the buttons wake, so the key just bound
    // does not act under its new job in the same breath.
    capture_state = kSettle;
    controls_refresh_captions();
}

// Turns the reason into a text by its distance from ReservedKey: that one gives 14, the next 15,
// up to NoBack. A reason outside this run gives -1, which draws nothing.
void objSettingsControls::refuse(BindRefusal why) {
    const int i = int(why) - int(BindRefusal::ReservedKey);
    message = i >= 0 && i <= int(BindRefusal::NoBack) - int(BindRefusal::ReservedKey)
                  ? kTextRefusals + i
                  : -1;
    message_timer = kMessageFrames;
}

// Advances the capture by at most one state a frame. It compares the present and previous physical
// frames, so what the player really pressed counts, whatever job it has at the moment.
void objSettingsControls::capture_step() {
    Game& g = game_of(*this);
    const InputFrame& now = g.bindings_state.physical;
    const InputFrame& before = g.bindings_state.physical_before;
    if (capture_state == kSettle) {
        // Any key, button, mouse press or touch still down keeps the buttons asleep. After that
        // the focus goes back to the cell that was chosen, except on phones.
        if (anything_held(now)) return;
        capture_state = kIdle;
        capture_action = -1;
        set_buttons_enabled(true);
        if (!ui_is_phone(g.global)) button_navigate_set_hovered(*world, capture_cell);
        controls_refresh_captions();
        return;
    }
    if (capture_state == kWaitRelease) {
        // The frame that sees everything released just changes the state; a press is looked for
        // from the next frame on.
        if (!anything_held(now)) capture_state = kWaitPress;
        return;
    }
    // Waiting for the press.
    const bool escape =
        physical_key_held(now, kKeyCodeEscape) && !physical_key_held(before, kKeyCodeEscape);
    // The countdown runs in this state alone, so a long hold beforehand costs no time. Escape, a
    // click or a touch gives up with the binding unchanged, and since this is tested before the
    // search, Escape cannot be captured as a key.
    if (--capture_timer <= 0 || escape || pointer_pressed(now, before)) {
        capture_end();
        return;
    }
    const bool swapped = ui_is_switch(g.global);
    int control = -1;
    if (!capture_pad) {
        // Takes a key that went down on this frame. If two did, the lower code wins, as the loop
        // stops at the first one found.
        for (int c = 0; c < kKeyCodeCount && control < 0; ++c)
            if (key_code_known(c) && physical_key_held(now, c) && !physical_key_held(before, c))
                control = c;
    } else {
        for (int d = 0; d < kMaxPads && control < 0; ++d) {
            const PadState& p = now.pads[size_t(d)];
            const PadState& was = before.pads[size_t(d)];
            if (!p.connected) continue;
            // A pad that was not connected on the frame before has no earlier state to compare, so
            // a slot already held on it counts as newly pressed.
            for (int s = 0; s < kPadSlots && control < 0; ++s)
                if (pad_slot_held(p, s) && !(was.connected && pad_slot_held(was, s))) control = s;
        }
    }
    if (control < 0) return;
    const BindRefusal why =
        bindings_set(g.preferences.bindings, capture_pad != 0, capture_action, control, swapped);
    // The preferences are written to storage for an accepted control; a refusal leaves its reason
    // under the rows instead.
    if (why == BindRefusal::None) {
        g.save_preferences();
        message = -1;
    } else {
        refuse(why);
    }
    // A refusal ends the capture too, so the player has to choose the cell again for another try.
    capture_end();
}

void objSettingsControls::on_step() {
    Instance::on_step();
    // The message goes on the frame its timer passes from 1 to 0; a timer already at 0 is left
    // alone.
    if (message_timer > 0 && --message_timer == 0) message = -1;
    if (capture_state != kIdle) capture_step();
    // The hold that resets every binding may have run on any frame.
    controls_refresh_captions();
}

void objSettingsControls::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    // Presses during a capture are recorded in last_button but start nothing, so a second capture
    // cannot begin over the first.
    if (!alive() || capture_state != kIdle) return;
    Game& g = game_of(*this);
    World& w = *world;
    if (last_button == button_back) {
        // Copied before destroy(), for the Options page that takes this one's place.
        const int d = depth;
        destroy();
        settings_options_open(w, d, true);
        return;
    }
    if (last_button == button_reset) {
        // Replaces the keyboard and the pad bindings together and saves them at once, without
        // asking first.
        g.preferences.bindings = InputBindings::defaults();
        g.save_preferences();
        message = kTextResetDone;
        message_timer = kMessageFrames;
        controls_refresh_captions();
        return;
    }
    // Finds the action from the cell's place in its column; the column itself tells whether a key
    // or a pad button is wanted.
    for (int a = 0; a < kBindActions; ++a) {
        if (last_button == button_keys[size_t(a)]) capture_begin(a, false, last_button);
        if (last_button == button_pads[size_t(a)]) capture_begin(a, true, last_button);
    }
}

void objSettingsControls::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    const double left = window_left(), top = window_top();
    const double width = std::min(kWindowWidth, v.width - 8.0);
    const double cx = v.x + std::floor(v.width / 2.0);
    if (const Sprite* window = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *window, 0, v.x + left, v.y + top, width, window_height());
    draw_centred(g, r, cx, v.y + top - 12, text(g, kTextTitle));
    // Column heads over the cells, the jobs down the left.
    const double key_cx = v.x + left + width - 8 - 1.5 * kCellWidth - 4;
    // Half a cell in from the pad column's right edge; the key column's centre lies one cell and
    // the 4 px gap further left.
    const double pad_cx = v.x + left + width - 8 - 0.5 * kCellWidth;
    r.set_colour(Colour(196, 216, 244));
    draw_centred(g, r, std::floor(key_cx), v.y + top + 6 + kHeaderHeight / 2 - 1,
                 text(g, kTextKeyboard));
    draw_centred(g, r, std::floor(pad_cx), v.y + top + 6 + kHeaderHeight / 2 - 1,
                 text(g, kTextPad));
    r.set_colour(kWhite);
    // Set again because draw_centred left the small font behind.
    r.set_font(&language_font(g));
    const HAlign h = r.halign();
    const VAlign va = r.valign();
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Middle);
    // Middle of the first row. It starts from the same offset and moves by the same step as the
    // cells in on_create, which keeps each job level with its buttons.
    double y = v.y + top + 6 + kHeaderHeight + kCellHeight / 2;
    for (int a = 0; a < kBindActions; ++a) {
        const bool waits = capture_state != kIdle && capture_action == a;
        r.set_colour(waits ? Colour(255, 216, 112) : Colour(230, 223, 204));
        draw_text_shadowed(g, r, v.x + left + 10, y, text(g, job_text(g.global, a)));
        y += kRowStep;
    }
    r.set_colour(kWhite);
    r.set_halign(h);
    r.set_valign(va);
    r.set_font(&font_small(g));
    // The refusal (or the reset) under the rows.
    if (message >= 0) {
        // Green confirms the reset; every other message is a refusal, in the yellow of a waiting
        // row.
        r.set_colour(message == kTextResetDone ? Colour(138, 240, 122) : Colour(255, 216, 112));
        draw_centred(g, r, cx, v.y + top + window_height() - kMessageHeight / 2 - 3,
                     text(g, message));
        r.set_colour(kWhite);
    }
    draw_guide_line(g, r, 10 + objSettings::kGuideRise);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// The prompt of a waiting cell goes over the buttons, so on the display
// layer (view px).
void objSettingsControls::on_draw_display(Renderer& r) {
    // Nothing is drawn in kSettle: the choice has been made by then and the page is just waiting
    // for the release.
    if (capture_state != kWaitRelease && capture_state != kWaitPress) return;
    Game& g = game_of(*this);
    const View& v = world->view;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_alpha(1);
    const double top = window_top();
    const double cx = std::floor(v.width / 2.0);
    // 232 px wide, or less in a view under 256 px, where 12 px stay free on each side.
    const double pw = std::min(232.0, v.width - 24.0), ph = 54;
    const double px = std::floor((v.width - pw) / 2);
    const double py = std::floor(top + window_height() / 2 - ph / 2);
    r.set_colour(kWhite);
    if (const Sprite* window = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *window, 0, px, py, pw, ph);
    const std::string job = text(g, job_text(g.global, capture_action));
    // The job's name is put into the prompt, with the same exchange of words on the Switch as in
    // the rows.
    const std::string prompt =
        string_variable(text(g, capture_pad ? kTextPressButton : kTextPressKey), job);
    r.set_colour(Colour(255, 244, 192));
    draw_centred(g, r, cx, py + 15, prompt);
    r.set_colour(Colour(140, 156, 200));
    draw_centred(g, r, cx, py + 31, text(g, kTextCancelHint));
    // The time left as a shrinking bar.
    const double span = pw - 24;
    // Share of the wait still left. With a panel of 232 px the bar spans 208, so at half time 104
    // px remain. It stays full during kWaitRelease, as the timer does not run there.
    const double f = std::clamp(double(capture_timer) / kWaitFrames, 0.0, 1.0);
    r.set_colour(Colour(34, 36, 64));
    r.draw_rectangle(px + 12, py + 42, px + 12 + span - 1, py + 44, false);
    r.set_colour(Colour(240, 160, 64));
    // At zero width the right end would fall one pixel left of the start, so the bar is skipped.
    if (std::floor(span * f) > 0)
        r.draw_rectangle(px + 12, py + 42, px + 12 + std::floor(span * f) - 1, py + 44, false);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// [SECTION] opening the page

InstanceId controls_page_open(World& w, int depth) {
    // Created first, then moved: the cells and the foot buttons have to exist to be taken to the
    // new depth along with the page. Gives kNoone when the page could not be made.
    objSettingsControls* s = w.create<objSettingsControls>(0, 0);
    if (!s) return kNoone;
    move_to_depth(w, *s, depth);
    return s->id;
}

}  // namespace zk
