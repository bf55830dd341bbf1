// The Challenge menu and the leaderboard screen: Start Game starts the boss
// rush, the leaderboard's pages from a known local table, its online pages
// answered late or failing, names and dates as the board writes them, and
// Back from every screen with the focus somewhere it can be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/localisation/language_table.h"
#include "frontend/challenge/challenge_mode.h"
#include "frontend/challenge/leaderboard_screen.h"
#include "frontend/menu/screens.h"
#include "frontend/widgets/button.h"
#include "platform/headless/headless_platform.h"
#include "services/leaderboards/leaderboards.h"
#include "services/settings.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

class ChallengeMenu : public ::testing::Test {
  protected:
    void SetUp() override { restart(kRuntimeDesktop); }

    void restart(int runtime, const std::string& settings = "") {
        game_.reset();
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.display_width = kViewWidth;
        c.display_height = kViewHeight;
        platform_ = std::make_unique<HeadlessPlatform>(c);
        if (!settings.empty())
            platform_->write_file(ServiceSettings::kFileName,
                                  std::vector<uint8_t>(settings.begin(), settings.end()));
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        ASSERT_TRUE(test::boot(*game_)) << "boot never handed over";
        // A quiet room of the menu's size: the screens draw at view pixels.
        RoomDef room;
        room.name = "rmChallengeTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        w().start_room_def(room);
    }

    Game& g() { return *game_; }
    World& w() { return game_->world; }
    Globals& G() { return game_->global; }

    void frame(const InputFrame& in = {}) { g().frame(in); }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // A press after the focus has settled: one frame down, one frame up.
    void tap(Key k) {
        idle(objButtonParent::kKeyDelay + 1);
        InputFrame f;
        f.keys[size_t(k)] = true;
        frame(f);
        frame();
    }
    // The same with a pad's button.
    void tap(PadButton b) {
        idle(objButtonParent::kKeyDelay + 1);
        InputFrame f;
        f.pads[0].connected = true;
        f.pads[0].buttons[size_t(b)] = true;
        frame(f);
        InputFrame up;
        up.pads[0].connected = true;
        frame(up);
    }
    template <class T>
    T* first() {
        return w().first<T>();
    }
    // The button holding the focus, and whose screen made it.
    int focus_owner() {
        const InstanceId b = button_hovered(w());
        if (b == kNoone) return kNoone;
        auto* ib = dynamic_cast<objImageButton*>(w().find(b));
        return ib ? ib->parent : kNoone;
    }
    // A local table of n runs, best first, dated a day apart.
    void local_table(int n) {
        G().local_scores = n;
        G().local_score_point.clear();
        G().local_score_date.clear();
        for (int i = 0; i < n; ++i) {
            G().local_score_point.push_back(10000 - 100 * i);
            G().local_score_date.push_back(43897.37847222222 + i);  // 2020-03-07 09:05:00
        }
    }
    objLeaderboard* open_board() {
        open_leaderboard(w(), 0);
        return first<objLeaderboard>();
    }

    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
};

// [SECTION] The Challenge menu

TEST_F(ChallengeMenu, StartGameRunsTheChallengeFloorWithoutASlot) {
    G().save_current = 1;
    G().last_menu_state = 1;
    open_challenge_mode(w(), 0, false);
    auto* m = first<objChallengeMode>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(button_hovered(w()), m->button_start);
    tap(Key::Enter);
    EXPECT_EQ(m->started, 1);
    EXPECT_EQ(G().floor_current, floor_get_index(G(), 2));
    EXPECT_EQ(G().save_current, -1);
    EXPECT_EQ(G().last_menu_state, 0);
    // The doors close and the first boss room of the rush follows.
    const int first_room = G().floor_current_list.front();
    for (int i = 0; i < 200 && w().room() != first_room; ++i)
        frame();
    EXPECT_EQ(w().room(), first_room);
}

TEST_F(ChallengeMenu, TheButtonsAreChainedStartLeaderboardBack) {
    open_challenge_mode(w(), 0, false);
    auto* m = first<objChallengeMode>();
    ASSERT_NE(m, nullptr);
    tap(Key::Down);
    EXPECT_EQ(button_hovered(w()), m->button_leaderboard);
    tap(Key::Down);
    EXPECT_EQ(button_hovered(w()), m->button_back);
    tap(Key::Down);
    EXPECT_EQ(button_hovered(w()), m->button_back) << "no wrap";
    tap(Key::Up);
    tap(Key::Up);
    EXPECT_EQ(button_hovered(w()), m->button_start);
}

