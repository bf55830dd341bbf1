#pragma once
// The guide arrow that points the hero to the open door: the rules of one
// frame of it and where it is drawn. The door keeps the arrow's state
// (objDoor::arrow); the HUD updates it every frame and draws it.
#include "stage/door.h"

namespace zk {

// One frame of the guide of an open door at (door_x, door_y), with the view's
// centre and the hero's position.
void door_arrow_update(DoorArrow& a, double door_x, double door_y, double view_cx, double view_cy,
                       double hero_x, double hero_y);
// Where the arrow is drawn and at which angle (sprite angle, degrees).
void door_arrow_pose(const DoorArrow& a, double& draw_x, double& draw_y, double& draw_angle);

// Signed shortest turn from `from` to `to`, degrees in (-180, 180].
double angle_difference(double to, double from);

}  // namespace zk
