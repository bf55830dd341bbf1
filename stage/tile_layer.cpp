#include "stage/tile_layer.h"

#include "core/game.h"

#include <string>

#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_bank.h"
#include "physics/terrain.h"
#include "stage/sky_backdrop.h"

namespace zk {

ZK_KIND_ROOT(objTileLayer);

void objTileLayer::on_create() {
    depth = kDepth;
    image_speed = 0;
}

int wall_tile_mask(const RoomDef& room, int col, int row, char is_wall[256]) {
    int cols = room.width / kCellSize + (room.width % kCellSize ? 1 : 0);
    int rows = room.height / kCellSize + (room.height % kCellSize ? 1 : 0);
    auto wall = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= cols || r >= rows) return true;
        return is_wall[static_cast<unsigned char>(room.cell(c, r))] != 0;
    };
    return (wall(col, row - 1) ? 1 : 0) | (wall(col + 1, row) ? 2 : 0) |
           (wall(col, row + 1) ? 4 : 0) | (wall(col - 1, row) ? 8 : 0);
}

namespace {
// A fixed scatter for back-wall variants: the same room always looks the
// same, and the game's random generator is left alone.
uint32_t cell_hash(int c, int r, int salt) {
    uint32_t h = uint32_t(c) * 73856093u ^ uint32_t(r) * 19349663u ^ uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

const Sprite* tile_sprite(const SpriteBank& bank, const char* base, int set) {
    if (const Sprite* s = bank.find(std::string(base) + std::to_string(set))) return s;
    return bank.find(std::string(base) + "1");  // a set without its own art yet
}
}  // namespace

void objTileLayer::paint(const RoomDef& room, const SpriteBank& sprites) {
    if (const std::string* t = room.property("tileset"))
        tileset = std::max(1, std::atoi(t->c_str()));
    surface_.create(std::max(1, room.width), std::max(1, room.height));
    surface_.clear(Colour(0, 0, 0), 0.0);
    Renderer r(&surface_);

    const Kind* wall_kind = kind_of<objWall>();
    const Kind* floor_kind = kind_of<objFloor>();
    char is_wall[256] = {};
    char is_floor[256] = {};
    for (const auto& [sym, e] : room.legend) {
        const Kind* k = KindRegistry::global().find(e.kind);
        if (!k) continue;
        // Only plain walls and plain one-way floors are tiles; kinds that
        // change during play (breakable, coloured, flipping) draw themselves.
        if (k == wall_kind) is_wall[static_cast<unsigned char>(sym)] = 1;
        if (k == floor_kind) is_floor[static_cast<unsigned char>(sym)] = 1;
    }

    // Under an open sky the empty cells stay clear for the sky behind.
    const Sprite* back = world && world->count<objSkyBackdrop>() > 0
                             ? nullptr
                             : tile_sprite(sprites, "sprBack", tileset);
    const Sprite* wall = tile_sprite(sprites, "sprWall", tileset);
    const Sprite* floor = tile_sprite(sprites, "sprFloor", tileset);
    int cols = (room.width + kCellSize - 1) / kCellSize;
    int rows = (room.height + kCellSize - 1) / kCellSize;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            unsigned char c = static_cast<unsigned char>(room.cell(col, row));
            double px = col * kCellSize, py = row * kCellSize;
            if (back && !is_wall[c]) {
                uint32_t h = cell_hash(col, row, tileset);
                int frame = 0;
                if (back->frame_count() > 1 && h % 100 < 18)
                    frame = 1 + int((h >> 8) % uint32_t(back->frame_count() - 1));
                r.draw_sprite(*back, frame, px, py);
            }
            if (wall && is_wall[c]) {
                r.draw_sprite(*wall, wall_tile_mask(room, col, row, is_wall), px, py);
            } else if (floor && is_floor[c]) {
                bool left =
                    col > 0 && is_floor[static_cast<unsigned char>(room.cell(col - 1, row))];
                bool right = is_floor[static_cast<unsigned char>(room.cell(col + 1, row))];
                int frame = left && right ? 1 : left ? 2 : right ? 0 : 3;
                r.draw_sprite(*floor, frame, px, py);
            }
        }
    }
    paint_decorations(room, sprites, r);
    const Image& img = surface_.image();
    opaque_ = true;
    for (size_t i = 3; i < img.rgba.size() && opaque_; i += 4)
        opaque_ = img.rgba[i] == 255;
    // Copied over the view, an opaque layer leaves the view opaque, which
    // lets the sprites drawn over it skip testing the view's alpha.
    if (opaque_) surface_.set_known_opaque();
}

void objTileLayer::paint_decorations(const RoomDef& room, const SpriteBank& sprites, Renderer& r) {
    for (const Decoration& d : room.decorations) {
        const Sprite* spr = sprites.find(d.sprite);
        if (!spr) {
            if (world)
                world->report(room.name + " line " + std::to_string(d.line) + ": no sprite " +
                              d.sprite);
            continue;
        }
        r.draw_sprite(*spr, d.frame, d.x, d.y);
    }
}

void objTileLayer::on_draw(Renderer& r) {
    if (!surface_.exists()) return;
    // An opaque layer drawn normally is a copy of its rows: the same pixels
    // without blending, and a view it covers need not be cleared first.
    const bool copy = opaque_ && r.blend() == BlendMode::Normal && r.alpha() >= 1 &&
                      r.colour() == kWhite && !r.shader();
    if (copy) r.set_blend(BlendMode::Replace);
    r.draw_surface(surface_, 0, 0);
    if (copy) r.set_blend(BlendMode::Normal);
}

// Every room with terrain gets its painted tile layer as soon as its placed
// entities exist, before its set-up script runs.
namespace {
void install_tile_layer(Game& g) {
    g.world.on_room_created = [&g](World& w, const RoomDef* def) {
        if (def && !def->terrain.empty()) {
            auto* tiles = w.create<objTileLayer>(0, 0);
            tiles->paint(*def, g.sprites);
        }
    };
}
}  // namespace
ZK_GAME_PLUGIN(tile_layer, install_tile_layer);

}  // namespace zk
