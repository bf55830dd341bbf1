// Starting games, the draw of rooms, the door rule, clear results and the
// story slot, on a game whose globals stand as boot leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/audio/audio.h"
#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "platform/headless/headless_platform.h"
#include "play/hud/hud.h"
#include "player/aftermath.h"
#include "state/protected/variables.h"

namespace zk {

// Stands in for the hero at the door.
class objFlowTestHero : public Instance {
    ZK_KIND_BODY(objFlowTestHero)
};
ZK_KIND_ROOT(objFlowTestHero);

namespace {

class GameFlow : public ::testing::Test {
  protected:
    GameFlow() : platform(HeadlessConfig{}) {
        GameOptions opts;
        opts.seed = 5;
        opts.wait_for_sound_groups = true;
        game = std::make_unique<Game>(platform, opts);
        G().reset_to_boot_defaults(game->world.rng);
        floor_register_all(G(), game->room_order);
        game->world.start_room(game->room_index("rmMenu"));
    }
    Globals& G() { return game->global; }
    Game& g() { return *game; }
    int hp() { return variable_get(G(), G().current_hp); }
    int max_hp() { return variable_get(G(), G().max_hp); }
    // Lets a room change asked for during the frame take effect.
    void settle() { step_game(*game); }
    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            step_game(*game);
    }
    // The band of a door taken changes the room on its 25th frame, the
    // closing doors on their 80th.
    static constexpr int kBandFrames = 25, kDoorsFrames = 80;
    void start(int id, int fade = kFadeNone) {
        game_set_floor(G(), id);
        game_start(g(), fade);
        settle();
    }
    objFlowTestHero* hero() { return game->world.create<objFlowTestHero>(100, 200); }
    void take_door() {
        game_take_door(g(), *hero(), 140, 300);
        settle(kBandFrames);
    }
    std::vector<int> pool(int id) { return G().floor_room[size_t(floor_get_index(G(), id))]; }

    HeadlessPlatform platform;
    std::unique_ptr<Game> game;
};

TEST_F(GameFlow, ArrayShuffleKeepsEveryElementAndFollowsTheSeed) {
    std::vector<int> base(15);
    for (int i = 0; i < 15; ++i)
        base[size_t(i)] = 100 + i;
    Rng a(9), b(9), c(10);
    std::vector<int> x = base, y = base, z = base;
    array_shuffle(x, a);
    array_shuffle(y, b);
    array_shuffle(z, c);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
    EXPECT_NE(x, base);
    std::sort(x.begin(), x.end());
    EXPECT_EQ(x, base);
    std::vector<int> empty;
    array_shuffle(empty, a);
    EXPECT_TRUE(empty.empty());
}

TEST_F(GameFlow, ARandomFloorPlaysFiveDistinctPoolRooms) {
    std::set<std::vector<int>> draws;
    for (int run = 0; run < 4; ++run) {
        start(101);
        const std::vector<int>& list = G().floor_current_list;
        ASSERT_EQ(list.size(), 5u);
        const std::vector<int> p = pool(101);
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 5u);
        for (int room : list) {
            EXPECT_NE(std::find(p.begin(), p.end(), room), p.end()) << room;
            EXPECT_EQ(g().room_order.name_at(room).rfind("rm1FStage", 0), 0u);
        }
        EXPECT_EQ(g().world.room(), list.front());
        EXPECT_EQ(G().floor_current_number, 0);
        draws.insert(list);
    }
    EXPECT_GT(draws.size(), 1u);  // the generator moves on between games
}

TEST_F(GameFlow, FixedAndSingleRoomFloorsPlayTheirList) {
    start(301);  // a pool of one, drawing one
    ASSERT_EQ(G().floor_current_list.size(), 1u);
    EXPECT_EQ(g().room_order.name_at(G().floor_current_list[0]), "rm3FStage01");
    start(10013);
    EXPECT_EQ(G().floor_current_list, pool(10013));
    EXPECT_EQ(g().room_order.name_at(g().world.room()), "rmSecret01");
}

