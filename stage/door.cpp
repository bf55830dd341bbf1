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

void objDoor::touch_hero(objPlayer& hero) {
    hero.touch_door(*this, is_open());
}

void objDoor::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprDoor"));
    image_speed = 0;
    // The room made its cores before its door: with none lit it starts open.
    image_index = cores_lit(*world) == 0 ? 1 : 0;
}

}  // namespace zk
