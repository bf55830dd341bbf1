/*
 * Each function goes straight to the world's one view, so no copy of the camera is kept here. The
 * view number selects nothing: it only feeds the asserts, and a setter changes a single
 * coordinate.
 */
#include "core/display/view.h"

#include <cassert>

namespace zk {

// Only view 0 exists; asking for another one is a programmer error.

double view_get_camera_x(const World& w, int view) {
    assert(view == 0);
    return w.view.x;
}

double view_get_camera_y(const World& w, int view) {
    assert(view == 0);
    return w.view.y;
}

int view_get_camera_width(const World& w, int view) {
    assert(view == 0);
    return w.view.width;
}

int view_get_camera_height(const World& w, int view) {
    assert(view == 0);
    return w.view.height;
}

void view_set_camera_x(World& w, int view, double x) {
    assert(view == 0);
    w.view.x = x;
}

void view_set_camera_y(World& w, int view, double y) {
    assert(view == 0);
    w.view.y = y;
}

}  // namespace zk
