#pragma once
// What the story screens draw around their buttons: the title over the
// window, the window itself and the guide line at the foot of the view.
// Positions are view pixels; in rmMenu the view stands at the room's origin,
// but the helpers add the view's corner so a screen opened elsewhere still
// lines up.
#include <string>
#include <string_view>

#include "core/game.h"
#include "engine/render/renderer.h"
#include "frontend/widgets/button.h"

namespace zk {

// The view's centre in view px, on whole pixels.
double menu_centre_x(const World& w);
double menu_centre_y(const World& w);

// The title centred at (x, y) in the language's font, shadowed, white.
void draw_menu_title(Game& g, Renderer& r, double x, double y, std::string_view text);
// sprWindowPanel frame 0 over the rectangle, white.
void draw_menu_window(Game& g, Renderer& r, double x, double y, double w, double h);
// Move / Select / Back, centred 16 px above the foot of the view's usable
// part; nothing on phones and tablets.
void draw_menu_guide(Game& g, Renderer& r);

// A button of one of the story screens' own kinds, made the way
// button_common_create makes a common one: one layer above `caller`, at
// (x, y) (view px when fixed, else room px), w x h px, the caller its parent.
template <class T>
T* story_button_create(Instance& caller, bool fixed, double x, double y, double w, double h,
                       const std::string& caption = {}, const Sprite* image = nullptr,
                       int image_frame = 0) {
    World& wd = *caller.world;
    T* b = wd.create<T>(fixed ? wd.view.x + x : x, fixed ? wd.view.y + y : y);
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

}  // namespace zk
