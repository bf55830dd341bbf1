#pragma once
// Rooms by position in the room order, each read from `DIR/NAME.room` the
// first time it is entered, with the shared legend `DIR/legend.txt` supplying
// terrain symbols that a room does not define. A room without a file is an
// empty room (boot and menu rooms need none), and a room file with errors is
// still entered with what could be read; both are reported, once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace zk {

class RoomLibrary : public RoomSource {
  public:
    RoomLibrary(std::vector<std::string> names, std::string dir);

    int room_count() const override { return int(names_.size()); }
    std::string room_name(int index) const override;
    const RoomDef* room_def(int index) override;

    // Parses a room file outside the order (zarkenly-sim --room FILE).
    bool load_file(const std::string& path, RoomDef& out, std::vector<std::string>& errors) const;
    const RoomDef& default_legend() const { return legend_; }
    std::function<void(const std::string&)> log;

  private:
    std::vector<std::string> names_;
    std::string dir_;
    RoomDef legend_;
    std::map<int, std::unique_ptr<RoomDef>> cache_;
};

}  // namespace zk
