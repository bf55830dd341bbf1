/*
 * Rewrites one frame's input so that each job's default key and pad slot read as held while the
 * bound ones are. bindings_frame first stores the raw input, then counts the reset hold on it, and
 * lastly overwrites the frame with what bindings_apply returns; counting after the rewrite would
 * make the reset depend on the very bindings it undoes. bindings_apply reads from an unchanged
 * copy, so a rewritten value does not feed back into another job. bindings_draw works from the
 * counters bindings_frame left behind and returns early when neither bar nor notice is due.
 */
#include "core/input/key_bindings.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/input/pad_mapping.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"

namespace zk {

namespace {

// The game's key of every key code the game itself reads.
bool game_key_of(int code, Key& k) {
    // key_for_code knows the keys that pads can stand for; Escape and Shift are added here. On
    // false, k is left unwritten, so it must not be read then.
    if (key_for_code(code, k)) return true;
    if (code == kKeyCodeEscape) {
        k = Key::Escape;
        return true;
    }
    if (code == 16) {  // the left Shift is the game's Shift
        k = Key::Shift;
        return true;
    }
    return false;
}

bool bound_to_any(const std::array<int, kBindActions>& a, int c) {
    return std::find(a.begin(), a.end(), c) != a.end();
}

// Where the job's key goes in the default layout, and its pad slot.
constexpr Key kJobKey[kBindActions] = {Key::Left, Key::Right, Key::Up,    Key::Down,
                                       Key::Z,    Key::X,     Key::Enter, Key::Escape};

// Sets a pad slot as if the pad held it (buttons; stick directions by
// their axis; the triggers both ways the platforms report them).
void pad_slot_write(PadState& p, int slot, bool held) {
    auto button = [&](PadButton b) { p.buttons[size_t(b)] = held; };
    // Letting go zeroes the axis only if it points this slot's way, so clearing one direction
    // spares the opposite one. At RightY 0.8, clearing up (sign -1) gives -0.8 and changes
    // nothing; clearing down gives 0.8 and zeroes it.
    auto axis = [&](PadAxis a, float sign) {
        float& v = p.axes[size_t(a)];
        if (held)
            v = sign;
        else if (v * sign > 0)
            v = 0;
    };
    switch (slot) {
        case kSlotDpadUp:
            return button(PadButton::DpUp);
        case kSlotDpadLeft:
            return button(PadButton::DpLeft);
        case kSlotDpadRight:
            return button(PadButton::DpRight);
        case kSlotDpadDown:
            return button(PadButton::DpDown);
        case kSlotStart:
            return button(PadButton::Start);
        case kSlotSelect:
            return button(PadButton::Back);
        case kSlotFaceBottom:
            return button(PadButton::A);
        case kSlotFaceRight:
            return button(PadButton::B);
        case kSlotTriggerLeft:
            button(PadButton::LT);
            p.axes[size_t(PadAxis::TriggerLeft)] = held ? 1.f : 0.f;
            return;
        case kSlotTriggerRight:
            button(PadButton::RT);
            p.axes[size_t(PadAxis::TriggerRight)] = held ? 1.f : 0.f;
            return;
        case kSlotFaceLeft:
            return button(PadButton::X);
        case kSlotFaceTop:
            return button(PadButton::Y);
        case kSlotShoulderLeft:
            return button(PadButton::LB);
        case kSlotShoulderRight:
            return button(PadButton::RB);
        case kSlotRightStickUp:
            return axis(PadAxis::RightY, -1);
        case kSlotRightStickLeft:
            return axis(PadAxis::RightX, -1);
        case kSlotRightStickRight:
            return axis(PadAxis::RightX, 1);
        case kSlotRightStickDown:
            return axis(PadAxis::RightY, 1);
        default:
            return;  // the left stick is never rebound
    }
}

// Expects the raw input, before any binding is applied. Both buttons must be down on the same
// connected pad: Start on one and Select on another do not add up.
bool reset_held_now(const InputFrame& in) {
    if (physical_key_held(in, kKeyCodeEscape)) return true;
    for (const PadState& p : in.pads)
        if (p.connected && p.buttons[size_t(PadButton::Start)] &&
            p.buttons[size_t(PadButton::Back)])
            return true;
    return false;
}

}  // namespace

// This compares counts, not order: whoever moves a slot has to move its label in each family's row
// as well.
static_assert(kPadSlots == kPadControlCount, "pad slots and their names in one order");
static_assert(kPadBindableSlots == kSlotLeftStickUp, "every slot before the left stick binds");

bool physical_key_held(const InputFrame& in, int code) {
    // The range test comes before the array is indexed, so an unbound or unknown code simply reads
    // as not held.
    if (code < 0 || code >= kKeyCodeCount) return false;
    if (in.codes[size_t(code)]) return true;
    Key k;
    return game_key_of(code, k) && in.keys[size_t(k)];
}

InputFrame bindings_apply(const InputBindings& b, const InputFrame& physical) {
    InputFrame out = physical;
    const InputBindings d = InputBindings::defaults();
    // Reading from physical and not from out is what lets two jobs swap keys: with the Z job bound
    // to 88 and the X job to 90, holding X alone gives Key::Z down and Key::X up.
    if (b.keys != d.keys) {
        // The game's keys from scratch: each job's key, then what the game
        // reads of keys that do no job (Backspace on phones, Shift).
        for (int j = 0; j < kBindActions; ++j)
            out.keys[size_t(kJobKey[j])] = physical_key_held(physical, b.keys[size_t(j)]);
        // A key that now does a job must not keep its own meaning too: with a job bound to 16,
        // pressing Shift does that job and Key::Shift stays up. game_key_of knows both codes, so k
        // is set on each turn.
        for (int free_code : {8, 16}) {
            Key k;
            game_key_of(free_code, k);
            out.keys[size_t(k)] =
                physical_key_held(physical, free_code) && !bound_to_any(b.keys, free_code);
        }
    }
    if (b.pad != d.pad) {
        for (PadState& p : out.pads) {
            if (!p.connected) continue;
            // The writes below change p, so what was really held has to be kept apart first.
            const PadState phys = p;
            // A slot a job left or came to stops doing its own thing; then
            // every job's default slot is held while its bound one is.
            for (int j = 0; j < kBindActions; ++j) {
                pad_slot_write(p, d.pad[size_t(j)], false);
                if (b.pad[size_t(j)] != kBindNone) pad_slot_write(p, b.pad[size_t(j)], false);
            }
            // Setting waits until the clearing is done for all jobs, because one job's bound slot
            // can be another's default; in a single loop a later clear could wipe a slot just set.
            for (int j = 0; j < kBindActions; ++j) {
                const int from = b.pad[size_t(j)];
                if (from != kBindNone && pad_slot_held(phys, from))
                    pad_slot_write(p, d.pad[size_t(j)], true);
            }
        }
    }
    return out;
}

void bindings_frame(Game& g, InputFrame& in) {
    BindingsState& s = g.bindings_state;
    // The old frame is moved along before it is overwritten. Both happen ahead of the live test,
    // so the physical record stays current during a replay as well.
    s.physical_before = s.physical;
    s.physical = in;
    if (!s.live) return;
    Preferences& p = g.preferences;
    const bool custom = p.bindings != InputBindings::defaults();
    if (s.reset_notice > 0) --s.reset_notice;
    // The hold must be unbroken: a single frame without it puts the count back to 0. Letting go is
    // also what arms the next reset, so one long press cannot fire twice.
    if (!reset_held_now(in)) {
        s.reset_held = 0;
        s.reset_released = true;
    } else if (custom && s.reset_released) {
        // On the 120th frame the defaults are stored and saved, and the bindings_apply call below
        // already uses them, so that same frame passes through unchanged.
        if (++s.reset_held >= kBindingsResetFrames) {
            p.bindings = InputBindings::defaults();
            g.save_preferences();
            g.log("controls: every binding back to its default (reset held)");
            s.reset_held = 0;
            s.reset_released = false;
            s.reset_notice = kBindingsResetNoticeFrames;
        }
    }
    in = bindings_apply(p.bindings, in);
}

void bindings_draw(Game& g, Renderer& r) {
    const BindingsState& s = g.bindings_state;
    // The bar wins over the notice; once reset_held is back at 0 after a reset, the notice line
    // takes its place.
    const bool bar = s.reset_held >= kBindingsResetShowFrom;
    if (!bar && s.reset_notice <= 0) return;
    const objLanguage* t = language_table(g);
    const View& v = g.world.view;
    const std::string& text =
        t ? objLanguage::element(t->text_controls, bar ? 21 : 22) : std::string();
    // A dark band across the top of the view inside the safe margin, the
    // words, and under them the bar filling toward the reset.
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    const Font* keep_f = r.font();
    const HAlign keep_h = r.halign();
    const VAlign keep_v = r.valign();
    const double top = g.global.screen_padding_top + 4;
    const double w = std::min(200.0, v.width - 16.0);
    const double left = std::floor((v.width - w) / 2);
    const double h = bar ? 30 : 22;
    r.set_alpha(0.85);
    r.set_colour(Colour(11, 10, 20));
    r.draw_rectangle(left, top, left + w - 1, top + h - 1, false);
    r.set_alpha(1);
    r.set_colour(Colour(140, 156, 200));
    r.draw_rectangle(left, top, left + w - 1, top + h - 1, true);
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    r.set_colour(Colour(36, 53, 87));
    r.draw_text(std::floor(v.width / 2.0) + 1, top + 11 + 1, text);
    r.set_colour(Colour(240, 232, 208));
    r.draw_text(std::floor(v.width / 2.0), top + 11, text);
    if (bar) {
        const double span = w - 16;
        // The fill runs from frame 20 to 120. At reset_held 70, f is 50 / 100 = 0.5, and in a 200
        // px band the span of 184 is filled for 92 px. A fill of 0 is skipped, since its right
        // edge would lie left of its start.
        const double f = double(s.reset_held - kBindingsResetShowFrom) /
                         double(kBindingsResetFrames - kBindingsResetShowFrom);
        r.set_colour(Colour(48, 54, 90));
        r.draw_rectangle(left + 8, top + 21, left + 8 + span - 1, top + 25, false);
        r.set_colour(Colour(240, 160, 64));
        const double filled = std::floor(span * std::clamp(f, 0.0, 1.0));
        if (filled > 0)
            r.draw_rectangle(left + 8, top + 21, left + 8 + filled - 1, top + 25, false);
    }
    // The renderer's colour, alpha, font and alignments go back to what they were, so that later
    // drawing is not affected.
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
    r.set_font(keep_f);
    r.set_halign(keep_h);
    r.set_valign(keep_v);
}

}  // namespace zk
