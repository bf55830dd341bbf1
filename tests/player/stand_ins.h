#pragma once
// Kinds that stand in for water and the rising floor in hand-built rooms,
// put in place with movement_use_kinds().
#include "engine/core/instance.h"
#include "physics/movement.h"
#include "physics/terrain.h"

namespace zk {

// Water over a given area: its box is set by the test.
class tstWater : public Instance {
    ZK_KIND_BODY(tstWater)
};

// A rising floor: a wall kind, one cell stretched by its xscale.
class tstRisingFloor : public objSolidParent {
    ZK_KIND_BODY(tstRisingFloor)
};

// Uses the stand-ins for as long as it lives.
struct StandIns {
    StandIns() { movement_use_kinds(kind_of<tstWater>(), kind_of<tstRisingFloor>()); }
    ~StandIns() { movement_use_kinds(nullptr, nullptr); }
};

}  // namespace zk
