// The room changes behind the closing doors and the band, and the floor
// banner's floors.
#include <gtest/gtest.h>

#include "core/game_flow/game_flow.h"
#include "frontend/transitions/floor_start.h"
#include "frontend/transitions/transitions.h"
#include "play/hud/hud.h"
#include "tests/results/fixture.h"

namespace zk {
namespace {

class Transitions : public ResultsGame {};

TEST_F(Transitions, EachFadeChangesTheRoomOnItsFrameAtItsDepthAndFinishesInTheNewRoom) {
    struct Case {
        const char* what;
        int fade;
        const Kind* kind;
        int depth;
        int change_frame;  // the frame whose end enters the target room
        int after;         // frames it lives on in the new room (its last step ends it)
    } cases[] = {
        {"a game starts: the closing doors", kFadeInterface, kind_of<objFadeInterface>(), -100, 80,
         30},
        {"a Perfect-mode restart: the band over the HUD", kFadeNextDoor, kind_of<objFadeNextDoor>(),
         -100, 25, 25},
        {"a door taken: the band under the HUD", kFadeDoor, kind_of<objFadeNextDoor>(), -89, 25,
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().start_room(g().room_index("rmMenu"));
        const int target = g().room_index("rm1FStage03");
        game_goto(g(), target, c.fade);
        ASSERT_EQ(w().count(c.kind), 1);
        Instance* t = w().nth(c.kind, 0);
        EXPECT_EQ(t->depth, c.depth);
        EXPECT_TRUE(t->persistent);
        run(c.change_frame - 1);
        EXPECT_EQ(w().room_name(), "rmMenu") << "changed before frame " << c.change_frame;
        run(1);
        EXPECT_EQ(w().room(), target) << "not changed on frame " << c.change_frame;
        ASSERT_EQ(w().count(c.kind), 1) << "it finishes in the new room";
        const int left = run_until([&] { return !w().exists(c.kind); }, 100);
        EXPECT_EQ(left, c.after);
    }
}

TEST_F(Transitions, TheDoorsShutFromFrame31AndTheGreyTitleShowsOnlyOnShutDoors) {
    game_goto(g(), g().room_index("rm1FStage03"), kFadeInterface);
    auto* d = w().first<objFadeInterface>();
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->opening(), 1);  // just outside the view
    EXPECT_EQ(d->title_alpha(), 0);
    run(30);
    EXPECT_EQ(d->state, objFadeInterface::kClosing);
    EXPECT_LT(d->title_alpha(), 1);
    run(1);
    EXPECT_EQ(d->state, objFadeInterface::kShut);
    EXPECT_EQ(d->animate, 1);
    EXPECT_EQ(d->opening(), 0);  // met in the middle
    EXPECT_EQ(d->title_alpha(), 1);
    run(49);
    EXPECT_EQ(d->state, objFadeInterface::kOpening);
}

TEST_F(Transitions, TheClosingDoorsTakeTheLastGamesHudAndPauseButtonWithThem) {
    game_set_floor(G(), 101);
    game_start(g(), kFadeNone);
    run(1);
    ASSERT_EQ(w().count<objUI>(), 1) << "the hero makes the HUD";
    const InstanceId old_hud = w().first<objUI>()->id;
    game_start(g(), kFadeInterface);
    run(79);
    EXPECT_NE(w().find(old_hud), nullptr) << "the HUD stays while the doors close";
    run(1);
    EXPECT_EQ(w().find(old_hud), nullptr) << "the new room starts without the old HUD";
    EXPECT_EQ(w().room(), G().floor_current_list.front());
}

TEST_F(Transitions, TheWhiteFlashFadesInTwentyFrames) {
    // Twenty steps of 0.05 from 1 land a hair below 0.
    w().create<objFadeWhite>(0, 0);
    EXPECT_EQ(run_until([&] { return !w().exists(kind_of<objFadeWhite>()); }, 100), 20);
}

TEST_F(Transitions, TheWhiteFadeGoesToTheNextRoomWhileWhiteAndClearsThere) {
    const int here = g().room_index("rm1FStage03");
    w().start_room(here);
    auto* f = w().create<objFoFiWhite>(0, 0);
    ASSERT_NE(f, nullptr);
    const int frames = run_until([&] { return w().room() != here; }, 200);
    // 40 frames up past 2 (the sum of forty 0.05 steps is a hair above),
    // 20 down to 1.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(w().room(), here + 1);
    EXPECT_EQ(w().count<objFoFiWhite>(), 1);
    EXPECT_EQ(run_until([&] { return !w().exists(kind_of<objFoFiWhite>()); }, 100), 20);
}

TEST_F(Transitions, TheBannerShowsOnNamedFloorsOnly) {
    struct Case {
        int floor_id;
        bool banner;
    } cases[] = {
        {101, true},     // 1F
        {201, true},     // 2F
        {10001, true},   // an extra stage
        {1, false},      // the tutorial
        {10013, false},  // the secret floor
        {2, false},      // the Challenge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor_id);
        game_set_floor(G(), c.floor_id);
        EXPECT_EQ(objFloorStart::floor_has_banner(G()), c.banner);
        w().destroy_all(kind_of<objFloorStart>());
        // Made as the HUD would, and by hand where the HUD would not.
        w().create<objFloorStart>(0, 0);
        run(1);
        EXPECT_EQ(w().count<objFloorStart>(), c.banner ? 1 : 0);
    }
}

TEST_F(Transitions, TheBannerFadesInHoldsAndGoesAfter185Frames) {
    game_set_floor(G(), 101);
    auto* b = w().create<objFloorStart>(0, 0);
    EXPECT_EQ(b->depth, -90);
    run(34);
    EXPECT_EQ(b->alpha, 0);
    EXPECT_EQ(b->length, 0.5);
    run(20);
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_GT(b->length, 0.5);
    const int more = run_until([&] { return !w().exists(kind_of<objFloorStart>()); }, 300);
    EXPECT_EQ(54 + more, 184);
}

}  // namespace
}  // namespace zk
