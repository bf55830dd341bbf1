#include "stage/door.h"

#include "core/game.h"
#include "player/player.h"
#include "stage/cores.h"

namespace zk {

ZK_KIND_ROOT(objDoor);

void objDoor::describe(KindSetup<objDoor>& k) {
    k.answer<RoomCleared>(&objDoor::on_room_cleared);
    k.contact<objPlayer>(&objDoor::touch_hero);
}

void objDoor::touch_hero(objPlayer& hero) { hero.touch_door(*this, is_open()); }

void objDoor::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprDoor"));
    image_speed = 0;
    // The room made its cores before its door: with none lit it starts open.
    image_index = cores_lit(*world) == 0 ? 1 : 0;
}

void objDoor::fields(FieldVisitor& v) {
    v.field("arrow_show", arrow_show);
    v.field("arrow_attach", arrow_attach);
    v.field("arrow_x", arrow_x);
    v.field("arrow_y", arrow_y);
    v.field("arrow_angle", arrow_angle);
    v.field("arrow_animate", arrow_animate);
    v.field("arrow_animate_delta", arrow_animate_delta);
}

}  // namespace zk
