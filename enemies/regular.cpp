#include "enemies/regular.h"

#include "core/game.h"

namespace zk {

ZK_KIND(objEn0, objEnP);

void objEn0::on_create() {
    objEnP::on_create();
    set_sprite(&game_of(*this).sprites.get("sprEn0"));
    show_frame(0);
}

}  // namespace zk
