#include "frontend/story/stage_select.h"

#include <algorithm>

#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/language_table.h"
#include "frontend/menu/screens.h"
#include "frontend/story/menu_frame.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objStoryModeStageSelect);

namespace {

constexpr double kInset = 8;        // px from the window's left and top to the first cell
constexpr double kTitleRise = 12;   // px above the window's top
constexpr double kWindowRise = 15;  // the empty window's top, px above the view's centre
constexpr int kTowerFloors = 13;
constexpr int kExtraStages = 12;  // Ex.n for floors 1F..12F
constexpr int kResultCleared = 1, kResultPerfect = 2;

objButtonParent* button(World& w, int id) {
    return id == kNoone ? nullptr : w.find_as<objButtonParent>(id);
}

}  // namespace

void objStoryModeStageSelect::describe(KindSetup<objStoryModeStageSelect>& k) {
    k.answer<ButtonPressed>(&objStoryModeStageSelect::on_button_pressed);
}

// [SECTION] Building the grid

void objStoryModeStageSelect::stage_select_add(int stage_id, bool enabled) {
    World& w = *world;
    Game& g = game_of(*this);
    const Globals& G = g.global;
    if (cell_x == 0) {
        // A new row: the window grows by a row and rises by half of one, and
        // what is already in it rises with it.
        draw_height += kRowHeight;
        draw_begin_y -= kRowHeight / 2;
        for (int b : buttons)
            if (auto* sb = button(w, b)) {
                sb->anchor_y -= kRowHeight / 2;
                sb->follow_view();
            }
    }
    auto* b = button_common_create(*this, true, draw_left + kColumnWidth * cell_x + kInset,
                                   draw_begin_y + kRowHeight * cell_y + kInset, kStageWidth,
                                   kStageHeight, "?");
    if (!b) return;
    b->enabled = enabled ? 1 : 0;
    b->button_refresh_tint();
    const int f = floor_get_index(G, stage_id);
    if (f >= 0) {
        b->caption = G.floor_caption_short[size_t(f)];
        const int result = stage_get(G, stage_id);
        if (result == kResultPerfect)
            b->image_sub = g.sprites.find("sprUIStagePerfect");
        else if (result == kResultCleared)
            b->image_sub = g.sprites.find("sprUIStageClear");
    }
    const size_t at = size_t(cell_x + kColumns * cell_y);
    if (buttons.size() <= at) {
        buttons.resize(at + 1, kNoone);
        stage_ids.resize(at + 1, -1);
    }
    buttons[at] = b->id;
    stage_ids[at] = stage_id;
    if (++cell_x >= kColumns) {
        cell_x = 0;
        ++cell_y;
    }
}

int objStoryModeStageSelect::button_of_stage(int stage_id) const {
    for (size_t i = 0; i < stage_ids.size() && i < buttons.size(); ++i)
        if (stage_ids[i] == stage_id) return buttons[i];
    return kNoone;
}

void objStoryModeStageSelect::on_create() {
    Instance::on_create();
    World& w = *world;
    Game& g = game_of(*this);
    const Globals& G = g.global;
    draw_left = menu_centre_x(w) - kWindowWidth / 2;
    draw_begin_y = menu_centre_y(w) - kWindowRise;
    draw_height = kWindowStartHeight;

    // The tower floors, each open once cleared; the extra stage of every
    // floor cleared without a hit; the secret floor once found.
    for (int n = 1; n <= kTowerFloors; ++n)
        stage_select_add(floor_id_of_tower(n), stage_get(G, floor_id_of_tower(n)) >= 1);
    for (int n = 1; n <= kExtraStages; ++n)
        if (stage_get(G, floor_id_of_tower(n)) == kResultPerfect)
            stage_select_add(floor_id_of_extra(n), true);
    if (G.is_find_secret) stage_select_add(kFloorIdSecret, true);

    const objLanguage* t = language_table(g);
    button_back =
        button_create<objBackButton>(*this, true, menu_centre_x(w) - kBackWidth / 2,
                                     draw_begin_y + draw_height + kBackGap, kBackWidth, kBackHeight,
                                     t ? t->text_back : std::string(), nullptr, 0)
            ->id;
    if (ui_is_phone(G)) return;
    link_neighbours();
    // The floor last played keeps the focus, so a stage started here is
    // where the player finds himself again.
    int focus = buttons.empty() ? button_back : buttons.front();
    if (G.floor_current >= 0 && G.floor_current < G.floor_count) {
        const int here = button_of_stage(G.floor_id[size_t(G.floor_current)]);
        if (here != kNoone) focus = here;
    }
    button_navigate_set_hovered(w, focus);
}

