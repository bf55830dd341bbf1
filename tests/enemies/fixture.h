#pragma once
// The fixture rooms of tests/enemies/rooms in a headless game: load one,
// keep or add entities, step frames, and look at what came of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "platform/headless/headless_platform.h"
#include "state/protected/variables.h"

namespace zk::test {

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EnemyRoomTest : public ::testing::Test {
  protected:
    EnemyRoomTest() : platform(HeadlessConfig{}), game(platform, GameOptions{"", 5, false}) {}

    void SetUp() override {
        audio_set_play_hook(
            [this](const Game&, std::string_view name, uint64_t) { sounds.emplace_back(name); });
    }
    void TearDown() override { audio_set_play_hook({}); }

    // A fixture room by name (tests/enemies/rooms/NAME.room); a room that
    // cannot be read or parsed fails the test.
    RoomDef fixture(const std::string& name) {
        const std::string path =
            std::string(ZK_SOURCE_DIR) + "/tests/enemies/rooms/" + name + ".room";
        const std::string text = read_text(path);
        EXPECT_FALSE(text.empty()) << "cannot read " << path;
        std::vector<std::string> errors;
        RoomDef d = parse_room(text, name, &game.rooms->default_legend(), errors);
        EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
        EXPECT_FALSE(d.entities.empty()) << name << " has no entities";
        return d;
    }
    // Keeps only the listed entities of a room (in the order given).
    static RoomDef keep(RoomDef d, const std::vector<int>& which) {
        std::vector<PlacedEntity> kept;
        for (int i : which) {
            EXPECT_LT(i, int(d.entities.size()));
            if (i < int(d.entities.size())) kept.push_back(d.entities[size_t(i)]);
        }
        d.entities = kept;
        return d;
    }
    static void add(RoomDef& d, const std::string& kind, double x, double y, Settings s = {}) {
        PlacedEntity e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.settings = std::move(s);
        d.entities.push_back(e);
    }
    // Enters the room with a fresh Normal game of 5 hit points.
    void enter(const RoomDef& d) {
        game.global.reset_to_boot_defaults(game.world.rng);
        variable_set(game.global, game.world.rng, game.global.max_hp, 5);
        variable_set(game.global, game.world.rng, game.global.current_hp, 5);
        sounds.clear();
        game.world.start_room_def(d);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step_game(game);
    }
    World& w() { return game.world; }
    Instance* placed(int n) { return w().placed_entity(n); }
    template <class T>
    T* placed_as(int n) {
        Instance* i = placed(n);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }
    // Instances of exactly this kind (derived kinds left out).
    template <class T>
    std::vector<T*> exactly() {
        std::vector<T*> out;
        w().with<T>([&](T& i) {
            if (i.kind == kind_of<T>()) out.push_back(&i);
        });
        return out;
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        w().with<T>([&](T& i) { out.push_back(&i); });
        return out;
    }
    static std::string look(const Instance& i) { return i.sprite() ? i.sprite()->name : ""; }
    int sounds_named(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == name;
        return n;
    }

    HeadlessPlatform platform;
    Game game;
    std::vector<std::string> sounds;
};

}  // namespace zk::test
