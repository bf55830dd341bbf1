#pragma once
// The online boards behind the leaderboard seam (core/services.h), one
// provider per platform:
//
//   LocalLeaderboard     the desktop: until the game's own online service
//                        exists, answers from the local table of ten (the
//                        player's own runs under his name); services.cfg's
//                        "leaderboard = unavailable", or set_unavailable,
//                        makes every download fail
//   ConsoleLeaderboard   the console's game server, board 100001, over the
//                        simulated console below (accounts, network)
//   PhoneLeaderboard     Game Center / Google Play: posts, and the
//                        platform's own display
//
// Answers are never immediate and never come from another thread: a
// download's answer is queued to arrive kAnswerFrames frames after it was
// asked for, and is handed over by the first leaderboard_answers call on or
// after that frame, so a run gets the same answers on the same frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/core/instance.h"

namespace zk {

class Game;
struct Globals;

class LeaderboardProvider {
  public:
    static constexpr int kAnswerFrames = 30;  // frames from a download to its answer
    static constexpr int kTopCount = 50;      // ranks 1 to 50
    static constexpr int kAbove = 4, kBelow = 5;

    virtual ~LeaderboardProvider() = default;
    virtual void post(Game& g, int score) = 0;
    // The request's id, or -1 when the download fails at once.
    virtual int download(Game& g, LeaderboardList list) = 0;
    virtual void show(Game& g) {}
    virtual bool network_connected(Game& g) { return true; }
    virtual void initialize(Game& g) {}

    // The answers due by this frame, oldest first, each once.
    std::vector<LeaderboardAnswer> take_answers(Game& g);
    // The start of each frame (ServiceSeam::frame_started).
    virtual void frame_started(Game& g) {}
    // Drops every answer still on its way: the screen that asked is gone,
    // and the mailbox with it, so no part of it is in the state of a run
    // that starts later.
    virtual void cancel(Game& g);

  protected:
    int next_request(Game& g);
    void answer_later(Game& g, LeaderboardAnswer a);
    // An answer that arrives on this very frame.
    void answer_now(Game& g, LeaderboardAnswer a);
};

// Where the answers wait: an invisible entity that lives through every
// room, so the answers on their way are part of the game's state (a saved
// state plays on with them, a dump shows them). Made by the first download.
class objLeaderboardMailbox : public Instance {
    ZK_KIND_BODY(objLeaderboardMailbox)
  public:
    int next_request = 1;
    // One element per answer on its way, in the order they were asked for.
    std::vector<int> due;  // the frame it arrives on
    std::vector<int> request, event, error, rank_mode;
    std::vector<std::string> entries;

    void on_create() override;
    void on_draw(Renderer& r) override {}
    int waiting() const { return int(due.size()); }
    ZK_FIELDS(objLeaderboardMailbox, next_request, due, request, event, error, rank_mode, entries);
};

// The rows a board made of the local table gives for one list: every run
// is the player's own, best first, so he stands at rank 1.
std::vector<LeaderboardEntry> leaderboard_local_rows(const Globals& g, LeaderboardList list,
                                                     const std::string& player_name);

class LocalLeaderboard final : public LeaderboardProvider {
  public:
    static constexpr const char* kBoard = "CHALLENGE_MODE";
    void post(Game& g, int score) override;
    int download(Game& g, LeaderboardList list) override;
    // The failure path: every answer from now on is a failure.
    void set_unavailable(bool on) { unavailable_ = on; }
    bool unavailable() const { return unavailable_; }
    void set_player_name(std::string name) { player_name_ = std::move(name); }

  private:
    bool unavailable_ = false;
    std::string player_name_ = "Player";
};

class PhoneLeaderboard final : public LeaderboardProvider {
  public:
    static constexpr const char* kBoard = "zarkenly_challenge_mode";
    void post(Game& g, int score) override;
    int download(Game& g, LeaderboardList) override { return -1; }
    void show(Game& g) override;
};

// [SECTION] The console

// What the console's account and network services would say: the game
// talks to this record where the console platform's calls would be, so the
// log-in sequence runs (and is tested) on every build. Tests change it to
// take the console off the network or sign everyone out.
struct ConsoleAccount {
    std::string nickname;
    std::string user_id;  // the account's id, as the service writes it
    bool open = false;    // already selected on the console
};
struct SimulatedConsole {
    bool network_connected = true;
    std::vector<ConsoleAccount> accounts{{"Player", "0x01000000cafe0001", true}};
    bool online_login_succeeds = true;
    int gameserver_result = 0;  // the game server's answer to the log-in, 0 success
    int score_error = 0;        // error code of every score answer, 0 success
    // Every common-data post, newest last: the nickname and the record.
    std::vector<std::string> common_data;
    std::vector<int> error_displays;  // codes shown by the system's display
};

// The game-server events the listener (objSwitchLeaderboard) reads.
struct SocialEvent {
    int code = 7001;
    int error = 0;
    std::string status;  // "user_logged_in", "user_logged_out"
    int user_index = -1;
    std::string user_id;
};

class ConsoleLeaderboard final : public LeaderboardProvider {
  public:
    static constexpr int kBoard = 100001;
    static constexpr int kScoreEvent = 2002;
    static constexpr int kServerEvent = 7001;
    static constexpr int kEntries = 50;

    SimulatedConsole console;
    uint32_t gameserver_id = 0;
    std::string gameserver_access_key;

    void post(Game& g, int score) override;
    int download(Game& g, LeaderboardList list) override;
    bool network_connected(Game&) override { return console.network_connected; }
    // switch_leaderboard_initialize
    void initialize(Game& g) override;
    void gameserver_login(Game& g);
    // The system's two parts of information on an error code.
    static std::string error_info(int code);
    // The data record posted with the nickname after a log-in: a text
    // (zero-terminated) and a signed 32-bit little-endian integer.
    std::string record_text;
    int32_t record_value = 0;
    void post_common_data(Game& g, bool with_record);
};

// The rank mode the console's board is asked with for each list.
int console_rank_mode(LeaderboardList list);

class OnlineLeaderboard;
class LeaderboardTransport;

// The providers of one game; made by the services layer.
LeaderboardProvider* leaderboard_provider(Game& g);
// The desktop's online board, null when none is set up.
OnlineLeaderboard* leaderboard_online_board(Game& g);
// Sets up the online board at `address` (services.cfg's leaderboard = ...,
// or the sim's --leaderboard), through the build's HTTP client; false with
// the reason when the address is bad or the build has no client.
bool leaderboard_use_service(Game& g, const std::string& address, std::string& error);
// The same over a transport of the caller's (tests).
void leaderboard_use_transport(Game& g, std::unique_ptr<LeaderboardTransport> transport);
LocalLeaderboard* leaderboard_local(Game& g);      // null off the desktop
ConsoleLeaderboard* leaderboard_console(Game& g);  // null off the console

}  // namespace zk
