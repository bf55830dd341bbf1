/*
 * Shows the save slots, starts or continues a game from one and deletes one after a long hold.
 * Slot buttons act by themselves in button_action(), the bins count their hold in on_end_step(),
 * and the screen itself answers just stage select and Back through ButtonPressed. Whichever exit
 * comes first sets the screen's leaving flag, which stops the others. Slot and bin both read the
 * profile's save arrays afresh instead of keeping a copy, so a deleted slot turns into an empty
 * one without being told.
 */
#include "frontend/story/story_mode.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/menu/screens.h"
#include "frontend/story/menu_frame.h"
#include "frontend/story/mode_choice.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"
#include "frontend/widgets/ui_math.h"

namespace zk {

ZK_KIND_ROOT(objStoryMode);
ZK_KIND(objStoryModeSaveButton, objCommonButton);
ZK_KIND(objStoryModeDeleteButton, objCommonButton);
ZK_KIND_ROOT(objStoryModeDeleteEffect);

namespace {

constexpr double kSlotInset = 8;    // px from the window's left and top to the first slot
constexpr double kStageTop = 158;   // px below the window's top
constexpr double kBackTop = 208;    // px below the window's top
constexpr double kTitleRise = 12;   // px above the window's top
constexpr double kTextLeft = 11;    // a used slot's left column, px from its left
constexpr double kTextRight = 142;  // where its right column ends
constexpr double kRowAbove = 6;     // the upper row, px above the slot's middle
constexpr double kRowBelow = 7;     // the lower row, px below it
constexpr double kNewGameX = 90;    // "Start New Game", px from the slot's left
constexpr int kPanelEmpty = 0, kPanelUsed = 1, kPanelDelete = 2;  // sprUIButton frames

Colour tint_of(const Instance& i) {
    return Colour::hex(i.image_blend);
}

std::string text_or_empty(Game& g, const std::string objLanguage::*field) {
    const objLanguage* t = language_table(g);
    return t ? t->*field : std::string();
}

bool slot_in_range(int slot) {
    return slot >= 0 && slot < Globals::kSlots;
}

// The tower floor a slot stands on, -1 when the slot is empty or names no
// tower floor (a damaged profile).
int slot_floor_index(const Globals& G, int slot) {
    if (!slot_in_range(slot)) return -1;
    const int id = G.save_stage[size_t(slot)];
    // A negative stage id is the mark of an empty slot.
    if (id < 0) return -1;
    // The list holds table indices and the slot an id, so each index is turned into its id for the
    // comparison; an id outside the tower list ends in -1 too.
    for (int f : G.floor_stage_list)
        if (f >= 0 && f < G.floor_count && G.floor_id[size_t(f)] == id) return f;
    return -1;
}

// Pads but does not cut: 7 becomes "07" and 123 stays "123", so an hour count past 99 just makes
// the text longer.
std::string two_digits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

}  // namespace

// [SECTION] What the slots show

std::string story_slot_time_text(int tenths) {
    // Tenths are dropped, not rounded: 37259 gives 3725 s, shown as 01:02:05. A negative time
    // counts as zero.
    const int s = std::max(0, tenths) / 10;
    return two_digits(s / 3600) + ":" + two_digits((s / 60) % 60) + ":" + two_digits(s % 60);
}

// The plural starts at two, so a slot without deaths reads "0 Death".
std::string story_slot_death_text(int deaths) {
    return std::to_string(deaths) + (deaths >= 2 ? " Deaths" : " Death");
}

void story_slot_start(Game& g, int slot) {
    Globals& G = g.global;
    if (!slot_in_range(slot)) return;
    // Stage select sets these two to -1 and 1 for a run without a slot; here they tie the run to
    // this one.
    G.save_current = slot;
    G.last_menu_state = 0;
    if (slot_floor_index(G, slot) < 0) {
        // A slot that names no tower floor (a damaged profile) starts over
        // at 1F rather than leaving the menu for nowhere.
        g.log("story mode: slot " + std::to_string(slot) + " names no tower floor (" +
              std::to_string(G.save_stage[size_t(slot)]) + "); it starts at 1F");
        if (!G.floor_stage_list.empty() && G.floor_stage_list.front() >= 0)
            G.save_stage[size_t(slot)] = G.floor_id[size_t(G.floor_stage_list.front())];
        g.save_profile();
    }
    // The stage is read from the slot again because the repair above may have changed it, and the
    // floor is set before is_cutscene_appear(), which gets nothing but the globals.
    game_set_floor(G, G.save_stage[size_t(slot)]);
    if (is_cutscene_appear(G))
        cutscene_start(g);
    else
        game_start(g);
}

// [SECTION] The screen

void objStoryMode::describe(KindSetup<objStoryMode>& k) {
    k.answer<ButtonPressed>(&objStoryMode::on_button_pressed);
}

double objStoryMode::window_left() const {
    return menu_centre_x(*world) - kWindowWidth / 2;
}

double objStoryMode::window_top() const {
    return menu_centre_y(*world) - 110;
}

void objStoryMode::on_create() {
    Instance::on_create();
    World& w = *world;
    Game& g = game_of(*this);
    const View& v = w.view;
    const double left = window_left(), top = window_top();
    // Filled with kNoone first, so entry i belongs to slot i even when a button could not be made.
    button_slot.assign(Globals::kSlots, kNoone);
    button_delete.assign(Globals::kSlots, kNoone);
    // The slots stand in the room (the menu room's view is at its origin);
    // the delete buttons lie over their right ends, a layer higher.
    for (int i = 0; i < Globals::kSlots; ++i) {
        // These buttons are not fixed, so story_button_create() takes room pixels and the view's
        // corner is added here; the fixed ones below are given plain view pixels.
        const double sy = v.y + top + kSlotInset + kSlotStep * i;
        if (auto* s = story_button_create<objStoryModeSaveButton>(
                *this, false, v.x + left + kSlotInset, sy, kSlotWidth, kSlotHeight)) {
            s->index = i;
            button_slot[size_t(i)] = s->id;
        }
        if (auto* d = story_button_create<objStoryModeDeleteButton>(
                *this, false, v.x + left + kSlotInset + kSlotWidth - kDeleteWidth, sy, kDeleteWidth,
                kSlotHeight)) {
            d->index = i;
            d->depth = depth - 2;
            // Needs index to be set already, since slot_used() looks the slot up by it.
            d->on_end_step();  // shown only over a used slot
            button_delete[size_t(i)] = d->id;
        }
    }
    const Sprite* icons = g.sprites.find("sprUIIngameIcons");
    // A sheet too short for that frame gives a button without a picture instead of a frame number
    // past its end.
    if (icons && icons->frame_count() <= kSelectStageIcon) icons = nullptr;
    button_select_stage =
        button_native_create(*this, true, left + kSlotInset, top + kStageTop, kStageWidth,
                             kStageHeight, text_or_empty(g, &objLanguage::text_story_select_stage),
                             icons, kSelectStageIcon)
            ->id;
    button_back = button_create<objBackButton>(
                      *this, true, menu_centre_x(w) - kBackWidth / 2, top + kBackTop, kBackWidth,
                      kBackHeight, text_or_empty(g, &objLanguage::text_back), nullptr, 0)
                      ->id;
    if (!ui_is_phone(g.global)) {
        const std::vector<int>& s = button_slot;
        const std::vector<int>& d = button_delete;
        // Naming entries 0 to 2 outright needs at least three slots.
        button_navigate_set_vertical(w, {s[0], s[1], s[2], button_select_stage, button_back});
        for (int i = 0; i < Globals::kSlots; ++i)
            button_navigate_set_horizontal(w, {s[size_t(i)], d[size_t(i)]});
        // Sets one-way links, kNoone leaving a side alone. Up and down from a bin lead to the
        // neighbouring slots rather than to the next bin, which is hidden over an empty slot; the
        // slots' own links stay as the chain above made them.
        auto link = [&](int id, int up, int down) {
            if (auto* b = w.find_as<objButtonParent>(id)) {
                if (up != kNoone) b->navigate_up = up;
                if (down != kNoone) b->navigate_down = down;
            }
        };
        link(d[0], kNoone, s[1]);
        link(d[1], s[0], s[2]);
        link(d[2], s[1], button_select_stage);
        button_navigate_set_hovered(w, s[0]);
    }
}

// Repeats the layering of on_create() for the real depth, which the screen gets only after its
// buttons exist: at depth 10 the bins go to 8 and its other buttons to 9.
void objStoryMode::set_depth(int d) {
    depth = d;
    world->with<objImageButton>([&](objImageButton& b) {
        if (b.parent != id) return;
        b.depth = b.is<objStoryModeDeleteButton>() ? d - 2 : d - 1;
    });
}

void objStoryMode::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objStoryMode::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (leaving) return;
    World& w = *world;
    // Copied while the screen still stands; after destroy() the next screen is opened from locals
    // alone.
    const int d = depth;
    if (last_button == button_back) {
        leaving = 1;
        destroy();
        open_main_menu(w, d, MainMenuFocus::StoryMode);
    } else if (last_button == button_select_stage) {
        leaving = 1;
        destroy();
        open_stage_select(w, d);
    }
    // The delete buttons tell the screen too: only holding them deletes.
}

