// The floor table as boot registers it.
#include <gtest/gtest.h>

#include "core/floors/floor_registry.h"

namespace zk {
namespace {

// Checks the floor table that floor_register_all builds from the room order: each floor's fields,
// its pool of rooms, and lookup by id. Rooms are held as positions in the order, so the tests turn
// them back into names through order_ wherever a name says more than a number. The order is read
// once and shared by the suite, while the globals are filled anew for each test. The last two
// tests use small orders written in place, so their positions can be counted by hand.
class FloorRegistry : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, and SetUp dereferences the result, so order_ must
    // be set by then. The tests only read it, which is what lets them share one copy;
    // TearDownTestSuite frees it.
    static void SetUpTestSuite() {
        order_ = new RoomOrder(
            RoomOrder::from_file(std::string(ZK_SOURCE_DIR) + "/assets/rooms/order.txt"));
    }
    static void TearDownTestSuite() { delete order_; }

    // Each test gets its own fixture object, so a floor selected or a problem recorded in one test
    // can't show up in another.
    void SetUp() override {
        g.reset_to_boot_defaults(rng);
        floor_register_all(g, *order_, &problems);
    }

    std::vector<std::string> names(const std::vector<int>& rooms) const {
        std::vector<std::string> out;
        for (int r : rooms)
            out.push_back(order_->name_at(r));
        return out;
    }

