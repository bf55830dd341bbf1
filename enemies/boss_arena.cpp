/*
 * Covers the part of the view outside the room with the solid wall tile of the current tileset.
 * Each draw asks the tile layer for its set, falls back to sprWall1 when that set has no sprite,
 * and draws nothing when neither exists. It then walks the grid cells under the view and skips
 * those inside the room.
 */
#include "enemies/boss_arena.h"

#include <cmath>
#include <string>

#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_bank.h"
#include "stage/tile_layer.h"

namespace zk {

ZK_KIND_ROOT(objBossArenaEdge);

void objBossArenaEdge::on_create() {
    // With the room's tile art, behind everything that moves.
    depth = objTileLayer::kDepth;
    image_speed = 0;
}

const Sprite* objBossArenaEdge::wall_look() const {
    const SpriteBank& bank = game_of(*this).sprites;
    int set = 1;
    if (const objTileLayer* tiles = world->first<objTileLayer>()) set = tiles->tileset;
    if (const Sprite* s = bank.find("sprWall" + std::to_string(set))) return s;
    return bank.find("sprWall1");
}

void objBossArenaEdge::on_draw(Renderer& r) {
    const Sprite* wall = wall_look();
    if (!wall) return;
    const World& w = *world;
    const View& v = w.view;
    const int cell = kCellSize;
    // floor, not a plain cast: a view x just below zero would cast to column 0 but floors to -1.
    const int col0 = int(std::floor(v.x / cell)), col1 = int(std::floor((v.x + v.width) / cell));
    const int row0 = int(std::floor(v.y / cell)), row1 = int(std::floor((v.y + v.height) / cell));
    const int cols = (w.room_width + cell - 1) / cell, rows = (w.room_height + cell - 1) / cell;
    for (int row = row0; row <= row1; ++row)
        for (int col = col0; col <= col1; ++col) {
            if (col >= 0 && col < cols && row >= 0 && row < rows) continue;
            r.draw_sprite(*wall, kSolidFrame, double(col * cell), double(row * cell));
        }
}

}  // namespace zk