void objStoryModeStageSelect::link_neighbours() {
    World& w = *world;
    const int n = int(buttons.size());
    if (n == 0) {
        return;
    }
    const int rows = (n + kColumns - 1) / kColumns;
    objButtonParent* back = button(w, button_back);
    for (int i = 0; i < n; ++i) {
        objButtonParent* b = button(w, buttons[size_t(i)]);
        if (!b) continue;
        const int row = i / kColumns, column = i % kColumns;
        // Left and right run through the entries in reading order, a row's
        // end leading on to the next row's start: the walk past shut floors
        // then reaches every open entry, an extra stage alone in a row of
        // shut floors included.
        if (i > 0) button_navigate_set_horizontal(w, {buttons[size_t(i - 1)], b->id});
        if (row < rows - 1) {
            // Cells of the row above the last whose column the last row does
            // not reach go down to its last entry.
            objButtonParent* below = button(w, buttons[size_t(std::min(n - 1, i + kColumns))]);
            if (below) {
                b->navigate_down = below->id;
                if (below->navigate_up == kNoone) below->navigate_up = b->id;
            }
        } else if (back) {
            b->navigate_down = back->id;
            if (column <= 2) back->navigate_up = b->id;
        }
    }
    if (!back || back->navigate_up == kNoone) return;
    // Up from Back walks the column above it past the floors not cleared
    // yet; when none of them is open (only 1F cleared, say), Back leads up
    // to the open entry nearest it instead, so a cleared floor left for Back
    // can always be reached again.
    for (objButtonParent* up = button(w, back->navigate_up); up; up = button(w, up->navigate_up))
        if (up->enabled && up->visible) return;
    for (int i = n - 1; i >= 0; --i)
        if (objButtonParent* b = button(w, buttons[size_t(i)]); b && b->enabled) {
            back->navigate_up = b->id;
            return;
        }
}

void objStoryModeStageSelect::set_depth(int d) {
    depth = d;
    world->with<objImageButton>([&](objImageButton& b) {
        if (b.parent == id) b.depth = d - 1;
    });
}

void objStoryModeStageSelect::on_destroy() {
    button_child_cleanup(*world, *this);
}

// [SECTION] Choosing

void objStoryModeStageSelect::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (chosen) return;
    World& w = *world;
    Game& g = game_of(*this);
    Globals& G = g.global;
    if (last_button == button_back) {
        chosen = 1;
        const int d = depth;
        G.floor_current = -1;
        destroy();
        open_story_mode(w, d, StoryModeFocus::SelectStage);
        return;
    }
    const auto it = std::find(buttons.begin(), buttons.end(), last_button);
    if (it == buttons.end()) return;
    const objButtonParent* b = button(w, last_button);
    if (!b || !b->enabled) return;
    const int stage = stage_ids[size_t(it - buttons.begin())];
    // Played without a slot; its end brings the player back here.
    chosen = 1;
    G.save_current = -1;
    G.last_menu_state = 1;
    game_set_floor(G, stage);
    if (is_cutscene_appear(G))
        cutscene_start(g);
    else
        game_start(g);
}

// [SECTION] Drawing

void objStoryModeStageSelect::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const objLanguage* t = language_table(g);
    draw_menu_window(g, r, draw_left, draw_begin_y, kWindowWidth, draw_height);
    draw_menu_title(g, r, menu_centre_x(*world), draw_begin_y - kTitleRise,
                    t ? t->text_story_select_stage : std::string());
    draw_menu_guide(g, r);
}

InstanceId open_stage_select(World& w, int depth) {
    auto* s = w.create<objStoryModeStageSelect>(0, 0);
    if (!s) return kNoone;
    s->set_depth(depth);
    return s->id;
}

}  // namespace zk
