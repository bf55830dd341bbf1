// The room order: positions are fixed, so the file must give them exactly.
#include <gtest/gtest.h>

#include "core/floors/room_order.h"

namespace zk {
namespace {

TEST(RoomOrder, GameOrderHasEveryRoomAtItsPosition) {
    std::vector<std::string> problems;
    const RoomOrder order =
        RoomOrder::from_file(std::string(ZK_SOURCE_DIR) + "/assets/rooms/order.txt", &problems);
    EXPECT_TRUE(problems.empty());
    // Positions run from 0 to 179, so a wrong count stops the test before the look-ups repeat the
    // same failure.
    ASSERT_EQ(order.size(), 180);
    // The pairs pin the ends of runs: rm1FStage01 at 8 and rm1FStage15 at 22 leave exactly 15
    // places, and rm1FBoss must follow at 23. One line added or lost before a pair shifts it.
    const std::pair<int, const char*> fixed[] = {
        {0, "rmInit"},         {3, "rmMenu"},         {4, "rmTutorial01"},  {7, "rmTutorial04"},
        {8, "rm1FStage01"},    {22, "rm1FStage15"},   {23, "rm1FBoss"},     {24, "rm1FBossA"},
        {42, "rm3FStage01"},   {79, "rm6FStage01"},   {116, "rm9FStage01"}, {119, "rm10FStage01"},
        {153, "rm12FStage01"}, {156, "rm13FStage01"}, {157, "rm13FBoss"},   {158, "rm13FBossA"},
        {159, "rmEnding"},     {160, "rmStaffRoll"},  {161, "rmE01"},       {172, "rmE12"},
        {173, "rmSecret01"},   {178, "rmSecret06"},   {179, "rmCutscene"},
    };
    for (const auto& [pos, name] : fixed) {
        EXPECT_EQ(order.name_at(pos), name) << pos;
        // An earlier duplicate of a pinned name fails here even when name_at passes, because
        // look-ups by name stop at the first match.
        EXPECT_EQ(order.index_of(name), pos) << name;
    }
}

TEST(RoomOrder, ParsingSkipsCommentsBlanksAndCarriageReturns) {
    std::vector<std::string> problems;
    const RoomOrder order =
        RoomOrder::from_bytes("# header\r\nrmA\r\n\r\n  rmB  \n# rmNot\nrmA\nrmC", &problems);
    // Only names take positions: rmA 0, rmB 1, rmA again 2, rmC 3.
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order.name_at(1), "rmB");
    EXPECT_EQ(order.name_at(3), "rmC");  // last line without a newline
    // A repeated name takes its line but look-ups find the first.
    EXPECT_EQ(order.index_of("rmA"), 0);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(order.index_of("rmNot"), -1);
    EXPECT_EQ(order.name_at(-1), "");
    EXPECT_EQ(order.name_at(4), "");
}

TEST(RoomOrder, MissingFileGivesAnEmptyOrderAndAReport) {
    std::vector<std::string> problems;
    const RoomOrder order = RoomOrder::from_file("/nonexistent/order.txt", &problems);
    EXPECT_TRUE(order.empty());
    // An order can also be empty because its file holds no names; the report tells the two apart.
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace zk
