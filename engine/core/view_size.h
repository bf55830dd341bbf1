#pragma once
// The game's portrait view, in px: the size of the picture every frame
// draws, of a room with no size of its own and of the window's unit. The one
// place it is written down; long phone screens change the view's size at
// run time (World::view).
namespace zk {

constexpr int kViewWidth = 288, kViewHeight = 360;

}  // namespace zk
