// The loudest moment of ordinary play: the last core of a room struck, every
// enemy hurt and exploding in the same frame. Captured as zarkenly-sim
// --audio captures a run, the mix must stay clear of full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "platform/headless/headless_platform.h"
#include "stage/cores.h"

namespace zk {
namespace {

struct ClearCase {
    const char* what;
    int enemies;
};

class RoomClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(RoomClear, TheLastStrikeNeverReachesFullScale) {
    const ClearCase c = GetParam();
    HeadlessPlatform platform(HeadlessConfig{});
    Game game(platform, GameOptions{"", 5, false});
    std::string entities = "objCore 0 0\nobjDoor 200 200\n";
    for (int i = 0; i < c.enemies; ++i)
        entities += "objEn0 " + std::to_string(100 + 60 * (i % 2)) + " " +
                    std::to_string(100 + 60 * (i / 2)) + "\n";
    std::vector<std::string> errors;
    RoomDef d = parse_room("[terrain]\n\n[entities]\n" + entities, "rmTest",
                           &game.rooms->default_legend(), errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    game.world.start_room_def(d);
    // Every sound of the strike in memory first, as a room of play has it.
    for (int group : {1, 2, 3})
        game.audio.load_group_async(group);
    game.audio.bank().wait_idle();
    for (int i = 0; i < 5; ++i)
        step_game(game);

    std::map<std::string, int> played;
    struct HookOff {
        ~HookOff() { audio_set_play_hook({}); }
    } hook_off;
    audio_set_play_hook([&](const Game& g, std::string_view name, uint64_t) {
        if (&g == &game) ++played[std::string(name)];
    });
    game.audio.start_capture();
    auto* core = static_cast<objCore*>(game.world.nth(kind_of<objCore>(), 0));
    ASSERT_NE(core, nullptr);
    core->strike(*core);
    for (int i = 0; i < 120; ++i)
        step_game(game);
    audio_set_play_hook({});
    const std::vector<float> cap = game.audio.take_capture();
    ASSERT_EQ(cap.size(), size_t(120 * 735 * 2));

    // The room was cleared in that frame: the strike, the hurt enemy and
    // every enemy exploding.
    EXPECT_EQ(played["sndSwitch"], 1);
    EXPECT_GE(played["sndHurt"], 1);
    EXPECT_GE(played["sndExplode"], c.enemies);
    int sounds = 0;
    for (const auto& [name, n] : played)
        sounds += n;

    std::string list;
    for (const auto& [name, n] : played)
        list += name + " x" + std::to_string(n) + " ";
    int full = 0, longest = 0, run = 0;
    float peak = 0;
    for (float x : cap) {
        peak = std::max(peak, std::fabs(x));
        full += std::fabs(x) >= 0.999f;
    }
    // Flat runs: the same value (held at a ceiling) many samples on end.
    for (size_t i = 2; i < cap.size(); i += 2) {
        run = (cap[i] == cap[i - 2] && std::fabs(cap[i]) > 0.5f) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(full, 0) << c.what << ": " << list << "(" << sounds << " sounds), peak " << peak;
    EXPECT_LT(peak, 0.999f) << c.what;
    EXPECT_LE(longest, 2) << c.what << ": a flat run of " << longest + 1 << " samples";
    EXPECT_GT(peak, 0.3f) << c.what << ": the strike should be heard";
    RecordProperty("sounds", list);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomClear,
                         ::testing::Values(ClearCase{"one enemy", 1}, ClearCase{"two enemies", 2},
                                           ClearCase{"three enemies", 3},
                                           ClearCase{"four enemies", 4}),
                         [](const auto& info) { return std::to_string(info.param.enemies); });

}  // namespace
}  // namespace zk
