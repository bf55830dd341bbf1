#include "physics/terrain.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/room.h"

namespace zk {

ZK_KIND_ROOT(objSolidParent);
ZK_KIND(objWall, objSolidParent);
ZK_KIND(objFloor, objSolidParent);

void objSolidParent::on_create() {
    // One cell; a stretched run scales it.
    set_mask_box(0, 0, kCellSize - 1, kCellSize - 1);
    image_speed = 0;
}

void objFloor::on_create() {
    objSolidParent::on_create();
    // The floor's box loses 4 px on each side, so the hero falls past its
    // ends a little sooner than the tile art suggests.
    double width = kCellSize * image_xscale;
    x += 4;
    image_xscale = (width - 8) / kCellSize;
}

}  // namespace zk

#include "core/game.h"

namespace zk {

ZK_KIND(objBreakableWall, objSolidParent);
ZK_KIND_ROOT(objReverseMarker);
ZK_KIND_ROOT(objEndMarker);

void objBreakableWall::describe(KindSetup<objBreakableWall>& k) {
    k.answer<StateKeyQuery>(&objBreakableWall::on_state_key);
}

void objBreakableWall::on_create() {
    objSolidParent::on_create();
    // The block wears its floor's tile set; a set without a block of its own
    // wears the first set's.
    int set = 1;
    if (const RoomDef* room = world->room_def())
        if (const std::string* t = room->property("tileset"))
            set = std::max(1, std::atoi(t->c_str()));
    const SpriteBank& bank = game_of(*this).sprites;
    const Sprite* own = bank.find("sprBreakableWall" + std::to_string(set));
    set_sprite(own ? own : &bank.get("sprBreakableWall1"));
    image_speed = 0;
}

void objReverseMarker::on_create() {
    set_mask_box(0, 0, kCellSize - 1, kCellSize - 1);
    visible = false;
}

void objEndMarker::on_create() {
    set_mask_box(0, 0, kCellSize - 1, kCellSize - 1);
    visible = false;
}

}  // namespace zk