TEST_F(ChallengeMenu, BackFromEachScreenLeavesTheFocusOnTheButtonThatLedThere) {
    open_challenge_mode(w(), 5, false);
    // Into the leaderboard: the focus is on its Back button.
    tap(Key::Down);
    tap(Key::Enter);
    EXPECT_EQ(first<objChallengeMode>(), nullptr);
    auto* board = first<objLeaderboard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->depth, 5);
    EXPECT_EQ(button_hovered(w()), board->button_back);
    // Back: the Challenge menu with Leaderboard focused.
    tap(Key::Escape);
    EXPECT_EQ(first<objLeaderboard>(), nullptr);
    auto* m = first<objChallengeMode>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(button_hovered(w()), m->button_leaderboard);
    EXPECT_EQ(focus_owner(), m->id);
    // Back again: the main menu with Challenge mode focused.
    tap(Key::Escape);
    EXPECT_EQ(first<objChallengeMode>(), nullptr);
    // The main menu is known here by its kind's name and its button's
    // caption, as the player sees them.
    Instance* menu = w().find(focus_owner());
    ASSERT_NE(menu, nullptr) << "Back must lead to a screen with the focus";
    EXPECT_EQ(menu->kind->name, "objMenu");
    auto* focused = dynamic_cast<objCommonButton*>(w().find(button_hovered(w())));
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->caption, language_table(g())->text_challenge_mode);
    // Only the menu's buttons are left.
    int orphans = 0;
    w().with<objImageButton>([&](objImageButton& b) { orphans += b.parent != menu->id; });
    EXPECT_EQ(orphans, 0);
}

TEST_F(ChallengeMenu, APadAloneReachesTheLeaderboardsPagesAndComesBack) {
    local_table(12);
    open_challenge_mode(w(), 0, false);
    tap(PadButton::DpDown);
    tap(PadButton::A);  // the south button confirms
    auto* b = first<objLeaderboard>();
    ASSERT_NE(b, nullptr);
    tap(PadButton::DpDown);
    EXPECT_EQ(b->scroll, 1);
    tap(PadButton::DpRight);
    EXPECT_EQ(b->type, 1);
    tap(PadButton::B);  // the east button backs out
    EXPECT_EQ(first<objLeaderboard>(), nullptr);
    auto* m = first<objChallengeMode>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(button_hovered(w()), m->button_leaderboard);
}

TEST_F(ChallengeMenu, OnPhonesLeaderboardShowsThePlatformsDisplayAndTheMenuStays) {
    restart(kRuntimePhone);
    open_challenge_mode(w(), 0, false);
    auto* m = first<objChallengeMode>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(button_hovered(w()), kNoone) << "phones have no focus";
    ButtonPressed p{m->button_leaderboard};
    m->on_button_pressed(p);
    idle(2);
    EXPECT_NE(first<objChallengeMode>(), nullptr);
    EXPECT_EQ(first<objLeaderboard>(), nullptr);
    const auto& log = g().debug_log;
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "leaderboard: the platform's display of zarkenly_challenge_mode shown"),
              log.end());
}

// [SECTION] The leaderboard's pages

TEST_F(ChallengeMenu, EveryPageShowsItsListFromTheLocalTable) {
    local_table(12);
    auto* b = open_board();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, 0);
    EXPECT_EQ(b->pages, 4);
    ASSERT_EQ(b->count[0], 12);
    EXPECT_EQ(b->page_text(0)[0], "1 2020-03-07 09:05:00 10000");
    EXPECT_EQ(b->page_text(0)[11], "12 2020-03-18 09:05:00 8900");
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(b->request_status[p], objLeaderboard::kRetrieving) << p;
    // The answers come on a fixed frame, not before.
    idle(LeaderboardProvider::kAnswerFrames);
    EXPECT_EQ(b->request_status[1], objLeaderboard::kRetrieving);
    idle(1);
    struct Page {
        int page;
        int rows;
        const char* first;
        const char* last;
    } pages[] = {
        {1, 12, "1 Player 10000", "12 Player 8900"},  // the top 50
        {2, 6, "1 Player 10000", "6 Player 9500"},    // around his best: nothing above
        {3, 1, "1 Player 10000", "1 Player 10000"},   // friends: his own best
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_EQ(b->request_status[p.page], objLeaderboard::kReady);
        ASSERT_EQ(b->count[p.page], p.rows);
        EXPECT_EQ(b->page_text(p.page).front(), p.first);
        EXPECT_EQ(b->page_text(p.page).back(), p.last);
    }
}

TEST_F(ChallengeMenu, PagesTurnWithLeftAndRightAndScrollAtMostToTheLastTen) {
    local_table(12);
    auto* b = open_board();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 4; ++i)
        tap(Key::Down);
    EXPECT_EQ(b->scroll, 2) << "rows 3 to 12 are the last ten";
    tap(Key::Up);
    EXPECT_EQ(b->scroll, 1);
    tap(Key::Left);
    EXPECT_EQ(b->type, 0) << "no page left of the first";
    // A page change goes back to the top and shows the arrows at once.
    for (int i = 0; i < 40 && b->cursor_on; ++i)
        frame();
    ASSERT_EQ(b->cursor_on, 0) << "the arrows blink";
    tap(Key::Right);
    EXPECT_EQ(b->type, 1);
    EXPECT_EQ(b->scroll, 0);
    EXPECT_EQ(b->cursor_on, 1);
    tap(Key::Right);
    tap(Key::Right);
    tap(Key::Right);
    EXPECT_EQ(b->type, 3) << "no page right of the last";
}

