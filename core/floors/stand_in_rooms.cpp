/*
 * Hands out room definitions, replacing placeholders with filled-in copies of two layouts read by
 * the constructor. room_def asks the base library first, then picks the layout by searching the
 * floors' boss rooms at that moment, and caches the copy by index.
 */
#include "core/floors/stand_in_rooms.h"

namespace zk {

bool room_is_placeholder(const RoomDef& def) {
    const std::string* flag = def.property("placeholder");
    return flag && *flag == "1";
}

RoomDef room_stand_in(const RoomDef& placeholder, const RoomDef& layout) {
    RoomDef out = layout;
    out.name = placeholder.name;
    // The flag is not copied, so it cannot mark the result as a placeholder again.
    for (const auto& [key, value] : placeholder.properties)
        if (key != "placeholder") out.properties[key] = value;
    out.properties["stand_in"] = "1";
    return out;
}

StandInRooms::StandInRooms(std::vector<std::string> names, std::string dir, const Globals& floors)
    : RoomLibrary(std::move(names), dir), floors_(floors) {
    std::vector<std::string> errors;
    if (!load_file(dir + "/stand_in/room.room", room_template_, errors))
        errors.push_back("stand_in/room.room: missing");
    if (!load_file(dir + "/stand_in/boss.room", boss_template_, errors))
        errors.push_back("stand_in/boss.room: missing");
    // The log is not connected yet: the problems wait for the first room.
    problems_ = std::move(errors);
}

bool StandInRooms::is_boss_room(int index) const {
    for (int f = 0; f < floors_.floor_count && f < int(floors_.floor_boss.size()); ++f)
        if (floors_.floor_boss[size_t(f)] == index) return true;
    return false;
}

const RoomDef* StandInRooms::room_def(int index) {
    const RoomDef* def = RoomLibrary::room_def(index);
    // Reported once, on the first call that finds a log connected.
    if (!problems_.empty() && log) {
        for (const std::string& p : problems_)
            log("stand-in rooms: " + p);
        problems_.clear();
    }
    if (!def || !room_is_placeholder(*def)) return def;
    const bool boss = is_boss_room(index);
    auto& cache = boss ? boss_stand_ins_ : stand_ins_;
    auto it = cache.find(index);
    if (it != cache.end()) return it->second.get();
    const RoomDef& layout = boss ? boss_template_ : room_template_;
    // Also the case when the layout file could not be read: the placeholder itself is returned and
    // nothing is cached.
    if (layout.entities.empty()) return def;  // no stand-in layout to play
    auto made = std::make_unique<RoomDef>(room_stand_in(*def, layout));
    // The map owns the definition through a unique_ptr, so this address holds while other rooms
    // are added.
    const RoomDef* out = made.get();
    cache[index] = std::move(made);
    return out;
}

}  // namespace zk