TEST_F(GameFlow, PerfectModeOnlyFromAPerfectStorySlot) {
    struct Case {
        int save_current;
        int slot_mode;
        int id;
        int mode, hp;
        int hits = 0;  // the hit count once the first room is entered
    } cases[] = {
        {0, 1, 101, 1, 1},   // a Perfect slot
        {0, 0, 101, 0, 3},   // a Normal slot
        {-1, 1, 101, 0, 3},  // the stage select, after a Perfect slot
        // the tutorial: its first room counts one hit, so it never clears perfect
        {-1, 1, 1, 0, 3, 1},
        {-1, 1, 2, 0, 3},     // the Challenge
        {2, 1, 10001, 1, 1},  // any floor played from a Perfect slot
    };
    for (const Case& c : cases) {
        G().save_mode = {c.slot_mode, c.slot_mode, c.slot_mode};
        G().save_current = c.save_current;
        G().hit_count = 5;
        variable_set(G(), g().world.rng, G().current_hp_bonus, 7);
        start(c.id);
        EXPECT_EQ(G().floor_current_mode, c.mode) << c.save_current << " " << c.id;
        EXPECT_EQ(max_hp(), c.hp);
        EXPECT_EQ(hp(), c.hp);
        EXPECT_EQ(variable_get(G(), G().current_hp_bonus), 0);
        EXPECT_EQ(G().hit_count, c.hits) << c.id;
    }
}

TEST_F(GameFlow, NoFloorRestartsTheCurrentRoom) {
    const int menu = g().world.room();
    start(3);  // no such floor
    EXPECT_EQ(G().floor_current, -1);
    EXPECT_TRUE(G().floor_current_list.empty());
    EXPECT_EQ(g().world.room(), menu);
    EXPECT_EQ(max_hp(), 3);
}

TEST_F(GameFlow, TheFadeGoesToTheTransitionsAndNoneChangesAtOnce) {
    std::vector<std::pair<int, int>> asked;
    g().transition_start = [&](Game&, int fade, int room) {
        asked.emplace_back(fade, room);
        return true;
    };
    const int menu = g().world.room();
    start(10001, kFadeInterface);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(int(kFadeInterface), g().room_index("rmE01")));
    EXPECT_EQ(g().world.room(), menu);  // the transition changes the room, later
    start(10001, kFadeNone);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(g().world.room(), g().room_index("rmE01"));
}

TEST_F(GameFlow, TheChallengeKeepsOneScoreCounterWithItsOwnSlots) {
    start(2);
    EXPECT_EQ(G().floor_current_list.size(), 13u);
    EXPECT_EQ(g().room_order.name_at(G().floor_current_list.back()), "rm13FBossA");
    auto* counter = g().world.first<objUIScoreCounter>();
    ASSERT_NE(counter, nullptr);
    // Made invisible, it shows once a room starts with the hero in it.
    EXPECT_TRUE(counter->visible);
    EXPECT_EQ(counter->depth, -90);
    EXPECT_EQ(std::set<int>({counter->total_score, counter->bonus, counter->max_bonus}),
              std::set<int>({3, 4, 5}));
    EXPECT_EQ(variable_get(G(), counter->total_score), 0);

    // Through the rooms of the run, and a retry reuses the freed slots.
    game_take_door(g(), *hero(), 0, 0);
    settle(kBandFrames);
    EXPECT_EQ(g().world.count<objUIScoreCounter>(), 1);
    start(2);
    EXPECT_EQ(g().world.count<objUIScoreCounter>(), 1);
    EXPECT_EQ(G().variable_count(), 6);

    // Another game abandons the run.
    start(101);
    EXPECT_EQ(g().world.count<objUIScoreCounter>(), 0);
    for (int slot = 3; slot < 6; ++slot)
        EXPECT_FALSE(G().variables.is_live(slot));
}

TEST_F(GameFlow, CutsceneFloors) {
    for (int n = 1; n <= 13; ++n) {
        game_set_floor(G(), floor_id_of_tower(n));
        EXPECT_EQ(is_cutscene_appear(G()), n == 1 || n == 4 || n == 7 || n == 10 || n == 13) << n;
    }
    for (int id : {1, 2, 10001, 10013, 3}) {
        game_set_floor(G(), id);
        EXPECT_FALSE(is_cutscene_appear(G())) << id;
    }
    game_set_floor(G(), 1301);
    cutscene_start(g());
    settle(kDoorsFrames - 1);
    EXPECT_NE(g().world.room_name(), "rmCutscene");
    settle();
    EXPECT_EQ(g().world.room_name(), "rmCutscene");
}

