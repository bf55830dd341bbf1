#pragma once
// Terrain: walls and one-way floors. The tile layer draws their art from the
// room's grid, so these kinds have collision boxes and no sprite of their own.
#include "core/state_key.h"
#include "engine/core/instance.h"

namespace zk {

// What missiles, pieces and moving gimmicks meet.
class objSolidParent : public Instance {
    ZK_KIND_BODY(objSolidParent)
  public:
    void on_create() override;
};

// A plain wall: carries the hero and stops everything.
class objWall : public objSolidParent {
    ZK_KIND_BODY(objWall)
};

// A one-way floor: carries from above only while it shows frame 0, never
// blocks sideways or a rising mover.
class objFloor : public objSolidParent {
    ZK_KIND_BODY(objFloor)
  public:
    void on_create() override;
};

}  // namespace zk

namespace zk {

// A wall that breaks when the hero lands on it. Draws itself (it goes away).
class objBreakableWall : public objSolidParent {
    ZK_KIND_BODY(objBreakableWall)
  public:
    void on_create() override;
    static void describe(KindSetup<objBreakableWall>& k);
    // For a search over moments of play: one more wall still standing.
    void on_state_key(StateKeyQuery& q) { q.add_one(); }
};

// Invisible: moving cores, guns, turrets, springs and travelling floors that
// touch it reverse their velocity.
class objReverseMarker : public Instance {
    ZK_KIND_BODY(objReverseMarker)
  public:
    void on_create() override;
};

// Invisible: a travelling floor that touches it fades out.
class objEndMarker : public Instance {
    ZK_KIND_BODY(objEndMarker)
  public:
    void on_create() override;
};

}  // namespace zk
