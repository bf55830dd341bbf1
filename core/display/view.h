#pragma once
// The view's camera as the rest of the game asks for it. The game has one
// view (view 0), whose camera is the world's `view`: its left and top follow
// the HUD's camera every frame, its size is fixed by the screen mode.
#include "engine/core/world.h"

namespace zk {

// Left, top, width and height of a view's camera, in room pixels.
double view_get_camera_x(const World& w, int view = 0);
double view_get_camera_y(const World& w, int view = 0);
int view_get_camera_width(const World& w, int view = 0);
int view_get_camera_height(const World& w, int view = 0);

// Move the camera, keeping the other coordinate.
void view_set_camera_x(World& w, int view, double x);
void view_set_camera_y(World& w, int view, double y);

}  // namespace zk