TEST_F(GameFlow, DoorsLeadThroughTheDrawnRoomsToTheBoss) {
    std::vector<int> fades;
    g().transition_start = [&](Game&, int fade, int) {
        fades.push_back(fade);
        return false;  // and the room changes at once
    };
    start(101);
    const std::vector<int> list = G().floor_current_list;
    for (int n = 1; n < 5; ++n) {
        take_door();
        EXPECT_EQ(G().floor_current_number, n);
        EXPECT_EQ(g().world.room(), list[size_t(n)]);
    }
    take_door();
    EXPECT_EQ(G().floor_current_number, 5);
    EXPECT_EQ(g().world.room_name(), "rm1FBoss");
    EXPECT_EQ(platform.writes(), 0);  // no story slot, nothing saved
    EXPECT_EQ(fades, std::vector<int>(5, kFadeDoor));
}

TEST_F(GameFlow, APoolOfOnePlaysItsRoomAndThenTheBossRoom) {
    start(301);
    EXPECT_EQ(g().world.room_name(), "rm3FStage01");
    take_door();
    EXPECT_EQ(G().floor_current_number, 1);
    EXPECT_EQ(g().world.room_name(), "rm3FBoss");
}

// The door's sounds go through the game's sound calls, so the tools that line
// a capture up with the frames hear them too; the clear jingle only with music on.
TEST_F(GameFlow, DoorSoundsAreHeardAndTheClearJingleNeedsMusic) {
    std::vector<std::string> heard;
    audio_set_play_hook(
        [&](const Game&, std::string_view name, uint64_t) { heard.emplace_back(name); });
    struct Case {
        int id;
        int music_on;
        std::vector<std::string> sounds;
    } cases[] = {
        {101, 1, {"sndNextRoom"}},                // on to the next drawn room
        {10001, 1, {"sndNextRoom", "sndClear"}},  // the single room of an extra stage
        {10001, 0, {"sndNextRoom"}},
    };
    for (const Case& c : cases) {
        G().is_music_on = c.music_on;
        start(c.id);
        heard.clear();
        game_take_door(g(), *hero(), 140, 300);
        EXPECT_EQ(heard, c.sounds) << c.id << " music " << c.music_on;
        settle(kBandFrames);
    }
    audio_set_play_hook({});
}

TEST_F(GameFlow, TheLastDoorOfAFixedFloorGivesTheClearAtOnce) {
    start(10005);
    const int room = g().world.room();
    objFlowTestHero* h = hero();
    const InstanceId id = h->id;
    h->depth = -3;
    game_take_door(g(), *h, 140, 300);
    EXPECT_EQ(g().world.find(id), nullptr);  // the hero went
    // He stands in the door instead.
    objPlayerStand* s = g().world.first<objPlayerStand>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->x.get(), 130);
    EXPECT_EQ(s->y.get(), 320);
    EXPECT_EQ(s->depth, -3);
    settle();
    EXPECT_EQ(g().world.room(), room);
    EXPECT_EQ(G().floor_current_number, 1);
}

TEST_F(GameFlow, GameOverEndsPlayInTheRoomAndTheHudFades) {
    start(101);
    const int room = g().world.room();
    objUI* ui = g().world.create<objUI>(0, 0);
    ASSERT_EQ(ui->enabled, 1);
    game_over(g());
    EXPECT_EQ(ui->enabled, 0);
    settle();
    EXPECT_EQ(g().world.room(), room);
}

TEST_F(GameFlow, ADoorOutsideAnyFloorLeadsToTheNextRoomAndKeepsTheHero) {
    g().world.start_room(g().room_index("rm5FStage03"));
    G().floor_current = -1;
    objFlowTestHero* h = hero();
    game_take_door(g(), *h, 0, 0);
    EXPECT_TRUE(h->alive());
    settle(kBandFrames - 1);
    EXPECT_EQ(g().world.room_name(), "rm5FStage03");
    settle();
    EXPECT_EQ(g().world.room_name(), "rm5FStage04");
    EXPECT_EQ(G().floor_current_number, 0);
}

