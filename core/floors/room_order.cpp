/*
 * Parses the room list into two members filled together: names_ leads from position to name,
 * by_name_ from name to position. load_default picks a path, from_file reads its bytes and
 * from_bytes does the parsing.
 */
#include "core/floors/room_order.h"

#include <fstream>
#include <sstream>

namespace zk {

namespace {

std::string_view trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    // e is the last kept character, hence the + 1: "  ab " has b = 2 and e = 3, length 2.
    return s.substr(b, e - b + 1);
}

}  // namespace

RoomOrder RoomOrder::from_bytes(std::string_view text, std::vector<std::string>* problems) {
    RoomOrder order;
    size_t start = 0;
    int line_no = 0;
    // After a final newline start equals the text's size; that last empty line is skipped and the
    // break below ends the loop.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
        ++line_no;
        std::string_view name = trim(line);
        if (!name.empty() && name.front() != '#') {
            const int position = int(order.names_.size());
            order.names_.emplace_back(name);
            // emplace leaves an existing key alone, so it->second is the first position: in "a, b,
            // a" the last line is position 2, yet index_of("a") gives 0.
            auto [it, fresh] = order.by_name_.emplace(std::string(name), position);
            if (!fresh && problems) {
                problems->push_back("room order line " + std::to_string(line_no) + ": '" +
                                    std::string(name) + "' repeats position " +
                                    std::to_string(it->second));
            }
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return order;
}

RoomOrder RoomOrder::from_file(const std::string& path, std::vector<std::string>* problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (problems) problems->push_back("room order: cannot read " + path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return from_bytes(text.str(), problems);
}

RoomOrder RoomOrder::load_default(std::vector<std::string>* problems) {
#ifdef ZK_ASSET_DIR
    return from_file(std::string(ZK_ASSET_DIR) + "/rooms/order.txt", problems);
#else
    return from_file("assets/rooms/order.txt", problems);
#endif
}

int RoomOrder::index_of(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

const std::string& RoomOrder::name_at(int position) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (position < 0 || position >= size()) return none;
    return names_[size_t(position)];
}

}  // namespace zk
