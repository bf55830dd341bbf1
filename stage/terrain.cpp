#include "stage/terrain.h"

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
