#pragma once
// The room's tile art: the back wall behind everything, and the art of the
// walls and one-way floors of the terrain grid. Painted once per room into a
// surface the size of the room; each frame only the part in view is copied.
#include <memory>

#include "engine/core/instance.h"
#include "engine/render/surface.h"

namespace zk {

class SpriteBank;
struct RoomDef;

class objTileLayer : public Instance {
    ZK_KIND_BODY(objTileLayer)
  public:
    static constexpr int kDepth = 100;  // behind the world (0), in front of broken pieces' layer

    void on_create() override;
    void on_draw(Renderer& r) override;

    // Paints the layer for a room with the given sprites.
    void paint(const RoomDef& room, const SpriteBank& sprites);
    int tileset = 1;
    // Every pixel of the painted layer is opaque (no open sky behind it).
    bool opaque() const { return opaque_; }

  private:
    // Static art from the room's [decoration] list, over the back wall and
    // the terrain tiles.
    void paint_decorations(const RoomDef& room, const SpriteBank& sprites, Renderer& r);
    Surface surface_;
    bool opaque_ = false;  // every pixel of surface_ is opaque: drawn as a copy
    ZK_FIELDS(objTileLayer, tileset);
};

// Wall-tile frame for a cell: bit 0 wall above, 1 right, 2 below, 3 left;
// the room's edge counts as wall.
int wall_tile_mask(const RoomDef& room, int col, int row, char wall_symbol_mask[256]);

}  // namespace zk
