// What every registered kind promises, checked kind by kind so that a new
// kind is held to it from the day it is registered: it can be placed in a
// room of a booted game, a saved state played on twice gives the same state,
// and it draws only sprites that exist. Every enemy also keeps the enemy
// contract's looks: the white flash of a beam hit and the defeated frame of
// the clear-all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/messages.h"
#include "enemies/enemy_base.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/surface.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr const char* kBox = test::kClosedBox;
constexpr int kRoomWidth = test::kClosedBoxWidth, kRoomHeight = test::kClosedBoxHeight;

// Frames run before the state is saved, and after it each time.
constexpr int kFramesBeforeSave = 30;
constexpr int kFramesAfterSave = 90;

// Strikes cores in place of the hero (the cores send it their bonus ticks,
// which it does not answer).
class tstContractStriker : public Instance {
    ZK_KIND_BODY(tstContractStriker)
};
ZK_KIND_ROOT(tstContractStriker);

// Kinds the tests of other binaries register for themselves start with
// "tst"; they are no part of the game.
bool game_kind(const Kind& k) {
    return k.factory && k.name.rfind("tst", 0) != 0;
}

std::vector<std::string> game_kind_names() {
    KindRegistry::global().finalize();
    std::vector<std::string> out;
    for (const Kind* k : KindRegistry::global().all())
        if (game_kind(*k)) out.push_back(k->name);
    return out;
}

// Every enemy: the kinds derived from the enemy contract (objEnP itself is
// the contract, with no look of its own).
std::vector<std::string> enemy_kind_names() {
    std::vector<std::string> out;
    for (const std::string& name : game_kind_names()) {
        const Kind* k = KindRegistry::global().find(name);
        if (k != kind_of<objEnP>() && k->is_a(kind_of<objEnP>())) out.push_back(name);
    }
    return out;
}

// A booted headless game, ready to enter hand-built rooms.
class BootedGame : public ::testing::Test {
  protected:
    BootedGame() : platform(config()), game(platform, options()) {}

    static HeadlessConfig config() {
        HeadlessConfig c;
        c.seed = 7;
        return c;
    }
    static GameOptions options() {
        GameOptions o;
        o.seed = 7;
        return o;
    }

    void SetUp() override {
        ASSERT_TRUE(test::boot(game)) << "the game did not boot in 600 frames";
    }

    // Enters the box with the given entity lines, as a game outside any floor.
    void enter(const std::string& entities) {
        std::vector<std::string> errors;
        RoomDef def = parse_room(std::string("[terrain]") + kBox + "[entities]\n" + entities,
                                 "rmContract", &game.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        game.world.start_room_def(def);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            step_game(game);
    }
    nlohmann::json dump() {
        nlohmann::json out;
        game.dump_state(out);
        return out;
    }
    // The sprite bank's problems since `from` (missing sprites above all).
    std::vector<std::string> sprite_problems_since(size_t from) const {
        const auto& p = game.sprites.problems();
        return {p.begin() + std::min(from, p.size()), p.end()};
    }

    HeadlessPlatform platform;
    Game game;
};

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

// The first few differences between two dumps, as JSON pointers.
std::string dump_difference(const nlohmann::json& a, const nlohmann::json& b) {
    std::string out;
    int shown = 0;
    for (const auto& op : nlohmann::json::diff(a, b)) {
        if (++shown > 8) break;
        out += "\n  " + op["op"].get<std::string>() + " " + op["path"].get<std::string>();
        if (op.contains("value")) out += " = " + op["value"].dump().substr(0, 120);
    }
    return out;
}

// [SECTION] Every kind

class KindContract : public BootedGame, public ::testing::WithParamInterface<std::string> {};

TEST(KindContractList, HoldsTheGamesKinds) {
    // A registry that lost its kinds would leave the table below empty and
    // the contract checked for nothing.
    const std::vector<std::string> names = game_kind_names();
    EXPECT_GE(names.size(), 40u);
    for (const char* must : {"objPlayer", "objCore", "objDoor", "objEn0", "objEnmis"})
        EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
    EXPECT_FALSE(enemy_kind_names().empty());
}

TEST_P(KindContract, PlaysTheSameFromASavedStateAndDrawsOnlyKnownSprites) {
    const std::string name = GetParam();
    const Kind* kind = KindRegistry::global().find(name);
    ASSERT_NE(kind, nullptr);
    const size_t problems_before = game.sprites.problems().size();

    enter(name + " 140 200\n");
    ASSERT_NE(game.world.nth(kind, 0), nullptr) << name << " was not created by its room";
    frames(kFramesBeforeSave);

    GameSnapshot saved;
    game.save_state(saved);
    frames(kFramesAfterSave);
    const nlohmann::json first = dump();
    game.load_state(saved);
    frames(kFramesAfterSave);
    const nlohmann::json again = dump();
    EXPECT_TRUE(first == again) << name << ": the same frames from the same saved state end in "
                                << "different states:" << dump_difference(first, again);

    game.draw();
    const std::vector<std::string> problems = sprite_problems_since(problems_before);
    EXPECT_TRUE(problems.empty()) << name
                                  << " uses sprites the game does not have:" << join(problems);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindContract, ::testing::ValuesIn(game_kind_names()),
                         [](const auto& info) { return info.param; });

// [SECTION] Every enemy

// Two plain cores with the enemy between them.
class EnemyContract : public BootedGame, public ::testing::WithParamInterface<std::string> {
  protected:
    objEnP* enter_with_cores(const std::string& name) {
        enter("objCore 40 60\nobjCore 240 60\n" + name + " 140 200\n");
        const Kind* kind = KindRegistry::global().find(name);
        auto* e = static_cast<objEnP*>(game.world.nth(kind, 0));
        // An enemy with an entrance (the final boss) keeps the cores dark
        // while it fades in: it is tested once it has fully arrived. Every
        // other enemy finds the cores lit and is tested at once.
        bool arriving = false;
        for (int f = 0; e && f < 300; ++f) {
            bool dark = false;
            game.world.with<objCore>([&](objCore& c) { dark = dark || !c.lit(); });
            if (!dark && !(arriving && e->image_alpha < 1)) break;
            arriving = true;
            frames(1);
        }
        return e;
    }
    void strike(int core) {
        auto* c = static_cast<objCore*>(game.world.nth(kind_of<objCore>(), core));
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->lit());
        c->strike(*game.world.create<tstContractStriker>(0, 0));
    }

