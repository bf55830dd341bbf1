#pragma once
// A game (not booted) for hand-built rooms of terrain and hazards: a closed
// box or a layout of the test's own, frames run straight on the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/messages.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "platform/headless/headless_platform.h"
#include "player/player.h"
#include "state/protected/variables.h"
#include "tests/support/headless_game.h"

namespace zk {

constexpr const char* kTerrainBox = test::kClosedBox;
constexpr double kBoxFloorTop = test::kClosedBoxFloorTop;

class TerrainGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform_ = new HeadlessPlatform(HeadlessConfig{});
        GameOptions opts;
        opts.seed = 11;
        game_ = new Game(*platform_, opts);
    }
    static void TearDownTestSuite() {
        delete game_;
        delete platform_;
        game_ = nullptr;
        platform_ = nullptr;
    }

    Game& g() { return *game_; }
    World& w() { return game_->world; }
    Globals& G() { return game_->global; }

    // Enters `terrain` (the box unless given) with the entity lines, as a
    // fresh game outside any floor with 5 hit points.
    void enter(const std::string& entities, const std::string& terrain = kTerrainBox,
               const std::string& legend = "") {
        // A fresh HUD for every room: the hero makes one when there is none.
        if (const Kind* hud = role_kind<RoleHud>()) w().destroy_all(hud);
        G().reset_to_boot_defaults(w().rng);
        variable_set(G(), w().rng, G().max_hp, 5);
        variable_set(G(), w().rng, G().current_hp, 5);
        std::vector<std::string> errors;
        const std::string text = (legend.empty() ? "" : "[legend]\n" + legend + "\n") +
                                 "[terrain]\n" + terrain + "\n[entities]\n" + entities;
        RoomDef def = parse_room(text, "tstTerrainRoom", &g().rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        w().start_room_def(def);
    }
    int hp() { return variable_get(G(), G().current_hp); }
    void run(int frames, const InputFrame& in = {}) {
        for (int i = 0; i < frames; ++i) {
            w().run_frame(in);
            w().end_frame();
        }
    }
    template <class T>
    T* nth(int n) {
        return static_cast<T*>(w().nth(kind_of<T>(), n));
    }
    objPlayer* hero() { return w().first<objPlayer>(); }

    static HeadlessPlatform* platform_;
    static Game* game_;
};

}  // namespace zk