void objStoryMode::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const double top = window_top();
    draw_menu_window(g, r, window_left(), top, kWindowWidth, kWindowHeight);
    draw_menu_title(g, r, menu_centre_x(*world), top - kTitleRise,
                    text_or_empty(g, &objLanguage::text_story_mode));
    draw_menu_guide(g, r);
}

InstanceId open_story_mode(World& w, int depth, StoryModeFocus focus) {
    auto* s = w.create<objStoryMode>(0, 0);
    if (!s) return kNoone;
    s->set_depth(depth);
    // on_create() has already put the focus on the first slot, so only this choice needs a move.
    if (focus == StoryModeFocus::SelectStage && !ui_is_phone(game_of(*s).global))
        button_navigate_set_hovered(w, s->button_select_stage);
    return s->id;
}

// [SECTION] The slot

bool objStoryModeSaveButton::used() const {
    const Globals& G = game_of(*this).global;
    // An id that names no tower floor still counts as used: the slot shows "?" and a press goes
    // through the repair in story_slot_start().
    return slot_in_range(index) && G.save_stage[size_t(index)] >= 0;
}

void objStoryModeSaveButton::button_action() {
    Game& g = game_of(*this);
    World& w = *world;
    auto* screen = parent == kNoone ? nullptr : w.find_as<objStoryMode>(parent);
    if (screen && screen->leaving) return;
    if (!used()) {
        // An empty slot: the screen gives way to the mode choice for it.
        if (!screen) return;
        // Depth and slot are copied first because destroying the screen also cleans up its child
        // buttons, and this button is one of them.
        const int d = screen->depth;
        const int slot = index;
        screen->leaving = 1;
        screen->destroy();
        open_mode_choice(w, d, slot);
        return;
    }
    if (screen) screen->leaving = 1;
    story_slot_start(g, index);
}

