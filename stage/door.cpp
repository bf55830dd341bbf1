/*
 * Chooses a door's first frame from the lit plain cores, hands hero contacts on together with the
 * open state, and names the guide arrow's fields for a visitor.
 */
#include "stage/door.h"

#include <string>

#include "core/game.h"
#include "player/player.h"
#include "stage/cores.h"

namespace zk {

ZK_KIND_ROOT(objDoor);

void objDoor::describe(KindSetup<objDoor>& k) {
    k.answer<RoomCleared>(&objDoor::on_room_cleared);
    k.answer<StateKeyQuery>(&objDoor::on_state_key);
    k.contact<objPlayer>(&objDoor::touch_hero);
}

void objDoor::touch_hero(objPlayer& hero) {
    hero.touch_door(*this, is_open());
}

void objDoor::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprDoor"));
    // is_open reads the frame, so an animating door would open and close by itself.
    image_speed = 0;
    // The room made its cores before its door: with none lit it starts open.
    image_index = cores_lit(*world) == 0 ? 1 : 0;
}

void detail::visit_field(FieldVisitor& v, const char* name, DoorArrow& a) {
    // Each joined name is a temporary that dies when its call ends; a visitor keeping it must copy
    // the text.
    const std::string p = std::string(name) + "_";
    v.field((p + "show").c_str(), a.show);
    v.field((p + "attach").c_str(), a.attach);
    v.field((p + "x").c_str(), a.x);
    v.field((p + "y").c_str(), a.y);
    v.field((p + "angle").c_str(), a.angle);
    v.field((p + "animate").c_str(), a.animate);
    v.field((p + "animate_delta").c_str(), a.animate_delta);
}

}  // namespace zk
