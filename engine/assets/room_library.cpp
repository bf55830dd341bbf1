/*
 * Turns a position in the room order into a parsed room and keeps the result for later calls. The
 * constructor parses the legend before any room, since each room is parsed against it. load_file
 * shares that legend but neither reads nor fills the cache, so its caller owns the room it gets.
 */
#include "engine/assets/room_library.h"

#include <cstdio>

#include "engine/assets/files.h"
#include "engine/core/view_size.h"

namespace zk {

RoomLibrary::RoomLibrary(std::vector<std::string> names, std::string dir)
    : names_(std::move(names)), dir_(std::move(dir)) {
    std::string text;
    if (read_text_file(dir_ + "/legend.txt", text)) {
        std::vector<std::string> errors;
        legend_ = parse_room(text, "legend", nullptr, errors);
        for (auto& e : errors)
            if (log) log("legend.txt " + e);
    }
}

std::string RoomLibrary::room_name(int index) const {
    return index >= 0 && index < int(names_.size()) ? names_[index] : std::string();
}

const RoomDef* RoomLibrary::room_def(int index) {
    if (index < 0 || index >= int(names_.size())) return nullptr;
    auto it = cache_.find(index);
    if (it != cache_.end()) return it->second.get();
    auto def = std::make_unique<RoomDef>();
    std::string text;
    std::string path = dir_ + "/" + names_[index] + ".room";
    if (read_text_file(path, text)) {
        std::vector<std::string> errors;
        *def = parse_room(text, names_[index], &legend_, errors);
        for (auto& e : errors)
            if (log) log(names_[index] + ".room " + e);
    } else {
        // A room without a file becomes an empty one of the view's size and is cached like the
        // others, so the disk is not tried again.
        def->name = names_[index];
        def->width = kViewWidth;
        def->height = kViewHeight;
    }
    def->name = names_[index];
    // Taken before the move empties `def`. The room stays at this address while the map grows, as
    // the map holds just the pointer to it.
    const RoomDef* out = def.get();
    cache_[index] = std::move(def);
    return out;
}

bool RoomLibrary::load_file(const std::string& path, RoomDef& out,
                            std::vector<std::string>& errors) const {
    std::string text;
    if (!read_text_file(path, text)) return false;
    std::string name = path;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The name ends at its last dot: "rooms/a.b.room" becomes "a.b".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    out = parse_room(text, name, &legend_, errors);
    return true;
}

}  // namespace zk
