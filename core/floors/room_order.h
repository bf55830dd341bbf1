#pragma once
// The fixed list of every room by position. Floors, boot and the menus refer
// to rooms by position ("go to room 3", "the next room"), so the position of a
// name is its line among the non-comment lines of assets/rooms/order.txt.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

class RoomOrder {
  public:
    // Parses the text of order.txt: one room name per line, lines starting
    // with '#' and blank lines skipped, surrounding blanks and CR trimmed.
    // A repeated name keeps its first position for look-ups by name (the
    // line still takes its place, so later positions do not shift) and is
    // reported in problems.
    static RoomOrder from_bytes(std::string_view text,
                                std::vector<std::string>* problems = nullptr);

    // Reads and parses a file; a missing file gives an empty order, reported.
    static RoomOrder from_file(const std::string& path,
                               std::vector<std::string>* problems = nullptr);

    // The game's own order, from the asset directory.
    static RoomOrder load_default(std::vector<std::string>* problems = nullptr);

    int size() const { return int(names_.size()); }
    bool empty() const { return names_.empty(); }
    // Position of a room by name, -1 if the order has no such room.
    int index_of(std::string_view name) const;
    // Name at a position; an empty string for a position outside the order.
    const std::string& name_at(int position) const;
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> by_name_;
};

}  // namespace zk
