#pragma once
// [SECTION] Room definitions
// A room file is text: header lines `key = value`, then a [legend] that maps
// terrain characters to kinds, a [terrain] grid of 20-px cells, an ordered
// [entities] list of configured entities ("placed entity n" is the n-th line,
// from 0) and [decoration]: static art painted with the terrain. The format is documented in
// assets/rooms/README.md. The parser takes bytes, never a file, so it can be tested and fuzzed.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

constexpr int kCellSize = 20;  // px, the room grid

using Settings = std::vector<std::pair<std::string, std::string>>;

struct LegendEntry {
    char symbol = 0;
    std::string kind;
    Settings settings;
    bool merge = false;  // a horizontal run becomes one instance, stretched
};

struct PlacedEntity {
    std::string kind;
    double x = 0, y = 0;  // px
    Settings settings;
    int line = 0;  // source line, for reports
};

// Static art painted with the terrain: a frame of a sprite at a place.
struct Decoration {
    std::string sprite;
    int frame = 0;
    double x = 0, y = 0;  // px, the sprite's origin goes here
    int line = 0;
};

struct RoomDef {
    std::string name;
    int width = 0, height = 0;                      // px
    std::map<std::string, std::string> properties;  // header keys other than the size
    std::map<char, LegendEntry> legend;
    std::vector<std::string> terrain;  // rows of cells, top first
    std::vector<PlacedEntity> entities;
    std::vector<Decoration> decorations;

    char cell(int col, int row) const;  // '.' outside the grid
    const std::string* property(const std::string& key) const;
};

// Parses a room. `defaults` (may be null) supplies legend entries that the
// room does not define itself. Problems are appended to `errors` as
// "line N: ..." and the parser carries on with what it could read.
RoomDef parse_room(std::string_view text, std::string_view name, const RoomDef* defaults,
                   std::vector<std::string>& errors);

// Splits "key=value key2=\"a b\"" style settings; used by rooms and tools.
bool parse_settings(std::string_view text, Settings& out, std::string& error);

}  // namespace zk
