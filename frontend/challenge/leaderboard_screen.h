#pragma once
// objLeaderboard: the leaderboard screen of the desktop and the console,
// four pages turned with Left and Right: the local table of ten best runs
// (by date) and three online lists (the top 50, the ranks around the
// player, his friends). The online pages are asked for once when the
// screen opens and show "Retrieving Data..." until their answer arrives in
// the frame loop, then the rows, or the failure text (with the game's own
// online board, a fifth page holds today's Daily run). Up and Down scroll a
// page of more than ten rows; Back returns to the Challenge menu with the
// focus on Leaderboard.
#include <array>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/services.h"
#include "engine/core/instance.h"
#include "frontend/widgets/button.h"

namespace zk {

class objLeaderboard : public Instance {
    ZK_KIND_BODY(objLeaderboard)
  public:
    static constexpr int kPages = 4;
    // With the game's own online board, a fifth page: today's Daily run.
    static constexpr int kDailyPage = 4, kMaxPages = 5;
    static constexpr int kRows = 10;                      // rows shown at once
    static constexpr double kWidth = 220, kHeight = 198;  // the window, px
    static constexpr double kBackWidth = 84, kBackHeight = 30;
    static constexpr double kRowsWidth = kWidth - 38;         // rank, name and score fit in it
    static constexpr int kNameLength = 26;                    // characters kept of a name
    static constexpr int kBlinkFirst = 20, kBlinkEvery = 15;  // frames
    static constexpr Colour kFailedColour{128, 128, 255};
    static constexpr int kRetrieving = 0, kReady = 1, kFailed = 2;

    // A row as it is shown: every part is text.
    struct Row {
        std::string rank, name, score;
    };

    int type = 0;  // the page shown, 0 to pages - 1
    int pages = kPages;
    std::array<std::vector<Row>, kMaxPages> ranking;
    std::vector<int> count = std::vector<int>(kPages, 0);
    std::vector<int> request = std::vector<int>(kPages, -1);  // -1: none
    std::vector<int> request_status = std::vector<int>(kPages, kReady);
    // The console's rank mode each online page was asked with (0 none).
    std::vector<int> request_mode = std::vector<int>(kPages, 0);
    int scroll = 0;
    int cursor_on = 1;
    int button_back = kNoone;
    int last_button = kNoone;
    double draw_begin_x = 0, draw_begin_y = 0;  // the window's top-left, view px

    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    static void describe(KindSetup<objLeaderboard>& k);
    void on_button_pressed(ButtonPressed& m);

    // The rows of a page as one text each ("rank name score"), for tests
    // and the state dump.
    std::vector<std::string> page_text(int page) const;
    // Takes the answers that have arrived (called each step).
    void take_answers();

    ZK_FIELDS(objLeaderboard, type, pages, count, request, request_status, request_mode, scroll,
              cursor_on, button_back, last_button, draw_begin_x, draw_begin_y);

  private:
    void reset_page_view();
    void ask_online_pages();
    void fill_page(int page, const std::vector<LeaderboardEntry>& rows);
    void go_back();
};

// Opens the leaderboard screen at `depth` (the Challenge menu's).
InstanceId open_leaderboard(World& w, int depth);

// An OLE Automation date (days since 1899-12-30, the time of day as the
// fraction) as "YYYY-MM-DD HH:MM:SS", every part but the year two digits.
std::string leaderboard_date_text(double ole);

// A player's name as the board shows it: its first 26 characters, every
// character the small font lacks as "?", then shortened until rank, name
// and score written together are narrower than `width` px.
std::string leaderboard_clean_name(Game& g, const std::string& rank, const std::string& name,
                                   const std::string& score, double width);

}  // namespace zk