TEST_F(GameFlow, ADoorInARoomOutsideTheOrderLeadsToTheMenu) {
    // A room made from a file has no place in the order, so no next room:
    // its door must not start the game over from the boot room.
    RoomDef def;
    def.name = "rmFromAFile";
    g().world.start_room_def(def);
    ASSERT_EQ(g().world.room(), -1);
    G().floor_current = -1;
    objFlowTestHero* h = hero();
    game_take_door(g(), *h, 0, 0);
    EXPECT_TRUE(h->alive());
    settle(kBandFrames);
    EXPECT_EQ(g().world.room_name(), "rmMenu");
}

TEST_F(GameFlow, StoryPlaySavesTheProfileAtEveryDoor) {
    G().save_current = 1;
    G().save_stage[1] = 201;
    start(201);
    take_door();
    take_door();
    EXPECT_EQ(platform.writes(), 2);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform.read_file("profile0.dat", bytes));
    EXPECT_GT(platform.commits(), 0);
}

TEST_F(GameFlow, AClearResultNeverGoesDown) {
    start(101);
    G().hit_count = 0;
    EXPECT_EQ(stage_clear(g()), 2);
    EXPECT_EQ(stage_get(G(), 101), 2);
    G().hit_count = 1;
    EXPECT_EQ(stage_clear(g()), 1);
    EXPECT_EQ(stage_get(G(), 101), 2);
    EXPECT_EQ(platform.writes(), 2);  // each clear saves the profile

    start(201);
    G().hit_count = 3;
    EXPECT_EQ(stage_clear(g()), 1);
    EXPECT_EQ(stage_get(G(), 201), 1);
    EXPECT_EQ(stage_get(G(), 301), 0);

    // stage_set stores as told; only a clear keeps the best.
    stage_set(G(), 201, 0);
    EXPECT_EQ(stage_get(G(), 201), 0);

    // Without a floor the result still comes back, and nothing is stored.
    G().floor_current = -1;
    G().hit_count = 0;
    EXPECT_EQ(stage_clear(g()), 2);
    EXPECT_EQ(platform.writes(), 3);
}

TEST_F(GameFlow, ClearsReportTheirAchievementsOutsideTheTutorial) {
    for (int n = 1; n <= 12; ++n)
        stage_set(G(), floor_id_of_tower(n), 2);
    start(1301);
    G().hit_count = 0;
    stage_clear(g());
    for (int a : {13, 14, 15})
        EXPECT_EQ(G().achievement_map[a], 1) << a;

    start(10002);
    G().hit_count = 4;
    stage_clear(g());
    EXPECT_EQ(G().achievement_map[11], 1);

    G().achievement_map.clear();
    start(1);
    EXPECT_FALSE(stage_is_current_normal(G()));
    G().hit_count = 6;
    stage_clear(g());
    G().hit_count = 0;
    stage_clear(g());
    EXPECT_TRUE(G().achievement_map.empty());
}

TEST_F(GameFlow, NormalMeansAFloorThatIsNotTheTutorial) {
    G().floor_current = -1;
    EXPECT_FALSE(stage_is_current_normal(G()));
    for (int id : {101, 2, 10001, 10013}) {
        game_set_floor(G(), id);
        EXPECT_TRUE(stage_is_current_normal(G())) << id;
    }
    game_set_floor(G(), 1);
    EXPECT_FALSE(stage_is_current_normal(G()));
}

TEST_F(GameFlow, TheStorySlotMovesToTheNextFloorAndStartsIt) {
    G().save_current = 2;
    G().save_stage[2] = 101;
    game_set_floor(G(), 101);
    game_advance_story_slot(g());
    settle(kDoorsFrames);
    EXPECT_EQ(G().save_stage[2], 201);
    EXPECT_EQ(G().floor_current, floor_get_index(G(), 201));
    EXPECT_EQ(G().floor_current_list.size(), 5u);
    EXPECT_EQ(g().world.room(), G().floor_current_list.front());
    EXPECT_EQ(platform.writes(), 1);

    // 3F leads to 4F, which opens with its cutscene.
    G().save_stage[2] = 301;
    game_advance_story_slot(g());
    settle(kDoorsFrames);
    EXPECT_EQ(G().save_stage[2], 401);
    EXPECT_EQ(g().world.room_name(), "rmCutscene");
    EXPECT_EQ(G().save_stage[0], -1);
    EXPECT_EQ(G().save_stage[1], -1);
}

}  // namespace
}  // namespace zk
