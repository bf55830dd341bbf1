#pragma once
// A booted headless game for the water and light suites: rooms come from
// tests/water/rooms/ or from a few lines of text, and the game's sounds are
// counted by name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk {

class WaterGame : public ::testing::Test {
  protected:
    WaterGame() : platform(config()), game(platform, options()) {}

    static HeadlessConfig config() {
        HeadlessConfig c;
        c.seed = 11;
        return c;
    }
    static GameOptions options() {
        GameOptions o;
        o.seed = 11;
        return o;
    }

    void SetUp() override {
        ASSERT_TRUE(test::boot(game)) << "the game did not boot in 600 frames";
        audio_set_play_hook([this](const Game& g, std::string_view name, uint64_t) {
            if (&g == &game) ++sounds[std::string(name)];
        });
    }
    void TearDown() override { audio_set_play_hook({}); }

    // Enters tests/water/rooms/NAME.room.
    void enter_file(const std::string& name) {
        const std::string path =
            std::string(ZK_SOURCE_DIR) + "/tests/water/rooms/" + name + ".room";
        std::vector<std::string> errors;
        RoomDef def;
        ASSERT_TRUE(game.rooms->load_file(path, def, errors)) << "cannot read " << path;
        ASSERT_TRUE(errors.empty()) << path << ": " << errors.front();
        game.world.start_room_def(def);
        sounds.clear();
    }
    // Enters a room made of a terrain grid and entity lines.
    void enter_text(const std::string& terrain, const std::string& entities,
                    const std::string& name = "rmWaterTest") {
        std::vector<std::string> errors;
        RoomDef def = parse_room("tileset = 1\n[terrain]\n" + terrain + "\n[entities]\n" + entities,
                                 name, &game.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        game.world.start_room_def(def);
        sounds.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step_game(game);
    }
    template <class T>
    T* first() {
        return game.world.first<T>();
    }
    template <class T>
    int count() {
        return game.world.count<T>();
    }
    int played(const std::string& name) {
        auto it = sounds.find(name);
        return it == sounds.end() ? 0 : it->second;
    }

    HeadlessPlatform platform;
    Game game;
    std::map<std::string, int> sounds;
};

// Fifteen columns of open room between two side walls, `rows` rows high,
// closed by a floor row when `floor` is set (its top at 20 x rows).
inline std::string open_room(int rows, bool floor) {
    std::string t;
    for (int r = 0; r < rows; ++r)
        t += "#.............#\n";
    if (floor) t += "###############\n";
    return t;
}

}  // namespace zk