void objStoryModeSaveButton::on_draw(Renderer& r) {
    follow_view();
    Game& g = game_of(*this);
    const Globals& G = g.global;
    const Sprite* panel = sprite();
    const Colour c = tint_of(*this);
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    const HAlign keep_h = r.halign();
    const VAlign keep_v = r.valign();
    r.set_colour(c);
    r.set_alpha(image_alpha);
    const double middle = y + height() / 2;
    if (used()) {
        // Stops short by delete_width px, leaving the right end to the bin, which draws a panel of
        // its own there.
        if (panel) draw_sprite_panel(r, *panel, kPanelUsed, x, y, width() - delete_width, height());
        const size_t s = size_t(index);
        const int f = slot_floor_index(G, index);
        r.set_font(&font_small(g));
        r.set_valign(VAlign::Middle);
        r.set_halign(HAlign::Left);
        const bool perfect = G.save_mode[s] == 1;
        r.set_colour(multiply_colour(c, perfect ? kPerfectColour : kNormalColour));
        r.draw_text(x + kTextLeft, middle - kRowAbove, perfect ? "Perfect" : "Normal");
        r.set_colour(c);
        r.draw_text(x + kTextLeft, middle + kRowBelow,
                    f >= 0 ? G.floor_caption[size_t(f)] : std::string("?"));
        r.set_halign(HAlign::Right);
        r.draw_text(x + kTextRight, middle - kRowAbove,
                    story_slot_time_text(G.save_status_time[s]));
        r.draw_text(x + kTextRight, middle + kRowBelow,
                    story_slot_death_text(G.save_status_dead[s]));
    } else {
        if (panel) draw_sprite_panel(r, *panel, kPanelEmpty, x, y, width(), height());
        r.set_font(&language_font(g));
        r.set_halign(HAlign::Centre);
        r.set_valign(VAlign::Middle);
        draw_text_shadowed(g, r, x + kNewGameX, middle,
                           text_or_empty(g, &objLanguage::text_story_new_game));
    }
    r.set_font(&font_small(g));
    button_draw_hover(r);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
    r.set_halign(keep_h);
    r.set_valign(keep_v);
}

