// The stage clear, the game over's pop-up and the life-up text.
#include <gtest/gtest.h>

#include "core/game_flow/game_flow.h"
#include "core/messages.h"
#include "frontend/results/results.h"
#include "frontend/transitions/transitions.h"
#include "play/results/game_over.h"
#include "tests/results/fixture.h"

namespace zk {
namespace {

// Drives the end-of-run screens by creating each one directly in a live headless game, then
// stepping frames and checking what exists, which room is current and what was saved. Cases in a
// test share one game, so every case sets the floor and the globals it depends on first. The
// looping tests end a case with 40 more frames, giving the room change time to play out before the
// next case starts. Delays are checked by frame count, so the order of creating and stepping
// matters.
class Results : public ResultsGame {};

TEST_F(Results, AStageClearRecordsItsResultShowsItsFrameAndGoesOnAfter260Frames) {
    struct Case {
        const char* what;
        int slot;  // story slot, -1 none
        int hit_count;
        int result, frame;
        const char* next_room;  // entered 80 frames after the wait, behind the doors
    } cases[] = {
        {"story play, no hit: perfect, on to 3F", 0, 0, 2, 1, "rm3FStage01"},
        {"story play, hit: on to 3F", 0, 2, 1, 0, "rm3FStage01"},
        {"stage select: the menu", -1, 0, 2, 1, "rmMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G().stage_map.clear();
        G().save_current = c.slot;
        // The slot starts at stage 201, so finding 301 in it afterwards can only come from this
        // clear.
        if (c.slot >= 0) G().save_stage[size_t(c.slot)] = 201;
        game_set_floor(G(), 201);
        game_start(g(), kFadeNone);
        run(1);
        // Set after the start and its first frame, so nothing they do to the count can alter the
        // case, and before the screen is created, because the result is already read from it on
        // the next lines.
        G().hit_count = c.hit_count;
        auto* s = static_cast<objStageClear*>(w().create_kind(role_kind<RoleStageClear>(), 0, 0));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->depth, -90);
        EXPECT_EQ(s->clear_status, c.result);
        EXPECT_EQ(int(s->image_index), c.frame);
        EXPECT_EQ(stage_get(G(), 201), c.result);
        const int room = w().room();
        // Stopping one frame short pins the delay from both sides: no doors after 259 frames,
        // doors after the 260th.
        run(objStageClear::kDelay - 1);
        EXPECT_FALSE(w().exists(kind_of<objFadeInterface>()));
        run(1);
        EXPECT_TRUE(w().exists(kind_of<objFadeInterface>())) << "the doors close at frame 260";
        run(80);
        EXPECT_NE(w().room(), room);
        EXPECT_EQ(w().room_name(), c.next_room);
        if (c.slot >= 0) {
            EXPECT_EQ(G().save_stage[size_t(c.slot)], 301);
        }
        run(40);
    }
}

TEST_F(Results, TheTutorialsEndClearsNeedTutorialOnceAndSaves) {
    struct Case {
        int need_before;
        int writes;  // profile saves by the screen's end
    } cases[] = {
        {1, 1},  // the first run: no longer asked for, saved
        {0, 0},  // a second run from the settings: nothing to save for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need_before);
        G().save_current = -1;
        G().need_tutorial = c.need_before;
        game_set_floor(G(), 1);
        w().start_room(g().room_index("rmTutorial04"));
        w().create_kind(role_kind<RoleStageClear>(), 0, 0);
        // Counted after the screen is created, so only saves made during its wait are compared.
        const int writes = platform.writes();
        run(objStageClear::kDelay);
        EXPECT_EQ(G().need_tutorial, 0);
        EXPECT_EQ(platform.writes() - writes, c.writes);
        run(80);
        EXPECT_EQ(w().room_name(), "rmMenu");
        run(40);
    }
}

TEST_F(Results, TheGameOverShowsItsPictureThenRetryAndExit) {
    struct Case {
        const char* what;
        bool retry;
        const char* room;  // 80 frames after the press
    } cases[] = {
        {"Retry: the same floor again", true, ""},
        {"Exit: the menu", false, "rmMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_set_floor(G(), 10001);
        game_start(g(), kFadeNone);
        run(1);
        // Kept because the Retry case has no fixed room name: it must come back to whichever room
        // this floor opened in.
        const std::string first = w().room_name();
        auto* over = w().create_kind(role_kind<RoleGameOver>(), 0, 0);
        ASSERT_NE(over, nullptr);
        EXPECT_TRUE(over->visible);
        run(objGameOver::kDelay);
        EXPECT_FALSE(w().exists(kind_of<objGameOver>()));
        auto* popup = w().first<objGameOverPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(w().count<objCommonButtonNative>(), 2);
        EXPECT_EQ(button_hovered(w()), popup->button_retry) << "Retry starts highlighted";
        ButtonPressed press{c.retry ? popup->button_retry : popup->button_exit};
        // Sending the message straight to the popup skips focus and key timing. The handler clears
        // show_ground at once, while the buttons are checked a frame later.
        w().send(*popup, press);
        EXPECT_EQ(popup->show_ground, 0);
        run(1);
        EXPECT_EQ(w().count<objCommonButtonNative>(), 0) << "the buttons go with the press";
        run(80);
        EXPECT_EQ(w().room_name(), c.retry ? first : std::string(c.room));
        run(40);
    }
}

TEST_F(Results, LifeUpRisesAQuarterPixelAFrameForSixtyFrames) {
    auto* l = w().create_kind(role_kind<RoleLifeUp>(), 100, 200);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->depth, -84);
    run(40);
    // 40 frames at a quarter pixel is 10 pixels, so 200 becomes 190. The wait below then takes the
    // remaining 20 of the 60 frames.
    EXPECT_DOUBLE_EQ(double(l->y), 190);
    EXPECT_EQ(run_until([&] { return !w().exists(kind_of<objLifeUp>()); }, 100), 20);
}

}  // namespace
}  // namespace zk
