#include "tests/player/stand_ins.h"

namespace zk {

ZK_KIND_ROOT(tstWater);
// The parent matches the C++ base class.
ZK_KIND(tstRisingFloor, objSolidParent);

}  // namespace zk
