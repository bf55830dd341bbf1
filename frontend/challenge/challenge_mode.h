#pragma once
// objChallengeMode: the Challenge menu of rmMenu. Start Game runs the boss
// rush (floor 2) for a score; Daily run (offered when the game's own online
// board is set up) runs it on the day's shared tower, for the day's board
// (core/game_flow/daily_run.h); Leaderboard opens the game's own leaderboard
// screen (the desktop, the console) or the platform's display (phones,
// where the menu stays); Back returns to the main menu with the focus on
// its Challenge mode button. Opened through open_challenge_mode
// (frontend/menu/screens.h).
#include "core/game.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

class objChallengeMode : public Instance {
    ZK_KIND_BODY(objChallengeMode)
  public:
    static constexpr double kWidth = 160, kHeight = 96;  // the window, px
    static constexpr double kHeightDaily = 138;          // with the Daily run's button
    static constexpr double kButtonWidth = 144, kButtonHeight = 38;
    static constexpr double kBackWidth = 84, kBackHeight = 30;
    static constexpr int kStartIcon = 11, kLeaderboardIcon = 7;  // sprUIIngameIcons
    static constexpr int kChallengeFloor = 2;

    int button_start = kNoone, button_leaderboard = kNoone, button_back = kNoone;
    int button_daily = kNoone;  // kNoone: no online board, no Daily run
    std::string daily_day;      // the UTC day of the Daily run offered ("YYYY-MM-DD")
    int last_button = kNoone;
    int started = 0;  // 1 once Start Game was chosen: the room changes soon
    double draw_begin_x = 0, draw_begin_y = 0;  // the window's top-left, view px

    void on_create() override;
    void on_destroy() override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objChallengeMode>& k);
    void on_button_pressed(ButtonPressed& m);
    // Back from the leaderboard screen puts the focus on its button.
    void focus(bool leaderboard);

    ZK_FIELDS(objChallengeMode, button_start, button_leaderboard, button_back, last_button, started,
              draw_begin_x, draw_begin_y, button_daily, daily_day);
};

// A screen's title centred at (x, y) in the language's font, shadowed; its
// width in px.
double challenge_draw_title(Game& g, Renderer& r, double x, double y, const std::string& text,
                            Colour c = kWhite);

}  // namespace zk
