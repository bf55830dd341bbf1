// A Challenge run started the way a player starts it, from the title and
// the menus after a while of moving about them: its recording holds the
// whole run, from the frames under the closing doors over the menu to its
// result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/replay/recorder.h"
#include "frontend/challenge/challenge_mode.h"
#include "frontend/menu/main_menu.h"
#include "frontend/menu/title.h"
#include "frontend/results/challenge.h"
#include "frontend/widgets/button.h"
#include "tests/menu/menu_fixture.h"

namespace zk {
namespace {

// What a finished run left behind in the live game.
struct LiveRun {
    std::vector<uint8_t> bytes;
    nlohmann::json state;  // right after the run's last frame
    int score = -1;
};

int score_of(const Game& g) {
    const auto* r = g.world.first<objGameOverChallenge>();
    return r ? r->result() : -1;
}

struct MenuPlayer : test::MenuRun {
    bool why(const char* what) {
        ADD_FAILURE() << what << " (room " << w().room_name() << ")";
        return false;
    }
    // A press of one key once the focus has settled.
    void tap(const std::string& key) {
        press(objButtonParent::kKeyDelay + 2, key, 2);
        run(objButtonParent::kKeyDelay + 6);
    }
    // From the title (or the menu) to the main menu.
    bool to_main_menu() {
        return run_until(
                   [&] {
                       if (w().first<objMenu>()) return true;
                       // Enter now and then: the logo and the title take it
                       // once they are ready.
                       if (platform.frames_polled() % 20 == 0) press(0, "enter", 2);
                       return false;
                   },
                   2000) >= 0;
    }
    // Wanders about the menus for a few hundred frames, then opens the
    // Challenge menu and starts its run.
    bool start_challenge() {
        if (!to_main_menu()) return why("no main menu");
        // Up and down the main menu, waiting between presses.
        for (const char* k : {"down", "down", "up", "down", "up", "up", "down"}) {
            tap(k);
            run(25);
        }
        run(120);
        auto* menu = w().first<objMenu>();
        if (!menu) return why("the main menu went");
        // To Challenge mode (second from the top) and into it.
        while (button_hovered(w()) != menu->button_challenge_mode) {
            tap("down");
            if (platform.frames_polled() > 20000) return why("never on Challenge mode");
        }
        tap("enter");
        if (run_until([&] { return w().first<objChallengeMode>() != nullptr; }, 300) < 0)
            return why("no Challenge menu");
        run(90);
        auto* cm = w().first<objChallengeMode>();
        if (!cm || button_hovered(w()) != cm->button_start) return why("Start is not focused");
        tap("enter");
        // The button answers once its press has shown.
        if (run_until([&] { return g().replay_recorder && g().replay_recorder->recording(); },
                      120) < 0)
            return why("Start started no run");
        return true;
    }
    // Steers the hero (right, then left) until the run ends at its result.
    bool play_to_result(LiveRun& out) {
        const uint64_t done = g().replay_recorder->runs_finished();
        press(40, "right", 140);
        press(200, "left", 3000);
        const int took =
            run_until([&] { return g().replay_recorder->runs_finished() > done; }, 6000);
        if (took < 0) return false;
        out.bytes = g().replay_recorder->last_run();
        replay_state_dump(g(), out.state);
        out.score = score_of(g());
        return true;
    }
};

TEST(MenuStartedRun, IsRecordedFromTheClosingDoorsToItsResult) {
    MenuPlayer m;
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.start_challenge()) << "the Challenge run did not start from the menu";
    EXPECT_GT(m.g().frames_run(), 400u)
        << "a few hundred frames went by in the logo, the title and the menus";
    LiveRun live;
    ASSERT_TRUE(m.play_to_result(live)) << "the run never reached its result";
    EXPECT_GE(live.score, 0) << "the run stands at its result";
    Replay r;
    std::string err;
    ASSERT_TRUE(replay_parse(live.bytes, r, err)) << err;
    EXPECT_EQ(r.header.floor_id, 2);
    EXPECT_EQ(r.header.save_slot, -1);
    // Its first frames are the menu's, under the doors: they do not end it.
    EXPECT_EQ(r.header.end_reason, "game over");
    EXPECT_GT(r.frame_count, 200u);
    EXPECT_EQ(r.header.start_frame + r.frame_count, m.g().frames_run())
        << "every frame from the start to the result";
}

}  // namespace
}  // namespace zk