    static RoomOrder* order_;
    Rng rng{1};
    Globals g;
    std::vector<std::string> problems;
};
RoomOrder* FloorRegistry::order_ = nullptr;

// One expected floor. rooms is checked against both the stored count and the real size of the
// pool; length and boss are compared only for kFloorRandom rows, so the 0 and "" in the other rows
// are placeholders.
struct Row {
    int index, id;
    const char *caption, *caption_short;
    int name_index, type, rooms, length;
    const char *boss, *boss_music, *music;
};

TEST_F(FloorRegistry, EveryFloorAsRegistered) {
    EXPECT_TRUE(problems.empty());
    // Stops the test here on a wrong count, before the rows index into the per-floor arrays.
    ASSERT_EQ(g.floor_count, 28);
    const Row rows[] = {
        {0, 101, "1F", "1F", 0, 2, 15, 5, "rm1FBoss", "sndBossMusicA", "sndMusicA"},
        {1, 201, "2F", "2F", 1, 2, 15, 5, "rm2FBoss", "sndBossMusicA", "sndMusicK"},
        {2, 301, "3F", "3F", 2, 2, 1, 1, "rm3FBoss", "sndBossMusicA", "sndMusicG"},
        {3, 401, "4F", "4F", 3, 2, 15, 5, "rm4FBoss", "sndBossMusicA", "sndMusicE"},
        {4, 501, "5F", "5F", 4, 2, 15, 5, "rm5FBoss", "sndBossMusicA", "sndMusicH"},
        {5, 601, "6F", "6F", 5, 2, 1, 1, "rm6FBoss", "sndBossMusicA", "sndMusicJ"},
        {6, 701, "7F", "7F", 6, 2, 15, 5, "rm7FBoss", "sndBossMusicC", "sndMusicC"},
        {7, 801, "8F", "8F", 7, 2, 15, 5, "rm8FBoss", "sndBossMusicC", "sndMusicI"},
        {8, 901, "9F", "9F", 8, 2, 1, 1, "rm9FBoss", "sndBossMusicC", "sndMusicG"},
        {9, 1001, "10F", "10F", 9, 2, 15, 5, "rm10FBoss", "sndBossMusicC", "sndMusicD"},
        {10, 1101, "11F", "11F", 10, 2, 15, 5, "rm11FBoss", "sndBossMusicC", "sndMusicB"},
        {11, 1201, "12F", "12F", 11, 2, 1, 1, "rm12FBoss", "sndBossMusicC", "sndMusicJ"},
        {12, 1301, "13F", "13F", 12, 2, 1, 1, "rm13FBoss", "sndBossMusicB", "sndMusicF"},
        {13, 1, "Tutorial", "TT", 13, 0, 4, 0, "", "", "sndMusicJ"},
        {14, 10001, "Ex.1", "Ex1", 14, 1, 1, 0, "", "", "sndMusicJ"},
        {15, 10002, "Ex.2", "Ex2", 15, 1, 1, 0, "", "", "sndMusicG"},
        {16, 10003, "Ex.3", "Ex3", 16, 1, 1, 0, "", "", "sndMusicJ"},
        {17, 10004, "Ex.4", "Ex4", 17, 1, 1, 0, "", "", "sndMusicG"},
        {18, 10005, "Ex.5", "Ex5", 18, 1, 1, 0, "", "", "sndMusicJ"},
        {19, 10006, "Ex.6", "Ex6", 19, 1, 1, 0, "", "", "sndMusicG"},
        {20, 10007, "Ex.7", "Ex7", 20, 1, 1, 0, "", "", "sndMusicJ"},
        {21, 10008, "Ex.8", "Ex8", 21, 1, 1, 0, "", "", "sndMusicG"},
        {22, 10009, "Ex.9", "Ex9", 22, 1, 1, 0, "", "", "sndMusicJ"},
        {23, 10010, "Ex.10", "Ex10", 23, 1, 1, 0, "", "", "sndMusicG"},
        {24, 10011, "Ex.11", "Ex11", 24, 1, 1, 0, "", "", "sndMusicJ"},
        {25, 10012, "Ex.12", "Ex12", 25, 1, 1, 0, "", "", "sndMusicG"},
        {26, 10013, "???", "???", -1, 1, 6, 0, "", "", "sndMusicL"},
        {27, 2, "Challenge", "A", -1, 1, 13, 0, "", "", "sndMusicL"},
    };
    for (const Row& r : rows) {
        const size_t i = size_t(r.index);
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(g.floor_id[i], r.id);
        EXPECT_EQ(g.floor_caption[i], r.caption);
        EXPECT_EQ(g.floor_caption_short[i], r.caption_short);
        EXPECT_EQ(g.floor_name_index[i], r.name_index);
        EXPECT_EQ(g.floor_type[i], r.type);
        EXPECT_EQ(g.floor_rooms[i], r.rooms);
        EXPECT_EQ(int(g.floor_room[i].size()), r.rooms);
        // Other floors hold -1 as their boss, which is no position in the order, so the name
        // lookup has to stay inside this branch.
        if (r.type == kFloorRandom) {
            EXPECT_EQ(g.floor_length[i], r.length);
            EXPECT_EQ(order_->name_at(g.floor_boss[i]), r.boss);
        } else {
            EXPECT_EQ(g.floor_boss[i], -1);
        }
        EXPECT_EQ(g.floor_music_boss[i], r.boss_music);
        EXPECT_EQ(g.floor_musics[i], 1);
        EXPECT_EQ(g.floor_music[i], std::vector<std::string>{r.music});
    }
    // The stage list is expected to hold the indices 0 to 12, the thirteen tower floors, and none
    // of the tutorial, extra or challenge floors.
    std::vector<int> tower(13);
    for (int i = 0; i < 13; ++i)
        tower[size_t(i)] = i;
    EXPECT_EQ(g.floor_stage_list, tower);
}

TEST_F(FloorRegistry, PoolsBelongToTheirFloorOnly) {
    // 1F's prefix must not pick up 10F..13F, nor any boss room; and so for
    // every tower floor.
    for (int f = 0; f < 13; ++f) {
        const std::string prefix = "rm" + std::to_string(f + 1) + "FStage";
        // Starts below every valid position so that the first room passes; the strict comparison
        // then rejects a room listed twice as well as one out of order.
        int last = -1;
        for (int r : g.floor_room[size_t(f)]) {
            const std::string& n = order_->name_at(r);
            EXPECT_TRUE(n.starts_with(prefix)) << n;
            EXPECT_NE(r, g.floor_boss[size_t(f)]);
            EXPECT_GT(r, last) << "pool not in room order";
            last = r;
        }
    }
    // Walked in room order: positions 8 to 22.
    const std::vector<int>& pool = g.floor_room[0];
    std::vector<int> expected(15);
    // Fifteen rooms starting at 8, so the last is 8 + 14 = 22. Adding or moving a room ahead of
    // these in order.txt shifts the numbers and fails this check even when the pool is right.
    for (int k = 0; k < 15; ++k)
        expected[size_t(k)] = 8 + k;
    EXPECT_EQ(pool, expected);
    // Index 9 is floor 10F, one less than the number in its caption.
    EXPECT_EQ(names(g.floor_room[9]).front(), "rm10FStage01");
    EXPECT_EQ(names(g.floor_room[12]), std::vector<std::string>{"rm13FStage01"});
}

TEST_F(FloorRegistry, FixedFloorsKeepTheirRoomsInOrder) {
    EXPECT_EQ(names(g.floor_room[13]), (std::vector<std::string>{"rmTutorial01", "rmTutorial02",
                                                                 "rmTutorial03", "rmTutorial04"}));
    EXPECT_EQ(names(g.floor_room[23]), std::vector<std::string>{"rmE10"});
    EXPECT_EQ(names(g.floor_room[26]),
              (std::vector<std::string>{"rmSecret01", "rmSecret02", "rmSecret03", "rmSecret04",
                                        "rmSecret05", "rmSecret06"}));
    const std::vector<std::string> challenge = names(g.floor_room[27]);
    // The loop below indexes up to 12, so a short list must end the test first.
    ASSERT_EQ(challenge.size(), 13u);
    for (int n = 1; n <= 13; ++n) {
        // Slot 0 holds rm1FBossA and slot 12 holds rm13FBossA.
        EXPECT_EQ(challenge[size_t(n - 1)], "rm" + std::to_string(n) + "FBossA");
    }
}

TEST_F(FloorRegistry, LookUpAndSelectById) {
    // Pairs of id and expected index. Ids don't rise with the index: id 1 sits at 13 and id 2 at
    // 27, after 10013 at 26. Ids that no floor has give -1, including 3 and 10014, which lie just
    // past used ones.
    const std::pair<int, int> cases[] = {{2, 27},     {1, 13},     {3, -1}, {101, 0}, {1301, 12},
                                         {10001, 14}, {10013, 26}, {0, -1}, {-1, -1}, {10014, -1}};
    for (const auto& [id, index] : cases)
        EXPECT_EQ(floor_get_index(g, id), index) << id;

    game_set_floor(g, 401);
    EXPECT_EQ(g.floor_current, 3);
    // An unknown id replaces the selection with -1 instead of leaving floor 3 selected.
    game_set_floor(g, 55);
    EXPECT_EQ(g.floor_current, -1);
}

TEST(FloorRegistryCalls, ExplicitBossRoomIsLeftOutOfAMatchingPool) {
    Rng rng(1);
    Globals g;
    g.reset_to_boot_defaults(rng);
    // Positions are rmXBoss 0, rmXa 1, rmY 2 and rmXb 3. The prefix rmX matches 0, 1 and 3; room 0
    // is passed as the boss, which leaves 1 and 3 for the pool.
    const RoomOrder order = RoomOrder::from_bytes("rmXBoss\nrmXa\nrmY\nrmXb\n");
    // floor_set_bgm takes the index that floor_add_normal returns and hands it back, so the two
    // calls can be nested.
    const int idx = floor_set_bgm(g, floor_add_normal(g, order, 7, "X", "X", -1, "rmX", 2, 0),
                                  "sndBoss", {"sndOne", "sndTwo"});
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(g.floor_room[0], (std::vector<int>{1, 3}));
    EXPECT_EQ(g.floor_rooms[0], 2);
    EXPECT_EQ(g.floor_musics[0], 2);
    EXPECT_EQ(g.floor_music_boss[0], "sndBoss");
    // The first floor with an id wins.
    floor_add_single(g, 7, "Y", "Y", -1, false, {2});
    EXPECT_EQ(floor_get_index(g, 7), 0);
    // The second floor with id 7 is still added, at index 1; lookup by id just never reaches it.
    EXPECT_EQ(g.floor_count, 2);
}

TEST(FloorRegistryCalls, RoomsMissingFromTheOrderAreReportedNotFatal) {
    Rng rng(1);
    Globals g;
    g.reset_to_boot_defaults(rng);
    std::vector<std::string> problems;
    // Only one stage room of 1F is present here. All 28 floors must still be registered, so that
    // indices keep their meaning, with -1 for the boss that wasn't found and a pool of just the
    // room at position 1.
    floor_register_all(g, RoomOrder::from_bytes("rmInit\nrm1FStage01\n"), &problems);
    EXPECT_EQ(g.floor_count, 28);
    EXPECT_EQ(g.floor_boss[0], -1);
    EXPECT_EQ(g.floor_room[0], std::vector<int>{1});
    EXPECT_FALSE(problems.empty());
}

}  // namespace
}  // namespace zk
