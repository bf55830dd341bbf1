// A Challenge run started the way a player starts it, from the title and
// the menus after a while of moving about them, is recorded to its result
// and played back headless from right after boot, as the leaderboard
// service plays it: every hashed state, the final state and the score are
// the live run's. The same for a second run started after the first one's
// result led back to the menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/replay/playback.h"
#include "core/replay/recorder.h"
#include "frontend/challenge/challenge_mode.h"
#include "frontend/menu/main_menu.h"
#include "frontend/menu/title.h"
#include "frontend/results/challenge.h"
#include "frontend/results/results.h"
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

struct Played {
    bool ok = false;
    std::string error;
    nlohmann::json state;  // when playback stopped
    int score = -1;
};

// Plays a replay as the service does: a new headless game of the platform
// its header names, booted on empty input.
Played play_back(const std::vector<uint8_t>& bytes) {
    Played out;
    Replay r;
    if (!replay_parse(bytes, r, out.error)) return out;
    const ReplayPlatformSettings s = replay_platform_settings(r.header);
    HeadlessConfig c;
    c.runtime_type = s.runtime_type;
    c.system_language = s.system_language;
    c.seed = s.seed;
    c.display_width = s.display_width;
    c.display_height = s.display_height;
    HeadlessPlatform platform(c);
    GameOptions o;
    o.seed = s.seed;
    Game g(platform, o);
    ReplayPlayback pb(g, r);
    g.start();
    std::string err;
    while (pb.before_frame(err)) {
        platform.step([&](const InputFrame&) { return g.frame(pb.input()); });
        if (!pb.after_frame(err)) {
            out.error = err;
            replay_state_dump(g, out.state);
            return out;
        }
    }
    out.ok = pb.run_frames() == r.frame_count;
    if (!out.ok) out.error = "playback ended early";
    replay_state_dump(g, out.state);
    out.score = score_of(g);
    return out;
}

struct MenuPlayer : test::MenuRun {
    explicit MenuPlayer(const char* language = "en") : MenuRun(kRuntimeDesktop, true, language) {}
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
        // The doors close over the menu first; the steering starts in the
        // run's first room, as the service's own scripted run does.
        const int menu = g().room_index("rmMenu");
        if (run_until([&] { return w().room() != menu; }, 300) < 0) return false;
        press(59, "right", 140);
        press(199, "left", 3000);
        const int took =
            run_until([&] { return g().replay_recorder->runs_finished() > done; }, 6000);
        if (took < 0) return false;
        out.bytes = g().replay_recorder->last_run();
        replay_state_dump(g(), out.state);
        out.score = score_of(g());
        script(0, "left up");
        return true;
    }
    // From the result through its popup's exit back to the menu.
    bool leave_result() {
        if (run_until(
                [&] {
                    if (w().first<objGameOverPopup>()) return true;
                    if (platform.frames_polled() % 20 == 0) press(0, "enter", 2);
                    return false;
                },
                1500) < 0)
            return why("no popup after the result");
        run(40);
        auto* popup = w().first<objGameOverPopup>();
        if (!popup) return why("the popup went");
        for (int i = 0; i < 4 && button_hovered(w()) != popup->button_exit; ++i)
            tap("down");
        if (button_hovered(w()) != popup->button_exit) return why("the popup's exit has no focus");
        tap("enter");
        const int menu = g().room_index("rmMenu");
        if (run_until([&] { return w().room() == menu; }, 600) < 0) return why("no way back");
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

void expect_plays_back(const LiveRun& live) {
    Replay r;
    std::string err;
    ASSERT_TRUE(replay_parse(live.bytes, r, err)) << err;
    EXPECT_EQ(r.header.floor_id, 2);
    EXPECT_EQ(r.header.end_reason, "game over");
    EXPECT_GT(live.score, 0) << "the steering strikes a core";
    const Played p = play_back(live.bytes);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.score, live.score);
    EXPECT_EQ(p.state, live.state) << "the state after the last frame is the live run's";
}

TEST(MenuStartedRun, TheStartInItsFirstRoomIsWrittenAndReadBack) {
    MenuPlayer m;
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.start_challenge());
    LiveRun live;
    ASSERT_TRUE(m.play_to_result(live));
    Replay r;
    std::string err;
    ASSERT_TRUE(replay_parse(live.bytes, r, err)) << err;
    EXPECT_TRUE(r.header.from_first_room);
    EXPECT_GT(r.header.room_next_id, r.header.start_next_id);
    EXPECT_FALSE(r.header.room_input.empty());
    EXPECT_NE(r.header.lasting.find("objGlobal"), std::string::npos) << r.header.lasting;
    Replay back;
    ASSERT_TRUE(replay_parse(replay_write(r), back, err)) << err;
    EXPECT_EQ(back.header.room_rng_state, r.header.room_rng_state);
    EXPECT_EQ(back.header.room_rng_stream, r.header.room_rng_stream);
    EXPECT_EQ(back.header.lasting, r.header.lasting);
    EXPECT_EQ(replay_write(back), live.bytes);
    // Every cut of the file is refused, the new fields' included.
    for (size_t n = 0; n < live.bytes.size(); n += 7)
        EXPECT_FALSE(replay_parse(std::span(live.bytes).first(n), back, err)) << n;
}

TEST(MenuStartedRun, PlaysBackAsItWasPlayed) {
    MenuPlayer m;
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.start_challenge()) << "the Challenge run did not start from the menu";
    EXPECT_GT(m.g().frames_run(), 400u);
    LiveRun live;
    ASSERT_TRUE(m.play_to_result(live)) << "the run never reached its result";
    expect_plays_back(live);
}

TEST(MenuStartedRun, InKoreanPlaysBackAsItWasPlayed) {
    // The language table's longer texts ride in the header with the rest.
    MenuPlayer m("ko");
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.start_challenge());
    LiveRun live;
    ASSERT_TRUE(m.play_to_result(live));
    expect_plays_back(live);
}

TEST(MenuStartedRun, ASecondRunAfterTheMenuAgainPlaysBackAsItWasPlayed) {
    MenuPlayer m;
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.start_challenge());
    LiveRun first;
    ASSERT_TRUE(m.play_to_result(first));
    ASSERT_TRUE(m.leave_result());
    ASSERT_TRUE(m.start_challenge()) << "no second run from the menu";
    LiveRun second;
    ASSERT_TRUE(m.play_to_result(second));
    expect_plays_back(first);
    expect_plays_back(second);
}

}  // namespace
}  // namespace zk
