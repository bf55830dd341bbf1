// The menu room and stage select: a stage started there is left for the
// menu room, which opens stage select again on that stage.
#include "core/game_flow/game_flow.h"
#include "tests/story_menu/fixture.h"

namespace zk::test {
namespace {

constexpr int F(int n) {
    return floor_id_of_tower(n);
}

class MenuRoom : public StoryMenu {};

// The menu room opens stage select again when play started there ends.
TEST_F(MenuRoom, LeavingAStageStartedHereReopensStageSelectOnThatStage) {
    G().stage_map = {{F(1), 1}, {F(2), 1}, {F(3), 2}};
    G().last_menu_state = 1;
    w().start_room(g().room_index("rmMenu"));
    run(kSettle);
    objStoryModeStageSelect* s = stage_select();
    ASSERT_NE(s, nullptr) << "rmMenu opens stage select for last_menu_state 1";
    presses({Key::Right, Key::Right});
    press(Key::Enter, 1, 0);
    ASSERT_EQ(G().floor_current, floor_get_index(G(), F(3)));
    for (int i = 0; i < 200 && w().room_name() == "rmMenu"; ++i)
        run(1);
    ASSERT_NE(w().room_name(), "rmMenu");
    // Every exit from play goes back to the menu room.
    game_goto(g(), g().room_index("rmMenu"), kFadeInterface);
    for (int i = 0; i < 200 && w().room_name() != "rmMenu"; ++i)
        run(1);
    ASSERT_EQ(w().room_name(), "rmMenu");
    run(kSettle);
    s = stage_select();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(hovered(), s->button_of_stage(F(3))) << "the focus is on the stage just played";
}

}  // namespace
}  // namespace zk::test