// Lights the same rectangle the slot's panel fills, so on a used slot the glow ends where the bin
// begins. It changes the blend mode and puts back Normal, not whatever was set before, so it must
// not be called in the middle of other blended drawing.
void objStoryModeSaveButton::button_draw_hover(Renderer& r) {
    if (!navigate_hovered) return;
    const Sprite* hover = game_of(*this).sprites.find(kButtonHover);
    if (!hover) return;
    const bool u = used();
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_blend(BlendMode::Add);
    r.set_colour(kWhite);
    // The glow swings around kHoverAlpha by kHoverPulse either way as navigate_time runs.
    r.set_alpha(kHoverAlpha + kHoverPulse * zk::det::sin(kHoverRate * navigate_time));
    draw_sprite_panel(r, *hover, u ? kPanelUsed : kPanelEmpty, x, y,
                      u ? width() - delete_width : width(), height());
    r.set_blend(BlendMode::Normal);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// [SECTION] The delete button

void objStoryModeDeleteButton::on_create() {
    objCommonButton::on_create();
    type = kTypeSilent;
    panel_frame = kPanelDelete;
}

bool objStoryModeDeleteButton::slot_used() const {
    const Globals& G = game_of(*this).global;
    return slot_in_range(index) && G.save_stage[size_t(index)] >= 0;
}

// Shows or hides the bin and its press area together, and does nothing unless the state changes.
// The box used when hidden ends at -1, left of its start at 0, so no point falls inside it.
void objStoryModeDeleteButton::show(bool on) {
    if (visible == on) return;
    visible = on;
    // Hidden, the bin leaves the slot under it whole: a press on an empty
    // slot's right end starts a new game like the rest of it.
    // (The box is the panel's, 32 x 32 scaled to the button.)
    if (on)
        set_mask_box(0, 0, 31, 31);
    else
        set_mask_box(0, 0, -1, -1);
}

void objStoryModeDeleteButton::on_end_step() {
    objCommonButton::on_end_step();
    show(slot_used());
    // The pointer and the focus can each hold the bin; the pointer counts only while the bin is
    // shown.
    const bool held = (visible && pressed) || navigate_pressed;
    if (held && !delete_is_holded) {
        // Every hold starts from nothing.
        delete_delta = 0;
        delete_sound_delay = 0;
    }
    delete_is_holded = held ? 1 : 0;
    if (!held) {
        // Only the alpha shrinks on release. delete_delta keeps its value until the next hold, so
        // on_draw() lets the wipe die away from where the hold stopped.
        delete_alpha *= kFade;
        return;
    }
    // The gain is counted in steps, not in seconds: 75 held steps out of 150 make 0.5. The min
    // stops it at 1.
    delete_delta = std::min(1.0, delete_delta + 1.0 / kHoldFrames);
    delete_alpha = 1;
    // A new hold sets the delay to 0, so the first tick sounds on its first step and the next ones
    // follow every kTickFrames steps.
    if (--delete_sound_delay <= 0) {
        Game& g = game_of(*this);
        const VoiceId v = audio_play_sound(g, "sndDeleting");
        // The pitch climbs with the hold, from about 1 at the start to 1 + kPitchRise at the end.
        g.audio.set_pitch(v, float(1 + kPitchRise * delete_delta));
        delete_sound_delay = kTickFrames;
    }
    // 150 steps of 1/150 may fall a hair short of 1 in floating point.
    if (delete_delta >= 1 - 1e-9) {
        delete_delta = 1;
        finish_hold();
    }
}

void objStoryModeDeleteButton::finish_hold() {
    World& w = *world;
    Game& g = game_of(*this);
    // Asked again because a hold by navigate_pressed is counted without looking at visible; on an
    // empty slot, or when this runs again after the deletion, nothing is deleted and no flash
    // appears.
    if (slot_used()) {
        // Steps back from the bin to the slot's left edge. In this class delete_width is the width
        // of the whole wipe, whereas in the slot button it is the part cut off for the bin. It has
        // to match kSlotWidth, because the screen placed the bin kSlotWidth - kDeleteWidth px from
        // that edge.
        const double slot_x = x - (delete_width - objStoryMode::kDeleteWidth);
        if (auto* e = w.create<objStoryModeDeleteEffect>(slot_x, y)) e->depth = depth - 1;
        g.delete_save_slot(index);
    }
    show(false);
    // The bin has just been hidden, so the focus moves to the slot on its left, linked in the
    // screen's on_create(); otherwise it would rest on a button nobody can see.
    if (navigate_hovered) button_navigate_set_hovered(w, navigate_left);
}

void objStoryModeDeleteButton::on_draw(Renderer& r) {
    follow_view();
    Game& g = game_of(*this);
    const Colour c = tint_of(*this);
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    const double w = objStoryMode::kDeleteWidth, h = objStoryMode::kSlotHeight;
    r.set_colour(c);
    r.set_alpha(image_alpha);
    if (sprite()) draw_sprite_panel(r, *sprite(), panel_frame, x, y, w, h);
    if (const Sprite* bin = g.sprites.find("sprUIDeleteIcon"))
        r.draw_sprite_ext(*bin, 0, x + 12.5, y + 23, 1, 1, 0, c, image_alpha);
    if (delete_alpha > 0) {
        if (const Sprite* wipe = g.sprites.find("sprDeleteEffect")) {
            // The slot whitens as the hold goes on, and a bar fills it from
            // the left.
            const double slot_x = x - (delete_width - w);
            // Progress and fade are multiplied: half a hold whitens the slot at 0.5, and on
            // release that falls along with delete_alpha.
            r.draw_sprite_ext(*wipe, 0, slot_x, y, 1, 1, 0, kWhite, delete_delta * delete_alpha);
            // The bar's width follows the same product, half of delete_width at half a hold, and
            // is capped at the sprite's width so the part drawn stays inside the picture.
            const int part =
                std::min(wipe->width, int(std::lround(delete_width * delete_delta * delete_alpha)));
            if (part > 0)
                r.draw_sprite_part_ext(*wipe, 0, 0, 0, part, wipe->height, slot_x, y, 1, 1, kWhite,
                                       delete_alpha);
        }
    }
    r.set_colour(c);
    button_draw_hover(r);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// [SECTION] The delete flash

void objStoryModeDeleteEffect::on_create() {
    Instance::on_create();
    audio_play_sound(game_of(*this), "sndDelete");
}

void objStoryModeDeleteEffect::on_step() {
    // d is the time left, falling by kFall each step; the flash removes itself once it is used up.
    // on_draw() clamps it at 0, as the last step may carry it below.
    d -= kFall;
    if (d <= 0) destroy();
}

void objStoryModeDeleteEffect::on_draw(Renderer& r) {
    const Sprite* wipe = game_of(*this).sprites.find("sprDeleteEffect");
    if (!wipe) return;
    // A dark shape fades while a white bar snaps away to the right.
    r.draw_sprite_ext(*wipe, 0, x, y, 1, 1, 0, kBlack, ease_in_quad(std::max(0.0, d)));
    // The bar is full width at d = 1 and gone at d = 0, shrinking fastest at the start. Its right
    // edge stays put: with a 160 px sprite and part at 40, columns 120 to 159 are drawn at x +
    // 120.
    const int part = int(std::lround((1 - ease_out_expo(1 - std::max(0.0, d))) * wipe->width));
    if (part > 0)
        r.draw_sprite_part_ext(*wipe, 0, wipe->width - part, 0, part, wipe->height,
                               x + wipe->width - part, y, 1, 1, kWhite, 1);
}

}  // namespace zk
