#include "play/debug/debug_overlay.h"

namespace zk {

ZK_KIND_ROOT(objDebug);

void objDebug::on_create() {
    Instance::on_create();
    persistent = true;
    depth = -10000;
}

}  // namespace zk
