#pragma once
// The debug overlay of debug builds, spawned at boot and living for the
// whole run. Release builds never create it.
#include "engine/core/instance.h"

namespace zk {

class objDebug : public Instance {
    ZK_KIND_BODY(objDebug)

  public:
    void on_create() override;
};

}  // namespace zk
