#include "engine/core/instance.h"

namespace zk {

void Instance::on_draw(Renderer& r) { draw_self(r); }

void Instance::draw_self(Renderer& r) {}

}  // namespace zk