TEST_F(ChallengeMenu, AnUnavailableBoardFailsTheOnlinePagesAndTheLocalOneStillWorks) {
    struct Case {
        const char* how;
        bool by_setting;
    } cases[] = {{"the settings file", true}, {"the test hook", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        restart(kRuntimeDesktop, c.by_setting ? "leaderboard = unavailable\n" : "");
        if (!c.by_setting) leaderboard_local(g())->set_unavailable(true);
        local_table(3);
        auto* b = open_board();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->request_status[1], objLeaderboard::kRetrieving) << "it answers late";
        idle(LeaderboardProvider::kAnswerFrames + 1);
        for (int p = 1; p < 4; ++p)
            EXPECT_EQ(b->request_status[p], objLeaderboard::kFailed) << p;
        EXPECT_EQ(b->request_status[0], objLeaderboard::kReady);
        EXPECT_EQ(b->count[0], 3);
    }
}

TEST_F(ChallengeMenu, AnswersArrivingAfterTheScreenClosedAreIgnored) {
    local_table(2);
    auto* b = open_board();
    ASSERT_NE(b, nullptr);
    tap(Key::Escape);  // closed before its answers come
    idle(LeaderboardProvider::kAnswerFrames + 1);
    tap(Key::Enter);  // opened again: the menu's focus is on Leaderboard
    b = first<objLeaderboard>();
    ASSERT_NE(b, nullptr);
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(b->request_status[p], objLeaderboard::kRetrieving) << "stale answers taken";
    idle(LeaderboardProvider::kAnswerFrames + 1);
    EXPECT_EQ(b->request_status[1], objLeaderboard::kReady);
}

TEST_F(ChallengeMenu, TheConsoleWithoutANetworkFailsTheOnlinePagesAtOnce) {
    restart(kRuntimeSwitch);
    leaderboard_console(g())->console.network_connected = false;
    local_table(2);
    auto* b = open_board();
    ASSERT_NE(b, nullptr);
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(b->request_status[p], objLeaderboard::kFailed) << p;
    EXPECT_EQ(b->count[0], 2);
}

TEST_F(ChallengeMenu, TheConsoleLogsInFirstAndFillsEachPageFromItsRankMode) {
    restart(kRuntimeSwitch);
    G().user_index = -1;
    local_table(8);
    auto* b = open_board();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(G().user_index, 0) << "the screen logs the user in";
    EXPECT_EQ(b->request_mode, (std::vector<int>{0, 2, 1, 3}));
    idle(LeaderboardProvider::kAnswerFrames + 1);
    EXPECT_EQ(b->count[1], 8);
    EXPECT_EQ(b->count[2], 6);
    EXPECT_EQ(b->count[3], 1);
}

TEST_F(ChallengeMenu, AConsoleErrorShowsTheSystemsDisplayAndFailsThePage) {
    restart(kRuntimeSwitch);
    leaderboard_console(g())->console.score_error = 20123;
    auto* b = open_board();
    ASSERT_NE(b, nullptr);
    idle(LeaderboardProvider::kAnswerFrames + 1);
    EXPECT_EQ(b->request_status[1], objLeaderboard::kFailed);
    EXPECT_EQ(leaderboard_console(g())->console.error_displays.size(), 3u);
    const auto& log = g().debug_log;
    EXPECT_NE(std::find(log.begin(), log.end(), "error (20123 2002 - 0123) in event - 2002"),
              log.end());
}

// [SECTION] Names and dates

TEST_F(ChallengeMenu, NamesAreCutCleanedAndShortenedToFit) {
    struct Case {
        std::string name, want;
    } cases[] = {
        {"zark", "zark"},
        {"{|}~", "????"},                              // outside the small font
        {"\xed\x95\x9c\xea\xb8\x80", "??"},            // two Hangul syllables: two characters
        {std::string(30, 'a'), std::string(26, 'a')},  // cut to 26, fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(leaderboard_clean_name(g(), "1", c.name, "100", 182), c.want) << c.name;
    // A wide name is shortened until the row is narrower than the window.
    const std::string wide = leaderboard_clean_name(g(), "50", std::string(26, 'W'), "999999", 182);
    EXPECT_LT(wide.size(), 26u);
    EXPECT_FALSE(wide.empty());
}

TEST_F(ChallengeMenu, DatesAreWrittenWithTwoDigitsButTheYear) {
    struct Case {
        double ole;
        const char* text;
    } cases[] = {
        {43897.37847222222, "2020-03-07 09:05:00"},
        {46023.5, "2026-01-01 12:00:00"},
        {0, "1899-12-30 00:00:00"},
        {36526.99999, "2000-01-01 23:59:59"},
        {1e300, "9999-12-31 23:59:59"},  // a damaged file
    };
    for (const Case& c : cases)
        EXPECT_EQ(leaderboard_date_text(c.ole), c.text) << c.ole;
}

}  // namespace
}  // namespace zk
