#include "services/vibration/vibration.h"

namespace zk {

void switch_vibration_start(Game& g, int pattern) {
    if (g.global.runtime_type != kRuntimeSwitch) return;
    g.platform.rumble(pattern);
}

void switch_vibration_initialize(Game& g) {
    g.log("Loading explosion.bnvib");
    // The pattern files are read through the Switch platform's rumble
    // calls; no platform of this build has them.
}

}  // namespace zk
