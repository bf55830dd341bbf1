// Stands in for the screen until its own file defines this call; that file
// removes this one.
#include "frontend/menu/screens.h"

namespace zk {

InstanceId open_settings(World&, int, bool) {
    return kNoone;
}

}  // namespace zk