    // Draws the enemy alone on a transparent picture of the room and counts
    // its fully opaque pixels, and of those the white ones.
    struct Look {
        int opaque = 0;
        int white = 0;
    };
    Look look_of(objEnP& e) {
        Surface s(kRoomWidth, kRoomHeight);
        Renderer r(&s);
        e.on_draw(r);
        Look out;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const Rgba p = s.get_pixel(x, y);
                if (p.a != 255) continue;
                ++out.opaque;
                if (p.r == 255 && p.g == 255 && p.b == 255) ++out.white;
            }
        return out;
    }
};

TEST_P(EnemyContract, FlashesWhiteWhenABeamHitsIt) {
    const std::string name = GetParam();
    objEnP* e = enter_with_cores(name);
    ASSERT_NE(e, nullptr);
    // A boss keeps a hit point after the first core.
    e->hp = e->hp_max = 2;
    frames(1);
    ASSERT_LE(e->flash, 0) << name << " starts flashing before any hit";

    strike(0);
    EXPECT_EQ(e->flash, 1) << name;
    EXPECT_FALSE(e->fallen) << name << " fell although a core is still lit";
    const Look hit = look_of(*e);
    ASSERT_GT(hit.opaque, 0) << name << " draws nothing while flashing";
    EXPECT_EQ(hit.white, hit.opaque) << name << " is not a white silhouette while flashing";

    // The flash fades within a few frames; then it shows its own colours.
    for (int f = 0; f < 10 && e->flash > 0; ++f)
        frames(1);
    ASSERT_LE(e->flash, 0) << name << " still flashes 10 frames after the hit";
    const Look after = look_of(*e);
    ASSERT_GT(after.opaque, 0) << name << " draws nothing after its flash";
    EXPECT_LT(after.white, after.opaque) << name << " stays white after its flash";
}

TEST_P(EnemyContract, ShowsItsDefeatedLookWhenTheLastCoreIsStruck) {
    const std::string name = GetParam();
    objEnP* e = enter_with_cores(name);
    ASSERT_NE(e, nullptr);
    // A boss falls with the last core.
    e->hp = e->hp_max = 2;
    frames(1);
    strike(0);
    frames(5);
    ASSERT_FALSE(e->fallen) << name;
    strike(1);
    EXPECT_TRUE(e->fallen) << name << " did not fall with the room's last core";
    // A story boss falls through its blasts first.
    if (e->is_boss == objEnP::kStoryBoss) frames(objEnP::kBlasts * objEnP::kBlastSpacing + 20);
    ASSERT_EQ(game.world.nth(KindRegistry::global().find(name), 0), e) << name << " left";
    if (e->is_boss == objEnP::kExtraBoss) {
        EXPECT_FALSE(e->visible) << name << ": a defeated extra-stage boss is not drawn";
    } else {
        EXPECT_EQ(e->image_index, objEnP::kFrameDefeated) << name;
        EXPECT_EQ(e->image_speed, 0) << name << ": the defeated frame is held";
        EXPECT_TRUE(e->visible) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyContract, ::testing::ValuesIn(enemy_kind_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zk
